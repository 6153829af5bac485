// Temporary instances: a table instance opened internally for one integrity check or one
// cascade. It is not one of the session's open tables (a table may be open once per session; a
// check may need a table the caller has open too), it takes part in a running transaction, and
// it is closed when the object goes, also on failure.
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

}  // namespace k8::query
