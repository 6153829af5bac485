// Ordinal 103: a font from its height, weight, style and face.
#include <string>

#include "K8LIB200.h"
#include "platform/gdi.h"

// Narrows the 16-bit arguments for CreateFont and hands its result straight back. A null face goes
// on as an empty name.
extern "C" K8LIB_API K8LIB_HANDLE K8_CREATEFONT(int16_t height, int16_t weight, int16_t italic,
                                                int16_t underline, int16_t strikeOut,
                                                int16_t charSet, int16_t outPrecision,
                                                int16_t clipPrecision, int16_t pitchAndFamily,
                                                const char* face) {
  // Keeps the low eight bits: 0x0122 gives 0x22.
  auto byte = [](int16_t value) { return static_cast<uint8_t>(value & 0xFF); };
  // Turns any non-zero value into exactly 1, so an italic of 255 arrives as 1.
  auto flag = [](int16_t value) { return static_cast<uint8_t>(value != 0 ? 1 : 0); };
  return platform::CreateFont(height, 0, 0, 0, weight, flag(italic), flag(underline),
                              flag(strikeOut), byte(charSet), byte(outPrecision),
                              byte(clipPrecision), 0, byte(pitchAndFamily),
                              std::string(face ? face : ""));
}
