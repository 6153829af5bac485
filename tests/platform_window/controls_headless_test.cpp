// The standard controls without a Qt application: their messages and the notifications they
// send to the parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_log.h"
#include "platform/controls.h"
#include "platform/scroll_bars.h"
#include "platform/window.h"

using namespace platform;
using k8test::LoggedMessage;
using k8test::MessageLog;

namespace {

// Drives the built-in window classes by sending them messages and checks two results: the value
// each call returns and the WM_COMMAND notifications that reach the parent. Every test gets a
// fresh parent of the logging class and creates its controls as children of it. What the parent
// receives collects in the shared MessageLog, and Notifications() picks out the entries of one
// control. The log keeps growing through a test, so a test that wants only the later codes must
// clear it first. No message loop runs here: the notifications must already be logged when the
// sending call returns.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent has to be of the logging class, because Notifications() reads what this window
    // received.
    parent_ = CreateWindow(MessageLog::LoggingClass(), "", WS_OVERLAPPED, 0, 0, 400, 300, 0, 0, 0,
                           nullptr);
    // Drops whatever the parent logged while it was being created, so that each test starts from
    // an empty log.
    MessageLog::Instance().Clear();
  }
  // The tests don't destroy their controls themselves; the parent is the only window destroyed
  // here.
  void TearDown() override { DestroyWindow(parent_); }
  // For a child window the menu argument of CreateWindow carries the control id, hence the cast.
  // All controls get the same place and size, so the tests must not depend on where a control
  // lies.
  HWND Control(const char* cls, uint32_t style, int id, const char* text = "") {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent_,
                        static_cast<HANDLE16>(id), 0, nullptr);
  }
  // The notification codes the parent got from a control, in order.
  std::vector<UINT> Notifications(HWND control) const {
    std::vector<UINT> codes;
    for (const auto& m : MessageLog::Instance().Only(WM_COMMAND)) {
      // Matches by window handle and not by id, so a control that reports a wrong id fails the
      // check below instead of silently dropping out of the list.
      if (CommandWindow(m.lParam) == control) {
        EXPECT_EQ(CommandId(m.wParam), static_cast<UINT>(GetDlgCtrlID(control)));
        // In these messages the code is unpacked from lParam, next to the window handle, while
        // wParam holds the id.
        codes.push_back(CommandCode(m.lParam));
      }
    }
    return codes;
  }
  static std::string Text(HWND list, int index) {
    // The length is asked first to size the buffer. The index must be valid: LB_ERR is negative,
    // and cast to size_t it would make the string constructor throw.
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    std::string text(static_cast<size_t>(length), '\0');
    // The list box writes the characters and a closing null; the null falls on the string's own
    // terminator, so no extra byte is needed.
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text.data()));
    return text;
  }
  // Returns the index the item landed at, or a negative error code when it was refused.
  static LRESULT Add(HWND list, const char* text) {
    return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  HWND parent_ = 0;
};

TEST_F(ControlsTest, SortedListBoxInsertsWithoutRegardToCaseAndNotifiesNothing) {
  HWND list = Control("LISTBOX", LBS_SORT | LBS_NOTIFY, 17);
  EXPECT_EQ(Add(list, "gopher"), 0);
  EXPECT_EQ(Add(list, "FTP"), 0);
  // The list is FTP, gopher at this point, so "web" goes to the end, index 2.
  EXPECT_EQ(Add(list, "web"), 2);
  EXPECT_EQ(Add(list, "Ftp"), 1);  // after its equal
  // This is the step that proves the case rule: compared byte by byte, 'e' would sort after 'F'
  // and the item would land at 2 instead of 0.
  EXPECT_EQ(Add(list, "e-mail"), 0);
  std::vector<std::string> items;
  for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) items.push_back(Text(list, i));
  EXPECT_EQ(items, (std::vector<std::string>{"e-mail", "FTP", "Ftp", "gopher", "web"}));
  // LBS_NOTIFY is set, so the empty list shows that adding by message sends nothing, and not that
  // the style was missing.
  EXPECT_TRUE(Notifications(list).empty());
}

TEST_F(ControlsTest, UnsortedListBoxKeepsOrderAndAnswersErrorsForBadIndexes) {
  HWND list = Control("LISTBOX", LBS_NOTIFY, 17);
  Add(list, "zeta");
  Add(list, "alpha");
  // Inserting at 1 pushes "alpha" to 2, which gives zeta, mid, alpha for the checks below.
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("mid")), 1);
  EXPECT_EQ(Text(list, 0), "zeta");
  EXPECT_EQ(Text(list, 1), "mid");
  // With three items the valid indexes are 0 to 2, so 3 is the first bad one.
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 3, 0), LB_ERR);
  char buffer[16];
  // The other bad end: -1 becomes a huge unsigned WPARAM, and the list box must still refuse it.
  EXPECT_EQ(
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buffer)),
      LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 5, 0), LB_ERR);
  // Selects "alpha", the last item; the deletions below depend on that.
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETSEL, 2, 0), 1);
  // Deleting before the selection moves it; deleting it clears it.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
  // The list is now mid, alpha. The selection stays on "alpha", whose index fell from 2 to 1.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // Removes "alpha" itself and leaves "mid" as the single item, which then carries the item data.
  SendMessage(list, LB_DELETESTRING, 1, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
  SendMessage(list, LB_SETITEMDATA, 0, 4711);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 4711);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_TRUE(Notifications(list).empty());
}

TEST_F(ControlsTest, ListBoxFindsByPrefixOrWholeTextFromAfterTheStartRoundTheEnd) {
  HWND list = Control("LISTBOX", 0, 17);
  // Without LBS_SORT the items keep this order, so the expected indexes are Smith 0, smithers 1,
  // Jones 2, Smith 3.
  for (const char* t : {"Smith", "smithers", "Jones", "Smith"}) Add(list, t);
  struct Case {
    UINT msg;
    // Signed, because -1 means a search from the top; it is cast to WPARAM when sent.
    intptr_t start;
    const char* text;
    LRESULT expected;
  };
  // The search begins one past the start and wraps. "SMI" from 0 finds smithers at 1, and "smi"
  // from 3 wraps to 0. The exact search for "smith" from 0 skips smithers and stops at 3, and
  // "smit" matches no whole text, so it fails.
  std::vector<Case> cases = {
      {LB_FINDSTRING, -1, "smi", 0},      {LB_FINDSTRING, 0, "SMI", 1},
      {LB_FINDSTRING, 3, "smi", 0},       {LB_FINDSTRING, -1, "x", LB_ERR},
      {LB_FINDSTRINGEXACT, 0, "smith", 3}, {LB_FINDSTRINGEXACT, 3, "SMITH", 0},
      {LB_FINDSTRINGEXACT, -1, "smit", LB_ERR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(list, c.msg, static_cast<WPARAM>(c.start),
                          reinterpret_cast<LPARAM>(c.text)),
              c.expected)
        << c.text << " from " << c.start;
  }
  // Searches by prefix like LB_FINDSTRING, but also selects what it finds: "jo" gives Jones at 2.
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("jo")),
            2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ControlsTest, ListBoxRefusesItemsBeyondItsCapacity) {
  HWND list = Control("LISTBOX", LBS_NOTIFY, 17);
  for (int i = 0; i < kListMaxItems; ++i) {
    // Stops at the first refusal, since the capacity checks below make sense only with a full
    // list.
    ASSERT_GE(Add(list, "x"), 0) << i;
  }
  EXPECT_EQ(Add(list, "one too many"), LB_ERRSPACE);
  // The refusal is the one notification in the log: the adds that succeeded sent none.
  EXPECT_EQ(Notifications(list), (std::vector<UINT>{LBN_ERRSPACE}));
  // The refused item left the count as it was.
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), kListMaxItems);
}

TEST_F(ControlsTest, ButtonKindsAnswerClicksAsTheirStyleSays) {
  struct Case {
    uint32_t style;
    std::vector<LRESULT> checks;  // after each of three clicks
  };
  // The automatic kinds change their own state: the check box goes 1, 0, 1 and the three-state box
  // 1, 2, 0. An automatic radio button stays at 1, because a click never unchecks it. The plain
  // check box and radio button stay at 0 and leave the change to the parent.
  std::vector<Case> cases = {
      {BS_PUSHBUTTON, {0, 0, 0}},
      {BS_CHECKBOX, {0, 0, 0}},
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_AUTO3STATE, {1, 2, 0}},
      {BS_RADIOBUTTON, {0, 0, 0}},
      {BS_AUTORADIOBUTTON, {1, 1, 1}},
  };
  int id = 100;
  for (const Case& c : cases) {
    // Buttons of earlier cases still exist under the same parent, so each gets an id of its own.
    HWND button = Control("BUTTON", c.style, ++id, "&Go");
    MessageLog::Instance().Clear();
    std::vector<LRESULT> checks;
    for (int i = 0; i < 3; ++i) {
      SendMessage(button, BM_CLICK, 0, 0);
      checks.push_back(SendMessage(button, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(checks, c.checks) << "style " << c.style;
    // One BN_CLICKED for each click, also from the kinds whose check state didn't change.
    EXPECT_EQ(Notifications(button), (std::vector<UINT>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
  }
}

TEST_F(ControlsTest, AutoRadioButtonsUncheckOnlyTheirWsGroupRun) {
  // A WS_GROUP style opens a run that lasts until the next control with WS_GROUP, in order of
  // creation. The runs here are a1, a2, check, a3 and then b1, b2.
  HWND a1 = Control("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 1);
  HWND a2 = Control("BUTTON", BS_AUTORADIOBUTTON, 2);
  HWND check = Control("BUTTON", BS_AUTOCHECKBOX, 3);
  HWND a3 = Control("BUTTON", BS_AUTORADIOBUTTON, 4);
  HWND b1 = Control("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 5);
  HWND b2 = Control("BUTTON", BS_AUTORADIOBUTTON, 6);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  // Checked before the clicks in the first run, so that a click reaching over the group border
  // would show up as b1 unchecked.
  SendMessage(b1, BM_CLICK, 0, 0);
  SendMessage(a1, BM_CLICK, 0, 0);
  // Must uncheck a1 although a check box stands between the two in the run.
  SendMessage(a3, BM_CLICK, 0, 0);
  auto checked = [](HWND b) { return SendMessage(b, BM_GETCHECK, 0, 0); };
  EXPECT_EQ(checked(a1), 0);
  EXPECT_EQ(checked(a2), 0);
  EXPECT_EQ(checked(a3), 1);
  EXPECT_EQ(checked(check), 1) << "a check box in the run is not a radio button";
  EXPECT_EQ(checked(b1), 1) << "another group";
  EXPECT_EQ(checked(b2), 0);
  // BM_SETCHECK touches only the button itself.
  SendMessage(a2, BM_SETCHECK, BST_CHECKED, 0);
  // Now a2 and a3 are both checked: the one-of-a-group rule holds for clicks, not for states set
  // by message.
  EXPECT_EQ(checked(a3), 1);
}

TEST_F(ControlsTest, DisabledButtonsIgnoreClicks) {
  HWND button = Control("BUTTON", BS_AUTOCHECKBOX, 9);
  EnableWindow(button, false);
  // SendMessage delivers to a disabled window too, so the button itself has to ignore the click.
  SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 0);
  EXPECT_TRUE(Notifications(button).empty());
}

TEST_F(ControlsTest, EditNotifiesChangesFromTypingAndSetText) {
  HWND edit = Control("EDIT", WS_BORDER, 15);
  SetWindowText(edit, "ab");
  // EN_UPDATE comes before EN_CHANGE, and one text change sends the pair once.
  EXPECT_EQ(Notifications(edit), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  // Setting the text from the program notifies the parent but doesn't count as a modification;
  // typing does, as checked further down.
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 0);
  MessageLog::Instance().Clear();
  // Puts the caret behind "ab", so that the typed 'c' gives "abc".
  SendMessage(edit, EM_SETSEL, 2, 2);
  SendMessage(edit, WM_CHAR, 'c', 0);
  // Selects the 'a'; the typed 'X' replaces it. Removing the old letter and inserting the new one
  // still counts as one change with one pair of codes.
  SendMessage(edit, EM_SETSEL, 0, 1);
  SendMessage(edit, WM_CHAR, 'X', 0);
  EXPECT_EQ(GetWindowText(edit), "Xbc");
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 1);
  EXPECT_EQ(Notifications(edit), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  // The caret stands behind the 'X' just typed, so the backspace removes that letter.
  SendMessage(edit, WM_CHAR, '\b', 0);
  EXPECT_EQ(GetWindowText(edit), "bc");
}

TEST_F(ControlsTest, EditSelectionMessagesUseStartAndEnd) {
  HWND edit = Control("EDIT", 0, 15, "Hello world");
  // An end of -1 means the end of the text, so this selects all 11 characters.
  SendMessage(edit, EM_SETSEL, 0, -1);
  // Both start at a value that can't be right here, so an output that is never written fails the
  // test.
  int start = -1;
  int end = -1;
  LRESULT packed = SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 11);
  EXPECT_EQ(packed, MAKELONG(0, 11));
  // The range becomes 3 to 9, which covers "lo wor"; replacing it joins "Hel", "--" and "ld".
  SendMessage(edit, EM_SETSEL, 9, 3);  // reversed ends are ordered
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("--"));
  EXPECT_EQ(GetWindowText(edit), "Hel--ld");
  // Null pointers are allowed, and the packed return value then carries the answer. The caret sits
  // behind the inserted text, at 3 + 2 = 5, with nothing selected.
  packed = SendMessage(edit, EM_GETSEL, 0, 0);
  EXPECT_EQ(packed, MAKELONG(5, 5));
}

TEST_F(ControlsTest, EditLimitCutsTypingAndTellsTheParent) {
  HWND edit = Control("EDIT", 0, 15);
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
  // Six characters meet a limit of three: the part that fits is inserted, the rest is cut off.
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("abcdef"));
  EXPECT_EQ(GetWindowText(edit), "abc");
  std::vector<UINT> codes = Notifications(edit);
  // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
  // logged.
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), EN_MAXTEXT);
}

TEST_F(ControlsTest, EditStylesShapeTheText) {
  // The style also converts the text given at creation, not just typed letters.
  HWND upper = Control("EDIT", ES_UPPERCASE, 15, "mixed Case");
  EXPECT_EQ(GetWindowText(upper), "MIXED CASE");
  HWND readOnly = Control("EDIT", ES_READONLY, 16, "fixed");
  // Read-only blocks typing, though the same control accepted its creation text.
  SendMessage(readOnly, WM_CHAR, 'x', 0);
  EXPECT_EQ(GetWindowText(readOnly), "fixed");
  SendMessage(readOnly, EM_SETREADONLY, 0, 0);
  // The caret has to go behind "fixed" for the typed letter to be appended.
  SendMessage(readOnly, EM_SETSEL, 5, 5);
  SendMessage(readOnly, WM_CHAR, 'x', 0);
  EXPECT_EQ(GetWindowText(readOnly), "fixedx");
}

TEST_F(ControlsTest, FocusNotificationsOfEditsAndListBoxes) {
  HWND edit = Control("EDIT", 0, 15);
  HWND list = Control("LISTBOX", LBS_NOTIFY, 17);
  // Differs from the list above only by the missing LBS_NOTIFY, which is what keeps it silent.
  HWND quiet = Control("LISTBOX", 0, 18);
  // Each move notifies the loser and the gainer. The edit gains the focus, loses it to the first
  // list and gains it again at the end; that list loses it when the quiet one takes over.
  SetFocus(edit);
  SetFocus(list);
  SetFocus(quiet);
  SetFocus(edit);
  EXPECT_EQ(Notifications(edit), (std::vector<UINT>{EN_SETFOCUS, EN_KILLFOCUS, EN_SETFOCUS}));
  EXPECT_EQ(Notifications(list), (std::vector<UINT>{LBN_SETFOCUS, LBN_KILLFOCUS}));
  EXPECT_TRUE(Notifications(quiet).empty());
}

TEST_F(ControlsTest, DropDownListComboShowsTheSelectedItemAsItsText) {
  // Sorted without regard to case, the items become ftp 0, Gopher 1, News 2.
  HWND combo = Control("COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, 20);
  for (const char* t : {"News", "ftp", "Gopher"}) {
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  }
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("FTP")),
            0);
  // Adding items selects none, so there is no text to show yet.
  EXPECT_EQ(GetWindowText(combo), "");
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(GetWindowText(combo), "News");
  // In this style setting the text means selecting the item with that text, found without regard
  // to case. A text that matches no item is an error.
  EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("gopher")), 1);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("none")), CB_ERR);
  char buffer[16];
  // Yields the spelling stored in the list, not the "gopher" sent above.
  SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer));
  EXPECT_STREQ(buffer, "Gopher");
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ControlsTest, EditableComboKeepsItsOwnText) {
  HWND combo = Control("COMBOBOX", CBS_DROPDOWN, 21);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  // This text is no item of the list; CBS_DROPDOWN accepts it where CBS_DROPDOWNLIST answers
  // CB_ERR.
  SetWindowText(combo, "typed");
  EXPECT_EQ(GetWindowText(combo), "typed");
  // Selecting an item overwrites what was typed.
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(GetWindowText(combo), "one");
}

TEST_F(ControlsTest, ScrollBarControlKeepsItsPositionInItsRange) {
  HWND bar = Control("SCROLLBAR", SBS_VERT, 30);
  SetScrollRange(bar, SB_CTL, 10, 20, true);
  int min = 0;
  int max = 0;
  GetScrollRange(bar, SB_CTL, &min, &max);
  EXPECT_EQ(min, 10);
  EXPECT_EQ(max, 20);
  // No position has been set yet, but it must lie inside the range, so it reads as the lower end.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
  // The return value is the previous position, 10, not the new one.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 15, true), 10);
  // A position beyond the range is pulled back to its upper end, 20.
  SetScrollPos(bar, SB_CTL, 99, true);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
}

TEST_F(ControlsTest, StaticsAndButtonsKeepTheirText) {
  HWND label = Control("STATIC", SS_LEFT, -1, "Descriptions:");
  EXPECT_EQ(GetWindowText(label), "Descriptions:");
  SetWindowText(label, "Address:");
  EXPECT_EQ(GetWindowText(label), "Address:");
  // The dialog code is how a control tells the dialog manager what it is.
  EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  HWND def = Control("BUTTON", BS_DEFPUSHBUTTON, 1, "&OK");
  EXPECT_EQ(SendMessage(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // wParam is the new button type and lParam asks for a redraw. The dialog code must follow the
  // style, from default to plain push button.
  SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, 1);
  EXPECT_EQ(SendMessage(def, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  // The mask separates the button type from the window style bits held in the same value.
  EXPECT_EQ(GetWindowStyle(def) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(ControlsTest, ControlsKeepTheFontTheyAreGiven) {
  HWND list = Control("LISTBOX", 0, 17);
  EXPECT_EQ(SendMessage(list, WM_GETFONT, 0, 0), 0);
  // Any number serves as the font handle here, because it is only read back and the control isn't
  // drawn.
  SendMessage(list, WM_SETFONT, 1234, 0);
  EXPECT_EQ(SendMessage(list, WM_GETFONT, 0, 0), 1234);
}

}  // namespace
