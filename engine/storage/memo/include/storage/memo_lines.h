// The text-as-lines model through which memos are read and written: an ordered list of lines,
// each a marker (memo::kParagraphEnd or memo::kSoftLineEnd) and a text of at most 255
// characters, and the reader that turns a memo's stored bytes into lines broken at a width.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/memo_format.h"

namespace k8 {

struct MemoLine {
  uint8_t marker = memo::kParagraphEnd;
  std::string text;

  bool operator==(const MemoLine&) const = default;
};

class MemoLines {
 public:
  static constexpr size_t kMaxLineLength = 255;
  // Initial capacity of the list.
  static constexpr size_t kInitialCapacity = 50;

  MemoLines() { lines_.reserve(kInitialCapacity); }

  void Clear() { lines_.clear(); }
  size_t Count() const { return lines_.size(); }
  // Line i (0-based), or nullptr when there is none.
  const MemoLine* At(size_t i) const { return i < lines_.size() ? &lines_[i] : nullptr; }
  const std::vector<MemoLine>& lines() const { return lines_; }

  // Appends a line; a text longer than 255 characters is cut there.
  void Append(std::string_view text, uint8_t marker = memo::kParagraphEnd);
  // line < 0 (or past the last line) appends a paragraph line; otherwise inserts one before
  // line `line`.
  void Put(int32_t line, std::string_view text);

  // The texts of all lines, each up to its first zero byte, joined without separators.
  std::string JoinedText() const;
  // The length of JoinedText.
  size_t TextLength() const;
  // What the lines take in the stored length: the sum of (line length + 2).
  uint64_t StoredSize() const;

 private:
  std::vector<MemoLine> lines_;
};

// Builds a line list from a memo's stored text, byte by byte:
// - 0x1A ends the text;
// - 0x8D (a soft line end of other programs) becomes a space unless the line is empty or already
//   ends in a space or "-";
// - every other byte, carriage return and line feed included, goes into the current line;
// - a line longer than the width is broken after its last space or "-" (at the width when it
//   has none): the part up to the break becomes a soft line, the rest starts the next line;
// - at the end a current line that is not empty becomes a paragraph line.
class MemoLineReader {
 public:
  // The width is kept within 1..254 so that every line fits in 255 characters.
  MemoLineReader(MemoLines& lines, uint16_t width);

  // Takes one byte; false when it ended the text.
  bool Take(uint8_t byte);
  void Finish();

 private:
  void AppendToLine(char c);

  MemoLines& lines_;
  size_t width_;
  std::string current_;
};

}  // namespace k8
