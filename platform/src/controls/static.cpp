// The "STATIC" class: texts, icons, rectangles and frames. A static that is drawn on through its
// device context (the busy window's animation area) shows that drawing.
#include <QPainter>

#include "controls/controls_internal.h"
#include "gdi/gdi_internal.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "window/resource_internal.h"

namespace platform::detail {
namespace {

// Draws texts, icons, filled rectangles and frames, choosing by the SS_ type that OnCreate takes
// from the window style. StaticState holds that type and the icon, while the text stays in the
// window record and is read afresh at each paint. StaticWidget does the painting and looks up
// record and state by handle, so it draws nothing once either is gone. A new text therefore only
// needs a repaint, which StaticProc requests after the default handling has run.
struct StaticState {
  uint32_t type = SS_LEFT;
  HICON icon = 0;
};

StaticState* StateOf(HWND hwnd) { return ControlState<StaticState>(hwnd); }

// A rectangle and a frame of the same shade share one colour; the white types fall to the default,
// the window background colour.
QColor FrameColor(uint32_t type) {
  switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return QtColor(GetSysColor(COLOR_WINDOWFRAME));
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return QtColor(GetSysColor(COLOR_BTNSHADOW));
    default: return QtColor(GetSysColor(COLOR_WINDOW));
  }
}

class StaticWidget : public QWidget {
 public:
  StaticWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    // Mouse events pass through to the widget beneath, so a label never takes a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QtEntry entry;
    WindowRecord* record = FindWindowRecord(hwnd_);
    StaticState* state = StateOf(hwnd_);
    if (!record || !state) return;
    QPainter painter(this);
    // Drawing made through the device context takes precedence over whatever the type would show.
    if (ShowsSurface(record)) {
      painter.drawImage(0, 0, *QtState(record).surface);
      return;
    }
    switch (state->type) {
      case SS_BLACKRECT:
      case SS_GRAYRECT:
      case SS_WHITERECT:
        painter.fillRect(rect(), FrameColor(state->type));
        return;
      case SS_BLACKFRAME:
      case SS_GRAYFRAME:
      case SS_WHITEFRAME:
        painter.setPen(FrameColor(state->type));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height. For a 100
        // by 20 widget the shrunk 99 by 19 rectangle covers columns 0 to 99 and keeps the right
        // and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
      case SS_ICON:
        if (ResourceObject* icon = LookupResource(state->icon, ResourceKind::kIcon)) {
          painter.drawImage(0, 0, icon->picture);
        }
        return;
      default: break;
    }
    int flags = Qt::AlignTop;
    switch (state->type) {
      case SS_CENTER: flags |= Qt::AlignHCenter | Qt::TextWordWrap; break;
      case SS_RIGHT: flags |= Qt::AlignRight | Qt::TextWordWrap; break;
      case SS_SIMPLE:
      case SS_LEFTNOWORDWRAP: flags |= Qt::AlignLeft; break;
      default: flags |= Qt::AlignLeft | Qt::TextWordWrap; break;
    }
    // Unless SS_NOPREFIX is set, an '&' is not drawn but underlines the letter after it.
    if (!(record->style & SS_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    painter.setPen(isEnabled() ? palette().windowText().color() : palette().mid().color());
    painter.drawText(rect(), flags, QtText(record->text));
  }

 private:
  HWND hwnd_;
};

LRESULT OnCreate(HWND hwnd) {
  StaticState* state = CreateControlState<StaticState>(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  state->type = record->style & SS_TYPEMASK;
  if (state->type == SS_ICON) {
    // For an icon static the window text is the name of the icon resource.
    state->icon = LoadIcon(record->instance, record->text);
    if (state->icon) {
      // A loaded icon overrides the size asked for. This must come before RealizeControl, which
      // gives the widget the control's geometry.
      record->rect.right = record->rect.left + GetSystemMetrics(SM_CXICON);
      record->rect.bottom = record->rect.top + GetSystemMetrics(SM_CYICON);
    }
  }
  if (GuiAvailable()) {
    RealizeControl(hwnd, new StaticWidget(hwnd, ParentWidgetFor(record)));
    ApplyParentColors(hwnd, CTLCOLOR_STATIC);
  }
  return 0;
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (HandleCommonMessage(hwnd, msg, wParam, lParam, &common)) return common;
  switch (msg) {
    case WM_NCCREATE: return 1;
    case WM_CREATE: return OnCreate(hwnd);
    case WM_NCDESTROY: DeleteControlState<StaticState>(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      // The widget is null when no Qt application runs, hence the test.
      if (auto* widget = QtState(FindWindowRecord(hwnd)).widget.data()) widget->update();
      return result;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterStaticClass() { RegisterControlClass("STATIC", StaticProc); }

}  // namespace platform::detail
