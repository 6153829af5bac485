// Key prefixes whose ASCII letters match either case, as a condition's texts compare. An index
// holds keys in byte order, so the entries that begin with some case variant of a pattern lie
// in runs, one run per variant present; a search visits only those runs by seeking from one
// to the next (upper case sorts before lower case, so the variants are met in index order).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace k8::query {

// Whether value begins with pattern when each ASCII letter of pattern may be in either case.
bool FoldedKeyBegins(std::string_view value, std::string_view pattern);

// The first and the last case variant of pattern in byte order.
std::string LowestVariant(std::string_view pattern);
std::string HighestVariant(std::string_view pattern);

// For a key value that does not begin with any variant of pattern: the smallest variant
// greater than value (NextFoldedCandidate) or the greatest variant whose run lies wholly below
// value (PreviousFoldedCandidate); nullopt when there is none.
std::optional<std::string> NextFoldedCandidate(std::string_view value, std::string_view pattern);
std::optional<std::string> PreviousFoldedCandidate(std::string_view value,
                                                   std::string_view pattern);

// The smallest text greater than every text that begins with prefix; nullopt when there is
// none (prefix is empty or all 0xFF).
std::optional<std::string> RaisedPrefix(std::string_view prefix);

}  // namespace k8::query
