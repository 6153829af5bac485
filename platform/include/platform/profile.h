// Private profile files ("Wisp.ini"): sections in brackets, key=value lines.
// Reading: a missing file, section or key gives the default; names compare without case; values
// are trimmed of blanks, and a value in matching quotes is the text between them. Lines starting
// with ";" are comments.
// Writing: creates what is missing (file, section, key) and keeps the rest of the file byte for
// byte (comments, order, other sections, line ends); a nil value removes the key, a nil key
// removes the section with all its lines. A new key goes after the last entry of its section, a
// new section at the end of the file. The file is replaced atomically (a temporary file in the
// same directory, flushed, then renamed over it) and keeps its permissions.
// File names are DOS paths (platform/dosfile.h): found without regard to case, relative to the
// current directory when relative. Two processes writing one file at the same moment may lose one
// of the two changes (the last rename wins).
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
// cannot be written (a read-only file, a missing directory, a name that is not a plain file);
// true without writing when nothing changes.
K8_PLATFORM_API bool WritePrivateProfileString(const std::string& section, const char* key,
                                               const char* value, const std::string& fileName);

}  // namespace platform
