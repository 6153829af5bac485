// Program entry for GUI programs. RunWinMain creates the Qt application first (Qt's "Windows"
// style, Liberation Sans as the application font), so that every window the program makes is a
// widget, then calls the program's WinMain. Programs that never call it (command-line tools,
// most tests) run headless: windows stay records, message boxes go to stderr. Drawing text
// headless makes an offscreen QGuiApplication, so a program that wants widgets calls RunWinMain
// (or makes its QApplication) before it draws anything.
#pragma once
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

using WINMAINPROC = int (*)(HINSTANCE instance, HINSTANCE previous, const char* commandLine,
                            int showCommand);

// Calls winMain with the program's instance, no previous instance, the arguments after the
// program name joined by blanks, and SW_SHOWNORMAL; answers its result.
K8_PLATFORM_API int RunWinMain(int argc, char** argv, WINMAINPROC winMain);
// Gives an application made by the program itself (a test's) the layer's look.
K8_PLATFORM_API void ApplyApplicationLook();
// True when a Qt Widgets application runs (made by RunWinMain or by the program): windows are
// widgets that a user sees. Headless programs answer false.
K8_PLATFORM_API bool IsGuiApplication();
// The running program's instance handle (non-zero once asked for).
K8_PLATFORM_API HINSTANCE ProgramInstance();

}  // namespace platform
