/*
 * Creates an empty dBASE table from a list of field definitions. The constructor fixes the names
 * and the candidate version bytes, AddField collects one descriptor per call in memory and sums
 * the record length, and Done writes header, descriptors and end marks as one new file. A memo
 * field added on the way changes the version byte and makes Done write a companion memo file too.
 * Nothing touches the disk before Done, so all fields must be added first.
 */
#include "storage/dbf_builder.h"

#include <algorithm>
#include <cctype>

#include "frame/engine_state.h"
#include "storage/byte_order.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"
#include "storage/memo_format.h"
#include "storage/physical_file.h"

namespace k8 {
namespace {

constexpr size_t kBaseNameLimit = 8;
// Just the initial reservation; more fields make the vector grow.
constexpr size_t kDescriptorCapacity = 32;

std::string Upper(std::string_view text) {
  std::string result(text);
  // toupper is undefined for negative values other than EOF, so a char above 127 must pass through
  // unsigned char first.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Writes bytes as a new file (open mode 2, record size 1); false on any failure.
bool WriteNewFile(std::string_view path, const std::vector<uint8_t>& bytes) {
  PhysicalFile file(path, kOpenModeReadWrite);
  file.Create(1);
  if (file.error() != file_error::kOk) return false;
  file.WriteAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Saved before Close, which leaves its own outcome in error(); a failure of either makes the
  // result false.
  bool ok = file.error() == file_error::kOk;
  file.Close();
  return ok && file.error() == file_error::kOk;
}

}  // namespace

DbfBuilder::DbfBuilder(std::string_view name, int tableKind) {
  descriptors_.reserve(kDescriptorCapacity);
  versionWithoutMemo_ = dbf::kVersionNoMemo;
  versionWithMemo_ = tableKind == kTableKindDbase4 ? dbf::kVersionDbase4Memo
                                                   : dbf::kVersionDbase3Memo;
  fileName_ = Upper(name);
  // Starts at 1 for the deletion flag in front of each dBASE record; a 20-wide C field and a
  // 5-wide N field then bring it to 26.
  recordLength_ = 1;
  std::string base = WithoutExtension(FileNamePart(name));
  baseName_ = base.substr(0, std::min(base.size(), kBaseNameLimit));
}

void DbfBuilder::AddField(std::string_view name, char letter, uint8_t width, uint8_t decimals) {
  std::array<uint8_t, dbf::kDescriptorSize> descriptor{};
  std::string upperName = Upper(name.substr(0, std::min(name.size(), dbf::kFieldNameSize)));
  std::copy(upperName.begin(), upperName.end(), descriptor.begin() + dbf::kFieldNameOffset);
  char type = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // Dates, logicals and memos have a fixed width, so the caller's width and decimals are replaced;
  // other letters keep them as given.
  switch (type) {
    case 'D':
      width = dbf::kDateWidth;
      decimals = 0;
      break;
    case 'L':
      width = dbf::kLogicalWidth;
      decimals = 0;
      break;
    case 'M':
      width = dbf::kMemoWidth;
      decimals = 0;
      hasMemo_ = true;
      break;
    default:
      break;
  }
  descriptor[dbf::kFieldTypeOffset] = static_cast<uint8_t>(type);
  descriptor[dbf::kFieldWidthOffset] = width;
  descriptor[dbf::kFieldDecimalsOffset] = decimals;
  recordLength_ = static_cast<uint16_t>(recordLength_ + width);
  descriptors_.push_back(descriptor);
}

bool DbfBuilder::Done() {
  int year = 0, month = 0, day = 0;
  Today(&year, &month, &day);
  header_.fill(0);
  header_[dbf::kVersionOffset] = hasMemo_ ? versionWithMemo_ : versionWithoutMemo_;
  EncodeUpdateDate(header_.data(), year, month, day);
  WriteLE32(&header_[dbf::kRecordCountOffset], 0);
  WriteLE16(&header_[dbf::kHeaderLengthOffset],
            static_cast<uint16_t>(dbf::HeaderLength(descriptors_.size())));
  WriteLE16(&header_[dbf::kRecordLengthOffset], recordLength_);

  std::vector<uint8_t> bytes(header_.begin(), header_.end());
  for (const auto& descriptor : descriptors_) {
    bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
  }
  bytes.push_back(dbf::kHeaderTerminator);
  bytes.push_back(dbf::kEndOfFile);
  bool ok = WriteNewFile(DataFilePath(fileName_), bytes);
  // The memo file is attempted once the table file has succeeded; if it fails, Done answers false
  // and the table file stays.
  if (ok && hasMemo_) ok = WriteMemoFile();
  descriptors_.clear();
  return ok;
}

bool DbfBuilder::WriteMemoFile() {
  std::vector<uint8_t> bytes;
  if (versionWithMemo_ == dbf::kVersionDbase4Memo) {
    bytes.assign(memo::kDbase4HeaderSize, 0);
    WriteLE32(&bytes[memo::kNextFreeOffset], memo::kDbase4NewChainHead);
    bytes[memo::kDbase4MarkOffset] = memo::kDbase4Mark0;
    bytes[memo::kDbase4MarkOffset + 1] = memo::kDbase4Mark1;
    WriteLE16(&bytes[memo::kDbase4BlockSizeOffset], static_cast<uint16_t>(memo::kBlockSize));
  } else {
    // One byte more than the header, to hold the end-of-text mark set below.
    bytes.assign(memo::kDbase3HeaderSize + 1, 0);
    WriteLE32(&bytes[memo::kNextFreeOffset], memo::kDbase3FirstFreeBlock);
    bytes[memo::kDbase3HeaderSize] = memo::kEndOfText;
  }
  std::copy(baseName_.begin(), baseName_.end(), bytes.begin() + memo::kBaseNameOffset);
  return WriteNewFile(CompanionPath(fileName_, ".DBT"), bytes);
}

}  // namespace k8
