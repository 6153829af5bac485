// The "COMBOBOX" class: drop-down lists (CBS_DROPDOWNLIST) and combo boxes with an edit field
// (CBS_DROPDOWN, CBS_SIMPLE), sorted or not, with the selection, edit and drop-down
// notifications.
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "controls/controls_internal.h"
#include "controls/text_list.h"

namespace platform::detail {
namespace {

// Keeps a combo box's list, selection and text in a state struct of its own and treats the Qt
// widget as a view of it, so the messages work even when no widget exists. ComboBoxProc sends each
// message to a helper that changes the state first, then the widget, and ends in ShowState to
// bring the two back in line. User actions run the other way: Qt signals reach UserChose and
// UserEdited, which update the state and then notify the parent. WM_CREATE makes the state and
// WM_NCDESTROY deletes it, and the helpers rely on the procedure having checked that it exists.
struct ComboState {
  TextList list;
  std::string editText;  // combo boxes with an edit field
  bool dropped = false;
  // Set while ShowState writes to the widget, so that UserChose and UserEdited ignore signals that
  // do not come from the user.
  bool syncing = false;
};

ComboState* StateOf(HWND hwnd) { return ControlState<ComboState>(hwnd); }
// The low two style bits hold the kind of combo box as a number, not as flags, so they are masked
// and compared as a whole.
bool HasEdit(HWND hwnd) { return (GetWindowStyle(hwnd) & 0x3) != CBS_DROPDOWNLIST; }

class ComboWidget : public QComboBox {
 public:
  ComboWidget(HWND hwnd, QWidget* parent) : QComboBox(parent), hwnd_(hwnd) {}
  void showPopup() override {
    QtEntry entry;
    // Set before the notification, so a parent that sends CB_GETDROPPEDSTATE while handling
    // CBN_DROPDOWN gets 1. The list opens only afterwards, which lets that handler still fill it.
    if (ComboState* state = StateOf(hwnd_)) state->dropped = true;
    NotifyParent(hwnd_, CBN_DROPDOWN);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QtEntry entry;
    QComboBox::hidePopup();
    // Qt may call hidePopup when no list is open; testing the flag gives one CBN_CLOSEUP for each
    // opening.
    if (ComboState* state = StateOf(hwnd_); state && state->dropped) {
      state->dropped = false;
      NotifyParent(hwnd_, CBN_CLOSEUP);
    }
  }

 private:
  HWND hwnd_;
};

ComboWidget* WidgetOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? dynamic_cast<ComboWidget*>(QtState(record).widget.data()) : nullptr;
}

void ShowState(HWND hwnd) {
  ComboWidget* combo = WidgetOf(hwnd);
  ComboState* state = StateOf(hwnd);
  if (!combo || !state) return;
  state->syncing = true;
  QSignalBlocker block(combo);
  // On an editable combo box this also overwrites the edit field with the item's text, or empties
  // it for -1. The state's text must therefore be written after it, or typed text that matches no
  // item would be lost.
  combo->setCurrentIndex(state->list.selected);
  if (QLineEdit* edit = combo->lineEdit()) {
    QSignalBlocker blockEdit(edit);
    edit->setText(QtText(state->editText));
  }
  state->syncing = false;
}

// Runs for the activated signal, which Qt sends for user choices and not for setCurrentIndex. The
// state is complete before CBN_SELCHANGE goes out, so the parent can ask for the new selection in
// its handler.
void UserChose(HWND hwnd, int index) {
  ComboState* state = StateOf(hwnd);
  if (!state || state->syncing) return;
  state->list.selected = index;
  if (state->list.Valid(static_cast<WPARAM>(index))) {
    state->editText = state->list.At(static_cast<WPARAM>(index)).text;
  }
  NotifyParent(hwnd, CBN_SELCHANGE);
}

void UserEdited(HWND hwnd, const QString& text) {
  ComboState* state = StateOf(hwnd);
  if (!state || state->syncing) return;
  QString unmapped;
  if (!AnsiTextChecked(text, &state->editText, &unmapped)) {
    if (auto* combo = ControlWidget<QComboBox>(hwnd); combo && combo->lineEdit()) {
      QSignalBlocker block(combo->lineEdit());
      combo->lineEdit()->setText(QtText(state->editText));
      ShowUnstorableCharacter(combo->lineEdit(), unmapped);
    }
    return;
  }
  NotifyParent(hwnd, CBN_EDITUPDATE);
  NotifyParent(hwnd, CBN_EDITCHANGE);
}

QWidget* MakeWidget(HWND hwnd, QWidget* parent) {
  auto* combo = new ComboWidget(hwnd, parent);
  // Creates the line edit, so it has to come before the lineEdit() call below and before
  // RealizeControl puts key filters on the child widgets.
  combo->setEditable(HasEdit(hwnd));
  // Otherwise Enter in the edit field would add the typed text as a widget row that the state's
  // list does not have.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMaxVisibleItems(12);
  QObject::connect(combo, &QComboBox::activated, combo, [hwnd](int index) {
    QtEntry entry;
    UserChose(hwnd, index);
  });
  if (QLineEdit* edit = combo->lineEdit()) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [hwnd](const QString& text) {
      QtEntry entry;
      UserEdited(hwnd, text);
    });
  }
  return combo;
}

LRESULT Insert(HWND hwnd, intptr_t index, const std::string& text) {
  ComboState* state = StateOf(hwnd);
  if (state->list.Full()) {
    NotifyParent(hwnd, CBN_ERRSPACE);
    return CB_ERRSPACE;
  }
  // The list answers with the position it really used; the widget row goes to the same one, so row
  // numbers and list indexes stay equal.
  index = state->list.Insert(index, text);
  if (ComboWidget* combo = WidgetOf(hwnd)) {
    QSignalBlocker block(combo);
    combo->insertItem(static_cast<int>(index), QtText(text));
    // Qt may select a row by itself, for instance the first one put into an empty drop-down list;
    // this restores the selection held in the state.
    ShowState(hwnd);
  }
  return index;
}

// Only this path looks at CBS_SORT. CB_INSERTSTRING calls Insert directly with the caller's index.
LRESULT AddString(HWND hwnd, const std::string& text) {
  bool sorted = (GetWindowStyle(hwnd) & CBS_SORT) != 0;
  return Insert(hwnd, StateOf(hwnd)->list.PlaceFor(text, sorted), text);
}

LRESULT Delete(HWND hwnd, WPARAM index) {
  ComboState* state = StateOf(hwnd);
  if (!state->list.Valid(index)) return CB_ERR;
  int i = static_cast<int>(index);
  state->list.Erase(i);
  if (ComboWidget* combo = WidgetOf(hwnd)) {
    QSignalBlocker block(combo);
    combo->removeItem(i);
    ShowState(hwnd);
  }
  // The answer is the number of items left: deleting one of three gives 2.
  return state->list.Count();
}

LRESULT Reset(HWND hwnd) {
  ComboState* state = StateOf(hwnd);
  state->list.Clear();
  state->editText.clear();
  if (ComboWidget* combo = WidgetOf(hwnd)) {
    QSignalBlocker block(combo);
    combo->clear();
    ShowState(hwnd);
  }
  return CB_OKAY;
}

// An index outside the list, such as -1, clears both selection and text and answers CB_ERR, so
// that answer is also the normal result of deselecting. The parent gets no notification, unlike
// after a user's choice.
LRESULT SetCurSel(HWND hwnd, WPARAM index) {
  ComboState* state = StateOf(hwnd);
  bool valid = state->list.Valid(index);
  state->list.selected = valid ? static_cast<int>(index) : -1;
  state->editText = valid ? state->list.At(index).text : std::string();
  ShowState(hwnd);
  return valid ? static_cast<LRESULT>(index) : CB_ERR;
}

LRESULT Find(HWND hwnd, WPARAM start, const std::string& text, bool exact) {
  int found = StateOf(hwnd)->list.Find(start, text, exact);
  return found < 0 ? CB_ERR : found;
}

std::string CurrentText(HWND hwnd) {
  ComboState* state = StateOf(hwnd);
  if (HasEdit(hwnd)) return state->editText;
  // With nothing selected, -1 becomes a huge WPARAM, so Valid has to be asked before At.
  auto selected = static_cast<WPARAM>(state->list.selected);
  return state->list.Valid(selected) ? state->list.At(selected).text : std::string();
}

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
  ComboState* state = StateOf(hwnd);
  std::string text = TextParam(lParam);
  // With an edit field any text is accepted and the selection stays as it was. A plain drop-down
  // list can only show one of its items, so there the text must match one exactly, or nothing
  // changes and the answer is CB_ERR.
  if (HasEdit(hwnd)) {
    state->editText = text;
    ShowState(hwnd);
    return 1;
  }
  LRESULT found = Find(hwnd, static_cast<WPARAM>(-1), text, true);
  if (found == CB_ERR) return CB_ERR;
  SetCurSel(hwnd, static_cast<WPARAM>(found));
  return 1;
}

LRESULT ShowDropDown(HWND hwnd, bool show) {
  ComboState* state = StateOf(hwnd);
  // With a widget, the popup overrides set the flag and notify the parent. Without one, only the
  // flag changes and no notification is sent.
  if (ComboWidget* combo = WidgetOf(hwnd)) {
    if (show) {
      combo->showPopup();
    } else {
      combo->hidePopup();
    }
  } else {
    state->dropped = show;
  }
  return 1;
}

LRESULT OnCreate(HWND hwnd) {
  CreateControlState<ComboState>(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  if (GuiAvailable()) RealizeControl(hwnd, MakeWidget(hwnd, ParentWidgetFor(record)));
  return 0;
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (HandleCommonMessage(hwnd, msg, wParam, lParam, &common)) return common;
  if (msg == WM_NCCREATE) return 1;
  if (msg == WM_CREATE) return OnCreate(hwnd);
  if (msg == WM_NCDESTROY) {
    DeleteControlState<ComboState>(hwnd);
    return 0;
  }
  ComboState* state = StateOf(hwnd);
  // Messages that arrive before WM_CREATE or after WM_NCDESTROY find no state; the helpers below
  // use it unchecked.
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case CB_ADDSTRING: return AddString(hwnd, TextParam(lParam));
    case CB_INSERTSTRING:
      return Insert(hwnd, static_cast<intptr_t>(wParam), TextParam(lParam));
    case CB_DELETESTRING: return Delete(hwnd, wParam);
    case CB_RESETCONTENT: return Reset(hwnd);
    case CB_SETCURSEL: return SetCurSel(hwnd, wParam);
    case CB_GETCURSEL: return state->list.selected < 0 ? CB_ERR : state->list.selected;
    case CB_GETCOUNT: return state->list.Count();
    case CB_GETLBTEXT:
      if (!state->list.Valid(wParam)) return CB_ERR;
      return CopyToBuffer(state->list.At(wParam).text, lParam);
    case CB_GETLBTEXTLEN:
      if (!state->list.Valid(wParam)) return CB_ERR;
      return static_cast<LRESULT>(state->list.At(wParam).text.size());
    case CB_FINDSTRING: return Find(hwnd, wParam, TextParam(lParam), false);
    case CB_FINDSTRINGEXACT: return Find(hwnd, wParam, TextParam(lParam), true);
    case CB_SELECTSTRING: {
      LRESULT found = Find(hwnd, wParam, TextParam(lParam), false);
      if (found != CB_ERR) SetCurSel(hwnd, static_cast<WPARAM>(found));
      return found;
    }
    case CB_GETITEMDATA:
      if (!state->list.Valid(wParam)) return CB_ERR;
      return state->list.At(wParam).data;
    case CB_SETITEMDATA:
      if (!state->list.Valid(wParam)) return CB_ERR;
      state->list.At(wParam).data = lParam;
      return CB_OKAY;
    case CB_SHOWDROPDOWN: return ShowDropDown(hwnd, wParam != 0);
    case CB_GETDROPPEDSTATE: return state->dropped ? 1 : 0;
    case CB_LIMITTEXT:
      if (ComboWidget* combo = WidgetOf(hwnd); combo && combo->lineEdit()) {
        // Zero asks for the default limit. The limit is kept in the line edit alone, not in
        // ComboState.
        combo->lineEdit()->setMaxLength(wParam == 0 ? 32767 : static_cast<int>(wParam));
      }
      return 1;
    case WM_SETTEXT: return OnSetText(hwnd, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(CurrentText(hwnd).size());
    case WM_GETTEXT: return CopyToSizedBuffer(CurrentText(hwnd), wParam, lParam);
    // Claiming the arrows makes ControlWantsKey leave them to the widget, while Tab, Enter and Esc
    // still go to the dialog manager.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: NotifyParent(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, CBN_KILLFOCUS); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterComboBoxClass() { RegisterControlClass("COMBOBOX", ComboBoxProc); }

}  // namespace platform::detail
