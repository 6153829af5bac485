// Reading a statement text: words, file names, parenthesised parts and single characters.
//
// Blanks (every character up to and including the space) separate words. A word is a run of
// "#", digits, letters and "_"; a file name a run of the characters "!" (33) to 128. A
// parenthesised part is the text between the first "(" from the current position and the
// first ")" after it that is not inside a literal between "^" characters.
#pragma once
#include <string_view>

namespace k8::query {

class StatementText {
 public:
  explicit StatementText(std::string_view text) : text_(text) {}

  // The next word after blanks; empty when none stands there.
  std::string_view Word();
  // The next file name after blanks; empty when none stands there.
  std::string_view FileName();
  enum class Part { kFound, kNoOpening, kNoClosing };
  // The next parenthesised part, without its parentheses.
  Part Parenthesised(std::string_view* inside);
  // The next character after blanks; false at the end of the text.
  bool Character(char* c);

  // The text after the current position (the rest of the statement).
  std::string_view Rest() const { return text_.substr(at_); }
  size_t position() const { return at_; }
  void set_position(size_t at) { at_ = at; }

 private:
  void SkipBlanks();

  std::string_view text_;
  size_t at_ = 0;
};

// Keywords compare without regard to case.
bool IsKeyword(std::string_view word, std::string_view keyword);

}  // namespace k8::query
