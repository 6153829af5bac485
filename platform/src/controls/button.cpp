// The "BUTTON" class: push, default push, check, three-state, radio, automatic radio, group box
// and owner-drawn buttons.
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "controls/controls_internal.h"
#include "platform/gdi.h"

namespace platform::detail {
namespace {

// Keeps type, check and pushed state per button window and copies it one way into a Qt widget when
// a GUI application runs. Messages enter through ButtonProc, whose handlers change the state and
// then call SyncWidget; a user's click returns through Qt's clicked signal into Click, the path
// BM_CLICK also takes, and ends as BN_CLICKED to the parent. Owner-drawn buttons differ: the
// parent draws through WM_DRAWITEM and the widget shows the resulting surface. WM_CREATE builds
// the state and WM_NCDESTROY deletes it, so code reached from Qt must look it up afresh by handle.
struct ButtonState {
  uint32_t type = BS_PUSHBUTTON;
  int check = BST_UNCHECKED;
  // BM_SETSTATE sets this for every kind, the mouse only for owner-drawn buttons, so BM_GETSTATE
  // does not report a mouse press on an ordinary push button.
  bool pushed = false;
  bool drawnOnce = false;  // owner-drawn: the first full drawing was asked for
};

ButtonState* StateOf(HWND hwnd) { return ControlState<ButtonState>(hwnd); }

bool IsRadio(uint32_t type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(uint32_t type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}
// Owner-drawn buttons are left out, which keeps SetType from turning one into a plain push button.
bool IsPush(uint32_t type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

// Asks the parent to draw an owner-drawn button into the button's own context.
void DrawOwnerButton(HWND hwnd, UINT action) {
  ButtonState* state = StateOf(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!state || !record || state->type != BS_OWNERDRAW || !QtState(record).widget) return;
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = record->id;
  dis.itemAction = action;
  dis.itemState = (state->pushed ? ODS_SELECTED : 0) | (GetFocus() == hwnd ? ODS_FOCUS : 0) |
                  (record->Enabled() ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = GetDC(hwnd);
  GetClientRect(hwnd, &dis.rcItem);
  SendMessage(record->parent, WM_DRAWITEM, record->id, reinterpret_cast<LPARAM>(&dis));
  ReleaseDC(hwnd, dis.hDC);
}

// The owner-drawn button's widget shows what the parent drew into it.
class OwnerDrawButton : public QPushButton {
 public:
  OwnerDrawButton(HWND hwnd, QWidget* parent) : QPushButton(parent), hwnd_(hwnd) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QtEntry entry;
    ButtonState* state = StateOf(hwnd_);
    WindowRecord* record = FindWindowRecord(hwnd_);
    if (state && record && !state->drawnOnce) {
      state->drawnOnce = true;
      DrawOwnerButton(hwnd_, ODA_DRAWENTIRE);
    }
    QPainter painter(this);
    if (record && ShowsSurface(record)) {
      painter.drawImage(0, 0, *QtState(record).surface);
    } else {
      painter.fillRect(rect(), palette().button());
    }
  }
  void resizeEvent(QResizeEvent* event) override {
    QPushButton::resizeEvent(event);
    if (ButtonState* state = StateOf(hwnd_)) state->drawnOnce = false;
  }

 private:
  HWND hwnd_;
};

void SyncWidget(HWND hwnd) {
  ButtonState* state = StateOf(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!state || !record || !QtState(record).widget) return;
  QWidget* widget = QtState(record).widget;
  QSignalBlocker block(widget);
  QString text = QtText(record->text);
  if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    check->setText(text);
    check->setCheckState(state->check == BST_CHECKED         ? Qt::Checked
                         : state->check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                             : Qt::Unchecked);
  } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    radio->setText(text);
    radio->setChecked(state->check == BST_CHECKED);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(text);
  } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
    if (state->type != BS_OWNERDRAW) push->setText(text);
    push->setDefault(state->type == BS_DEFPUSHBUTTON);
    push->setDown(state->pushed);
  }
  widget->update();
}

// A click by the user, or BM_CLICK: automatic buttons change their check first.
void Click(HWND hwnd) {
  ButtonState* state = StateOf(hwnd);
  // A disabled button ignores BM_CLICK too: no check change and no notification.
  if (!state || !IsWindowEnabled(hwnd)) return;
  switch (state->type) {
    case BS_AUTOCHECKBOX: state->check = state->check == BST_CHECKED ? 0 : BST_CHECKED; break;
    // Cycles unchecked, checked, indeterminate: 0 to 1, 1 to 2, and 2 back to 0.
    case BS_AUTO3STATE: state->check = (state->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
      // Unchecks the group's other radio buttons, manual ones included, and refreshes only those
      // that change. BM_SETCHECK does not do this; it touches one button.
      for (HWND other : GroupOf(hwnd)) {
        if (other == hwnd) continue;
        ButtonState* o = StateOf(other);
        if (o && IsRadio(o->type) && o->check != BST_UNCHECKED) {
          o->check = BST_UNCHECKED;
          SyncWidget(other);
        }
      }
      state->check = BST_CHECKED;
      break;
    default: break;
  }
  SyncWidget(hwnd);  // also undoes the widget's own toggle for the manual kinds
  // Sent last, so a parent that asks for the check while handling BN_CLICKED gets the new value,
  // and nothing here uses the state after the parent has run.
  NotifyParent(hwnd, BN_CLICKED);
}

QWidget* MakeWidget(HWND hwnd, const ButtonState& state, QWidget* parent) {
  QAbstractButton* button = nullptr;
  if (state.type == BS_GROUPBOX) {
    auto* group = new QGroupBox(parent);
    // Lets mouse events pass through the box to what lies beneath it. A group box also returns
    // before the clicked connection below, so it never reports user clicks.
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
    group->setFocusPolicy(Qt::NoFocus);
    return group;
  }
  if (IsCheck(state.type)) {
    auto* check = new QCheckBox(parent);
    check->setTristate(state.type == BS_3STATE || state.type == BS_AUTO3STATE);
    button = check;
  } else if (IsRadio(state.type)) {
    auto* radio = new QRadioButton(parent);
    // Qt's own exclusion works by parent widget and would join separate groups in one dialog;
    // Click clears the group given by GroupOf instead.
    radio->setAutoExclusive(false);
    button = radio;
  } else if (state.type == BS_OWNERDRAW) {
    button = new OwnerDrawButton(hwnd, parent);
    // The lambdas capture the handle, not the state, because the state can be gone when a signal
    // arrives. On a mouse release Qt emits released before clicked, so pushed is already false
    // when the parent gets BN_CLICKED.
    QObject::connect(button, &QAbstractButton::pressed, button, [hwnd] {
      QtEntry entry;
      if (ButtonState* s = StateOf(hwnd)) s->pushed = true;
      DrawOwnerButton(hwnd, ODA_SELECT);
    });
    QObject::connect(button, &QAbstractButton::released, button, [hwnd] {
      QtEntry entry;
      if (ButtonState* s = StateOf(hwnd)) s->pushed = false;
      DrawOwnerButton(hwnd, ODA_SELECT);
    });
  } else {
    auto* push = new QPushButton(parent);
    // Otherwise Qt could make a focused button in a dialog the default; here only the type
    // BS_DEFPUSHBUTTON decides that.
    push->setAutoDefault(false);
    button = push;
  }
  if (GetWindowStyle(hwnd) & BS_LEFTTEXT) button->setLayoutDirection(Qt::RightToLeft);
  QObject::connect(button, &QAbstractButton::clicked, button, [hwnd] {
    QtEntry entry;
    Click(hwnd);
  });
  return button;
}

LRESULT DialogCode(const ButtonState* state) {
  if (state->type == BS_GROUPBOX) return DLGC_STATIC;
  if (IsRadio(state->type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  // Tested before IsPush, which also matches the default button and would report it as an ordinary
  // one.
  if (state->type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (IsPush(state->type) || state->type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  return DLGC_BUTTON;
}

LRESULT OnCreate(HWND hwnd) {
  ButtonState* state = CreateControlState<ButtonState>(hwnd);
  state->type = GetWindowStyle(hwnd) & BS_TYPEMASK;
  WindowRecord* record = FindWindowRecord(hwnd);
  // Without a GUI the state alone is created, and checks and clicks still work on it.
  if (GuiAvailable() && record) {
    RealizeControl(hwnd, MakeWidget(hwnd, *state, ParentWidgetFor(record)));
    if (!IsPush(state->type) && state->type != BS_OWNERDRAW) ApplyParentColors(hwnd, CTLCOLOR_BTN);
    SyncWidget(hwnd);
  }
  return 0;
}

LRESULT SetCheck(HWND hwnd, WPARAM check) {
  ButtonState* state = StateOf(hwnd);
  if (!IsRadio(state->type) && !IsCheck(state->type)) return 0;
  state->check = static_cast<int>(check);
  if (state->type == BS_CHECKBOX || state->type == BS_AUTOCHECKBOX) {
    // Two-state boxes take any nonzero value as checked, so BST_INDETERMINATE sent to one becomes
    // BST_CHECKED; the other kinds store the value as given.
    state->check = state->check ? BST_CHECKED : BST_UNCHECKED;
  }
  SyncWidget(hwnd);
  return 0;
}

LRESULT SetPushed(HWND hwnd, bool pushed) {
  ButtonState* state = StateOf(hwnd);
  // Repeating the current value does not make an owner-drawn button's parent draw again.
  if (state->pushed == pushed) return 0;
  state->pushed = pushed;
  SyncWidget(hwnd);
  DrawOwnerButton(hwnd, ODA_SELECT);
  return 0;
}

LRESULT SetType(HWND hwnd, WPARAM type) {
  ButtonState* state = StateOf(hwnd);
  uint32_t newType = static_cast<uint32_t>(type) & BS_TYPEMASK;
  // Only the push kinds swap (the dialog manager moves the default button).
  if (IsPush(state->type) && IsPush(newType)) state->type = newType;
  // Writes back the type actually kept, so style and state agree even when the change was refused:
  // BS_DEFPUSHBUTTON sent to a check box leaves both as they were. Other style bits in the message
  // are ignored.
  SetWindowStyle(hwnd, (GetWindowStyle(hwnd) & ~BS_TYPEMASK) | state->type);
  SyncWidget(hwnd);
  return 0;
}

LRESULT GetState(HWND hwnd) {
  ButtonState* state = StateOf(hwnd);
  return state->check | (state->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (HandleCommonMessage(hwnd, msg, wParam, lParam, &common)) return common;
  if (msg == WM_NCCREATE) return 1;
  if (msg == WM_CREATE) return OnCreate(hwnd);
  if (msg == WM_NCDESTROY) {
    DeleteControlState<ButtonState>(hwnd);
    return 0;
  }
  // Messages outside the state's lifetime get default handling; the handlers below rely on this
  // and use the state without a null test.
  if (!StateOf(hwnd)) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case BM_GETCHECK: return StateOf(hwnd)->check;
    case BM_SETCHECK: return SetCheck(hwnd, wParam);
    case BM_GETSTATE: return GetState(hwnd);
    case BM_SETSTATE: return SetPushed(hwnd, wParam != 0);
    case BM_SETSTYLE: return SetType(hwnd, wParam);
    case BM_CLICK: Click(hwnd); return 0;
    case WM_GETDLGCODE: return DialogCode(StateOf(hwnd));
    case WM_SETTEXT: {
      // The default handling goes first because SyncWidget takes the caption from the window
      // record.
      LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      SyncWidget(hwnd);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      DrawOwnerButton(hwnd, ODA_FOCUS);
      return 0;
    case WM_ENABLE:
      DrawOwnerButton(hwnd, ODA_DRAWENTIRE);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterButtonClass() { RegisterControlClass("BUTTON", ButtonProc); }

}  // namespace platform::detail
