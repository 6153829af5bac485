// Control ids, menu commands and resource names of the address book.
#pragma once

namespace mailbox {

// StartUp creates the main window under this name, so the class that RegisterMainWindowClass
// registers must carry exactly the same text.
constexpr const char* kMainWindowClass = "MAILBOXMainWindow Class";
// RegisterResources files the menu built by MainMenu under this name; a lookup must use the same
// text to find it.
constexpr const char* kMainWindowMenu = "MainWindow_Menu";
constexpr const char* kMainWindowIcon = "MainWindow";
constexpr const char* kHelpFile = "Wisp.hlp";
// Help keywords of the windows (F1; an empty keyword is the contents).
constexpr const char* kEditingTopic = "Adding And Editing Addresses";
constexpr const char* kStartingTopic = "Starting Applications";
constexpr const char* kSetupTopic = "Setup";

// Main window children.
constexpr int kTypeDescriptionList = 1;
constexpr int kReverseAlphaButton = 2;
constexpr int kAlphabeticalButton = 3;
constexpr int kFavoritePlacesButton = 4;
constexpr int kMostFrequentButton = 5;
constexpr int kMostRecentButton = 6;
constexpr int kCallButton = 7;
constexpr int kAddButton = 8;
constexpr int kExitButton = 9;
constexpr int kHelpButton = 10;
constexpr int kFtpButton = 11;
constexpr int kNewsButton = 12;
constexpr int kGopherButton = 13;
constexpr int kMailButton = 14;
constexpr int kAddressField = 15;
constexpr int kWebButton = 16;
constexpr int kAddressList = 17;
constexpr int kSetupButton = 18;

// Main window menu commands.
constexpr int kCmdContents = 101;
// The numbers 101 to 103 return as control ids in ADDNEWTYPES. That works because an id has to be
// unique only within its own window.
constexpr int kCmdHelpOnHelp = 102;
constexpr int kCmdAbout = 103;
constexpr int kCmdWorldWideWeb = 107;
constexpr int kCmdEMail = 109;
constexpr int kCmdFtp = 110;
constexpr int kCmdGopher = 111;
constexpr int kCmdNewsGroups = 112;
constexpr int kCmdExit = 113;
constexpr int kCmdAddresses = 115;
constexpr int kCmdImportBookmarks = 120;
constexpr int kCmdExportBookmarks = 121;

// LISTEDIT.
constexpr int kLeWebRadio = 2000;
// The radio ids jump from 2001 to 2003, so a type cannot be worked out by subtracting a base from
// the id.
constexpr int kLeMailRadio = 2001;
constexpr int kLeGopherRadio = 2003;
constexpr int kLeFtpRadio = 2004;
constexpr int kLeNewsRadio = 2005;
constexpr int kLeAdd = 1000;
constexpr int kLeDelete = 1001;
constexpr int kLeUpdate = 1002;
constexpr int kLePlus = 1003;
constexpr int kLeHelp = 1004;
constexpr int kLeTypeCodeField = 3002;
constexpr int kLeUserTypeField = 3004;
constexpr int kLeUserTypeList = 4000;
constexpr int kLeAddressList = 4001;
constexpr int kLeAddressField = 3000;
constexpr int kLeDescriptionField = 3001;

// ADDNEWTYPES.
constexpr int kAtDescriptionField = 101;
constexpr int kAtAdd = 102;
constexpr int kAtCancel = 103;

// SETUPINFO.
constexpr int kSuPathField = 100;
constexpr int kSuCountField = 102;
constexpr int kSuFind = 2000;
// Mail comes before Web here, the reverse of SWITCHTASKDLG: 1000 is the mail radio in this dialog
// and the Web radio in that one. Keep the two sets apart.
constexpr int kSuMailRadio = 1000;
constexpr int kSuWebRadio = 1001;
constexpr int kSuGopherRadio = 1002;
constexpr int kSuFtpRadio = 1003;
constexpr int kSuNewsRadio = 1004;

// SWITCHTASKDLG.
constexpr int kSwWebRadio = 1000;
constexpr int kSwMailRadio = 1001;
constexpr int kSwGopherRadio = 1002;
constexpr int kSwFtpRadio = 1003;
constexpr int kSwNewsRadio = 1004;
// First of five consecutive ids, 2000 to 2004, which SwitchTemplate forms by adding 0 to 4. The
// offsets follow the radios: kSwFtpRadio is 1003, 3 above kSwWebRadio, and its path text is 2003.
constexpr int kSwFirstPathText = 2000;
constexpr int kSwSwitch = 105;
constexpr int kSwHelp = 114;

// HELPABOUT.
constexpr int kAbCredits = 2000;
constexpr int kAbSystemResources = 3000;
constexpr int kAbGdiResources = 3001;
constexpr int kAbUserResources = 3002;

}  // namespace mailbox
