// Focus, activation and capture; keyboard and mouse state; cursors and icons.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

#include <deque>
#include <map>
#include <set>

#include "platform/handles.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "stock_resources.h"
#include "window/input_internal.h"
#include "window/resource_internal.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// The character Qt delivered with a key press, kept until TakeTypedChar asks for it by window and
// key.
struct TypedChar {
  HWND hwnd;
  UINT vk;
  char ch;
};

struct InputState {
  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
  bool focusTracking = false;
  std::set<UINT> keysDown;
  std::deque<TypedChar> typed;
  HCURSOR cursor = 0;
  int showCount = 0;
  bool overridePushed = false;
};

InputState& Input() {
  static InputState* state = new InputState();
  return *state;
}

// Climbs from a child window to the first ancestor that is not a child; 0 for an unknown window.
HWND TopLevelOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  while (record && record->IsChild()) record = FindWindowRecord(record->parent);
  return record ? record->handle : 0;
}

// Carries focus changes made by Qt, such as a click, over to the window layer. The comparison
// drops the echo of a change that MoveFocus itself asked Qt for, and true tells MoveFocus not to
// set the widget's focus again.
void OnQtFocusChanged(QWidget*, QWidget* now) {
  QtEntry entry;
  HWND hwnd = WindowOfWidget(now);
  if (hwnd && hwnd != Input().focus && IsWindow(hwnd)) MoveFocus(hwnd, true);
}

void TrackQtFocus() {
  InputState& input = Input();
  // The flag is set only once a GUI is there, so a call that comes too early does not prevent a
  // later one from connecting. It also keeps the signal from being connected twice.
  if (input.focusTracking || !GuiAvailable()) return;
  input.focusTracking = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, &OnQtFocusChanged);
}

Qt::CursorShape SystemCursorShape(uintptr_t id) {
  switch (id) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZE: return Qt::SizeAllCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
  }
}

// The override cursor shows a current cursor other than the arrow, or no cursor while the show
// count is below 0; otherwise every widget shows its class cursor.
void ApplyCursor() {
  InputState& input = Input();
  // Without a GUI application there is nothing to show; the state stays recorded in InputState.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  ResourceObject* current = LookupResource(input.cursor, ResourceKind::kCursor);
  // Handle 0 and the plain arrow both count as no override, so the widgets' own cursors show
  // through.
  bool wanted = input.showCount < 0 ||
                (current && !(current->shape == Qt::ArrowCursor && current->picture.isNull()));
  if (!wanted) {
    if (input.overridePushed) QGuiApplication::restoreOverrideCursor();
    input.overridePushed = false;
    return;
  }
  QCursor cursor = input.showCount < 0 ? QCursor(Qt::BlankCursor) : QtCursorOf(input.cursor);
  // Qt keeps override cursors on a stack. Only one entry is pushed and later changes replace it in
  // place, so the single restore above is enough to remove it.
  if (input.overridePushed) {
    QGuiApplication::changeOverrideCursor(cursor);
  } else {
    QGuiApplication::setOverrideCursor(cursor);
    input.overridePushed = true;
  }
}

// The system's application icon: a small window with a blue title bar.
QImage ApplicationIconPicture() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 3; y < 29; ++y) {
    for (int x = 2; x < 30; ++x) {
      // The frame covers x 2 to 29 and y 3 to 28, and the rest of the 32 by 32 image stays
      // transparent. Inside the frame, rows 4 to 8 are the blue bar and rows 9 to 27 are white.
      bool edge = y == 3 || y == 28 || x == 2 || x == 29;
      QRgb color = edge ? qRgb(0, 0, 0) : (y < 9 ? qRgb(0, 0, 128) : qRgb(255, 255, 255));
      image.setPixel(x, y, color);
    }
  }
  return image;
}

// A registered resource object; 0 (and the object deleted) when the registry is full.
HANDLE16 RegisterResource(ResourceObject* object) {
  HANDLE16 handle = RegisterHandle(HandleKind::kResource, object);
  if (handle == 0) delete object;
  return handle;
}

// A cursor or icon of the program's resources; 0 when there is no such picture.
HANDLE16 PictureResource(const char* folder, const std::string& name, ResourceKind kind) {
  // Unlike the system pictures these are not shared: each call makes a new object with its own
  // handle.
  QImage picture = LoadPictureResource(folder, name);
  if (picture.isNull()) return 0;
  auto* object = new ResourceObject();
  object->kind = kind;
  object->picture = picture;
  return RegisterResource(object);
}

}  // namespace

ResourceObject* MakeStockResource(HANDLE16 handle) {
  StockKind stockKind;
  uintptr_t id = 0;
  if (!StockResourceOf(handle, &stockKind, &id)) return nullptr;
  auto* object = new ResourceObject();
  object->stock = true;
  if (stockKind == StockKind::kCursor) {
    object->kind = ResourceKind::kCursor;
    object->shape = SystemCursorShape(id);
  } else {
    object->kind = ResourceKind::kIcon;
    object->picture = ApplicationIconPicture();
  }
  RebindHandle(handle, HandleKind::kResource, object);
  return object;
}

void MoveFocus(HWND hwnd, bool fromWidget) {
  InputState& input = Input();
  if (hwnd && !IsWindow(hwnd)) return;
  HWND old = input.focus;
  if (hwnd == old) return;
  input.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  if (input.focus != hwnd) return;  // moved again while the old window let go
  if (HWND top = TopLevelOf(hwnd)) input.active = top;
  if (hwnd) SendMessage(hwnd, WM_SETFOCUS, old, 0);
  if (!fromWidget && input.focus == hwnd) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (record && QtState(record).widget) QtState(record).widget->setFocus(Qt::OtherFocusReason);
  }
}

// Only clears the record and leaves the widget alone; a capture held by another window is kept.
void CaptureLost(HWND hwnd) {
  if (Input().capture == hwnd) Input().capture = 0;
}

// Drops what refers to a window without sending it focus messages. Its typed characters go too, as
// they could otherwise reach a later window with the same handle.
void ForgetWindowFocus(HWND hwnd) {
  InputState& input = Input();
  if (input.focus == hwnd) input.focus = 0;
  if (input.active == hwnd) input.active = 0;
  if (input.capture == hwnd) ReleaseCapture();
  std::erase_if(input.typed, [hwnd](const TypedChar& t) { return t.hwnd == hwnd; });
}

void StartFocusTracking() { TrackQtFocus(); }

// Returns 0 for a key without a counterpart, and PostKeyMessage then posts nothing. Letters,
// digits and function keys are mapped by their distance from the first of the range: Key_F3 gives
// VK_F1 + 2.
UINT VirtualKeyOf(const QKeyEvent* event) {
  int key = event->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and Shift has to be read
    // from the key state.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    default: return 0;
  }
}

WPARAM MouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM state = 0;
  if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
  if (buttons & Qt::RightButton) state |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) state |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
  return state;
}

bool PostKeyMessage(HWND hwnd, const QKeyEvent* event, bool down) {
  UINT vk = VirtualKeyOf(event);
  if (vk == 0) return false;
  InputState& input = Input();
  if (down) {
    input.keysDown.insert(vk);
  } else {
    input.keysDown.erase(vk);
  }
  bool alt = (event->modifiers() & Qt::AltModifier) && vk != VK_MENU;
  UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM flags = 1;  // repeat count
  if (alt) flags |= LPARAM{1} << 29;
  if (!down) flags |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  if (down) {
    std::string text;
    if (AnsiTextChecked(event->text(), &text, nullptr) && text.size() == 1 && text[0] != 0) {
      input.typed.push_back(TypedChar{hwnd, vk, text[0]});
      if (input.typed.size() > 64) input.typed.pop_front();
    }
  }
  return PostMessage(hwnd, message, vk, flags);
}

// Searches from the oldest entry and removes the match, so repeated presses of one key give their
// characters in the order typed. Returns 0 for a key that stands for no character.
char TakeTypedChar(HWND hwnd, UINT vk) {
  InputState& input = Input();
  for (auto it = input.typed.begin(); it != input.typed.end(); ++it) {
    if (it->hwnd == hwnd && it->vk == vk) {
      char ch = it->ch;
      input.typed.erase(it);
      return ch;
    }
  }
  // Keys posted by the program itself: the plain characters they stand for.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  // Virtual key codes of letters are the capitals: without Shift, 65 becomes 65 - 65 + 97 = 97,
  // which is 'a'.
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) return static_cast<char>(vk);
  if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB) {
    return static_cast<char>(vk);
  }
  return 0;
}

QCursor QtCursorOf(HCURSOR cursor) {
  ResourceObject* object = LookupResource(cursor, ResourceKind::kCursor);
  if (!object) return QCursor(Qt::ArrowCursor);
  if (!object->picture.isNull()) {
    QPixmap pixmap = QPixmap::fromImage(object->picture);
    // The hot spot is the middle of the picture, (16, 16) for one of 32 by 32.
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
  }
  return QCursor(object->shape);
}

}  // namespace detail

using detail::FindWindowRecord;
using detail::WindowRecord;

// Returns the window that had the focus before, also when the handle is invalid and nothing
// changes. Tracking starts before the move, so later changes by Qt are followed from then on.
HWND SetFocus(HWND hwnd) {
  HWND old = detail::Input().focus;
  if (hwnd != 0 && !IsWindow(hwnd)) return old;
  detail::TrackQtFocus();
  detail::MoveFocus(hwnd, false);
  return old;
}

HWND GetFocus() { return detail::Input().focus; }

HWND GetActiveWindow() {
  detail::InputState& input = detail::Input();
  // A window that has since been destroyed is cleared when the value is read.
  if (!IsWindow(input.active)) input.active = 0;
  return input.active;
}

HWND SetActiveWindow(HWND hwnd) {
  detail::InputState& input = detail::Input();
  HWND old = input.active;
  HWND top = detail::TopLevelOf(hwnd);
  if (!top) return old;
  input.active = top;
  if (WindowRecord* record = FindWindowRecord(top); record && QtState(record).widget) {
    QtState(record).widget->activateWindow();
  }
  if (old != top) {
    if (old) SendMessage(old, WM_ACTIVATE, 0, top);
    SendMessage(top, WM_ACTIVATE, 1, old);
  }
  return old;
}

HWND SetCapture(HWND hwnd) {
  detail::InputState& input = detail::Input();
  HWND old = input.capture;
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return old;
  if (old && old != hwnd) ReleaseCapture();
  input.capture = hwnd;
  if (QtState(record).widget && QtState(record).widget->isVisible()) QtState(record).widget->grabMouse();
  return old;
}

bool ReleaseCapture() {
  detail::InputState& input = detail::Input();
  HWND old = input.capture;
  input.capture = 0;
  if (WindowRecord* record = FindWindowRecord(old); record && QtState(record).widget) {
    QtState(record).widget->releaseMouse();
  }
  return true;
}

HWND GetCapture() { return detail::Input().capture; }

int16_t GetKeyState(int virtualKey) {
  // The top bit makes the result negative, so callers test for a value below 0, as TakeTypedChar
  // does.
  constexpr int16_t kDown = static_cast<int16_t>(0x8000);
  UINT vk = static_cast<UINT>(virtualKey);
  // Modifiers and mouse buttons come from Qt, which knows them even when no key event reached this
  // layer. Other keys, and all keys without a GUI application, come from the set PostKeyMessage
  // keeps.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    Qt::KeyboardModifiers modifiers = app->queryKeyboardModifiers();
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (vk) {
      case VK_SHIFT: return (modifiers & Qt::ShiftModifier) ? kDown : 0;
      case VK_CONTROL: return (modifiers & Qt::ControlModifier) ? kDown : 0;
      case VK_MENU: return (modifiers & Qt::AltModifier) ? kDown : 0;
      case VK_LBUTTON: return (buttons & Qt::LeftButton) ? kDown : 0;
      case VK_RBUTTON: return (buttons & Qt::RightButton) ? kDown : 0;
      case VK_MBUTTON: return (buttons & Qt::MiddleButton) ? kDown : 0;
      default: break;
    }
  }
  return detail::Input().keysDown.count(vk) ? kDown : 0;
}

int16_t GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

bool GetCursorPos(POINT* point) {
  if (!point) return false;
  *point = POINT{};
  // Without a GUI application the call still succeeds and reports (0, 0).
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  QPoint p = QCursor::pos();
  point->x = p.x();
  point->y = p.y();
  return true;
}

HCURSOR LoadCursor(HINSTANCE, const std::string& name) {
  return detail::PictureResource("cursors", name, detail::ResourceKind::kCursor);
}

// Cursor 0 lifts the override, unless the show count keeps the cursor hidden.
HCURSOR SetCursor(HCURSOR cursor) {
  detail::InputState& input = detail::Input();
  HCURSOR old = input.cursor;
  input.cursor = cursor;
  detail::ApplyCursor();
  return old;
}

HCURSOR GetCursor() { return detail::Input().cursor; }

int ShowCursor(bool show) {
  detail::InputState& input = detail::Input();
  // Calls are counted, not switched: after two calls with false the count is -2, and it takes two
  // with true to show the cursor again.
  input.showCount += show ? 1 : -1;
  detail::ApplyCursor();
  return input.showCount;
}

bool DestroyCursor(HCURSOR cursor) {
  detail::ResourceObject* object = detail::LookupResource(cursor, detail::ResourceKind::kCursor);
  if (!object || object->stock) return false;
  // The current cursor is reset while its object still exists, so that no override built from it
  // remains and the state keeps no handle to a deleted object.
  if (detail::Input().cursor == cursor) SetCursor(0);
  ReleaseHandle(cursor);
  delete object;
  return true;
}

HICON LoadIcon(HINSTANCE, const std::string& name) {
  return detail::PictureResource("icons", name, detail::ResourceKind::kIcon);
}

}  // namespace platform
