// Modal and modeless dialogs with real widgets, driven by the test while their loop runs:
// typing, clicking, Tab, Enter and Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <string>

#include "gui_environment.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/qt_bridge.h"

using namespace platform;
using k8test::Widget;

namespace {

// The tests show one small address dialog and check what it reports back. EditProc copies the
// fields into the Outcome that g_outcome points at, because the widgets of a modal dialog are gone
// once the call returns. RunDriven sets that pointer, queues the test's actions on a zero timer
// and enters the modal loop, which then fires the timer. The modeless test has no such loop, so it
// sets and clears g_outcome itself and pumps the queue.
constexpr int kName = 101;
constexpr int kFavourite = 102;
constexpr int kAddress = 103;

// The order of the items is the Tab order: name, address, favourite, OK, Cancel. The tests count
// on it, and on the name edit being the first tab stop.
DialogTemplate EditTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.x = 20;
  t.y = 20;
  t.cx = 190;
  t.cy = 90;
  t.caption = "Edit Address File";
  t.fontFace = "System";
  t.pointSize = 10;
  t.items = {
      {"STATIC", "&Description:", -1, SS_LEFT, 6, 8, 50, 8},
      {"EDIT", "", kName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 6, 120, 12},
      {"STATIC", "&Address:", -1, SS_LEFT, 6, 24, 50, 8},
      {"EDIT", "", kAddress, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 22, 120, 12},
      {"BUTTON", "&Favourite", kFavourite, BS_AUTOCHECKBOX | WS_TABSTOP, 60, 40, 80, 10},
      {"BUTTON", "&OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 66, 50, 14},
      {"BUTTON", "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 120, 66, 50, 14},
  };
  return t;
}

struct Outcome {
  HWND dialog = 0;
  std::string name;
  std::string address;
  UINT favourite = 0;
  bool ownerDisabledWhileOpen = false;
  HWND owner = 0;
};
// Must point at a live Outcome before a dialog is created, since EditProc writes through it
// without a check as early as WM_INITDIALOG.
Outcome* g_outcome = nullptr;

BOOL EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      // The modal call returns only a result, so this is how the timer in RunDriven learns the
      // handle.
      g_outcome->dialog = hwnd;
      SetDlgItemText(hwnd, kAddress, "gopher://");
      // A nonzero answer leaves the focus to the dialog manager, which puts it on the first tab
      // stop.
      return 1;
    case WM_COMMAND:
      // Edits report their changes through WM_COMMAND as well; only clicks matter here.
      if (CommandCode(lParam) != BN_CLICKED) return 0;
      if (CommandId(wParam) == IDOK || CommandId(wParam) == IDCANCEL) {
        g_outcome->name = GetDlgItemText(hwnd, kName);
        g_outcome->address = GetDlgItemText(hwnd, kAddress);
        g_outcome->favourite = IsDlgButtonChecked(hwnd, kFavourite);
        // Has to be sampled before EndDialog, because the owner is enabled again when the modal
        // call returns. Without an owner the value stays false.
        g_outcome->ownerDisabledWhileOpen = g_outcome->owner && !IsWindowEnabled(g_outcome->owner);
        // This value becomes the result of DialogBoxIndirectParam: 1 for OK, 0 for Cancel.
        EndDialog(hwnd, CommandId(wParam) == IDOK ? 1 : 0);
      }
      return 1;
    default:
      return 0;
  }
}

// Runs the dialog modally; drive acts on it from inside its loop.
intptr_t RunDriven(Outcome* outcome, HWND owner, std::function<void(HWND)> drive) {
  g_outcome = outcome;
  outcome->owner = owner;
  // Queued before the dialog exists, but it can only fire once a loop handles events. By then
  // WM_INITDIALOG has stored the handle.
  QTimer::singleShot(0, [outcome, drive] {
    ASSERT_TRUE(IsWindow(outcome->dialog));
    drive(outcome->dialog);
  });
  intptr_t result = DialogBoxIndirectParam(0, EditTemplate(), owner, EditProc, 0);
  g_outcome = nullptr;
  return result;
}

QWidget* Item(HWND dialog, int id) { return Widget(GetDlgItem(dialog, id)); }

TEST(DialogGui, TypingClickingAndEnterEndTheModalDialogWithOk) {
  Outcome outcome;
  intptr_t result = RunDriven(&outcome, 0, [](HWND dialog) {
    EXPECT_TRUE(Widget(dialog)->isVisible());
    EXPECT_EQ(Widget(dialog)->windowTitle(), "Edit Address File");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName)) << "the first tab stop has the focus";
    QTest::keyClicks(Item(dialog, kName), "Smith");
    k8test::ClickIndicator(Item(dialog, kFavourite));
    // Return in an edit presses the default button, so the result is the 1 of OK.
    QTest::keyClick(Item(dialog, kName), Qt::Key_Return);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(outcome.name, "Smith");
  EXPECT_EQ(outcome.address, "gopher://");
  EXPECT_EQ(outcome.favourite, BST_CHECKED);
  EXPECT_FALSE(IsWindow(outcome.dialog)) << "DialogBox destroys the dialog";
}

TEST(DialogGui, EscapeCancelsAndTheOwnerIsDisabledMeanwhile) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "K8GuiOwner";
  RegisterClass(wc);
  HWND owner = CreateWindow("K8GuiOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                            200, 0, 0, 0, nullptr);
  Outcome outcome;
  intptr_t result = RunDriven(&outcome, owner, [](HWND dialog) {
    // EditProc records the fields for Cancel too, so this text still reaches the outcome.
    QTest::keyClicks(Item(dialog, kName), "never");
    QTest::keyClick(Item(dialog, kName), Qt::Key_Escape);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(outcome.name, "never");
  EXPECT_TRUE(outcome.ownerDisabledWhileOpen);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // The dialog sat on the owner's client area at its template position.
  DestroyWindow(owner);
}

TEST(DialogGui, TabMovesTheFocusAndEnterOnAFocusedButtonPressesIt) {
  Outcome outcome;
  intptr_t result = RunDriven(&outcome, 0, [](HWND dialog) {
    // The keys reach the dialog manager through the queue; pumping here handles them now.
    QTest::keyClick(Item(dialog, kName), Qt::Key_Tab);
    k8test::Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kAddress));
    EXPECT_EQ(qobject_cast<QLineEdit*>(Item(dialog, kAddress))->selectedText(), "gopher://")
        << "Tab into an edit selects its text";
    // One Tab has already led from name to address; these three lead on to the check box, OK and
    // Cancel. Each key goes to the control that has the focus at that moment, so the order of the
    // ids matters.
    for (int id : {kAddress, kFavourite, IDOK}) {
      QTest::keyClick(Item(dialog, id), Qt::Key_Tab);
      k8test::Pump(dialog);
    }
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    EXPECT_EQ(QApplication::focusWidget(), Item(dialog, IDCANCEL));
    QTest::keyClick(Item(dialog, IDCANCEL), Qt::Key_Return);
  });
  EXPECT_EQ(result, 0) << "Enter pressed the focused Cancel button, not the default OK";
}

TEST(DialogGui, AMouseClickOnOkEndsTheDialog) {
  Outcome outcome;
  intptr_t result = RunDriven(&outcome, 0, [](HWND dialog) {
    auto* ok = qobject_cast<QPushButton*>(Item(dialog, IDOK));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    QTest::keyClicks(Item(dialog, kName), "Jones");
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(outcome.name, "Jones");
}

TEST(DialogGui, ModelessDialogsWorkThroughIsDialogMessage) {
  Outcome outcome;
  g_outcome = &outcome;
  DialogTemplate t = EditTemplate();
  // The template itself lacks WS_VISIBLE, and a modeless dialog without it would stay hidden until
  // shown.
  t.style |= WS_VISIBLE;
  HWND dialog = CreateDialogIndirectParam(0, t, 0, EditProc, 0);
  ASSERT_NE(dialog, 0);
  EXPECT_TRUE(Widget(dialog)->isVisible());
  QTest::keyClicks(Item(dialog, kName), "modeless");
  QTest::keyClick(Item(dialog, kName), Qt::Key_Return);
  // The Return key waits in the queue until the pump hands it to the dialog, so the outcome may
  // only be read after this.
  EXPECT_GT(k8test::Pump(dialog), 0);
  EXPECT_EQ(outcome.name, "modeless");
  EXPECT_FALSE(Widget(dialog)->isVisible()) << "EndDialog hides a modeless dialog";
  // Hiding leaves the window alive, so the test has to destroy it, and then drops the pointer to
  // its local outcome.
  DestroyWindow(dialog);
  g_outcome = nullptr;
}

}  // namespace
