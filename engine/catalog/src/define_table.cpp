// DB_DEFINETABLE, DB_DEFINEDERIVEDTABLE, DB_DEFINECOLUMN and the three table settings.
#include "catalog/definition.h"
#include "catalog/extension_points.h"
#include "catalog/table_files.h"
#include "frame/warnings.h"
#include "messages.h"

namespace k8::catalog {
namespace {

// "\" and "/" both separate directories.
bool HasPathSeparator(std::string_view name) { return name.find_first_of("\\/") != name.npos; }

// The first failing check of the table file name and the index name, or nullptr.
const char* FileAndIndexNameError(const BaseTableArgs& args) {
  // Missing is tested before the value is read, since the arguments are optional. The texts
  // returned are literals, so the caller may keep the pointer without freeing it.
  if (!args.fileName) return "Table File Name must be specified.";
  // The extension counts towards the length: "CUSTOMER.DBF" has 8 + 1 + 3 = 12 characters and just
  // fits the limit given in the message.
  if (args.fileName->empty() || args.fileName->size() > kMaxTableFileNameLength) {
    return "Table File Name must be 1 to 12 characters in length.";
  }
  if (HasPathSeparator(*args.fileName)) return "Table File Name should not contain a path.";
  if (!args.indexName) return "Index Name must be specified.";
  if (args.indexName->empty() || args.indexName->size() > kMaxIndexBaseNameLength) {
    return "Index Name must be 1 to 5 characters in length.";
  }
  if (HasPathSeparator(*args.indexName)) return "Index Name should not contain a path.";
  // Reached only by names of acceptable length, so "AB.X" with its 4 characters is refused here
  // and not above.
  if (args.indexName->find('.') != std::string_view::npos) {
    return "Index Name should not contain an extension.";
  }
  return nullptr;
}

// The message for a format word that is reserved or invalid, or an empty text.
std::string FormatError(uint16_t format, const std::string& table) {
  // One word carries both formats. The data format is checked first, so a word with both parts
  // wrong gets only the data format message.
  switch (DataFormatOf(format)) {
    case kDataFormatDBase3:
    case kDataFormatDBase4:
      break;
    case 1:
    case 3:
    case 4:
      return "File format not yet supported in Table " + Quoted(table) + ".";
    default:
      return "Invalid data format in Table " + Quoted(table) + ".";
  }
  // Reached only with a usable data format. The empty text returned for the two accepted index
  // formats is what DefineTable takes as success.
  switch (IndexFormatOf(format)) {
    case kIndexFormatNdx:
    case kIndexFormatNtx:
      return {};
    case 0:
    case 3:
    case 4:
      return "Index format not yet supported in Table " + Quoted(table) + ".";
    default:
      return "Invalid index format in Table " + Quoted(table) + ".";
  }
}

// A base table whose data file has the same name. Names are compared with the ".DBF" a name
// without extension gets, so that "LIST" and "LIST.DBF" are known to be one file.
const TableDefinition* TableWithDataFile(const Catalog& catalog, std::string_view fileName) {
  const std::string wanted = WithDataFileExtension(fileName);
  for (const auto& table : catalog.tables) {
    // Derived tables are passed over because DefineDerivedTable clears their file name, so they
    // have no data file to clash with.
    if (!table->IsDerived() && EqualsNoCase(DataFileName(*table), wanted)) return table.get();
  }
  return nullptr;
}

// Case is ignored, so "Name" and "NAME" cannot both be columns of one table.
bool ColumnNameTaken(const TableDefinition& table, std::string_view name) {
  for (const Column* column : table.columns) {
    if (EqualsNoCase(column->Name(), name)) return true;
  }
  return false;
}

// Looks through all columns of the table, whatever their names; DefineColumn uses it to keep ids
// unique within the table.
bool ColumnIdTaken(const TableDefinition& table, int32_t id) {
  for (const Column* column : table.columns) {
    if (column->Id() == id) return true;
  }
  return false;
}

// Shared by SetNumericOverflows and SetConversionErrors, so both accept exactly the same two
// values.
bool IsValidSetting(int16_t setting) { return setting == 1 || setting == 2; }

}  // namespace

// The checks on the arguments come before the table is created, and the table joins the catalog as
// the last step. A refused definition therefore leaves the list of tables as it was.
TableDefinition* DefineTable(Session& session, Catalog& catalog, const BaseTableArgs& args) {
  // Adds the specific message first and the summary second. The message is a view, so its text has
  // to live until this call returns.
  auto fail = [&session](std::string_view message) -> TableDefinition* {
    AddMessage(session, message);
    AddMessage(session, "Error in \"DB_DefineTable\".");
    return nullptr;
  };
  if (IsMissingOrEmpty(args.name)) return fail("Table Name must be specified.");
  if (const char* error = FileAndIndexNameError(args)) return fail(error);
  // Clipped before the search, so the name checked for duplicates is the one that will be stored.
  const std::string name = Clip(*args.name, kMaxTableNameLength);
  // The string is declared in the condition to keep it alive while `fail` reads it.
  if (const std::string error = FormatError(args.format, name); !error.empty()) return fail(error);
  if (FindTable(catalog, name)) {
    return fail("Table " + Quoted(name) + " already exists in the Catalog.");
  }
  if (TableWithDataFile(catalog, *args.fileName)) {
    return fail("A table with file name " + Quoted(*args.fileName) +
                " already exists in the Catalog.");
  }

  // A null table means Create could get no handle for it; this is reported as lack of memory.
  std::unique_ptr<TableDefinition> table = TableDefinition::Create(catalog, TableKind::kBase);
  if (!table) return fail("Out of memory.");
  table->name = name;
  table->indexName = std::string(*args.indexName);
  table->format = args.format;
  table->fileName = std::string(*args.fileName);
  table->oldFormatExtension = Clip(args.oldFormatExtension.value_or(""),
                                   kMaxOldFormatExtensionLength);
  // The factory runs after the fields above are set, because it is given the table to work from.
  // With no factory installed the table simply has no prototype. On failure the table is still
  // owned here and is freed on return.
  if (CursorPrototypeFactory factory = InstalledCursorPrototypeFactory()) {
    table->cursorPrototype = factory(*table);
    if (!table->cursorPrototype) {
      AddMessage(session, "Out of memory.");
      return fail("Could not create table " + Quoted(name) + ".");
    }
  }
  catalog.tables.push_back(std::move(table));
  // The local pointer is empty after the move, so the result is read back from the catalog, which
  // now owns the table.
  return catalog.tables.back().get();
}

TableDefinition* DefineDerivedTable(Session& session, Catalog& catalog, const TextArg& nameArg,
                                    const TextArg& expression) {
  // A missing name becomes an empty text, which the check below refuses. The name is made first
  // because both lambdas need it for the summary.
  const std::string name = Clip(nameArg.value_or(""), kMaxTableNameLength);
  auto summarize = [&session, &name]() -> TableDefinition* {
    AddMessage(session,
               "Error in \"DB_DefineDerivedTable\" for derived table " + Quoted(name) + ".");
    return nullptr;
  };
  auto fail = [&session, &summarize](std::string_view message) -> TableDefinition* {
    AddMessage(session, message);
    return summarize();
  };
  if (name.empty()) return fail("Table Name must be specified for a new table.");
  if (IsMissingOrEmpty(expression)) {
    return fail("Derived table must specify a relational expression.");
  }
  if (FindTable(catalog, name)) {
    return fail("Table " + Quoted(name) + " already exists in the Catalog.");
  }
  // The text is matched anywhere in the expression and in any mix of case, before the analyzer
  // sees it.
  if (ContainsNoCase(*expression, "SET ORDER")) {
    return fail(
        "\"Set Order\" is not valid in a relational expression. Use the \"DB_SetOrder\" "
        "function after the table has been opened.");
  }
  // The installed analyzer is called without a null test because SetRelationalExpressionAnalyzer
  // puts the default back when given null. A null result gets only the summary here, so any more
  // precise message has to come from the analyzer.
  std::unique_ptr<TableDefinition> table =
      InstalledRelationalExpressionAnalyzer()(session, catalog, *expression);
  if (!table) return summarize();
  // These fields are set after the analyzer has run, so they replace whatever it put there. The
  // names of index and data file are cleared because a derived table has none of its own.
  table->kind = TableKind::kDerived;
  table->name = name;
  table->indexName.clear();
  table->fileName.clear();
  table->relationalExpression = std::string(*expression);
  catalog.tables.push_back(std::move(table));
  return catalog.tables.back().get();
}

// Checks everything before the column is made, so a refusal leaves the table unchanged. The first
// failing check gives the only message; no summary is added here.
Column* DefineColumn(Session& session, TableDefinition& table, const ColumnArgs& args) {
  auto fail = [&session](std::string_view message) -> Column* {
    AddMessage(session, message);
    return nullptr;
  };
  if (IsMissingOrEmpty(args.name)) {
    return fail("Name not specified when creating column for table " + Quoted(table.name) + ".");
  }
  const std::string name = Clip(*args.name, kMaxColumnNameLength);
  // A numeric column needs at least one position more than its decimals. Width 5 with 4 decimals
  // passes, since 5 is not less than 4 + 1; width 4 with 4 decimals is refused.
  if (args.type == static_cast<int16_t>(ColumnType::kNumeric) &&
      static_cast<int>(args.width) < static_cast<int>(args.decimals) + 1) {
    return fail("Column " + Quoted(name) + " has too many decimals to fit in the specified width.");
  }
  // Tested with the clipped name, so two long names that differ only past the limit count as the
  // same column.
  if (ColumnNameTaken(table, name)) {
    return fail("Column " + Quoted(name) + " already exists in table " + Quoted(table.name) + ".");
  }
  const std::string_view defaultValue = args.defaultValue.value_or("");
  if (defaultValue.size() > kMaxDefaultValueLength) {
    return fail("The default value for column " + Quoted(name) + " is too large.");
  }
  // Must come before the cast to ColumnType further down, which would accept a code that is no
  // column type.
  if (!IsColumnTypeCode(args.type)) {
    return fail("Column " + Quoted(name) + " has an invalid column type.");
  }
  if (ColumnIdTaken(table, args.id)) {
    return fail("Creating column " + Quoted(name) +
                " with the same Id as a column already in the table.");
  }
  // The values are given by position, so their order must follow the members of Column::Common.
  Column::Common common{&table, args.id, name, std::string(defaultValue)};
  Column* column = table.AdoptColumn(
      MakeColumn(static_cast<ColumnType>(args.type), std::move(common), args.width, args.decimals));
  // Both lists hold the same pointer, and the table owns the column. The duplicate checks read
  // `columns`, while the schema queries number `visibleColumns` from 1, so the order of definition
  // sets the column numbers.
  table.columns.push_back(column);
  table.visibleColumns.push_back(column);
  return column;
}

// Stores the value as given; there is no refusal, hence no result and no session to report to.
void SetCharacterOverflows(TableDefinition& table, int16_t setting) {
  table.characterOverflows = setting;
}

bool SetNumericOverflows(Session& session, TableDefinition& table, int16_t setting) {
  if (!IsValidSetting(setting)) {
    // The number tells this failure apart from the one in SetConversionErrors, which passes 2. The
    // old setting stays in place.
    InternalFailure(session, 1);
    return false;
  }
  table.numericOverflows = setting;
  return true;
}

// Works like SetNumericOverflows: a refused value leaves the earlier setting untouched.
bool SetConversionErrors(Session& session, TableDefinition& table, int16_t setting) {
  if (!IsValidSetting(setting)) {
    InternalFailure(session, 2);
    return false;
  }
  table.conversionErrors = setting;
  return true;
}

}  // namespace k8::catalog
