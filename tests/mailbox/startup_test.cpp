// Start-up: the main window as a new user first sees it, the settings file and its "UNKNOWN"
// keys, the warning for a configured program that is not there, a missing catalog.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "mailbox_fixture.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "main_window.h"
#include "program.h"
#include "resource_ids.h"
#include "startup.h"

using namespace platform;
using namespace mailbox;

namespace mbtest {
namespace {

// Checks what start-up leaves behind: the main window and its controls, TheProgram(), the settings
// file and the boxes shown on the way. The program is already running when a test body begins, so
// a test that needs other settings derives a fixture and overrides SettingsText, which supplies
// the text of Wisp.ini or nullopt for no such text. Only the second-start test calls StartUp
// itself; it first closes the running session and changes the working directory, where the program
// looks for its files.
TEST_F(MailboxTest, StartsWithItsWindowControlsAndMenu) {
  EXPECT_EQ(GetWindowText(main()), "WISP- The Internet Address Book");
  EXPECT_EQ(GetClassName(main()), "MAILBOXMainWindow Class");
  EXPECT_TRUE(IsWindowVisible(main()));
  RECT frame;
  GetWindowRect(main(), &frame);
  EXPECT_EQ(frame.Width(), 375);
  EXPECT_EQ(frame.Height(), 400);
  struct Expected {
    int id;
    const char* cls;
    const char* text;
  };
  const Expected children[] = {
      {kTypeDescriptionList, "LISTBOX", ""}, {kReverseAlphaButton, "BUTTON", "Reverse Alpha"},
      {kAlphabeticalButton, "BUTTON", "Alphabetical Order"},
      {kFavoritePlacesButton, "BUTTON", "Favorite Places"},
      {kMostFrequentButton, "BUTTON", "Most Frequently Visited"},
      {kMostRecentButton, "BUTTON", "Most Recently Visited"}, {kCallButton, "BUTTON", "Call"},
      {kAddButton, "BUTTON", "Add"}, {kExitButton, "BUTTON", "Exit"},
      {kAddressField, "EDIT", ""}, {kAddressList, "LISTBOX", ""},
  };
  for (const Expected& child : children) {
    HWND hwnd = Child(child.id);
    // Stops here for a missing control, since the checks below need a real handle.
    ASSERT_NE(hwnd, 0) << child.id;
    EXPECT_EQ(GetClassName(hwnd), child.cls) << child.id;
    EXPECT_EQ(GetWindowText(hwnd), child.text) << child.id;
  }
  EXPECT_TRUE(GetWindowStyle(Child(kAddressField)) & ES_READONLY);
  for (int id : {kHelpButton, kFtpButton, kNewsButton, kGopherButton, kMailButton, kWebButton,
                 kSetupButton}) {
    // Button types are numbers within the masked bits, not single flags, so the whole masked value
    // has to be compared.
    EXPECT_EQ(GetWindowStyle(Child(id)) & BS_TYPEMASK, BS_OWNERDRAW) << id;
  }
  // Every configured program exists, so every type button is enabled; no order is checked.
  for (int code = 1; code <= 5; ++code) EXPECT_TRUE(IsWindowEnabled(Child(TypeButtonId(code))));
  // Counts through the ids, which works because the order buttons have consecutive ones.
  for (int id = kReverseAlphaButton; id <= kMostRecentButton; ++id) {
    EXPECT_EQ(IsDlgButtonChecked(main(), id), BST_UNCHECKED);
  }
  HMENU menu = GetMenu(main());
  ASSERT_NE(menu, 0);
  for (UINT command : {101, 102, 103, 107, 109, 110, 111, 112, 113, 115}) {
    EXPECT_NE(GetMenuState(menu, command, MF_BYCOMMAND), 0xFFFF) << command;
  }
  // Address field font C: Arial 11 bold italic.
  LOGFONT font;
  // Asks the control which font it really uses. GetObject must then succeed before the fields of
  // font hold anything.
  HFONT fieldFont = static_cast<HFONT>(SendMessage(Child(kAddressField), WM_GETFONT, 0, 0));
  ASSERT_NE(fieldFont, 0);
  ASSERT_GT(GetObject(fieldFont, sizeof font, &font), 0);
  // A negative height asks for characters 11 units high, where a positive one would count the
  // whole cell.
  EXPECT_EQ(font.lfHeight, -11);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_TRUE(font.lfItalic);
  EXPECT_TRUE(boxes_->boxes().empty()) << boxes_->boxes().front().text;
  // Types are numbered from 1 to 5, so 0 means that none has been chosen.
  EXPECT_EQ(TheProgram().currentType, 0);
  EXPECT_EQ(TheProgram().today, TodayText());
}

TEST_F(MailboxTest, TodayIsMonthDayYearWithTwoDigitMonthAndDay) {
  std::string today = TodayText();
  // Guards the fixed positions used below. A month written with one digit would give nine
  // characters and move the first slash to index 1.
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[2], '/');
  EXPECT_EQ(today[5], '/');
  int month = std::stoi(today.substr(0, 2)), day = std::stoi(today.substr(3, 2));
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_GE(day, 1);
  EXPECT_LE(day, 31);
}

class MissingProgramTest : public MailboxTest {
 protected:
  // Puts three states side by side: a path to a file that is not there, a path that exists, and
  // empty keys.
  std::optional<std::string> SettingsText() override {
    return "[Applications]\nWeb=" + dir_.file("no-such-browser") + "\nMail=" +
           ProgramScript("mailer") + "\nGopher=\nNews=\nFTP=\n[Favorite]\nCount=10\n";
  }
};

TEST_F(MissingProgramTest, WarnsAtStartUpDisablesTheTypeAndEmptiesItsKey) {
  auto warnings = BoxesWithCaption("Application Error");
  // One warning only: the three empty keys are passed over in silence and just leave their buttons
  // disabled.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text, "Your WWW Browser (" + dir_.file("no-such-browser") +
                                  ") cannot be located.  Make sure it is properly installed!");
  EXPECT_EQ(warnings[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_FALSE(IsWindowEnabled(Child(kWebButton)));
  EXPECT_TRUE(IsWindowEnabled(Child(kMailButton)));
  EXPECT_FALSE(IsWindowEnabled(Child(kGopherButton))) << "an empty path is not configured";
  // The bad path is emptied in the file. As empty keys bring no warning, the next start would not
  // complain about it again.
  EXPECT_EQ(ReadSetting("Applications", "Web"), "");
  EXPECT_EQ(ReadSetting("Applications", "Mail"), ProgramScript("mailer"));
  EXPECT_TRUE(TheProgram().programPaths[kWorldWideWeb].empty());
}

class NoSettingsFileTest : public MailboxTest {
 protected:
  std::optional<std::string> SettingsText() override { return std::nullopt; }
};

TEST_F(NoSettingsFileTest, EveryKeyReadsUnknownSoEachProgramIsReportedAndWrittenEmpty) {
  auto warnings = BoxesWithCaption("Application Error");
  // A missing key is not the same as an empty one: it reads as UNKNOWN, which is then looked for
  // as a path and not found. The warnings come in type order, so Web is at 0, Mail at 1 and FTP at
  // 4.
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_EQ(warnings[0].text,
            "Your WWW Browser (UNKNOWN) cannot be located.  Make sure it is properly installed!");
  EXPECT_EQ(warnings[1].text,
            "Your E-Mail Program (UNKNOWN) cannot be located.  Make sure it is properly "
            "installed!");
  EXPECT_EQ(warnings[4].text,
            "Your FTP Client (UNKNOWN) cannot be located.  Make sure it is properly installed!");
  for (const char* key : {"Web", "Mail", "Gopher", "News", "FTP"}) {
    EXPECT_EQ(ReadSetting("Applications", key), "") << key;
  }
  EXPECT_EQ(TheProgram().favoriteCount, "UNKNOWN") << "a missing count counts as 0";
  for (int code = 1; code <= 5; ++code) EXPECT_FALSE(IsWindowEnabled(Child(TypeButtonId(code))));
}

// "Wisp.ini" that cannot be written: here a directory of that name (the tests run as root, for
// whom a read-only file is writable).
class UnwritableSettingsTest : public MailboxTest {
 protected:
  std::optional<std::string> SettingsText() override {
    // Must exist before start-up tries to write its settings. Returning nullopt keeps the fixture
    // from supplying text for a file of the same name.
    std::filesystem::create_directory(dir_.file("Wisp.ini"));
    return std::nullopt;
  }
};

TEST_F(UnwritableSettingsTest, SaysOnceThatChangesHoldForThisSessionOnly) {
  auto notSaved = BoxesWithCaption("Settings Not Saved");
  // All five program keys have to be emptied and none can be written, yet the box appears once.
  ASSERT_EQ(notSaved.size(), 1u);
  EXPECT_EQ(notSaved[0].text, "The settings file " + dir_.file("Wisp.ini") +
                                  " cannot be written.  Your changes hold until WISP ends.");
  EXPECT_EQ(BoxesWithCaption("Application Error").size(), 5u);
  EXPECT_TRUE(IsWindowVisible(main())) << "the program goes on";
  EXPECT_TRUE(TheProgram().programPaths[kWorldWideWeb].empty()) << "kept in memory";
}

class EmptyCountTest : public MailboxTest {
 protected:
  // The key is present without a value, which gives 10; a key that is absent altogether gives
  // UNKNOWN, as NoSettingsFileTest shows.
  std::optional<std::string> SettingsText() override { return "[Favorite]\nCount=\n"; }
};

TEST_F(EmptyCountTest, AnEmptyCountIsTen) { EXPECT_EQ(TheProgram().favoriteCount, "10"); }

TEST_F(MailboxTest, ASecondStartInADirectoryWithoutCatalogSaysHowToMakeItAndEnds) {
  // Ends the fixture's session first, since TheProgram() is shared by both starts.
  SendMessage(main(), WM_CLOSE, 0, 0);
  k8test::TempDir empty;
  ASSERT_EQ(chdir(empty.path().c_str()), 0);
  // Forgets the boxes of the first start, so the single one counted below belongs to the second.
  boxes_->clear();
  // A start without a catalog returns 0 instead of a window and shows one box with the command to
  // run.
  EXPECT_EQ(StartUp(ProgramInstance()), 0);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "The address catalog " + empty.path() +
                                         "/mailbox.sc does not exist.  Create it with:  "
                                         "mailbox-init \"" + empty.path() + "\"");
  EXPECT_EQ(TheProgram().user, 0) << "the session has ended";
  // Goes back before the test ends, so that the process does not stay in the temporary directory
  // of this test.
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
}

TEST_F(MailboxTest, StartedInAnotherDirectoryItUsesThatDirectorysFiles) {
  EXPECT_EQ(TheProgram().settingsFile, dir_.file("Wisp.ini"));
  EXPECT_EQ(TheProgram().catalogFile, dir_.file("mailbox.sc"));
  // A table handle other than 0 shows that the catalog was opened as well as named.
  EXPECT_NE(TheProgram().listTable, 0);
}

TEST_F(MailboxTest, ExitButtonClosesTheWindowAndEndsTheSession) {
  ClickButton(Child(kExitButton));
  // main() still gives the old handle value, which no longer belongs to a window.
  EXPECT_FALSE(IsWindow(main()));
  EXPECT_EQ(TheProgram().user, 0);
}

}  // namespace
}  // namespace mbtest
