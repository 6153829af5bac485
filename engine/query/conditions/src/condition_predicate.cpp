/*
 * Parses the text of one predicate into a left expression, an operator and a right expression.
 * Each side is parsed, checked and typed by the same routine, which records where it stopped so
 * that the operator can be read from there. Errors are gathered as messages in the result; a
 * second entry point sends them to the session instead.
 */
#include "query/condition_predicate.h"

#include "frame/warnings.h"
#include "query/condition_tokenizer.h"
#include "query/condition_typing.h"

namespace k8::query {
namespace {

// Good for one Run only, since the result is moved out on return. The text is held as a view and
// must stay alive until then.
class PredicateParser {
 public:
  PredicateParser(const catalog::TableDefinition* table, std::string_view text)
      : table_(table), text_(text) {}

  PredicateParse Run() {
    size_t pos = 0;
    while (pos < text_.size() && IsBlankCharacter(text_[pos])) ++pos;
    if (pos == text_.size()) return Fail("Unexpected end of expression (expression is empty).");

    if (!Side(pos, result_.predicate.left)) return std::move(result_);
    pos = end_;
    while (pos < text_.size() && IsBlankCharacter(text_[pos])) ++pos;
    // A single expression is accepted as a predicate, with no operator or right side filled in.
    if (pos == text_.size()) return Succeed();

    // The operator is one character, or two if the next is also a comparison character: "<=5"
    // gives "<=", while "= 5" gives "=".
    size_t opEnd = pos + 1;
    if (opEnd < text_.size() && IsComparisonCharacter(text_[opEnd])) ++opEnd;
    result_.predicate.op = std::string(text_.substr(pos, opEnd - pos));

    Expression& right = result_.predicate.right;
    if (!Side(opEnd, right)) return std::move(result_);
    // This rule needs the atoms of both sides, so it can be checked only now; end_ is by this
    // point the end of the right side.
    if (result_.predicate.op == kOperatorLike) {
      if (const char* like = LikeRuleViolation(result_.predicate.left.atoms, right.atoms)) {
        return Fail(ExpressionSyntaxMessage(text_, end_ + 1, like));
      }
    }
    return Succeed();
  }

 private:
  // One expression from `start`: parsed, checked by the mix rules and typed.
  bool Side(size_t start, Expression& expression) {
    ExpressionParse parse = ParseExpression(table_, text_, start);
    if (!parse.ok) {
      result_.messages = std::move(parse.messages);
      return false;
    }
    // Set before the rule checks because their message uses it as the position.
    end_ = parse.end;
    expression.atoms = std::move(parse.atoms);
    if (const char* mix = MixRuleViolation(expression.atoms)) {
      result_.messages.push_back(ExpressionSyntaxMessage(text_, end_ + 1, mix));
      return false;
    }
    const std::optional<ColumnType> type = DetermineExpressionType(expression.atoms);
    if (!type) {
      result_.messages.push_back(kNoExpressionType);
      return false;
    }
    expression.type = *type;
    return true;
  }

  PredicateParse Fail(std::string message) {
    result_.ok = false;
    result_.messages.push_back(std::move(message));
    return std::move(result_);
  }

  PredicateParse Succeed() {
    result_.ok = true;
    return std::move(result_);
  }

  const catalog::TableDefinition* table_;
  std::string_view text_;
  size_t end_ = 0;
  PredicateParse result_;
};

}  // namespace

PredicateParse ParsePredicate(const catalog::TableDefinition* table, std::string_view text) {
  return PredicateParser(table, text).Run();
}

// `predicate` is assigned only on success; after a failure it keeps its old value and the messages
// are in the session in the order they were found.
bool ParsePredicate(Session& session, const catalog::TableDefinition* table, std::string_view text,
                    Predicate& predicate) {
  PredicateParse parse = ParsePredicate(table, text);
  if (!parse.ok) {
    for (const std::string& message : parse.messages) AddMessage(session, message);
    return false;
  }
  predicate = std::move(parse.predicate);
  return true;
}

}  // namespace k8::query
