// Expression syntax: the tokenizer that turns the text of one expression into atoms.
//
// An expression runs from its start to the end of the text or to the first comparison character
// ("<", "=", ">", "~"). Numbers, character literals (^...^), column names of the table's visible
// columns and the operators ( ) * + - / alternate as operands and operators. A "-" where an
// operand is expected is the sign of the number that follows (each further "-" turns it again);
// before a column, a literal or "(" it is refused rather than ignored, so that -A never reads as A.
//
// Every message is one message of the form
//   Syntax error in expression CRLF CRLF "<predicate text>" CRLF CRLF at position <n>: <message>
// where <n> is the 1-based offset of the current character within the whole predicate text
// (a right-hand expression counts from the start of the predicate too; the end of the text is
// its length plus 1). Only an ambiguous column name adds a message before it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "query/condition.h"

namespace k8::query {

// The characters that end an expression.
bool IsComparisonCharacter(char c);
// Blanks: every character up to and including the space.
bool IsBlankCharacter(char c);

// The one message of the tokenizer, mix and Like rules; `position` is 1-based.
std::string ExpressionSyntaxMessage(std::string_view predicateText, size_t position,
                                    std::string_view message);

struct ExpressionParse {
  bool ok = false;
  std::vector<Atom> atoms;
  size_t end = 0;  // offset where the expression ended: the end of the text or a comparison
  std::vector<std::string> messages;  // on failure, in the order they are added
};

// Parses the expression that starts at `start` in `predicateText`. Without a table every column
// reference is refused (a stand-alone expression).
ExpressionParse ParseExpression(const catalog::TableDefinition* table,
                                std::string_view predicateText, size_t start);

// The same, reporting: on failure the messages are added to the session. On success `position`
// is left where the expression ended.
bool ParseExpression(Session& session, const catalog::TableDefinition* table, std::string_view text,
                     size_t& position, std::vector<Atom>& atoms);

}  // namespace k8::query
