// Creating the files of a new table (open state 1) under the temporary names of a replace list.
#include <array>

#include "catalog/names.h"
#include "catalog/table_files.h"
#include "catalog_opening_steps.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"
#include "storage/byte_order.h"
#include "storage/dbf_builder.h"

namespace k8::catalog {
namespace {

constexpr size_t kFieldNameLength = 10;
constexpr int kMaxFieldWidth = 255;  // a data file keeps a field's width in one byte

// Binary data file header (".DBB"): the AutoKey counter, then -1 and -1, then zeros.
//   OFFSET SIZE DESCRIPTION
//        0    4 AutoKey counter: the last automatic key value given out
//        4    2 -1
//        6    2 -1
//        8  120 zero
constexpr size_t kBinaryHeaderSize = 128;
constexpr size_t kBinaryCounterOffset = 0;
constexpr size_t kBinaryMarkOffset = 4;
constexpr uint16_t kBinaryMark = 0xFFFF;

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

// A new binary data file whose AutoKey counter starts at 0. It stands in for the binary data
// file module's own creation routine until that module is part of the build.
bool CreateBinaryDataFile(Session& session, const std::string& path) {
  std::array<uint8_t, kBinaryHeaderSize> header{};
  k8::WriteLE32(&header[kBinaryCounterOffset], 0);
  k8::WriteLE16(&header[kBinaryMarkOffset], kBinaryMark);
  k8::WriteLE16(&header[kBinaryMarkOffset + 2], kBinaryMark);
  platform::DosHandle file = 0;
  if (platform::DosCreate(path, 0, &file) != platform::dos::kOk) {
    AddMessage(session, "File error creating binary file.");
    return false;
  }
  uint32_t written = 0;
  const platform::DosError error = platform::DosWrite(file, header.data(), header.size(), &written);
  const bool closed = platform::DosClose(file) == platform::dos::kOk;
  if (error != platform::dos::kOk || written < header.size() || !closed) {
    AddMessage(session, "File error creating binary file - disk full.");
    return false;
  }
  return true;
}

}  // namespace

NewTableFiles::~NewTableFiles() {
  if (!placed_) Discard();
}

bool NewTableFiles::Create(const TableDefinition& table) {
  if (!CheckFieldWidths(session_, table)) return false;
  const std::string target = DataFilePath(table);
  std::string temporary;
  if (!list_.Add(session_.ownHandle, target, &temporary)) return false;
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
         CreateBinaryDataFile(session_, k8::CompanionPath(temporary, ".DBB"));
}

bool NewTableFiles::PutInPlace() {
  placed_ = list_.PutInPlace();
  return placed_;
}

void NewTableFiles::Discard() const {
  list_.Discard();
  for (const ReplaceEntry& entry : list_.entries()) {
    platform::DosDelete(k8::CompanionPath(entry.temporaryName, ".DBT"));
    platform::DosDelete(k8::CompanionPath(entry.temporaryName, ".DBB"));
  }
}

}  // namespace k8::catalog
