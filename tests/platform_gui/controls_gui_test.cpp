// The standard controls as real widgets: user actions (through QTest) become the recorded
// notifications, and the controls' messages reach the widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest/QTest>

#include <vector>

#include "gui_environment.h"
#include "message_log.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/qt_bridge.h"
#include "platform/scroll_bars.h"
#include "platform/window.h"

using namespace platform;
using k8test::MessageLog;
using k8test::Pump;
using k8test::ClickIndicator;
using k8test::Widget;

namespace {

// When set, the parent answers WM_CTLCOLOR for buttons with this brush and dark red text.
HBRUSH g_buttonBrush = 0;

// The parent logs everything and draws its owner-drawn buttons: red normally, blue pressed.
LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Recording comes before the branches, so messages answered here, WM_CTLCOLOR and WM_DRAWITEM,
  // are logged as well; tests look both up afterwards. The log gets lParam as a bare value.
  MessageLog::Instance().Record({hwnd, msg, wParam, lParam});
  // While g_buttonBrush is 0 this branch is skipped and DefWindowProc answers, so the tests that
  // never set the brush see default colours. The high word of lParam carries the control type.
  if (msg == WM_CTLCOLOR && g_buttonBrush && HIWORD(lParam) == CTLCOLOR_BTN) {
    SetTextColor(static_cast<HDC>(wParam), RGB(128, 0, 0));
    // Without transparent mode the caption would paint its own background box over the brush's
    // colour.
    SetBkMode(static_cast<HDC>(wParam), TRANSPARENT);
    return g_buttonBrush;
  }
  if (msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // The colour follows the selected bit of itemState, so a redraw during a press gives blue and
    // the one after release gives red. The brush is made for one message and must be deleted after
    // the fill, or each redraw would leak one.
    HBRUSH brush = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255)
                                                                    : RGB(255, 0, 0));
    FillRect(dis->hDC, &dis->rcItem, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Gives each test a visible parent window whose procedure logs its messages. Tests create controls
// as children of that parent, act on the Qt widgets or send messages, then read the result from
// both sides. The log is one shared instance, so its content always means "since the last Clear".
class ControlsGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The initialiser of a function-level static runs once per process, so the class is registered
    // for the first test and reused by the others. A failed registration is remembered too and
    // stops every later test at the assertion.
    static bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = ParentProc;
      // A class background may be a system colour index plus one; the offset keeps index 0
      // distinct from "no brush".
      wc.hbrBackground = COLOR_BTNFACE + 1;
      wc.lpszClassName = "K8GuiParent";
      return RegisterClass(wc);
    }();
    ASSERT_TRUE(registered);
    parent_ = CreateWindow("K8GuiParent", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                           420, 320, 0, 0, 0, nullptr);
    ASSERT_NE(parent_, 0);
    // Pump before Clear: messages still pending from the creation are delivered first and then
    // dropped. In the opposite order they would land in the log and be counted by the test.
    Pump();
    MessageLog::Instance().Clear();
  }
  void TearDown() override {
    DestroyWindow(parent_);
    Pump();
  }
  // For a child window the menu argument of CreateWindow carries the control id, which comes back
  // in WM_COMMAND. The default position is the same for every call, so a test with several
  // controls has to place them itself to avoid overlap.
  HWND Control(const char* cls, uint32_t style, int id, const char* text = "", int x = 10,
               int y = 10, int w = 150, int h = 24) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                        static_cast<HANDLE16>(id), 0, nullptr);
  }
  // Returns the notification codes of one control in order of arrival, skipping WM_COMMAND from
  // its siblings, and checks on the way that each carries the control's id. It asks the window for
  // that id, so the control must still exist.
  std::vector<UINT> Notifications(HWND control) const {
    std::vector<UINT> codes;
    for (const auto& m : MessageLog::Instance().Only(WM_COMMAND)) {
      if (CommandWindow(m.lParam) != control) continue;
      EXPECT_EQ(CommandId(m.wParam), static_cast<UINT>(GetDlgCtrlID(control)));
      codes.push_back(CommandCode(m.lParam));
    }
    return codes;
  }
  HWND parent_ = 0;
};

TEST_F(ControlsGuiTest, AClickOnAPushButtonNotifiesTheParent) {
  HWND button = Control("BUTTON", BS_PUSHBUTTON, 42, "&Call", 30, 40, 80, 26);
  auto* widget = qobject_cast<QPushButton*>(Widget(button));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->text(), "&Call");
  EXPECT_EQ(widget->geometry(), QRect(30, 40, 80, 26));
  EXPECT_EQ(widget->parentWidget(), Widget(parent_));
  QTest::mouseClick(widget, Qt::LeftButton);
  EXPECT_EQ(Notifications(button), (std::vector<UINT>{BN_CLICKED}));
  EnableWindow(button, false);
  EXPECT_FALSE(widget->isEnabled());
  // The log is not cleared after the first click, so a size of 1 means this second click added
  // nothing.
  QTest::mouseClick(widget, Qt::LeftButton);
  EXPECT_EQ(Notifications(button).size(), 1u) << "a disabled button stays quiet";
}

// A Qt check box toggles itself on a click. BS_AUTOCHECKBOX wants that, while BS_CHECKBOX only
// reports the click and leaves the state to the program, so the widget has to stay unchecked until
// BM_SETCHECK. Each box ends with one BN_CLICKED, which also shows that BM_SETCHECK does not
// notify.
TEST_F(ControlsGuiTest, CheckBoxesFollowTheirStyleNotTheWidget) {
  HWND automatic = Control("BUTTON", BS_AUTOCHECKBOX, 51, "Auto");
  HWND manual = Control("BUTTON", BS_CHECKBOX, 52, "Manual", 10, 40);
  auto* autoWidget = qobject_cast<QCheckBox*>(Widget(automatic));
  auto* manualWidget = qobject_cast<QCheckBox*>(Widget(manual));
  ASSERT_TRUE(autoWidget && manualWidget);
  ClickIndicator(autoWidget);
  EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(autoWidget->isChecked());
  ClickIndicator(manualWidget);
  EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(manualWidget->isChecked()) << "the program checks a manual box";
  SendMessage(manual, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_TRUE(manualWidget->isChecked());
  EXPECT_EQ(Notifications(automatic), (std::vector<UINT>{BN_CLICKED}));
  EXPECT_EQ(Notifications(manual), (std::vector<UINT>{BN_CLICKED}));
}

TEST_F(ControlsGuiTest, RadioGroupsFollowWsGroupRunsNotTheQtParent) {
  // The group box and all five radio buttons share one parent. Qt's own exclusivity goes by parent
  // widget and would treat the five as a single group.
  Control("BUTTON", BS_GROUPBOX, -1, "Type", 5, 5, 200, 120);
  // WS_GROUP starts a run that lasts until the next control with that style, in creation order:
  // Web, Mail, FTP form one group and Alpha, Reverse the other. Reordering these calls changes the
  // groups.
  HWND web = Control("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 61, "Web", 15, 25);
  HWND mail = Control("BUTTON", BS_AUTORADIOBUTTON, 62, "Mail", 15, 50);
  HWND ftp = Control("BUTTON", BS_AUTORADIOBUTTON, 63, "FTP", 15, 75);
  HWND order1 = Control("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 71, "Alpha", 220, 25);
  HWND order2 = Control("BUTTON", BS_AUTORADIOBUTTON, 72, "Reverse", 220, 50);
  auto radio = [](HWND h) { return qobject_cast<QRadioButton*>(k8test::Widget(h)); };
  // Reverse is clicked first on purpose: with grouping by parent, the following click on Web would
  // uncheck it. Within the first run FTP replaces Web, so FTP and Reverse end up checked.
  ClickIndicator(radio(order2));
  ClickIndicator(radio(web));
  ClickIndicator(radio(ftp));
  struct Expect {
    HWND button;
    LRESULT check;
  };
  for (const Expect& e :
       std::vector<Expect>{{web, 0}, {mail, 0}, {ftp, 1}, {order1, 0}, {order2, 1}}) {
    EXPECT_EQ(SendMessage(e.button, BM_GETCHECK, 0, 0), e.check) << e.button;
    EXPECT_EQ(radio(e.button)->isChecked(), e.check == 1) << e.button;
  }
  // A click on the checked button keeps it checked.
  ClickIndicator(radio(ftp));
  EXPECT_TRUE(radio(ftp)->isChecked());
  // Two clicks give two notifications, although the second one changed no check state.
  EXPECT_EQ(Notifications(ftp), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));
}

TEST_F(ControlsGuiTest, ListBoxSelectionAndDoubleClickNotify) {
  HWND list = Control("LISTBOX", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 17, "", 10, 10, 200, 120);
  for (const char* t : {"alpha", "beta", "gamma"}) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  }
  auto* widget = qobject_cast<QListWidget*>(Widget(list));
  ASSERT_NE(widget, nullptr);
  ASSERT_EQ(widget->count(), 3);
  EXPECT_EQ(widget->item(1)->text(), "beta");
  // Selecting row 2 by message also sets up the next step: the click on row 1 is then a real
  // change of selection.
  SendMessage(list, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(widget->currentRow(), 2);
  EXPECT_TRUE(Notifications(list).empty()) << "messages do not notify";
  // Item views take mouse input on their viewport, and visualItemRect is in viewport coordinates,
  // so the click goes there and not to the list widget.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->item(1)).center());
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_Up);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  // Drops the notifications of the click and the Up key, so the list compared below holds the
  // double click alone.
  MessageLog::Instance().Clear();
  // A double click is a click, then the double-click event.
  QPoint third = widget->visualItemRect(widget->item(2)).center();
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, third);
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, third);
  // The first click moves the selection from row 0 to row 2 and gives LBN_SELCHANGE. The double
  // click finds row 2 already selected and must add LBN_DBLCLK without a second LBN_SELCHANGE.
  EXPECT_EQ(Notifications(list), (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
}

// LBS_NOTIFY is left out of the style: it governs what the parent hears, not whether the selection
// moves.
TEST_F(ControlsGuiTest, ListBoxWithoutNotifyStaysQuietButTracksTheSelection) {
  HWND list = Control("LISTBOX", WS_BORDER, 18, "", 10, 10, 200, 120);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
  auto* widget = qobject_cast<QListWidget*>(Widget(list));
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->item(1)).center());
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(Notifications(list).empty());
  // Redraw off maps to the widget's updatesEnabled. Content may change meanwhile, as
  // LB_RESETCONTENT does here, but the matching call with 1 is needed before the widget paints
  // again.
  SendMessage(list, WM_SETREDRAW, 0, 0);
  EXPECT_FALSE(widget->updatesEnabled());
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  SendMessage(list, WM_SETREDRAW, 1, 0);
  EXPECT_TRUE(widget->updatesEnabled());
  EXPECT_EQ(widget->count(), 0);
}

TEST_F(ControlsGuiTest, TypingIntoAnEditChangesItsTextAndNotifies) {
  HWND edit = Control("EDIT", WS_BORDER | WS_TABSTOP, 15);
  HWND other = Control("EDIT", WS_BORDER, 16, "", 10, 50);
  auto* line = qobject_cast<QLineEdit*>(Widget(edit));
  ASSERT_NE(line, nullptr);
  QTest::keyClicks(line, "Hi!");
  EXPECT_EQ(GetWindowText(edit), "Hi!");
  // EM_GETSEL packs the start in the low word and the end in the high word. After three typed
  // characters the caret stands at 3 with nothing selected, so both are 3.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(3, 3));
  std::vector<UINT> codes = Notifications(edit);
  // Counts EN_CHANGE alone, one per typed character, so other codes in the log do not matter.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 3);
  // Start 0 with end -1 selects the whole text.
  SendMessage(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(line->selectedText(), "Hi!");
  SetWindowText(edit, "http://www.example.com/");
  EXPECT_EQ(line->text(), "http://www.example.com/");
  // Focus moves done by Qt reach the procedures: the edit tells its parent it lost the focus.
  SetFocus(edit);
  // Cleared after SetFocus, so that the notifications of this first focus change do not mix with
  // those of the move to the other field.
  MessageLog::Instance().Clear();
  Widget(other)->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(GetFocus(), other);
  EXPECT_EQ(Notifications(edit), (std::vector<UINT>{EN_KILLFOCUS}));
  EXPECT_EQ(Notifications(other), (std::vector<UINT>{EN_SETFOCUS}));
}

// Texts cross into Qt as code page 1252: the en dash, the euro sign and the typographic quotes
// are stored as their bytes; a character the code page lacks is refused at the field.
TEST_F(ControlsGuiTest, EditTextsAreInTheWindowsCodePage) {
  HWND edit = Control("EDIT", WS_BORDER | WS_TABSTOP, 15);
  auto* line = qobject_cast<QLineEdit*>(Widget(edit));
  ASSERT_NE(line, nullptr);
  k8test::TypeText(line, QString::fromUtf8("Debian Home \u2013 \u00FCn\u00EFc\u00F8d\u00E9"));
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // breaks, the letters c and d would become part of \xEF and \xF8.
  EXPECT_EQ(GetWindowText(edit), "Debian Home \x96 \xFCn\xEF" "c\xF8" "d\xE9");
  k8test::TypeText(line, QString::fromUtf8(" \u20AC \u201Cq\u201D"));
  const std::string kStored = "Debian Home \x96 \xFCn\xEF" "c\xF8" "d\xE9 \x80 \x93q\x94";
  EXPECT_EQ(GetWindowText(edit), kStored);
  EXPECT_FALSE(QToolTip::isVisible());

  // The arrow U+2192 has no byte in code page 1252. The refusal must leave the stored text and the
  // widget's text as they were, send no notification and explain itself in a tooltip.
  MessageLog::Instance().Clear();
  k8test::TypeText(line, QString::fromUtf8("\u2192"));
  EXPECT_EQ(GetWindowText(edit), kStored);
  EXPECT_EQ(line->text(), QString::fromUtf8("Debian Home \u2013 \u00FCn\u00EFc\u00F8d\u00E9 "
                                            "\u20AC \u201Cq\u201D"));
  EXPECT_TRUE(Notifications(edit).empty()) << "nothing changed";
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("\"\u2192\" cannot be stored")))
      << QToolTip::text().toStdString();

  // Text set by the program is not refused. Byte 0x81 has no character in code page 1252 and shows
  // as U+0081, while 0x80 becomes the euro sign and 0x85 the ellipsis.
  SetWindowText(edit, "\x80 \x85 \x81");
  EXPECT_EQ(line->text(), QString::fromUtf8("\u20AC \u2026 \u0081"));
  // The tooltip belongs to the whole application; left visible, it could upset a later check that
  // none is shown.
  QToolTip::hideText();
}

// CBS_DROPDOWN gives an editable field, so the widget has a line edit and the same rule applies:
// the euro sign is stored as 0x80, and U+0100 is refused without a notification.
TEST_F(ControlsGuiTest, AComboBoxFieldTakesTheCodePageToo) {
  HWND combo = Control("COMBOBOX", CBS_DROPDOWN, 21, "", 10, 10, 150, 120);
  auto* widget = qobject_cast<QComboBox*>(Widget(combo));
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(widget->lineEdit(), nullptr);
  k8test::TypeText(widget->lineEdit(), QString::fromUtf8("\u20AC 5"));
  EXPECT_EQ(GetWindowText(combo), "\x80 5");
  MessageLog::Instance().Clear();
  k8test::TypeText(widget->lineEdit(), QString::fromUtf8("\u0100"));
  EXPECT_EQ(GetWindowText(combo), "\x80 5");
  EXPECT_EQ(widget->lineEdit()->text(), QString::fromUtf8("\u20AC 5"));
  EXPECT_TRUE(Notifications(combo).empty());
  EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("\"\u0100\" cannot be stored")));
  QToolTip::hideText();
}

TEST_F(ControlsGuiTest, ReadOnlyEditRefusesTyping) {
  HWND edit = Control("EDIT", WS_BORDER | ES_READONLY, 15, "fixed");
  auto* line = qobject_cast<QLineEdit*>(Widget(edit));
  EXPECT_TRUE(line->isReadOnly());
  QTest::keyClicks(line, "xyz");
  EXPECT_EQ(GetWindowText(edit), "fixed");
  EXPECT_TRUE(Notifications(edit).empty());
}

TEST_F(ControlsGuiTest, ComboBoxSelectionByKeyboardNotifies) {
  HWND combo = Control("COMBOBOX", CBS_DROPDOWNLIST, 20, "", 10, 10, 150, 120);
  for (const char* t : {"Web", "Mail", "FTP"}) {
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  }
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  auto* widget = qobject_cast<QComboBox*>(Widget(combo));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->currentText(), "Web");
  // The height of 120 passed to CreateWindow includes the room for the dropped-down list, so the
  // widget itself must come out lower.
  EXPECT_LT(widget->height(), 120) << "the widget is the closed field";
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_Down);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetWindowText(combo), "Mail");
  std::vector<UINT> codes = Notifications(combo);
  // Only CBN_SELCHANGE is counted, since opening focus and other codes are not the point; one step
  // from row 0 to row 1 must report once.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
}

TEST_F(ControlsGuiTest, OwnerDrawnButtonsShowWhatTheParentDrawsForEachState) {
  HWND button = Control("BUTTON", BS_OWNERDRAW, 16, "", 10, 10, 40, 25);
  QWidget* widget = Widget(button);
  Pump();
  EXPECT_EQ(k8test::PixelOf(widget, 20, 12), qRgb(255, 0, 0));
  auto first = MessageLog::Instance().Only(WM_DRAWITEM);
  ASSERT_FALSE(first.empty()) << "drawn when first shown";
  EXPECT_EQ(first[0].wParam, 16u);
  // The draw item structure is only valid during the message: check it there.
  struct Seen {
    UINT action;
    UINT state;
  };
  // The procedure below is a plain function pointer, so its lambda cannot capture and the vector
  // has to be static. It is cleared because a static keeps its content if the test runs again in
  // the same process.
  static std::vector<Seen> seen;
  seen.clear();
  WNDPROC previous = SetWindowProc(parent_, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      seen.push_back({dis->itemAction, static_cast<UINT>(dis->itemState & ODS_SELECTED)});
    }
    // Forwarding to ParentProc keeps the logging and the drawing; without it the pixel checks and
    // Notifications below would fail.
    return ParentProc(h, m, w, l);
  });
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(20, 12));
  EXPECT_EQ(k8test::PixelOf(widget, 20, 12), qRgb(0, 0, 255));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(20, 12));
  EXPECT_EQ(k8test::PixelOf(widget, 20, 12), qRgb(255, 0, 0));
  // The original procedure goes back before the results are judged, so the teardown messages no
  // longer reach the lambda.
  SetWindowProc(parent_, previous);
  std::vector<UINT> selectStates;
  for (const Seen& s : seen) {
    if (s.action == ODA_SELECT) selectStates.push_back(s.state);
  }
  // Filtering on ODA_SELECT leaves out plain redraws. The press must report the selected state and
  // the release its absence, in that order.
  EXPECT_EQ(selectStates, (std::vector<UINT>{ODS_SELECTED, 0}));
  EXPECT_EQ(Notifications(button), (std::vector<UINT>{BN_CLICKED}));
}

TEST_F(ControlsGuiTest, RadioButtonsTakeTheBackgroundTheParentAnswers) {
  // Created while g_buttonBrush is still 0, so it gets the default answer. It is sampled after the
  // brush exists and must still not show the brush's colour.
  HWND plain = Control("BUTTON", BS_AUTORADIOBUTTON, 81, "Plain", 10, 10, 150, 20);
  g_buttonBrush = CreateSolidBrush(RGB(255, 255, 192));
  HWND coloured = Control("BUTTON", BS_AUTORADIOBUTTON, 82, "Coloured", 10, 40, 150, 20);
  HWND push = Control("BUTTON", BS_PUSHBUTTON, 83, "Push", 10, 70, 150, 20);
  // The button is 150 wide and 20 high, so (140, 10) lies near the right edge, beyond the short
  // caption, and hits pure background.
  EXPECT_EQ(k8test::PixelOf(Widget(coloured), 140, 10), qRgb(255, 255, 192));
  EXPECT_EQ(Widget(coloured)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
  EXPECT_NE(k8test::PixelOf(Widget(plain), 140, 10), qRgb(255, 255, 192));
  EXPECT_NE(Widget(push)->palette().color(QPalette::Window), QColor(255, 255, 192))
      << "push buttons keep their face";
  EXPECT_FALSE(MessageLog::Instance().Only(WM_CTLCOLOR).empty());
  // The window goes before the brush it was given, and the global returns to 0 so that ParentProc
  // does not hand a deleted brush to later controls.
  DestroyWindow(coloured);
  DeleteObject(g_buttonBrush);
  g_buttonBrush = 0;
}

// The first column holding dark ink at or after from, in the item row.
int InkFrom(const QImage& image, const QRect& row, int from) {
  // Scans column by column from the left, so the result is the leftmost dark column whatever its
  // height. The row's last column is not looked at, and -1 means no ink was found.
  for (int x = from; x < row.right(); ++x) {
    for (int y = row.top(); y <= row.bottom(); ++y) {
      if (qGray(image.pixel(x, y)) < 100) return x;
    }
  }
  return -1;
}

TEST_F(ControlsGuiTest, ListBoxTabStopsAreInDialogUnitsOfItsFont) {
  HWND list = Control("LISTBOX", LBS_USETABSTOPS, 19, "", 10, 10, 380, 100);
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SendMessage(list, WM_SETFONT, font, 0);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("i\ti"));
  auto* widget = qobject_cast<QListWidget*>(Widget(list));
  // The base unit of the font: the average letter width.
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE letters;
  GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // The string holds 52 letters, so dividing by 26 gives twice the average width, and adding 1
  // before halving rounds it. With a width of 364: 364 / 26 = 14, (14 + 1) / 2 = 7.
  int baseX = (letters.cx / 26 + 1) / 2;
  struct Case {
    std::vector<int> stops;
    int expectedUnits;
  };
  // An empty list must give the default spacing of 32 units. The text has a single tab, so of
  // {100, 200} the first stop alone counts.
  std::vector<Case> cases = {{{}, 32}, {{40}, 40}, {{100, 200}, 100}};
  std::vector<int> found;
  for (const Case& c : cases) {
    SendMessage(list, LB_SETTABSTOPS, c.stops.size(), reinterpret_cast<LPARAM>(c.stops.data()));
    Pump();  // the view lays its items out when Qt gets to it
    QImage image = widget->viewport()->grab().toImage();
    QRect row = widget->visualItemRect(widget->item(0));
    int first = InkFrom(image, row, 0);
    ASSERT_GE(first, 0);
    // Starting 4 columns further on steps over the first letter; a search from first itself would
    // return the same column again.
    int second = InkFrom(image, row, first + 4);
    ASSERT_GT(second, 0);
    // Text starts at the item's left edge plus a fixed margin; the tab adds the stop to it.
    EXPECT_NEAR(second - first, c.expectedUnits * baseX / 4, 1) << c.expectedUnits;
    found.push_back(second - first);
  }
  EXPECT_LT(found[0], found[1]);
  EXPECT_LT(found[1], found[2]);
  DeleteObject(font);
}

TEST_F(ControlsGuiTest, MessagesMoveHideAndRetitleWidgets) {
  HWND label = Control("STATIC", SS_LEFT, -1, "Descriptions:", 13, 15, 85, 17);
  QWidget* widget = Widget(label);
  EXPECT_TRUE(widget->isVisible());
  MoveWindow(label, 100, 120, 60, 20, true);
  EXPECT_EQ(widget->geometry(), QRect(100, 120, 60, 20));
  ShowWindow(label, SW_HIDE);
  EXPECT_FALSE(widget->isVisible());
  HWND bar = Control("SCROLLBAR", SBS_VERT, 30, "", 300, 10, 16, 100);
  SetScrollRange(bar, SB_CTL, 0, 50, true);
  SetScrollPos(bar, SB_CTL, 20, true);
  auto* qbar = qobject_cast<QScrollBar*>(Widget(bar));
  ASSERT_NE(qbar, nullptr);
  EXPECT_EQ(qbar->maximum(), 50);
  EXPECT_EQ(qbar->value(), 20);
  // The user's action becomes WM_VSCROLL to the parent; the bar waits for the program.
  qbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  auto scrolls = MessageLog::Instance().Only(WM_VSCROLL);
  // Left to itself, Qt would step the value from 20 to 21. The position must stay at 20 in both
  // the widget and GetScrollPos, because the program has not answered WM_VSCROLL with
  // SetScrollPos.
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].wParam, SB_LINEDOWN);
  EXPECT_EQ(HIWORD(scrolls[0].lParam), bar);
  EXPECT_EQ(qbar->value(), 20);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
}

}  // namespace
