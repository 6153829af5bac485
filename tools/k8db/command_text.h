// Splitting a shell command line: words, parenthesised parts (a ")" inside a "^" literal does
// not close one), keywords.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace k8db_shell {

// Drops blanks and control characters at both ends.
std::string_view Trim(std::string_view text);

// The first blank-separated word of text, and the rest after it (trimmed).
struct Split {
  std::string word;
  std::string rest;
};
Split FirstWord(std::string_view text);

// A parenthesised part at the start of text (after blanks): the text from "(" to its matching
// ")" inclusive, and the rest; nullopt when text does not start with "(" or it is not closed.
struct Group {
  std::string group;
  std::string rest;
};
std::optional<Group> LeadingGroup(std::string_view text);

bool SameWord(std::string_view a, std::string_view b);

// The parts of "show": a table name or a "( relational expression )", then optionally
// "where ( condition )" and "order column list", in that order.
struct ShowRequest {
  std::string table;       // a table name, or empty when expression is set
  std::string expression;  // the text inside the parentheses
  std::string condition;   // "( ... )" or empty
  std::string order;       // a column list or empty
};
// nullopt and a reason in *error when the request cannot be read.
std::optional<ShowRequest> ParseShow(std::string_view text, std::string* error);

}  // namespace k8db_shell
