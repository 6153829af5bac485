/*
 * Turns the text of one expression into a list of atoms, stopping at the end of the text or at a
 * comparison character outside a literal. Tokenizer runs once per call: PreScan checks carets and
 * parentheses first, then Token takes one token at a time and hands operands to Literal,
 * NumberToken or ColumnToken. These steps share the current position, the flag that says whether
 * an operand or an operator must come next, and the pending sign. The first refusal ends the run,
 * and Finish returns either the atoms or the messages.
 */
#include "query/condition_tokenizer.h"

#include "condition_text.h"
#include "frame/warnings.h"

namespace k8::query {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsOperatorCharacter(char c) {
  return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/';
}
// A number or a column name runs up to one of these.
bool EndsRun(char c) {
  // "^" does not end a run, so a literal glued to a number or a name, as in 12^A^, is refused as
  // an invalid character instead of being split into two tokens.
  return IsBlankCharacter(c) || IsOperatorCharacter(c) || IsComparisonCharacter(c);
}
bool IsColumnNameCharacter(char c) {
  return c == '#' || c == '.' || c == '_' || IsDigit(c) || IsLetter(c);
}

class Tokenizer {
 public:
  Tokenizer(const catalog::TableDefinition* table, std::string_view text, size_t start)
      : table_(table), text_(text), pos_(start) {}

  ExpressionParse Run() {
    if (!PreScan()) return Finish();
    while (true) {
      while (pos_ < text_.size() && IsBlankCharacter(text_[pos_])) ++pos_;
      // Tested between tokens, so a comparison character inside ^...^ does not stop the run. pos_
      // stays on the character and becomes parse.end, where the caller finds the operator. Empty
      // text fails here, because operandExpected_ starts out true.
      if (pos_ == text_.size() || IsComparisonCharacter(text_[pos_])) {
        if (operandExpected_) Fail("unexpected end of expression - operand expected.");
        break;
      }
      if (!Token()) break;
    }
    return Finish();
  }

 private:
  // Odd "^" counts and unbalanced parentheses over the whole remaining text.
  bool PreScan() {
    size_t carets = 0;
    int depth = 0;
    bool balanced = true;
    // An odd caret count means the scan is inside a literal, so the parenthesis in ^(^ leaves
    // depth alone.
    for (size_t i = pos_; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '^') {
        ++carets;
      } else if (carets % 2 == 0 && c == '(') {
        ++depth;
      } else if (carets % 2 == 0 && c == ')') {
        // The final depth alone is not enough: ")(" ends at 0 but drops to -1 on the way.
        if (--depth < 0) balanced = false;
      }
    }
    // Carets come first: after an unterminated literal the parentheses that follow were not
    // counted, so depth means nothing.
    if (carets % 2 != 0)
      return FailAt(text_.size(), "^ symbol expected (unterminated literal string).");
    if (!balanced || depth != 0) return FailAt(text_.size(), "unbalanced parentheses.");
    return true;
  }

  // One token at the current character; false when it was refused.
  bool Token() {
    const char c = text_[pos_];
    // A "-" after an operand subtracts; where an operand is expected it is a sign. A--5 therefore
    // gives A, the operator and the number -5.
    if (c == '-' && !operandExpected_) return AddOperator(c);
    if (c == '-') {
      // Each sign flips the last, so - -5 is 5. signPending_ stays set even when the signs cancel,
      // which is how --A is still refused.
      negative_ = !negative_;
      signPending_ = true;
      ++pos_;
      return true;
    }
    if (c == '(') {
      if (!operandExpected_) return Fail("cannot use ( here - operator expected.");
      if (signPending_) return Fail(kSignNotBeforeNumber);
      // operandExpected_ stays true after "(" and stays false after ")", so a group as a whole
      // counts as one operand.
      atoms_.push_back(Atom::Operator(c));
      ++pos_;
      return true;
    }
    if (c == ')') {
      if (operandExpected_) return Fail("cannot use ) here - operand expected.");
      atoms_.push_back(Atom::Operator(c));
      ++pos_;
      return true;
    }
    if (c == '*' || c == '+' || c == '/') {
      if (operandExpected_) return Fail("cannot use an operator here - operand expected.");
      return AddOperator(c);
    }
    const bool startsOperand =
        c == '^' || c == '.' || c == '#' || c == '_' || IsDigit(c) || IsLetter(c);
    if (!startsOperand)
      return Fail(std::string(1, c) + " is an invalid character in an expression.");
    if (!operandExpected_) return Fail("cannot use an operand here - operator expected.");
    if (c == '^') return Literal();
    if (IsDigit(c) || c == '.') return NumberToken();
    return ColumnToken();
  }

  bool AddOperator(char op) {
    atoms_.push_back(Atom::Operator(op));
    operandExpected_ = true;
    ++pos_;
    return true;
  }

  bool Literal() {
    if (signPending_) return Fail(kSignNotBeforeNumber);
    // The next caret closes the literal; there is no escape for a caret inside it, and ^^ is an
    // empty literal.
    const size_t close = text_.find('^', pos_ + 1);
    if (close == std::string_view::npos) {
      return FailAt(text_.size(), "no closing ^ symbol for string literal");
    }
    atoms_.push_back(Atom::Literal(std::string(text_.substr(pos_ + 1, close - pos_ - 1))));
    pos_ = close + 1;
    return OperandDone();
  }

  bool NumberToken() {
    const size_t start = pos_;
    for (; pos_ < text_.size() && !EndsRun(text_[pos_]); ++pos_) {
      const char c = text_[pos_];
      // Letters are refused here, so the exponent form that ParseReal48 accepts, such as 1E5, is
      // not a number in an expression.
      if (!IsDigit(c) && c != '.')
        return Fail(std::string(1, c) + " is an invalid numeric character.");
    }
    const std::string_view run = text_.substr(start, pos_ - start);
    // Equal positions mean one point or none at all. 1.2.3 fails this test, and a lone "." fails
    // the one for a digit.
    const bool valid = run.find('.') == run.rfind('.') &&
                       run.find_first_of("0123456789") != std::string_view::npos;
    std::optional<Real48> number = valid ? ParseReal48(run) : std::nullopt;
    if (!number) return Fail(std::string(run) + " is an invalid number.");
    // Negating changes the sign alone, so FromExact loses nothing; -0 becomes plain zero because
    // Round drops the sign of zero.
    if (negative_) number = Real48::FromExact(-number->ToDouble());
    atoms_.push_back(Atom::Number(*number));
    negative_ = false;
    signPending_ = false;
    return OperandDone();
  }

  bool ColumnToken() {
    if (signPending_) return Fail(kSignNotBeforeNumber);
    const size_t start = pos_;
    for (; pos_ < text_.size() && !EndsRun(text_[pos_]); ++pos_) {
      const char c = text_[pos_];
      if (!IsColumnNameCharacter(c)) {
        return Fail(std::string(1, c) + " is an invalid character for a column name.");
      }
    }
    const std::string_view name = text_.substr(start, pos_ - start);
    if (!table_) return Fail("cannot use a direct column reference in a stand-alone expression");
    const catalog::ColumnLookup found = catalog::LookupColumn(table_->visibleColumns, name);
    // This message does not fail the parse by itself. When the lookup also yields no column, it
    // precedes the refusal below.
    if (found.ambiguous) messages_.push_back(AmbiguousColumnMessage(name));
    if (!found.column) {
      return Fail("column " + QuotedText(name) + " does not exist in specified table.");
    }
    atoms_.push_back(Atom::ColumnRef(*found.column));
    return OperandDone();
  }

  bool OperandDone() {
    operandExpected_ = false;
    return true;
  }

  bool Fail(std::string_view message) { return FailAt(pos_, message); }
  // The offset counts from 0 and the reported position from 1, so text_.size() names the place
  // just after the last character. The result is false so that a check can return it directly.
  bool FailAt(size_t offset, std::string_view message) {
    messages_.push_back(ExpressionSyntaxMessage(text_, offset + 1, message));
    failed_ = true;
    return false;
  }

  ExpressionParse Finish() {
    ExpressionParse parse;
    parse.ok = !failed_;
    parse.end = pos_;
    if (failed_) {
      parse.messages = std::move(messages_);
    } else {
      parse.atoms = std::move(atoms_);
    }
    return parse;
  }

  // A "-" sign has an effect on numbers only; before anything else it is refused.
  static constexpr const char* kSignNotBeforeNumber = "cannot use a sign here - number expected.";

  const catalog::TableDefinition* table_;
  std::string_view text_;
  size_t pos_;
  // True at the start and after an operator or "("; false after an operand or ")".
  bool operandExpected_ = true;
  bool negative_ = false;
  bool signPending_ = false;
  bool failed_ = false;
  std::vector<Atom> atoms_;
  std::vector<std::string> messages_;
};

}  // namespace

bool IsComparisonCharacter(char c) { return c == '<' || c == '=' || c == '>' || c == '~'; }

// Without the cast, bytes from 0x80 up would be negative where char is signed, and would pass as
// blanks.
bool IsBlankCharacter(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string ExpressionSyntaxMessage(std::string_view predicateText, size_t position,
                                    std::string_view message) {
  std::string text = "Syntax error in expression\r\n\r\n";
  text += QuotedText(predicateText);
  text += "\r\n\r\nat position ";
  text += std::to_string(position);
  text += ": ";
  text += message;
  return text;
}

ExpressionParse ParseExpression(const catalog::TableDefinition* table,
                                std::string_view predicateText, size_t start) {
  return Tokenizer(table, predicateText, start).Run();
}

// On failure position and atoms keep their former values and the messages go to the session. On
// success atoms is replaced, not appended to, and position moves to the comparison character or
// the end of the text.
bool ParseExpression(Session& session, const catalog::TableDefinition* table, std::string_view text,
                     size_t& position, std::vector<Atom>& atoms) {
  ExpressionParse parse = ParseExpression(table, text, position);
  if (!parse.ok) {
    for (const std::string& message : parse.messages) AddMessage(session, message);
    return false;
  }
  position = parse.end;
  atoms = std::move(parse.atoms);
  return true;
}

}  // namespace k8::query
