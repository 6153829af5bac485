// ASCII export: every row of an open instance written as one line of a text file.
#include <string>
#include <vector>

#include "frame/warnings.h"
#include "platform/dosfile.h"
#include "platform/input.h"
#include "query/ascii_file_format.h"
#include "query/table_navigation.h"
#include "query/transfer.h"
#include "query/value_access.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::ColumnType;

// Lines are collected and written in blocks of about this size.
constexpr size_t kWriteBlockSize = 64 * 1024;

// The columns an export writes; a Binary or Memo column refuses the export.
bool ExportedColumns(Session& session, TableInstance& instance,
                     std::vector<const ColumnBinding*>* columns) {
  for (const ColumnBinding& binding : instance.bindings) {
    if (!binding.visible) continue;
    switch (binding.column->Type()) {
      case ColumnType::kBinary:
        AddMessage(session, "Cannot carry out an ASCII export on a table with Binary columns.");
        return false;
      case ColumnType::kMemo:
        AddMessage(session, "Cannot carry out an ASCII export on a table with Memo columns.");
        return false;
      default:
        columns->push_back(&binding);
    }
  }
  return true;
}

// Shows the hourglass for as long as it lives.
class HourglassCursor {
 public:
  HourglassCursor()
      : previous_(platform::SetCursor(platform::LoadCursor(0, platform::IDC_WAIT))) {}
  ~HourglassCursor() { platform::SetCursor(previous_); }
  HourglassCursor(const HourglassCursor&) = delete;
  HourglassCursor& operator=(const HourglassCursor&) = delete;

 private:
  platform::HCURSOR previous_;
};

// The export file, written in blocks; a failed or short write is reported once.
class ExportFile {
 public:
  ExportFile(Session& session, std::string_view name) : session_(session), name_(name) {}
  ~ExportFile() {
    if (open_) platform::DosClose(handle_);
  }
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  bool Create() {
    open_ = platform::DosCreate(name_, 0, &handle_) == platform::dos::kOk;
    if (!open_) AddMessage(session_, "Disk write error in Ascii export.");
    return open_;
  }
  std::string& pending() { return pending_; }
  // Writes the pending lines once they fill a block.
  bool Write() { return pending_.size() < kWriteBlockSize || WriteOut(); }
  // Writes what is pending and flushes the file: the export is on disk when the call returns.
  bool Finish() {
    if (!WriteOut()) return false;
    if (platform::DosFlush(handle_) != platform::dos::kOk) return Failed();
    return true;
  }

 private:
  bool Failed() {
    AddMessage(session_, "Disk error writing Ascii file " + InQuotes(name_) + ".");
    return false;
  }
  bool WriteOut() {
    if (pending_.empty()) return true;
    uint32_t done = 0;
    const platform::DosError error =
        platform::DosWrite(handle_, pending_.data(), static_cast<uint32_t>(pending_.size()), &done);
    if (error != platform::dos::kOk || done != pending_.size()) return Failed();
    pending_.clear();
    return true;
  }

  Session& session_;
  std::string name_;
  platform::DosHandle handle_{};
  bool open_ = false;
  std::string pending_;
};

// Appends the row's line: fixed fields padded to their widths, or delimited fields without
// their trailing blanks.
bool AppendLine(Session& session, const std::vector<const ColumnBinding*>& columns,
                char delimiter, std::string& line) {
  std::string value;
  bool first = true;
  for (const ColumnBinding* binding : columns) {
    if (!ReadValueText(session, *binding, &value)) return false;
    if (delimiter == ascii::kFixedColumns) {
      const size_t width = binding->column->Type() == ColumnType::kDate
                               ? ascii::kExportDateWidth
                               : static_cast<size_t>(binding->column->DisplayWidth());
      line += value;
      if (value.size() < width) line.append(width - value.size(), ' ');
    } else {
      if (!first) line += delimiter;
      line += TrimTrailingSpaces(value);
    }
    first = false;
  }
  line += ascii::kLineEnd;
  return true;
}

}  // namespace

bool ExportAscii(Session& session, TableInstance& instance, char delimiter,
                 std::string_view fileName) {
  std::vector<const ColumnBinding*> columns;
  if (!ExportedColumns(session, instance, &columns)) return false;
  const HourglassCursor hourglass;
  ExportFile file(session, fileName);
  if (!file.Create()) return false;
  bool found = false;
  if (!Position(session, instance, NavigationMode::kFirst, &found)) return false;
  while (found) {
    if (!AppendLine(session, columns, delimiter, file.pending()) || !file.Write()) {
      return false;
    }
    if (!Position(session, instance, NavigationMode::kNext, &found)) return false;
  }
  return file.Finish();
}

}  // namespace k8::query
