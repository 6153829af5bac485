/*
 * Builds the menu and the dialog layouts in code, in place of a compiled resource script, and
 * hands them to the window layer by name. Small helpers fill in single controls and the dialog
 * frame, one function per dialog puts them together, and RegisterResources registers the results.
 * The templates hold only layout and fixed text; the dialog procedures find their controls through
 * the ids from resource_ids.h. Within a template the order of the items matters, since it sets the
 * tab order and the extent of each radio group.
 */
#include "resources.h"

#include <QtGlobal>

#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "resource_ids.h"

using namespace platform;

// Q_INIT_RESOURCE must be called outside any namespace (the pictures live in a static library).
void MailboxInitPictures();
// The macro refers to the picture data by symbol, which makes the linker keep it; data in a static
// library that nothing refers to can be dropped from the program.
void MailboxInitPictures() { Q_INIT_RESOURCE(mailbox); }

namespace mailbox {
namespace {

// Carries no WS_TABSTOP: the first radio of a set adds WS_GROUP and WS_TABSTOP itself, so Tab
// enters the set once and the arrow keys move inside it. Being automatic, a clicked radio clears
// the others of its group without help from the dialog procedure.
constexpr uint32_t kRadio = BS_AUTORADIOBUTTON;
constexpr uint32_t kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The default button is the one that Enter presses, so a dialog should have just one.
constexpr uint32_t kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
// ES_AUTOHSCROLL lets the text run on past the visible width; without it typing would stop at the
// edge, too soon for long paths and addresses.
constexpr uint32_t kEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// LBS_SORT orders the entries by their text, so an entry's index is not the order in which it was
// added. LBS_NOTIFY reports selections to the dialog, LBS_USETABSTOPS expands tabs inside an
// entry, and LBS_DISABLENOSCROLL greys the scroll bar instead of hiding it when everything fits.
constexpr uint32_t kListBoxStyle =
    LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER |
    WS_TABSTOP;

// Positions and sizes are in dialog units, which scale with the dialog's font, not in pixels. An
// item made with visible set to false still exists and can hold text for the procedure.
DialogItemTemplate Item(const char* cls, const char* text, int id, uint32_t style, int x, int y,
                        int cx, int cy, bool visible = true) {
  DialogItemTemplate item;
  item.className = cls;
  item.text = text;
  item.id = id;
  item.style = style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.visible = visible;
  return item;
}
// Labels whose text stays fixed pass -1 as id; a text that is to be set while the dialog runs
// needs an id of its own.
DialogItemTemplate Static(const char* text, int id, int x, int y, int cx, int cy) {
  return Item("STATIC", text, id, SS_LEFT, x, y, cx, cy);
}
// Draws a frame and nothing more. Which radios belong together is decided by WS_GROUP on the
// items, not by the frame around them.
DialogItemTemplate Group(int x, int y, int cx, int cy) {
  return Item("BUTTON", "", -1, BS_GROUPBOX, x, y, cx, cy);
}

// DS_SETFONT is what makes the face and point size count. Since dialog units derive from that
// font, a change of face or size rescales the whole layout.
DialogTemplate Dialog(const char* caption, int x, int y, int cx, int cy, const char* face,
                      int points) {
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.caption = caption;
  dialog.x = x;
  dialog.y = y;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.fontFace = face;
  dialog.pointSize = points;
  return dialog;
}

// WS_GROUP on the Web radio opens the radio set and WS_GROUP on Add closes it, so an item placed
// between them would join the set. The fields for the type code and the user type are 0 by 0 and
// serve as storage rather than display; the first is also created hidden.
DialogTemplate ListEditTemplate() {
  DialogTemplate d = Dialog("Edit Address File", 35, 14, 262, 165, "System", 10);
  d.items = {
      Group(4, 5, 88, 74),
      Item("BUTTON", "&World Wide Web", kLeWebRadio, kRadio | WS_GROUP | WS_TABSTOP, 12, 15, 75,
           10),
      Item("BUTTON", "&E-Mail", kLeMailRadio, kRadio, 12, 27, 75, 10),
      Item("BUTTON", "&Gopher", kLeGopherRadio, kRadio, 12, 39, 75, 10),
      Item("BUTTON", "&FTP", kLeFtpRadio, kRadio, 12, 51, 75, 10),
      Item("BUTTON", "&News Groups", kLeNewsRadio, kRadio, 12, 63, 75, 10),
      Group(109, 5, 147, 32),
      Item("BUTTON", "&Add", kLeAdd, kDefPush | WS_GROUP, 115, 15, 30, 14),
      Item("BUTTON", "&Update", kLeUpdate, kPush, 150, 15, 30, 14),
      Item("BUTTON", "&Delete", kLeDelete, kPush, 185, 15, 30, 14),
      Item("BUTTON", "&Cancel", IDCANCEL, kPush, 220, 15, 30, 14),
      Static("Select Your Type:", -1, 111, 42, 92, 9),
      Item("LISTBOX", "", kLeUserTypeList, kListBoxStyle, 109, 55, 147, 21),
      Item("BUTTON", "&Help", kLeHelp, kPush, 115, 80, 30, 14),
      Static("Add Another Type:", -1, 171, 83, 69, 10),
      Item("BUTTON", "+", kLePlus, kPush, 245, 81, 10, 14),
      Item("EDIT", "", kLeTypeCodeField, kEdit, 12, 83, 0, 0, false),
      Item("EDIT", "", kLeUserTypeField, kEdit, 42, 80, 0, 0),
      Group(4, 94, 252, 63),
      Static("Select An Address:", -1, 8, 102, 36, 18),
      Item("LISTBOX", "", kLeAddressList, kListBoxStyle, 54, 103, 195, 18),
      Static("Address:", -1, 8, 125, 36, 8),
      Item("EDIT", "", kLeAddressField, kEdit, 54, 122, 195, 12),
      Static("Description:", -1, 8, 140, 41, 8),
      Item("EDIT", "", kLeDescriptionField, kEdit, 54, 137, 195, 12),
  };
  return d;
}

// Cancel carries kAtCancel, not IDCANCEL as in the other dialogs, so the dialog procedure has to
// answer that id.
DialogTemplate AddNewTypesTemplate() {
  DialogTemplate d = Dialog("Add Your Own Descriptions", 20, 20, 189, 44, "System", 10);
  d.items = {
      Item("EDIT", "", kAtDescriptionField, kEdit, 10, 5, 168, 12),
      Item("BUTTON", "&Add", kAtAdd, kDefPush, 10, 25, 50, 14),
      Item("BUTTON", "&Cancel", kAtCancel, kPush, 130, 24, 50, 14),
  };
  return d;
}

// The radio set runs from the mail radio up to the count field, whose WS_GROUP ends it. Find and
// OK look enabled here, but OnInit in the setup dialog disables both before the user can act.
DialogTemplate SetupTemplate() {
  DialogTemplate d = Dialog("Specify Your Internet Software", 20, 47, 182, 130, "System", 10);
  d.items = {
      Static("Fully qualified program name", -1, 7, 8, 115, 8),
      Item("EDIT", "", kSuPathField, kEdit, 7, 18, 114, 12),
      Item("BUTTON", "&OK", IDOK, kDefPush, 138, 10, 30, 20),
      Item("BUTTON", "&Cancel", IDCANCEL, kPush, 138, 42, 30, 20),
      Item("BUTTON", "&Find", kSuFind, kPush, 138, 74, 30, 20),
      Group(8, 32, 114, 69),
      Group(129, 1, 45, 100),
      Item("BUTTON", "&E-Mail", kSuMailRadio, kRadio | WS_GROUP | WS_TABSTOP, 13, 40, 72, 9),
      Item("BUTTON", "&Web Browser", kSuWebRadio, kRadio, 13, 52, 72, 9),
      Item("BUTTON", "&Gopher", kSuGopherRadio, kRadio, 13, 64, 72, 9),
      Item("BUTTON", "&FTP", kSuFtpRadio, kRadio, 13, 76, 74, 9),
      Item("BUTTON", "&Newsgroup Reader", kSuNewsRadio, kRadio, 13, 88, 74, 9),
      Group(8, 103, 166, 22),
      Static("Favorite Place Count:", -1, 14, 113, 105, 8),
      Item("EDIT", "", kSuCountField, kEdit | WS_GROUP, 138, 110, 30, 12),
  };
  return d;
}

// Each path text shares its y with the radio it belongs to: FTP stands at 60, and so does
// kSwFirstPathText + 3. Moving or reordering one column means doing the same to the other.
DialogTemplate SwitchTemplate() {
  DialogTemplate d = Dialog("Switch To Internet Program", 34, 14, 234, 125, "System", 10);
  d.items = {
      Group(6, 4, 90, 90),
      Item("BUTTON", "&World Wide Web", kSwWebRadio, kRadio | WS_GROUP | WS_TABSTOP, 13, 15, 75,
           12),
      Item("BUTTON", "&E-Mail", kSwMailRadio, kRadio, 13, 30, 75, 12),
      Item("BUTTON", "&Gopher", kSwGopherRadio, kRadio, 13, 45, 75, 12),
      Item("BUTTON", "&FTP", kSwFtpRadio, kRadio, 13, 60, 75, 12),
      Item("BUTTON", "&News Groups", kSwNewsRadio, kRadio, 13, 75, 75, 12),
      Group(100, 4, 128, 90),
      Static("", kSwFirstPathText + 0, 105, 15, 110, 8),
      Static("", kSwFirstPathText + 1, 105, 30, 110, 8),
      Static("", kSwFirstPathText + 2, 105, 45, 110, 8),
      Static("", kSwFirstPathText + 3, 105, 60, 110, 8),
      Static("", kSwFirstPathText + 4, 105, 75, 110, 8),
      Item("BUTTON", "&Switch", kSwSwitch, kDefPush | WS_GROUP, 13, 102, 45, 14),
      Item("BUTTON", "&Cancel", IDCANCEL, kPush, 95, 102, 45, 14),
      Item("BUTTON", "&Help", kSwHelp, kPush, 175, 102, 45, 14),
  };
  return d;
}

// For an SS_ICON item the text is the name of the icon, and the size of 0 by 0 leaves the extent
// to the picture. The three empty texts at x 146 line up with the labels at y 100, 110 and 120 and
// have ids so that figures can be put in later.
DialogTemplate AboutTemplate() {
  DialogTemplate d =
      Dialog("About WISP-- The Internet Address Book", 71, 25, 180, 157, "Arial", 8);
  d.items = {
      Item("STATIC", "1001", -1, SS_ICON, 8, 8, 0, 0),
      Item("STATIC", "WISP - The Internet Address Book", -1, SS_LEFT, 40, 10, 132, 10),
      Static("Maintain All Your Internet Addresses!", -1, 40, 24, 132, 10),
      Static("Keeps the Web, E-Mail, Gopher, FTP and News Group addresses you use, and starts "
             "the program for each.",
             -1, 40, 40, 132, 40),
      Group(8, 93, 163, 38),
      Static("Free System Resources ==========>", -1, 12, 100, 130, 8),
      Static("Free GDI Resources =============>", -1, 12, 110, 130, 8),
      Static("Free User Resources ============>", -1, 12, 120, 130, 8),
      Static("", kAbSystemResources, 146, 100, 18, 8),
      Static("", kAbGdiResources, 146, 110, 18, 8),
      Static("", kAbUserResources, 146, 120, 18, 8),
      Item("BUTTON", "&OK", IDOK, kDefPush, 8, 138, 50, 14),
      Item("BUTTON", "&Credits", kAbCredits, kPush, 122, 138, 50, 14),
  };
  return d;
}

// OK is the only button and uses the standard IDOK; the other items are fixed and need no ids.
DialogTemplate CreditsTemplate() {
  DialogTemplate d = Dialog("WISP Credits", 85, 45, 150, 91, "Arial", 8);
  d.items = {
      Group(6, 4, 138, 62),
      Item("STATIC", "1003", -1, SS_ICON, 12, 14, 0, 0),
      Static("WISP, the Internet Address Book", -1, 42, 14, 98, 10),
      Static("Addresses kept by the K8 database engine, in dBase files.", -1, 42, 28, 98, 20),
      Static("Written by the K8 team.", -1, 42, 50, 98, 10),
      Item("BUTTON", "&OK", IDOK, kDefPush, 50, 71, 50, 14),
  };
  return d;
}

// The letter after "&" is the access key and must differ within one menu, which is why Export uses
// "p": E-Mail has "E" and Exit has "x". The "\t" only sets the shortcut text apart and creates no
// shortcut. The "\b" before Help is the old Windows mark for placing an entry at the right end of
// the menu bar.
MenuTemplate MainMenu() {
  MenuTemplate menu;
  menu.items = {
      MenuPopup("&File",
                {MenuCommand("&World Wide Web", kCmdWorldWideWeb),
                 MenuCommand("&E-Mail", kCmdEMail), MenuCommand("&FTP", kCmdFtp),
                 MenuCommand("&Gopher", kCmdGopher), MenuCommand("&News Groups", kCmdNewsGroups),
                 MenuSeparator(), MenuCommand("&Import Bookmarks...", kCmdImportBookmarks),
                 MenuCommand("Ex&port Bookmarks...", kCmdExportBookmarks), MenuSeparator(),
                 MenuCommand("E&xit\tAlt+F4", kCmdExit)}),
      MenuPopup("&Edit", {MenuCommand("&Addresses...", kCmdAddresses)}),
      MenuPopup("\b&Help", {MenuCommand("&Contents", kCmdContents),
                            MenuCommand("&Help On Help", kCmdHelpOnHelp), MenuSeparator(),
                            MenuCommand("&About...", kCmdAbout)}),
  };
  return menu;
}

}  // namespace

// StartUp calls this before it creates the main window, and so before a dialog can be opened. The
// names are the keys by which RunDialog's callers ask for a template, so a renamed one must change
// on both sides.
void RegisterResources() {
  MailboxInitPictures();
  RegisterMenuTemplate(kMainWindowMenu, MainMenu());
  RegisterDialogTemplate("LISTEDIT", ListEditTemplate());
  RegisterDialogTemplate("ADDNEWTYPES", AddNewTypesTemplate());
  RegisterDialogTemplate("SETUPINFO", SetupTemplate());
  RegisterDialogTemplate("SWITCHTASKDLG", SwitchTemplate());
  RegisterDialogTemplate("HELPABOUT", AboutTemplate());
  RegisterDialogTemplate("CREDITDLG", CreditsTemplate());
}

}  // namespace mailbox
