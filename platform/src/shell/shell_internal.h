// What the message queue asks of the shell services.
#pragma once
#include "platform/types.h"

namespace platform::detail {

// Collects the exit status of programs started by WinExec that have ended, so that none is
// left behind as a zombie.
K8_PLATFORM_API void ReapFinishedPrograms();

}  // namespace platform::detail
