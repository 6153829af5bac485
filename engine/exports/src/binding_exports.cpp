// List box, combo box and edit control exports. Each checks its handles, calls the window
// bindings and, on failure, reports what the session collected.
#include <cstring>
#include <optional>
#include <string>

#include "bindings/data_fill.h"
#include "bindings/edit_binding.h"
#include "bindings/list_fill.h"
#include "bindings/list_item.h"
#include "catalog/names.h"
#include "export_frame.h"
#include "query/table_instance.h"

using namespace k8;
using query::TableInstance;

namespace {

// Reports only when messages were collected: a fill that failed without one shows nothing.
void ReportCollected(Session& session) {
  if (session.warningCount > 0) Report(session);
}

// Runs the work of a checked call; a failure (or an exception, as "Out of memory.") reports.
template <typename Work>
int16_t OnInstance(const char* routine, K8USER user, K8TABLE table, Work work) {
  // Without a session there is nothing to collect messages in, so the call ends with 0 and the
  // work is not run.
  Session* session = SessionForTable(routine, user, table);
  if (session == nullptr) return 0;
  TableInstance* instance = query::InstanceFromHandle(table);
  if (instance == nullptr) {
    // The session is valid at this point but the handle leads to no instance, so the table check
    // is called with handle 0 and the work is skipped.
    CheckTableHandle(*session, routine, 0);
    return 0;
  }
  bool ok = false;
  // The exports have C linkage and their callers cannot be expected to handle C++ exceptions, so
  // whatever is thrown ends here as a message and a 0 result. The lambdas convert their string
  // arguments inside the work, which puts those conversions under this handler too.
  try {
    ok = work(*session, *instance);
  } catch (...) {
    AddMessage(*session, "Out of memory.");
    ok = false;
  }
  if (ok) return 1;
  ReportCollected(*session);
  return 0;
}

// The entries are matched to the fields of EngineCalls by position, so their order must follow
// that struct. FillFromExpression receives this table and thereby works through the same exports
// as outside callers.
const bindings::EngineCalls kEngineCalls = {
    DB_INIT,  DB_EXIT,      DB_LOADCATALOG, DB_OPENCATALOG, DB_CREATEDERIVEDTABLE,
    DB_OPENTABLE, DB_SETORDER, DB_DROPTABLE,
};

// The item exports take no user handle, so there is no session to report to; a failure becomes an
// empty optional, which both callers turn into 0.
std::optional<std::string> ItemColumn(K8HWND listBox, int16_t line, int16_t column) {
  try {
    return bindings::ListItemColumn(listBox, line, column);
  } catch (...) {
    return std::nullopt;  // no memory for the copy of the line
  }
}

}  // namespace

extern "C" {

int16_t DB_TABLETOLISTBOX(K8USER user, K8TABLE table, K8HWND listBox, const char* tabStops,
                          int16_t clear) {
  return OnInstance(routine::DB_TABLETOLISTBOX, user, table, [&](Session& s, TableInstance& i) {
    return bindings::TableToListBox(s, i, listBox, catalog::ArgFrom(tabStops), clear != 0);
  });
}

int16_t DB_COLUMNTOCOMBOBOX(K8USER user, K8TABLE table, const char* column, K8HWND comboBox,
                            int16_t clear) {
  return OnInstance(routine::DB_COLUMNTOCOMBOBOX, user, table,
                    [&](Session& s, TableInstance& i) {
                      return bindings::ColumnToComboBox(s, i, catalog::ArgFrom(column), comboBox,
                                                        clear != 0);
                    });
}

// Takes no handles from the caller: FillFromExpression supplies the user and table to the lambda.
// That lambda calls the DB_TABLETOLISTBOX export, so the handle checks and error reporting of
// OnInstance apply to the fill under that routine's name.
int16_t DB_DATATOLISTBOX(const char* catalogName, const char* catalogFile,
                         const char* expression, K8HWND listBox, const char* tabStops,
                         int16_t clear) {
  return bindings::FillFromExpression(
      kEngineCalls, catalogName, catalogFile, expression, bindings::kListBoxTableName,
      [&](K8USER user, K8TABLE table) {
        return DB_TABLETOLISTBOX(user, table, listBox, tabStops, clear);
      });
}

// Follows the same path as DB_DATATOLISTBOX, but with its own table name constant and a lambda
// that fills from the one named column.
int16_t DB_DATACOLTOCOMBOBOX(const char* catalogName, const char* catalogFile,
                             const char* expression, const char* column, K8HWND comboBox,
                             int16_t clear) {
  return bindings::FillFromExpression(
      kEngineCalls, catalogName, catalogFile, expression, bindings::kComboBoxTableName,
      [&](K8USER user, K8TABLE table) {
        return DB_COLUMNTOCOMBOBOX(user, table, column, comboBox, clear);
      });
}

int16_t DB_GETLBITEMLENGTH(K8HWND listBox, int16_t line, int16_t column) {
  const std::optional<std::string> text = ItemColumn(listBox, line, column);
  // The length is taken before trimming, so it can exceed what DB_GETLBITEM copies: "AB" followed
  // by two blanks counts as 4. The cap keeps long text from turning negative in 16 bits, as 40000
  // would become -25536. A result of 0 means either an empty column or a failure.
  return text ? static_cast<int16_t>(std::min<size_t>(text->size(), INT16_MAX)) : 0;
}

int16_t DB_GETLBITEM(K8HWND listBox, int16_t line, int16_t column, char* buffer) {
  if (buffer == nullptr) return 0;
  const std::optional<std::string> text = ItemColumn(listBox, line, column);
  if (!text) return 0;
  const std::string trimmed = bindings::TrimTrailingBlanksAndControls(*text);
  // Copies the terminator as well, so the caller's buffer needs one byte more than the trimmed
  // text. An empty item still returns 1 with an empty string; on a 0 result the buffer is not
  // written.
  std::memcpy(buffer, trimmed.c_str(), trimmed.size() + 1);
  return 1;
}

int16_t DB_EDITATTACH(K8USER user, K8TABLE table, const char* column, K8HWND edit) {
  return OnInstance(routine::DB_EDITATTACH, user, table, [&](Session& s, TableInstance& i) {
    return bindings::AttachEdit(s, i, catalog::ArgFrom(column), edit);
  });
}

int16_t DB_EDITDETACH(K8USER user, K8TABLE table, const char* column) {
  return OnInstance(routine::DB_EDITDETACH, user, table, [&](Session& s, TableInstance& i) {
    return bindings::DetachEdit(s, i, catalog::ArgFrom(column));
  });
}

int16_t DB_EDITSDETACH(K8USER user, K8TABLE table) {
  // DetachEdits gives no result to pass on, so this returns 0 only for a bad handle or an
  // exception. DB_EDITSCLEAR works the same way.
  return OnInstance(routine::DB_EDITSDETACH, user, table, [](Session&, TableInstance& i) {
    bindings::DetachEdits(i);
    return true;
  });
}

int16_t DB_EDITSCLEAR(K8USER user, K8TABLE table) {
  return OnInstance(routine::DB_EDITSCLEAR, user, table, [](Session&, TableInstance& i) {
    bindings::ClearEdits(i);
    return true;
  });
}

int16_t DB_EDITSFROMROW(K8USER user, K8TABLE table) {
  return OnInstance(routine::DB_EDITSFROMROW, user, table, [](Session& s, TableInstance& i) {
    return bindings::EditsFromRow(s, i);
  });
}

// The false result of AddRowFromEdits makes OnInstance report the messages it left in the session;
// if it left none, the caller just gets 0.
int16_t DB_EDITSADDTOTABLE(K8USER user, K8TABLE table) {
  return OnInstance(routine::DB_EDITSADDTOTABLE, user, table, [](Session& s, TableInstance& i) {
    return bindings::AddRowFromEdits(s, i);
  });
}

int16_t DB_EDITSUPDATEROW(K8USER user, K8TABLE table) {
  return OnInstance(routine::DB_EDITSUPDATEROW, user, table, [](Session& s, TableInstance& i) {
    return bindings::UpdateRowFromEdits(s, i);
  });
}

}  // extern "C"
