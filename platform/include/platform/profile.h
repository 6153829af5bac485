// Private profile files ("Wisp.ini"): sections in brackets, key=value lines.
// Reading: a missing file, section or key gives the default; names compare without case.
// Writing: creates what is missing (file, section, key) and keeps the rest of the file as it was;
// a nil value removes the key, a nil key removes the section.
#pragma once
#include <string>
#include "platform/types.h"

namespace platform {

K8_PLATFORM_API std::string GetPrivateProfileString(const std::string& section,
                                                    const std::string& key,
                                                    const std::string& defaultValue,
                                                    const std::string& fileName);
// The leading decimal number of the value (with sign), or the default when there is none.
K8_PLATFORM_API int GetPrivateProfileInt(const std::string& section, const std::string& key,
                                         int defaultValue, const std::string& fileName);
// key == nullptr removes the section, value == nullptr removes the key. False when the file
// cannot be written.
K8_PLATFORM_API bool WritePrivateProfileString(const std::string& section, const char* key,
                                               const char* value, const std::string& fileName);

}  // namespace platform
