// Shared machinery of the standard controls.
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QToolTip>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "controls/controls_internal.h"
#include "gdi/gdi_internal.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "window/input_internal.h"

namespace platform {
namespace detail {
namespace {

// Keys of a control's widget that belong to the dialog manager become WM_KEYDOWN / WM_KEYUP
// messages of the control instead of acting on the widget.
class DialogKeyFilter : public QObject {
 public:
  // Returning true swallows the key, so the widget never sees it; false lets it through. Keys
  // without a virtual key code and widgets without a window go to Qt unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    HWND hwnd = WindowOfWidget(qobject_cast<QWidget*>(watched));
    UINT vk = VirtualKeyOf(key);
    if (!hwnd || vk == 0) return false;
    QtEntry entry;
    if (ControlWantsKey(hwnd, vk)) return false;
    PostKeyMessage(hwnd, key, event->type() == QEvent::KeyPress);
    return true;
  }
};

// One filter serves all controls because it holds no data. It is never deleted, so it outlives
// every widget it is installed on.
DialogKeyFilter* KeyFilter() {
  static auto* filter = new DialogKeyFilter();
  return filter;
}

// The detour through unsigned char is needed because tolower is undefined for negative values,
// which accented characters have where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

void RegisterControlClass(const char* name, WNDPROC proc) {
  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterStandardClass(wc, true);
}

// SendMessage returns only after the parent has handled the notification, and its handler may send
// messages back to the control. Callers should therefore bring their state up to date first. A
// control that is not a child window notifies nobody.
void NotifyParent(HWND control, UINT code) {
  WindowRecord* record = FindWindowRecord(control);
  if (!record || !record->IsChild()) return;
  SendMessage(record->parent, WM_COMMAND, record->id, MAKELPARAM(control, code));
}

void RealizeControl(HWND hwnd, QWidget* widget) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return;
  widget->installEventFilter(KeyFilter());
  // Key events go to the inner widget that has the focus, such as a combo box's line edit, so the
  // children need the filter too. Only children that exist now get it, so the widget must be fully
  // built before this call.
  for (QWidget* inner : widget->findChildren<QWidget*>()) inner->installEventFilter(KeyFilter());
  AttachWidget(record, widget);
  if (record->font) ApplyFontToWidget(record);
}

void ApplyParentColors(HWND hwnd, UINT ctlType) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !QtState(record).widget || !record->IsChild()) return;
  HDC dc = GetDC(hwnd);
  LRESULT answer = SendMessage(record->parent, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, ctlType));
  COLORREF text = GetTextColor(dc);
  ReleaseDC(hwnd, dc);
  auto brush = static_cast<HBRUSH>(answer);
  QColor background;
  if (brush == GetSysColorBrush(COLOR_WINDOW) || !BrushColorOf(brush, &background)) return;
  QWidget* widget = QtState(record).widget;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, QtColor(text));
  palette.setColor(QPalette::ButtonText, QtColor(text));
  widget->setPalette(palette);
  widget->setBackgroundRole(QPalette::Window);  // buttons fill with the Button role otherwise
  widget->setAutoFillBackground(true);
}

void ShowUnstorableCharacter(QWidget* field, const QString& character) {
  constexpr int kShownMs = 6000;
  QString note = QString::fromLatin1(kUnstorableCharacterNote).arg(character);
  QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), note, field, QRect(),
                     kShownMs);
}

// Asks the control through WM_GETDLGCODE. A single-line edit answers with DLGC_WANTARROWS, so it
// keeps VK_LEFT but not VK_TAB or VK_RETURN; DLGC_WANTALLKEYS keeps all of them, Esc included.
bool ControlWantsKey(HWND hwnd, UINT vk) {
  LRESULT code = SendMessage(hwnd, WM_GETDLGCODE, vk, 0);
  if (code & DLGC_WANTALLKEYS) return true;
  switch (vk) {
    case VK_TAB: return (code & DLGC_WANTTAB) != 0;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return (code & DLGC_WANTARROWS) != 0;
    case VK_RETURN:
    case VK_ESCAPE: return false;
    default: return true;
  }
}

bool HandleCommonMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return false;
  switch (msg) {
    case WM_SETFONT:
      record->font = static_cast<HFONT>(wParam);
      ApplyFontToWidget(record);
      if (lParam && QtState(record).widget) QtState(record).widget->update();
      *result = 0;
      return true;
    case WM_GETFONT:
      *result = record->font;
      return true;
    case WM_SETREDRAW:
      record->redraw = wParam != 0;
      if (QtState(record).widget) {
        QtState(record).widget->setUpdatesEnabled(record->redraw);
        if (record->redraw) QtState(record).widget->update();
      }
      *result = 0;
      return true;
    default:
      return false;
  }
}

// The buffer must have room for the text and its zero, one more than the length CB_GETLBTEXTLEN
// answers.
LRESULT CopyToBuffer(const std::string& text, LPARAM buffer) {
  if (buffer == 0) return LB_ERR;
  std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

LRESULT CopyToSizedBuffer(const std::string& text, WPARAM size, LPARAM buffer) {
  if (size == 0 || buffer == 0) return 0;
  // With size 4, "hello" gives n = 3: "hel" and a zero are written and 3 is answered. The test for
  // size 0 above keeps the subtraction from wrapping.
  size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
  reinterpret_cast<char*>(buffer)[n] = '\0';
  return static_cast<LRESULT>(n);
}

std::string TextParam(LPARAM lParam) {
  return lParam ? std::string(reinterpret_cast<const char*>(lParam)) : std::string();
}

// Compares byte by byte as unsigned values, so bytes above 127 come after the ASCII letters. When
// one text begins with the other, the shorter comes first: "ab" against "ABC" gives -1.
int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = Lower(a[i]);
    char y = Lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// With siblings A (WS_GROUP), B, C (WS_GROUP) and D, asking for B gives A and B. A window without
// a known parent is a group of its own.
std::vector<HWND> GroupOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->IsChild()) return {hwnd};
  WindowRecord* parent = FindWindowRecord(record->parent);
  if (!parent) return {hwnd};
  const std::vector<HWND>& siblings = parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), hwnd);
  if (at == siblings.end()) return {hwnd};
  auto start = at;
  while (start != siblings.begin() && !(GetWindowStyle(*start) & WS_GROUP)) --start;
  // Starts behind hwnd, so that its own WS_GROUP does not end the run it begins.
  auto end = at + 1;
  while (end != siblings.end() && !(GetWindowStyle(*end) & WS_GROUP)) ++end;
  return std::vector<HWND>(start, end);
}

SIZE DialogBaseUnitsOf(HFONT font) {
  if (!EnsureGuiForDrawing()) return SIZE{6, 13};
  QFontMetricsF metrics(QtFontOf(font));
  double letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // There are 52 letters, so dividing by 26 gives twice the average width, and adding 1 before
  // halving rounds it. A total of 338 gives 13, then 14 / 2 = 7.
  int x = (static_cast<int>(letters + 0.5) / 26 + 1) / 2;
  int y = static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
  return SIZE{std::max(x, 1), std::max(y, 1)};
}

bool ShowsSurface(const WindowRecord* record) {
  return QtState(record).surface && !QtState(record).surface->isNull();
}

}  // namespace detail

// The four Ctl3d calls do nothing and report success, so programs that check the answer carry on.
bool Ctl3dRegister(HINSTANCE) { return true; }
bool Ctl3dAutoSubclass(HINSTANCE) { return true; }
bool Ctl3dColorChange() { return true; }
bool Ctl3dUnregister(HINSTANCE) { return true; }

}  // namespace platform
