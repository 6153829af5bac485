/*
 * Reads and writes dBase table files one record at a time through a shared record buffer, and
 * keeps open indexes and the memo file in step. Construct checks the header and closes the file
 * again; OpenTable must open it before records are used. Movement goes from GoTo, Skip or a seek
 * through the controlling index, if there is one, to ReadRecord, which fills the buffer that the
 * field getters and putters work on. WriteRecord and AppendRecord send the buffer back and pass
 * new keys to the indexes. The order number decides who gets updates: -1 none, 0 record order,
 * above 0 the controlling slot.
 */
#include "storage/dbf_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "frame/session.h"
#include "frame/warnings.h"
#include "storage/byte_order.h"
#include "storage/dbf_dates.h"
#include "storage/file_names.h"
#include "storage/number_text.h"

namespace k8 {
namespace {

// Upper bound both for the buffer of SetBuffering and for the growing windows of a scan; a longer
// record still gets a SetBuffering buffer of its own size.
constexpr uint32_t kReadAheadSize = 32768;
// The first window of a scan; each next one is twice as large, up to kReadAheadSize.
constexpr uint32_t kFirstScanWindowSize = 2048;
// The file is opened with one-byte records because this class works out every byte position
// itself.
constexpr uint16_t kRecordSizeBytes = 1;
constexpr int16_t kPackProgressCode = 11;
// KeyValue cuts longer keys to this length.
constexpr size_t kMaxKeyValueLength = 255;
// Lock ranges lie above the data, as the region locking of shared files expects.
constexpr uint32_t kLockBase = 0x40000000;
// Starting at kLockBase, this covers offsets 0x40000000 to 0x7FFFFFFE, so a whole-file lock
// overlaps the record locks, which start from the same base.
constexpr uint32_t kWholeFileLockLength = 0x3FFFFFFF;

// Changes ASCII letters only, so the result does not depend on the locale and bytes above 127 in a
// name stay as they are.
std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// Returns a view into the caller's text, which must outlive it; only blanks are dropped, not tabs
// or zero bytes.
std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

// A text shorter than the prefix compares unequal, since substr stops at the end of the text.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsTrueLetter(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// A memo field's block number: its text read as an integer, 0 when empty or not a number.
int32_t MemoBlock(std::string_view text) {
  int64_t value = 0;
  // A number too large for a block number counts as no block, instead of being cut down to some
  // other memo's block.
  if (!ReadIntegerText(text, &value) || value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

// The year is kept in one byte as years since 1900: 2024 is stored as 124. Only the buffer changes
// here; WriteHeader puts it in the file.
void EncodeUpdateDate(uint8_t* header, int year, int month, int day) {
  header[dbf::kYearOffset] = static_cast<uint8_t>(year - 1900);
  header[dbf::kMonthOffset] = static_cast<uint8_t>(month);
  header[dbf::kDayOffset] = static_cast<uint8_t>(day);
}

// Gives the local date, not UTC. The C library counts years from 1900 and months from 0, hence the
// two corrections.
void Today(int* year, int* month, int* day) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  *year = local.tm_year + 1900;
  *month = local.tm_mon + 1;
  *day = local.tm_mday;
}

DbfTable::DbfTable(std::string_view path, uint16_t indexKind, uint8_t openMode)
    : PhysicalFile(path, openMode), indexKind_(indexKind) {}

// The outcome has three forms. A missing file or a failed open gives an object that carries the
// error, an unusable structure gives nullptr, and a good file gives a closed table that has its
// layout but no open handle. Callers must check for null and then for the state or error.
std::unique_ptr<DbfTable> DbfTable::Construct(std::string_view path, uint16_t indexKind,
                                              uint8_t openMode) {
  std::unique_ptr<DbfTable> table(new DbfTable(path, indexKind, openMode));
  if (!table->exists()) {
    table->state_ = TableState::kMissing;
    table->Error(dbf_error::kMissingFile, dbf_error::kAtConstruction);
    return table;
  }
  table->Open(kRecordSizeBytes);
  if (table->error() != file_error::kOk) return table;
  if (!table->ReadStructure()) {
    table->version_ = 0;
    table->PhysicalFile::Close();
    table->Error(dbf_error::kBadVersion, dbf_error::kAtConstruction);
    return nullptr;
  }
  // The file was needed only for its structure; OpenTable opens it again when the state is
  // kClosed.
  table->PhysicalFile::Close();
  if (table->error() != file_error::kOk) return table;
  table->state_ = TableState::kClosed;
  // The memo object is made for the two dBase memo versions only. An F5 table has hasMemo_ set but
  // no memo_, so code that uses memos must test memo_ itself.
  if ((table->version_ == dbf::kVersionDbase3Memo || table->version_ == dbf::kVersionDbase4Memo) &&
      Storage().memoFactory != nullptr) {
    table->memo_ = Storage().memoFactory(path, table->version_);
  }
  return table;
}

// Fills the layout fields from the header and descriptors. False means the table cannot be used: a
// short read, an unknown version, lengths that cannot be right, or fields wider than the record.
bool DbfTable::ReadStructure() {
  ReadAt(0, header_.data(), dbf::kFileHeaderSize);
  if (error() != file_error::kOk || lastTransferCount() < dbf::kFileHeaderSize) return false;
  uint8_t version = header_[dbf::kVersionOffset];
  if (version != dbf::kVersionNoMemo && version != dbf::kVersionDbase3Memo &&
      version != dbf::kVersionDbase4Memo && version != dbf::kVersionF5) {
    return false;
  }
  version_ = version;
  headerLength_ = ReadLE16(&header_[dbf::kHeaderLengthOffset]);
  recordLength_ = ReadLE16(&header_[dbf::kRecordLengthOffset]);
  // A record length of 0 leaves the record count undefined; a header shorter than its fixed
  // part has no room for descriptors.
  if (recordLength_ == 0 || headerLength_ < dbf::kHeaderOverhead) return false;
  // The count comes from the file size, not from the header's count field. It needs both lengths,
  // so they are set first.
  recordCount_ = CountRecords();
  if (error() != file_error::kOk) return false;
  currentRecord_ = 0;
  atEnd_ = atStart_ = false;
  fieldCount_ = static_cast<uint16_t>((headerLength_ - dbf::kHeaderOverhead) / dbf::kDescriptorSize);
  // This read goes on from where the fixed header part ended, so no other read or seek may come
  // between the two.
  std::vector<uint8_t> raw(headerLength_ - dbf::kHeaderOverhead);
  ReadAt(kCurrentPosition, raw.data(), static_cast<uint32_t>(raw.size()));
  if (error() != file_error::kOk || lastTransferCount() < raw.size()) return false;

  descriptors_.clear();
  descriptors_.reserve(fieldCount_);
  // Summed in 32 bits, because many wide fields can pass 65535. The 16-bit offset in a descriptor
  // would then wrap, but the check after the loop turns such a table away.
  uint32_t offset = dbf::kFirstFieldOffset;
  for (uint16_t i = 0; i < fieldCount_; ++i) {
    const uint8_t* d = &raw[i * dbf::kDescriptorSize];
    FieldDescriptor field;
    size_t nameLength = 0;
    // A name that fills its whole space has no zero byte, so the length is bounded by the field
    // size as well.
    while (nameLength < dbf::kFieldNameSize && d[dbf::kFieldNameOffset + nameLength] != 0) {
      ++nameLength;
    }
    field.name.assign(reinterpret_cast<const char*>(d + dbf::kFieldNameOffset), nameLength);
    field.type = static_cast<char>(d[dbf::kFieldTypeOffset]);
    field.width = d[dbf::kFieldWidthOffset];
    field.decimals = d[dbf::kFieldDecimalsOffset];
    field.offset = static_cast<uint16_t>(offset);
    field.number = static_cast<uint16_t>(i + 1);
    offset += field.width;
    descriptors_.push_back(std::move(field));
  }
  // Every field must lie inside the record.
  if (offset > recordLength_) return false;
  // One byte longer than a record: the last byte holds the end-of-file mark, so an append writes
  // record and mark in a single call.
  recordBuffer_.assign(recordLength_ + 1u, ' ');
  recordBuffer_[recordLength_] = dbf::kEndOfFile;
  hasMemo_ = version_ == dbf::kVersionDbase3Memo || version_ == dbf::kVersionDbase4Memo ||
             version_ == dbf::kVersionF5;
  orderNumber_ = -1;
  controlling_ = nullptr;
  buffering_ = false;
  found_ = false;
  return true;
}

// The call is qualified because a destructor can run only this class's own version.
DbfTable::~DbfTable() { DbfTable::Done(); }

// Runs once: the flag makes the destructor's call do nothing after an explicit one. Close comes
// first, while the layout that UpdateHeader needs is still there.
void DbfTable::Done() {
  if (tableDone_) return;
  tableDone_ = true;
  Close();
  LeaveJournal();
  if (memo_) {
    memo_->File().LeaveJournal();
    memo_.reset();
  }
  CloseDataFile();
  recordBuffer_.clear();
  recordBuffer_.shrink_to_fit();
  descriptors_.clear();
  // It points into descriptors_, which was just emptied.
  lastField_ = nullptr;
  PhysicalFile::Done();
}

void DbfTable::CloseIndexes() {
  // Slots count from 1, since order number 0 stands for record order.
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (indexes_[slot]) {
      indexes_[slot]->File().LeaveJournal();
      indexes_[slot].reset();
    }
  }
  // The controlling index is a plain pointer into the slots just emptied, so it must go with them.
  controlling_ = nullptr;
  orderNumber_ = -1;
}

void DbfTable::CloseDataFile() {
  if (state_ == TableState::kMissing || state_ == TableState::kClosed) return;
  // Writes and deletions leave the state at kChanged; the header gets its date and count here,
  // while the file is still open.
  if (state_ == TableState::kChanged) UpdateHeader();
  PhysicalFile::Close();
  state_ = TableState::kClosed;
}

// Ends the use of the files but keeps the layout and the memo object, so OpenTable can open the
// table again. The index objects are destroyed and must be attached anew.
void DbfTable::Close() {
  if (memo_) memo_->CloseMemo();
  CloseIndexes();
  readAhead_.clear();
  readAhead_.shrink_to_fit();
  scanAhead_.clear();
  scanAhead_.shrink_to_fit();
  buffering_ = false;
  EmptyWindow();
  // No read position can match -1, so the first read after opening again is not mistaken for the
  // next step of an old scan.
  lastReadStart_ = lastReadEnd_ = -1;
  CloseDataFile();
}

// Reports through the installed handler, or shows the error when there is none.
void DbfTable::Error(uint16_t code, uint16_t location) {
  DatabaseErrorProc proc = Storage().databaseError;
  if (proc != nullptr) {
    proc(code, location);
  } else {
    ShowDatabaseError(code);
  }
}

// Serves reads of the record area from a window in memory when it can. Header reads and empty
// reads go straight to the file. Callers see the same results either way: the position moves on by
// count and a short read shows in lastTransferCount.
void DbfTable::ReadAt(uint32_t position, void* buffer, uint32_t count) {
  uint32_t at = position == kCurrentPosition ? this->position() : position;
  if (at < headerLength_ || count == 0) {
    PhysicalFile::ReadAt(at, buffer, count);
    return;
  }
  ClearError();
  // This must come before the lastRead fields are set, because FillWindow compares the new read
  // with the previous one to recognise a scan.
  const bool windowed = WindowHolds(at, count) || FillWindow(at, count);
  lastReadStart_ = at;
  lastReadEnd_ = int64_t{at} + count;
  lastReadChanges_ = Storage().fileChanges;
  if (error() != file_error::kOk) {
    EmptyWindow();
    SetPosition(at + count);
    return;
  }
  // No window and no error means the read was not part of a scan, or was too long for a window, so
  // it goes to the file alone.
  if (!windowed) {
    PhysicalFile::ReadAt(at, buffer, count);
    return;
  }
  SetPosition(at + count);
  // What lies past the file's end as the window saw it is a short read, as from the disk.
  const uint64_t offset = at - static_cast<uint64_t>(windowStart_);
  // With 250 bytes in the window, a read of 100 at offset 200 gets 50, and one at offset 250 or
  // later gets 0.
  const uint32_t available =
      offset >= windowFill_
          ? 0
          : static_cast<uint32_t>(std::min<uint64_t>(count, windowFill_ - offset));
  std::memcpy(buffer, windowData_ + offset, available);
  SetLastTransferCount(available);
}

// A window is good only while no file change was counted since it was filled. The test uses the
// span asked for, not the bytes received, so a read past the file's end is answered as short
// without another disk read. The sum is done in 64 bits so that it cannot wrap.
bool DbfTable::WindowHolds(uint32_t position, uint32_t count) const {
  return windowStart_ >= 0 && windowChanges_ == Storage().fileChanges &&
         position >= windowStart_ &&
         uint64_t{position} + count <= static_cast<uint64_t>(windowStart_) + windowSpan_;
}

// Loads a window that covers the read. False has two meanings that ReadAt tells apart by error():
// the read needs no window, or filling it failed.
bool DbfTable::FillWindow(uint32_t position, uint32_t count) {
  EmptyWindow();
  uint64_t start = position;
  uint32_t span = 0;
  uint8_t* data = nullptr;
  // With SetBuffering on, the window always starts at the position asked for, whatever the reading
  // pattern.
  if (buffering_ && !readAhead_.empty()) {
    span = bufferSize_;
    data = readAhead_.data();
  } else {
    if (!scanAheadAllowed_ || recordLength_ == 0) return false;
    // Reads next to the last one with no change of a file between them are a scan; reads that
    // follow writes (an append reading its record back) are not.
    const bool unchanged = lastReadChanges_ == Storage().fileChanges;
    // If the last read covered bytes 1000 to 1099, a read at 1100 goes forward, and a read of 100
    // at 900 goes backward.
    const bool forward = unchanged && int64_t{position} == lastReadEnd_;
    const bool backward = unchanged && int64_t{position} + count == lastReadStart_;
    if (!forward && !backward) {
      // A jump ends the scan, so the next one starts again with the smallest window.
      scanWindowSize_ = 0;
      return false;
    }
    // The window starts small and doubles with each one the scan reads.
    scanWindowSize_ =
        std::clamp<uint32_t>(scanWindowSize_ * 2, kFirstScanWindowSize, kReadAheadSize);
    // Whole records only, and at least one. With records of 100 bytes the first window of 2048
    // becomes 20 records, 2000 bytes, and the next of 4096 becomes 40 records.
    const uint32_t size = std::max<uint32_t>(1, scanWindowSize_ / recordLength_) * recordLength_;
    if (size < count) return false;
    if (scanAhead_.size() != size) scanAhead_.resize(size);
    data = scanAhead_.data();
    span = size;
    if (backward) {
      // The window ends with the record asked for; it never reaches into the header.
      const uint64_t end = uint64_t{position} + count;
      // With a header of 97 and a window of 2000, a read that ends at 5097 loads from 3097, but
      // one that ends at 1097 loads 1000 bytes from 97.
      start = end >= uint64_t{headerLength_} + size ? end - size : headerLength_;
      span = static_cast<uint32_t>(end - start);
    }
  }
  PhysicalFile::ReadAt(static_cast<uint32_t>(start), data, span);
  if (error() != file_error::kOk) return false;
  // A journaled file delivers every byte asked for, "?" past its size, as its reads without the
  // window do.
  windowStart_ = static_cast<int64_t>(start);
  windowSpan_ = span;
  windowFill_ = lastTransferCount();
  windowChanges_ = Storage().fileChanges;
  windowData_ = data;
  return true;
}

// The window is dropped even when the write fails, since part of the bytes may have reached the
// file.
void DbfTable::WriteAt(uint32_t position, const void* buffer, uint32_t count) {
  PhysicalFile::WriteAt(position, buffer, count);
  EmptyWindow();
}

// Records count from 1. With a header of 97 bytes and records of 20, record 3 starts at 97 + 2 *
// 20 = 137. Record 0 would give a place before the data, so callers check the number first.
uint32_t DbfTable::RecordPosition(int32_t record) const {
  return headerLength_ + static_cast<uint32_t>(record - 1) * recordLength_;
}

// Open indexes receive every new and changed key, also in record order (order number 0):
// skipping them there would leave records out of their indexes. Pack suppresses the updates
// with order number -1 while records move.
DbfTable::ReadStep::ReadStep(DbfTable& table) : table_(table) {
  // Only the outermost step asks. SeekExact holds a step while it calls GoTo, which opens a second
  // one; the files must stay held across both, not be released and asked for in between.
  if (table_.readDepth_++ > 0 || table_.coordination_ == nullptr) return;
  granted_ = table_.coordination_->BeginRead();
  if (granted_) {
    asked_ = table_.coordination_;
  } else {
    // The caller sees granted() false and returns; the error code tells its own callers why.
    table_.Fail(file_error::kLockViolation);
  }
}

DbfTable::ReadStep::~ReadStep() {
  // Counted down for a refused step too, as the constructor counted it up. EndRead is called only
  // for a BeginRead that was granted.
  --table_.readDepth_;
  if (asked_ != nullptr) asked_->EndRead();
}

// Without coordination every change is granted. A refusal sets the lock error, so the caller only
// has to return.
bool DbfTable::ChangeGranted() {
  if (coordination_ == nullptr || coordination_->BeginChange()) return true;
  Fail(file_error::kLockViolation);
  return false;
}

// Kept apart from ChangeGranted because memo blocks may be written while no record change is under
// way.
bool DbfTable::BeginMemoWrite() {
  if (coordination_ == nullptr || coordination_->BeginMemoWrite()) return true;
  Fail(file_error::kLockViolation);
  return false;
}

// Writes the buffer as a new last record over the old end-of-file mark, then brings the count, the
// header and the indexes up to date. The steps are in this order so that a failed write leaves the
// count and the indexes as they were.
void DbfTable::AppendRecord() {
  if (recordBuffer_.empty()) {
    Fail(file_error::kFileNotOpen);
    return;
  }
  if (!ChangeGranted()) return;
  // Set before the write, so that closing the table brings the header in line with the file even
  // if a later step fails.
  state_ = TableState::kChanged;
  uint32_t size = FileSize();
  if (error() != file_error::kOk) return;
  // The bytes after the last whole record, normally just the end mark. With a header of 97,
  // records of 20 and a size of 158, (158 - 97) % 20 = 1, so the new record starts at 157 and the
  // file grows to 178, which makes 4 records.
  uint16_t back = size >= headerLength_
                      ? static_cast<uint16_t>((size - headerLength_) % recordLength_)
                      : 0;
  recordBuffer_[recordLength_] = dbf::kEndOfFile;
  // AppendAt(buffer, record length + 1, back) with the size just taken.
  uint32_t start = size - back;
  WriteAt(start, recordBuffer_.data(), recordLength_ + 1u);
  if (error() != file_error::kOk) return;
  if (writeThroughMode() == write_through::kEveryAppend) Flush();
  if (error() != file_error::kOk) return;
  // Uses the count from before the append; the new count is stored further down.
  currentRecord_ = recordCount_ + 1;
  currentDeleted_ = recordBuffer_[dbf::kDeletionFlagOffset] == dbf::kDeletedFlag;
  // The file now ends with the 0x1A just written.
  uint32_t newSize = std::max(size, start + recordLength_ + 1u);
  const int32_t count = newSize >= headerLength_
                            ? static_cast<int32_t>((newSize - headerLength_) / recordLength_)
                            : 0;
  // During a run of appends the count in memory moves on and the header waits for
  // DeferHeaderWrites(false), which saves one header write per record.
  if (deferHeader_) {
    recordCount_ = count;
    headerPending_ = true;
  } else {
    WriteHeader(count);
    if (error() != file_error::kOk) return;
  }
  // Every attached index gets the new key, not just the controlling one.
  if (orderNumber_ >= 0) {
    for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
      if (indexes_[slot]) indexes_[slot]->UpdateFromRecord(currentRecord_, true);
    }
  }
}

// Reads one record in file order, with no regard to index, filter or deletion. The flag tells a
// record number from a movement code. On any failure currentRecord_ keeps its old value.
void DbfTable::ReadRecord(int32_t recordOrCode, bool explicitNumber) {
  // An empty table is at its end and its start at once. Only a move to the last record goes on,
  // because it counts the records afresh.
  if (recordCount_ == 0 && !(recordOrCode == move_code::kLast && !explicitNumber)) {
    atEnd_ = atStart_ = true;
    return;
  }
  atEnd_ = atStart_ = false;
  int32_t n = recordOrCode;
  if (!explicitNumber) {
    switch (recordOrCode) {
      case move_code::kNext:
        n = currentRecord_ + 1;
        break;
      case move_code::kPrevious:
        if (currentRecord_ <= 1) {
          atStart_ = true;
          return;
        }
        n = currentRecord_ - 1;
        break;
      case move_code::kFirst:
        n = 1;
        break;
      case move_code::kLast:
        recordCount_ = CountRecords();
        n = recordCount_;
        if (n < 1) {
          atEnd_ = atStart_ = true;
          return;
        }
        break;
      default:
        return;
    }
  }
  if (n < 1) {
    Error(dbf_error::kBadRecordNumber, dbf_error::kAtRecordRead);
    return;
  }
  if (n > recordCount_) {
    // The file may have grown since the last count, so it is counted again before the end is
    // reported.
    recordCount_ = CountRecords();
    if (n > recordCount_) {
      atEnd_ = true;
      return;
    }
  }
  ReadAt(RecordPosition(n), recordBuffer_.data(), recordLength_);
  Storage().recordsRead++;
  if (error() != file_error::kOk) return;
  // The file ends inside this record: that is treated as the end of the table, not as an error.
  if (lastTransferCount() < recordLength_) {
    atEnd_ = true;
    return;
  }
  currentRecord_ = n;
  currentDeleted_ = recordBuffer_[dbf::kDeletionFlagOffset] == dbf::kDeletedFlag;
}

// Goes to a record by number or by movement code. A number is taken as it is, even for a deleted
// or filtered record, and does not move the controlling index. A code goes on until it finds a
// visible record or runs off either end.
void DbfTable::GoTo(int32_t recordOrCode) {
  const ReadStep read(*this);
  if (!read.granted()) return;
  bool isCode = recordOrCode < 0;
  bool savedBuffering = buffering_;
  // Records in index order lie scattered through the file, so the large buffer is set aside for
  // this call and put back at the end.
  if (isCode && controlling_ != nullptr) buffering_ = false;
  atEnd_ = atStart_ = false;
  int32_t step = recordOrCode;
  bool first = true;
  for (;;) {
    int32_t target = step;
    bool explicitNumber = !isCode;
    if (isCode && controlling_ != nullptr) {
      int32_t record = controlling_->Move(step);
      atEnd_ = controlling_->AtEnd();
      atStart_ = controlling_->AtStart();
      // Leaves before reading, so the buffer and currentRecord_ still hold the record from before
      // the move.
      if (atEnd_ || atStart_) break;
      if (record <= 0) {
        atEnd_ = true;
        break;
      }
      target = record;
      explicitNumber = true;
    }
    ReadRecord(target, explicitNumber);
    if (error() != file_error::kOk) break;
    if (atEnd_ || atStart_) break;
    if (!isCode || IsVisible()) break;
    if (first) {
      first = false;
      // If record 1 is hidden, the search must go on with the next one; repeating kFirst would
      // read record 1 for ever. The same holds for kLast and the previous one.
      if (step == move_code::kFirst) step = move_code::kNext;
      if (step == move_code::kLast) step = move_code::kPrevious;
    }
  }
  buffering_ = savedBuffering;
}

void DbfTable::UpdateHeader() {
  int32_t count = CountRecords();
  if (error() != file_error::kOk) return;
  WriteHeader(count);
}

// Turning deferral off writes the header once if an append left it waiting. False means that write
// failed; it stays pending.
bool DbfTable::DeferHeaderWrites(bool on) {
  deferHeader_ = on;
  if (on || !headerPending_) return true;
  UpdateHeader();
  return error() == file_error::kOk;
}

// Writes only the leading part of the header, with today's date and the count. The pending mark
// and the changed state are cleared after success only, so a failed write is tried again at
// closing.
void DbfTable::WriteHeader(int32_t count) {
  int year = 0, month = 0, day = 0;
  Today(&year, &month, &day);
  EncodeUpdateDate(header_.data(), year, month, day);
  recordCount_ = count;
  WriteLE32(&header_[dbf::kRecordCountOffset], static_cast<uint32_t>(recordCount_));
  WriteAt(0, header_.data(), dbf::kUpdatedHeaderSize);
  if (error() != file_error::kOk) return;
  headerPending_ = false;
  state_ = TableState::kOpen;
}

// Takes one more lock and counts it; a zero count means that nothing is held.
bool DbfTable::Lock(uint32_t start, uint32_t length) {
  // The file no longer holds a lock, so a count left from earlier would keep ReleaseLock from
  // reaching zero.
  if (!lockHeld()) lockCount_ = 0;
  uint16_t result = LockRegion(start, length);
  // Files are never shared, so the region lock answers "not shared": that counts as success.
  if (result != file_error::kOk && result != file_error::kNotShared) return false;
  ClearError();
  ++lockCount_;
  return true;
}

// Covers what an append adds at the file's present end: one record and the end mark.
bool DbfTable::LockAppendArea() {
  uint32_t size = FileSize();
  if (error() != file_error::kOk) return false;
  return Lock(kLockBase + size, recordLength_ + 1u);
}

bool DbfTable::LockFile() {
  if (!Lock(kLockBase, kWholeFileLockLength)) return false;
  fileLocked_ = true;
  return true;
}

// The region is unlocked when the last counted lock goes; until then the earlier locks stay in
// force.
bool DbfTable::ReleaseLock() {
  if (lockCount_ > 0) --lockCount_;
  if (lockCount_ == 0) {
    Unlock();
    fileLocked_ = false;
  }
  return true;
}

// The lock lies at the record's own position above kLockBase: a record at byte 137 is locked at
// 0x40000089.
bool DbfTable::LockRecord() {
  return Lock(kLockBase + RecordPosition(currentRecord_), recordLength_);
}

void DbfTable::OpenTable() {
  // A table already open keeps its position and locks; a missing one stays missing.
  if (state_ == TableState::kClosed) {
    Open(kRecordSizeBytes);
    if (error() != file_error::kOk) return;
    state_ = TableState::kOpen;
    currentRecord_ = 0;
    lockCount_ = 0;
    const Session* session = FindSession(userHandle());
    // In a network session other processes can change the file between reads, so a scan does not
    // read ahead there.
    scanAheadAllowed_ = session == nullptr || !IsNetworkSession(*session);
  }
  if (memo_) memo_->OpenMemo();
}

// Replaces a record with the buffer, or appends when the number is outside the table. A table just
// opened has current record 0, so WriteCurrent appends then.
void DbfTable::WriteRecord(int32_t record) {
  // Granted first: the count and the indexes are then current.
  if (!ChangeGranted()) return;
  if (record > recordCount_ || record < 1) {
    AppendRecord();
    return;
  }
  currentRecord_ = record;
  currentDeleted_ = recordBuffer_[dbf::kDeletionFlagOffset] == dbf::kDeletedFlag;
  state_ = TableState::kChanged;
  if (orderNumber_ > 0) {
    for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
      // Must come before the write: the old key can be worked out only while the old record is
      // still in the file.
      if (indexes_[slot]) indexes_[slot]->BeforeReplace(record);
    }
  }
  WriteAt(RecordPosition(record), recordBuffer_.data(), recordLength_);
  if (error() != file_error::kOk) return;
  if (orderNumber_ >= 0) {
    for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
      if (indexes_[slot]) indexes_[slot]->UpdateFromRecord(currentRecord_, false);
    }
  }
}

// Counts whole records; a lone end mark after them is lost in the division when records are longer
// than one byte. A failed size query also gives 0, so callers that must tell the two apart check
// error().
int32_t DbfTable::CountRecords() {
  if (recordLength_ == 0) return 0;
  uint32_t size = FileSize();
  if (error() != file_error::kOk || size < headerLength_) return 0;
  return static_cast<int32_t>((size - headerLength_) / recordLength_);
}

void DbfTable::WriteCurrent() { WriteRecord(currentRecord_); }

// Ignores case and trailing blanks in the name asked for. The result points into descriptors_ and
// is valid until these are read again or cleared.
const FieldDescriptor* DbfTable::FindField(std::string_view name) {
  std::string wanted = Upper(TrimRight(name));
  lastField_ = nullptr;
  for (const FieldDescriptor& field : descriptors_) {
    if (field.name == wanted) {
      lastField_ = &field;
      break;
    }
  }
  return lastField_;
}

void DbfTable::BlankRecord() {
  if (recordBuffer_.empty()) return;
  // The deletion flag is blanked too, which marks the record as live; the end mark after the
  // record is kept.
  std::fill(recordBuffer_.begin(), recordBuffer_.begin() + recordLength_, ' ');
}

const FieldDescriptor* DbfTable::Field(uint16_t number) const {
  if (number < 1 || number > descriptors_.size()) return nullptr;
  return &descriptors_[number - 1];
}

// Finds a field by name and reports a missing field or a wrong type; type zero accepts any. The
// overloads that take a number use Field instead, which checks the range and reports nothing.
const FieldDescriptor* DbfTable::TypedField(std::string_view name, char type) {
  const FieldDescriptor* field = FindField(name);
  if (field == nullptr) {
    Error(dbf_error::kFieldNotFound, dbf_error::kAtFieldAccess);
    return nullptr;
  }
  if (type != '\0' && field->type != type) {
    Error(dbf_error::kWrongFieldType, dbf_error::kAtFieldAccess);
    return nullptr;
  }
  return field;
}

std::string DbfTable::FieldText(const FieldDescriptor& field) const {
  return std::string(reinterpret_cast<const char*>(recordBuffer_.data() + field.offset),
                     field.width);
}

// Fills the field's whole width, so nothing of the old value is left. In a width of 5, character
// text "abcdefg" becomes "abcde". Other types are set to the right: "123" becomes two blanks and
// "123", and of a longer text the last 5 bytes stay.
void DbfTable::StoreText(const FieldDescriptor& field, std::string_view text) {
  uint8_t* target = recordBuffer_.data() + field.offset;
  size_t width = field.width;
  bool leftAligned = field.type == 'C' || field.type == 'D' || field.type == 'L';
  if (leftAligned) {
    size_t used = std::min(text.size(), width);
    std::memcpy(target, text.data(), used);
    std::memset(target + used, ' ', width - used);
  } else if (text.size() >= width) {
    std::memcpy(target, text.data() + (text.size() - width), width);
  } else {
    size_t pad = width - text.size();
    std::memset(target, ' ', pad);
    std::memcpy(target + pad, text.data(), text.size());
  }
}

// Gives a view straight into the record buffer, without a copy; it holds only until the buffer
// changes. False means the type needs the conversion in DisplayText.
bool DbfTable::PlainDisplayText(const FieldDescriptor& field, std::string_view* text) const {
  if (field.type == 'D' || field.type == 'L' || field.type == 'M') return false;
  *text = TrimRight(std::string_view(
      reinterpret_cast<const char*>(recordBuffer_.data() + field.offset), field.width));
  return true;
}

std::string DbfTable::DisplayText(const FieldDescriptor& field) const {
  std::string_view text;
  if (PlainDisplayText(field, &text)) return std::string(text);
  text = TrimRight(std::string_view(
      reinterpret_cast<const char*>(recordBuffer_.data() + field.offset), field.width));
  switch (field.type) {
    case 'D':
      return dbf_date::DisplayDateOfText(text);
    case 'L':
      return !text.empty() && IsTrueLetter(text[0]) ? "T" : "F";
    case 'M':
      // Compared as text: a blank field and "0" mean no memo and give the small letters, while a
      // block number such as "12" sorts after "0" and gives the capitals.
      return TrimLeft(text) <= std::string_view("0") ? "---memo---" : "---MEMO---";
    default:
      return std::string(text);
  }
}

void DbfTable::StoreDisplayText(const FieldDescriptor& field, std::string_view text) {
  if (field.type != 'D') {
    StoreText(field, text);
    return;
  }
  std::optional<int64_t> dayNumber = dbf_date::ReadDateText(text);
  // Text that cannot be read as a date clears the field to blanks.
  StoreText(field, dayNumber ? dbf_date::StoredDate(*dayNumber) : std::string(8, ' '));
}

int32_t DbfTable::DateGet(std::string_view name) {
  const FieldDescriptor* field = TypedField(name, 'D');
  return field ? DateGet(field->number) : 0;
}

int32_t DbfTable::DateGet(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  if (field == nullptr) return 0;
  return static_cast<int32_t>(dbf_date::DayNumberOfText(FieldText(*field)));
}

void DbfTable::DatePut(std::string_view name, int32_t dayNumber) {
  const FieldDescriptor* field = TypedField(name, 'D');
  if (field) DatePut(field->number, dayNumber);
}

void DbfTable::DatePut(uint16_t number, int32_t dayNumber) {
  const FieldDescriptor* field = Field(number);
  if (field) StoreText(*field, dbf_date::StoredDate(dayNumber));
}

// Sets the deletion flag in the buffer and writes the whole record in place, so other edits
// waiting in the buffer reach the file with it. The record keeps its number and its space until
// Pack.
void DbfTable::MarkAndWriteCurrent(uint8_t flag) {
  // Without a current record there is no record to mark: writing would land in the header.
  if (currentRecord_ < 1 || recordBuffer_.empty()) {
    SetErrorCode(dbf_error::kBadRecordNumber);
    return;
  }
  recordBuffer_[dbf::kDeletionFlagOffset] = flag;
  currentDeleted_ = flag == dbf::kDeletedFlag;
  state_ = TableState::kChanged;
  WriteAt(RecordPosition(currentRecord_), recordBuffer_.data(), recordLength_);
}

void DbfTable::DeleteRecord() { MarkAndWriteCurrent(dbf::kDeletedFlag); }

std::string DbfTable::FieldGet(std::string_view name) {
  const FieldDescriptor* field = TypedField(name, '\0');
  return field ? FieldText(*field) : std::string();
}

std::string DbfTable::FieldGet(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  return field ? FieldText(*field) : std::string();
}

void DbfTable::FieldPut(std::string_view name, std::string_view text) {
  const FieldDescriptor* field = TypedField(name, '\0');
  if (field) StoreText(*field, text);
}

void DbfTable::FieldPut(uint16_t number, std::string_view text) {
  const FieldDescriptor* field = Field(number);
  if (field) StoreText(*field, text);
}

uint8_t DbfTable::FieldDecimals(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  return field ? field->decimals : 0;
}

uint8_t DbfTable::FieldWidth(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  return field ? field->width : 0;
}

std::string DbfTable::FieldName(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  return field ? field->name : std::string();
}

char DbfTable::FieldType(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  return field ? field->type : '\0';
}

bool DbfTable::LogicGet(std::string_view name) {
  const FieldDescriptor* field = TypedField(name, 'L');
  return field ? LogicGet(field->number) : false;
}

bool DbfTable::LogicGet(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  // A field without width has no byte of its own; reading at its offset would give the next
  // field's.
  if (field == nullptr || field->width == 0) return false;
  return IsTrueLetter(static_cast<char>(recordBuffer_[field->offset]));
}

void DbfTable::LogicPut(std::string_view name, bool value) {
  const FieldDescriptor* field = TypedField(name, 'L');
  if (field) LogicPut(field->number, value);
}

void DbfTable::LogicPut(uint16_t number, bool value) {
  const FieldDescriptor* field = Field(number);
  if (field) StoreText(*field, value ? "T" : "F");
}

double DbfTable::NumberGet(std::string_view name) {
  const FieldDescriptor* field = TypedField(name, 'N');
  return field ? NumberGet(field->number) : 0.0;
}

double DbfTable::NumberGet(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  if (field == nullptr) return 0.0;
  std::string_view raw(reinterpret_cast<const char*>(recordBuffer_.data() + field->offset),
                       field->width);
  double value = 0.0;
  // Blank or unreadable text counts as 0, so a caller cannot tell it from a stored zero.
  return ReadNumberText(raw, &value) ? value : 0.0;
}

void DbfTable::NumberPut(std::string_view name, double value) {
  const FieldDescriptor* field = TypedField(name, 'N');
  if (field) NumberPut(field->number, value);
}

void DbfTable::NumberPut(uint16_t number, double value) {
  const FieldDescriptor* field = Field(number);
  // The number is formatted to the field's own width and decimals.
  if (field) StoreText(*field, FormatFixed(value, field->width, field->decimals));
}

std::string DbfTable::TextGet(std::string_view name) {
  const FieldDescriptor* field = TypedField(name, '\0');
  return field ? DisplayText(*field) : std::string();
}

std::string DbfTable::TextGet(uint16_t number) {
  const FieldDescriptor* field = Field(number);
  return field ? DisplayText(*field) : std::string();
}

void DbfTable::TextPut(std::string_view name, std::string_view text) {
  const FieldDescriptor* field = TypedField(name, '\0');
  if (field) StoreDisplayText(*field, text);
}

void DbfTable::TextPut(uint16_t number, std::string_view text) {
  const FieldDescriptor* field = Field(number);
  if (field) StoreDisplayText(*field, text);
}

void DbfTable::RecallRecord() { MarkAndWriteCurrent(dbf::kLiveFlag); }

// Finds a key or ends past the last record. Find leaves the index on the entry, and GoTo with a
// number does not move it, so a following Skip goes on from there.
void DbfTable::SeekExact(std::string_view key) {
  found_ = false;
  if (controlling_ == nullptr) return;
  const ReadStep read(*this);
  if (!read.granted()) return;
  int32_t record = controlling_->Find(key);
  if (record > 0) {
    GoTo(record);
    found_ = error() == file_error::kOk;
    return;
  }
  GoTo(move_code::kLast);
  // Set after GoTo, which clears the flag when it starts.
  atEnd_ = true;
}

// Like SeekExact, but a miss stops on the next greater key. With keys ADAMS and CLARK, BAKER goes
// to CLARK with found_ false, while DAVIS goes to the last record with atEnd_ set.
void DbfTable::SeekNear(std::string_view key) {
  found_ = false;
  if (controlling_ == nullptr) return;
  const ReadStep read(*this);
  if (!read.granted()) return;
  int32_t record = controlling_->Find(key);
  if (record > 0) {
    GoTo(record);
    found_ = error() == file_error::kOk;
    return;
  }
  if (controlling_->AtEnd()) {
    GoTo(move_code::kLast);
    atEnd_ = true;
    return;
  }
  int32_t stop = controlling_->Move(move_code::kSearchStop);
  if (stop > 0) GoTo(stop);
}

// Turns a key expression into field numbers and a total length, one term between plus signs at a
// time. DTOS(HIRED)+NAME, with widths 8 and 20, gives those two fields and length 28. An installed
// keyProc_ that returns true replaces all of this.
void DbfTable::ParseKeyExpression(std::string_view expression, KeyDefinition& definition) {
  if (keyProc_ && keyProc_(*this, expression, definition)) return;
  definition = KeyDefinition{};
  std::string_view work = expression;
  size_t term = 0;
  // A first term that is a bare field of another type sets the key type, and the loop ends with
  // that single field.
  while (!work.empty() && term < kMaxKeyTerms && definition.keyType == 'C') {
    size_t plus = work.find('+');
    std::string name = Upper(Trim(work.substr(0, plus)));
    bool functionNamed = false;
    std::string_view inner = name;
    if (StartsWith(inner, "STR(")) {
      inner.remove_prefix(4);
      functionNamed = true;
    } else if (StartsWith(inner, "DTOC(") || StartsWith(inner, "DTOS(")) {
      inner.remove_prefix(5);
      functionNamed = true;
    }
    if (functionNamed) {
      // The term ends at the closing parenthesis; STR's width arguments are dropped.
      inner = inner.substr(0, inner.find(')'));
      // STR(AMOUNT,8,2) is cut to AMOUNT.
      inner = Trim(inner.substr(0, inner.find(',')));
    }
    if (!inner.empty()) {
      const FieldDescriptor* field = FindField(inner);
      if (field == nullptr) {
        Error(dbf_error::kUnknownKeyField, dbf_error::kAtKeyParse);
      } else {
        // A field inside one of the functions counts as text, so the key stays a character key.
        if (!functionNamed && field->type != 'C' && term == 0) {
          definition.keyType = field->type;
          definition.decimals = field->decimals;
        }
        definition.keyLength = static_cast<uint16_t>(definition.keyLength + field->width);
        definition.fields[term] = field->number;
      }
    }
    work = plus == std::string_view::npos ? std::string_view() : TrimLeft(work.substr(plus + 1));
    ++term;
  }
}

// Joins the raw bytes of the key's fields from the record buffer, padding included, so the buffer
// must hold the wanted record. Field number 0 ends the list.
std::string DbfTable::KeyValue(const KeyDefinition& definition) {
  std::string value;
  if (keyValueProc_ && keyValueProc_(*this, definition, value)) return value;
  for (uint16_t number : definition.fields) {
    if (number == 0) break;
    const FieldDescriptor* field = Field(number);
    if (field == nullptr) break;
    value.append(reinterpret_cast<const char*>(recordBuffer_.data() + field->offset),
                 field->width);
  }
  if (value.size() > kMaxKeyValueLength) value.resize(kMaxKeyValueLength);
  return value;
}

// Works out the key of a record as it stands in the file while the buffer holds new values.
// KeyValue reads only the buffer, so the old record is loaded there for a moment and the new
// contents are put back, also after a failed read.
bool DbfTable::KeyValueInFile(int32_t record, const KeyDefinition& definition, std::string* value) {
  if (record < 1 || recordLength_ == 0) return false;
  std::vector<uint8_t> fresh = recordBuffer_;
  uint32_t position = headerLength_ + static_cast<uint32_t>(record - 1) * recordLength_;
  ReadAt(position, recordBuffer_.data(), recordLength_);
  bool read = error() == file_error::kOk && lastTransferCount() == recordLength_;
  if (read) *value = KeyValue(definition);
  // Copied back, not swapped: callers may hold the buffer's address.
  std::copy(fresh.begin(), fresh.end(), recordBuffer_.begin());
  return read;
}

void DbfTable::MemoLinePut(int16_t line, std::string_view text) {
  if (memo_) memo_->PutLine(line, text);
}

void DbfTable::SetBuffering(bool on) {
  // Comes first because the window may point into the buffer that is about to be freed or resized.
  EmptyWindow();
  if (!on || recordLength_ == 0) {
    readAhead_.clear();
    readAhead_.shrink_to_fit();
    buffering_ = false;
    bufferSize_ = 0;
    recordsPerBuffer_ = 0;
    return;
  }
  // As many whole records as fit, at least one: records of 100 bytes give 327 records and a buffer
  // of 32700 bytes.
  uint32_t records = std::max<uint32_t>(1, kReadAheadSize / recordLength_);
  bufferSize_ = records * recordLength_;
  recordsPerBuffer_ = static_cast<uint16_t>(std::min<uint32_t>(records, 0xFFFF));
  readAhead_.assign(bufferSize_, 0);
  buffering_ = true;
}

// Moves by count entries of the controlling index, or by count records without one. Hidden records
// count as steps; only at the end does it go on in the same direction to a visible one.
void DbfTable::Skip(int32_t count) {
  if (count == 0) return;
  const ReadStep read(*this);
  if (!read.granted()) return;
  bool forward = count > 0;
  int32_t target = 0;
  if (controlling_ != nullptr) {
    int32_t steps = forward ? count : -count;
    int32_t record = currentRecord_;
    for (int32_t i = 0; i < steps; ++i) {
      record = controlling_->Move(forward ? move_code::kNext : move_code::kPrevious);
      if (record > 0) {
        atEnd_ = controlling_->AtEnd();
        atStart_ = controlling_->AtStart();
        continue;
      }
      // The index ran out before all steps were made: the table stops on the last or first entry,
      // and the flag is set after GoTo, which clears it.
      record = controlling_->Move(forward ? move_code::kLast : move_code::kFirst);
      GoTo(record > 0 ? record : currentRecord_);
      if (forward) {
        atEnd_ = true;
      } else {
        atStart_ = true;
      }
      return;
    }
    target = record;
  } else {
    target = currentRecord_ + count;
    // From record 8 of 10, a skip of 5 gives target 13: atEnd_ is set and the target is pulled
    // back to 10.
    atEnd_ = target > recordCount_;
    atStart_ = target < 1;
    target = std::min(target, recordCount_);
    target = std::max(target, 1);
  }
  if (atEnd_ || atStart_) {
    // Saved because GoTo resets both flags, and the caller must still learn that the skip went too
    // far.
    bool end = atEnd_;
    bool start = atStart_;
    if (target >= 1) GoTo(target);
    atEnd_ = atEnd_ || end;
    atStart_ = atStart_ || start;
    return;
  }
  GoTo(target);
  while (error() == file_error::kOk && !IsVisible() && !atEnd_ && !atStart_) {
    GoTo(forward ? move_code::kNext : move_code::kPrevious);
  }
}

void DbfTable::Progress(ProgressStage stage, int16_t code, int32_t value) {
  ProgressProc proc = Storage().progress;
  if (proc != nullptr) proc(stage, code, value);
}

// The filter looks at the record now in the buffer, so this must be called after the record was
// read.
bool DbfTable::IsVisible() {
  if (filter_ && !filter_(*this)) return false;
  return !currentDeleted_ || Storage().showDeleted;
}

// Puts the controlling index on the entry of the current record, so that later steps start there.
// The key is taken from the buffer, which must hold that record unchanged.
void DbfTable::PositionIndexOnCurrent() {
  if (controlling_ == nullptr || currentRecord_ < 1) return;
  // Each record has one entry in an index: an index already on it needs no search. This keeps
  // switching back to an index during a walk over many equal keys from walking them all again.
  if (controlling_->PositionedOn(currentRecord_)) return;
  int32_t record = controlling_->Find(KeyValue(controlling_->Key()));
  // Find stops at the first of several equal keys, so the walk goes on until the record number
  // matches.
  while (record > 0 && record != currentRecord_ && !controlling_->AtEnd()) {
    record = controlling_->Move(move_code::kNext);
  }
}

// Chooses record order (0) or an index slot while staying on the current record. An empty or bad
// slot changes nothing. The choice is made before read access is asked for, so it stands even if
// that is refused.
bool DbfTable::SetOrder(int n) {
  if (n == 0) {
    controlling_ = nullptr;
    orderNumber_ = 0;
  } else if (n >= 1 && n <= kMaxIndexSlots && indexes_[n]) {
    controlling_ = indexes_[n].get();
    orderNumber_ = static_cast<int16_t>(n);
  } else {
    return false;
  }
  const ReadStep read(*this);
  if (!read.granted()) return false;
  if (controlling_ != nullptr && currentRecord_ > 0) {
    PositionIndexOnCurrent();
  } else if (currentRecord_ == 0) {
    // A table with no current record yet starts at the first one of the new order.
    GoTo(move_code::kFirst);
  }
  return error() == file_error::kOk;
}

// Unlike GoTo, this also moves the controlling index to the record. A number outside the table
// moves nothing; false means only that read access was refused.
bool DbfTable::GoToRecord(int32_t n) {
  const ReadStep read(*this);
  if (!read.granted()) return false;
  if (n >= 1 && n <= recordCount_) {
    GoTo(n);
    if (!currentDeleted_ && controlling_ != nullptr) PositionIndexOnCurrent();
  }
  return true;
}

// Moves live records down over deleted ones, cuts the file and rebuilds the indexes. Of 5 records
// with 2 and 4 deleted, 3 moves to 2 and 5 to 3, so 3 are kept. Record numbers change, so no index
// entry from before is valid afterwards.
bool DbfTable::Pack() {
  int16_t savedOrder = orderNumber_;
  TableIndex* savedControlling = controlling_;
  orderNumber_ = -1;
  controlling_ = nullptr;
  Progress(ProgressStage::kStart, kPackProgressCode, recordCount_);
  int32_t count = recordCount_;
  int32_t kept = 0;
  bool ok = true;
  for (int32_t i = 1; i <= count && ok; ++i) {
    ReadAt(RecordPosition(i), recordBuffer_.data(), recordLength_);
    if (error() != file_error::kOk || lastTransferCount() < recordLength_) {
      ok = error() == file_error::kOk;
      // The file holds fewer records than counted: a short read ends the loop with the records
      // that are there, while a read error fails the pack.
      count = i - 1;
      break;
    }
    bool deleted = recordBuffer_[dbf::kDeletionFlagOffset] == dbf::kDeletedFlag;
    if (!deleted) {
      ++kept;
      // The target number is never above the one just read, so no record is overwritten before it
      // has been read.
      WriteRecord(kept);
      ok = error() == file_error::kOk;
    } else if (hasMemo_ && memo_) {
      for (const FieldDescriptor& field : descriptors_) {
        if (field.type != 'M') continue;
        // The record will be gone, so its memo blocks are given back while its block number can
        // still be read.
        int32_t block = MemoBlock(FieldText(field));
        if (block != 0) memo_->ReleaseBlocks(block);
      }
    }
    Progress(ProgressStage::kStep, kPackProgressCode, i);
  }
  // Nothing is cut when no record was dropped.
  if (ok && kept < count) {
    recordCount_ = kept;
    uint8_t endOfFile = dbf::kEndOfFile;
    uint32_t end = headerLength_ + static_cast<uint32_t>(kept) * recordLength_;
    WriteAt(end, &endOfFile, 1);
    if (error() == file_error::kOk) Truncate(end + 1);
    EmptyWindow();
    state_ = TableState::kChanged;
    ok = error() == file_error::kOk;
  }
  Progress(ProgressStage::kEnd, kPackProgressCode, kept);
  // Put back before the rebuild, so that the indexes work with the table's usual order settings
  // again.
  orderNumber_ = savedOrder;
  controlling_ = savedControlling;
  for (int slot = 1; slot <= kMaxIndexSlots && ok; ++slot) {
    if (indexes_[slot]) ok = indexes_[slot]->Rebuild();
  }
  return ok && error() == file_error::kOk;
}

// False means the search itself failed. A key that is missing, or whose record is deleted, gives
// true with found set to false.
bool DbfTable::SeekKey(std::string_view key, bool* found) {
  SeekNear(key);
  if (error() != file_error::kOk) {
    AddMessage(userHandle(), "Error searching index for key value.");
    return false;
  }
  if (found != nullptr) *found = found_ && !currentDeleted_;
  return true;
}

// Takes ownership and returns the slot. With all slots full it returns -1 and the index is
// destroyed. The order number stays as it is: while it is -1, as after CloseIndexes, writes do not
// update the index, so an order must be chosen before records change.
int DbfTable::AttachIndex(std::unique_ptr<TableIndex> index) {
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (!indexes_[slot]) {
      indexes_[slot] = std::move(index);
      return slot;
    }
  }
  return -1;
}

TableIndex* DbfTable::IndexAt(int slot) const {
  if (slot < 1 || slot > kMaxIndexSlots) return nullptr;
  return indexes_[slot].get();
}

// Hands the index back to the caller. If it was controlling, the table falls back to record order,
// in which the remaining indexes still get their updates.
std::unique_ptr<TableIndex> DbfTable::DetachIndex(int slot) {
  if (slot < 1 || slot > kMaxIndexSlots) return nullptr;
  if (controlling_ == indexes_[slot].get()) {
    controlling_ = nullptr;
    orderNumber_ = 0;
  }
  return std::move(indexes_[slot]);
}

// Sets the order as SetOrder does, but reads nothing and does not place the index on the current
// record. An empty slot is ignored.
void DbfTable::MakeControlling(int slot) {
  if (slot == 0) {
    controlling_ = nullptr;
    orderNumber_ = 0;
  } else if (IndexAt(slot) != nullptr) {
    controlling_ = indexes_[slot].get();
    orderNumber_ = static_cast<int16_t>(slot);
  }
}

}  // namespace k8
