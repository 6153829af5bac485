#include "storage/journal_session.h"

#include <algorithm>
#include <new>

#include "frame/warnings.h"
#include "storage/commit_lock.h"
#include "storage/dbf_table.h"
#include "storage/journal.h"
#include "storage/journal_undo.h"
#include "storage/table_file.h"

namespace k8 {
namespace {

// A network session removes the update locks it took inside the transaction.
bool EndOfTransactionLocks(Session& session) {
  if (!IsNetworkSession(session) || !session.networkPart) return true;
  return session.networkPart->EndOfTransaction(session);
}

// The table and its indexes take what they keep of their files' headers again: the files
// changed under them (switched into the journal, or the journal's pieces forgotten).
void TakeFilesAgain(DbfTable& table) {
  table.RefreshRecordCount();
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (TableIndex* index = table.IndexAt(slot)) index->Reload();
  }
}

void SwitchOut(DbfTable& table) {
  table.LeaveJournal();
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (TableIndex* index = table.IndexAt(slot)) index->File().LeaveJournal();
  }
  // The read-ahead window may hold bytes of the side just left.
  table.SetBuffering(table.buffering());
}

// Gives the files back, switches every enlisted table out and releases the journal.
void ReleaseJournal(TransactionState& state) {
  state.journal->GiveBack();
  for (DbfTable* table : state.tables) SwitchOut(*table);
  state.journal.reset();
}

// The table's redo journal takes part in the running transaction's commit.
void NoteRedoJournal(TransactionState& state, const DbfTable& table) {
  auto found = state.redoJournalOf.find(&table);
  if (found == state.redoJournalOf.end()) return;
  std::vector<std::string>& journals = state.redoJournals;
  if (std::find(journals.begin(), journals.end(), found->second) == journals.end()) {
    journals.push_back(found->second);
  }
}

// Writes the journal's pieces; other processes sharing a catalog commit one at a time.
bool WriteCommit(Session& session, TransactionState& state) {
  std::vector<std::string> catalogFiles;
  if (IsNetworkSession(session)) {
    for (const std::string& redo : state.redoJournals) {
      auto found = state.catalogOfRedoJournal.find(redo);
      if (found != state.catalogOfRedoJournal.end()) catalogFiles.push_back(found->second);
    }
  }
  const CommitLock lock(catalogFiles);
  if (!lock.held()) {
    AddMessage(session, lock.message());
    return false;
  }
  // Network sessions share the catalog directory with other processes: their journals are
  // made and deleted at each commit, not kept.
  KeptRedoJournals* kept = IsNetworkSession(session) ? nullptr : state.keptRedoJournals.get();
  if (state.journal->Commit(state.redoJournals, kept)) return true;
  AddMessage(session, state.journal->LastMessage());
  return false;
}

void EndTransaction(Session& session, TransactionState& state) {
  ReleaseJournal(state);
  session.transactionInProgress = false;
}

}  // namespace

TransactionState::TransactionState() : keptRedoJournals(std::make_unique<KeptRedoJournals>()) {}

TransactionState::~TransactionState() = default;

TransactionState& TransactionOf(Session& session) {
  if (!session.transaction) session.transaction = std::make_unique<TransactionState>();
  return static_cast<TransactionState&>(*session.transaction);
}

Journal* RunningJournal(Session& session) { return TransactionOf(session).journal.get(); }

bool BeginTransaction(Session& session) {
  if (session.transactionInProgress) {
    AddMessage(session, "A transaction is already in progress.");
    return false;
  }
  TransactionState& state = TransactionOf(session);
  try {
    state.journal = std::make_unique<Journal>();
  } catch (const std::bad_alloc&) {
    AddMessage(session,
               "Not enough memory for this transaction. Transaction has been rolled back.");
    return false;
  }
  state.redoJournals.clear();
  for (DbfTable* table : state.tables) {
    // A table left outside would write to its files at once, beyond the reach of a rollback:
    // the begin fails instead (its message has been added).
    if (!SetJournalMode(session, *table, true)) {
      ReleaseJournal(state);
      return false;
    }
    NoteRedoJournal(state, *table);
  }
  session.transactionInProgress = true;
  return true;
}

bool CommitTransaction(Session& session) {
  if (!session.transactionInProgress) {
    AddMessage(session, "A transaction is not currently in progress.");
    return false;
  }
  TransactionState& state = TransactionOf(session);
  if (!WriteCommit(session, state)) return false;
  EndTransaction(session, state);
  return EndOfTransactionLocks(session);
}

bool RollbackTransaction(Session& session) {
  if (!session.transactionInProgress) {
    AddMessage(session, "A transaction is not currently in progress.");
    return false;
  }
  TransactionState& state = TransactionOf(session);
  state.journal->RestoreAfterFailedCommit();
  EndTransaction(session, state);
  // The tables counted the records appended inside, and their indexes the blocks added; their
  // files no longer have them.
  for (DbfTable* table : state.tables) TakeFilesAgain(*table);
  return EndOfTransactionLocks(session);
}

bool TransactionInProgress(const Session& session) { return session.transactionInProgress; }

void RollbackOnSessionEnd(Session& session) {
  if (session.transactionInProgress) RollbackTransaction(session);
}

bool SetJournalMode(Session& session, DbfTable& table, bool on) {
  if (!on) {
    SwitchOut(table);
    return true;
  }
  Journal* journal = RunningJournal(session);
  if (journal == nullptr) return false;
  if (table.journaled()) return true;
  bool entered = journal->Enter(table);
  for (int slot = 1; entered && slot <= kMaxIndexSlots; ++slot) {
    TableIndex* index = table.IndexAt(slot);
    if (index != nullptr && index->File().IsOpen()) entered = journal->Enter(index->File());
  }
  if (!entered) AddMessage(session, journal->LastMessage());
  table.SetBuffering(table.buffering());
  // A table opened while the transaction runs read its headers from the disk, without the
  // changes recorded so far.
  if (entered) TakeFilesAgain(table);
  return entered;
}

bool TakeChangedFilesAgain(Session& session, DbfTable& table) {
  if (Journal* journal = RunningJournal(session); journal != nullptr && table.journaled()) {
    bool ok = journal->Reopen(table.journalFileNumber());
    for (int slot = 1; ok && slot <= kMaxIndexSlots; ++slot) {
      TableIndex* index = table.IndexAt(slot);
      if (index != nullptr && index->File().journaled()) {
        ok = journal->Reopen(index->File().journalFileNumber());
      }
    }
    if (!ok) {
      AddMessage(session, journal->LastMessage());
      return false;
    }
  }
  TakeFilesAgain(table);
  return true;
}

bool EnlistTableFile(Session& session, DbfTable& table, const std::string& redoJournal,
                     const std::string& catalogFile) {
  TransactionState& state = TransactionOf(session);
  std::vector<DbfTable*>& tables = state.tables;
  if (std::find(tables.begin(), tables.end(), &table) == tables.end()) tables.push_back(&table);
  if (!redoJournal.empty()) state.redoJournalOf[&table] = redoJournal;
  if (!redoJournal.empty() && !catalogFile.empty()) {
    state.catalogOfRedoJournal[redoJournal] = catalogFile;
  }
  if (!session.transactionInProgress) return true;
  NoteRedoJournal(state, table);
  return SetJournalMode(session, table, true);
}

void WithdrawTableFile(Session& session, DbfTable& table) {
  TransactionState& state = TransactionOf(session);
  std::erase(state.tables, &table);
  auto found = state.redoJournalOf.find(&table);
  if (found == state.redoJournalOf.end()) return;
  const std::string path = found->second;
  state.redoJournalOf.erase(found);
  for (const auto& [other, otherPath] : state.redoJournalOf) {
    if (otherPath == path) return;
  }
  state.keptRedoJournals->Release(path);
}

void CloseEnlistedTableFile(Session& session, std::unique_ptr<DbfTable>& table) {
  if (!table) return;
  WithdrawTableFile(session, *table);
  CloseTableFile(table);
}

size_t DeferredCloseCount(Session& session) {
  Journal* journal = RunningJournal(session);
  return journal != nullptr ? journal->deferredCloseCount() : 0;
}

struct MemoUndo::Guarded {
  DbfTable* table;
  PhysicalFile* memoFile;
  std::unique_ptr<UndoGuard> guard;
};

MemoUndo::MemoUndo(Session& session) : session_(session) {
  for (DbfTable* table : TransactionOf(session).tables) {
    TableMemo* memo = table->memo();
    if (memo == nullptr || memo->File().writeGuard() != nullptr) continue;
    PhysicalFile& file = memo->File();
    guarded_.push_back(Guarded{table, &file, std::make_unique<UndoGuard>(file.fileName())});
    file.SetWriteGuard(guarded_.back().guard.get());
  }
}

MemoUndo::~MemoUndo() {
  const std::vector<DbfTable*>& tables = TransactionOf(session_).tables;
  for (Guarded& entry : guarded_) {
    if (std::find(tables.begin(), tables.end(), entry.table) == tables.end()) continue;
    if (entry.table->memo() != nullptr && &entry.table->memo()->File() == entry.memoFile) {
      entry.memoFile->SetWriteGuard(nullptr);
    }
  }
}

void MemoUndo::Restore() {
  for (Guarded& entry : guarded_) entry.guard->Restore();
}

}  // namespace k8
