// The set-up dialog (count entry rules, Find), the switch dialog starting a configured program,
// the about and credits boxes, and the help topics the program opens.
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QtTest/QTest>

#include "dialogs.h"
#include "mailbox_fixture.h"
#include "main_window.h"
#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;
using namespace mailbox;
namespace fs = std::filesystem;

namespace mbtest {
namespace {

// One row of the count rules: the text typed into the field, then what must hold once the focus
// has left it. The stored text is checked twice, in the ini file and in the running program's own
// copy.
struct CountCase {
  const char* typed;
  const char* stored;      // "Favorite" "Count" afterwards
  const char* caption;     // the message box shown, "" for none
  // Can differ from the stored value: typing 1000 empties the field while the ini file keeps 10.
  const char* fieldAfter;  // the count field afterwards
};

// GoogleTest builds a new fixture for each row, so a count stored by one row, such as 999, is not
// the starting value of the next.
class CountEntryTest : public MailboxTest, public ::testing::WithParamInterface<CountCase> {};

// Opens the set-up dialog, types the row's text and moves the focus away without pressing OK, so
// the rules have to act on the loss of focus alone.
TEST_P(CountEntryTest, LeavingTheCountFieldAppliesTheRules) {
  const CountCase& c = GetParam();
  std::string field;
  WithDialog([&] { ClickButton(Child(kSetupButton)); }, &TheProgram().setupDialog,
             [&](HWND dialog) {
               EXPECT_EQ(GetDlgItemText(dialog, kSuCountField), "10");
               EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
               EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSuFind)));
               // Drops whatever was recorded before the typing, so that the front box below is the
               // one the entry caused.
               boxes_->clear();
               TypeInto(GetDlgItem(dialog, kSuCountField), c.typed);
               SetFocus(GetDlgItem(dialog, kSuPathField));  // the field loses the focus
               k8test::Pump(dialog);
               // Copied while the dialog still exists; the checks after WithDialog can no longer
               // ask the control.
               field = GetDlgItemText(dialog, kSuCountField);
               EndDialog(dialog, 0);
             });
  EXPECT_EQ(ReadSetting("Favorite", "Count"), c.stored);
  EXPECT_EQ(field, c.fieldAfter);
  // Tests the first character, as an empty caption stands for a row that must show no box.
  if (*c.caption) {
    ASSERT_FALSE(boxes_->boxes().empty()) << c.typed;
    EXPECT_EQ(boxes_->boxes().front().caption, c.caption);
  } else {
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(boxes_->boxes().empty()) << boxes_->boxes().front().text;
  }
  // The count is kept as text, not as a number: 05 must come back with its leading zero.
  EXPECT_EQ(TheProgram().favoriteCount, c.stored);
}

// 999 is the largest count taken and 1000 the first refused. A lone digit counts as incomplete, so
// 5 is refused where 05 passes. Refused entries leave 10 in the ini file, but the field ends in
// two ways: 5 and the empty entry put 10 back, 1000 and 12a leave it blank.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountEntryTest,
    ::testing::Values(CountCase{"5", "10", "Need A Number", "10"},
                      CountCase{"999", "999", "", "999"},
                      CountCase{"1000", "10", "Number Too High", ""},
                      CountCase{"12a", "10", "Not A Number", ""},
                      CountCase{"05", "05", "", "05"},
                      CountCase{"", "10", "Need A Number", "10"}));

TEST_F(MailboxTest, SetupShowsUnknownForAMissingCount) {
  // A null key removes the whole section, so Count is missing rather than empty when the dialog
  // reads it.
  WritePrivateProfileString("Favorite", nullptr, nullptr, dir_.file("Wisp.ini"));
  std::string field;
  WithDialog([&] { ClickButton(Child(kSetupButton)); }, &TheProgram().setupDialog,
             [&](HWND dialog) {
               field = GetDlgItemText(dialog, kSuCountField);
               EndDialog(dialog, 0);
             });
  EXPECT_EQ(field, "UNKNOWN");
  // Nothing is typed in this test, so the single box comes from the placeholder word itself
  // failing the number check.
  auto shown = BoxesWithCaption("Not A Number");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "UNKNOWN is not an integer!  You must input a whole number less than 1,000.");
}

// Follows one choice through the dialog: the checked type selects the path shown and the title of
// the file dialog, and after OK the new path must be in the ini file and in the program's memory.
TEST_F(MailboxTest, FindStoresTheChosenProgramForTheCheckedType) {
  std::string chosen = ProgramScript("new-gopher");
  std::string askedTitle;
  // Stands in for the file dialog. It holds references to locals of this test, so it has to be
  // removed before they go out of scope.
  SetFileDialogHook([&](const FileDialogRequest& request, std::string* path) {
    askedTitle = request.title;
    *path = chosen;
    return true;
  });
  WithDialog([&] { ClickButton(Child(kSetupButton)); }, &TheProgram().setupDialog,
             [&](HWND dialog) {
               ClickRadio(GetDlgItem(dialog, kSuGopherRadio));
               EXPECT_EQ(GetDlgItemText(dialog, kSuPathField), ProgramScript("gopher"));
               EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kSuFind)));
               ClickButton(GetDlgItem(dialog, kSuFind));
               EXPECT_EQ(GetDlgItemText(dialog, kSuPathField), chosen);
               ClickButton(GetDlgItem(dialog, IDOK));
             });
  SetFileDialogHook(nullptr);
  EXPECT_EQ(askedTitle, "Select Gopher Client Software");
  EXPECT_EQ(ReadSetting("Applications", "Gopher"), chosen);
  // The title is the last part of the chosen path, without its directory.
  EXPECT_EQ(ReadSetting("Titles", "Gopher"), "new-gopher");
  EXPECT_EQ(TheProgram().programPaths[kGopher], chosen);
  EXPECT_EQ(ReadSetting("Applications", "Web"), ProgramScript("browser")) << "others unchanged";
}

// Two passes: first a file is offered while no type is checked, then a type is checked but the
// file dialog is cancelled. Neither may change a stored path.
TEST_F(MailboxTest, FindWithNoTypeCheckedOrCancelledStoresNothing) {
  SetFileDialogHook([&](const FileDialogRequest&, std::string* path) {
    *path = ProgramScript("unused");
    return true;
  });
  WithDialog([&] { ClickButton(Child(kSetupButton)); }, &TheProgram().setupDialog,
             [&](HWND dialog) {
               // Find is disabled until a type is checked; ask it directly all the same.
               SendMessage(dialog, WM_COMMAND, kSuFind,
                           MAKELPARAM(GetDlgItem(dialog, kSuFind), BN_CLICKED));
               EndDialog(dialog, 0);
             });
  // Returning false is the cancelled file dialog; the path is left untouched.
  SetFileDialogHook([](const FileDialogRequest&, std::string*) { return false; });
  WithDialog([&] { ClickButton(Child(kSetupButton)); }, &TheProgram().setupDialog,
             [&](HWND dialog) {
               ClickRadio(GetDlgItem(dialog, kSuWebRadio));
               ClickButton(GetDlgItem(dialog, kSuFind));
               // After the cancel the field is empty and OK disabled, although Web still has its
               // program in the ini file, as the last check shows.
               EXPECT_EQ(GetDlgItemText(dialog, kSuPathField), "");
               EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
               EndDialog(dialog, 0);
             });
  SetFileDialogHook(nullptr);
  // With no type checked a stray write could land under any key, so all five are looked at.
  for (const char* key : {"Web", "Mail", "Gopher", "News", "FTP"}) {
    EXPECT_NE(ReadSetting("Applications", key), ProgramScript("unused")) << key;
  }
  EXPECT_EQ(ReadSetting("Applications", "Web"), ProgramScript("browser"));
}

TEST_F(MailboxTest, TheSwitchDialogStartsTheConfiguredProgram) {
  std::string marker = dir_.file("news-marker");
  WithDialog([&] { ClickButton(Child(kCallButton)); }, &TheProgram().switchDialog,
             [&](HWND dialog) {
               EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSwSwitch)))
                   << "nothing checked yet";
               // The path texts are numbered in the same order as the radio buttons, so a button's
               // distance from the Web button finds its text.
               EXPECT_EQ(GetDlgItemText(dialog, kSwFirstPathText + (kSwNewsRadio - kSwWebRadio)),
                         ProgramScript("newsreader"));
               ClickRadio(GetDlgItem(dialog, kSwNewsRadio));
               ClickButton(GetDlgItem(dialog, kSwSwitch));  // the recorder answers Yes
             });
  auto asked = BoxesWithCaption("Confirm Application Startup");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Want to activate " + ProgramScript("newsreader") + " now?");
  int status = -1;
  // The program runs on its own, so its marker file can be relied on only after it has ended.
  ASSERT_TRUE(WaitForProgram(TheProgram().lastStartedProgram, &status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(dir_.file("newsreader.marker")));
  EXPECT_FALSE(fs::exists(dir_.file("browser.marker")));
}

TEST_F(MailboxTest, AProgramThatCannotStartIsReportedAndTheDialogStays) {
  fs::remove(ProgramScript("ftp"));  // found at start-up, gone by now
  bool stillOpen = false;
  WithDialog([&] { ClickButton(Child(kCallButton)); }, &TheProgram().switchDialog,
             [&](HWND dialog) {
               ClickRadio(GetDlgItem(dialog, kSwFtpRadio));
               ClickButton(GetDlgItem(dialog, kSwSwitch));
               // Has to be read before EndDialog, which would hide the difference between a dialog
               // that stayed and one that closed.
               stillOpen = IsWindowVisible(dialog);
               EndDialog(dialog, 0);
             });
  EXPECT_TRUE(stillOpen);
  auto errors = BoxesWithCaption("Application Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "Cannot start " + dir_.file("ftp") + " ");
}

TEST_F(MailboxTest, AnsweringNoLeavesTheSwitchDialogOpenAndStartsNothing) {
  // Set before the dialog opens, since the recorder otherwise answers Yes to the start-up
  // question.
  boxes_->set_answer(IDNO);
  bool stillOpen = false;
  WithDialog([&] { ClickButton(Child(kCallButton)); }, &TheProgram().switchDialog,
             [&](HWND dialog) {
               ClickRadio(GetDlgItem(dialog, kSwWebRadio));
               ClickButton(GetDlgItem(dialog, kSwSwitch));
               stillOpen = IsWindowVisible(dialog);
               ClickButton(GetDlgItem(dialog, IDCANCEL));
             });
  EXPECT_TRUE(stillOpen);
  // Zero stands for no program started.
  EXPECT_EQ(TheProgram().lastStartedProgram, 0u);
}

TEST_F(MailboxTest, TheAboutBoxShowsFreeResourcesAndLeadsToTheCredits) {
  std::string system, gdi, user;
  bool creditsShown = false;
  WithDialog([&] { SendMessage(main(), WM_COMMAND, kCmdAbout, 0); },
             &TheProgram().aboutDialog, [&](HWND dialog) {
               system = GetDlgItemText(dialog, kAbSystemResources);
               gdi = GetDlgItemText(dialog, kAbGdiResources);
               user = GetDlgItemText(dialog, kAbUserResources);
               EXPECT_EQ(GetWindowText(dialog), "About WISP-- The Internet Address Book");
               // Nested on purpose: the credits open from the about box, which stays open beneath
               // them until its own OK is clicked.
               WithDialog([&] { ClickButton(GetDlgItem(dialog, kAbCredits)); },
                          &TheProgram().creditsDialog, [&](HWND credits) {
                            creditsShown = GetWindowText(credits) == "WISP Credits";
                            ClickButton(GetDlgItem(credits, IDOK));
                          });
               ClickButton(GetDlgItem(dialog, IDOK));
             });
  EXPECT_TRUE(creditsShown);
  for (const std::string& value : {system, gdi, user}) {
    // At least a digit and the percent sign, which also keeps back() and stoi from meeting an
    // empty text.
    ASSERT_GE(value.size(), 2u);
    EXPECT_EQ(value.back(), '%');
    // stoi stops at the percent sign, so 57% gives 57.
    int percent = std::stoi(value);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
  }
  EXPECT_EQ(std::to_string(GetFreeSystemResources(GFSR_GDIRESOURCES)) + "%", gdi);
}

TEST(MailboxHelp, EveryKeywordTheProgramOpensHasItsPage) {
  for (const char* keyword : {"Starting Applications", "Adding And Editing Addresses"}) {
    std::string page = HelpTopicPath("Wisp.hlp", HELP_KEY, keyword);
    ASSERT_FALSE(page.empty()) << keyword;
    // A fragment would mean a section of a shared page, and would also make the file check below
    // fail.
    EXPECT_EQ(page.find('#'), std::string::npos) << "a page of its own: " << page;
    EXPECT_TRUE(fs::exists(page)) << page;
  }
  // Spelt in capitals here and in mixed case above; both must lead to the help pages.
  std::string contents = HelpTopicPath("WISP.hlp", HELP_CONTENTS, "");
  EXPECT_TRUE(fs::exists(contents)) << contents;
}

}  // namespace
}  // namespace mbtest

namespace mbtest {
namespace {

// The page the help window shows, or empty while it is hidden.
std::string HelpPage() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // A help window that was closed may still exist hidden, so visibility decides whether a page
    // counts as shown.
    if (top->objectName() != "k8HelpWindow" || !top->isVisible()) continue;
    auto* browser = top->findChild<QTextBrowser*>();
    QUrl source = browser->source();
    std::string page = QFileInfo(source.path()).fileName().toStdString();
    // The fragment is kept, so a section such as index.html#setup can be told from the plain
    // contents page.
    return source.hasFragment() ? page + "#" + source.fragment().toStdString() : page;
  }
  return "";
}

// Sends F1 to a control inside each dialog, not to the dialog itself, so the key has to find its
// way from the control to the right topic.
TEST_F(MailboxTest, F1InEachWindowOpensItsHelpTopic) {
  struct Case {
    platform::HWND* slot;
    std::function<void()> open;
    int field;  // a control the key goes to
    std::string page;
  };
  const Case cases[] = {
      {&TheProgram().setupDialog, [&] { ClickButton(Child(kSetupButton)); }, kSuCountField,
       "index.html#setup"},
      {&TheProgram().switchDialog, [&] { ClickButton(Child(kCallButton)); }, IDCANCEL,
       "starting-applications.html"},
      {&TheProgram().listEditDialog, [&] { ClickButton(Child(kAddButton)); },
       kLeDescriptionField, "adding-and-editing-addresses.html"},
  };
  for (const Case& c : cases) {
    std::string shown;
    WithDialog(c.open, c.slot, [&](HWND dialog) {
      QTest::keyClick(k8test::Widget(GetDlgItem(dialog, c.field)), Qt::Key_F1);
      shown = HelpPage();
      // Closes the help before the next case, which could otherwise read this case's page and pass
      // or fail wrongly.
      WinHelp(0, kHelpFile, HELP_QUIT, uintptr_t{0});
      EndDialog(dialog, 0);
    });
    EXPECT_EQ(shown, c.page);
  }
  // The main window has no dialog to open, and its F1 leads to the contents page without a
  // fragment.
  QTest::keyClick(k8test::Widget(Child(kAddressList)), Qt::Key_F1);
  EXPECT_EQ(HelpPage(), "index.html");
  WinHelp(0, kHelpFile, HELP_QUIT, uintptr_t{0});
}

}  // namespace
}  // namespace mbtest
