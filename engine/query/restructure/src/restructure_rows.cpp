/*
 * Fills the new files of a table one row at a time. Open comes first, then for each row StartRow,
 * a Store or StoreDefault per column and AddRow, and at the end one Finish. The calls share the
 * record buffer of file_, and binary_ exists only for a table with AutoKey or Binary columns.
 */
#include "restructure_rows.h"

#include "catalog/catalog_opening.h"
#include "frame/warnings.h"
#include "query/table_fields.h"
#include "query/table_open.h"
#include "storage/memo_file.h"
#include "storage/table_file.h"
#include "query/value_memo.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::ColumnType;

bool IsNumberColumn(const catalog::Column& column) {
  return column.Type() == ColumnType::kNumeric || column.Type() == ColumnType::kAutoKey;
}

}  // namespace

bool HasBinaryDataFile(const catalog::TableDefinition& table) {
  for (const catalog::Column* column : table.columns) {
    if (column->Type() == ColumnType::kAutoKey || column->Type() == ColumnType::kBinary) {
      return true;
    }
  }
  return false;
}

NewTableRows::NewTableRows(Session& session, const catalog::TableDefinition& table,
                           std::string_view dataFile)
    : session_(session), table_(table), dataFilePath_(dataFile) {}

// Closes the data file when the copy is abandoned before Finish reaches its own close.
NewTableRows::~NewTableRows() {
  if (file_) CloseTableFile(file_);
}

bool NewTableRows::Open(uint32_t autoKeyCounter) {
  // Memo columns are written through the memo file objects.
  InstallMemoFiles();
  file_ = OpenTableFile(session_.ownHandle, dataFilePath_, catalog::IndexKindOf(table_),
                        TableOpenMode(session_));
  if (!file_) return false;
  if (!HasBinaryDataFile(table_)) return true;
  binary_.emplace(session_.ownHandle, dataFilePath_);
  if (!binary_->ReadHeader()) return false;
  // Set after ReadHeader, so that the source's counter replaces the one read from the new file.
  binary_->SetAutoKeyCounter(autoKeyCounter);
  return true;
}

bool NewTableRows::StartRow() { return BlankRecord(*file_); }

bool NewTableRows::Store(const catalog::Column& column, std::string_view value) {
  switch (column.Type()) {
    case ColumnType::kMemo:
      // Nothing is written for an empty memo, as StartRow has already blanked the record.
      return value.empty() || WriteMemoText(session_, *file_, column, value);
    case ColumnType::kBinary: {
      if (value.empty()) return true;
      BinaryReference reference;
      if (!binary_->AddData(value.data(), static_cast<uint32_t>(value.size()), &reference)) {
        return false;
      }
      // Cleared first so that the check below sees only an error of this FieldPut.
      file_->ClearError();
      file_->FieldPut(FieldNameOf(column), reference.Encode());
      return file_->error() == 0;
    }
    // For a Numeric column of width 5, "123456" has 6 characters and is refused rather than cut to
    // "23456".
    default:
      // The data file keeps only the last characters of a number too wide for its field.
      if (IsNumberColumn(column) &&
          TrimSpaces(value).size() > static_cast<size_t>(column.DisplayWidth())) {
        AddMessage(session_, "Data is too wide to fit in column.");
        return false;
      }
      return k8::PutText(*file_, FieldNameOf(column), value);
  }
}

bool NewTableRows::StoreDefault(const catalog::Column& column) {
  switch (column.Type()) {
    case ColumnType::kAutoKey:
      // binary_ is set here, because Open creates it for any table with an AutoKey column.
      return Store(column, std::to_string(binary_->TakeNextAutoKey()));
    case ColumnType::kBinary:
      return true;
    default:
      return Store(column, column.DefaultValue());
  }
}

bool NewTableRows::AddRow() { return AppendRecord(*file_); }

bool NewTableRows::Finish() {
  // The counter is written once, after the last row, since StoreDefault may have advanced it on
  // the way.
  if (binary_ && !binary_->WriteHeader()) return false;
  // Closing writes the data file's header: its failure fails the copy.
  file_->ClearError();
  file_->Close();
  const bool closed = file_->error() == 0;
  CloseTableFile(file_);
  return closed;
}

}  // namespace k8::query
