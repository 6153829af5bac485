// The Qt application of the GUI tests (offscreen), made before the first test runs.
#include "gui_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QtTest/QTest>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/qt_bridge.h"

namespace k8test {
namespace {

// Makes the one QApplication that the GUI tests share and drives its widgets for them. The
// environment is registered during static initialisation, so GoogleTest runs SetUp before the
// first test and the helpers can rely on the application. Pump alternates between Qt's events and
// the platform's message queue. The other helpers turn a window handle into its widget, send it
// input or read a pixel back.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv, so they are static and outlive SetUp.
    static int argc = 1;
    static char name[] = "platform_gui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
    platform::ApplyApplicationLook();
  }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment());

}  // namespace

int Pump(platform::HWND dialog) {
  QCoreApplication::processEvents();
  int count = 0;
  platform::MSG msg;
  // The cap of 1000 ends the loop even when a window posts a new message for each one it handles.
  while (count < 1000 && platform::PeekMessage(&msg, 0, 0, 0, platform::PM_REMOVE)) {
    if (msg.message == platform::WM_QUIT) continue;
    ++count;
    if (dialog && platform::IsDialogMessage(dialog, &msg)) continue;
    platform::TranslateMessage(&msg);
    platform::DispatchMessage(&msg);
  }
  // Dispatching may have caused new Qt events, so they are delivered before the caller looks at
  // the widgets.
  QCoreApplication::processEvents();
  return count;
}

QWidget* Widget(platform::HWND hwnd) {
  QWidget* widget = platform::WidgetOfWindow(hwnd);
  EXPECT_NE(widget, nullptr) << "window " << hwnd << " has no widget";
  return widget;
}

void ClickIndicator(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

QRgb PixelOf(QWidget* widget, int x, int y) {
  return widget->grab().toImage().pixel(x, y);
}

void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace k8test
