// The text of a private profile file, read and edited in memory. Edits touch only the lines they
// concern; every other byte (comments, blank lines, order, line ends) stays as it was.
//
// Lines: "[section]" opens a section (blanks around the brackets and the name are ignored);
// "key=value" inside a section is an entry (key and value trimmed of blanks; a value in matching
// double or single quotes is the text between them); lines starting with ";" and other lines are
// kept but never match. Names compare without regard to case; the first matching section and
// the first matching key count.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform::profile {

class ProfileText {
 public:
  explicit ProfileText(const std::string& bytes);

  std::optional<std::string> Value(const std::string& section, const std::string& key) const;
  // Replaces the value of an existing key (its line keeps the key's spelling and the text up to
  // the value), or adds "key=value" after the last non-blank line of the section, or appends the
  // section at the end. New lines get the line end the file already uses (CR LF for a new file).
  void SetValue(const std::string& section, const std::string& key, const std::string& value);
  // False when there was nothing to remove.
  bool RemoveKey(const std::string& section, const std::string& key);
  // Removes the section's header and every line up to the next section.
  bool RemoveSection(const std::string& section);

  std::string Bytes() const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n" or "" for a last line without one
  };
  // [begin, end) of a section's lines after its header; begin is the header's index.
  struct SectionSpan {
    size_t header;
    size_t end;
  };

  std::optional<SectionSpan> FindSection(const std::string& section) const;
  std::optional<size_t> FindKey(const SectionSpan& span, const std::string& key) const;
  std::string NewLineEnd() const;

  std::vector<Line> lines_;
};

}  // namespace platform::profile
