/*
 * Keeps a memo as a list of lines and builds that list from stored bytes by wrapping them. The
 * reader gathers bytes in a pending line that moves to the list when it outgrows the width, so
 * Finish has to follow the last byte or the rest is lost.
 */
#include "storage/memo_lines.h"

#include <algorithm>

namespace k8 {
namespace {

std::string_view UpToZero(std::string_view text) {
  size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

void MemoLines::Append(std::string_view text, uint8_t marker) {
  lines_.push_back(MemoLine{marker, std::string(text.substr(0, kMaxLineLength))});
}

// Inserts before the given line and replaces nothing; an index outside the list appends.
void MemoLines::Put(int32_t line, std::string_view text) {
  if (line < 0 || static_cast<size_t>(line) >= lines_.size()) {
    Append(text);
    return;
  }
  lines_.insert(lines_.begin() + line,
                MemoLine{memo::kParagraphEnd, std::string(text.substr(0, kMaxLineLength))});
}

std::string MemoLines::JoinedText() const {
  std::string text;
  text.reserve(TextLength());
  for (const MemoLine& line : lines_) text.append(UpToZero(line.text));
  return text;
}

size_t MemoLines::TextLength() const {
  size_t length = 0;
  for (const MemoLine& line : lines_) length += UpToZero(line.text).size();
  return length;
}

// Counts whole lines, including what follows a zero byte, which TextLength leaves out.
uint64_t MemoLines::StoredSize() const {
  uint64_t size = 0;
  for (const MemoLine& line : lines_) size += line.text.size() + memo::kLineOverhead;
  return size;
}

// The limit is one below the maximum because a line ending in its break may hold width + 1
// characters, which Append must not cut.
MemoLineReader::MemoLineReader(MemoLines& lines, uint16_t width)
    : lines_(lines),
      width_(std::clamp<size_t>(width, 1, MemoLines::kMaxLineLength - 1)) {}

bool MemoLineReader::Take(uint8_t byte) {
  if (byte == memo::kEndOfText) return false;
  if (byte == memo::kSoftLineEnd) {
    if (!current_.empty() && current_.back() != ' ' && current_.back() != '-') AppendToLine(' ');
    return true;
  }
  AppendToLine(static_cast<char>(byte));
  return true;
}

void MemoLineReader::AppendToLine(char c) {
  current_ += c;
  if (current_.size() <= width_) return;
  // With width 5, "ab cde" breaks after the space: "ab " is stored and "cde" stays pending.
  // Without a space or hyphen the line is cut at the width.
  size_t lastBreak = current_.find_last_of(" -");
  size_t keep = lastBreak == std::string::npos ? width_ : lastBreak + 1;
  lines_.Append(std::string_view(current_).substr(0, keep), memo::kSoftLineEnd);
  current_.erase(0, keep);
}

void MemoLineReader::Finish() {
  if (!current_.empty()) lines_.Append(current_, memo::kParagraphEnd);
  current_.clear();
}

}  // namespace k8
