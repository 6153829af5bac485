// Ordinal 43: the help file at a topic, in the window layer's help window.
#include <string>

#include "K8LIB200.h"
#include "platform/shell.h"
#include "platform/window.h"

extern "C" K8LIB_API int16_t K8_SHOWHELP(const char* helpFile, uint16_t command,
                                         const char* keyword) {
  if (!helpFile || !*helpFile) return 0;
  return platform::WinHelp(platform::GetActiveWindow(), helpFile, command,
                           std::string(keyword ? keyword : ""))
             ? 1
             : 0;
}
