// The calls through which the table layer uses a data file. Each clears the table's error field
// first and answers true when it is still 0 afterwards. Column names are cut to their first 10
// characters.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "storage/dbf_table.h"

namespace k8 {

// Sets the engine's current user, constructs the table for path (".DBF" added when the path
// has no extension) and opens it with its memo file; nullptr when the file is missing or
// damaged (after the "Database Error" box) or cannot be opened (after the file message). Sets the alias and the memo line width (250) and turns the show-deleted switch off.
std::unique_ptr<DbfTable> OpenTableFile(HANDLE16 user, std::string_view path, uint16_t indexKind,
                                        uint8_t openMode);
// Done, and the reference is cleared.
void CloseTableFile(std::unique_ptr<DbfTable>& table);

bool SetOrder(DbfTable& table, int n);
bool GoTop(DbfTable& table);
bool GoBottom(DbfTable& table);
bool GoToRecord(DbfTable& table, int32_t n);
bool Skip(DbfTable& table, int32_t n);
bool AtEnd(const DbfTable& table);
bool AtStart(const DbfTable& table);
bool IsDeleted(const DbfTable& table);
int32_t RecordNumber(const DbfTable& table);
int32_t RecordCount(DbfTable& table);

bool GetText(DbfTable& table, std::string_view column, std::string* text);
bool PutText(DbfTable& table, std::string_view column, std::string_view text);
bool GetNumber(DbfTable& table, std::string_view column, double* value);
bool PutNumber(DbfTable& table, std::string_view column, double value);
bool GetLogical(DbfTable& table, std::string_view column, bool* value);
bool PutLogical(DbfTable& table, std::string_view column, bool value);
// The text read as a date (day number 0, stored "00000000", when empty or not a date).
bool PutDate(DbfTable& table, std::string_view column, std::string_view text);

bool BlankRecord(DbfTable& table);
bool AppendRecord(DbfTable& table);
bool WriteCurrent(DbfTable& table);
bool DeleteRecord(DbfTable& table);
bool Pack(DbfTable& table);
// SeekNear on the controlling index; found: an equal key of a live record. An error adds
// "Error searching index for key value.".
bool SeekKey(DbfTable& table, std::string_view key, bool* found);

}  // namespace k8

namespace k8 {

// Many rows written in one call (an import): while it lives the table's index files are not
// flushed after every write and keep the nodes they read and write in memory (the call alone
// changes the table), and the data file's header is written once, not at every append; Finish
// writes the header and flushes the data, memo and index files once. Whatever happens,
// the index files get their write-through back and forget the held nodes when it goes.
class BatchedFlushes {
 public:
  explicit BatchedFlushes(DbfTable& table);
  ~BatchedFlushes();
  BatchedFlushes(const BatchedFlushes&) = delete;
  BatchedFlushes& operator=(const BatchedFlushes&) = delete;

  // True when every flush succeeded.
  bool Finish();

 private:
  DbfTable& table_;
  uint8_t modes_[kMaxIndexSlots + 1] = {};
};

}  // namespace k8
