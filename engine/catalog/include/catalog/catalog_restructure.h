// Bringing a table's existing files in line with its catalog definition while the catalog is
// opened (catalog_opening.h): restructuring a changed table (open state 4), converting an
// old-format table (5) and adopting an existing dBase file (6). The catalog side makes the new
// files under temporary names and decides where the rows come from; copying the rows needs the
// table layer's values and conversion rules, so the table layer installs the copiers here (the
// catalog cannot depend on it). Until they are installed the opening refuses these states with
// a message naming the table, before any file is changed.
//
// Contract of both copiers: the new files exist, empty, under their temporary names; the copier
// fills them from the existing files, which it only reads, sends keep alive to the notify window
// for every row it copies, and closes every file before it returns. On failure it has added its
// messages to the session; the opening then deletes the new files.
#pragma once
#include <string_view>

#include "catalog/table_definition.h"
#include "frame/session.h"

namespace k8::catalog {

// States 4 and 6: the rows of an existing dBase data file, written with the source definition,
// copied into the target definition's new files by column id.
struct TableRowsCopy {
  const TableDefinition& source;    // the definition the existing files were written with
  std::string_view sourceDataFile;  // the existing data file
  const TableDefinition& target;    // the catalog's definition
  std::string_view targetDataFile;  // the new data file, under its temporary name
};
using TableRowsCopier = bool (*)(Session& session, const TableRowsCopy& copy);

// State 5: the rows of an old-format table file copied into the target definition's new files.
struct OldTableConversion {
  const TableDefinition& target;
  std::string_view oldTableFile;    // the data file under the old-format extension
  std::string_view targetDataFile;  // the new data file, under its temporary name
};
using OldTableConverter = bool (*)(Session& session, const OldTableConversion& conversion);

// nullptr removes the copier: the state is refused again.
void SetTableRowsCopier(TableRowsCopier copier);
TableRowsCopier InstalledTableRowsCopier();
void SetOldTableConverter(OldTableConverter converter);
OldTableConverter InstalledOldTableConverter();

}  // namespace k8::catalog
