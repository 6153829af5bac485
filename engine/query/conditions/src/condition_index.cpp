/*
 * Chooses an index for a condition and builds the start of the key to search it with. Predicates
 * that can fix or narrow a column are collected in the order they are written, matched against the
 * leading columns of each index, and the index with the longest matching run wins. Each predicate
 * of that run then adds its key text until one of them gives only a prefix. No index is chosen if
 * the condition contains an OR, nothing matches, a date literal is invalid or the key is too long.
 */
#include "query/condition_index.h"

#include <algorithm>

#include "condition_text.h"
#include "frame/dates.h"

namespace k8::query {
namespace {

constexpr int kStoredDateWidth = 8;

const Column& LeftColumn(const Predicate& p) { return *p.left.atoms.front().column; }
const Atom& RightAtom(const Predicate& p) { return p.right.atoms.front(); }

bool IsCandidate(const Predicate& p, const catalog::TableDefinition& baseTable, bool isLast) {
  if (p.op != "=" && p.op != kOperatorLike) return false;
  if (p.left.atoms.size() != 1 || p.left.atoms.front().kind != AtomKind::kColumn) return false;
  // Tables and columns are compared by address, so the predicate must refer to the same catalog
  // objects as the table and its indexes.
  if (&LeftColumn(p).Table() != &baseTable) return false;
  if (p.right.atoms.size() != 1) return false;
  const Atom& right = RightAtom(p);
  if (right.kind != AtomKind::kNumber && right.kind != AtomKind::kLiteral) return false;
  // A Like pattern that starts with "*" has no fixed beginning and would end the key with an empty
  // part, so it is accepted only as the last predicate of the condition.
  const bool leadingStar =
      right.kind == AtomKind::kLiteral && !right.literal.empty() && right.literal.front() == '*';
  return !(p.op == kOperatorLike && leadingStar && !isLast);
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One part of the key: `complete` when every satisfying row's key part is exactly `text`
// padded to the column's width, so that the next part may follow; otherwise `text` is only a
// prefix of it and the key ends with it.
struct KeyPart {
  // Left at its defaults, a part adds nothing and ends the key, which is how BuildPart answers for
  // a value that gives no usable text.
  std::string text;
  bool complete = false;
};

// The text up to its first stop character; without lettersFold also up to its first letter.
KeyPart Prefix(std::string_view text, std::string_view stopCharacters, bool lettersFold) {
  // With the stop characters "*?", the pattern "AB*C" gives "AB", not complete. Without
  // lettersFold, "12A" gives "12", not complete, since the letter could be stored in either case.
  size_t cut = 0;
  while (cut < text.size() && (lettersFold || !IsAsciiLetter(text[cut])) &&
         stopCharacters.find(text[cut]) == std::string_view::npos) {
    ++cut;
  }
  return {std::string(text.substr(0, cut)), cut == text.size()};
}

KeyPart NumberPart(const Column& column, const Real48& number) {
  return {FormatReal48(number, column.DisplayWidth(), column.Decimals()), true};
}

// nullopt when the part cannot be built (its message has been added).
std::optional<KeyPart> BuildPart(Session& session, const Predicate& p, bool lettersFold) {
  const Column& column = LeftColumn(p);
  const Atom& right = RightAtom(p);
  const bool equals = p.op == "=";
  const bool literal = right.kind == AtomKind::kLiteral;
  switch (column.Type()) {
    case ColumnType::kCharacter:
      // Several texts equal one number, such as "7" and " 7", so a number fixes no single key
      // text.
      if (!literal) return KeyPart{};
      if (equals) return Prefix(TrimTrailingBlanks(right.literal), "", lettersFold);
      return Prefix(right.literal, "*?", lettersFold);
    case ColumnType::kNumeric:
    case ColumnType::kAutoKey: {
      // Like matches the number's text without blanks, whereas the key holds it formatted to the
      // column's width, so a pattern gives no prefix.
      if (!equals) return KeyPart{};
      if (!literal) return NumberPart(column, right.number);
      const std::optional<Real48> number = ParseReal48(right.literal);
      return number ? NumberPart(column, *number) : KeyPart{};
    }
    case ColumnType::kDate: {
      if (!equals) return KeyPart{};
      if (!literal) {
        const double day = RoundToInteger(right.number);
        // A day outside the valid range ends the key without a message; the test also has to
        // precede the cast to int32_t.
        if (day < 1 || day > kLastDayNumber) return KeyPart{};
        return KeyPart{StoredDateFromDayNumber(static_cast<int32_t>(day)), true};
      }
      // An empty literal stands for the empty date, which has no key text of its own.
      if (right.literal.empty()) return KeyPart{};
      const DateResult stored = ReadDefaultDate(session, right.literal);
      if (!stored.ok) return std::nullopt;
      return KeyPart{stored.value, true};
    }
    default:
      return KeyPart{};
  }
}

}  // namespace

// Dates stand in the key in their stored form, so their display width does not apply.
int KeyWidth(const catalog::Column& column) {
  return column.Type() == ColumnType::kDate ? kStoredDateWidth : column.DisplayWidth();
}

std::optional<IndexChoice> ChooseIndex(Session& session, const Condition& condition,
                                       const std::vector<catalog::Index*>& indexes,
                                       const catalog::Index* orderIndex,
                                       const catalog::TableDefinition& baseTable,
                                       bool lettersFold) {
  // With an OR, a row can satisfy the condition without satisfying the indexed predicate, so
  // searching by key would miss rows.
  const bool hasOr = std::any_of(condition.begin(), condition.end(), [](const ConditionItem& item) {
    return item.kind == ItemKind::kConnector && item.connector == Connector::kOr;
  });
  if (hasOr) return std::nullopt;

  size_t lastPredicate = condition.size();
  for (size_t i = 0; i < condition.size(); ++i) {
    if (condition[i].kind == ItemKind::kPredicate) lastPredicate = i;
  }
  std::vector<const Predicate*> candidates;
  for (size_t i = 0; i < condition.size(); ++i) {
    const ConditionItem& item = condition[i];
    if (item.kind == ItemKind::kPredicate &&
        IsCandidate(item.predicate, baseTable, i == lastPredicate)) {
      candidates.push_back(&item.predicate);
    }
  }

  std::vector<const catalog::Index*> considered;
  // A given order index is the only one considered, even if another would match more predicates.
  if (orderIndex) {
    considered.push_back(orderIndex);
  } else {
    considered.assign(indexes.begin(), indexes.end());
  }
  const catalog::Index* best = nullptr;
  size_t bestCount = 0;
  for (const catalog::Index* index : considered) {
    size_t count = 0;
    // The candidates must follow the index's column order from its first column. For an index on
    // A, B, the condition B = 1 AND A = 2 matches nothing, while A = 2 AND B = 1 matches two.
    while (count < candidates.size() && count < index->columns.size() &&
           &LeftColumn(*candidates[count]) == index->columns[count]) {
      ++count;
    }
    // Strictly greater, so the first index wins a tie and one without a match is never chosen.
    if (count > bestCount) {
      best = index;
      bestCount = count;
    }
  }
  if (!best) return std::nullopt;

  IndexChoice choice;
  choice.index = best;
  for (size_t i = 0; i < bestCount; ++i) {
    const std::optional<KeyPart> part = BuildPart(session, *candidates[i], lettersFold);
    if (!part) return std::nullopt;
    choice.key += part->text;
    choice.keyFoldsCase = choice.keyFoldsCase ||
                          std::any_of(part->text.begin(), part->text.end(), IsAsciiLetter);
    const auto width = static_cast<size_t>(KeyWidth(LeftColumn(*candidates[i])));
    // A part that is only a prefix, or is longer than its column, must be the last, because the
    // next part would no longer start at its column's position.
    if (!part->complete || part->text.size() > width) break;
    // Padding goes only between parts. With widths 4 and 3, "AB" and "XY" give "AB  XY", and the
    // last part stays unpadded.
    if (i + 1 < bestCount) choice.key.append(width - part->text.size(), ' ');
  }
  // A key that is too long drops the index altogether instead of being cut.
  if (choice.key.size() > kMaxKeyLength) return std::nullopt;
  return choice;
}

}  // namespace k8::query
