// DbfBuilder: writes the files of a new table, an empty data file (layout in
// storage/dbf_format.h) and, when it has memo fields, an empty memo file (storage/memo_format.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/dbf_format.h"

namespace k8 {

// Table kinds that have a builder.
constexpr int kTableKindDbase3 = 2;
constexpr int kTableKindDbase4 = 5;

class DbfBuilder {
 public:
  // Init: name is the table's path; its extension, if any, is dropped for the memo file and the
  // base name, and ".DBF" is added when it has none. The dBase IV kind gets version 0x8B with
  // memo, every other kind 0x83.
  DbfBuilder(std::string_view name, int tableKind);

  // One field per column in column order. D forces width 8, L width 1, M width 10 (and a memo
  // file), all three with no decimals.
  void AddField(std::string_view name, char letter, uint8_t width, uint8_t decimals);
  // Writes the data file (and the memo file); false when a file could not be written (the file
  // layer has added its message).
  bool Done();

  const std::string& fileName() const { return fileName_; }
  const std::string& baseName() const { return baseName_; }
  bool hasMemo() const { return hasMemo_; }
  uint16_t recordLength() const { return recordLength_; }
  size_t fieldCount() const { return descriptors_.size(); }
  uint8_t versionWithoutMemo() const { return versionWithoutMemo_; }
  uint8_t versionWithMemo() const { return versionWithMemo_; }

 private:
  bool WriteMemoFile();

  std::vector<std::array<uint8_t, dbf::kDescriptorSize>> descriptors_;
  uint8_t versionWithoutMemo_ = dbf::kVersionNoMemo;
  uint8_t versionWithMemo_ = dbf::kVersionDbase3Memo;
  std::array<uint8_t, dbf::kFileHeaderSize> header_{};
  std::string fileName_;
  bool hasMemo_ = false;
  uint16_t recordLength_ = 1;
  std::string baseName_;
};

}  // namespace k8
