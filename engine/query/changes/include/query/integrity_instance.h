// Temporary instances: a table instance opened internally for one integrity check or one
// cascade. It is not one of the session's open tables (a table may be open once per session; a
// check may need a table the caller has open too), it takes part in a running transaction, and
// it is closed when the object goes, also on failure (a parent check may keep one for the rest
// of the transaction: ParentInstance below).
#pragma once
#include <memory>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "query/table_cursor.h"
#include "query/table_instance.h"

namespace k8::query {

class TemporaryInstance {
 public:
  explicit TemporaryInstance(Session& session) : session_(session) {}
  ~TemporaryInstance();
  TemporaryInstance(const TemporaryInstance&) = delete;
  TemporaryInstance& operator=(const TemporaryInstance&) = delete;

  // Opens a base table as opening does: its data file in the session's file open mode, missing
  // index files built, the index files ordered by the primary key. Failures: "Out of memory.",
  // "Indexing error opening table" when its indexes fail, "Transaction error opening table."
  // when it cannot join the running transaction (each after the messages of the cause).
  bool Open(catalog::TableDefinition& table);

  TableInstance& instance() { return *instance_; }
  TableCursor& cursor() { return *cursor_; }
  DbfTable& dataFile() { return *cursor_->dataFile(); }

 private:
  void Close();

  Session& session_;
  std::unique_ptr<TableInstance> instance_;
  TableCursor* cursor_ = nullptr;
};

// The parent instance of a parent check. While a transaction runs (not in a network session,
// whose temporary instances lock their tables), the instance opened for a parent is kept for the
// checks that follow instead of being opened for each row: it stays open until the transaction
// ends, the session closes a table (query/table_open.h, CloseKeptInstances) or the parent's
// indexes change. Before each check a kept instance takes what it keeps of its files again
// (record count, index headers, read-ahead window): other instances of the session may have
// changed the table since. Otherwise the instance is `temporary`, opened now. nullptr when the
// opening failed (its messages added).
TemporaryInstance* ParentInstance(Session& session, catalog::TableDefinition& parent,
                                  TemporaryInstance& temporary);

}  // namespace k8::query
