// Reading a statement text.
#include "statement_text.h"

#include <cctype>

namespace k8::query {
namespace {

constexpr unsigned char kLastBlank = ' ';
constexpr unsigned char kFirstFileNameCharacter = '!';
constexpr unsigned char kLastFileNameCharacter = 128;
constexpr char kLiteralMark = '^';

bool IsWordCharacter(unsigned char c) {
  // The test against 0x80 comes first, so the locale cannot turn bytes above ASCII into letters.
  return c == '#' || c == '_' || (c < 0x80 && std::isalnum(c) != 0);
}

bool IsFileNameCharacter(unsigned char c) {
  return c >= kFirstFileNameCharacter && c <= kLastFileNameCharacter;
}

}  // namespace

// The comparison is unsigned; with a signed char, bytes from 128 up would be negative and pass for
// blanks.
void StatementText::SkipBlanks() {
  while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) <= kLastBlank) ++at_;
}

// Stops at the first character that is not part of a word and leaves it unread: "SET(" gives SET
// and the parenthesis stays for Parenthesised.
std::string_view StatementText::Word() {
  SkipBlanks();
  const size_t start = at_;
  while (at_ < text_.size() && IsWordCharacter(static_cast<unsigned char>(text_[at_]))) ++at_;
  return text_.substr(start, at_ - start);
}

std::string_view StatementText::FileName() {
  SkipBlanks();
  const size_t start = at_;
  while (at_ < text_.size() && IsFileNameCharacter(static_cast<unsigned char>(text_[at_]))) ++at_;
  return text_.substr(start, at_ - start);
}

// The position moves only when the part is found. A ")" between marks is skipped: (NAME = ^a)b^)
// gives NAME = ^a)b^.
StatementText::Part StatementText::Parenthesised(std::string_view* inside) {
  const size_t opening = text_.find('(', at_);
  if (opening == std::string_view::npos) return Part::kNoOpening;
  bool inLiteral = false;
  for (size_t i = opening + 1; i < text_.size(); ++i) {
    if (text_[i] == kLiteralMark) {
      inLiteral = !inLiteral;
    } else if (text_[i] == ')' && !inLiteral) {
      *inside = text_.substr(opening + 1, i - opening - 1);
      at_ = i + 1;
      return Part::kFound;
    }
  }
  // Also the result when a literal is left open, since no ")" after its mark counts.
  return Part::kNoClosing;
}

bool StatementText::Character(char* c) {
  SkipBlanks();
  if (at_ >= text_.size()) return false;
  *c = text_[at_++];
  return true;
}

// Only word is converted to upper case, so keyword must be passed in upper case.
bool IsKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
  }
  return true;
}

}  // namespace k8::query
