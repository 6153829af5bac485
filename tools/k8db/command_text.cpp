/*
 * Cuts a command line into words and parenthesised groups and builds a show request from them.
 * Trim returns a view into the caller's text, while FirstWord and LeadingGroup return copies, so a
 * caller may write next = FirstWord(next.rest) without losing the source halfway. ParseShow works
 * from left to right, each step reading the rest left by the one before.
 */
#include "command_text.h"

#include <cctype>

namespace k8db_shell {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

Split FirstWord(std::string_view text) {
  text = Trim(text);
  size_t end = 0;
  while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ') ++end;
  return Split{std::string(text.substr(0, end)), std::string(Trim(text.substr(end)))};
}

std::optional<Group> LeadingGroup(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.front() != '(') return std::nullopt;
  int depth = 0;
  bool inLiteral = false;
  // In "(A = ^)^) order B" the first ")" lies between two ^ marks and is skipped, so the group is
  // "(A = ^)^)" and the rest is "order B". A literal left open hides everything after it, which
  // ends in nullopt.
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '^') inLiteral = !inLiteral;
    if (inLiteral) continue;
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) {
      return Group{std::string(text.substr(0, i + 1)), std::string(Trim(text.substr(i + 1)))};
    }
  }
  return std::nullopt;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::optional<ShowRequest> ParseShow(std::string_view text, std::string* error) {
  ShowRequest request;
  std::string rest;
  if (auto group = LeadingGroup(text)) {
    // The expression loses its outer parentheses here, whereas the condition further down keeps
    // them.
    request.expression = group->group.substr(1, group->group.size() - 2);
    rest = group->rest;
  } else if (!Trim(text).empty() && Trim(text).front() == '(') {
    *error = "the relational expression has no closing \")\"";
    return std::nullopt;
  } else {
    Split first = FirstWord(text);
    if (first.word.empty()) {
      *error = "show what? a table name or ( relational expression )";
      return std::nullopt;
    }
    request.table = first.word;
    rest = first.rest;
  }
  Split next = FirstWord(rest);
  if (SameWord(next.word, "where")) {
    auto condition = LeadingGroup(next.rest);
    if (!condition) {
      *error = "where needs a condition in parentheses: where ( COLUMN = ^value^ )";
      return std::nullopt;
    }
    request.condition = condition->group;
    next = FirstWord(condition->rest);
  }
  if (SameWord(next.word, "order")) {
    // All the remaining text becomes the column list, so a "where" that follows "order" is not
    // read as a keyword.
    request.order = next.rest;
    if (request.order.empty()) {
      *error = "order needs a column list: order NAME + CITY";
      return std::nullopt;
    }
  } else if (!next.word.empty()) {
    *error = "unexpected \"" + next.word + "\" (show TABLE [where ( condition )] [order columns])";
    return std::nullopt;
  }
  return request;
}

}  // namespace k8db_shell
