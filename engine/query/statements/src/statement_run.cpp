// Running a parsed statement on its table: the session's open instance, or one opened for the
// statement and closed when it ends.
#include "catalog/catalog_loading.h"
#include "query/row_change.h"
#include "query/statement.h"
#include "query/table_open.h"
#include "query/transaction_work.h"
#include "query/transfer.h"
#include "statement_parser.h"
#include "storage/journal_session.h"

namespace k8::query {
namespace {

// The instance a statement works on; one it opened is closed when the holder goes.
class StatementTable {
 public:
  explicit StatementTable(Session& session) : session_(session) {}
  // Runs after the operation has returned, whether it succeeded or failed. The session's own
  // instance is never recorded in opened_, so it stays open.
  ~StatementTable() {
    if (opened_ != nullptr) CloseTable(session_, *opened_);
  }
  // A copy would close the same instance a second time.
  StatementTable(const StatementTable&) = delete;
  StatementTable& operator=(const StatementTable&) = delete;

  // Looks for an open instance first and opens the table only when there is none, or when the name
  // has no definition in the loaded catalogs.
  TableInstance* Open(std::string_view name) {
    const catalog::TableDefinition* definition =
        catalog::FindTableInLoadedCatalogs(session_, name, catalog::CatalogsSearched::kOpened);
    if (definition != nullptr) {
      if (TableInstance* open = OpenInstanceOf(session_, *definition)) return open;
    }
    const HANDLE16 handle =
        OpenTable(session_, name, TableOpenMode(session_), OpenCaller::kStatement);
    // Recording the instance here is what makes the destructor close it; a zero handle leaves
    // nullptr, and nothing is closed.
    opened_ = handle != 0 ? InstanceFromHandle(handle) : nullptr;
    return opened_;
  }

 private:
  Session& session_;
  TableInstance* opened_ = nullptr;
};

bool RunOnTable(Session& session, const Statement& statement) {
  // Must live until the operation's result is known, since its destructor may close the instance
  // the operation works on.
  StatementTable table(session);
  TableInstance* instance = table.Open(statement.table);
  if (instance == nullptr) return false;
  switch (statement.kind) {
    case Statement::Kind::kUpdate:
      return UpdateRowsWhere(session, *instance, statement.condition, statement.values);
    case Statement::Kind::kDelete:
      return DeleteRowsWhere(session, *instance, statement.condition);
    case Statement::Kind::kInsert:
      return ImportAscii(session, *instance, statement.delimiter, statement.fileName);
    // Not reached from RunStatement, which handles the three transaction kinds itself.
    default:
      return false;
  }
}

}  // namespace

// The whole text is parsed before any table is opened, so a malformed statement touches no data.
// The statement's views refer to text throughout the run.
bool RunStatement(Session& session, std::string_view text) {
  Statement statement;
  if (!ParseStatement(session, text, &statement)) return false;
  switch (statement.kind) {
    case Statement::Kind::kBeginWork:
      return BeginTransaction(session);
    case Statement::Kind::kCommitWork:
      return CommitWork(session);
    case Statement::Kind::kRollbackWork:
      return RollbackWork(session);
    default:
      return RunOnTable(session, statement);
  }
}

}  // namespace k8::query
