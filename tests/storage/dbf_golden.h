// Expected file images, assembled from the layout tables of storage/dbf_format.h and
// storage/memo_format.h, for golden byte checks.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "storage/byte_order.h"
#include "storage/dbf_format.h"
#include "storage/memo_format.h"

namespace k8test {

struct GoldenField {
  std::string name;
  char type;
  uint8_t width;
  uint8_t decimals;
};

struct GoldenDate {
  int year;
  int month;
  int day;
};

inline GoldenDate LocalToday() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return GoldenDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A data file: header, descriptors, 0x0D, the records (each given without its deletion flag
// when live is true for all, else as complete record texts), then 0x1A when endMarker.
inline std::vector<uint8_t> GoldenDbf(uint8_t version, const std::vector<GoldenField>& fields,
                                      const std::vector<std::string>& records, GoldenDate date,
                                      bool endMarker = true) {
  namespace dbf = k8::dbf;
  std::vector<uint8_t> bytes(dbf::kFileHeaderSize, 0);
  uint16_t recordLength = 1;
  for (const GoldenField& f : fields) recordLength = static_cast<uint16_t>(recordLength + f.width);
  bytes[dbf::kVersionOffset] = version;
  bytes[dbf::kYearOffset] = static_cast<uint8_t>(date.year - 1900);
  bytes[dbf::kMonthOffset] = static_cast<uint8_t>(date.month);
  bytes[dbf::kDayOffset] = static_cast<uint8_t>(date.day);
  k8::WriteLE32(&bytes[dbf::kRecordCountOffset], static_cast<uint32_t>(records.size()));
  k8::WriteLE16(&bytes[dbf::kHeaderLengthOffset],
                static_cast<uint16_t>(dbf::HeaderLength(fields.size())));
  k8::WriteLE16(&bytes[dbf::kRecordLengthOffset], recordLength);
  for (const GoldenField& f : fields) {
    std::vector<uint8_t> d(dbf::kDescriptorSize, 0);
    for (size_t i = 0; i < f.name.size() && i < dbf::kFieldNameSize; ++i) {
      d[dbf::kFieldNameOffset + i] = static_cast<uint8_t>(f.name[i]);
    }
    d[dbf::kFieldTypeOffset] = static_cast<uint8_t>(f.type);
    d[dbf::kFieldWidthOffset] = f.width;
    d[dbf::kFieldDecimalsOffset] = f.decimals;
    bytes.insert(bytes.end(), d.begin(), d.end());
  }
  bytes.push_back(dbf::kHeaderTerminator);
  for (const std::string& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
  if (endMarker) bytes.push_back(dbf::kEndOfFile);
  return bytes;
}

}  // namespace k8test
