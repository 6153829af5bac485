// Choosing an index to seek the candidate rows of a compiled condition.
//
// A condition with an OR connector uses no index. Candidates are the predicates with "=" or "~"
// whose left side is a single column of the base table and whose right side is a single number
// or character literal (a "~" pattern that starts with "*" only as the last predicate). With an
// order index only that index is considered; otherwise the table's indexes in turn, and the one
// whose leading key columns are matched by the most candidates wins, the first on a tie: the
// first candidate must be on the first key column, the second on the second, and so on.
//
// The key is built from the matching candidates, each part at the running offset of its key
// column. A part is only ever a text that every satisfying row's key value starts with:
//  - a number on a Numeric or AutoKey column: the number formatted in the column's width and
//    decimals (a character literal that is a number the same way);
//  - a character literal on a Date column: the date read in the session's default format, in its
//    stored form (a date text that cannot be read adds its message and no index is used); a
//    number on a Date column: the date of that day number;
//  - a character literal on a Character column: the literal, with "~" only up to its first "*"
//    or "?". Texts compare without regard to case: with lettersFold the key keeps its letters
//    and the choice says that they match either case; otherwise the part ends before the first
//    letter.
// A part that had to be cut, and any other pairing, ends the key there (the key is a prefix).
// A key longer than 255 characters is not used. The rows visited through the key are still
// tested with the whole condition.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "query/condition.h"

namespace k8::query {

constexpr size_t kMaxKeyLength = 255;

struct IndexChoice {
  const catalog::Index* index = nullptr;
  std::string key;  // visit only the rows whose key value starts with it, in the index's order
  bool keyFoldsCase = false;  // the key's letters match either case
};

// `indexes` are the table's indexes in index-number order (their key columns are what counts);
// `orderIndex` the instance's order index or nullptr; `baseTable` the table whose columns the
// candidates must name. nullopt: no index is used.
std::optional<IndexChoice> ChooseIndex(Session& session, const Condition& condition,
                                       const std::vector<catalog::Index*>& indexes,
                                       const catalog::Index* orderIndex,
                                       const catalog::TableDefinition& baseTable,
                                       bool lettersFold);

// The width of a column's part of a key value: 8 for a Date column, else its display width.
int KeyWidth(const catalog::Column& column);

}  // namespace k8::query
