// Window classes and window records: creation, destruction, messages sent to procedures, texts,
// window and class words, related windows. Records need no Qt: the window layer is asked only
// for what a realized window needs (its widget, painting, standard controls).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/code_page.h"
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "qt_half.h"
#include "window/window_record.h"

namespace platform {
namespace detail {
namespace {

// Records share their ClassEntry with this map, so a change to a class is seen by its existing
// windows as well. A handle stays in the window list until DestroyWindow unlinks it, shortly
// before the handle is released.
struct WindowRegistry {
  std::map<std::string, std::shared_ptr<ClassEntry>> classes;  // by upper-case name
  std::vector<HWND> windows;                                   // creation order
  bool standardRegistered = false;
};

WindowRegistry& Registry() {
  static WindowRegistry* registry = new WindowRegistry();  // lives as long as the process
  return *registry;
}

// The classes the window layer registers itself ("#32770" is the dialog class).
bool IsStandardClassName(const std::string& upperName) {
  // Compared exactly, so the names here must be in capitals and callers must pass an upper-case
  // name.
  static const char* const kNames[] = {"BUTTON", "STATIC",    "EDIT",  "LISTBOX",
                                       "COMBOBOX", "SCROLLBAR", "#32770"};
  for (const char* name : kNames) {
    if (upperName == name) return true;
  }
  return false;
}

std::shared_ptr<ClassEntry> FindClass(const std::string& name) {
  std::string key = UpperCase(name);
  // Only a standard name brings in the window layer; a lookup of any other class works without Qt.
  if (IsStandardClassName(key)) EnsureStandardClasses();
  auto it = Registry().classes.find(key);
  return it == Registry().classes.end() ? nullptr : it->second;
}

// The first registration of a name wins: emplace leaves an existing entry alone and the result is
// false. Names differing only in case are the same class. An empty name or a missing procedure is
// refused.
bool AddClass(const WNDCLASS& wc, bool standard, bool nativeWidget) {
  std::string key = UpperCase(wc.lpszClassName);
  if (key.empty() || !wc.lpfnWndProc) return false;
  auto entry = std::make_shared<ClassEntry>();
  entry->wc = wc;
  // A negative byte count is taken as 0; the bytes start out zeroed.
  entry->extra.assign(static_cast<size_t>(std::max(wc.cbClsExtra, 0)), 0);
  entry->standard = standard;
  entry->nativeWidget = nativeWidget;
  return Registry().classes.emplace(key, std::move(entry)).second;
}

void Unlink(std::vector<HWND>& list, HWND hwnd) {
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// The screen's size; without the window layer the size it assumes without a screen.
int ScreenMetric(int index) {
  if (LoadedQtHalf()) return GetSystemMetrics(index);
  return index == SM_CXSCREEN ? 1024 : 768;
}

// Default placement of top-level windows created with CW_USEDEFAULT.
RECT DefaultTopLevelRect(int x, int y, int width, int height) {
  // CW_USEDEFAULT in x decides for both coordinates and in width for both sizes; y and height are
  // then ignored. With everything defaulted and a 1024 by 768 screen the size is 768 by 576, so
  // the rectangle is 40, 40, 808, 616.
  RECT r;
  r.left = x == CW_USEDEFAULT ? 40 : x;
  r.top = x == CW_USEDEFAULT ? 40 : y;
  int w = width == CW_USEDEFAULT ? ScreenMetric(SM_CXSCREEN) * 3 / 4 : width;
  int h = width == CW_USEDEFAULT ? ScreenMetric(SM_CYSCREEN) * 3 / 4 : height;
  r.right = r.left + std::max(w, 0);
  r.bottom = r.top + std::max(h, 0);
  return r;
}

// As for top-level windows, x and width decide for their pairs, but the defaults are the parent's
// client origin and an empty size.
RECT ChildRect(int x, int y, int width, int height) {
  RECT r;
  r.left = x == CW_USEDEFAULT ? 0 : x;
  r.top = x == CW_USEDEFAULT ? 0 : y;
  r.right = r.left + (width == CW_USEDEFAULT ? 0 : std::max(width, 0));
  r.bottom = r.top + (width == CW_USEDEFAULT ? 0 : std::max(height, 0));
  return r;
}

template <typename T>
bool ExtraSlot(const std::vector<uint8_t>& bytes, int offset) {
  // The sign is tested first: -1 turned into size_t plus 2 would wrap round to 1 and pass. With 4
  // extra bytes a word fits at offsets 0 to 2, a long only at 0.
  return offset >= 0 && static_cast<size_t>(offset) + sizeof(T) <= bytes.size();
}

// The low byte comes first whatever the host's byte order: 0x1234 is stored as 0x34, 0x12. The
// offset must have passed ExtraSlot, since nothing is checked here; the same holds for WriteWord.
uint16_t ReadWord(const std::vector<uint8_t>& bytes, int offset) {
  const uint8_t* p = &bytes[static_cast<size_t>(offset)];
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void WriteWord(std::vector<uint8_t>& bytes, int offset, uint16_t value) {
  uint8_t* p = &bytes[static_cast<size_t>(offset)];
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// The painting a window without a procedure of its own gets: erase and validate.
void DefaultPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
}

// The size counts the terminating zero, the result does not: "hello" with size 4 stores "hel" and
// a zero and returns 3. A size of 0 leaves no room even for the zero, so nothing is written.
LRESULT CopyTextOut(const std::string& text, WPARAM size, LPARAM buffer) {
  if (size == 0 || buffer == 0) return 0;
  size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
  reinterpret_cast<char*>(buffer)[n] = '\0';
  return static_cast<LRESULT>(n);
}

void SetRecordText(WindowRecord* record, LPARAM lParam) {
  // A null pointer clears the text.
  record->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  if (record->qt) LoadedQtHalf()->WindowTextChanged(record);
}

}  // namespace

std::string UpperCase(std::string text) {
  // The characters pass through unsigned char because toupper is undefined for negative values,
  // which bytes above 127 would be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

WindowRecord* FindWindowRecord(HWND hwnd) {
  return LookupAs<WindowRecord>(hwnd, HandleKind::kWindow);
}

// A copy, so callers may create and destroy windows while going through it; a handle in it can
// then be dead and needs a fresh lookup.
std::vector<HWND> AllWindows() { return Registry().windows; }

bool RegisterStandardClass(const WNDCLASS& wc, bool nativeWidget) {
  return AddClass(wc, true, nativeWidget);
}

void EnsureStandardClasses() {
  WindowRegistry& registry = Registry();
  if (registry.standardRegistered) return;
  // Set before the call, so that a lookup of a standard name during the registration does not
  // start it again.
  registry.standardRegistered = true;
  QtHalfNow().RegisterStandardClasses();
}

int BorderOf(const WindowRecord* record) {
  // Native widgets are left out, so their client area is the whole window, as ClientRectOf has it.
  return record->IsChild() && (record->style & WS_BORDER) && !record->cls->nativeWidget ? 1 : 0;
}

RECT ClientRectOf(const WindowRecord* record) {
  RECT r;
  if (record->cls->nativeWidget) {
    r.right = record->rect.Width();
    r.bottom = record->rect.Height();
    return r;
  }
  // A menu bar needs the window layer (menus are made there), so without it there is none.
  const QtHalf* half = LoadedQtHalf();
  int menuBar = half ? half->MenuBarHeight(record) : 0;
  int border = BorderOf(record);
  int width = record->rect.Width() - 2 * border;
  int height = record->rect.Height() - 2 * border - menuBar;
  // The vertical bar stands at the side and takes width, the horizontal one takes height. In a
  // window smaller than its border and bars the results would go below zero, hence the limits that
  // follow.
  if (record->vscroll.Shown()) width -= kScrollBarThickness;
  if (record->hscroll.Shown()) height -= kScrollBarThickness;
  r.right = std::max(width, 0);
  r.bottom = std::max(height, 0);
  return r;
}

}  // namespace detail

using detail::FindWindowRecord;
using detail::WindowRecord;

bool RegisterClass(const WNDCLASS& wc) {
  // A program's class never takes a standard class's name.
  if (detail::IsStandardClassName(detail::UpperCase(wc.lpszClassName))) {
    // With the standard classes registered first, AddClass finds the name taken and returns false.
    // Otherwise the program's class would get in and the standard one would be refused later.
    detail::EnsureStandardClasses();
  }
  return detail::AddClass(wc, false, false);
}

bool UnregisterClass(const std::string& className) {
  auto entry = detail::FindClass(className);
  // Live windows still use the class's procedure and extra bytes, so the class stays until the
  // last of them is destroyed.
  if (!entry || entry->standard || entry->liveWindows > 0) return false;
  return detail::Registry().classes.erase(detail::UpperCase(className)) > 0;
}

// A null out only asks whether the class exists. The copy includes changes made through
// SetClassWord.
bool GetClassInfo(const std::string& className, WNDCLASS* out) {
  auto entry = detail::FindClass(className);
  if (!entry) return false;
  if (out) *out = entry->wc;
  return true;
}

// Builds and links the record, realizes it, then lets the procedure accept or refuse it. The
// result is 0 for an unknown class, a child without a living parent, no free handle, a refusal, or
// a window destroyed by its own procedure on the way.
HWND CreateWindow(const std::string& className, const std::string& windowName, uint32_t style,
                  int x, int y, int width, int height, HWND parent, HANDLE16 menuOrId,
                  HANDLE16 instance, void* lpParam) {
  auto cls = detail::FindClass(className);
  if (!cls) return 0;
  bool child = (style & WS_CHILD) != 0;
  if (child && !FindWindowRecord(parent)) return 0;
  auto* record = new WindowRecord();
  record->cls = cls;
  record->proc = cls->wc.lpfnWndProc;
  // Visibility is left out until the end, so that ShowWindow sees a change from hidden to visible
  // and sends WM_SHOWWINDOW.
  record->style = style & ~WS_VISIBLE;
  record->instance = instance;
  record->text = windowName;
  record->extra.assign(static_cast<size_t>(std::max(cls->wc.cbWndExtra, 0)), 0);
  if (child) {
    record->parent = parent;
    // The same argument is a control's id in a child window and a menu handle in a top-level one.
    record->id = menuOrId;
    record->rect = detail::ChildRect(x, y, width, height);
  } else {
    // Unlike a child's parent, an owner that is no window is simply dropped and the creation goes
    // on.
    record->owner = FindWindowRecord(parent) ? parent : 0;
    record->rect = detail::DefaultTopLevelRect(x, y, width, height);
  }
  HWND hwnd = RegisterHandle(HandleKind::kWindow, record);
  if (hwnd == 0) {
    // Nothing refers to the record yet, so deleting it is enough; from here on only DestroyWindow
    // may take it apart.
    delete record;
    return 0;
  }
  record->handle = hwnd;
  cls->liveWindows++;
  detail::Registry().windows.push_back(hwnd);
  if (WindowRecord* p = FindWindowRecord(record->parent)) p->children.push_back(hwnd);
  if (WindowRecord* o = FindWindowRecord(record->owner)) o->owned.push_back(hwnd);
  if (!child) {
    if (menuOrId != 0) {
      // A menu passed in goes before the menu named by the class.
      record->menu = menuOrId;
    } else if (!cls->wc.lpszMenuName.empty()) {
      record->menu = LoadMenu(instance, cls->wc.lpszMenuName);
    }
  }
  const detail::QtHalf* half = detail::LoadedQtHalf();
  // Done before the first message, so that children created in WM_CREATE find their parent's
  // widget. Classes with a native widget are not realized here.
  if (half && half->GuiAvailable() && !cls->nativeWidget) half->RealizeWindow(record);

  LPARAM createParam = reinterpret_cast<LPARAM>(lpParam);
  // WM_NCCREATE refuses with 0 and WM_CREATE with -1; after the first refusal WM_CREATE is not
  // sent. The clean-up goes through DestroyWindow, so a refused window still receives WM_DESTROY
  // and WM_NCDESTROY.
  if (SendMessage(hwnd, WM_NCCREATE, 0, createParam) == 0 ||
      SendMessage(hwnd, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  // This test has to come before the record is used again, because DestroyWindow deletes it.
  if (!IsWindow(hwnd)) return 0;  // the procedure destroyed it
  RECT client = detail::ClientRectOf(record);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(record->rect.left, record->rect.top));
  // The caller's style is asked, since the record's copy had WS_VISIBLE removed.
  if ((style & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : 0;
}

// Takes a window down with all it owns and contains. The handle stays valid while the procedure
// gets its last messages, so it can still read texts and extra bytes there; the record goes only
// after everything that refers to it has been unlinked.
bool DestroyWindow(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || record->destroying) return false;
  // A second call for the same window, for instance from its WM_DESTROY handler, now returns false
  // instead of starting over.
  record->destroying = true;
  if (record->Visible()) ShowWindow(hwnd, SW_HIDE);
  // Each destroyed window unlinks itself from this record's list, so the loops over owned windows
  // and children run on copies.
  for (HWND owned : std::vector<HWND>(record->owned)) DestroyWindow(owned);
  // The children still exist during WM_DESTROY, so the procedure can read their contents; by
  // WM_NCDESTROY they have been destroyed.
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : std::vector<HWND>(record->children)) DestroyWindow(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  const detail::QtHalf* half = detail::LoadedQtHalf();
  if (half) half->WindowDestroyed(hwnd);
  if (WindowRecord* p = FindWindowRecord(record->parent)) detail::Unlink(p->children, hwnd);
  if (WindowRecord* o = FindWindowRecord(record->owner)) detail::Unlink(o->owned, hwnd);
  detail::Unlink(detail::Registry().windows, hwnd);
  // The window owns its menu, whether passed to CreateWindow or loaded for the class, so a program
  // must not go on using it afterwards.
  if (record->menu != 0 && !record->IsChild()) DestroyMenu(record->menu);
  record->cls->liveWindows--;
  if (half) half->ReleaseWindowState(record);
  // Released before the delete, so that no lookup can return a pointer to a deleted record.
  ReleaseHandle(hwnd);
  delete record;
  if (half) half->DeleteDiscardedWidgets();
  return true;
}

bool IsWindow(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr; }

// Calls the window's procedure directly and waits for its result. The procedure may destroy any
// window, so a record pointer held across this call must be looked up again. The result 0 can also
// mean that there is no such window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->proc) return 0;
  return record->proc(hwnd, msg, wParam, lParam);
}

// Lets a replacement procedure pass messages on to the one SetWindowProc returned; the handle is
// not checked here.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  switch (msg) {
    case WM_NCCREATE:
      // CreateWindow takes 0 as a refusal. WM_CREATE can fall through to the default 0, since only
      // -1 refuses there.
      return 1;
    case WM_SETTEXT:
      detail::SetRecordText(record, lParam);
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(record->text.size());
    case WM_GETTEXT:
      return detail::CopyTextOut(record->text, wParam, lParam);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are not part of it: 0xF063 is masked to 0xF060, SC_CLOSE.
      // Going through WM_CLOSE lets the procedure keep the window open.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT:
      // Even a window that draws nothing has to validate, or its WM_PAINT would stay due.
      detail::DefaultPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return detail::QtHalfNow().EraseBackground(hwnd, static_cast<HDC>(wParam)) ? 1 : 0;
    case WM_SETREDRAW:
      record->redraw = wParam != 0;
      // What changed while redrawing was off may not be on the screen, so the whole window is
      // painted again.
      if (record->redraw) InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_CTLCOLOR:
      return static_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default:
      return 0;
  }
}

// The name as it was registered, not the upper-case key.
std::string GetClassName(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? record->cls->wc.lpszClassName : std::string();
}

// For a top-level window this is the owner; use IsChild on the record where the difference
// matters.
HWND GetParent(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  return record->IsChild() ? record->parent : record->owner;
}

uint32_t GetWindowStyle(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? record->style : 0;
}

uint32_t SetWindowStyle(HWND hwnd, uint32_t style) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  uint32_t old = record->style;
  // These bits mirror state kept elsewhere too, such as the widget's, so they change only through
  // ShowWindow and EnableWindow, and WS_CHILD not at all. Passing 0 for a visible window with a
  // border removes the border and leaves it visible.
  constexpr uint32_t kStateBits = WS_VISIBLE | WS_DISABLED | WS_CHILD;
  record->style = (style & ~kStateBits) | (old & kStateBits);
  return old;
}

// Sent as a message so that a procedure can handle its text itself; its answer is ignored and true
// only means the window existed. The text ends at its first zero byte.
bool SetWindowText(HWND hwnd, const std::string& text) {
  if (!IsWindow(hwnd)) return false;
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return true;
}

int GetWindowTextLength(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(std::max<LRESULT>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 0));
}

std::string GetWindowText(HWND hwnd) {
  if (!IsWindow(hwnd)) return {};
  // One more than the length, because WM_GETTEXT counts the terminating zero: for "OK" the buffer
  // has 3 bytes and the answer is 2.
  std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
  LRESULT got = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // A program's procedure may answer with anything, so the result is held between 0 and the text
  // length before it is used as a size.
  text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, text.size() - 1)));
  return text;
}

int GetWindowText(HWND hwnd, char* buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  if (!IsWindow(hwnd)) {
    buffer[0] = '\0';
    return 0;
  }
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetDlgCtrlID(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && record->IsChild() ? record->id : 0;
}

// Goes up through the parents, so grandchildren count too. It ends at the first top-level window:
// owned windows are not children, nor is a window its own child.
bool IsChild(HWND parent, HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  while (record && record->IsChild()) {
    if (record->parent == parent) return true;
    record = FindWindowRecord(record->parent);
  }
  return false;
}

uint16_t GetWindowWord(HWND hwnd, int offset) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  switch (offset) {
    // A top-level window has no id, so its menu handle is given in that place.
    case GWW_ID: return record->IsChild() ? record->id : record->menu;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_HINSTANCE: return record->instance;
    default: break;
  }
  if (!detail::ExtraSlot<uint16_t>(record->extra, offset)) return 0;
  return detail::ReadWord(record->extra, offset);
}

uint16_t SetWindowWord(HWND hwnd, int offset, uint16_t value) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  if (offset == GWW_ID) {
    uint16_t old = record->id;
    record->id = value;
    return old;
  }
  // An offset outside the extra bytes changes nothing and gives 0, which a caller cannot tell from
  // an old value of 0.
  if (!detail::ExtraSlot<uint16_t>(record->extra, offset)) return 0;
  uint16_t old = detail::ReadWord(record->extra, offset);
  detail::WriteWord(record->extra, offset, value);
  return old;
}

int32_t GetWindowLong(HWND hwnd, int offset) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  if (offset == GWL_STYLE) return static_cast<int32_t>(record->style);
  if (!detail::ExtraSlot<int32_t>(record->extra, offset)) return 0;
  // The low word lies first: 0x00010002 is stored as the words 2 and 1. The high word is made
  // unsigned before the shift, since 0x8000 and above would not fit a signed int.
  return static_cast<int32_t>(detail::ReadWord(record->extra, offset) |
                              (static_cast<uint32_t>(detail::ReadWord(record->extra, offset + 2))
                               << 16));
}

int32_t SetWindowLong(HWND hwnd, int offset, int32_t value) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  if (offset == GWL_STYLE) {
    // Takes the same path as SetWindowStyle, so the visible, disabled and child bits stay as they
    // are here too.
    return static_cast<int32_t>(SetWindowStyle(hwnd, static_cast<uint32_t>(value)));
  }
  if (!detail::ExtraSlot<int32_t>(record->extra, offset)) return 0;
  int32_t old = GetWindowLong(hwnd, offset);
  detail::WriteWord(record->extra, offset, static_cast<uint16_t>(value));
  detail::WriteWord(record->extra, offset + 2,
                    static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16));
  return old;
}

void* GetWindowUserData(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? record->userData : nullptr;
}

void SetWindowUserData(HWND hwnd, void* data) {
  if (WindowRecord* record = FindWindowRecord(hwnd)) record->userData = data;
}

uint16_t GetClassWord(HWND hwnd, int offset) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  const WNDCLASS& wc = record->cls->wc;
  switch (offset) {
    case GCW_HBRBACKGROUND: return wc.hbrBackground;
    case GCW_HCURSOR: return wc.hCursor;
    case GCW_HICON: return wc.hIcon;
    case GCW_STYLE: return wc.style;
    default: break;
  }
  if (!detail::ExtraSlot<uint16_t>(record->cls->extra, offset)) return 0;
  return detail::ReadWord(record->cls->extra, offset);
}

// The value belongs to the class, so it changes for all its windows at once, not only for hwnd.
uint16_t SetClassWord(HWND hwnd, int offset, uint16_t value) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  WNDCLASS& wc = record->cls->wc;
  uint16_t* field = nullptr;
  switch (offset) {
    case GCW_HBRBACKGROUND: field = &wc.hbrBackground; break;
    case GCW_HCURSOR: field = &wc.hCursor; break;
    case GCW_HICON: field = &wc.hIcon; break;
    case GCW_STYLE: field = &wc.style; break;
    default: break;
  }
  if (field) {
    uint16_t old = *field;
    *field = value;
    // Existing widgets show the cursor and the background, so they have to follow; a new icon or
    // style is only stored here.
    if (offset == GCW_HCURSOR || offset == GCW_HBRBACKGROUND) {
      if (const detail::QtHalf* half = detail::LoadedQtHalf()) {
        half->ClassLookChanged(record->cls.get());
      }
    }
    return old;
  }
  if (!detail::ExtraSlot<uint16_t>(record->cls->extra, offset)) return 0;
  uint16_t old = detail::ReadWord(record->cls->extra, offset);
  detail::WriteWord(record->cls->extra, offset, value);
  return old;
}

// Replaces the procedure of this window alone; later windows of the class still start with the
// class's own. Keep the result to pass messages on with CallWindowProc.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return nullptr;
  WNDPROC old = record->proc;
  record->proc = proc;
  return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? record->proc : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  if (relation == GW_CHILD) return record->children.empty() ? 0 : record->children.front();
  if (relation == GW_OWNER) return record->IsChild() ? 0 : record->owner;
  std::vector<HWND> siblings;
  // A child's siblings are its parent's children; a top-level window's are all top-level windows,
  // whoever owns them. Both lists are filled in creation order, and BringWindowToTop does not
  // reorder them, so first and next do not tell the stacking on the screen.
  if (WindowRecord* p = FindWindowRecord(record->parent); p && record->IsChild()) {
    siblings = p->children;
  } else {
    for (HWND w : detail::Registry().windows) {
      if (WindowRecord* r = FindWindowRecord(w); r && !r->IsChild()) siblings.push_back(w);
    }
  }
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 < siblings.end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it > siblings.begin() ? *(it - 1) : 0;
    default: return 0;
  }
}

}  // namespace platform
