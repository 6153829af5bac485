// ASCII import: one row added per line of a text file, through the values expression of the
// row change calls so that every check of DB_ADDROW applies.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/dates.h"
#include "frame/notify.h"
#include "frame/warnings.h"
#include "platform/dosfile.h"
#include "query/ascii_file_format.h"
#include "query/row_change.h"
#include "query/table_cursor.h"
#include "storage/table_file.h"
#include "query/transfer.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::ColumnType;

constexpr int kDateWidthFailure = 156;  // the default date format cannot write a date
constexpr size_t kReadBlockSize = 256 * 1024;

// The lines of the import file. Each line is what a read of the line length + 2 bytes gives up
// to its first CR LF (the last line may lack it); the file is read in large blocks.
class LineReader {
 public:
  enum class Result { kLine, kEnd, kOverlong, kFailed };

  LineReader(Session& session, std::string_view name, size_t lineLength)
      : session_(session), name_(name), blockSize_(lineLength + ascii::kLineEndSize) {}
  ~LineReader() {
    if (open_) platform::DosClose(handle_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open() {
    open_ = platform::DosOpen(name_, platform::kAccessRead | platform::kShareDenyWrite,
                              &handle_) == platform::dos::kOk;
    if (!open_) AddMessage(session_, "Could not find/open Ascii file " + InQuotes(name_) + ".");
    return open_;
  }

  // The next line, without its CR LF. A block of the full size without CR LF is a line longer
  // than a row: it is refused instead of being cut into rows.
  Result Next(std::string_view* line) {
    if (!Fill()) return Result::kFailed;
    const size_t available = buffer_.size() - start_;
    if (available == 0) return Result::kEnd;
    const std::string_view block(buffer_.data() + start_, std::min(available, blockSize_));
    const size_t end = block.find(ascii::kLineEnd);
    if (end != std::string_view::npos) {
      *line = block.substr(0, end);
      start_ += end + ascii::kLineEndSize;
    } else if (block.size() == blockSize_) {
      return Result::kOverlong;
    } else {
      *line = block;
      start_ += block.size();
    }
    ++lineNumber_;
    return Result::kLine;
  }

  int lineNumber() const { return lineNumber_; }

 private:
  // Keeps at least one block in the buffer until the end of the file.
  bool Fill() {
    if (atEnd_ || buffer_.size() - start_ >= blockSize_) return true;
    buffer_.erase(0, start_);
    start_ = 0;
    const size_t want = std::max(kReadBlockSize, blockSize_);
    const size_t kept = buffer_.size();
    buffer_.resize(kept + want);
    uint32_t done = 0;
    const platform::DosError error =
        platform::DosRead(handle_, buffer_.data() + kept, static_cast<uint32_t>(want), &done);
    buffer_.resize(kept + (error == platform::dos::kOk ? done : 0));
    if (error != platform::dos::kOk) {
      AddMessage(session_, "Disk error reading Ascii file " + InQuotes(name_) + ".");
      return false;
    }
    atEnd_ = done < want;
    return true;
  }

  Session& session_;
  std::string name_;
  size_t blockSize_;
  platform::DosHandle handle_{};
  bool open_ = false;
  bool atEnd_ = false;
  std::string buffer_;
  size_t start_ = 0;
  int lineNumber_ = 0;
};

struct ImportColumn {
  const catalog::Column* column;
  size_t width;  // the fixed form's field width
};

// The imported columns in definition order with their field widths; false when the default
// date format cannot give the width of a Date field.
bool ImportColumns(Session& session, const TableInstance& instance,
                   std::vector<ImportColumn>* columns, size_t* dateWidth) {
  const DateResult sample = FormatDate(ascii::kDateWidthSample, session.defaultDateFormat);
  if (!sample.ok) {
    InternalFailure(session, kDateWidthFailure);
    return false;
  }
  *dateWidth = sample.value.size();
  for (const ColumnBinding& binding : instance.bindings) {
    const catalog::Column* column = binding.column;
    const size_t width = column->Type() == ColumnType::kDate
                             ? *dateWidth
                             : static_cast<size_t>(column->DisplayWidth());
    columns->push_back({column, width});
  }
  return true;
}

// The longest line the file may hold: the field widths (a Date field at least its column's
// width), plus a delimiter per column in the delimited form.
size_t LineLength(const std::vector<ImportColumn>& columns, char delimiter) {
  size_t length = 0;
  for (const ImportColumn& c : columns) {
    length += std::max(c.width, static_cast<size_t>(c.column->DisplayWidth()));
  }
  return delimiter == ascii::kFixedColumns ? length : length + columns.size();
}

// The values expression of a line: "<column> = ^<field>^" for every non-empty field, joined
// by ", ". Fields are taken column by column while text remains.
void LineValues(std::string_view line, const std::vector<ImportColumn>& columns, char delimiter,
                std::string* values) {
  values->clear();
  for (const ImportColumn& c : columns) {
    if (line.empty()) break;
    std::string_view field;
    if (delimiter == ascii::kFixedColumns) {
      field = line.substr(0, c.width);
      line.remove_prefix(field.size());
    } else {
      const size_t end = line.find(delimiter);
      field = line.substr(0, end);
      line.remove_prefix(end == std::string_view::npos ? line.size() : end + 1);
    }
    field = TrimTrailingSpaces(field);
    if (field.empty()) continue;
    if (!values->empty()) *values += ", ";
    *values += c.column->Name();
    *values += " = ^";
    *values += field;
    *values += '^';
  }
}

// A delimited line without any delimiter that is too long for its first field was written with
// another delimiter: read as one field it would fill the first column with the whole line.
bool LacksDelimiter(std::string_view line, const std::vector<ImportColumn>& columns,
                    char delimiter) {
  return delimiter != ascii::kFixedColumns && columns.size() > 1 &&
         line.find(delimiter) == std::string_view::npos &&
         TrimTrailingSpaces(line).size() > columns.front().width;
}

// Adds a row per line until the end of the file, the first refused line or `maxLines` rows;
// *added counts the rows added.
bool AddLines(Session& session, TableInstance& instance, LineReader& reader,
              const std::vector<ImportColumn>& columns, char delimiter,
              std::string_view fileName, size_t maxLines, size_t* added) {
  const std::string refused = "Error adding row from Ascii file " + InQuotes(fileName) + ".";
  const auto lineFault = [&](int number, const std::string& what) {
    AddMessage(session, "Line " + std::to_string(number) + " of Ascii file " +
                            InQuotes(fileName) + what);
    AddMessage(session, refused);
    return false;
  };
  std::string values;
  bool anyAdded = false;
  for (;;) {
    if (*added == maxLines) return PositionOnLastRecord(session, instance);
    std::string_view line;
    switch (reader.Next(&line)) {
      case LineReader::Result::kEnd:
        // The cursor stands on the last row added, as after adding one row.
        return !anyAdded || PositionOnLastRecord(session, instance);
      case LineReader::Result::kFailed:
        return false;
      case LineReader::Result::kOverlong:
        return lineFault(reader.lineNumber() + 1, " is longer than a row of the table.");
      case LineReader::Result::kLine:
        break;
    }
    // A NUL would end the line early where texts are zero-terminated: the line is refused.
    if (line.find('\0') != std::string_view::npos) {
      return lineFault(reader.lineNumber(), " contains a NUL character.");
    }
    if (LacksDelimiter(line, columns, delimiter)) {
      return lineFault(reader.lineNumber(),
                       " has no " + InQuotes(std::string(1, delimiter)) + " between its fields.");
    }
    LineValues(line, columns, delimiter, &values);
    if (!AddRow(session, instance, values, true, false)) {
      if (anyAdded) PositionOnLastRecord(session, instance);
      AddMessage(session, refused);
      return false;
    }
    anyAdded = true;
    ++*added;
    KeepAlive(session);
  }
}

}  // namespace

bool ImportAscii(Session& session, TableInstance& instance, char delimiter,
                 std::string_view fileName) {
  if (instance.IsDerived()) {
    AddMessage(session, "Importing into a derived table is not allowed.");
    return false;
  }
  std::vector<ImportColumn> columns;
  size_t dateWidth = 0;
  if (!ImportColumns(session, instance, &columns, &dateWidth)) return false;
  const size_t lineLength = LineLength(columns, delimiter);
  if (!LineReader(session, fileName, lineLength).Open()) return false;
  TableCursor* cursor = ChangedTableCursor(session, instance);
  if (cursor == nullptr) return false;
  // The rows reach the disk together when the import ends, also when it stops early.
  BatchedFlushes flushes(*cursor->dataFile());
  const ScopedWait wait(session, "Importing Ascii file...");
  // Outside a transaction the rows are one change: a write that fails (or a crash) leaves none
  // of them half written. A line that stops the import then takes the rows before it back with
  // it, so they are added again, alone.
  const auto addAtMost = [&](size_t maxLines, size_t* count) {
    LineReader reader(session, fileName, lineLength);
    return reader.Open() &&
           AddLines(session, instance, reader, columns, delimiter, fileName, maxLines, count);
  };
  size_t count = 0;
  bool complete = false;
  bool added = RunAsOneChange(session, [&] { return complete = addAtMost(SIZE_MAX, &count); });
  added = added && complete;
  if (!added && !session.transactionInProgress && count > 0) {
    size_t again = 0;
    RunAsOneChange(session, [&] { return addAtMost(count, &again); });
  }
  if (!flushes.Finish()) {
    AddMessage(session, "Disk error writing Ascii import to table " +
                            InQuotes(instance.definition->name) + ".");
    return false;
  }
  return added;
}

}  // namespace k8::query
