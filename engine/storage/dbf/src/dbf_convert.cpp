// ConvertOldTable: reading an old-format table file section by section.
#include "storage/dbf_convert.h"

#include <array>

#include "frame/warnings.h"
#include "platform/dosfile.h"
#include "storage/byte_order.h"
#include "storage/dbf_convert_format.h"

namespace k8 {
namespace {

namespace dos = platform::dos;

constexpr const char* kSeekError = "Seek Error reading file.";
constexpr const char* kReadError = "File read error.";

// The old file, open for reading, with the messages of its failures.
class OldTableFile {
 public:
  explicit OldTableFile(HANDLE16 user) : user_(user) {}
  ~OldTableFile() {
    if (handle_ != 0) platform::DosClose(handle_);
  }
  OldTableFile(const OldTableFile&) = delete;
  OldTableFile& operator=(const OldTableFile&) = delete;

  bool Open(std::string_view name) {
    if (platform::DosOpen(std::string(name), platform::kAccessRead, &handle_) == dos::kOk) {
      return true;
    }
    handle_ = 0;
    Message("Table file \"" + std::string(name) + "\" is missing.");
    return false;
  }

  bool SeekTo(uint32_t position) { return Seek(position, platform::SeekFrom::kBegin); }
  bool SkipBytes(uint32_t count) { return Seek(count, platform::SeekFrom::kCurrent); }

  // Exactly count bytes; anything less is a read error.
  bool Read(void* buffer, uint32_t count) {
    uint32_t done = 0;
    if (platform::DosRead(handle_, buffer, count, &done) != dos::kOk || done != count) {
      Message(kReadError);
      return false;
    }
    return true;
  }

  bool ReadU16(uint16_t* value) {
    std::array<uint8_t, 2> bytes{};
    if (!Read(bytes.data(), bytes.size())) return false;
    *value = ReadLE16(bytes.data());
    return true;
  }

  bool ReadU32(uint32_t* value) {
    std::array<uint8_t, 4> bytes{};
    if (!Read(bytes.data(), bytes.size())) return false;
    *value = ReadLE32(bytes.data());
    return true;
  }

  // A zero-terminated text stored in size bytes.
  bool ReadText(size_t size, std::string* text) {
    std::string bytes(size, '\0');
    if (!Read(bytes.data(), static_cast<uint32_t>(size))) return false;
    *text = bytes.substr(0, bytes.find('\0'));
    return true;
  }

  // Bytes left from the current position to the end of the file; a position past the end is a
  // short read.
  bool Remaining(uint32_t* count) {
    uint32_t position = 0;
    uint32_t size = 0;
    if (platform::DosSeek(handle_, 0, platform::SeekFrom::kCurrent, &position) != dos::kOk ||
        platform::DosFileSize(handle_, &size) != dos::kOk) {
      Message(kSeekError);
      return false;
    }
    // The skipped sections ran past the end: the file ends inside them.
    if (position > size) {
      Message(kReadError);
      return false;
    }
    *count = size - position;
    return true;
  }

  void Message(std::string_view text) const { AddMessage(user_, text); }

 private:
  bool Seek(int64_t offset, platform::SeekFrom from) {
    if (platform::DosSeek(handle_, offset, from, nullptr) == dos::kOk) return true;
    Message(kSeekError);
    return false;
  }

  HANDLE16 user_;
  platform::DosHandle handle_ = 0;
};

bool ReadColumn(OldTableFile& file, OldTableColumn* column) {
  uint16_t type = 0;
  if (!file.ReadU16(&type)) return false;
  column->type = static_cast<int16_t>(type);
  if (column->type < old_table::kCharacter || column->type > old_table::kAutoKey) {
    file.Message("Invalid column type.");
    return false;
  }
  uint32_t id = 0;
  if (!file.ReadText(old_table::kNameSize, &column->name) || !file.ReadU32(&id)) return false;
  column->id = static_cast<int32_t>(id);
  if (column->type != old_table::kAutoKey &&
      !file.ReadText(old_table::kDefaultSize, &column->defaultValue)) {
    return false;
  }
  if (column->type == old_table::kDate) {
    column->width = old_table::kDateWidth;
    return true;
  }
  if (!file.ReadU16(&column->width)) return false;
  return column->type != old_table::kNumeric || file.ReadU16(&column->decimals);
}

// The three sections between the column definitions and the records.
bool SkipToRecords(OldTableFile& file) {
  uint16_t length = 0;
  if (!file.ReadU16(&length) || !file.SkipBytes(length)) return false;
  uint32_t count = 0;
  if (!file.ReadU32(&count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!file.ReadU16(&length) || !file.SkipBytes(length + old_table::kFirstListItemTail)) {
      return false;
    }
  }
  if (!file.ReadU32(&count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!file.ReadU16(&length) || !file.SkipBytes(length)) return false;
  }
  return true;
}

bool ReadLayout(OldTableFile& file, OldTableLayout* layout) {
  uint32_t count = 0;
  if (!file.SeekTo(old_table::kLastAutoKeyOffset) || !file.ReadU32(&layout->lastAutoKey) ||
      !file.SeekTo(old_table::kColumnCountOffset) || !file.ReadU32(&count)) {
    return false;
  }
  // Grown column by column: a damaged count ends at the first short read, not in a huge list.
  for (uint32_t i = 0; i < count; ++i) {
    OldTableColumn column;
    if (!ReadColumn(file, &column)) return false;
    layout->columns.push_back(std::move(column));
  }
  return SkipToRecords(file);
}

// A column's bytes as text: up to the first zero byte, trailing blanks dropped.
std::string ValueText(const uint8_t* bytes, size_t width) {
  std::string text(reinterpret_cast<const char*>(bytes), width);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool CopyRecords(OldTableFile& file, const OldTableLayout& layout, OldTableRows& rows) {
  uint64_t recordLength = 1;
  for (const OldTableColumn& column : layout.columns) recordLength += column.width;
  uint32_t remaining = 0;
  if (!file.Remaining(&remaining)) return false;
  std::vector<uint8_t> record;
  std::vector<std::string> values(layout.columns.size());
  while (remaining > 0) {
    // A partial record at the end is a short read; checked before the buffer is allocated, so
    // a damaged width never asks for more memory than the file holds.
    if (remaining < recordLength) {
      file.Message(kReadError);
      return false;
    }
    record.resize(recordLength);
    if (!file.Read(record.data(), static_cast<uint32_t>(recordLength))) return false;
    remaining -= static_cast<uint32_t>(recordLength);
    if (record[0] == old_table::kDeletedFlag) continue;
    size_t at = 1;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
      values[i] = ValueText(&record[at], layout.columns[i].width);
      at += layout.columns[i].width;
    }
    if (!rows.AddRow(values)) return false;
  }
  return true;
}

}  // namespace

bool ConvertOldTable(HANDLE16 user, std::string_view oldFileName, OldTableRows& rows) {
  OldTableFile file(user);
  if (!file.Open(oldFileName)) return false;
  OldTableLayout layout;
  if (!ReadLayout(file, &layout) || !rows.Begin(layout)) return false;
  return CopyRecords(file, layout, rows) && rows.Finish();
}

}  // namespace k8
