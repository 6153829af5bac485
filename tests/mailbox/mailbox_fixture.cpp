/*
 * Builds a throwaway address book for each test, starts the real program on it and drives it
 * through Qt input events. SetUp makes the catalog and settings file and enters their directory
 * before StartUp, and TearDown undoes this in reverse. The helpers take window handles, find the
 * Qt widget behind them, send clicks or keys and then pump the event queue, so effects are visible
 * when they return. Stored data is read back through the program's own engine session, and message
 * boxes go to a recorder instead of the screen.
 */
#include "mailbox_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QListWidget>
#include <QtTest/QTest>

#include <fstream>

#include "catalog_schema.h"
#include "gui_environment.h"
#include "main_window.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/qt_bridge.h"
#include "program.h"
#include "startup.h"

using namespace platform;

namespace mbtest {
namespace {

// Creates the catalog in one engine session and adds the samples in a second one, so the samples
// go into a catalog opened anew. It returns void because the ASSERT macros need that.
void MakeCatalog(const std::string& dir) {
  std::string problem;
  const mailbox::Engine* db = mailbox::BindEngine(&problem);
  ASSERT_NE(db, nullptr) << problem;
  K8USER user = db->DB_INIT("SETUP", K8Init_SingleUser);
  ASSERT_NE(user, 0);
  ASSERT_TRUE(mailbox::CreateMailboxCatalog(*db, user, dir, &problem)) << problem;
  db->DB_EXIT(user);
  user = db->DB_INIT("SETUP", K8Init_SingleUser);
  EXPECT_EQ(mailbox::AddSampleAddresses(*db, user, dir, &problem), 21) << problem;
  db->DB_EXIT(user);
}

// Gives null when the window is not a Qt list widget; SelectLine checks for that.
QListWidget* ListWidget(HWND list) { return qobject_cast<QListWidget*>(k8test::Widget(list)); }

}  // namespace

const std::map<std::string, SampleRow>& WebSamples() {
  static const std::map<std::string, SampleRow> samples = {
      {"W3 Consortium", {"http://www.w3.org/", 12, "19950502", true}},
      {"CERN Home Page", {"http://info.cern.ch/", 4, "19950214", false}},
      {"NCSA Mosaic What's New",
       {"http://www.ncsa.uiuc.edu/SDG/Software/Mosaic/Docs/whats-new.html", 9, "19950620",
        false}},
      {"Library of Congress", {"http://www.loc.gov/", 0, "", false}},
      {"Yahoo Directory", {"http://www.yahoo.com/", 15, "19950628", true}},
  };
  return samples;
}

std::string MailboxTest::ProgramScript(const std::string& name) {
  std::string path = dir_.file(name);
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before its mode changes and before anything runs it. Running "browser" leaves
  // "browser.marker", which shows that the program was started.
  std::ofstream(path) << "#!/bin/sh\necho started > '" << dir_.file(name + ".marker") << "'\n";
  // A newly written file has no execute permission.
  chmod(path.c_str(), 0755);
  return path;
}

// Building the text also writes the five scripts it names, so they exist before the program
// starts.
std::optional<std::string> MailboxTest::SettingsText() {
  return "[Applications]\nWeb=" + ProgramScript("browser") + "\nMail=" + ProgramScript("mailer") +
         "\nGopher=" + ProgramScript("gopher") + "\nNews=" + ProgramScript("newsreader") +
         "\nFTP=" + ProgramScript("ftp") +
         "\n[Titles]\nWeb=browser\nMail=mailer\nGopher=gopher\nNews=newsreader\nFTP=ftp\n"
         "[Favorite]\nCount=10\n";
}

void MailboxTest::SetUp() {
  ASSERT_FALSE(dir_.path().empty());
  // Installed before anything that might show a message box, since a real one would wait for a
  // user.
  boxes_ = std::make_unique<k8test::MessageBoxRecorder>(IDYES);
  char cwd[4096];
  previousDirectory_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
  MakeCatalog(dir_.path());
  if (std::optional<std::string> settings = SettingsText()) {
    std::ofstream(dir_.file("Wisp.ini")) << *settings;
  }
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  // Drops boxes from making the catalog; those shown by StartUp below stay for the test to
  // inspect.
  boxes_->clear();
  WNDCLASS existing;
  // The window class outlives each test's window, so only the first test in the process registers
  // it.
  if (!GetClassInfo("MAILBOXMainWindow Class", &existing)) {
    ASSERT_TRUE(mailbox::RegisterMainWindowClass(ProgramInstance()));
  }
  main_ = mailbox::StartUp(ProgramInstance());
  ASSERT_NE(main_, 0);
  k8test::Pump();
}

void MailboxTest::TearDown() {
  // A test may have closed the main window itself, hence the IsWindow check.
  if (main_ && IsWindow(main_)) SendMessage(main_, WM_CLOSE, 0, 0);
  k8test::Pump();
  if (!previousDirectory_.empty()) {
    EXPECT_EQ(chdir(previousDirectory_.c_str()), 0);
  }
  // Last, so that boxes shown while the window closes still reach the recorder.
  boxes_.reset();
}

HWND MailboxTest::Child(int id) const { return GetDlgItem(main_, id); }

// Finds the row by a condition such as List.DESCRIPTIO = ^Movies^, where ^ is the quote character,
// so the description must not contain one. The result is trimmed of blanks at both ends, and "<no
// row>" tells a missing row from an empty value.
std::string MailboxTest::ListValue(const std::string& description, const char* column) {
  mailbox::Program& p = mailbox::TheProgram();
  std::string condition = "List.DESCRIPTIO = ^" + description + "^";
  int16_t found = 0;
  EXPECT_TRUE(p.db->DB_GETFIRSTROWWHERE_C(p.user, p.listTable, condition.c_str(), &found));
  if (!found) return "<no row>";
  char value[512] = "";
  EXPECT_TRUE(p.db->DB_GETTEXT(p.user, p.listTable, column, value));
  std::string text(value);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? "" : text.substr(start);
}

bool MailboxTest::HasRow(const std::string& description) {
  return ListValue(description, "DESCRIPTIO") != "<no row>";
}

void MailboxTest::ClickButton(HWND button) {
  QTest::mouseClick(k8test::Widget(button), Qt::LeftButton);
  k8test::Pump();
}

void MailboxTest::ClickRadio(HWND button) {
  k8test::ClickIndicator(k8test::Widget(button));
  k8test::Pump();
}

std::vector<std::string> MailboxTest::ListTexts(HWND list) {
  std::vector<std::string> texts;
  int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // The length excludes the terminator; LB_GETTEXT writes that into the extra null place every
    // std::string keeps behind its text.
    std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    texts.push_back(text);
  }
  return texts;
}

void MailboxTest::SelectLine(HWND list, const std::string& text) {
  QListWidget* widget = ListWidget(list);
  ASSERT_NE(widget, nullptr);
  auto items = widget->findItems(QString::fromStdString(text), Qt::MatchExactly);
  ASSERT_FALSE(items.isEmpty()) << "no line " << text;
  // A line outside the visible part has a rectangle outside the viewport, where the click would
  // miss it.
  widget->scrollToItem(items.first());
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(items.first()).center());
  k8test::Pump();
}

void MailboxTest::DoubleClickLine(HWND list, const std::string& text) {
  SelectLine(list, text);
  QListWidget* widget = ListWidget(list);
  // Looked up again, because the first click is pumped and its handler may have rebuilt the list,
  // leaving old item pointers invalid.
  auto items = widget->findItems(QString::fromStdString(text), Qt::MatchExactly);
  ASSERT_FALSE(items.isEmpty());
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {},
                     widget->visualItemRect(items.first()).center());
  k8test::Pump();
}

void MailboxTest::TypeInto(HWND edit, const std::string& text) {
  QWidget* widget = k8test::Widget(edit);
  widget->setFocus();
  SetFocus(edit);
  // Select all and Delete empty the field first, so an empty text simply clears it. Real key
  // events make the control apply its own limits, which setting the text directly could bypass.
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(widget, Qt::Key_Delete);
  k8test::TypeText(widget, QString::fromUtf8(text));
  k8test::Pump();
}

namespace {

constexpr UINT kDriveMessage = WM_USER + 77;

// A hidden window whose posted message runs a dialog's drive: the message waits in the queue
// until the dialog's own modal loop takes it, when the dialog is open.
LRESULT DriverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kDriveMessage) {
    (*reinterpret_cast<std::function<void()>*>(lParam))();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND DriverWindow() {
  static HWND driver = 0;
  // One driver window serves all tests and is made again only if it has been destroyed.
  if (!IsWindow(driver)) {
    WNDCLASS wc;
    wc.lpfnWndProc = DriverProc;
    wc.lpszClassName = "MailboxTestDriver";
    RegisterClass(wc);
    driver = CreateWindow("MailboxTestDriver", "", WS_OVERLAPPED, 0, 0, 1, 1, 0, 0, 0, nullptr);
  }
  return driver;
}

}  // namespace

// open blocks until the dialog closes, so the drive is posted beforehand and the dialog's own loop
// delivers it. dialogSlot is a pointer because the program fills in the handle only while opening.
// The message carries the address of the local step, so it must be handled before this function
// returns; if no dialog opened, the Pump after open delivers it and the missing handle is
// reported.
void MailboxTest::WithDialog(const std::function<void()>& open, HWND* dialogSlot,
                             const std::function<void(HWND)>& drive) {
  bool driven = false;
  std::function<void()> step = [&] {
    driven = true;
    HWND dialog = *dialogSlot;
    ASSERT_NE(dialog, 0) << "the dialog did not open";
    drive(dialog);
    // A drive that failed half-way must not leave the modal loop running.
    if (IsWindow(dialog) && IsWindowVisible(dialog)) EndDialog(dialog, 0);
  };
  PostMessage(DriverWindow(), kDriveMessage, 0, reinterpret_cast<LPARAM>(&step));
  open();
  k8test::Pump();
  EXPECT_TRUE(driven);
}

// Tries the binding once per process and remembers the answer: -1 is not tried yet, 0 missing, 1
// present. The first call also clears the recorded boxes, so call it before causing any that the
// test will count.
bool MailboxTest::ListBindingAvailable() {
  static int available = -1;
  if (available < 0) {
    HWND probe = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 10, 10, main_, 999, 0, nullptr);
    mailbox::Program& p = mailbox::TheProgram();
    available = p.db->DB_DATATOLISTBOX(p.catalogName.c_str(), p.catalogFile.c_str(),
                                       "Types PROJECT (Type_Desc)", probe, nullptr, 1) != 0;
    DestroyWindow(probe);
    boxes_->clear();
  }
  return available == 1;
}

bool MailboxTest::EditBindingAvailable() {
  static int available = -1;
  if (available < 0) {
    mailbox::Program& p = mailbox::TheProgram();
    available = p.db->DB_EDITSCLEAR(p.user, p.listTable) != 0;
    boxes_->clear();
  }
  return available == 1;
}

std::string MailboxTest::ReadSetting(const char* section, const char* key) {
  return GetPrivateProfileString(section, key, "<missing>", dir_.file("Wisp.ini"));
}

// Keeps the order in which the boxes were shown, so tests can tell the first refusal from the
// second by index.
std::vector<MessageBoxCall> MailboxTest::BoxesWithCaption(const std::string& caption) const {
  std::vector<MessageBoxCall> found;
  for (const MessageBoxCall& box : boxes_->boxes()) {
    if (box.caption == caption) found.push_back(box);
  }
  return found;
}

}  // namespace mbtest
