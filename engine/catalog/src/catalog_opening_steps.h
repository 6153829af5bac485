// The steps of opening a catalog (catalog_opening.h), each in a module of its own:
//   catalog_opening_states.cpp   the open state of every base table
//   catalog_opening_backup.cpp   the ".sco" catalog backup
//   catalog_opening_files.cpp    creating new table files under temporary names
//   catalog_opening_indexes.cpp  deleting index files that no longer fit, building missing ones
#pragma once
#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "catalog_restructure_placement.h"
#include "frame/session.h"
#include "storage/file_names.h"

namespace k8::catalog {

// --- Open states ---------------------------------------------------------------------------

// Sets each base table's open state and rebuild flag from the files present: with a backup a
// present data file is state 2, without one state 6; a table found only under its old-format
// extension is state 2 (no backup only); a missing one state 1 with its indexes rebuilt.
void DecideStatesFromFiles(Catalog& catalog, bool backupExists);

// Compares the base tables not in state 1 with the old catalog read from the backup: a table
// the old catalog lacks is state 6; one whose columns or format word changed is state 4; else
// state 3. A different primary key or index list sets the rebuild flag.
void DecideStatesFromOldCatalog(Catalog& catalog, const Catalog& old);

// Without a backup, every table in state 2 must hold an old-format data file (the stamp
// 10000001 at offset 79); such a table becomes state 5. False with "The old system catalog file
// (.SCO) for this database is missing." when one does not.
bool CheckOldFormatTables(Session& session, Catalog& catalog);

// Restructuring (4), converting (5) and adopting (6) need the table layer's copiers
// (catalog_restructure.h): while one is not installed, false with a message naming the first
// table, in catalog order, that needs it.
bool RefuseStatesNotAvailable(Session& session, const Catalog& catalog);

// The table's data file under its old-format extension, or empty when it has none.
std::string OldFormatDataFilePath(const TableDefinition& table);

// --- Backup --------------------------------------------------------------------------------

struct BackupState {
  bool exists = false;
  bool sameDateTime = false;  // the backup's date and time equal the catalog file's
};
BackupState InspectBackup(const Catalog& catalog);

// Reads the backup as the old catalog (a comparison read; the stored name must match); nullptr
// after the reader's messages.
std::unique_ptr<Catalog> ReadOldCatalog(Session& session, const Catalog& catalog);

// Copies the catalog file in 4096-byte blocks to "<name>.k8@", gives the copy the catalog file's
// date and time, and puts it in place of the backup. A failure leaves the old backup as it was.
bool WriteCatalogBackup(Session& session, const Catalog& catalog);

// --- New table files -----------------------------------------------------------------------

// The new table files of an opening (all open states that write files), under the temporary
// names of a replace list. Unless committed, they are deleted with their memo and binary data
// companions when the object goes, and files they replaced get their names back.
class NewTableFiles {
 public:
  // recordPath: where the placement record of PutInPlace goes (none when empty).
  explicit NewTableFiles(Session& session, std::string recordPath = {})
      : session_(session), placement_(list_, std::move(recordPath)) {}
  ~NewTableFiles();
  NewTableFiles(const NewTableFiles&) = delete;
  NewTableFiles& operator=(const NewTableFiles&) = delete;

  // Creates the table's empty data file, its memo file when it has Memo columns and its binary
  // data file when it has AutoKey or Binary columns, all under the temporary name (given out in
  // temporaryName).
  bool Create(const TableDefinition& table, std::string* temporaryName = nullptr);
  // Puts every file in place of its final name, setting the files it replaces aside (and the
  // final ones' stale companions). Reversible until Commit.
  bool PutInPlace();
  // The new files stay; the files they replaced are deleted.
  void Commit();

 private:
  void Discard() const;

  Session& session_;
  ReplaceList list_;
  ReversiblePlacement placement_;
  bool committed_ = false;
};

// --- Index files ---------------------------------------------------------------------------

// Deletes the index files of every table whose rebuild flag is set. The names are those of the
// current definition, with the extension of the old definition's index format when the old
// catalog (may be nullptr) has the table.
void DeleteIndexFilesToRebuild(const Catalog& catalog, const Catalog* old);
// The index files DeleteIndexFilesToRebuild deletes.
std::vector<std::string> IndexFilesToRebuild(const Catalog& catalog, const Catalog* old);

// The index files about to be written anew are named beside the catalog first ("<catalog>
// .k8i", one path a line, flushed) and the list is removed once they are complete: a process
// killed in between leaves the names, and the next opening deletes those files, which it then
// builds whole again. A list that cannot be written fails (the files are not touched).
bool MarkIndexFilesInWork(Session& session, const Catalog& catalog,
                          const std::vector<std::string>& files);
void RemoveIndexFilesInWork(const Catalog& catalog);
// At the start of an opening: deletes the files a killed process left in work.
void DeleteIndexFilesLeftInWork(const Catalog& catalog);

// --- Files ---------------------------------------------------------------------------------

// A plain file (not a directory) of that name exists.
bool FileExists(const std::string& path);

// Gives the memo and binary-data companions of every base table whose data file exists the
// letter case of the data file's extension, where they exist only under another case (files of
// catalogs opened before companions were named so). A rename that fails is left alone.
void AlignCompanionNames(const Catalog& catalog);

}  // namespace k8::catalog
