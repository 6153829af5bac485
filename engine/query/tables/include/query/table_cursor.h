// The table cursor: one base table's data file with its index files, and the restriction of a
// RESTRICT applied directly to the table.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "query/cursor.h"
#include "query/table_network.h"
#include "storage/binary_file.h"
#include "storage/dbf_table.h"

namespace k8::query {

class TableCursor final : public Cursor {
 public:
  explicit TableCursor(const catalog::TableDefinition& table);
  ~TableCursor() override;

  std::unique_ptr<Cursor> Clone() const override;
  void SetOwner(TableInstance* owner) override { owner_ = owner; }
  TableCursor* CursorForTable(const catalog::TableDefinition& table) override;
  const catalog::TableDefinition* Definition() const override { return &table_; }
  size_t ReferenceSize() const override;
  bool Navigate(Session& session, const catalog::Index* order, NavigationMode mode,
                bool* found) override;
  bool FindByReference(Session& session, std::string_view* reference, bool* found) override;
  bool KeySearch(Session& session, NavigationMode mode, SearchKey key,
                 const catalog::Index& index, bool checkLock, bool* found) override;
  bool Open(Session& session, uint8_t openMode) override;
  bool OpenIndexes(Session& session) override;
  void Close(Session& session) override;
  bool HoldForTransaction(Session& session, bool on) override;
  bool Maintain(Session& session, Maintenance what) override;
  bool SaveValues(Session& session) override;
  bool RestoreValues(Session& session) override;
  bool MakeReference(Session& session, std::string* reference) override;
  bool PrepareBinaryFile(Session& session) override;
  bool OwnsIndex(const catalog::Index& index) const override;
  bool LinkKey(Session& session, const catalog::ForeignKey& link, const catalog::Index** index,
               std::string* key) override;

  const catalog::TableDefinition& table() const { return table_; }
  TableInstance* owner() const { return owner_; }
  // The open data file, nullptr while closed.
  DbfTable* dataFile() const { return dataFile_.get(); }
  // The table's binary-data file (AutoKey counter, Binary values), named once the cursor has
  // been opened; nullptr before.
  BinaryFile* binaryFile() const { return binaryFile_.get(); }
  // Whether the table has an AutoKey or a Binary column (and so a binary-data file).
  bool HasBinaryData() const;
  // The open data file's field of a column of the table, as the data file finds it by the
  // column's field name, looked up once per opening; nullptr without a data file or field.
  const FieldDescriptor* FieldOf(const catalog::Column& column);

  // Makes index order the data file (internal failure 32 without a data file, 33 for an index
  // that is not one of the table's open indexes).
  bool SetOrder(Session& session, const catalog::Index& index);
  // 1-based position of the index that orders the data file, 0 for none.
  int16_t orderPosition() const { return orderPosition_; }
  // The index file slot of an index of this table, 0 when it is not open.
  int SlotOf(const catalog::Index& index) const;
  // The primary-key value of the row in the record buffer.
  bool PrimaryKeyValue(Session& session, std::string* key);

  // The network locks the cursor holds (query/table_network.h).
  CursorLocks& networkLocks() { return locks_; }

  // Set while an outer join has no partner row here: every column reads as its default.
  bool noCurrentRow() const { return noCurrentRow_; }
  void SetNoCurrentRow(bool none) { noCurrentRow_ = none; }

 private:
  // One step of plain navigation through the data file; found as the file's flags say.
  bool MoveDataFile(NavigationMode mode, bool* found);
  bool Step(Session& session, const catalog::Index* order, NavigationMode mode, bool* found);
  bool SeekMode(NavigationMode mode, std::string_view key);
  // Positions on the last entry whose key begins with prefix (or the entry before them).
  bool SeekLastBeginning(std::string_view prefix);
  // A key search whose pattern's letters match either case: seeks from one case variant's run
  // of entries to the next. onRow: the current entry begins with a variant.
  bool FoldedSearch(Session& session, NavigationMode mode, std::string_view pattern,
                    const catalog::Index& index, bool* onRow);
  void CloseDataFile(Session* session);
  bool CurrentKeyBegins(Session& session, const catalog::Index& index, std::string_view key,
                        bool* begins);

  const catalog::TableDefinition& table_;
  TableInstance* owner_ = nullptr;
  std::unique_ptr<DbfTable> dataFile_;
  // The data file takes part in the session's transactions (from the opening of its indexes).
  bool enlisted_ = false;
  HANDLE16 user_ = 0;
  std::unique_ptr<BinaryFile> binaryFile_;
  std::vector<const catalog::Index*> slots_;  // index of slot n at [n - 1]
  // The fields FieldOf found in the open data file.
  std::vector<std::pair<const catalog::Column*, const FieldDescriptor*>> fields_;
  int16_t orderPosition_ = 0;
  bool noCurrentRow_ = false;
  CursorLocks locks_;
};

}  // namespace k8::query
