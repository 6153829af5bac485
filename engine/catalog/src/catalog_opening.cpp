// DB_OPENCATALOG: the opening procedure, step by step (the steps live in catalog_opening_*.cpp).
#include "catalog/catalog_opening.h"

#include "catalog/catalog_claim.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog_opening_steps.h"
#include "catalog_restructure_placement.h"
#include "catalog_sharing.h"
#include "catalog_restructure_steps.h"
#include "frame/engine_state.h"
#include "frame/notify.h"
#include "frame/warnings.h"
#include "messages.h"
#include "storage/commit_lock.h"
#include "storage/redo_journal.h"
#include "storage/redo_placement.h"

namespace k8::catalog {
namespace {

// Putting a new table file in place failed: a temporary file could not be renamed.
constexpr int kPutInPlaceFailed = 208;

// The opening's wait: begin wait (nothing when one is already shown), always ended.
class OpeningWait {
 public:
  explicit OpeningWait(Session& session) : session_(session) {
    BeginWait(session_, "Opening Catalog...");
  }
  ~OpeningWait() { EndWait(session_); }
  OpeningWait(const OpeningWait&) = delete;
  OpeningWait& operator=(const OpeningWait&) = delete;

 private:
  Session& session_;
};

bool BringTablesInLine(Session& session, Catalog& catalog) {
  const BackupState backup = InspectBackup(catalog);
  DecideStatesFromFiles(catalog, backup.exists);
  const bool unchanged = backup.exists && backup.sameDateTime;
  std::unique_ptr<Catalog> old;
  if (backup.exists && !unchanged) {
    old = ReadOldCatalog(session, catalog);
    if (!old) return false;
    DecideStatesFromOldCatalog(catalog, *old);
  }
  if (!backup.exists && !CheckOldFormatTables(session, catalog)) return false;
  // Refused before anything is written, so a refused opening changes no file.
  if (!RefuseStatesNotAvailable(session, catalog)) return false;
  if (!unchanged) Progress(session, "Restructuring Database...");

  // Every new file is written under a temporary name first: a failure here leaves the
  // existing table files as they were.
  NewTableFiles newFiles(session, PlacementRecordPath(catalog.FilePath()));
  for (const auto& table : catalog.tables) {
    if (!BringTableInLine(session, newFiles, *table, old.get())) return false;
  }
  // The new files take their final names as a whole, the old ones only set aside until the
  // backup records the new state; a failure from here on gives the old files back.
  if (!newFiles.PutInPlace()) {
    InternalFailure(session, kPutInPlaceFailed);
    return false;
  }
  // Once the backup records the new state the index files that no longer fit must not stay:
  // they are named first, for a process killed before they are deleted.
  if (!MarkIndexFilesInWork(session, catalog, IndexFilesToRebuild(catalog, old.get()))) {
    return false;
  }
  if (!unchanged && !WriteCatalogBackup(session, catalog)) {
    RemoveIndexFilesInWork(catalog);
    return false;
  }
  newFiles.Commit();
  AlignCompanionNames(catalog);
  DeleteIndexFilesToRebuild(catalog, old.get());
  DeleteOldFormatIndexFiles(catalog);
  old.reset();
  for (const auto& table : catalog.tables) {
    if (!BuildMissingIndexFiles(session, *table)) return false;
  }
  return true;
}

}  // namespace

bool OpenCatalog(Session& session, const TextArg& name) {
  const std::string_view wanted = name.value_or("");
  Catalog* catalog = FindLoadedCatalog(session, wanted);
  if (!catalog) {
    AddMessage(session, "Catalog " + Quoted(wanted) + " has not been loaded.");
    return false;
  }
  if (catalog->opened) return true;
  if (!ClaimCatalog(session, *catalog)) {
    AddMessage(session, "Could not open the catalog " + Quoted(catalog->name) + ".");
    return false;
  }
  // A commit cut short by a crash is completed (or, when its journal was not complete, which
  // means no table file had been touched, dropped) before the files are looked at.
  // In a network session another process may be committing now: its journal is not a crash's.
  const CommitLock commitLock(IsNetworkSession(session)
                                  ? std::vector<std::string>{catalog->FilePath()}
                                  : std::vector<std::string>{});
  std::string recoveryMessage;
  if (!commitLock.held()) {
    AddMessage(session, commitLock.message());
    AddMessage(session, "Could not open the catalog " + Quoted(catalog->name) + ".");
    catalog->claim.reset();
    return false;
  }
  if (RecoverRedoJournal(RedoJournalPath(catalog->FilePath()), &recoveryMessage) ==
      RedoRecovery::kFailed) {
    AddMessage(session, recoveryMessage);
    AddMessage(session, "Could not open the catalog " + Quoted(catalog->name) + ".");
    catalog->claim.reset();
    return false;
  }
  // So is a putting in place of new table files (an opening's or a pack's).
  if (!RecoverPlacement(*catalog, &recoveryMessage)) {
    AddMessage(session, recoveryMessage);
    AddMessage(session, "Could not open the catalog " + Quoted(catalog->name) + ".");
    catalog->claim.reset();
    return false;
  }
  DeleteIndexFilesLeftInWork(*catalog);
  for (const auto& table : catalog->tables) RenumberIndexes(*table);
  // The storage layer charges its file messages to this session.
  Engine().currentUser = session.ownHandle;

  OpeningWait wait(session);
  catalog->opened = BringTablesInLine(session, *catalog);
  if (!catalog->opened) {
    catalog->claim.reset();
    AddMessage(session, "Could not open the catalog " + Quoted(catalog->name) + ".");
  }
  if (IsNetworkSession(session)) KeepCatalogShared(*catalog);
  return catalog->opened;
}

}  // namespace k8::catalog
