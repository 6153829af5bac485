// The system's 8-bit texts are in the Windows "ANSI" code page 1252: Latin-1 with the printable
// characters Windows puts in 0x80 to 0x9F (the euro sign, typographic quotes, dashes, ...).
// Every text that crosses between the system and the host's Unicode goes through here.
#pragma once
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// The character a byte stands for. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the control characters of the same number, as on Windows, so that
// every byte survives a round trip.
K8_PLATFORM_API char32_t AnsiToUnicode(unsigned char byte);

// The byte of a character, or -1 when the code page has no place for it.
K8_PLATFORM_API int UnicodeToAnsi(char32_t character);

// A text in the code page as UTF-8 (for host files, terminals and tests).
K8_PLATFORM_API std::string AnsiToUtf8(std::string_view text);

// UTF-8 to the code page. False when the text is not UTF-8 or holds a character the code page
// has no place for; *unmapped (when given) then receives that character's UTF-8 form, and *out
// is left as it was.
K8_PLATFORM_API bool Utf8ToAnsi(std::string_view text, std::string* out,
                                std::string* unmapped = nullptr);

// UTF-8 one character at a time: appends c; decodes the character at *pos and moves past it
// (false for a malformed, overlong or surrogate form, *pos left where it was).
K8_PLATFORM_API void AppendUtf8(std::string* out, char32_t c);
K8_PLATFORM_API bool DecodeUtf8(std::string_view text, size_t* pos, char32_t* c);

}  // namespace platform
