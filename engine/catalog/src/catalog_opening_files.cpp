// Creating the files of a new table (open state 1) under the temporary names of a replace list.
#include "catalog/catalog_opening.h"
#include "catalog/names.h"
#include "catalog/table_files.h"
#include "catalog_opening_steps.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"
#include "storage/binary_file.h"
#include "storage/dbf_builder.h"

namespace k8::catalog {
namespace {

constexpr size_t kFieldNameLength = 10;
constexpr int kMaxFieldWidth = 255;  // a data file keeps a field's width in one byte
constexpr uint32_t kFirstAutoKeyCounter = 0;  // no automatic key given out yet

char FieldLetter(ColumnType type) {
  switch (type) {
    case ColumnType::kNumeric:
    case ColumnType::kAutoKey:
      return 'N';
    case ColumnType::kDate:
      return 'D';
    case ColumnType::kMemo:
      return 'M';
    case ColumnType::kLogical:
      return 'L';
    case ColumnType::kCharacter:
    case ColumnType::kBinary:
    default:
      return 'C';
  }
}

bool NeedsBinaryDataFile(const TableDefinition& table) {
  for (const Column* column : table.columns) {
    if (column->Type() == ColumnType::kAutoKey || column->Type() == ColumnType::kBinary) {
      return true;
    }
  }
  return false;
}

// A width outside 1..255 does not fit a field descriptor: the file would not match the table.
bool CheckFieldWidths(Session& session, const TableDefinition& table) {
  for (const Column* column : table.columns) {
    const int width = column->DisplayWidth();
    if (width < 1 || width > kMaxFieldWidth) {
      AddMessage(session, "Column " + Quoted(column->Name()) + " in table " + Quoted(table.name) +
                              " must be 1 to 255 characters wide to be stored in a dBase file.");
      return false;
    }
  }
  return true;
}

}  // namespace

NewTableFiles::~NewTableFiles() {
  if (committed_) return;
  placement_.Undo();
  Discard();
}

bool NewTableFiles::Create(const TableDefinition& table, std::string* temporaryName) {
  if (!CheckFieldWidths(session_, table)) return false;
  const std::string target = DataFilePath(table);
  std::string temporary;
  if (!list_.Add(session_.ownHandle, target, &temporary)) return false;
  if (temporaryName != nullptr) *temporaryName = temporary;
  // Companions left by an earlier failed opening would be put in place with the new file.
  platform::DosDelete(k8::CompanionPath(temporary, ".DBT"));
  platform::DosDelete(k8::CompanionPath(temporary, ".DBB"));

  const int kind =
      DataFormatOf(table.format) == kDataFormatDBase4 ? kTableKindDbase4 : kTableKindDbase3;
  DbfBuilder builder(temporary, kind);
  for (const Column* column : table.columns) {
    builder.AddField(Clip(column->Name(), kFieldNameLength), FieldLetter(column->Type()),
                     static_cast<uint8_t>(column->DisplayWidth()),
                     static_cast<uint8_t>(column->Decimals()));
  }
  if (!builder.Done()) return false;
  // A table without AutoKey and Binary columns has no binary data file: putting the new files
  // in place deletes a stale one of the final name.
  return !NeedsBinaryDataFile(table) ||
         BinaryFile(session_.ownHandle, temporary).Create(kFirstAutoKeyCounter);
}

bool NewTableFiles::PutInPlace() { return placement_.Place(); }

void NewTableFiles::Commit() {
  placement_.Commit();
  committed_ = true;
}

void NewTableFiles::Discard() const {
  list_.Discard();
  for (const ReplaceEntry& entry : list_.entries()) {
    platform::DosDelete(k8::CompanionPath(entry.temporaryName, ".DBT"));
    platform::DosDelete(k8::CompanionPath(entry.temporaryName, ".DBB"));
  }
}

bool CreateMissingSnapshotFiles(Session& session, const TableDefinition& table) {
  if (!table.snapshot) return true;
  platform::DosHandle probe = 0;
  if (platform::DosOpen(DataFilePath(table), platform::kAccessRead, &probe) == platform::dos::kOk) {
    platform::DosClose(probe);
    return true;
  }
  NewTableFiles files(session);
  if (!files.Create(table) || !files.PutInPlace()) {
    AddMessage(session, "Error creating snapshot file.");
    return false;
  }
  files.Commit();
  return true;
}

}  // namespace k8::catalog
