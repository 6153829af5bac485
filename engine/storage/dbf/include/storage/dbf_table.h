// DbfTable: one dBase data file (layout in storage/dbf_format.h) with its record buffer, its
// open index files and its memo file. The table layer reads and changes rows through it.
//
// Rules it keeps:
//  1. The record count comes from the file size, (size - header length) div record length; the
//     count in the header is written, never read, so a partial last record or a missing 0x1A
//     does not disturb it.
//  2. A record is read and written as one transfer of exactly the record length; a short read
//     is the end of the file.
//  3. The record buffer holds record length + 1 bytes, the last always 0x1A, so an append
//     writes the record and the end-of-file marker in one transfer over the old marker (or a
//     partial record).
//  4. The header's version, date and count (8 bytes) are rewritten at every append and when a
//     changed table (state 3) is closed.
//  5. Damage that the engine cannot continue from calls Error, which shows the "Database Error"
//     box; a damaged header refuses construction and touches no file.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/dbf_format.h"
#include "storage/key_definition.h"
#include "storage/physical_file.h"
#include "storage/storage_state.h"
#include "storage/table_hooks.h"

namespace k8 {

// Index kinds a catalog gives its tables.
constexpr uint16_t kIndexKindNdx = 0x100;
constexpr uint16_t kIndexKindNtx = 0x200;
constexpr int kMaxIndexSlots = 64;

// Error codes and locations of the damaged-database path.
namespace dbf_error {
constexpr uint16_t kMissingFile = 2;
constexpr uint16_t kBadVersion = 1001;  // also any damaged header
constexpr uint16_t kBadRecordNumber = 1002;
constexpr uint16_t kFieldNotFound = 1003;
constexpr uint16_t kWrongFieldType = 1004;
constexpr uint16_t kUnknownKeyField = 1006;
constexpr uint16_t kAtConstruction = 1204;
constexpr uint16_t kAtRecordRead = 1207;
constexpr uint16_t kAtFieldAccess = 1299;
constexpr uint16_t kAtKeyParse = 2101;
}  // namespace dbf_error

enum class TableState : uint8_t {
  kMissing = 0,  // the file did not exist at construction; the object stays unusable
  kClosed = 1,
  kOpen = 2,     // open and unchanged since the header was last written
  kChanged = 3,  // a record was written since the header was last written
};

struct FieldDescriptor {
  std::string name;  // zero-terminated on disk, at most 11 characters
  char type = 'C';
  uint8_t width = 0;
  uint8_t decimals = 0;
  uint16_t offset = 0;  // first byte in the record buffer
  uint16_t number = 0;  // 1-based
};

class DbfTable : public PhysicalFile {
 public:
  // Answers whether the table's current record is visible (default: always).
  using FilterProc = std::function<bool(DbfTable&)>;
  // Replaceable key-expression parser and key-value builder; answer false to fall back to the
  // built-in ones.
  using KeyProc = std::function<bool(DbfTable&, std::string_view, KeyDefinition&)>;
  using KeyValueProc = std::function<bool(DbfTable&, const KeyDefinition&, std::string&)>;

  // Init: reads the header and the descriptors of an existing file and closes it again (state
  // 1). A missing file gives an unusable object in state 0 after Error(2, 1204). A bad version
  // or a damaged header answers nullptr after Error(1001, 1204). An open or read failure
  // answers the object with its error field set.
  static std::unique_ptr<DbfTable> Construct(std::string_view path, uint16_t indexKind,
                                             uint8_t openMode);
  ~DbfTable() override;

  // PhysicalFile slots overridden.
  void Done() override;                                                          // 0
  void Close() override;                                                         // 3
  void Error(uint16_t code, uint16_t location) override;                         // 5
  void ReadAt(uint32_t position, void* buffer, uint32_t count) override;         // 10
  void WriteAt(uint32_t position, const void* buffer, uint32_t count) override;  // 17

  // Slots of the data file, in slot order.
  virtual void AppendRecord();                                         // 18
  // A record number, or a move_code (visible records only, in index order when an index
  // controls the order).
  virtual void GoTo(int32_t recordOrCode);                             // 19
  virtual void UpdateHeader();                                         // 20
  virtual bool LockAppendArea();                                       // 21
  virtual bool LockFile();                                             // 22
  virtual bool ReleaseLock();                                          // 23
  virtual bool LockRecord();                                           // 24
  virtual void OpenTable();                                            // 25
  virtual void WriteRecord(int32_t record);                            // 26
  virtual int32_t CountRecords();                                      // 27
  virtual void WriteCurrent();                                         // 28
  virtual const FieldDescriptor* FindField(std::string_view name);     // 29
  virtual void BlankRecord();                                          // 30
  virtual int32_t DateGet(std::string_view name);                      // 31
  virtual int32_t DateGet(uint16_t field);                             // 32
  virtual void DatePut(std::string_view name, int32_t dayNumber);      // 33
  virtual void DatePut(uint16_t field, int32_t dayNumber);             // 34
  virtual void DeleteRecord();                                         // 35
  virtual std::string FieldGet(std::string_view name);                 // 36
  virtual std::string FieldGet(uint16_t field);                        // 37
  virtual void FieldPut(std::string_view name, std::string_view text); // 38
  virtual void FieldPut(uint16_t field, std::string_view text);        // 39
  virtual uint8_t FieldDecimals(uint16_t field);                       // 40
  virtual uint8_t FieldWidth(uint16_t field);                          // 41
  virtual std::string FieldName(uint16_t field);                       // 42
  virtual char FieldType(uint16_t field);                              // 43
  virtual bool LogicGet(std::string_view name);                        // 44
  virtual bool LogicGet(uint16_t field);                               // 45
  virtual void LogicPut(std::string_view name, bool value);            // 46
  virtual void LogicPut(uint16_t field, bool value);                   // 47
  virtual double NumberGet(std::string_view name);                     // 48
  virtual double NumberGet(uint16_t field);                            // 49
  virtual void NumberPut(std::string_view name, double value);         // 50
  virtual void NumberPut(uint16_t field, double value);                // 51
  virtual std::string TextGet(std::string_view name);                  // 52
  virtual std::string TextGet(uint16_t field);                         // 53
  virtual void TextPut(std::string_view name, std::string_view text);  // 54
  virtual void TextPut(uint16_t field, std::string_view text);         // 55
  virtual void RecallRecord();                                         // 56
  virtual void SeekExact(std::string_view key);                        // 57
  virtual void SeekNear(std::string_view key);                         // 58
  virtual void ParseKeyExpression(std::string_view expression, KeyDefinition& definition);  // 59
  virtual std::string KeyValue(const KeyDefinition& definition);       // 60
  virtual void MemoLinePut(int16_t line, std::string_view text);       // 61
  virtual void SetBuffering(bool on);                                  // 62
  virtual void Skip(int32_t count);                                    // 63
  virtual void Progress(ProgressStage stage, int16_t code, int32_t value);  // 64
  virtual bool IsVisible();                                            // 65

  // Table operations built on the slots.
  // Makes open index n (1-64) controlling, or 0 the record order, and keeps the position.
  bool SetOrder(int n);
  // Positions on record n (1..count) and, under an index, on its entry; other n are ignored.
  bool GoToRecord(int32_t n);
  // Removes the deleted records, releases their memo blocks and rebuilds the open indexes.
  bool Pack();
  // SeekNear; found answers whether an equal key of a live record was found.
  bool SeekKey(std::string_view key, bool* found);

  // Index slots 1-64 (owned), the controlling index and the order number.
  int AttachIndex(std::unique_ptr<TableIndex> index);  // the slot, or -1 when all are taken
  TableIndex* IndexAt(int slot) const;
  std::unique_ptr<TableIndex> DetachIndex(int slot);
  // Makes the index in slot controlling (0: record order) without moving.
  void MakeControlling(int slot);
  TableIndex* controllingIndex() const { return controlling_; }
  int16_t orderNumber() const { return orderNumber_; }

  TableMemo* memo() const { return memo_.get(); }

  // Fields.
  const std::array<uint8_t, dbf::kFileHeaderSize>& headerImage() const { return header_; }
  TableState state() const { return state_; }
  int32_t recordCount() const { return recordCount_; }
  // The known count again from the file size, after the file changed under the table (a
  // rolled-back transaction), so that an append numbers its record right.
  void RefreshRecordCount() { recordCount_ = CountRecords(); }
  // While on, an append leaves the header's date and count to be written once, when it is
  // switched off (or the table is closed); switching off writes them when an append left them.
  // False when that write failed.
  bool DeferHeaderWrites(bool on);
  // The key value of record as the file holds it; the record buffer is left as it was. False
  // when the record cannot be read.
  bool KeyValueInFile(int32_t record, const KeyDefinition& definition, std::string* value);
  uint16_t headerLength() const { return headerLength_; }
  uint16_t recordLength() const { return recordLength_; }
  uint16_t fieldCount() const { return fieldCount_; }
  bool currentDeleted() const { return currentDeleted_; }
  const std::vector<FieldDescriptor>& descriptors() const { return descriptors_; }
  // The display text of a field whose display text is its bytes without trailing blanks (every
  // type but D, L and M), as a view into the record buffer; false for the other types.
  bool PlainDisplayText(const FieldDescriptor& field, std::string_view* text) const;
  int32_t currentRecord() const { return currentRecord_; }
  // The record buffer: record length bytes, then 0x1A.
  uint8_t* recordBuffer() { return recordBuffer_.data(); }
  const std::vector<uint8_t>& recordBytes() const { return recordBuffer_; }
  bool atEnd() const { return atEnd_; }
  bool atStart() const { return atStart_; }
  uint8_t version() const { return version_; }
  bool fileLocked() const { return fileLocked_; }
  uint16_t lockCount() const { return lockCount_; }
  bool hasMemo() const { return hasMemo_; }
  const FieldDescriptor* lastField() const { return lastField_; }
  uint16_t indexKind() const { return indexKind_; }
  bool buffering() const { return buffering_; }
  uint32_t bufferSize() const { return bufferSize_; }
  uint16_t recordsPerBuffer() const { return recordsPerBuffer_; }
  bool found() const { return found_; }
  const std::string& alias() const { return alias_; }
  void SetAlias(std::string alias) { alias_ = std::move(alias); }
  void SetFilter(FilterProc filter) { filter_ = std::move(filter); }
  void SetKeyProc(KeyProc proc) { keyProc_ = std::move(proc); }
  void SetKeyValueProc(KeyValueProc proc) { keyValueProc_ = std::move(proc); }
  // Who is asked before reads and changes (nullptr: nobody; not owned).
  void SetCoordination(FileCoordination* coordination) { coordination_ = coordination; }
  // Records read ahead may be out of date (another process wrote the file).
  void ForgetReadAhead() { EmptyWindow(); }
  // Takes the right to change the file now, as its first write would (the coordination's writer
  // lock), so that checks made before a change see the files as the change will find them.
  // False after a refusal (error field set).
  bool ClaimForChange() { return ChangeGranted(); }
  // Around a write of memo blocks (see FileCoordination::BeginMemoWrite). False after a refusal
  // (error field set); every granted begin is ended.
  bool BeginMemoWrite();
  void EndMemoWrite() {
    if (coordination_ != nullptr) coordination_->EndMemoWrite();
  }

 protected:
  DbfTable(std::string_view path, uint16_t indexKind, uint8_t openMode);

 private:
  // One read under the coordination: the outermost of nested steps asks; a refusal sets the
  // error field and the step does nothing.
  class ReadStep {
   public:
    explicit ReadStep(DbfTable& table);
    ~ReadStep();
    ReadStep(const ReadStep&) = delete;
    ReadStep& operator=(const ReadStep&) = delete;
    bool granted() const { return granted_; }

   private:
    DbfTable& table_;
    FileCoordination* asked_ = nullptr;  // the coordination that granted it, to end it
    bool granted_ = true;
  };
  // False after a refused change (error field set).
  bool ChangeGranted();

  // Reads the header and the descriptors; false when the file is damaged (box shown).
  bool ReadStructure();
  // UpdateHeader with a record count already known.
  void WriteHeader(int32_t count);
  // One step of GoTo: reads a record by number or code.
  void ReadRecord(int32_t recordOrCode, bool explicitNumber);
  // Puts the controlling index on the entry of the current record.
  void PositionIndexOnCurrent();
  void CloseDataFile();
  void CloseIndexes();
  void EmptyWindow() { windowStart_ = -1; }
  // The window holds count bytes at position, as the file holds them now.
  bool WindowHolds(uint32_t position, uint32_t count) const;
  // Fills the window for a read of count bytes at position: the read-ahead buffer's size from
  // there when buffering is on or the reads run forward record by record, up to there when they
  // run backward; false (window empty) for a read that is neither.
  bool FillWindow(uint32_t position, uint32_t count);
  uint32_t RecordPosition(int32_t record) const;
  const FieldDescriptor* Field(uint16_t number) const;
  // The by-name lookup with the type check ('\0': any type); Error on failure.
  const FieldDescriptor* TypedField(std::string_view name, char type);
  std::string FieldText(const FieldDescriptor& field) const;
  void StoreText(const FieldDescriptor& field, std::string_view text);
  std::string DisplayText(const FieldDescriptor& field) const;
  void StoreDisplayText(const FieldDescriptor& field, std::string_view text);
  bool Lock(uint32_t start, uint32_t length);
  void MarkAndWriteCurrent(uint8_t flag);

  std::array<uint8_t, dbf::kFileHeaderSize> header_{};
  TableState state_ = TableState::kClosed;
  int32_t recordCount_ = 0;
  uint16_t headerLength_ = 0;
  uint16_t recordLength_ = 0;
  uint16_t fieldCount_ = 0;
  bool currentDeleted_ = false;
  std::vector<FieldDescriptor> descriptors_;
  int32_t currentRecord_ = 0;
  std::vector<uint8_t> recordBuffer_;
  bool atEnd_ = false;
  bool atStart_ = false;
  uint8_t version_ = 0;
  bool fileLocked_ = false;
  uint16_t lockCount_ = 0;
  bool hasMemo_ = false;
  const FieldDescriptor* lastField_ = nullptr;
  uint16_t indexKind_ = 0;
  int16_t orderNumber_ = -1;
  TableIndex* controlling_ = nullptr;
  std::array<std::unique_ptr<TableIndex>, kMaxIndexSlots + 1> indexes_;  // slot 0 unused
  std::unique_ptr<TableMemo> memo_;
  // The read-ahead window: the file's bytes windowStart_ .. windowStart_ + windowSpan_ - 1 as
  // they were when Storage().fileChanges was windowChanges_; the first windowFill_ of them
  // exist, the rest lies past the end of the file. Any write of this process makes it stale.
  int64_t windowStart_ = -1;
  uint32_t windowSpan_ = 0;
  uint32_t windowFill_ = 0;
  uint64_t windowChanges_ = 0;
  const uint8_t* windowData_ = nullptr;
  // Where the last record-area read began and ended and the file changes it saw, to tell a
  // scan from single reads and from reads between writes; the size of the next window of a
  // scan (it grows with every window the scan reads).
  int64_t lastReadStart_ = -1;
  int64_t lastReadEnd_ = -1;
  uint64_t lastReadChanges_ = 0;
  uint32_t scanWindowSize_ = 0;
  // Reads of scans go through the window (not in network sessions, whose files other
  // processes write).
  bool scanAheadAllowed_ = false;
  std::vector<uint8_t> scanAhead_;
  std::vector<uint8_t> readAhead_;
  uint16_t recordsPerBuffer_ = 0;
  uint32_t bufferSize_ = 0;
  bool buffering_ = false;
  bool found_ = false;
  std::string alias_;
  FilterProc filter_;
  KeyProc keyProc_;
  KeyValueProc keyValueProc_;
  bool tableDone_ = false;
  bool deferHeader_ = false;
  bool headerPending_ = false;  // an append left the header unwritten
  FileCoordination* coordination_ = nullptr;
  int readDepth_ = 0;
};

// The header's date bytes for a date: year - 1900, month, day.
void EncodeUpdateDate(uint8_t* header, int year, int month, int day);
// Today's local date as year, month and day.
void Today(int* year, int* month, int* day);

}  // namespace k8
