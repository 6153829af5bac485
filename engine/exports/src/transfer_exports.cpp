// Import, export and snapshot exports: handle checks, the transfer call, the summary and the
// report.
#include <string>

#include "catalog/names.h"
#include "instance_frame.h"
#include "query/ascii_file_format.h"
#include "query/transfer.h"

using namespace k8;
using query::TableInstance;

namespace {

// The delimiter character of an export argument.
char Delimiter(int16_t delimiter) { return static_cast<char>(delimiter & 0xFF); }

// Runs the work on a checked table; a failure adds "Error in "<summary>"." and reports.
template <typename Work>
int16_t OnTable(const char* routine, K8USER user, K8TABLE table, Work work) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (instance == nullptr) return 0;
  return Run(*session, routine, [&] { return work(*session, *instance); }) ? 1 : 0;
}

// Runs work that adds its own summaries; a failure reports.
template <typename Work>
int16_t Reported(Session& session, Work work) {
  if (RunGuarded(session, work)) return 1;
  Report(session);
  return 0;
}

}  // namespace

extern "C" {

int16_t DB_EXPORTASCII(K8USER user, K8TABLE table, const char* file) {
  return OnTable(routine::DB_EXPORTASCII, user, table, [&](Session& s, TableInstance& i) {
    return query::ExportAscii(s, i, query::ascii::kFixedColumns, file ? file : "");
  });
}

int16_t DB_EXPORTASCIIDELIMITED(K8USER user, K8TABLE table, int16_t delimiter, const char* file) {
  return OnTable(routine::DB_EXPORTASCIIDELIMITED, user, table, [&](Session& s, TableInstance& i) {
    return query::ExportAscii(s, i, Delimiter(delimiter), file ? file : "");
  });
}

int16_t DB_IMPORTASCII(K8USER user, K8TABLE table, const char* file) {
  return OnTable(routine::DB_IMPORTASCII, user, table, [&](Session& s, TableInstance& i) {
    return query::ImportAscii(s, i, query::ascii::kFixedColumns, file ? file : "");
  });
}

int16_t DB_IMPORTASCIIDELIMITED(K8USER user, K8TABLE table, int16_t delimiter, const char* file) {
  return OnTable(routine::DB_IMPORTASCIIDELIMITED, user, table, [&](Session& s, TableInstance& i) {
    return query::ImportAscii(s, i, Delimiter(delimiter), file ? file : "");
  });
}

int16_t DB_IMPORTROW(K8USER user, K8TABLE table, K8TABLE source) {
  Session* session = nullptr;
  TableInstance* target = CheckedInstance(routine::DB_IMPORTROW, user, table, &session);
  if (target == nullptr) return 0;
  TableInstance* from = CheckedInstance(routine::DB_IMPORTROW, user, source, &session);
  if (from == nullptr) return 0;
  return Run(*session, routine::DB_IMPORTROW,
             [&] { return query::CopyRow(*session, *target, *from); })
             ? 1
             : 0;
}

int16_t DB_IMPORTFROM(K8USER user, K8TABLE table, const char* catalogName,
                      const char* expression) {
  Session* session = nullptr;
  TableInstance* target = CheckedInstance(routine::DB_IMPORTFROM, user, table, &session);
  if (target == nullptr) return 0;
  return Reported(*session, [&] {
    return query::ImportFrom(*session, *target, catalog::ArgFrom(catalogName),
                             catalog::ArgFrom(expression));
  });
}

int16_t DB_CREATESNAPSHOTTABLE(K8USER user, const char* catalogName, const char* tableName,
                               const char* expression, uint16_t format) {
  Session* session = CheckUserHandle(routine::DB_CREATESNAPSHOTTABLE, user);
  if (session == nullptr) return 0;
  return Reported(*session, [&] {
    return query::CreateSnapshotTable(*session, catalog::ArgFrom(catalogName),
                                      catalog::ArgFrom(tableName), catalog::ArgFrom(expression),
                                      format);
  });
}

int16_t DB_ERASESNAPSHOTTABLE(K8USER user, const char* tableName) {
  Session* session = CheckUserHandle(routine::DB_ERASESNAPSHOTTABLE, user);
  if (session == nullptr) return 0;
  return Reported(*session,
                  [&] { return query::EraseSnapshotTable(*session, catalog::ArgFrom(tableName)); });
}

}  // extern "C"
