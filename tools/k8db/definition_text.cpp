/*
 * Turns the words of schema commands into the engine's type codes, format bits and foreign key
 * options. The parsers take one word at a time with FirstWord, go on with the rest it hands back,
 * and compare keywords through SameWord, so case does not matter. On input they cannot read they
 * write a reason to *error, which must not be null, and return nullopt; on success *error is left
 * as it was. Whether a named table or column exists is not checked here.
 */
#include "definition_text.h"

#include <algorithm>
#include <cctype>

#include "command_text.h"

namespace k8db_shell {
namespace {

struct TypeWord {
  const char* word;
  K8ColumnType type;
};
// Searched in both directions, word to code and code to word. A new type needs an entry here and
// its name in the message of ParseColumnDefinition.
constexpr TypeWord kTypes[] = {
    {"Character", K8Column_Character}, {"Numeric", K8Column_Numeric},
    {"Date", K8Column_Date},           {"AutoKey", K8Column_AutoKey},
    {"Memo", K8Column_Memo},           {"Logical", K8Column_Logical},
    {"Binary", K8Column_Binary}};

// At most four digits are accepted, so the largest value is 9999 and the cast to int16_t cannot
// overflow. A sign or a letter gives nullopt, which leaves the caller free to read the word as
// something else.
std::optional<int16_t> SmallNumber(std::string_view word) {
  if (word.empty() || word.size() > 4 ||
      !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); })) {
    return std::nullopt;
  }
  return static_cast<int16_t>(std::stoi(std::string(word)));
}

// The bits of a rule word for updates (cascade, default, restrict), shifted by 3 for deletions.
std::optional<uint16_t> RuleBits(std::string_view word, bool deletion) {
  uint16_t bits = 0;
  if (SameWord(word, "cascade")) {
    bits = K8FK_UpdateCascade;
  } else if (SameWord(word, "default")) {
    bits = K8FK_UpdateSetDefault;
  } else if (SameWord(word, "restrict")) {
    bits = K8FK_UpdateRestrict;
  } else {
    return std::nullopt;
  }
  // The one shift in the return holds for all three rules only while each deletion flag is its
  // update flag times 8; the build stops if the engine's header changes that.
  static_assert(K8FK_DeleteCascade == K8FK_UpdateCascade << 3 &&
                K8FK_DeleteSetDefault == K8FK_UpdateSetDefault << 3 &&
                K8FK_DeleteRestrict == K8FK_UpdateRestrict << 3);
  return static_cast<uint16_t>(deletion ? bits << 3 : bits);
}

}  // namespace

std::optional<K8ColumnType> ColumnTypeWord(std::string_view word) {
  for (const TypeWord& t : kTypes) {
    if (SameWord(word, t.word)) return t.type;
  }
  return std::nullopt;
}

const char* ColumnTypeName(int type) {
  for (const TypeWord& t : kTypes) {
    if (t.type == type) return t.word;
  }
  return "?";
}

std::optional<uint16_t> TableFormat(std::string_view words, std::string* error) {
  uint16_t data = K8Format_dBase4;
  uint16_t index = K8Format_NDX;
  // The words may come in either order, and a later one replaces an earlier one of its kind. "ntx
  // dbase3" gives dBase3 with NTX; empty text keeps both defaults.
  for (Split next = FirstWord(words); !next.word.empty(); next = FirstWord(next.rest)) {
    if (SameWord(next.word, "dbase3")) {
      data = K8Format_dBase3;
    } else if (SameWord(next.word, "dbase4")) {
      data = K8Format_dBase4;
    } else if (SameWord(next.word, "ndx")) {
      index = K8Format_NDX;
    } else if (SameWord(next.word, "ntx")) {
      index = K8Format_NTX;
    } else {
      *error = "unknown format \"" + next.word + "\" (dbase3 or dbase4, ndx or ntx)";
      return std::nullopt;
    }
  }
  return static_cast<uint16_t>(data | index);
}

std::optional<ColumnDefinition> ParseColumnDefinition(std::string_view text, std::string* error) {
  ColumnDefinition column;
  Split name = FirstWord(text);
  Split type = FirstWord(name.rest);
  auto typeCode = ColumnTypeWord(type.word);
  if (name.word.empty() || !typeCode) {
    *error = "a column is NAME TYPE [WIDTH [DECIMALS]] [default VALUE]; TYPE is one of "
             "character numeric date autokey memo logical binary";
    return std::nullopt;
  }
  column.name = name.word;
  column.type = *typeCode;
  Split next = FirstWord(type.rest);
  // A word that is not a number stays in next for the check of "default" below. "PRICE numeric 8 2
  // default 0" gives width 8, decimals 2 and the default value 0, while "NAME character default x"
  // leaves the width at 0.
  if (auto width = SmallNumber(next.word)) {
    column.width = *width;
    next = FirstWord(next.rest);
    if (auto decimals = SmallNumber(next.word)) {
      column.decimals = *decimals;
      next = FirstWord(next.rest);
    }
  }
  if (SameWord(next.word, "default")) {
    column.defaultValue = next.rest;
  } else if (!next.word.empty()) {
    *error = "unexpected \"" + next.word + "\" (NAME TYPE [WIDTH [DECIMALS]] [default VALUE])";
    return std::nullopt;
  }
  return column;
}

std::optional<ForeignKeyDefinition> ParseForeignKey(std::string_view text, std::string* error) {
  const std::string usage =
      "a foreign key is COLUMNS references PARENT [update cascade|default|restrict] "
      "[delete cascade|default|restrict] [nulls]";
  ForeignKeyDefinition key;
  // The column list may hold blanks ("A + B"): it runs up to the word "references".
  std::string columns;
  Split next = FirstWord(text);
  while (!next.word.empty() && !SameWord(next.word, "references")) {
    columns += (columns.empty() ? "" : " ") + next.word;
    next = FirstWord(next.rest);
  }
  Split parent = FirstWord(next.rest);
  // An empty next.word means that the text ended before "references" was found.
  if (columns.empty() || next.word.empty() || parent.word.empty()) {
    *error = usage;
    return std::nullopt;
  }
  key.columns = columns;
  key.parent = parent.word;
  // Kept apart from options until the end, so that a repeated rule replaces the earlier one
  // instead of mixing the bits of both.
  std::optional<uint16_t> update;
  std::optional<uint16_t> deletion;
  // For "A + B references P delete cascade nulls" the loop sets deletion to the cascade bits and
  // adds the nulls flag; update stays unset and becomes restrict after the loop.
  for (next = FirstWord(parent.rest); !next.word.empty(); next = FirstWord(next.rest)) {
    if (SameWord(next.word, "nulls")) {
      key.options |= K8FK_NullsAllowed;
      continue;
    }
    bool isDelete = SameWord(next.word, "delete");
    if (!isDelete && !SameWord(next.word, "update")) {
      *error = "unexpected \"" + next.word + "\": " + usage;
      return std::nullopt;
    }
    next = FirstWord(next.rest);
    // When nothing follows "update" or "delete" the word is empty, which matches no rule, so the
    // usage text is given.
    auto bits = RuleBits(next.word, isDelete);
    if (!bits) {
      *error = usage;
      return std::nullopt;
    }
    (isDelete ? deletion : update) = bits;
  }
  key.options |= update.value_or(K8FK_UpdateRestrict) | deletion.value_or(K8FK_DeleteRestrict);
  return key;
}

}  // namespace k8db_shell
