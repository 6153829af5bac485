// What the two forms of message boxes share.
#pragma once
#include <vector>

#include "platform/msgbox.h"

namespace platform {

// The buttons of each box type, left to right.
K8_PLATFORM_API std::vector<int> MessageBoxButtons(UINT style);

}  // namespace platform
