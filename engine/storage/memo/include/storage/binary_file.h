// The binary-data file (".DBB", layout in storage/binary_format.h): the table's AutoKey counter
// in its header and the values of Binary columns in 512-byte blocks, reached through the 12-byte
// references that the columns' fields hold.
//
// Rules every routine keeps:
//  1. It opens the file, works and closes it again; there is no open state between calls.
//  2. A failure adds its message to the owner session's warnings text and answers false.
//  3. Values are only ever appended; a replaced value leaves its old blocks unreachable.
//  4. Reading follows a value's blocks only as far as its length, and a length that more blocks
//     than the file holds could not give is refused, so a damaged reference or trailer is
//     reported, never followed into an endless walk or a huge buffer.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "storage/binary_format.h"

namespace k8 {

using platform::HANDLE16;

struct BinaryReference {
  uint32_t firstBlock = 0;
  uint32_t lastBlock = 0;
  uint32_t length = 0;

  // The 12 bytes a Binary column's field holds.
  std::string Encode() const;
  // The reference in a field; nullopt for 12 spaces (no value) or a field of another width.
  static std::optional<BinaryReference> Decode(std::string_view field);
  bool operator==(const BinaryReference&) const = default;
};

// BinLength: the length of the value a field refers to, 0 for no value.
uint32_t BinaryLength(std::string_view field);

class BinaryFile {
 public:
  // BinInit: the ".DBB" companion of the table file (its extension replaced); messages go to
  // the session user.
  BinaryFile(HANDLE16 user, std::string_view tableFileName);

  // BinCreate: a new file holding only the header, with the counter set to autoKeyCounter.
  bool Create(uint32_t autoKeyCounter);
  // BinReadHeader / BinWriteHeader: the 128 header bytes from and to the file.
  bool ReadHeader();
  bool WriteHeader();
  // BinAddData: appends the value in blocks of 508 bytes and gives its reference. The file's
  // path needs a directory part, and its file system more than length + 1000 free bytes.
  bool AddData(const void* data, uint32_t length, BinaryReference* reference);
  // BinReadData: the value a reference gives.
  bool ReadData(const BinaryReference& reference, std::vector<uint8_t>* data);

  // The header as last read, written or created.
  uint32_t autoKeyCounter() const;
  void SetAutoKeyCounter(uint32_t value);
  // Advances the counter and answers the new value (the last key given out); WriteHeader
  // stores it.
  uint32_t TakeNextAutoKey();
  const std::array<uint8_t, binary::kHeaderSize>& header() const { return header_; }
  const std::string& fileName() const { return fileName_; }
  HANDLE16 user() const { return user_; }

 private:
  void Message(std::string_view text) const;

  HANDLE16 user_;
  std::string fileName_;
  std::array<uint8_t, binary::kHeaderSize> header_{};
};

}  // namespace k8
