// Restructuring a table and adopting a dBase file: the existing data file's rows copied by
// column id into the new files, each value converted to its new column's type.
#include <optional>
#include <vector>

#include "catalog/catalog_opening.h"
#include "frame/notify.h"
#include "query/conversion.h"
#include "query/restructure.h"
#include "query/table_fields.h"
#include "query/table_open.h"
#include "query/value_access.h"
#include "restructure_rows.h"
#include "storage/binary_file.h"
#include "storage/memo_file.h"
#include "storage/table_file.h"

namespace k8::query {
namespace {

using catalog::Column;
using catalog::ColumnType;

// The existing table's data file, read record by record in storage order.
class ExistingTableRows {
 public:
  ExistingTableRows(Session& session, const catalog::TableRowsCopy& copy)
      : session_(session), copy_(copy), binary_(session.ownHandle, copy.sourceDataFile) {}
  ~ExistingTableRows() {
    if (file_) CloseTableFile(file_);
  }
  ExistingTableRows(const ExistingTableRows&) = delete;
  ExistingTableRows& operator=(const ExistingTableRows&) = delete;

  // Opens the data file (and reads the binary data file's header when the source has one).
  bool Open() {
    InstallMemoFiles();
    file_ = OpenTableFile(session_.ownHandle, copy_.sourceDataFile,
                          catalog::IndexKindOf(copy_.source), TableOpenMode(session_));
    if (!file_) return false;
    // A sequential scan reads through the read-ahead buffer.
    file_->SetBuffering(true);
    return !HasBinaryDataFile(copy_.source) || binary_.ReadHeader();
  }

  // The AutoKey counter of the source, 0 when it has no binary data file.
  uint32_t autoKeyCounter() const {
    return HasBinaryDataFile(copy_.source) ? binary_.autoKeyCounter() : 0;
  }
  int32_t count() { return RecordCount(*file_); }

  // Reads record n; live tells whether it is a row (not deleted).
  bool Read(int32_t n, bool* live) {
    if (!GoToRecord(*file_, n) || RecordNumber(*file_) != n) return false;
    *live = !IsDeleted(*file_);
    return true;
  }

  // The column's value as a conversion takes it: the value text, for a Binary column its data.
  bool Value(const Column& column, std::string* value) {
    if (column.Type() != ColumnType::kBinary) {
      return ReadFieldValueText(session_, *file_, column, value);
    }
    const std::optional<BinaryReference> reference =
        BinaryReference::Decode(file_->FieldGet(FieldNameOf(column)));
    value->clear();
    if (!reference) return true;
    std::vector<uint8_t> data;
    if (!binary_.ReadData(*reference, &data)) return false;
    value->assign(data.begin(), data.end());
    return true;
  }

 private:
  Session& session_;
  const catalog::TableRowsCopy& copy_;
  std::unique_ptr<DbfTable> file_;
  BinaryFile binary_;
};

// The source column of each target column (same column id), nullptr for none.
std::vector<const Column*> SourcesById(const catalog::TableDefinition& source,
                                       const catalog::TableDefinition& target) {
  std::vector<const Column*> sources;
  for (const Column* column : target.columns) {
    const Column* found = nullptr;
    for (const Column* candidate : source.columns) {
      if (candidate->Id() == column->Id()) {
        found = candidate;
        break;
      }
    }
    sources.push_back(found);
  }
  return sources;
}

bool CopyRow(Session& session, ExistingTableRows& existing, NewTableRows& rows,
             const catalog::TableDefinition& target, const std::vector<const Column*>& sources) {
  if (!rows.StartRow()) return false;
  for (size_t i = 0; i < target.columns.size(); ++i) {
    const Column& column = *target.columns[i];
    if (sources[i] == nullptr) {
      if (!rows.StoreDefault(column)) return false;
      continue;
    }
    std::string value;
    std::string converted;
    if (!existing.Value(*sources[i], &value) ||
        !ConvertValue(session, *sources[i], column, value, &converted) ||
        !rows.Store(column, converted)) {
      return false;
    }
  }
  return rows.AddRow();
}

}  // namespace

bool CopyTableRows(Session& session, const catalog::TableRowsCopy& copy) {
  ExistingTableRows existing(session, copy);
  if (!existing.Open()) return false;
  NewTableRows rows(session, copy.target, copy.targetDataFile);
  if (!rows.Open(existing.autoKeyCounter())) return false;
  const std::vector<const Column*> sources = SourcesById(copy.source, copy.target);
  const int32_t count = existing.count();
  for (int32_t n = 1; n <= count; ++n) {
    bool live = false;
    if (!existing.Read(n, &live)) return false;
    if (!live) continue;
    KeepAlive(session);
    if (!CopyRow(session, existing, rows, copy.target, sources)) return false;
  }
  return rows.Finish();
}

}  // namespace k8::query
