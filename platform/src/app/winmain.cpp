// The program entry of GUI programs, and the Qt side of windows for tools and tests.
#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <string>

#include "platform/app.h"
#include "platform/handles.h"
#include "platform/qt_bridge.h"
#include "window/window_internal.h"

namespace platform {

void ApplyApplicationLook() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app->setStyle(style);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  QApplication::setFont(font);
}

int RunWinMain(int argc, char** argv, WINMAINPROC winMain) {
  if (!winMain) return 0;
  static int appArgc = 0;
  appArgc = argc;
  QApplication app(appArgc, argv);
  ApplyApplicationLook();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  int result = winMain(ProgramInstance(), 0, commandLine.c_str(), SW_SHOWNORMAL);
  // Windows still alive go with the application.
  for (HWND hwnd : detail::AllWindows()) {
    detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
    if (record && !record->IsChild() && !record->owner) DestroyWindow(hwnd);
  }
  detail::DeleteDiscardedWidgets();
  return result;
}

QWidget* WidgetOfWindow(HWND hwnd) {
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  return record ? detail::QtState(record).widget.data() : nullptr;
}

HWND WindowOfWidget(const QWidget* widget) { return detail::WindowOfWidget(widget); }

QImage WindowSurface(HWND hwnd) {
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  return record && detail::QtState(record).surface ? detail::QtState(record).surface->copy() : QImage();
}

}  // namespace platform
