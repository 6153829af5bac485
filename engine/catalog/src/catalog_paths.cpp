// DB_SETTABLEPATH, DB_SETINDEXPATH, DB_SETTABLEPATHALL and DB_SETINDEXPATHALL.
#include "catalog/catalog_paths.h"

#include <string>

#include "catalog/catalog_lifecycle.h"
#include "catalog/catalog_loading.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"

namespace k8::catalog {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The directory exists as a directory entry. A trailing separator names the same directory.
bool IsExistingDirectory(std::string_view directory) {
  // Trailing separators are cut before the lookup, so "C:\DATA\" is looked up as "C:\DATA". The
  // loop stops at one character, which leaves a lone "\" to be looked up as it stands.
  std::string path(directory);
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  uint8_t attributes = 0;
  // An empty path is answered first and never reaches the attribute lookup; a plain file is found
  // there but fails the directory bit.
  return !path.empty() && platform::DosGetAttributes(path, &attributes) == platform::dos::kOk &&
         (attributes & platform::kAttrDirectory) != 0;
}

bool CheckDirectory(Session& session, const TextArg& directory) {
  // An absent argument counts as empty text and so fails the check. After a true result the
  // argument therefore holds a value, and the callers may dereference it.
  const std::string_view text = directory.value_or("");
  if (IsExistingDirectory(text)) return true;
  AddMessage(session, Quoted(text) + " is not a valid directory.");
  return false;
}

const char* RoutineOf(PathKind kind) {
  return kind == PathKind::kTable ? "DB_SetTablePath" : "DB_SetIndexPath";
}
const char* AllRoutineOf(PathKind kind) {
  return kind == PathKind::kTable ? "DB_SetTablePathAll" : "DB_SetIndexPathAll";
}

// Stores the directory in the table, with "\" added when it has no trailing separator; a
// derived table has no files and is refused.
bool StorePath(Session& session, TableDefinition& table, PathKind kind,
               std::string_view directory) {
  // Refused before anything is written, so the definition keeps the path it had.
  if (table.IsDerived()) {
    AddMessage(session, "Table " + Quoted(table.name) +
                            " - you are not allowed to set a path for a derived table.");
    return false;
  }
  std::string path(directory);
  // The stored path has to end in a separator because file names are appended to it directly:
  // "C:\DATA" is stored as "C:\DATA\", while "C:/DATA/" stays as it is.
  if (path.empty() || !IsSeparator(path.back())) path += '\\';
  (kind == PathKind::kTable ? table.tablePath : table.indexPath) = path;
  return true;
}

bool SetPathOfNamedTable(Session& session, PathKind kind, std::string_view name,
                         const TextArg& directory) {
  // The directory is judged before the name, so when both are wrong only the directory is
  // reported. This check also has to precede the dereference of directory at the end.
  if (!CheckDirectory(session, directory)) return false;
  TableDefinition* table =
      FindTableInLoadedCatalogs(session, name, CatalogsSearched::kNotOpened);
  if (!table) {
    // This second search only chooses the message: a table in an opened catalog exists but comes
    // too late, which the caller should be able to tell from a misspelt name. Its result is never
    // changed.
    if (FindTableInLoadedCatalogs(session, name, CatalogsSearched::kOpened)) {
      AddMessage(session, "Table " + Quoted(name) + " - " +
                              (kind == PathKind::kTable ? "table" : "index") +
                              " paths should be set before the catalog is opened.");
    } else {
      AddMessage(session, "The table " + Quoted(name) + " does not exist in any loaded catalog.");
    }
    return false;
  }
  return StorePath(session, *table, kind, *directory);
}

bool SetPathOfCatalogTables(Session& session, PathKind kind, std::string_view catalogName,
                            const TextArg& directory) {
  if (!CheckDirectory(session, directory)) return false;
  Catalog* catalog = FindLoadedCatalog(session, catalogName);
  if (!catalog) {
    AddMessage(session, "The catalog " + Quoted(catalogName) + " has not been loaded.");
    return false;
  }
  // Opening decides what to do with each table from the files it finds, so a path changed
  // afterwards would no longer match the states already decided.
  if (catalog->opened) {
    AddMessage(session, "Catalog " + Quoted(catalogName) +
                            " - paths must be set after the catalog has been loaded and before "
                            "the catalog has been opened.");
    return false;
  }
  for (const auto& table : catalog->tables) {
    if (!StorePath(session, *table, kind, *directory)) return false;
  }
  return true;
}

}  // namespace

bool SetTablePath(Session& session, PathKind kind, const TextArg& tableName,
                  const TextArg& directory) {
  // The helper has already added the specific reason; the routine's name is added after it, here
  // and in SetPathForAllTables, so the detail comes first. An absent table name is searched for as
  // empty text.
  if (SetPathOfNamedTable(session, kind, tableName.value_or(""), directory)) return true;
  AddErrorIn(session, RoutineOf(kind));
  return false;
}

bool SetPathForAllTables(Session& session, PathKind kind, const TextArg& catalogName,
                         const TextArg& directory) {
  if (SetPathOfCatalogTables(session, kind, catalogName.value_or(""), directory)) return true;
  AddErrorIn(session, AllRoutineOf(kind));
  return false;
}

}  // namespace k8::catalog
