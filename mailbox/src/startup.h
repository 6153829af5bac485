// Program entry, the start-up sequence and the shut-down.
#pragma once
#include <string>

#include "platform/window.h"

namespace mailbox {

// The start-up sequence up to the visible main window, in the current directory; answers the
// main window, or 0 when the program cannot run (it has told the user why and ended its session).
platform::HWND StartUp(platform::HINSTANCE instance);
// Three-dimensional controls unregistered, the session ended, the quit message posted. Runs once;
// later calls do nothing.
void ShutDown();

// Today as "MM/DD/YYYY".
std::string TodayText();

// The WinMain-style entry: class registration (first instance), start-up, message loop.
int WinMain(platform::HINSTANCE instance, platform::HINSTANCE previous, const char* commandLine,
            int showCommand);

}  // namespace mailbox
