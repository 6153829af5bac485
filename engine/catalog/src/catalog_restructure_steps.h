// The opening's work on one base table (step 8 of opening a catalog), by its open state. Each
// step writes the table's new files under temporary names through newFiles and changes no
// existing file; on failure it has added its messages to the session.
#pragma once
#include <memory>
#include <vector>

#include "catalog/catalog.h"
#include "catalog_opening_steps.h"
#include "frame/session.h"
#include "storage/field_list.h"

namespace k8::catalog {

// State 1 creates the table's empty files; 4 restructures, 5 converts, 6 adopts (below); the
// other states have nothing to do. old is the catalog read from the backup (nullptr when there
// is none).
bool BringTableInLine(Session& session, NewTableFiles& newFiles, const TableDefinition& table,
                      const Catalog* old);

// State 4: the table's definition in the old catalog describes its existing files; their rows
// are copied by column id into new files of the catalog's definition.
bool RestructureTable(Session& session, NewTableFiles& newFiles, const TableDefinition& table,
                      const Catalog* old);

// State 5: the rows of the old-format file (the table file name with the old-format extension)
// are copied into new dBase files.
bool ConvertOldFormatTable(Session& session, NewTableFiles& newFiles,
                           const TableDefinition& table);

// After the converted tables' new files are in place: deletes the old-format index files of
// every table in state 5, for each index of its list the index directory (index path, else
// table path, else the catalog's directory), the first 8 characters of the table name, "." and
// the index number in three digits.
void DeleteOldFormatIndexFiles(const Catalog& catalog);

// State 6: a temporary definition is read from the existing dBase file's field list, and the
// file is restructured from it into the catalog's definition (field k into the column of id k).
bool AdoptDbaseFile(Session& session, NewTableFiles& newFiles, const TableDefinition& table);

// The temporary definition of state 6, held by a catalog record of its own: the table's name,
// index name, format, old-format extension, file name and paths; one column per field, in field
// order, with ids 1, 2, 3 ..., named after the field, typed by its letter (C Character, D Date,
// F and N Numeric, L Logical, M Memo), with its width and decimals and no default. Another
// letter is internal failure 207, and nullptr.
struct AdoptedDefinition {
  std::unique_ptr<Catalog> holder;
  const TableDefinition* table = nullptr;
};
AdoptedDefinition DefinitionFromFields(Session& session, const TableDefinition& table,
                                       const std::vector<FieldListEntry>& fields);

}  // namespace k8::catalog
