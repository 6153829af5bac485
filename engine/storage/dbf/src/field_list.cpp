/*
 * Reads the column layout of a table straight from its file header, without building a table
 * object. The fixed header comes first and supplies the version and header length; the length
 * gives the number of descriptors, which are then read one after another into the caller's list,
 * and a terminator byte must follow them. The list holds entries only when the result is kOk.
 */
#include "storage/field_list.h"

#include <array>

#include "frame/engine_state.h"
#include "storage/byte_order.h"
#include "storage/dbf_format.h"
#include "storage/physical_file.h"

namespace k8 {

FieldListResult ReadFieldList(std::string_view fileName, std::vector<FieldListEntry>* list) {
  list->clear();
  PhysicalFile file(fileName, kOpenModeReadOnly);
  file.Open(1);
  if (file.error() != file_error::kOk) return FieldListResult::kCannotOpen;

  // Failures after a successful open leave through here, so entries already pushed are dropped and
  // the file is closed before the result is returned.
  auto fail = [&](FieldListResult result) {
    list->clear();
    file.Close();
    return result;
  };
  std::array<uint8_t, dbf::kFileHeaderSize> header{};
  file.ReadAt(0, header.data(), dbf::kFileHeaderSize);
  if (file.error() != file_error::kOk || file.lastTransferCount() < dbf::kFileHeaderSize) {
    return fail(FieldListResult::kReadError);
  }
  uint8_t version = header[dbf::kVersionOffset];
  if (version != dbf::kVersionNoMemo && version != dbf::kVersionDbase3Memo &&
      version != dbf::kVersionDbase4Memo) {
    return fail(FieldListResult::kNotDbase);
  }
  uint16_t headerLength = ReadLE16(&header[dbf::kHeaderLengthOffset]);
  // A header shorter than its fixed part cannot end where its descriptors say.
  if (headerLength < dbf::kHeaderOverhead) return fail(FieldListResult::kReadError);
  // Each descriptor takes 32 bytes, hence the shift by 5. A header length of kHeaderOverhead + 96
  // gives 3 fields; + 100 also gives 3, as the remainder is dropped.
  size_t count = (headerLength - dbf::kHeaderOverhead) >> 5;
  std::array<uint8_t, dbf::kDescriptorSize> descriptor{};
  for (size_t i = 0; i < count; ++i) {
    // Reads continue where the previous one ended, so no other read may come between the header,
    // the descriptors and the terminator.
    file.ReadAt(kCurrentPosition, descriptor.data(), dbf::kDescriptorSize);
    if (file.error() != file_error::kOk || file.lastTransferCount() < dbf::kDescriptorSize) {
      return fail(FieldListResult::kReadError);
    }
    FieldListEntry entry;
    size_t length = 0;
    // A name that fills its whole area has no zero byte, so the size bound ends the scan.
    while (length < dbf::kFieldNameSize && descriptor[dbf::kFieldNameOffset + length] != 0) {
      ++length;
    }
    entry.name.assign(reinterpret_cast<const char*>(&descriptor[dbf::kFieldNameOffset]), length);
    entry.type = static_cast<char>(descriptor[dbf::kFieldTypeOffset]);
    entry.width = descriptor[dbf::kFieldWidthOffset];
    entry.decimals = descriptor[dbf::kFieldDecimalsOffset];
    list->push_back(std::move(entry));
  }
  uint8_t terminator = 0;
  file.ReadAt(kCurrentPosition, &terminator, 1);
  if (file.error() != file_error::kOk || file.lastTransferCount() < 1 ||
      terminator != dbf::kHeaderTerminator) {
    return fail(FieldListResult::kReadError);
  }
  file.Close();
  return FieldListResult::kOk;
}

}  // namespace k8
