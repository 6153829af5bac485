/*
 * Looks at the class name only once the handle is known to be live, then compares lengths and
 * letters without case.
 */
#include "window_checks.h"

#include <strings.h>

#include <string>

namespace k8lib {

bool IsWindowOfClass(platform::HWND hwnd, std::string_view className) {
  if (hwnd == 0 || !platform::IsWindow(hwnd)) return false;
  if (className.empty()) return true;
  std::string actual = platform::GetClassName(hwnd);
  // Equal lengths come first, so "Edit" does not match "EditBox".
  return actual.size() == className.size() &&
         strncasecmp(actual.c_str(), className.data(), className.size()) == 0;
}

}  // namespace k8lib
