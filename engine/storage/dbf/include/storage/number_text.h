// Numbers as the table files hold them: right-aligned fixed-point texts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace k8 {

// Reads a number: leading spaces, an optional sign, digits with an optional "." and fraction,
// and an optional exponent ("E" or "e", optional sign, digits); nothing may follow. False (and
// value untouched) for any other text, an empty one included.
bool ReadNumberText(std::string_view text, double* value);
// Reads a whole number: leading spaces, digits, nothing after. False otherwise.
bool ReadIntegerText(std::string_view text, int64_t* value);
// value as fixed-point text with decimals places (rounded), right-aligned in width characters;
// longer when the number needs more room.
std::string FormatFixed(double value, int width, int decimals);

}  // namespace k8
