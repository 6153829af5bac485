// A session's transactions: begin, commit and rollback of the deferred-write journal
// (storage/journal.h), and the switching of the session's table files into and out of it.
//
// The table layer enlists the data file of every base table it opens for a session
// (EnlistTableFile) and closes it with CloseEnlistedTableFile. While a transaction runs, the data
// file and the open index files of every enlisted table are journaled; a table enlisted while one
// runs is switched in at once. Memo and binary-data files are never journaled.
//
// Closing a table inside a transaction (the deferred close): the table object is closed and
// freed at once, its last writes (the header update) going to the journal like any other. The
// journal keeps its own record of each of the table's files, with the pieces recorded for it, on
// the session's deferred-close list until the transaction ends: commit writes those pieces like
// all others, rollback forgets them, and either closes the records. Outside a transaction the
// table is closed and freed at once.
//
// Begin, commit and rollback add their messages to the session's warnings text and do not show
// them; the caller sees the 0 answer.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/session.h"

namespace k8 {

class DbfTable;
class Journal;
class KeptRedoJournals;
class UndoGuard;

// The transaction part of a session record (Session::transaction).
struct TransactionState : SessionPart {
  TransactionState();
  ~TransactionState() override;
  // The redo journals kept open between the commits (not in network sessions, whose catalog
  // directory other processes share); the file of a catalog goes when its last table does.
  std::unique_ptr<KeptRedoJournals> keptRedoJournals;
  std::unique_ptr<Journal> journal;  // while a transaction runs
  std::vector<DbfTable*> tables;     // enlisted table files, in enlistment order
  // The redo journal of each enlisted table's catalog (storage/redo_journal.h).
  std::map<const DbfTable*, std::string> redoJournalOf;
  // The redo journals of the running transaction: those of every table that took part.
  std::vector<std::string> redoJournals;
  // The catalog file of each redo journal (its commit lock in network sessions).
  std::map<std::string, std::string> catalogOfRedoJournal;
};

// The session's transaction part, made on first use.
TransactionState& TransactionOf(Session& session);
// The running transaction's journal, or nullptr.
Journal* RunningJournal(Session& session);

// DB_BEGINWORK: starts the journal and switches every enlisted table in. When a table cannot be
// switched, every file is given back and the begin fails.
bool BeginTransaction(Session& session);
// DB_COMMITWORK: writes every recorded piece (after saving them in the redo journals of the
// catalogs taking part), gives the files back and ends the transaction. A failed commit leaves
// every file as it was and the transaction running.
bool CommitTransaction(Session& session);
// DB_ROLLBACKWORK: forgets every recorded piece, gives the files back and ends the transaction.
bool RollbackTransaction(Session& session);
bool TransactionInProgress(const Session& session);
// DB_EXIT, after the open tables and catalogs are released: rolls a running transaction back.
void RollbackOnSessionEnd(Session& session);

// Switches the table's data file and then each open index file in (on) or out. Switching in
// needs a running transaction and does nothing for a table already in; a file that cannot be
// switched adds the journal's message and stops (the files after it stay outside).
bool SetJournalMode(Session& session, DbfTable& table, bool on);

// Another process changed the table's files (a network session has just been given a lock): the
// sizes the running journal sees for the data and index files are taken from the disk again,
// then the record count and the index headers. The index positions are lost; the caller moves
// to a record afterwards. False after the journal's message.
bool TakeChangedFilesAgain(Session& session, DbfTable& table);

// The table file takes part in the session's transactions; switched in at once when one runs.
// A commit that changes it saves its pieces first in redoJournal (none when empty), the redo
// journal beside its catalog file; in a network session under the catalog's commit lock
// (storage/commit_lock.h).
bool EnlistTableFile(Session& session, DbfTable& table, const std::string& redoJournal = {},
                     const std::string& catalogFile = {});
// The table file no longer takes part (call before destroying it).
void WithdrawTableFile(Session& session, DbfTable& table);
// Withdraws and closes the table file (Done, freed, reference cleared); see the deferred close.
void CloseEnlistedTableFile(Session& session, std::unique_ptr<DbfTable>& table);
// The journal files of tables closed during the running transaction, waiting for its end.
size_t DeferredCloseCount(Session& session);

// While it lives, the memo files of the session's enlisted tables keep the bytes their direct
// writes overwrite: a one-row change outside a transaction is journaled for its data and index
// files, and this puts its memo files back too when it fails (Restore). Tables closed meanwhile
// are left alone.
class MemoUndo {
 public:
  explicit MemoUndo(Session& session);
  ~MemoUndo();
  MemoUndo(const MemoUndo&) = delete;
  MemoUndo& operator=(const MemoUndo&) = delete;
  void Restore();

 private:
  struct Guarded;
  Session& session_;
  std::vector<Guarded> guarded_;
};

}  // namespace k8
