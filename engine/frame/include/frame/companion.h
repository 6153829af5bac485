// The services of the companion library K8LIB200 that the engine uses, bound by ordinal.
#pragma once
#include <cstdint>
#include <string>

namespace k8 {

// The text of K8LIB200's text function (ordinal 197) for a number, at most 255 characters.
// The library is bound once, on first use. When it cannot be loaded, or lacks the ordinal, the
// text is empty: the engine keeps working, with empty month and day names and reasons.
std::string CompanionText(uint16_t number);

}  // namespace k8
