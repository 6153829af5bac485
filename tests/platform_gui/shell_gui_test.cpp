// Shell services with a Qt application: the Qt message box, menus, cursors, the wait in
// GetMessage, the clipboard, the help window, the open-file and print dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>
#include <QWindow>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gui_environment.h"
#include "message_log.h"
#include "platform/clipboard.h"
#include "platform/commdlg.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"
#include "platform/printing.h"
#include "platform/qt_bridge.h"
#include "platform/shell.h"
#include "temp_dir.h"

using namespace platform;
using k8test::MessageLog;
using k8test::Pump;
using k8test::Widget;

namespace {

// Acts on the modal widget Qt shows next, from inside the loop that waits for it.
void WhenModalAppears(std::function<void(QWidget*)> act) {
  // The zero timer fires only once an event loop runs, which is the loop of the modal call that
  // follows. So this must be called before the call that opens the widget, and the action has to
  // lead to the widget closing, since that call returns only then.
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    act(modal);
  });
}

// Compares the whole text, including the & that marks the mnemonic, so "No" would not find "&No".
// Gives null when no button matches.
QPushButton* ButtonLabelled(QWidget* box, const QString& text) {
  for (QPushButton* button : box->findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// The checks run inside the box's own loop, while MessageBox has not yet returned. The click on No
// then ends that loop and becomes the answer IDNO.
TEST(QtMessageBox, ShowsTheTextButtonsAndIconAndAnswersTheButtonClicked) {
  WhenModalAppears([](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Confirm Deletion");
    EXPECT_EQ(box->text(), "Really delete Smith ?");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->buttons().size(), 2);
    // With MB_YESNO the second button is No, so MB_DEFBUTTON2 must make it the default.
    EXPECT_EQ(box->defaultButton(), ButtonLabelled(box, "&No")) << "MB_DEFBUTTON2";
    QPushButton* no = ButtonLabelled(box, "&No");
    ASSERT_NE(no, nullptr);
    QTest::mouseClick(no, Qt::LeftButton);
  });
  EXPECT_EQ(MessageBox(0, "Really delete Smith ?", "Confirm Deletion",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
            IDNO);
}

TEST(QtMessageBox, EscapeAnswersCancelAndTheHookStillComesFirst) {
  WhenModalAppears([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_EQ(MessageBox(0, "Retry?", "RDBMS", MB_RETRYCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  // The hook answers in place of the box, so no action is queued for a modal widget this time.
  SetMessageBoxHook([](const MessageBoxCall&) { return IDRETRY; });
  EXPECT_EQ(MessageBox(0, "Retry?", "RDBMS", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The hook outlives the test unless it is removed, and later tests need the real box.
  SetMessageBoxHook(nullptr);
}

TEST(QtMessageBox, PostedMessagesAreDispatchedWhileTheBoxIsOpen) {
  HWND window = CreateWindow(MessageLog::LoggingClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                             0, nullptr);
  // The log is one object shared by the tests and already holds the messages of the window's
  // creation.
  MessageLog::Instance().Clear();
  WhenModalAppears([window](QWidget* modal) {
    PostMessage(window, WM_USER + 7, 0, 0);
    // Return is pressed from a second timer, in a later turn of the box's loop, so the posted
    // message can be dispatched while the box is still open.
    QTimer::singleShot(0, [modal] { QTest::keyClick(modal, Qt::Key_Return); });
  });
  EXPECT_EQ(MessageBox(window, "Working", "RDBMS", MB_OK), IDOK);
  EXPECT_EQ(MessageLog::Instance().Only(WM_USER + 7).size(), 1u);
  DestroyWindow(window);
}

// Follows a menu from its registered template through the window class to a QMenuBar, and back
// from a triggered QAction to a WM_COMMAND in the window procedure.
TEST(Menus, AClassMenuBecomesAMenuBarWhoseItemsPostCommands) {
  MenuTemplate menu;
  MenuItemTemplate file;
  file.text = "&File";
  // The number beside a text is the item's command: Exit's 113 is what EnableMenuItem takes below
  // and what arrives in wParam.
  file.popup = {
      {"&World Wide Web", 107, {}, false}, MenuSeparator(), {"E&xit\tAlt+F4", 113, {}, false}};
  MenuItemTemplate help;
  // The leading \b is not part of the shown text: the menu bar's action reads "&Help".
  help.text = "\b&Help";
  help.popup = {{"&About...", 103, {}, false}};
  menu.items = {file, help};
  RegisterMenuTemplate("K8GuiMenu", menu);
  WNDCLASS wc;
  wc.lpfnWndProc = k8test::LoggingProc;
  // Spelled in other case than the registered "K8GuiMenu", so the lookup has to ignore case.
  wc.lpszMenuName = "k8guimenu";
  wc.lpszClassName = "K8GuiMenuWindow";
  ASSERT_TRUE(RegisterClass(wc));
  HWND hwnd = CreateWindow("K8GuiMenuWindow", "WISP", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                           375, 400, 0, 0, 0, nullptr);
  ASSERT_NE(GetMenu(hwnd), 0);
  auto* bar = Widget(hwnd)->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[1]->text(), "&Help");
  RECT client;
  GetClientRect(hwnd, &client);
  // The menu bar takes its height out of the window's 400: a bar 20 high would leave a client area
  // of 380.
  EXPECT_EQ(client.bottom, 400 - GetSystemMetrics(SM_CYMENU));
  HWND child =
      CreateWindow("BUTTON", "x", WS_CHILD | WS_VISIBLE, 8, 0, 40, 20, hwnd, 1, 0, nullptr);
  // The child was placed at y 0 of the client area, but its widget is positioned within the whole
  // window, so the bar's height is added.
  EXPECT_EQ(Widget(child)->y(), GetSystemMetrics(SM_CYMENU)) << "below the menu bar";
  QAction* exit = nullptr;
  for (QAction* action : bar->actions()[0]->menu()->actions()) {
    // Only the start is compared, because the text may go on with the shortcut after the tab.
    if (action->text().startsWith("E&xit")) exit = action;
  }
  ASSERT_NE(exit, nullptr);
  // EnableMenuItem answers the state before the change, so greying an enabled item gives
  // MF_ENABLED.
  EXPECT_EQ(EnableMenuItem(GetMenu(hwnd), 113, MF_GRAYED), MF_ENABLED);
  EXPECT_FALSE(exit->isEnabled());
  // A disabled QAction ignores trigger(), so the item has to be enabled again first.
  EnableMenuItem(GetMenu(hwnd), 113, MF_ENABLED);
  MessageLog::Instance().Clear();
  exit->trigger();
  // The command is posted, not sent, so it reaches the window procedure only when the queue is
  // run.
  Pump();
  auto commands = MessageLog::Instance().Only(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 113u);
  // A zero lParam tells a menu command from a control's notification, which carries the control's
  // handle there.
  EXPECT_EQ(commands[0].lParam, 0);
  // An item that the menu does not have gives -1, seen here as 0xFFFF.
  EXPECT_EQ(EnableMenuItem(GetMenu(hwnd), 999, MF_GRAYED), 0xFFFF);
  DestroyWindow(hwnd);
}

TEST(Cursors, TheWaitCursorOverridesUntilTheArrowComesBack) {
  HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  HCURSOR wait = LoadCursor(0, IDC_WAIT);
  EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait) << "system cursors are shared";
  // SetCursor answers the cursor set before, so a known one is set first for the next check.
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(wait), arrow);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(GetCursor(), wait);
  SetCursor(arrow);
  // The arrow removes the override rather than adding one of its own, so widgets show their own
  // cursors again.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // ShowCursor keeps a count that starts at 0 and hides the cursor while it is negative: hiding
  // gives -1 and a blank override, showing gives 0 and removes it.
  EXPECT_EQ(ShowCursor(false), -1);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  EXPECT_EQ(ShowCursor(true), 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(LoadCursor(0, std::string("NO_SUCH_CURSOR")), 0);
}

TEST(MessageLoop, GetMessageRunsQtEventsWhileItWaits) {
  HWND window = CreateWindow(MessageLog::LoggingClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                             0, nullptr);
  // Nothing is queued: only a Qt timer, run inside GetMessage's wait, can post the message.
  QTimer::singleShot(20, [window] { PostMessage(window, WM_USER + 3, 5, 6); });
  MSG msg;
  // GetMessage answers 1 for an ordinary message and 0 for WM_QUIT, which ends a message loop.
  ASSERT_EQ(GetMessage(&msg, 0, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_USER + 3);
  EXPECT_EQ(msg.hwnd, window);
  // A window timer arrives as WM_TIMER while Qt keeps running.
  SetTimer(window, 9, 10, nullptr);
  // The filter lets only this window's WM_TIMER through; its wParam is the timer's id, 9.
  ASSERT_EQ(GetMessage(&msg, window, WM_TIMER, WM_TIMER), 1);
  EXPECT_EQ(msg.wParam, 9u);
  // Without this, another WM_TIMER could be waiting when the unfiltered GetMessage below expects
  // the quit.
  KillTimer(window, 9);
  // The exit code travels in the wParam of WM_QUIT.
  PostQuitMessage(3);
  ASSERT_EQ(GetMessage(&msg, 0, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 3u);
  DestroyWindow(window);
}

// Checks both directions: text set through the platform calls is read through Qt, then text set
// through Qt is read back through the platform.
TEST(QtClipboard, TextIsSharedWithQtsClipboard) {
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardText("news:comp.os.ms-windows");
  CloseClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "news:comp.os.ms-windows");
  QGuiApplication::clipboard()->setText("ftp://ftp.example.com/");
  std::string text;
  ASSERT_TRUE(GetClipboardText(&text));
  EXPECT_EQ(text, "ftp://ftp.example.com/");
}

// Writes a small help book of two pages into a temporary directory and points K8_HELP_DIR at it.
// Tests open it through WinHelp or WinExec and look at the result through Browser.
class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The unnamed stream closes at the end of the statement, so the page is completely on disk
    // before help is opened.
    std::ofstream(dir_.file("index.html"))
        << "<html><head><title>WISP Help</title></head><body><h1>Contents</h1>"
           "<a name=\"adding-and-editing-addresses\"><h2>Adding</h2></a></body></html>";
    std::ofstream(dir_.file("starting-applications.html"))
        << "<html><head><title>Starting Applications</title></head><body>Start</body></html>";
    setenv("K8_HELP_DIR", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("K8_HELP_DIR");
    // Closes the help window, so that the next test's Browser cannot find the one left by this
    // test.
    WinHelp(0, "Wisp.hlp", HELP_QUIT, uintptr_t{0});
  }
  // Searches the top-level widgets by object name and skips hidden ones, so a closed help window
  // counts as none and gives null.
  static QTextBrowser* Browser() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "k8HelpWindow" && top->isVisible()) {
        return top->findChild<QTextBrowser*>();
      }
    }
    return nullptr;
  }
  k8test::TempDir dir_;
};

// A keyword is matched in lower case with hyphens for spaces. "Starting Applications" has a page,
// starting-applications.html; "Adding And Editing Addresses" has none and leads to the anchor of
// that name in index.html.
TEST_F(HelpWindowTest, WinHelpOpensTheKeywordsTopic) {
  ASSERT_TRUE(WinHelp(0, "Wisp.hlp", HELP_KEY, "Starting Applications"));
  QTextBrowser* browser = Browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->source().path().endsWith("starting-applications.html"));
  EXPECT_EQ(browser->window()->windowTitle(), "Starting Applications");
  // The same command in the overload that takes a number: the keyword's address is passed as an
  // integer.
  ASSERT_TRUE(WinHelp(0, "Wisp.hlp", HELP_KEY,
                      reinterpret_cast<uintptr_t>("Adding And Editing Addresses")));
  EXPECT_TRUE(browser->source().path().endsWith("index.html"));
  EXPECT_EQ(browser->source().fragment(), "adding-and-editing-addresses");
  WinHelp(0, "Wisp.hlp", HELP_QUIT, uintptr_t{0});
  EXPECT_EQ(Browser(), nullptr);
}

TEST_F(HelpWindowTest, WinExecOfTheHelpProgramOpensTheContents) {
  // As in Windows, an answer above 32 means that the program was started.
  EXPECT_GT(WinExec("Winhelp.exe Wisp.hlp", SW_SHOWNORMAL), 32u);
  QTextBrowser* browser = Browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->source().path().endsWith("index.html"));
  EXPECT_EQ(browser->source().fragment(), "");
}

// Adds an owner window with an edit field to the help book, for tests of placement, history,
// search and keys.
class HelpWindowBehaviourTest : public HelpWindowTest {
 protected:
  void SetUp() override {
    HelpWindowTest::SetUp();
    // Replaces the base fixture's page by one whose text holds "type" exactly twice, which the
    // search test counts on.
    std::ofstream(dir_.file("index.html"), std::ios::trunc)
        << "<html><head><title>WISP Help</title></head><body><h1>Contents</h1>"
           "<p>Pick a type with the toolbar.</p><p>Double-click to visit a type of address.</p>"
           "</body></html>";
    static bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = DefWindowProc;
      wc.lpszClassName = "K8HelpOwner";
      return RegisterClass(wc);
    }();
    ASSERT_TRUE(registered);
    owner_ = CreateWindow("K8HelpOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 60, 300,
                          200, 0, 0, 0, nullptr);
    ASSERT_NE(owner_, 0);
    edit_ = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20, owner_,
                         1, 0, nullptr);
    k8test::Pump();
  }
  void TearDown() override {
    // The owner goes first; the base class then closes the help window, whether or not it is still
    // open.
    DestroyWindow(owner_);
    HelpWindowTest::TearDown();
  }
  static QWidget* HelpWindow() { return Browser() ? Browser()->window() : nullptr; }
  template <typename T>
  static T* Part(const char* name) {
    // Null when no help window is visible or when it has no part of that type and name.
    return HelpWindow() ? HelpWindow()->findChild<T*>(name) : nullptr;
  }
  HWND owner_ = 0;
  HWND edit_ = 0;
};

TEST_F(HelpWindowBehaviourTest, OpensBesideItsOwnerAndStaysTiedToIt) {
  QWidget* owner = Widget(owner_)->window();
  const QRect screen = owner->screen()->availableGeometry();
  // Right of the owner where there is room, else left of it.
  MoveWindow(owner_, screen.left() + 10, screen.top() + 30, 200, 150, true);
  ASSERT_TRUE(WinHelp(owner_, "Wisp.hlp", HELP_KEY, "Starting Applications"));
  QWidget* help = HelpWindow();
  ASSERT_NE(help, nullptr);
  // The owner ends about 210 pixels from the screen's left edge, which leaves the room on its
  // right.
  EXPECT_GT(help->frameGeometry().left(), owner->frameGeometry().right());
  EXPECT_EQ(help->frameGeometry().top(), owner->frameGeometry().top());
  EXPECT_TRUE(screen.contains(help->frameGeometry()));
  ASSERT_NE(help->windowHandle(), nullptr);
  // The transient parent is what ties the two native windows together for the window system.
  EXPECT_EQ(help->windowHandle()->transientParent(), owner->windowHandle());

  WinHelp(0, "Wisp.hlp", HELP_QUIT, uintptr_t{0});
  // Now the owner's right edge is about 10 pixels from the screen's, so help can only fit on its
  // left.
  MoveWindow(owner_, screen.right() - 200, screen.top() + 30, 190, 150, true);
  ASSERT_TRUE(WinHelp(owner_, "Wisp.hlp", HELP_KEY, "Starting Applications"));
  // This uses the pointer from the first opening, so it relies on HELP_QUIT hiding the window and
  // the next WinHelp showing the same one.
  EXPECT_LT(help->frameGeometry().right(), owner->frameGeometry().left());
  EXPECT_TRUE(screen.contains(help->frameGeometry()));
}

// Two openings build the history, Starting Applications and then the contents. The second page is
// the newest, so at first only Back is enabled; going back enables Forward.
TEST_F(HelpWindowBehaviourTest, BackAndForwardWalkThePagesSeen) {
  ASSERT_TRUE(WinHelp(owner_, "Wisp.hlp", HELP_KEY, "Starting Applications"));
  ASSERT_TRUE(WinHelp(owner_, "Wisp.hlp", HELP_CONTENTS, uintptr_t{0}));
  auto* back = Part<QToolButton>("k8HelpBack");
  auto* forward = Part<QToolButton>("k8HelpForward");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(forward, nullptr);
  EXPECT_TRUE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_TRUE(Browser()->source().path().endsWith("starting-applications.html"));
  EXPECT_EQ(HelpWindow()->windowTitle(), "Starting Applications");
  EXPECT_TRUE(forward->isEnabled());
  QTest::mouseClick(forward, Qt::LeftButton);
  EXPECT_TRUE(Browser()->source().path().endsWith("index.html"));
  EXPECT_EQ(HelpWindow()->windowTitle(), "WISP Help");
}

TEST_F(HelpWindowBehaviourTest, FindInPageSelectsEachMatchInTurn) {
  ASSERT_TRUE(WinHelp(owner_, "Wisp.hlp", HELP_CONTENTS, uintptr_t{0}));
  auto* find = Part<QLineEdit>("k8HelpFind");
  auto* status = Part<QLabel>("k8HelpFindStatus");
  ASSERT_NE(find, nullptr);
  // The search runs while the text is typed, so the first match is selected without Return.
  QTest::keyClicks(find, "type");
  // textCursor() gives a copy, so first keeps its position when the browser's selection moves on.
  QTextCursor first = Browser()->textCursor();
  EXPECT_EQ(first.selectedText(), "type");
  QTest::keyClick(find, Qt::Key_Return);
  QTextCursor second = Browser()->textCursor();
  EXPECT_EQ(second.selectedText(), "type");
  EXPECT_GT(second.selectionStart(), first.selectionStart());
  // The page has only two matches, so the third search starts again from the top.
  QTest::keyClick(find, Qt::Key_Return);
  EXPECT_EQ(Browser()->textCursor().selectionStart(), first.selectionStart()) << "wraps around";
  EXPECT_EQ(status->text(), "");
  // The keys are added to the text already there, so "typezzz" is searched for, which the page
  // does not contain.
  QTest::keyClicks(find, "zzz");
  EXPECT_EQ(status->text(), "Not found");
}

TEST_F(HelpWindowBehaviourTest, EscapeAndCtrlWCloseIt) {
  for (QKeySequence keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    ASSERT_TRUE(WinHelp(owner_, "Wisp.hlp", HELP_CONTENTS, uintptr_t{0}));
    QWidget* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    QApplication::setActiveWindow(help);
    // With the focus in the find field, the keys must close the window even from where text is
    // being typed.
    Part<QLineEdit>("k8HelpFind")->setFocus();
    QTest::keySequence(help, keys);
    EXPECT_FALSE(help->isVisible()) << keys.toString().toStdString();
  }
}

TEST_F(HelpWindowBehaviourTest, F1OpensTheTopicOfTheWindowOrOfItsOwner) {
  SetHelpTopic(owner_, "Wisp.hlp", "Starting Applications");
  // The key goes to the edit field, which has no topic set, so the topic is found on the window
  // that contains it.
  QTest::keyClick(Widget(edit_), Qt::Key_F1);
  ASSERT_NE(Browser(), nullptr);
  EXPECT_TRUE(Browser()->source().path().endsWith("starting-applications.html"));
  // Closing between the steps makes the next visible window proof that F1 opened it.
  WinHelp(0, "Wisp.hlp", HELP_QUIT, uintptr_t{0});

  // An owned window without a topic of its own gets its owner's.
  HWND owned = CreateWindow("K8HelpOwner", "Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 80,
                            200, 100, owner_, 0, 0, nullptr);
  k8test::Pump();
  QTest::keyClick(Widget(owned), Qt::Key_F1);
  ASSERT_NE(Browser(), nullptr);
  EXPECT_TRUE(Browser()->source().path().endsWith("starting-applications.html"));
  WinHelp(0, "Wisp.hlp", HELP_QUIT, uintptr_t{0});
  // An empty topic still counts as the window's own: F1 opens the contents and no longer the
  // owner's topic.
  SetHelpTopic(owned, "Wisp.hlp", "");
  QTest::keyClick(Widget(owned), Qt::Key_F1);
  ASSERT_NE(Browser(), nullptr);
  EXPECT_TRUE(Browser()->source().path().endsWith("index.html"));
  DestroyWindow(owned);
}

TEST(QtFileDialog, TheOpenFileDialogIsQtsOwnAndAnswersThePathChosen) {
  k8test::TempDir dir;
  std::string program = dir.file("netscape.exe");
  // The file has to exist, since OFN_FILEMUSTEXIST is set below.
  std::ofstream(program) << "x";
  WhenModalAppears([program](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Only Qt's own dialog is made of widgets that the test can reach and drive.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->windowTitle(), "Select World Wide Web Software");
    EXPECT_EQ(dialog->nameFilters().front(), "Program Files (*.exe) (*.exe *.com)");
    dialog->selectFile(QString::fromStdString(program));
    // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  char file[256] = "";
  char title[63] = "";
  OPENFILENAME ofn;
  // A list of pairs, label then patterns, each ended by a null and the list by an empty string.
  // The patterns "*.exe;*.com" become "(*.exe *.com)" behind the label in Qt's filter.
  ofn.lpstrFilter = "Program Files (*.exe)\0*.exe;*.com\0\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof title;
  ofn.lpstrInitialDir = dir.path().c_str();
  ofn.lpstrTitle = "Select World Wide Web Software";
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  ASSERT_TRUE(GetOpenFileName(&ofn));
  // lpstrFile receives the full path, lpstrFileTitle only the name without its directory.
  EXPECT_EQ(std::string(file), program);
  EXPECT_STREQ(title, "netscape.exe");
}

TEST(QtPrintDialog, CancellingThePrintDialogAnswersFalse) {
  WhenModalAppears([](QWidget* modal) {
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  });
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
  pd.nMinPage = 1;
  pd.nMaxPage = 0xFFFE;
  EXPECT_FALSE(PrintDlg(&pd));
  // PD_RETURNDC asks for a printer context, but a cancelled dialog must leave none.
  EXPECT_EQ(pd.hDC, 0);
}

}  // namespace
