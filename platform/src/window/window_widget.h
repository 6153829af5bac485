// The widget of a window whose class has its own procedure: it shows the window's backing image
// and turns Qt's mouse, keyboard, focus, size and close events into the window's messages.
#pragma once
#include <QScrollBar>
#include <QWidget>

#include "platform/window.h"

namespace platform::detail {

struct WindowRecord;

class WindowWidget : public QWidget {
 public:
  WindowWidget(HWND hwnd, QWidget* parent);

  // The scroll bars follow the record's WS_HSCROLL / WS_VSCROLL state.
  void SyncScrollBars(const WindowRecord* record);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void PostMouse(UINT message, QMouseEvent* event);
  QScrollBar* MakeBar(Qt::Orientation orientation);

  HWND hwnd_;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
};

// Connects a Qt scroll bar so that the user's actions become WM_HSCROLL / WM_VSCROLL to target
// (lParam: position low, control window high) while the bar keeps the position the program sets.
void ConnectScrollBar(QScrollBar* bar, HWND target, UINT message, HWND control);

}  // namespace platform::detail
