// Realizing windows as widgets: the Qt application checks, attaching and discarding widgets, and
// the widget of windows whose class has its own procedure.
#include "window/window_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "gdi/gdi_internal.h"
#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/scroll_bars.h"
#include "window/input_internal.h"
#include "window/window_internal.h"

namespace platform::detail {
namespace {

// Ties window records to Qt widgets and carries traffic both ways. AttachWidget stores the
// window's handle in this property and the widget in the record's Qt state; from then on
// PlaceWidget and SyncScrollBars push the record's state to the widget, while the event handlers
// turn Qt events into posted or sent messages. Handlers keep only the handle and look the record
// up again, because a widget can outlive its window. A QtEntry marks code running inside a Qt
// callback, and DeleteDiscardedWidgets frees nothing while one exists.
constexpr const char* kHwndProperty = "k8hwnd";

// A depth rather than a flag: a message sent from one handler can make Qt call another before the
// first returns. The count then goes 1, 2, 1 and still reads as inside.
int g_qtEntries = 0;

// Allocated once and never freed, so no destructor deals with widgets during process exit. A
// QPointer turns null by itself when Qt deletes its widget first.
std::vector<QPointer<QWidget>>& Discarded() {
  static auto* discarded = new std::vector<QPointer<QWidget>>();
  return *discarded;
}


}  // namespace

QtEntry::QtEntry() { ++g_qtEntries; }
QtEntry::~QtEntry() { --g_qtEntries; }
bool InsideQtEntry() { return g_qtEntries > 0; }

// Setting an invalid QVariant removes the property, so WindowOfWidget no longer maps the widget to
// its old handle while it waits for deletion.
void DiscardWidget(QWidget* widget) {
  if (!widget) return;
  widget->setProperty(kHwndProperty, QVariant());
  widget->hide();
  // It stays where it is (a Qt handler of it may be running); the next safe point deletes it,
  // unless its parent's deletion took it first.
  Discarded().push_back(widget);
}

void DeleteDiscardedWidgets() {
  if (InsideQtEntry()) return;
  std::vector<QPointer<QWidget>> pending;
  // The list is emptied before anything is deleted, so a widget discarded during a deletion lands
  // in the shared list and not in the vector being walked. Deleting a parent also nulls the
  // QPointer of a child further on, and deleting null does nothing.
  pending.swap(Discarded());
  for (auto& widget : pending) delete widget.data();
}

// Widgets need a QApplication. The bare QGuiApplication that EnsureGuiForDrawing creates is enough
// for drawing, but leaves this false.
bool GuiAvailable() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool EnsureGuiForDrawing() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  // Qt allows one application object per process, so a plain QCoreApplication that already exists
  // rules out adding one for drawing.
  if (QCoreApplication::instance()) return false;
  // QGuiApplication keeps references to argc and argv, so both must live as long as it does; hence
  // the statics.
  static int argc = 3;
  static char arg0[] = "k8";
  static char arg1[] = "-platform";
  static char arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the process
  return true;
}

// A null result makes the new widget top-level. That also happens to a child whose parent has no
// widget yet, so parents must be realized before their children.
QWidget* ParentWidgetFor(const WindowRecord* record) {
  if (!record->IsChild()) return nullptr;  // owned windows stay top-level (see KeepAbove)
  WindowRecord* parent = FindWindowRecord(record->parent);
  return parent ? QtState(parent).widget.data() : nullptr;
}

// An owned window stays above its owner without being the owner's Qt child: disabling the owner
// (as a modal dialog does) must not disable the dialog with it.
void KeepAbove(QWidget* widget, const WindowRecord* record) {
  WindowRecord* owner = FindWindowRecord(record->owner);
  if (!owner || !QtState(owner).widget) return;
  QWidget* ownerWindow = QtState(owner).widget->window();
  // winId() forces the native window into being; before that windowHandle() may be null and there
  // is nothing to set the transient parent on.
  ownerWindow->winId();
  widget->winId();
  if (widget->windowHandle() && ownerWindow->windowHandle()) {
    widget->windowHandle()->setTransientParent(ownerWindow->windowHandle());
  }
}

// Walks upward so that an inner part of a control, such as a combo box's edit field, resolves to
// the control's window. The walk ends at the first top-level widget, so a popup without a handle
// gives 0 and not the window it was opened from.
HWND WindowOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant value = w->property(kHwndProperty);
    if (value.isValid()) return static_cast<HWND>(value.toUInt());
    if (w->isWindow()) break;
  }
  return 0;
}

QPoint ClientOffset(const WindowRecord* record) {
  int border = BorderOf(record);
  return QPoint(border, border + MenuBarHeight(record));
}

// Adds the position and client offset of each ancestor up to the top-level window, whose rectangle
// is already in screen coordinates. A borderless child at (10, 20) in a window at (100, 50) with a
// 25-pixel menu bar gives (110, 95).
POINT ClientOriginOnScreen(const WindowRecord* record) {
  QPoint offset = ClientOffset(record);
  POINT p{record->rect.left + offset.x(), record->rect.top + offset.y()};
  for (WindowRecord* r = record->IsChild() ? FindWindowRecord(record->parent) : nullptr; r;
       r = r->IsChild() ? FindWindowRecord(r->parent) : nullptr) {
    QPoint o = ClientOffset(r);
    p.x += r->rect.left + o.x();
    p.y += r->rect.top + o.y();
  }
  return p;
}

void RaiseWidget(QWidget* widget) {
  if (widget->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  widget->raise();
}

// A top-level window that would reach past the screen's free area is moved back onto it as far
// as its size allows (its top-left corner stays on the screen); its size stays as the program
// made it. True when it was moved.
bool KeepOnScreen(QRect* geometry) {
  // screenAt() is null when the centre lies on no screen; the window is then brought to the
  // primary one.
  QScreen* screen = QGuiApplication::screenAt(geometry->center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QRect free = screen->availableGeometry();
  QPoint at = geometry->topLeft();
  // The outer max lets the left edge win when the window is too wide. With a free area 1024 wide
  // from 0, a 400-wide window at 900 moves to 624; a 1200-wide one gets -176 from the min and is
  // put at 0. The + 1 is there because QRect::right() is the last pixel inside.
  at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - geometry->width())));
  at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - geometry->height())));
  if (at == geometry->topLeft()) return false;
  geometry->moveTopLeft(at);
  return true;
}

void PlaceWidget(WindowRecord* record) {
  QWidget* widget = QtState(record).widget;
  if (!widget) return;
  QRect geometry(record->rect.left, record->rect.top, record->rect.Width(), record->rect.Height());
  if (record->IsChild()) {
    if (WindowRecord* parent = FindWindowRecord(record->parent)) {
      // The record counts from the parent's client area, Qt from the parent widget's corner, so
      // the frame and menu bar have to be added.
      geometry.translate(ClientOffset(parent));
    }
  }
  // A combo box's rectangle includes its dropped-down list; the widget is the closed field.
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    geometry.setHeight(std::min(geometry.height(), combo->sizeHint().height()));
  }
  // The record is corrected before setGeometry, because the move and resize handlers compare the
  // widget with it. RECT's right and bottom lie one past the last pixel: left 30 and width 400
  // give right() 429 and a stored 430.
  if (!record->IsChild() && KeepOnScreen(&geometry)) {
    record->rect = RECT{geometry.left(), geometry.top(), geometry.right() + 1,
                        geometry.bottom() + 1};
  }
  if (widget->geometry() != geometry) widget->setGeometry(geometry);
  if (auto* ww = dynamic_cast<WindowWidget*>(widget)) ww->SyncScrollBars(record);
}

void ApplyFontToWidget(WindowRecord* record) {
  if (!QtState(record).widget) return;
  QFont font = QtFontOf(record->font);
  QtState(record).widget->setFont(font);
  for (QWidget* child : QtState(record).widget->findChildren<QWidget*>()) {
    // findChildren also returns widgets of child windows, which have fonts of their own. Only
    // inner parts that resolve to this window's handle are changed.
    if (WindowOfWidget(child) == record->handle) child->setFont(font);
  }
}

// The order matters. The record and the property come first, since the later steps find the widget
// through them. Window flags are set before KeepAbove because changing them can recreate the
// native window. Showing comes last, so the widget appears with its place, cursor and enabled
// state already set.
void AttachWidget(WindowRecord* record, QWidget* widget) {
  StartFocusTracking();
  QtState(record).widget = widget;
  widget->setProperty(kHwndProperty, static_cast<uint>(record->handle));
  if (!record->IsChild()) {
    widget->setWindowTitle(QtText(record->text));
    if (record->style & WS_POPUP) {
      Qt::WindowFlags flags = Qt::Dialog;
      // WS_CAPTION is a mask of more than one bit, so the whole mask is compared; WS_BORDER alone
      // does not make a title bar.
      if ((record->style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
      widget->setWindowFlags(flags);
    }
    AttachMenuBar(record);
    KeepAbove(widget, record);
  }
  widget->setCursor(QtCursorOf(record->cls->wc.hCursor));
  widget->setEnabled(record->Enabled());
  PlaceWidget(record);
  widget->setVisible(record->Visible());
}

QWidget* MakeWindowWidget(WindowRecord* record) {
  auto* widget = new WindowWidget(record->handle, ParentWidgetFor(record));
  AttachWidget(record, widget);
  return widget;
}

void ClassLookChanged(const ClassEntry* cls) {
  for (HWND hwnd : AllWindows()) {
    WindowRecord* record = FindWindowRecord(hwnd);
    // Records share their ClassEntry, so comparing pointers finds the windows of the class.
    // Windows not yet realized are skipped and get the cursor in AttachWidget.
    if (!record || record->cls.get() != cls || !QtState(record).widget) continue;
    QtState(record).widget->setCursor(QtCursorOf(cls->wc.hCursor));
    QtState(record).widget->update();
  }
}

void SyncWindowScrollBars(WindowRecord* record) {
  if (auto* ww = dynamic_cast<WindowWidget*>(QtState(record).widget.data())) ww->SyncScrollBars(record);
}

// ---- WindowWidget ----

WindowWidget::WindowWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
  // Promises Qt that paintEvent covers every pixel, so Qt does not clear the widget first. Each
  // path through paintEvent must therefore fill the whole rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking Qt reports moves only while a button is held, and WM_MOUSEMOVE would be
  // missing otherwise.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

QScrollBar* WindowWidget::MakeBar(Qt::Orientation orientation) {
  auto* bar = new QScrollBar(orientation, this);
  bar->setFocusPolicy(Qt::NoFocus);
  // Control 0 marks the bar as the window's own, which makes ProgramPosition ask for SB_HORZ or
  // SB_VERT.
  ConnectScrollBar(bar, hwnd_, orientation == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL, 0);
  return bar;
}

void WindowWidget::SyncScrollBars(const WindowRecord* record) {
  if (auto* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    bar->setGeometry(0, 0, width(), MenuBarHeight(record));
  }
  QRect area = rect().adjusted(0, MenuBarHeight(record), 0, 0);
  int border = BorderOf(record);
  area.adjust(border, border, -border, -border);
  const WindowScrollBar* states[2] = {&record->hscroll, &record->vscroll};
  QScrollBar** bars[2] = {&hbar_, &vbar_};
  for (int i = 0; i < 2; ++i) {
    const WindowScrollBar& state = *states[i];
    QScrollBar*& bar = *bars[i];
    if (!state.Shown()) {
      if (bar) bar->hide();
      continue;
    }
    if (!bar) bar = MakeBar(i == 0 ? Qt::Horizontal : Qt::Vertical);
    // With tracking on, setSliderPosition raises actionTriggered, which ConnectScrollBar would
    // send to the program as an SB_THUMBTRACK the user never made.
    QSignalBlocker block(bar);
    bar->setRange(state.min, state.max);
    // A page is an eighth of the range, at least 1: 0 to 100 gives 101 / 8 = 12, while 0 to 3
    // gives 0 and is raised to 1.
    bar->setPageStep(std::max(1, (state.max - state.min + 1) / 8));
    bar->setSliderPosition(state.pos);
    bar->setValue(state.pos);
    bar->show();
    bar->raise();
  }
  bool both = record->hscroll.Shown() && record->vscroll.Shown();
  // With both bars shown each stops one thickness short, so they do not overlap in the corner: in
  // an area 200 wide the horizontal bar gets 184.
  int corner = both ? kScrollBarThickness : 0;
  if (hbar_ && record->hscroll.Shown()) {
    hbar_->setGeometry(area.left(), area.bottom() + 1 - kScrollBarThickness,
                       area.width() - corner, kScrollBarThickness);
  }
  if (vbar_ && record->vscroll.Shown()) {
    vbar_->setGeometry(area.right() + 1 - kScrollBarThickness, area.top(), kScrollBarThickness,
                       area.height() - corner);
  }
}

bool WindowWidget::event(QEvent* event) {
  // Tab belongs to the window's procedure (and the dialog manager), not to Qt's focus chain.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt reports Shift+Tab as Key_Backtab. Returning true keeps both keys from QWidget::event,
    // which would move the focus.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void WindowWidget::paintEvent(QPaintEvent*) {
  QtEntry entry;
  QPainter painter(this);
  WindowRecord* record = FindWindowRecord(hwnd_);
  if (!record) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  painter.fillRect(rect(), BackgroundColorOf(record));
  if (QtState(record).surface && !QtState(record).surface->isNull()) {
    painter.drawImage(ClientOffset(record), *QtState(record).surface);
  }
  if (BorderOf(record)) {
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void WindowWidget::resizeEvent(QResizeEvent*) {
  QtEntry entry;
  WindowRecord* record = FindWindowRecord(hwnd_);
  if (!record) return;
  // The record already has this size when the program set it through PlaceWidget; then only the
  // bars are laid out and no WM_SIZE is sent from here.
  if (record->rect.Width() == width() && record->rect.Height() == height()) {
    SyncScrollBars(record);
    return;
  }
  // The user (or the window manager) resized a top-level window.
  RECT before = ClientRectOf(record);
  record->rect.right = record->rect.left + width();
  record->rect.bottom = record->rect.top + height();
  SyncScrollBars(record);
  RECT client = ClientRectOf(record);
  ClientSizeChanged(record, before);
  // Sent last, since the procedure may destroy the window and the record with it. The client
  // rectangle starts at 0, so right and bottom are its width and height.
  SendMessage(hwnd_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void WindowWidget::moveEvent(QMoveEvent*) {
  QtEntry entry;
  WindowRecord* record = FindWindowRecord(hwnd_);
  // A child's place is set from its record only, so just top-level windows can be moved by the
  // user.
  if (!record || record->IsChild()) return;
  QPoint p = pos();
  if (record->rect.left == p.x() && record->rect.top == p.y()) return;
  int w = record->rect.Width();
  int h = record->rect.Height();
  record->rect = RECT{p.x(), p.y(), p.x() + w, p.y() + h};
  SendMessage(hwnd_, WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
}

void WindowWidget::PostMouse(UINT message, QMouseEvent* event) {
  WindowRecord* record = FindWindowRecord(hwnd_);
  if (!record) return;
  // Positions count from the client area and go negative on the frame or menu bar: (0, 0) in a
  // widget with a one-pixel border becomes (-1, -1).
  QPoint p = event->position().toPoint() - ClientOffset(record);
  PostMessage(hwnd_, message, MouseKeyState(event->buttons(), event->modifiers()),
              MAKELPARAM(p.x(), p.y()));
}

namespace {
UINT ButtonMessage(Qt::MouseButton button, UINT left, UINT right, UINT middle) {
  switch (button) {
    case Qt::LeftButton: return left;
    case Qt::RightButton: return right;
    case Qt::MiddleButton: return middle;
    default: return 0;
  }
}
}  // namespace

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  QtEntry entry;
  if (focusPolicy() != Qt::NoFocus) MoveFocus(hwnd_, true);
  if (UINT m = ButtonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN)) {
    PostMouse(m, event);
  }
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  QtEntry entry;
  if (UINT m = ButtonMessage(event->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP)) {
    PostMouse(m, event);
  }
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  QtEntry entry;
  WindowRecord* record = FindWindowRecord(hwnd_);
  if (!record) return;
  // Qt delivers the second press of a double click as this event instead of a press. A class
  // without CS_DBLCLKS must therefore get a plain button-down here, or it would see a release with
  // no press before it.
  bool dblclks = (record->cls->wc.style & CS_DBLCLKS) != 0;
  UINT m = dblclks ? ButtonMessage(event->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, 0)
                   : ButtonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN,
                                   WM_MBUTTONDOWN);
  if (m) PostMouse(m, event);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  QtEntry entry;
  PostMouse(WM_MOUSEMOVE, event);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  QtEntry entry;
  if (!PostKeyMessage(hwnd_, event, true)) QWidget::keyPressEvent(event);
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event) {
  QtEntry entry;
  if (!PostKeyMessage(hwnd_, event, false)) QWidget::keyReleaseEvent(event);
}

void WindowWidget::focusInEvent(QFocusEvent* event) {
  QtEntry entry;
  QWidget::focusInEvent(event);
  MoveFocus(hwnd_, true);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  QtEntry entry;
  // The window decides: DefWindowProc's WM_CLOSE destroys it.
  event->ignore();
  // As the event is ignored, Qt leaves the widget open, and a procedure that swallows the message
  // keeps its window.
  if (FindWindowRecord(hwnd_)) SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowWidget::wheelEvent(QWheelEvent* event) {
  QtEntry entry;
  WindowRecord* record = FindWindowRecord(hwnd_);
  if (!record || !record->vscroll.Shown()) return;
  WPARAM code = event->angleDelta().y() > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = 0; i < 3; ++i) SendMessage(hwnd_, WM_VSCROLL, code, 0);
  SendMessage(hwnd_, WM_VSCROLL, SB_ENDSCROLL, 0);
}

// ---- scroll bars ----

namespace {
WPARAM ScrollCodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    // Stands for "nothing to report" as well: the caller drops actions that map to SB_ENDSCROLL.
    default: return SB_ENDSCROLL;
  }
}

int ProgramPosition(HWND target, UINT message, HWND control) {
  if (control) return GetScrollPos(control, SB_CTL);
  return GetScrollPos(target, message == WM_HSCROLL ? SB_HORZ : SB_VERT);
}
}  // namespace

void ConnectScrollBar(QScrollBar* bar, HWND target, UINT message, HWND control) {
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                   [bar, target, message, control](int action) {
                     QtEntry entry;
                     WPARAM code = ScrollCodeOf(action);
                     if (code == SB_ENDSCROLL) return;
                     SendMessage(target, message, code,
                                 MAKELPARAM(bar->sliderPosition(), control));
                     // The program's position wins. If the bar steps from 10 to 11 and the
                     // procedure does not set a new position, it goes back to 10. During a drag
                     // this is skipped so the thumb follows the mouse. IsWindow is asked because
                     // the procedure may have destroyed the target.
                     if (code != SB_THUMBTRACK && IsWindow(target)) {
                       bar->setSliderPosition(ProgramPosition(target, message, control));
                     }
                   });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, target, message, control] {
    QtEntry entry;
    SendMessage(target, message, SB_THUMBPOSITION, MAKELPARAM(bar->sliderPosition(), control));
    SendMessage(target, message, SB_ENDSCROLL, MAKELPARAM(0, control));
    if (IsWindow(target)) {
      // Outside actionTriggered, setSliderPosition would raise a new SliderMove, and the program
      // would get SB_THUMBTRACK after SB_ENDSCROLL.
      QSignalBlocker block(bar);
      int pos = ProgramPosition(target, message, control);
      bar->setSliderPosition(pos);
      bar->setValue(pos);
    }
  });
}

}  // namespace platform::detail
