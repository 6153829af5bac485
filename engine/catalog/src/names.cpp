/*
 * Holds the text rules for names in the catalog: comparison without case, clipping, the check of a
 * catalog name and the splitting and joining of column lists. The functions keep no state and add
 * no messages; CatalogNameError returns its text for the caller to report.
 */
#include "catalog/names.h"

namespace k8::catalog {
namespace {

// Changes only a to z, whatever the locale, and leaves other bytes alone.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Blanks "and other characters up to the space character".
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The characters DOS allows in a file name, as the catalog name rule lists them.
bool IsDosNameCharacter(char c) {
  // Taken as unsigned so that bytes above 127 do not turn negative; they lie past every range
  // below and are refused. So is the period, which means a name cannot carry an extension.
  const auto u = static_cast<unsigned char>(c);
  return u == '!' || (u >= '#' && u <= ')') || u == '-' || (u >= '0' && u <= '9') ||
         (u >= '@' && u <= 'Z') || (u >= '^' && u <= '{') || u == '}' || u == '~';
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return ToUpper(text).find(ToUpper(part)) != std::string::npos;
}

std::string Clip(std::string_view text, size_t limit) {
  // A text shorter than the limit comes back whole, and an empty one stays empty.
  return std::string(text.substr(0, limit));
}

const char* CatalogNameError(const TextArg& name) {
  if (!name) return "Name of the Catalog has not been specified.";
  if (name->empty() || name->size() > kMaxCatalogNameLength) {
    return "Catalog name must be at least 1 and not more than 8 characters in length.";
  }
  for (char c : *name) {
    if (!IsDosNameCharacter(c)) return "Catalog name must contain only valid DOS file-name characters.";
  }
  return nullptr;
}

std::vector<std::string> ParseColumnList(std::string_view list) {
  std::vector<std::string> names;
  size_t pos = 0;
  // The test allows pos to equal the size, so the empty piece after a final plus sign is still
  // examined and ends the loop.
  while (pos <= list.size()) {
    const size_t plus = list.find('+', pos);
    const size_t end = plus == std::string_view::npos ? list.size() : plus;
    size_t first = pos;
    size_t last = end;
    while (first < last && IsBlank(list[first])) ++first;
    while (last > first && IsBlank(list[last - 1])) --last;
    // An empty or blank piece ends the list, so "A + + B" gives only "A".
    if (first == last) break;
    names.emplace_back(list.substr(first, last - first));
    if (plus == std::string_view::npos) break;
    // For "A + B" the plus is at 2, so the next piece starts at 3 and is trimmed to "B".
    pos = plus + 1;
  }
  return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += " + ";
    joined += names[i];
  }
  return joined;
}

}  // namespace k8::catalog
