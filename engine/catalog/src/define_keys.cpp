// DB_DEFINEPK, DB_DEFINEFK, DB_DEFINEINDEX and making or reusing the index behind each.
#include "catalog/definition.h"
#include "frame/warnings.h"
#include "key_definition.h"
#include "messages.h"

namespace k8::catalog {
namespace {

// The widest a key column may be, and the widest a whole key may be.
constexpr int kColumnTooWideForKey = 255;
// Checked against the running sum of display widths, and 251 itself still passes: columns of 200
// and 51 fit, 200 and 52 do not. A single column of 252 to 254 gets past the column limit above
// but fails here.
constexpr int kMaxKeyWidth = 251;

// Resolves each name of a column list in order, handing every column found to `take`. A name
// that is not a column adds `missingMessage(name)` and stops the walk.
template <typename Take, typename Missing>
bool ResolveColumnList(Session& session, const TableDefinition& table, std::string_view list,
                       Take take, Missing missingMessage) {
  // Each column is handed over as soon as it is found, so when a name is missing `take` has
  // already run for the names before it.
  for (const std::string& name : ParseColumnList(list)) {
    Column* column = FindColumnReporting(session, table.columns, name);
    if (!column) {
      AddMessage(session, missingMessage(name));
      return false;
    }
    take(column);
  }
  return true;
}

std::string OptionsConflictMessage(const TableDefinition& table, const char* change) {
  return "Foreign Key for table " + Quoted(table.name) +
         " specifies nulls not allowed and Primary Key " + change +
         " to set the Foreign Key to its default. These two options are not compatible.";
}

}  // namespace

// An ambiguous name is reported but not refused here: the caller gets whatever column the lookup
// returned, and only a null result makes ResolveColumnList fail.
Column* FindColumnReporting(Session& session, const std::vector<Column*>& columns,
                            std::string_view name) {
  const ColumnLookup found = LookupColumn(columns, name);
  if (found.ambiguous) {
    // One message in three pieces; it has no closing parenthesis.
    AddMessage(session, "Column name " + Quoted(name));
    AppendToMessage(session, " is ambiguous (two or more columns in the table have the same name. ");
    AppendToMessage(session, "Use the \"TableName . ColumnName\" format.");
  }
  return found.column;
}

// Reuse is tried first, so a reused index goes through no width check. A new index reaches the
// table only after every column has passed. A refusal returns nullptr with its message already
// added, which leaves callers just their summary to add.
Index* MakeOrReuseIndex(Session& session, TableDefinition& table,
                        const std::vector<Column*>& columns, std::string_view name,
                        bool userDefined, IndexReuse reuse) {
  if (reuse == IndexReuse::kExact) {
    for (Index* index : table.indexes) {
      // Compares column pointers in order, so an index on (A, B) does not match a request for (B,
      // A).
      if (index->columns != columns) continue;
      // The flag is only ever raised: a key's index that the user also defines becomes the user's,
      // and a later call for a key does not take that back.
      index->userDefined = index->userDefined || userDefined;
      return index;
    }
  } else if (Index* existing = FindIndexStartingWith(table, columns)) {
    // Returned as it stands: neither `name` nor `userDefined` is applied to an index found this
    // way.
    return existing;
  }

  auto index = std::make_unique<Index>();
  index->name = Clip(name, kMaxIndexNameLength);
  index->table = &table;
  index->userDefined = userDefined;
  int keyWidth = 0;
  for (Column* column : columns) {
    // Both refusals in this loop free the half-built index through its unique_ptr, before the
    // table has seen it.
    if (column->DisplayWidth() >= kColumnTooWideForKey) {
      AddMessage(session, "Column " + Quoted(column->Name()) +
                              " is too wide to be part of a key or index.");
      return nullptr;
    }
    index->columns.push_back(column);
    keyWidth += column->DisplayWidth();
    if (keyWidth > kMaxKeyWidth) {
      AddMessage(session, "Btree key width in table " + Quoted(table.name) + " is too wide.");
      return nullptr;
    }
  }
  // The table takes ownership, and `indexes` holds a plain pointer. Appending keeps the positions
  // of earlier indexes, from which CreateIndex works out numbers not yet assigned.
  Index* made = table.AdoptIndex(std::move(index));
  table.indexes.push_back(made);
  return made;
}

bool DefinePrimaryKey(Session& session, TableDefinition& table, const TextArg& columns) {
  auto fail = [&session, &table]() {
    AddMessage(session, "Error in \"DB_DefinePK\" for table " + Quoted(table.name) + ".");
    return false;
  };
  // A non-empty column list is what counts as having a key, so columns kept from a failed call
  // also lead to this refusal.
  if (!table.primaryKey.empty()) {
    AddMessage(session, "Table " + Quoted(table.name) + " already has a Primary Key.");
    return fail();
  }
  // Columns found before a missing one stay in the key.
  const bool resolved = ResolveColumnList(
      session, table, columns.value_or(""),
      [&table](Column* column) { table.primaryKey.push_back(column); },
      [&table](const std::string& name) {
        return "Column " + Quoted(name) + " in PK does not exist in the table " +
               Quoted(table.name) + ".";
      });
  if (!resolved) return fail();
  // With `userDefined` false, a newly made index serves the key without getting an Index line in
  // the schema listing.
  Index* index = MakeOrReuseIndex(session, table, table.primaryKey, "", false);
  if (!index) return fail();
  table.primaryKeyIndex = index;
  return true;
}

// The referenced table is stored by name only; whether it exists is not checked here. Each refusal
// adds its own message first and the summary last.
bool DefineForeignKey(Session& session, TableDefinition& table, const TextArg& columns,
                      const TextArg& referencedTable, uint16_t options) {
  auto summarize = [&session, &table]() {
    AddMessage(session, "Error in \"DB_DefineFK\" for table " + Quoted(table.name) + ".");
    return false;
  };
  // For refusals detected in this function. When ResolveColumnList or MakeOrReuseIndex fails, the
  // specific message is already there and `summarize` is called alone.
  auto fail = [&session, &summarize](std::string_view message) {
    AddMessage(session, message);
    return summarize();
  };
  if (IsMissingOrEmpty(columns)) {
    return fail("Foreign Key column names in table " + Quoted(table.name) +
                " have not been specified.");
  }
  if (IsMissingOrEmpty(referencedTable)) {
    return fail("Foreign Key references table in table " + Quoted(table.name) +
                " has not been specified.");
  }
  // The set-default options are refused only when nulls are not allowed. With both set, only the
  // one for updates is reported.
  if (!(options & kFkNullsAllowed)) {
    if (options & kFkUpdateSetsDefault) return fail(OptionsConflictMessage(table, "updates"));
    if (options & kFkDeleteSetsDefault) return fail(OptionsConflictMessage(table, "deletions"));
  }

  // Until it is complete the key belongs to this call: a refused key is freed here.
  auto key = std::make_unique<ForeignKey>();
  key->referencedTable = Clip(*referencedTable, kMaxTableNameLength);
  key->options = options;
  const bool resolved = ResolveColumnList(
      session, table, *columns, [&key](Column* column) { key->columns.push_back(column); },
      [&table](const std::string& name) {
        return "Column " + Quoted(name) + " in FK does not exist in the table " +
               Quoted(table.name) + ".";
      });
  if (!resolved) return summarize();
  // The last step that can refuse, and it adds no index when it does, so a refused foreign key
  // leaves the table's lists unchanged.
  key->supportingIndex = MakeOrReuseIndex(session, table, key->columns, "", false);
  if (!key->supportingIndex) return summarize();
  table.foreignKeys.push_back(table.AdoptForeignKey(std::move(key)));
  return true;
}

bool DefineUserIndex(Session& session, TableDefinition& table, std::string_view columns,
                     std::string_view name, IndexReuse reuse) {
  if (table.IsDerived()) {
    AddMessage(session, "Indexes can not be created on derived tables (" + Quoted(table.name) +
                            ").");
    return false;
  }
  // Collected locally, so a missing column leaves the table untouched.
  std::vector<Column*> indexColumns;
  const bool resolved = ResolveColumnList(
      session, table, columns, [&indexColumns](Column* column) { indexColumns.push_back(column); },
      [&table](const std::string& columnName) {
        return "Column " + Quoted(columnName) + " in index does not exist in the table " +
               Quoted(table.name) + ".";
      });
  return resolved && MakeOrReuseIndex(session, table, indexColumns, name, true, reuse) != nullptr;
}

bool DefineIndex(Session& session, TableDefinition& table, const TextArg& columns) {
  if (DefineUserIndex(session, table, columns.value_or(""), "")) return true;
  AddMessage(session, "Error in \"DB_DefineIndex\" for table " + Quoted(table.name) + ".");
  return false;
}

// With a key on (A, B) already read, a stored index on (A) gets an index of its own here, where
// DefineIndex would settle for the key's.
bool DefineStoredIndex(Session& session, TableDefinition& table, const TextArg& columns) {
  if (DefineUserIndex(session, table, columns.value_or(""), "", IndexReuse::kExact)) return true;
  AddMessage(session, "Error in \"DB_DefineIndex\" for table " + Quoted(table.name) + ".");
  return false;
}

}  // namespace k8::catalog
