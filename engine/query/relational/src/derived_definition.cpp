/*
 * Turns two operand definitions and a binary operator into one derived definition whose prototype
 * cursor evaluates the operator. CopyForOperand gives an expression its own definition with a
 * cursor of its own. BuildBinaryNode then finds the linking foreign key, checks that the operator
 * can be applied, merges the operands' column, key and index lists, and moves both cursors into a
 * new operator cursor. The lists hold pointers to shared catalog objects, so columns and keys are
 * compared by address. Link search reads the operands' cursors and must therefore come before they
 * are moved out.
 */
#include "query/derived_definition.h"

#include <algorithm>

#include "catalog/names.h"
#include "derived_failures.h"
#include "frame/warnings.h"
#include "query/operator_cursor.h"
#include "query/relational_nodes.h"
#include "query/table_cursor.h"

namespace k8::query {
namespace {

using catalog::Column;
using catalog::TableDefinition;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Walks the cursor tree depth first, left before right, down to the table cursors. A unary
// operator has a null right operand. A table used twice in the tree is listed twice.
void CollectBaseTables(const Cursor& cursor, std::vector<const TableDefinition*>* tables) {
  if (const auto* table = dynamic_cast<const TableCursor*>(&cursor)) {
    tables->push_back(&table->table());
  } else if (const auto* node = dynamic_cast<const OperatorCursor*>(&cursor)) {
    CollectBaseTables(node->left(), tables);
    if (node->right()) CollectBaseTables(*node->right(), tables);
  }
}

// Whether the foreign key references one of the tables.
bool References(const catalog::ForeignKey& key, const std::vector<const TableDefinition*>& tables) {
  return std::any_of(tables.begin(), tables.end(), [&key](const TableDefinition* table) {
    return catalog::EqualsNoCase(table->name, key.referencedTable);
  });
}

// Keeps the order, first operand before second, and does not drop duplicates.
template <typename T>
std::vector<T*> Concatenated(const std::vector<T*>& first, const std::vector<T*>& second) {
  std::vector<T*> all = first;
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

// Removes by address, not by name: when a child and its parent both have a column CUSTOMER_ID and
// the child's is in the link, only the child's goes.
std::vector<Column*> Without(std::vector<Column*> columns, const std::vector<Column*>& removed) {
  std::erase_if(columns, [&removed](const Column* column) {
    return std::find(removed.begin(), removed.end(), column) != removed.end();
  });
  return columns;
}

// Moves the cursor out of the definition, which has no prototype afterwards. The cast is tested
// before release(), so a prototype of another type stays owned by the table and null is returned.
std::unique_ptr<Cursor> TakePrototype(TableDefinition& table) {
  auto* cursor = dynamic_cast<Cursor*>(table.cursorPrototype.get());
  if (cursor == nullptr) return nullptr;
  table.cursorPrototype.release();
  return std::unique_ptr<Cursor>(cursor);
}

// Which lists a node takes from its operands.
enum class Lists { kBoth, kLeftVisible, kJoin, kLeftOnly, kQuotient };

// Among the binary operators only UNION reaches the default: its rows are described by the left
// operand's lists alone.
Lists ListsOf(RelationalOperator op) {
  switch (op) {
    case RelationalOperator::kProduct:
    case RelationalOperator::kInnerJoin:
      return Lists::kBoth;
    case RelationalOperator::kDifference:
    case RelationalOperator::kIntersect:
      return Lists::kLeftVisible;
    case RelationalOperator::kNaturalJoin:
    case RelationalOperator::kLeftOuterJoin:
    case RelationalOperator::kRightOuterJoin:
    case RelationalOperator::kFullOuterJoin:
      return Lists::kJoin;
    case RelationalOperator::kDivide:
      return Lists::kQuotient;
    default:
      return Lists::kLeftOnly;
  }
}

// The link may be null where no columns are removed; kJoin and kQuotient rely on it to know which
// columns to drop.
void CopyLists(Lists lists, const TableDefinition& left, const TableDefinition& right,
               const catalog::ForeignKey* link, TableDefinition* node) {
  const std::vector<Column*> linkColumns = link ? link->columns : std::vector<Column*>();
  switch (lists) {
    case Lists::kBoth:
      node->columns = Concatenated(left.columns, right.columns);
      node->visibleColumns = Concatenated(left.visibleColumns, right.visibleColumns);
      node->foreignKeys = Concatenated(left.foreignKeys, right.foreignKeys);
      node->indexes = Concatenated(left.indexes, right.indexes);
      return;
    case Lists::kLeftVisible:
      // The right's columns stay in the full list though they are not visible, while its foreign
      // keys are left out, so a later operator cannot link through them.
      node->columns = Concatenated(left.columns, right.columns);
      node->visibleColumns = left.visibleColumns;
      node->foreignKeys = left.foreignKeys;
      node->indexes = Concatenated(left.indexes, right.indexes);
      return;
    case Lists::kJoin:
      // Each joined row shows the parent's key once: the child's link columns go.
      node->columns = Without(Concatenated(left.columns, right.columns), linkColumns);
      node->visibleColumns =
          Without(Concatenated(left.visibleColumns, right.visibleColumns), linkColumns);
      // The link itself stays among the foreign keys although its columns have just left the
      // column lists.
      node->foreignKeys = Concatenated(left.foreignKeys, right.foreignKeys);
      node->indexes = Concatenated(left.indexes, right.indexes);
      return;
    case Lists::kLeftOnly:
      node->columns = left.columns;
      node->visibleColumns = left.visibleColumns;
      node->foreignKeys = left.foreignKeys;
      node->indexes = left.indexes;
      return;
    case Lists::kQuotient:
      node->columns = Without(left.columns, linkColumns);
      node->visibleColumns = Without(left.visibleColumns, linkColumns);
      node->foreignKeys = left.foreignKeys;
      node->indexes = left.indexes;
      return;
  }
}

// DIVIDE also uses a link but is not listed, because PlanDivision refuses a missing one with a
// message of its own.
bool NeedsLink(RelationalOperator op) {
  switch (op) {
    case RelationalOperator::kDifference:
    case RelationalOperator::kIntersect:
    case RelationalOperator::kNaturalJoin:
    case RelationalOperator::kInnerJoin:
    case RelationalOperator::kLeftOuterJoin:
    case RelationalOperator::kRightOuterJoin:
    case RelationalOperator::kFullOuterJoin:
      return true;
    default:
      return false;
  }
}

}  // namespace

Cursor* PrototypeOf(const TableDefinition& table) {
  return dynamic_cast<Cursor*>(table.cursorPrototype.get());
}

// The copied lists point to the source's own columns, keys and indexes. A source with a prototype
// has it cloned; a plain table without one gets a new table cursor made on the source, not on the
// copy. A derived source without a prototype cannot be copied and yields null.
OperandDefinition CopyForOperand(const TableDefinition& source) {
  OperandDefinition copy = TableDefinition::Create(*source.catalog, source.kind);
  if (!copy) return nullptr;
  copy->format = source.format;
  copy->name = source.name;
  copy->oldFormatExtension = source.oldFormatExtension;
  copy->fileName = source.fileName;
  copy->indexName = source.indexName;
  copy->columns = source.columns;
  copy->visibleColumns = source.visibleColumns;
  copy->primaryKey = source.primaryKey;
  copy->primaryKeyIndex = source.primaryKeyIndex;
  copy->foreignKeys = source.foreignKeys;
  copy->indexes = source.indexes;
  copy->characterOverflows = source.characterOverflows;
  copy->numericOverflows = source.numericOverflows;
  copy->conversionErrors = source.conversionErrors;
  if (const Cursor* prototype = PrototypeOf(source)) {
    copy->cursorPrototype = prototype->Clone();
  } else if (!source.IsDerived()) {
    copy->cursorPrototype = std::make_unique<TableCursor>(source);
  }
  if (!copy->cursorPrototype) return nullptr;
  return copy;
}

std::vector<const TableDefinition*> BaseTablesOf(const Cursor& cursor) {
  std::vector<const TableDefinition*> tables;
  CollectBaseTables(cursor, &tables);
  return tables;
}

bool IsForeignKeyOf(const catalog::ForeignKey& key, const TableDefinition& operand) {
  return std::find(operand.foreignKeys.begin(), operand.foreignKeys.end(), &key) !=
         operand.foreignKeys.end();
}

// Matches keys against the base tables under each cursor, not the operand's name, so ORDERS can
// link to (CUSTOMER LOJOIN REGION) through CUSTOMER. The left's keys take precedence; the right's
// are tried only when none of them fits.
const catalog::ForeignKey* FindLink(const TableDefinition& left, const TableDefinition& right) {
  const Cursor* leftCursor = PrototypeOf(left);
  const Cursor* rightCursor = PrototypeOf(right);
  if (leftCursor == nullptr || rightCursor == nullptr) return nullptr;
  const catalog::ForeignKey* link = nullptr;
  const std::vector<const TableDefinition*> rightTables = BaseTablesOf(*rightCursor);
  // There is no early exit, so the last matching key wins: with two keys to CUSTOMER in the list,
  // the second becomes the link.
  for (const catalog::ForeignKey* key : left.foreignKeys) {
    if (References(*key, rightTables)) link = key;
  }
  if (link != nullptr) return link;
  const std::vector<const TableDefinition*> leftTables = BaseTablesOf(*leftCursor);
  for (const catalog::ForeignKey* key : right.foreignKeys) {
    if (References(*key, leftTables)) link = key;
  }
  return link;
}

OperandDefinition BuildBinaryNode(Session& session, RelationalOperator op, OperandDefinition left,
                                  OperandDefinition right) {
  const catalog::ForeignKey* link = nullptr;
  if (NeedsLink(op) || op == RelationalOperator::kDivide) link = FindLink(*left, *right);
  if (NeedsLink(op) && link == nullptr) {
    AddMessage(session, "Attempt to join " + Quoted(left->name) + " to " + Quoted(right->name) +
                            " with no linking Foreign or Primary Keys between the tables.");
    return nullptr;
  }
  std::optional<std::vector<UnionColumnPair>> unionColumns;
  if (op == RelationalOperator::kUnion) {
    unionColumns = PairUnionColumns(*left, *right);
    if (!unionColumns) {
      AddMessage(session, "Attempt to form the union of " + Quoted(left->name) + " and " +
                              Quoted(right->name) + ", whose columns do not match.");
      return nullptr;
    }
  }
  // Planned while the operands are still whole. A plan implies a non-null link, which the DIVIDE
  // case below dereferences.
  DivisionCheck division;
  if (op == RelationalOperator::kDivide) {
    division = PlanDivision(*left, *right, link);
    if (!division.plan) {
      AddMessage(session, division.refusal);
      return nullptr;
    }
  }

  OperandDefinition node = TableDefinition::Create(*left->catalog, catalog::TableKind::kDerived);
  if (!node) {
    AddMessage(session, "Out of memory.");
    return nullptr;
  }
  node->name = kNodeTableName;
  node->fileName = kNodeFileName;
  CopyLists(ListsOf(op), *left, *right, link, node.get());

  // From here the operands have no cursors, so whatever needs FindLink or PrototypeOf must be done
  // above. On failure the cursors already taken are destroyed with these locals.
  std::unique_ptr<Cursor> leftCursor = TakePrototype(*left);
  std::unique_ptr<Cursor> rightCursor = TakePrototype(*right);
  if (!leftCursor || !rightCursor) {
    InternalFailure(session, failure::kOperandWithoutPrototype);
    return nullptr;
  }
  std::unique_ptr<OperatorCursor> cursor;
  // The cases that dereference the link must all be listed in NeedsLink, or be DIVIDE. The
  // operator cursors keep the link's address, so the foreign key has to outlive the node.
  switch (op) {
    case RelationalOperator::kProduct:
      cursor = MakeProductCursor(std::move(leftCursor), std::move(rightCursor));
      break;
    case RelationalOperator::kDifference:
    case RelationalOperator::kIntersect:
      cursor = MakeLinkFilterCursor(op, *link, std::move(leftCursor), std::move(rightCursor));
      break;
    case RelationalOperator::kNaturalJoin:
    case RelationalOperator::kInnerJoin:
    case RelationalOperator::kLeftOuterJoin:
    case RelationalOperator::kRightOuterJoin:
    case RelationalOperator::kFullOuterJoin:
      cursor = MakeLinkJoinCursor(op, *link, std::move(leftCursor), std::move(rightCursor));
      break;
    case RelationalOperator::kUnion:
      cursor =
          MakeUnionCursor(std::move(*unionColumns), std::move(leftCursor), std::move(rightCursor));
      break;
    case RelationalOperator::kDivide:
      cursor =
          MakeDivideCursor(*link, *division.plan, std::move(leftCursor), std::move(rightCursor));
      break;
    // RESTRICT, PROJECT and ORDER end here, since they have no binary cursor.
    default:
      InternalFailure(session, failure::kUnknownOperator);
      return nullptr;
  }
  node->cursorPrototype = std::move(cursor);
  return node;
}

}  // namespace k8::query
