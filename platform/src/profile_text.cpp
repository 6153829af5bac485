/*
 * Holds ini text as a list of lines, each with its own line end, so that joining them again gives
 * back every byte no edit has touched. The constructor does the splitting, FindSection turns a
 * section name into a range of line indexes, and FindKey searches within that range; lookups and
 * edits build on these two. An index or span holds only until lines are inserted or erased, so
 * each public call searches afresh. The "=" position from EqualsOf is what separates key from
 * value throughout.
 */
#include "profile_text.h"

namespace platform::profile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Folds A to Z only, so names compare the same under every locale and bytes outside ASCII must
// match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A missing "]" is tolerated: "[Main" is named "Main", and so is "[ Main ] x", as text after the
// first "]" is dropped. "[]" is a header with an empty name, which still ends the section before
// it.
std::optional<std::string> SectionNameOf(const std::string& text) {
  std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
  size_t close = trimmed.find(']');
  return Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Position of the "=" of an entry line, npos for lines that are not entries.
size_t EqualsOf(const std::string& text) {
  std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[') return std::string::npos;
  // Searches the untrimmed text because callers cut the original line at this position: "  a = 1"
  // gives 4. The first "=" counts, so a value may contain more of them.
  size_t eq = text.find('=');
  if (eq == std::string::npos || Trim(text.substr(0, eq)).empty()) return std::string::npos;
  return eq;
}

// Takes off one pair of quotes at most. The length test keeps a value that is a single quote
// character from matching itself.
std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

// "a=1\r\nb=2" becomes {"a=1", CR LF} and {"b=2", ""}. A final newline adds no empty line after
// it, and empty input gives no lines.
ProfileText::ProfileText(const std::string& bytes) {
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t newline = bytes.find('\n', begin);
    if (newline == std::string::npos) {
      lines_.push_back(Line{bytes.substr(begin), ""});
      break;
    }
    size_t textEnd = newline;
    std::string end = "\n";
    // The test against begin keeps an empty line from looking at the byte before it. A CR anywhere
    // else stays part of the text.
    if (textEnd > begin && bytes[textEnd - 1] == '\r') {
      --textEnd;
      end = "\r\n";
    }
    lines_.push_back(Line{bytes.substr(begin, textEnd - begin), end});
    begin = newline + 1;
  }
}

std::optional<ProfileText::SectionSpan> ProfileText::FindSection(
    const std::string& section) const {
  const std::string wanted = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionNameOf(lines_[i].text);
    if (!name || !SameName(*name, wanted)) continue;
    // Any header ends the span, even one repeating the same name, so entries under a later
    // duplicate are not found.
    size_t end = i + 1;
    while (end < lines_.size() && !SectionNameOf(lines_[end].text)) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> ProfileText::FindKey(const SectionSpan& span, const std::string& key) const {
  const std::string wanted = Trim(key);
  for (size_t i = span.header + 1; i < span.end; ++i) {
    size_t eq = EqualsOf(lines_[i].text);
    if (eq != std::string::npos && SameName(Trim(lines_[i].text.substr(0, eq)), wanted)) return i;
  }
  return std::nullopt;
}

// In a file with mixed line ends the first one found decides.
std::string ProfileText::NewLineEnd() const {
  for (const Line& line : lines_) {
    if (!line.end.empty()) return line.end;
  }
  return "\r\n";
}

std::optional<std::string> ProfileText::Value(const std::string& section,
                                              const std::string& key) const {
  auto span = FindSection(section);
  if (!span) return std::nullopt;
  auto index = FindKey(*span, key);
  if (!index) return std::nullopt;
  const std::string& text = lines_[*index].text;
  // Trimming comes before unquoting, so blanks inside quotes survive. A key with nothing after its
  // "=" gives an empty string, which callers can tell from a missing key.
  return Unquote(Trim(text.substr(EqualsOf(text) + 1)));
}

void ProfileText::SetValue(const std::string& section, const std::string& key,
                           const std::string& value) {
  const std::string end = NewLineEnd();
  auto span = FindSection(section);
  if (span) {
    if (auto index = FindKey(*span, key)) {
      std::string& text = lines_[*index].text;
      // Skipping the blanks keeps the spacing: setting "a = 1" to 2 gives "a = 2". Everything from
      // there to the end of the line is replaced, old quotes included.
      size_t valueStart = EqualsOf(text) + 1;
      while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
      text = text.substr(0, valueStart) + value;
      return;
    }
    // Starts at the header so that a section without entries gets the key right below it. With the
    // header at 0, an entry at 1 and a blank line at 2, after ends as 1 and the new line goes in
    // at 2, keeping the blank line as separator.
    size_t after = span->header;
    for (size_t i = span->header + 1; i < span->end; ++i) {
      if (!Trim(lines_[i].text).empty()) after = i;
    }
    // An unterminated last line needs an end first, or the new entry would run on in the same
    // line.
    if (lines_[after].end.empty()) lines_[after].end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1, Line{key + "=" + value, end});
    return;
  }
  if (!lines_.empty()) {
    if (lines_.back().end.empty()) lines_.back().end = end;
    // Sets the new section off with one blank line, unless the text already ends in one.
    if (!Trim(lines_.back().text).empty()) lines_.push_back(Line{"", end});
  }
  lines_.push_back(Line{"[" + section + "]", end});
  lines_.push_back(Line{key + "=" + value, end});
}

bool ProfileText::RemoveKey(const std::string& section, const std::string& key) {
  auto span = FindSection(section);
  if (!span) return false;
  auto index = FindKey(*span, key);
  if (!index) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
  return true;
}

// Only the first section of that name goes; a later duplicate is then the one that lookups find.
bool ProfileText::RemoveSection(const std::string& section) {
  auto span = FindSection(section);
  if (!span) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(span->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(span->end));
  return true;
}

std::string ProfileText::Bytes() const {
  std::string bytes;
  for (const Line& line : lines_) {
    bytes += line.text;
    bytes += line.end;
  }
  return bytes;
}

}  // namespace platform::profile
