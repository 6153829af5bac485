// DB_DATATOLISTBOX and DB_DATACOLTOCOMBOBOX: a fill from a relational expression over a
// catalog, in a session of its own. Each step is an exported call of the engine, so each
// failing step shows its messages at once (the temporary session reports as it goes):
//   DB_INIT("k8RDBMS@", 0), DB_LOADCATALOG, DB_OPENCATALOG, DB_CREATEDERIVEDTABLE of the
//   expression without its order clause, DB_OPENTABLE, DB_SETORDER when there is an order,
//   the fill, then DB_DROPTABLE (which closes the table) and DB_EXIT.
// The first failing step ends the sequence; the derived table, once made, is dropped and the
// session ended whatever happened.
#pragma once
#include <cstdint>
#include <functional>

#include "K8DBN200.h"

namespace k8::bindings {

// The exported calls the sequence makes (the exports pass themselves).
struct EngineCalls {
  K8USER (*init)(const char* userId, int16_t mode);
  int16_t (*exit)(K8USER user);
  int16_t (*loadCatalog)(K8USER user, const char* catalogName, const char* catalogFile);
  int16_t (*openCatalog)(K8USER user, const char* catalogName);
  int16_t (*createDerivedTable)(K8USER user, const char* catalogName, const char* tableName,
                                const char* expression);
  K8TABLE (*openTable)(K8USER user, const char* tableName);
  int16_t (*setOrder)(K8USER user, K8TABLE table, const char* order);
  int16_t (*dropTable)(K8USER user, const char* tableName);
};

inline constexpr const char kTemporaryUserId[] = "k8RDBMS@";
inline constexpr const char kListBoxTableName[] = "K8@@K8@4";
inline constexpr const char kComboBoxTableName[] = "K8@@K8@5";

// The fill of the open derived table: the exported DB_TABLETOLISTBOX or DB_COLUMNTOCOMBOBOX
// with the caller's window and options. Non-zero for success.
using FillCall = std::function<int16_t(K8USER user, K8TABLE table)>;

// 1 when every step succeeded, else 0.
int16_t FillFromExpression(const EngineCalls& calls, const char* catalogName,
                           const char* catalogFile, const char* expression,
                           const char* derivedTableName, const FillCall& fill);

}  // namespace k8::bindings
