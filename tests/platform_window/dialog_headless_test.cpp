// Dialogs without a Qt application: templates in dialog units, the modal loop, the dialog
// manager's keys, the dialog item calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"

using namespace platform;

namespace {

// Builds dialogs from one template held in memory and checks them in two ways. The modal tests
// pass a Script to RunScript, which publishes it through g_script; ScriptedProc then feeds its
// keys to the focus window one at a time and records the commands until OK or Cancel ends the
// dialog. Such a key list must finish with a key that presses one of those two, or the modal loop
// would keep waiting. The other tests mostly create the dialog without a procedure, question its
// controls directly and destroy it themselves.
constexpr int kEdit = 100;
constexpr int kRadio1 = 201;
constexpr int kRadio2 = 202;
constexpr int kRadio3 = 203;
constexpr int kApply = 300;

DialogTemplate SampleTemplate() {
  DialogTemplate t;
  // DS_SETFONT makes the face and point size below count, and with them the size of the dialog
  // units.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.x = 10;
  t.y = 10;
  t.cx = 200;
  t.cy = 100;
  t.caption = "Sample";
  t.fontFace = "Helv";
  t.pointSize = 8;
  // The order of the items is the tab order. WS_GROUP on "One" opens the radio group and WS_GROUP
  // on "Apply" closes it, so moving or removing either changes the keyboard tests.
  t.items = {
      {"STATIC", "&Name:", -1, SS_LEFT, 4, 4, 40, 8},
      {"EDIT", "", kEdit, WS_BORDER | WS_TABSTOP, 48, 4, 100, 12},
      {"BUTTON", "One", kRadio1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 20, 60, 10},
      {"BUTTON", "Two", kRadio2, BS_AUTORADIOBUTTON, 4, 32, 60, 10},
      {"BUTTON", "Three", kRadio3, BS_AUTORADIOBUTTON, 4, 44, 60, 10},
      {"BUTTON", "&Apply", kApply, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 80, 60, 40, 14},
      {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 124, 60, 30, 14},
      {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 158, 60, 30, 14},
  };
  return t;
}

// What a scripted run of the sample dialog saw.
struct Script {
  std::vector<UINT> keys;  // posted to the focus window, one after the other
  std::vector<int> commands;
  HWND firstFocus = 0;
  int firstFocusId = 0;
  HWND initFocusParam = 0;
  LPARAM initParam = 0;
  std::string editText;
  UINT radio2 = 0;
};
// Valid only while RunScript is running; ScriptedProc and PostNextKey use it without a null check.
Script* g_script = nullptr;

// Posts the key first and the request for the next key behind it. The queue keeps that order, so
// the focus change caused by one key has happened before the target of the next is chosen.
void PostNextKey(HWND dialog) {
  if (g_script->keys.empty()) return;
  UINT key = g_script->keys.front();
  g_script->keys.erase(g_script->keys.begin());
  HWND target = GetFocus() ? GetFocus() : dialog;
  PostMessage(target, WM_KEYDOWN, key, 1);
  PostMessage(dialog, WM_USER + 50, 0, 0);  // then the next key
}

BOOL ScriptedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      g_script->initFocusParam = static_cast<HWND>(wParam);
      g_script->initParam = lParam;
      g_script->firstFocus = 0;
      // Posted and not handled at once: the dialog manager sets the first focus only after this
      // message returns, and the first step records that focus.
      PostMessage(hwnd, WM_USER + 50, 0, 0);
      // A nonzero answer lets the dialog manager focus the control passed in wParam.
      return 1;
    case WM_USER + 50:
      if (!g_script->firstFocus) {
        g_script->firstFocus = GetFocus();
        g_script->firstFocusId = GetDlgCtrlID(GetFocus());
      }
      PostNextKey(hwnd);
      return 1;
    case WM_COMMAND: {
      if (CommandCode(lParam) != BN_CLICKED) return 0;  // edit notifications
      int id = static_cast<int>(CommandId(wParam));
      g_script->commands.push_back(id);
      if (id == IDOK || id == IDCANCEL) {
        // The controls are read before EndDialog, while they certainly still exist.
        g_script->editText = GetDlgItemText(hwnd, kEdit);
        g_script->radio2 = IsDlgButtonChecked(hwnd, kRadio2);
        // 42 and 7 differ from the button ids, so a test can tell that the modal call returns this
        // value and not the id.
        EndDialog(hwnd, id == IDOK ? 42 : 7);
      }
      return 1;
    }
    default:
      return 0;
  }
}

intptr_t RunScript(Script* script) {
  g_script = script;
  // The 99 must arrive as lParam of WM_INITDIALOG.
  intptr_t result = DialogBoxIndirectParam(0, SampleTemplate(), 0, ScriptedProc, 99);
  g_script = nullptr;
  return result;
}

TEST(DialogHeadless, EnterPressesTheDefaultButtonAndEndsTheModalLoop) {
  Script script;
  // The focus is on the edit field, not on a button, so Enter falls to the default button, OK.
  script.keys = {VK_RETURN};
  EXPECT_EQ(RunScript(&script), 42);
  EXPECT_EQ(script.commands, (std::vector<int>{IDOK}));
  EXPECT_EQ(script.initParam, 99);
  EXPECT_NE(script.initFocusParam, 0);
  EXPECT_EQ(script.firstFocus, script.initFocusParam) << "focus starts on the first tab stop";
  EXPECT_EQ(script.firstFocusId, kEdit);
}

TEST(DialogHeadless, EscapeSendsCancel) {
  Script script;
  script.keys = {VK_ESCAPE};
  EXPECT_EQ(RunScript(&script), 7);
  EXPECT_EQ(script.commands, (std::vector<int>{IDCANCEL}));
}

TEST(DialogHeadless, TabReachesTheRadioGroupAndArrowsCheckWithinIt) {
  Script script;
  // Tab to "One", Down to "Two" (checks it), Down to "Three", Up back to "Two", Enter.
  script.keys = {VK_TAB, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN};
  EXPECT_EQ(RunScript(&script), 42);
  // The last arrow went Up to "Two", which is the one checked when Enter presses OK. kRadio1 is
  // missing from the commands because Tab only moves the focus to "One" and doesn't click it.
  EXPECT_EQ(script.radio2, BST_CHECKED);
  // The radio buttons told the dialog they were clicked; no push button but OK.
  EXPECT_EQ(script.commands, (std::vector<int>{kRadio2, kRadio3, kRadio2, IDOK}));
}

TEST(DialogHeadless, EnterOnAFocusedPushButtonPressesThatButton) {
  Script script;
  // Edit -> One -> Apply (the radio group is one tab stop) -> Enter presses Apply, Esc ends.
  script.keys = {VK_TAB, VK_TAB, VK_RETURN, VK_ESCAPE};
  EXPECT_EQ(RunScript(&script), 7);
  // While "Apply" has the focus, Enter presses it in place of OK. It doesn't end the dialog, so
  // Escape is needed.
  EXPECT_EQ(script.commands, (std::vector<int>{kApply, IDCANCEL}));
}

TEST(DialogHeadless, ShiftTabGoesBackRoundTheStart) {
  HWND dialog = CreateDialogIndirectParam(0, SampleTemplate(), 0, nullptr, 0);
  ASSERT_NE(dialog, 0);
  HWND edit = GetDlgItem(dialog, kEdit);
  // Going back from the first tab stop wraps to the last; the label before the edit field is no
  // tab stop and is passed over.
  EXPECT_EQ(GetNextDlgTabItem(dialog, edit, true), GetDlgItem(dialog, IDCANCEL));
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDCANCEL), false), edit);
  // Moves in a group wrap inside it: after "Three" comes "One", not "Apply".
  EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, kRadio3), false),
            GetDlgItem(dialog, kRadio1));
  // A disabled button is skipped, so the next one after "One" is "Three".
  EnableWindow(GetDlgItem(dialog, kRadio2), false);
  EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, kRadio1), false),
            GetDlgItem(dialog, kRadio3));
  DestroyWindow(dialog);
}

TEST(DialogHeadless, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
  HWND dialog = CreateDialogIndirectParam(0, SampleTemplate(), 0, nullptr, 0);
  ASSERT_NE(dialog, 0);
  // Four horizontal and eight vertical dialog units make one base unit each, so the mapped corner
  // gives the base units in pixels.
  RECT unit{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &unit));
  int baseX = unit.right;
  int baseY = unit.bottom;
  // The base units are the font's: the cell height, and about its average letter width.
  HDC hdc = GetDC(dialog);
  HGDIOBJ old = SelectObject(hdc, static_cast<HGDIOBJ>(SendMessage(dialog, WM_GETFONT, 0, 0)));
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  SIZE letters;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint(hdc, alphabet, 52, &letters);
  SelectObject(hdc, old);
  ReleaseDC(dialog, hdc);
  EXPECT_EQ(baseY, tm.tmHeight);
  // Averages the 52 letters and rounds to the nearest pixel: a total width of 312 gives 312 / 26 =
  // 12, and (12 + 1) / 2 = 6.
  EXPECT_EQ(baseX, (letters.cx / 26 + 1) / 2);
  EXPECT_GE(baseX, 5);
  EXPECT_LE(baseX, 8);
  RECT r;
  GetWindowRect(GetDlgItem(dialog, kApply), &r);
  // GetWindowRect answers in screen coordinates, so the origin of the client area has to be
  // subtracted.
  POINT origin{};
  ClientToScreen(dialog, &origin);
  // Adding half the divisor rounds to nearest. With a base width of 6, x = 80 becomes 482 / 4 =
  // 120 pixels.
  EXPECT_EQ(r.left - origin.x, (80 * baseX + 2) / 4);
  EXPECT_EQ(r.top - origin.y, (60 * baseY + 4) / 8);
  EXPECT_EQ(r.Width(), (40 * baseX + 2) / 4);
  RECT client;
  GetClientRect(dialog, &client);
  // The template's size is that of the client area; frame and caption come on top.
  EXPECT_EQ(client.right, (200 * baseX + 2) / 4);
  DestroyWindow(dialog);
}

TEST(DialogHeadless, DialogItemCalls) {
  HWND dialog = CreateDialogIndirectParam(0, SampleTemplate(), 0, nullptr, 0);
  ASSERT_NE(dialog, 0);
  // Leading blanks and a minus sign are accepted when reading a signed number, but the same text
  // fails as an unsigned one.
  EXPECT_TRUE(SetDlgItemText(dialog, kEdit, "  -12"));
  bool ok = false;
  EXPECT_EQ(GetDlgItemInt(dialog, kEdit, &ok, true), -12);
  EXPECT_TRUE(ok);
  GetDlgItemInt(dialog, kEdit, &ok, false);
  EXPECT_FALSE(ok);
  SetDlgItemText(dialog, kEdit, "12a");
  GetDlgItemInt(dialog, kEdit, &ok, true);
  EXPECT_FALSE(ok);
  SetDlgItemInt(dialog, kEdit, 305, false);
  char buffer[8];
  // The size of 3 includes the closing null, so "305" is cut to "30" and the result is 2.
  EXPECT_EQ(GetDlgItemText(dialog, kEdit, buffer, 3), 2);
  EXPECT_STREQ(buffer, "30");
  EXPECT_TRUE(CheckRadioButton(dialog, kRadio1, kRadio3, kRadio3));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio3), BST_CHECKED);
  // Checks the one button and unchecks the rest of the id range, here "Three" from the call
  // before.
  CheckRadioButton(dialog, kRadio1, kRadio3, kRadio1);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio3), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio1), BST_CHECKED);
  CheckDlgButton(dialog, kRadio2, BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessage(dialog, kRadio2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(GetDlgItem(dialog, 9999), 0);
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  // Moves the default: "Apply" takes the default style and OK goes back to a plain push button.
  SendMessage(dialog, DM_SETDEFID, kApply, 0);
  EXPECT_EQ(GetWindowStyle(GetDlgItem(dialog, kApply)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowStyle(GetDlgItem(dialog, IDOK)) & BS_TYPEMASK, BS_PUSHBUTTON);
  DestroyWindow(dialog);
}

TEST(DialogHeadless, UnknownTemplatesAndClassesFail) {
  // Must fail before the procedure is ever called, since g_script is null here.
  EXPECT_EQ(DialogBox(0, "NO SUCH TEMPLATE", 0, ScriptedProc), -1);
  DialogTemplate t = SampleTemplate();
  // One item of an unknown class makes the creation of the whole dialog fail.
  t.items.push_back({"NoSuchClass", "", 5, 0, 0, 0, 1, 1});
  EXPECT_EQ(CreateDialogIndirectParam(0, t, 0, nullptr, 0), 0);
  RegisterDialogTemplate("Sample", SampleTemplate());
  // Registered as "Sample", so the lookup must ignore case.
  EXPECT_NE(FindDialogTemplate("SAMPLE"), nullptr);
}

}  // namespace
