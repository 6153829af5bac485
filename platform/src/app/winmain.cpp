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

HINSTANCE ProgramInstance() {
  // A module handle with no loaded library behind it: the program itself.
  static HINSTANCE instance = RegisterHandle(HandleKind::kModule, nullptr);
  return instance;
}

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
  return record ? record->widget.data() : nullptr;
}

HWND WindowOfWidget(const QWidget* widget) { return detail::WindowOfWidget(widget); }

QImage WindowSurface(HWND hwnd) {
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  return record && record->surface ? record->surface->copy() : QImage();
}

}  // namespace platform
