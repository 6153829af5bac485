// Which windows the window services accept: live windows, of the control class they drive.
#pragma once
#include <string_view>

#include "platform/window.h"

namespace k8lib {

// A live window whose class is className (compared without case); any live window when
// className is empty.
bool IsWindowOfClass(platform::HWND hwnd, std::string_view className = {});

}  // namespace k8lib
