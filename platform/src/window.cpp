/*
 * Keeps a table of window classes and one heap record per window, and delivers messages by calling
 * window procedures directly. CreateWindow copies a registered class into a new record, gives it a
 * handle and sends the creation messages; DestroyWindow sends the closing ones and frees the
 * record. Records are looked up by handle, so a handle that is no longer valid leads to a zero,
 * empty or false result. Window text travels through messages, which lets a window procedure
 * answer for it, and DefWindowProc supplies the plain storage.
 */
#include "platform/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "platform/handles.h"

namespace platform {
namespace {

// Folds class names so that "Edit" and "EDIT" are one class. The lambda takes unsigned char
// because toupper is undefined for negative values.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The class is held as a copy, so unregistering it does not disturb living windows. Parent and
// children are handles, not pointers, and are looked up at each use.
struct WindowRecord {
  HWND handle = 0;
  WNDCLASS cls;
  WNDPROC proc = nullptr;
  uint32_t style = 0;
  HWND parent = 0;
  HANDLE16 id = 0;
  std::string text;
  std::vector<uint8_t> extra;
  std::vector<HWND> children;
  void* userData = nullptr;
  bool destroying = false;
};

struct WindowState {
  std::map<std::string, WNDCLASS> classes;  // by upper-case name
};

WindowState& State() {
  static WindowState* state = new WindowState();
  return *state;
}

WindowRecord* Find(HWND hwnd) { return LookupAs<WindowRecord>(hwnd, HandleKind::kWindow); }

}  // namespace

// The first registration of a name stands: emplace does not overwrite, and a duplicate gives
// false.
bool RegisterClass(const WNDCLASS& wc) {
  std::string key = Upper(wc.lpszClassName);
  if (key.empty() || !wc.lpfnWndProc) return false;
  return State().classes.emplace(key, wc).second;
}

bool UnregisterClass(const std::string& className) {
  return State().classes.erase(Upper(className)) > 0;
}

// A null out only asks whether the class exists.
bool GetClassInfo(const std::string& className, WNDCLASS* out) {
  auto it = State().classes.find(Upper(className));
  if (it == State().classes.end()) return false;
  if (out) *out = it->second;
  return true;
}

HWND CreateWindow(const std::string& className, const std::string& windowName, uint32_t style,
                  int, int, int, int, HWND parent, HANDLE16 menuOrId, HANDLE16,
                  void* lpParam) {
  WNDCLASS cls;
  if (!GetClassInfo(className, &cls)) return 0;
  auto* record = new WindowRecord();
  record->cls = cls;
  record->proc = cls.lpfnWndProc;
  record->style = style;
  record->parent = Find(parent) ? parent : 0;
  record->id = menuOrId;
  record->text = windowName;
  // A negative count is raised to 0 before the cast, which would otherwise make it a huge size.
  record->extra.assign(static_cast<size_t>(std::max(cls.cbWndExtra, 0)), 0);
  HWND hwnd = RegisterHandle(HandleKind::kWindow, record);
  if (hwnd == 0) {
    delete record;
    return 0;
  }
  record->handle = hwnd;
  // The window is linked to its parent before the first message, so its procedure already runs
  // with a complete record.
  if (WindowRecord* p = Find(record->parent)) p->children.push_back(hwnd);
  LPARAM createParam = reinterpret_cast<LPARAM>(lpParam);
  // Either message can refuse the window, the first with 0, the second with -1. The procedure then
  // still receives WM_DESTROY and WM_NCDESTROY and must cope with a half-made window.
  if (SendMessage(hwnd, WM_NCCREATE, 0, createParam) == 0 ||
      SendMessage(hwnd, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  return hwnd;
}

// WM_DESTROY reaches a window before its children go, WM_NCDESTROY after they are gone. The record
// stays valid through both.
bool DestroyWindow(HWND hwnd) {
  WindowRecord* record = Find(hwnd);
  // The flag stops a second run when a procedure calls DestroyWindow on its own window while it is
  // being destroyed.
  if (!record || record->destroying) return false;
  record->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // Works on a copy because each child removes itself from record->children.
  std::vector<HWND> children = record->children;
  for (HWND child : children) DestroyWindow(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  if (WindowRecord* p = Find(record->parent)) {
    p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd),
                      p->children.end());
  }
  // The handle goes first, so no lookup can return the deleted record.
  ReleaseHandle(hwnd);
  delete record;
  return true;
}

bool IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = Find(hwnd);
  if (!record || !record->proc) return 0;
  // The record is not touched after this call, since the procedure may have destroyed the window.
  return record->proc(hwnd, msg, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = Find(hwnd);
  if (!record) return 0;
  switch (msg) {
    case WM_NCCREATE:
      // CreateWindow takes 0 as a refusal, so the default has to be non-zero.
      return 1;
    case WM_SETTEXT:
      record->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(record->text.size());
    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0) return 0;
      // wParam is the buffer size including the terminator: "Hello" into 4 bytes copies "Hel" and
      // returns 3. The test above keeps a size of 0 from wrapping around here.
      size_t n = std::min(record->text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), record->text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default:
      return 0;
  }
}

std::string GetClassName(HWND hwnd) {
  WindowRecord* record = Find(hwnd);
  return record ? record->cls.lpszClassName : std::string();
}

HWND GetParent(HWND hwnd) {
  WindowRecord* record = Find(hwnd);
  return record ? record->parent : 0;
}

uint32_t GetWindowStyle(HWND hwnd) {
  WindowRecord* record = Find(hwnd);
  return record ? record->style : 0;
}

// True means the window exists, not that its procedure kept the text.
bool SetWindowText(HWND hwnd, const std::string& text) {
  if (!IsWindow(hwnd)) return false;
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return true;
}

std::string GetWindowText(HWND hwnd) {
  if (!IsWindow(hwnd)) return {};
  LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
  // One byte more than the length leaves room for the terminator, which the final resize cuts off.
  std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  LRESULT got = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
  return text;
}

namespace {
// The whole value must fit: with 4 extra bytes a word may start at 0 to 2, a long only at 0.
template <typename T>
bool ExtraSlot(WindowRecord* record, int offset) {
  return record && offset >= 0 && static_cast<size_t>(offset) + sizeof(T) <= record->extra.size();
}
}  // namespace

uint16_t GetWindowWord(HWND hwnd, int offset) {
  WindowRecord* record = Find(hwnd);
  if (!ExtraSlot<uint16_t>(record, offset)) return 0;
  const uint8_t* p = &record->extra[static_cast<size_t>(offset)];
  // Bytes are stored low first whatever the host's order: 0x1234 lies as 34 12.
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint16_t SetWindowWord(HWND hwnd, int offset, uint16_t value) {
  WindowRecord* record = Find(hwnd);
  if (!ExtraSlot<uint16_t>(record, offset)) return 0;
  uint16_t old = GetWindowWord(hwnd, offset);
  uint8_t* p = &record->extra[static_cast<size_t>(offset)];
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  return old;
}

int32_t GetWindowLong(HWND hwnd, int offset) {
  WindowRecord* record = Find(hwnd);
  if (!ExtraSlot<int32_t>(record, offset)) return 0;
  return static_cast<int32_t>(GetWindowWord(hwnd, offset) |
                              (static_cast<uint32_t>(GetWindowWord(hwnd, offset + 2)) << 16));
}

// All four bytes are checked before either half is written, so a bad offset changes nothing.
// 0x12345678 is stored as the words 0x5678 and 0x1234.
int32_t SetWindowLong(HWND hwnd, int offset, int32_t value) {
  WindowRecord* record = Find(hwnd);
  if (!ExtraSlot<int32_t>(record, offset)) return 0;
  int32_t old = GetWindowLong(hwnd, offset);
  SetWindowWord(hwnd, offset, static_cast<uint16_t>(value));
  SetWindowWord(hwnd, offset + 2, static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16));
  return old;
}

void* GetWindowUserData(HWND hwnd) {
  WindowRecord* record = Find(hwnd);
  return record ? record->userData : nullptr;
}

// The pointer is only stored; DestroyWindow does not free what it points to.
void SetWindowUserData(HWND hwnd, void* data) {
  if (WindowRecord* record = Find(hwnd)) record->userData = data;
}

// A caller that replaces the procedure keeps the returned one and passes messages on to it with
// CallWindowProc.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  WindowRecord* record = Find(hwnd);
  if (!record) return nullptr;
  WNDPROC old = record->proc;
  record->proc = proc;
  return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
  WindowRecord* record = Find(hwnd);
  return record ? record->proc : nullptr;
}

}  // namespace platform
