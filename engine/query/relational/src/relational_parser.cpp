/*
 * Parses relational expression text in one left-to-right pass into a tree of operand definitions.
 * Expression reads an operand and applies the operators after it, while Operand reads a table name
 * or descends through parentheses back into Expression. Both advance the shared position pos_ and
 * stop at the first failure, which unwinds to the caller as a null operand.
 */
#include "query/relational_parser.h"

#include <string>

#include "catalog/names.h"
#include "frame/warnings.h"
#include "query/operator_project.h"
#include "query/operator_restrict.h"
#include "query/relational_operator_table.h"

namespace k8::query {
namespace {

// The cast keeps bytes of 128 and above from turning negative where char is signed, which would
// make them count as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

enum class OperandSide { kLeft, kRight };

// Parentheses nest at most this deep (the parser descends into each), and an expression applies
// at most this many binary operators (each puts a level on the operator tree, which is walked
// recursively).
constexpr int kMaxNesting = 100;
constexpr int kMaxBinaryOperators = 250;

class Parser {
 public:
  Parser(Session& session, const catalog::Catalog& catalog, std::string_view text)
      : session_(session), catalog_(catalog), text_(text) {}

  OperandDefinition Run() {
    OperandDefinition root = Expression(OperandSide::kLeft);
    if (!root) return nullptr;
    // Every ")" here belongs to no "(": the expression would end before the rest of the text.
    if (!AtEnd()) {
      return Fail("Unexpected \")\" in relational expression - operator expected.");
    }
    root->kind = catalog::TableKind::kDerived;
    return root;
  }

 private:
  // An operand and its applications, up to the end of the text or a ")" (left for the caller).
  OperandDefinition Expression(OperandSide side) {
    OperandDefinition current = Operand(side);
    while (current) {
      SkipBlanks();
      if (AtEnd() || Current() == ')') return current;
      if (Current() == '(') {
        return Fail("Unexpected \"(\" in relational expression - operator expected.");
      }
      const std::string word = ReadWord();
      const std::optional<RelationalOperator> op = RelationalOperators().Find(word);
      // The word is already consumed, so the position reported is the one after it: 6 for "A FOO
      // B".
      if (!op) return Fail("Relational Operator expected in relational expression.");
      switch (*op) {
        case RelationalOperator::kRestrict:
          if (!RestrictOperand(session_, *current, text_, pos_)) return nullptr;
          break;
        case RelationalOperator::kProject:
          if (!Project(*current)) return nullptr;
          break;
        case RelationalOperator::kOrder:
          return Fail(
              "\"Order\" is not valid in a relational expression. Use the \"DB_SetOrder\" "
              "function after the table has been opened.");
        default: {
          // The count runs over the whole text, parentheses included: the 250th binary operator
          // passes and the 251st is refused.
          if (++binaryOperators_ > kMaxBinaryOperators) {
            return Fail("Too many operators in relational expression.");
          }
          // The right side is a single operand, so operators apply strictly from left to right
          // without precedence: "A UNION B DIFFERENCE C" is (A UNION B) DIFFERENCE C, and in "A
          // NJOIN B PROJECT (X)" the projection applies to the join, not to B.
          OperandDefinition right = Operand(OperandSide::kRight);
          if (!right) return nullptr;
          current = BuildBinaryNode(session_, *op, std::move(current), std::move(right));
          break;
        }
      }
    }
    return nullptr;
  }

  OperandDefinition Operand(OperandSide side) {
    const char* which = side == OperandSide::kLeft ? "left" : "right";
    SkipBlanks();
    if (AtEnd()) {
      return Fail(std::string("Unexpected end of relational expression - ") + which +
                  " table expected.");
    }
    if (Current() == ')') {
      return Fail(std::string("Unexpected \")\" in relational expression - ") + which +
                  " table expected.");
    }
    if (Current() == '(') {
      // With 100 parentheses open, a further one is refused before the recursion goes deeper.
      if (nesting_ == kMaxNesting) {
        return Fail("Too many nested parentheses in relational expression.");
      }
      ++pos_;
      ++nesting_;
      // The part in parentheses starts afresh with a left operand, even when it is itself the
      // right operand of an operator.
      OperandDefinition inner = Expression(OperandSide::kLeft);
      --nesting_;
      if (!inner) return nullptr;
      SkipBlanks();
      // Expression returns an operand only at the end of the text or at a ")", so this fails only
      // when the text runs out.
      if (AtEnd() || Current() != ')') return Fail("\")\" expected in relational expression.");
      ++pos_;
      return inner;
    }
    const std::string name = ReadWord();
    if (name.empty()) return Fail("Table Name expected in relational expression.");
    const catalog::TableDefinition* table = catalog::FindTable(catalog_, name);
    if (table == nullptr) {
      return Fail("Table Name " + Quoted(name) + " in relational expression does not exist.");
    }
    // Later operators work on this operand directly, so each mention of a table gets its own copy
    // and the catalog's definition stays out of it.
    OperandDefinition copy = CopyForOperand(*table);
    if (!copy) AddMessage(session_, "Out of memory.");
    return copy;
  }

  bool Project(catalog::TableDefinition& operand) {
    SkipBlanks();
    if (AtEnd() || Current() != '(') {
      Fail("Project column list in brackets expected in relational expression.");
      return false;
    }
    ++pos_;
    // The list ends at the first ")", so it cannot hold parentheses of its own.
    const size_t close = text_.find(')', pos_);
    if (close == std::string_view::npos) {
      Fail("\")\" expected at end of Project column list.");
      return false;
    }
    if (std::optional<std::string> refusal =
            ProjectOperand(operand, text_.substr(pos_, close - pos_))) {
      // The position still stands just after the "(", so a refused column is reported at the start
      // of the list.
      Fail(*refusal);
      return false;
    }
    pos_ = close + 1;
    return true;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Current() const { return text_[pos_]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Current())) ++pos_;
  }
  std::string ReadWord() {
    const size_t start = pos_;
    while (!AtEnd() && IsWordCharacter(Current())) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // Returning nullptr_t lets the parsing methods end with "return Fail(...)" to give a null
  // operand. Positions are reported counting from 1.
  std::nullptr_t Fail(std::string_view message) {
    AddMessage(session_,
               "Syntax error at posn " + std::to_string(pos_ + 1) + ": " + std::string(message));
    return nullptr;
  }

  Session& session_;
  const catalog::Catalog& catalog_;
  std::string_view text_;
  size_t pos_ = 0;
  int nesting_ = 0;          // parentheses open at the current character
  int binaryOperators_ = 0;  // binary operators applied so far
};

}  // namespace

OperandDefinition ParseRelationalExpression(Session& session, const catalog::Catalog& catalog,
                                            std::string_view text) {
  return Parser(session, catalog, text).Run();
}

}  // namespace k8::query
