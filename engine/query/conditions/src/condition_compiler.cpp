#include "query/condition_compiler.h"

#include <algorithm>
#include <array>

#include "condition_text.h"
#include "frame/warnings.h"
#include "query/condition_predicate.h"
#include "query/condition_tokenizer.h"

namespace k8::query {
namespace {

// The connectors as a predicate's end is searched for them: these exact spellings only.
constexpr std::array<std::string_view, 6> kConnectorSpellings = {".AND.", ".and.", ".And.",
                                                                 ".OR.",  ".or.",  ".Or."};

bool IsConnectorWordCharacter(char c) {
  return c == '#' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

// Groups nest at most this deep: evaluation walks them recursively.
constexpr int kMaxGroupDepth = 100;

class Compiler {
 public:
  Compiler(const catalog::TableDefinition& table, std::string_view text, size_t start)
      : table_(table), text_(text), pos_(start) {}

  ConditionCompile Run() {
    SkipBlanks(text_.size());
    if (pos_ >= text_.size() || text_[pos_] != '(') {
      return Fail("\"(\" expected in RESTRICT expression.");
    }
    end_ = MatchingClose(pos_);
    if (end_ == std::string_view::npos) {
      return Fail("Unbalanced parentheses in RESTRICT expression (missing \")\").");
    }
    ++pos_;
    // Room for a few predicates with their connectors, so short conditions do not grow it.
    constexpr size_t kUsualItems = 8;
    result_.items.reserve(kUsualItems);
    while (true) {
      // The start of an item.
      SkipBlanks(end_);
      if (text_[pos_] == '(') {
        if (++depth_ > kMaxGroupDepth) {
          return Fail("Too many nested parentheses in RESTRICT expression.");
        }
        Add(Connector::kGroupOpen);
        ++pos_;
        continue;
      }
      if (text_[pos_] == ')') return Fail("\"(\" or column name expected in RESTRICT expression.");
      if (!CompilePredicate()) return std::move(result_);

      // After an item: group closes, then the end of the condition or a connector.
      SkipBlanks(end_);
      while (text_[pos_] == ')') {
        Add(Connector::kGroupClose);
        --depth_;
        if (pos_ == end_) {
          result_.ok = true;
          result_.end = end_ + 1;
          return std::move(result_);
        }
        ++pos_;
        SkipBlanks(end_);
      }
      if (text_[pos_] == '(') {
        return Fail(
            "\")\" or conditional operator (\".and.\", \".or.\") expected in RESTRICT expression.");
      }
      size_t wordEnd = pos_;
      while (wordEnd < end_ && IsConnectorWordCharacter(text_[wordEnd])) ++wordEnd;
      const std::string_view word = text_.substr(pos_, wordEnd - pos_);
      if (word.empty()) return Fail("Unexpected end of text in RESTRICT expression.");
      const std::string upper = UpperText(word);
      if (upper == ".AND.") {
        Add(Connector::kAnd);
      } else if (upper == ".OR.") {
        Add(Connector::kOr);
      } else {
        return Fail(QuotedText(word) +
                    " is not a valid conditional operator in RESTRICT expression.");
      }
      pos_ = wordEnd;
    }
  }

 private:
  void SkipBlanks(size_t limit) {
    while (pos_ < limit && IsBlankCharacter(text_[pos_])) ++pos_;
  }

  // The ")" that matches the "(" at `open`, counting parentheses outside ^ literals; npos when
  // there is none.
  size_t MatchingClose(size_t open) const {
    int depth = 0;
    bool inLiteral = false;
    for (size_t i = open; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '^') {
        inLiteral = !inLiteral;
      } else if (!inLiteral && c == '(') {
        ++depth;
      } else if (!inLiteral && c == ')' && --depth == 0) {
        return i;
      }
    }
    return std::string_view::npos;
  }

  // Where the predicate at the current character ends: the earliest connector spelling (found
  // even inside literals) before the first ")" outside literals, which ends it otherwise (the
  // condition's end at the latest). One pass over the predicate's own text, so compiling a
  // condition costs time linear in its length.
  struct PredicateEnd {
    size_t close = 0;
    size_t connector = std::string_view::npos;
  };
  PredicateEnd FindPredicateEnd() const {
    bool inLiteral = false;
    for (size_t i = pos_; i < end_; ++i) {
      const char c = text_[i];
      if (c == '.') {
        const std::string_view rest = text_.substr(i);
        for (std::string_view spelling : kConnectorSpellings) {
          if (rest.starts_with(spelling)) return PredicateEnd{end_, i};
        }
      }
      if (c == '^') inLiteral = !inLiteral;
      if (!inLiteral && c == ')') return PredicateEnd{i, std::string_view::npos};
    }
    return PredicateEnd{end_, std::string_view::npos};
  }

  bool CompilePredicate() {
    const auto [close, connector] = FindPredicateEnd();
    size_t textEnd = close;
    size_t next = close;
    if (connector != std::string_view::npos) {
      // The character just before the connector is not part of the predicate.
      textEnd = connector > pos_ ? connector - 1 : pos_;
      next = connector;
    }
    const std::string_view predicateText = text_.substr(pos_, textEnd - pos_);
    PredicateParse parse = ParsePredicate(&table_, predicateText);
    if (!parse.ok) {
      result_.messages = std::move(parse.messages);
      result_.messages.emplace_back("Syntax error in RESTRICT expression.");
      return false;
    }
    if (!parse.predicate.HasOperator()) {
      result_.messages.emplace_back("Conditional operator expected in RESTRICT expression.");
      return false;
    }
    result_.items.push_back(ConditionItem::MakePredicate(std::move(parse.predicate)));
    pos_ = next;
    return true;
  }

  void Add(Connector connector) {
    result_.items.push_back(ConditionItem::MakeConnector(connector));
  }

  ConditionCompile Fail(std::string message) {
    result_.messages.push_back(std::move(message));
    result_.ok = false;
    return std::move(result_);
  }

  const catalog::TableDefinition& table_;
  std::string_view text_;
  size_t pos_;
  size_t end_ = 0;
  int depth_ = 0;  // groups open at the current character
  ConditionCompile result_;
};

}  // namespace

ConditionCompile CompileCondition(const catalog::TableDefinition& table, std::string_view text,
                                  size_t start) {
  ConditionCompile compiled = Compiler(table, text, start).Run();
  if (!compiled.ok) compiled.items.clear();
  return compiled;
}

bool CompileCondition(Session& session, const catalog::TableDefinition& table,
                      std::string_view text, size_t& position, Condition& condition) {
  ConditionCompile compiled = CompileCondition(table, text, position);
  if (!compiled.ok) {
    for (const std::string& message : compiled.messages) AddMessage(session, message);
    return false;
  }
  if (condition.empty()) {
    condition = std::move(compiled.items);
  } else {
    condition.reserve(condition.size() + compiled.items.size());
    for (ConditionItem& item : compiled.items) condition.push_back(std::move(item));
  }
  position = compiled.end;
  return true;
}

}  // namespace k8::query
