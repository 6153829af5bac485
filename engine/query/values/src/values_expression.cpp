// The syntax of values expressions: splitting the text into assignments.
#include "query/values_expression.h"

#include "frame/warnings.h"
#include "query/condition_predicate.h"
#include "query/condition_tokenizer.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

// The same mark opens and closes a literal and there is no escape for it, so the next mark always
// ends the literal.
constexpr char kLiteralMark = '^';
constexpr char kSeparator = ',';
constexpr char kAssign = '=';

// Answers the text's length when only blanks are left, which callers take as the end.
size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlankCharacter(text[at])) ++at;
  return at;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlankCharacter(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankCharacter(text.back())) text.remove_suffix(1);
  return text;
}

// The first "," at or after `at` that is not inside a literal, or the end of the text.
size_t SeparatorOutsideLiterals(std::string_view text, size_t at) {
  // In "First + ^, ^ + Last, Age = 3" the comma between the marks is passed over and the one after
  // Last is found. A literal left open hides all later commas, so the value runs to the end of the
  // text.
  bool inLiteral = false;
  for (; at < text.size(); ++at) {
    if (text[at] == kLiteralMark) inLiteral = !inLiteral;
    if (text[at] == kSeparator && !inLiteral) return at;
  }
  return text.size();
}

// Walks the text once from left to right, with one position handed from assignment to assignment.
// It holds the session and table by reference and the text as a view, so it must not outlive them;
// ParseValues uses it as a temporary.
class ValuesParser {
 public:
  ValuesParser(Session& session, TableInstance& instance, std::string_view text, ValuesForm form)
      : session_(session), instance_(instance), text_(text), form_(form) {}

  bool Run(ValueAssignments* assignments) {
    // At least one assignment is read, so an empty text fails with the message about the missing
    // "=". A comma after the last assignment is accepted, since the end is tested after the comma
    // has been passed.
    size_t at = SkipBlanks(text_, 0);
    for (;;) {
      ValueAssignment assignment;
      if (!Assignment(&at, &assignment)) return false;
      assignments->push_back(std::move(assignment));
      at = SkipBlanks(text_, at);
      if (at >= text_.size()) return true;
    }
  }

 private:
  // One assignment from `*at`; `*at` is left after its ",", or at the end of the text.
  bool Assignment(size_t* at, ValueAssignment* assignment) {
    const std::string& table = instance_.definition->name;
    // The search does not stop at a comma: in "Name, Age = 3" the column name becomes "Name, Age",
    // and the lookup below refuses it.
    const size_t equals = text_.find(kAssign, *at);
    if (equals == std::string_view::npos) {
      // The message reads "... to "<table> - ..." (no closing quotation mark), for updates too.
      AddMessage(session_, "Error adding row to \"" + table +
                               " - \"=\" expected in set expression.");
      return false;
    }
    const std::string name(TrimBlanks(text_.substr(*at, equals - *at)));
    assignment->binding = FindBinding(session_, instance_, name);
    if (assignment->binding == nullptr) {
      AddMessage(session_, "Column " + InQuotes(name) + " does not exist in table " +
                               InQuotes(table) + " or is an ambiguous column reference.");
      return false;
    }
    // Refused for adding and updating alike, before the value is looked at.
    if (assignment->binding->column->Type() == ColumnType::kAutoKey) {
      AddMessage(session_, "Column " + InQuotes(name) +
                               " is an auto key column and will derive its value automatically.");
      return false;
    }
    size_t start = SkipBlanks(text_, equals + 1);
    size_t end = 0;
    if (start < text_.size() && text_[start] == kLiteralMark) {
      const size_t closing = text_.find(kLiteralMark, start + 1);
      if (closing == std::string_view::npos) {
        AddMessage(session_, "Closing ^ character expected in set expression.");
        return false;
      }
      // Adding takes the bare characters, so ^Smith^ gives Smith. Updating keeps the marks,
      // because the value is parsed as an expression and needs them to be read as a literal.
      assignment->text = form_ == ValuesForm::kAdding
                             ? text_.substr(start + 1, closing - start - 1)
                             : text_.substr(start, closing - start + 1);
      // Searching from behind the closing mark keeps a comma within the literal, as in ^Smith,
      // John^, from ending the assignment.
      end = text_.find(kSeparator, closing + 1);
      if (end == std::string_view::npos) end = text_.size();
    } else {
      // Nothing after the "=" gives an empty value, which is not an error at this point.
      end = SeparatorOutsideLiterals(text_, start);
      std::string_view value = text_.substr(start, end - start);
      while (!value.empty() && IsBlankCharacter(value.back())) value.remove_suffix(1);
      assignment->text = value;
    }
    *at = end < text_.size() ? end + 1 : end;
    if (form_ == ValuesForm::kUpdating) return ParseValueExpression(assignment);
    return true;
  }

  // The value of an updating assignment as an expression (messages positioned within it).
  bool ParseValueExpression(ValueAssignment* assignment) {
    // The condition parser does the work: the value is read as the left side of a predicate, and
    // only that side is kept.
    Predicate predicate;
    if (!ParsePredicate(session_, instance_.definition, assignment->text, predicate)) {
      return false;
    }
    assignment->expression = std::move(predicate.left);
    return true;
  }

  Session& session_;
  TableInstance& instance_;
  std::string_view text_;
  ValuesForm form_;
};

}  // namespace

// The list is emptied first. On failure it still holds the assignments read before the faulty one,
// so callers must not use it unless the result is true.
bool ParseValues(Session& session, TableInstance& instance, std::string_view text,
                 ValuesForm form, ValueAssignments* assignments) {
  assignments->clear();
  return ValuesParser(session, instance, text, form).Run(assignments);
}

// Writes a value in the syntax that ParseValues reads: numbers bare and trimmed, so " 42 " gives
// 42, other types between marks, so Smith gives ^Smith^.
std::string ValueLiteral(const catalog::Column& column, std::string_view value) {
  const ColumnType type = column.Type();
  if (type == ColumnType::kNumeric || type == ColumnType::kAutoKey) {
    const std::string_view number = TrimSpaces(value);
    // A blank number becomes 0, so that something always stands after the "=".
    return number.empty() ? std::string("0") : std::string(number);
  }
  return std::string(1, kLiteralMark) + std::string(value) + kLiteralMark;
}

}  // namespace k8::query
