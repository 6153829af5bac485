// Pattern matching for the Like operator "~".
//
// Value and pattern are compared in capital letters; the whole value must match the whole
// pattern, where "?" matches exactly one character, "*" any run of characters including none,
// and every other character itself.
#pragma once
#include <string_view>

namespace k8::query {

bool MatchPattern(std::string_view value, std::string_view pattern);

}  // namespace k8::query
