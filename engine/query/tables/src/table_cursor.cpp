/*
 * Moves through one table's data file and its index files, and finds rows by key. Open comes
 * first, then OpenIndexes, which fills the slots that key searches and order changes look up and
 * enlists the file in the session's transactions. Navigate steps along the current order or, where
 * the restriction offers a key, through KeySearch, and goes on until the restriction's condition
 * holds. The owning instance supplies the bindings for conditions and for saved column values.
 */
#include "query/table_cursor.h"

#include <algorithm>

#include "catalog/catalog.h"
#include "catalog/catalog_opening.h"
#include "catalog/names.h"
#include "catalog/table_files.h"
#include "frame/warnings.h"
#include "query/table_fields.h"
#include "query/folded_key.h"
#include "query/table_instance.h"
#include "query/table_keys.h"
#include "query/table_navigation.h"
#include "query/value_access.h"
#include "query/value_text.h"
#include "storage/file_names.h"
#include "storage/journal_session.h"
#include "storage/index_files.h"
#include "storage/redo_journal.h"
#include "storage/redo_placement.h"
#include "storage/table_file.h"
#include "query/table_failures.h"
#include "table_maintenance_copies.h"

namespace k8::query {
namespace {

// The index files of the table's indexes in list order, comma-separated, without extensions.
std::string IndexFileNames(const catalog::TableDefinition& table) {
  std::string names;
  // OpenIndexes cuts the list at the same count, so the place of a name here agrees with the slot
  // of its index.
  const size_t count = std::min<size_t>(table.indexes.size(), kMaxIndexSlots);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) names += ',';
    names += WithoutExtension(catalog::IndexFilePath(table, table.indexes[i]->number));
  }
  return names;
}

// A column whose text is its field's bytes (Character, Numeric, AutoKey, Binary) must have the
// field's width: the text length calls answer the column's width, and callers size their
// buffers by it. A damaged catalog (or a file changed behind it) is refused instead.
bool FieldsFitColumns(Session& session, const catalog::TableDefinition& table, DbfTable& file) {
  using catalog::ColumnType;
  for (const catalog::Column* column : table.columns) {
    const ColumnType type = column->Type();
    const bool byWidth = type == ColumnType::kCharacter || type == ColumnType::kNumeric ||
                         type == ColumnType::kAutoKey || type == ColumnType::kBinary;
    if (!byWidth) continue;
    const FieldDescriptor* field = file.FindField(FieldNameOf(*column));
    if (field == nullptr || field->width != column->DisplayWidth()) {
      AddMessage(session, "Table " + InQuotes(table.name) + " - the column " +
                              InQuotes(column->Name()) +
                              " does not agree with its field in the data file.");
      return false;
    }
  }
  return true;
}

bool MovesForward(NavigationMode mode) {
  return mode == NavigationMode::kFirst || mode == NavigationMode::kNext;
}

}  // namespace

TableCursor::TableCursor(const catalog::TableDefinition& table) : table_(table) {}

// The session is looked up by handle; when none is found, CloseDataFile gets nullptr and closes
// the file without it.
TableCursor::~TableCursor() { CloseDataFile(FindSession(user_)); }

// The cached field descriptors come from the data file, so they are dropped with it. An enlisted
// file is closed through its session; one that was not enlisted, or has no session left, is closed
// directly.
void TableCursor::CloseDataFile(Session* session) {
  fields_.clear();
  if (!dataFile_) return;
  if (enlisted_ && session != nullptr) {
    CloseEnlistedTableFile(*session, dataFile_);
  } else {
    CloseTableFile(dataFile_);
  }
  enlisted_ = false;
}

bool TableCursor::HasBinaryData() const {
  return std::any_of(table_.columns.begin(), table_.columns.end(), [](const catalog::Column* c) {
    return c->Type() == catalog::ColumnType::kAutoKey || c->Type() == catalog::ColumnType::kBinary;
  });
}

// Looks a field up by name once per column and remembers the answer, a null one included, until
// the data file closes.
const FieldDescriptor* TableCursor::FieldOf(const catalog::Column& column) {
  if (!dataFile_) return nullptr;
  for (const auto& [known, field] : fields_) {
    if (known == &column) return field;
  }
  const FieldDescriptor* field = dataFile_->FindField(FieldNameOf(column));
  fields_.emplace_back(&column, field);
  return field;
}

// The copy gets the table and its own clone of the restriction but no open file or owner, so it
// needs Open and OpenIndexes before it can move.
std::unique_ptr<Cursor> TableCursor::Clone() const {
  auto copy = std::make_unique<TableCursor>(table_);
  copy->SetRestriction(restriction_.Clone());
  return copy;
}

TableCursor* TableCursor::CursorForTable(const catalog::TableDefinition& table) {
  return &table == &table_ ? this : nullptr;
}

size_t TableCursor::ReferenceSize() const {
  return table_.primaryKeyIndex ? KeyValueWidth(*table_.primaryKeyIndex) : 0;
}

// The return value tells whether the move worked, and found whether it ended on a record; running
// off the file is a success with found false.
bool TableCursor::MoveDataFile(NavigationMode mode, bool* found) {
  DbfTable& file = *dataFile_;
  bool moved = false;
  switch (mode) {
    case NavigationMode::kFirst:
      moved = GoTop(file);
      break;
    case NavigationMode::kLast:
      moved = GoBottom(file);
      break;
    case NavigationMode::kNext:
      moved = Skip(file, 1);
      break;
    case NavigationMode::kPrevious:
      moved = Skip(file, -1);
      break;
  }
  if (!moved) return false;
  *found = MovesForward(mode) ? !AtEnd(file) : !AtStart(file);
  return true;
}

// With a restriction that seeks for this order, a step is a key search that stays among the
// matching keys; otherwise it is a plain move and the condition alone filters.
bool TableCursor::Step(Session& session, const catalog::Index* order, NavigationMode mode,
                       bool* found) {
  if (restriction_.SeeksFor(order)) {
    return KeySearch(session, mode, restriction_.Key(), *restriction_.index, true, found);
  }
  return MoveDataFile(mode, found);
}

// found turns true only after the whole loop, so a failed lock, step or condition leaves it false.
bool TableCursor::Navigate(Session& session, const catalog::Index* order, NavigationMode mode,
                           bool* found) {
  *found = false;
  noCurrentRow_ = false;
  if (!dataFile_) {
    InternalFailure(session, failure::kMoveWithoutDataFile);
    return false;
  }
  bool onRow = false;
  if (!Step(session, order, mode, &onRow)) return false;
  if (onRow && !LockFoundRow(session, *this)) return false;
  // Rows after the first are reached with the continuing mode; repeating kFirst or kLast would
  // land on the same rejected row again.
  const NavigationMode onward = ContinuationOf(mode);
  while (onRow && restriction_.HasCondition()) {
    // The condition reads its values through the owner's bindings, so a cursor with a condition
    // must belong to an instance.
    if (owner_ == nullptr) {
      InternalFailure(session, failure::kRestrictionWithoutOwner);
      return false;
    }
    bool satisfied = false;
    if (!restriction_.condition->Evaluate(session, *owner_, &satisfied)) {
      AddMessage(session, "Error evaluating condition.");
      return false;
    }
    if (satisfied) break;
    if (!Step(session, order, onward, &onRow)) return false;
    if (onRow && !LockFoundRow(session, *this)) return false;
  }
  *found = onRow;
  return true;
}

// Builds the key from the current record and compares bytes exactly, so a partial key fits:
// "SMITH" begins with "SMI" but not with "Smi".
bool TableCursor::CurrentKeyBegins(Session& session, const catalog::Index& index,
                                   std::string_view key, bool* begins) {
  std::string value;
  if (!BuildKeyValue(session, *dataFile_, index, &value)) return false;
  *begins = std::string_view(value).substr(0, key.size()) == key && value.size() >= key.size();
  return true;
}

// Only positions the file; kNext and kPrevious do not look at key at all. A seek may stop on
// another key or past the end, so the caller must test the record reached.
bool TableCursor::SeekMode(NavigationMode mode, std::string_view key) {
  DbfTable& file = *dataFile_;
  bool equal = false;
  switch (mode) {
    case NavigationMode::kFirst:
      if (!SeekKey(file, key, &equal)) return false;
      // The seek may stop on a deleted record with the key; live records with the same key
      // follow it in index order.
      if (!AtEnd(file) && IsDeleted(file)) return Skip(file, 1);
      return true;
    case NavigationMode::kLast: {
      // Seek past every key that begins with key, then step back one entry. When nothing lies
      // past them (or key cannot be raised), the last entry is the one.
      if (key.empty() || static_cast<unsigned char>(key.back()) == 0xFF) return GoBottom(file);
      std::string beyond(key);
      // For "AB" the seek goes to "AC", and the entry before that is the last one beginning with
      // "AB", if there is one.
      beyond.back() = static_cast<char>(static_cast<unsigned char>(beyond.back()) + 1);
      if (!SeekKey(file, beyond, &equal)) return false;
      return AtEnd(file) ? GoBottom(file) : Skip(file, -1);
    }
    case NavigationMode::kNext:
      return Skip(file, 1);
    case NavigationMode::kPrevious:
      return Skip(file, -1);
  }
  return false;
}

// RaisedPrefix carries past trailing 0xFF bytes, and the step back from the raised key gives the
// last entry below it. Whether that entry begins with prefix is left for the caller to check.
bool TableCursor::SeekLastBeginning(std::string_view prefix) {
  DbfTable& file = *dataFile_;
  const std::optional<std::string> beyond = RaisedPrefix(prefix);
  if (!beyond) return GoBottom(file);
  bool equal = false;
  if (!SeekKey(file, *beyond, &equal)) return false;
  return AtEnd(file) ? GoBottom(file) : Skip(file, -1);
}

// Finds keys that begin with pattern in either case by leaping between its variants. With pattern
// "ab" and the keys "AB1", "AC" and "aB2", a kNext from "AB1" reaches "AC", which does not match;
// NextFoldedCandidate gives "Ab", and the seek to that lands on "aB2". The result is false only
// when a move or a key build fails; no match is true with onRow false.
bool TableCursor::FoldedSearch(Session& session, NavigationMode mode, std::string_view pattern,
                               const catalog::Index& index, bool* onRow) {
  *onRow = false;
  DbfTable& file = *dataFile_;
  const bool forward = MovesForward(mode);
  bool ok = false;
  switch (mode) {
    case NavigationMode::kFirst:
      // Forward starts at the all-capitals variant, the lowest in byte order; backward starts at
      // the last key of the all-small one, the highest.
      ok = SeekMode(mode, LowestVariant(pattern));
      break;
    case NavigationMode::kLast:
      ok = SeekLastBeginning(HighestVariant(pattern));
      break;
    case NavigationMode::kNext:
    case NavigationMode::kPrevious:
      ok = SeekMode(mode, pattern);
      break;
  }
  // Each seek lands strictly beyond the entry before it, so the loop ends.
  while (ok) {
    const bool inside = forward ? !AtEnd(file) : !AtStart(file);
    if (!inside || IsDeleted(file)) return true;
    std::string value;
    if (!BuildKeyValue(session, file, index, &value)) return false;
    if (FoldedKeyBegins(value, pattern)) {
      *onRow = true;
      return true;
    }
    const std::optional<std::string> target =
        forward ? NextFoldedCandidate(value, pattern) : PreviousFoldedCandidate(value, pattern);
    if (!target) return true;
    ok = forward ? SeekMode(NavigationMode::kFirst, *target) : SeekLastBeginning(*target);
  }
  return false;
}

// Runs one search in the given index, whatever order is active. With slot 1 active and the index
// in slot 3, the file is switched to 3, searched and switched back to 1. A key not found is a
// success with found false.
bool TableCursor::KeySearch(Session& session, NavigationMode mode, SearchKey searchKey,
                            const catalog::Index& index, bool checkLock, bool* found) {
  const std::string_view key = searchKey.text;
  *found = false;
  noCurrentRow_ = false;
  if (!dataFile_) {
    InternalFailure(session, failure::kMoveWithoutDataFile);
    return false;
  }
  const int slot = SlotOf(index);
  const bool ofTable =
      std::find(table_.indexes.begin(), table_.indexes.end(), &index) != table_.indexes.end();
  if (slot == 0 || !ofTable) {
    InternalFailure(session, failure::kSearchIndexNotOfTable);
    return false;
  }
  DbfTable& file = *dataFile_;
  const int16_t previous = file.orderNumber();
  const bool switched = previous != slot;
  if (switched && !k8::SetOrder(file, slot)) return false;

  bool ok = true;
  bool onRow = false;
  if (searchKey.foldsCase) {
    ok = FoldedSearch(session, mode, key, index, &onRow);
  } else if ((ok = SeekMode(mode, key))) {
    const bool inside = MovesForward(mode) ? !AtEnd(file) : !AtStart(file);
    bool begins = false;
    // Reaching a record is not yet a match, since SeekMode may have stopped on a neighbouring key.
    if (inside && !IsDeleted(file)) ok = CurrentKeyBegins(session, index, key, &begins);
    onRow = ok && inside && !IsDeleted(file) && begins;
  }
  if (ok && onRow && checkLock) ok = LockFoundRow(session, *this);
  if (ok && onRow && owner_ != nullptr) ok = RefreshCurrentKey(session, *owner_);
  // The order is put back even after a failed search, so that later moves do not follow the
  // searched index.
  if (switched && previous >= 0 && !k8::SetOrder(file, previous)) ok = false;
  *found = ok && onRow;
  return ok;
}

// Takes this cursor's part off the front of reference and leaves the rest to the caller: with a
// key width of 4 and 10 bytes given, it searches with 4 and leaves 6. A shorter reference is used
// whole, as a partial key.
bool TableCursor::FindByReference(Session& session, std::string_view* reference, bool* found) {
  *found = false;
  const size_t size = std::min(ReferenceSize(), reference->size());
  const std::string_view part = reference->substr(0, size);
  reference->remove_prefix(size);
  if (table_.primaryKeyIndex == nullptr) {
    InternalFailure(session, failure::kSearchIndexNotOfTable);
    return false;
  }
  return KeySearch(session, NavigationMode::kFirst, part, *table_.primaryKeyIndex, true, found);
}

bool TableCursor::Open(Session& session, uint8_t openMode) {
  if (dataFile_) return true;
  // Kept so that the destructor, which gets no session, can find it again.
  user_ = session.ownHandle;
  dataFile_ = OpenTableFile(session.ownHandle, catalog::DataFilePath(table_), catalog::IndexKindOf(table_),
                            openMode);
  if (dataFile_ == nullptr) return false;
  if (!FieldsFitColumns(session, table_, *dataFile_)) {
    CloseDataFile(&session);
    return false;
  }
  return true;
}

bool TableCursor::OpenIndexes(Session& session) {
  if (!dataFile_) {
    InternalFailure(session, failure::kOrderWithoutDataFile);
    return false;
  }
  slots_.clear();
  orderPosition_ = 0;
  const std::string names = IndexFileNames(table_);
  if (!names.empty() && !k8::OpenIndexes(*dataFile_, names)) return false;
  // Index n of the list is in slot n.
  const size_t open = std::min<size_t>(table_.indexes.size(), kMaxIndexSlots);
  // Indexes past kMaxIndexSlots get no slot, so SetOrder and KeySearch refuse them.
  slots_.assign(table_.indexes.begin(), table_.indexes.begin() + static_cast<ptrdiff_t>(open));
  if (table_.primaryKeyIndex == nullptr) {
    AddMessage(session, "Attempt to set index order to zero.");
    return false;
  }
  if (!SetOrder(session, *table_.primaryKeyIndex)) return false;
  // From now on the data file and its index files take part in the session's transactions.
  enlisted_ = true;
  // Its commits save their pieces first in the redo journal beside its catalog.
  const std::string redoJournal =
      table_.catalog != nullptr ? RedoJournalPath(table_.catalog->FilePath()) : std::string();
  return EnlistTableFile(session, *dataFile_, redoJournal,
                         table_.catalog != nullptr ? table_.catalog->FilePath() : std::string());
}

void TableCursor::Close(Session& session) {
  CloseDataFile(&session);
  binaryFile_.reset();
  slots_.clear();
  orderPosition_ = 0;
  restriction_ = IndexedCondition();
}

// Slots count from 1, as the file's order numbers do, which leaves 0 to mean that the index has
// none.
int TableCursor::SlotOf(const catalog::Index& index) const {
  auto at = std::find(slots_.begin(), slots_.end(), &index);
  return at == slots_.end() ? 0 : static_cast<int>(at - slots_.begin()) + 1;
}

bool TableCursor::SetOrder(Session& session, const catalog::Index& index) {
  if (!dataFile_) {
    InternalFailure(session, failure::kOrderWithoutDataFile);
    return false;
  }
  const int slot = SlotOf(index);
  auto inList = std::find(table_.indexes.begin(), table_.indexes.end(), &index);
  if (slot == 0 || inList == table_.indexes.end()) {
    InternalFailure(session, failure::kOrderIndexNotOfTable);
    return false;
  }
  if (!k8::SetOrder(*dataFile_, slot)) return false;
  // The place in the table's index list, from 1, recorded only once the file has taken the order.
  orderPosition_ = static_cast<int16_t>(inList - table_.indexes.begin() + 1);
  return true;
}

// Without a primary key or an open file the key is empty and the call still succeeds, so success
// does not prove that there is a key.
bool TableCursor::PrimaryKeyValue(Session& session, std::string* key) {
  key->clear();
  if (table_.primaryKeyIndex == nullptr || !dataFile_) return true;
  return BuildKeyValue(session, *dataFile_, *table_.primaryKeyIndex, key);
}

// Appends, so that references can be laid end to end; FindByReference takes its part off the front
// again.
bool TableCursor::MakeReference(Session& session, std::string* reference) {
  std::string key;
  if (!PrimaryKeyValue(session, &key)) return false;
  *reference += key;
  return true;
}

bool TableCursor::HoldForTransaction(Session& session, bool on) {
  return !dataFile_ || SetJournalMode(session, *dataFile_, on);
}

bool TableCursor::Maintain(Session& session, Maintenance what) {
  if (!dataFile_) return true;
  const std::string record =
      table_.catalog != nullptr ? PlacementRecordPath(table_.catalog->FilePath()) : std::string();
  return MaintainThroughCopies(session, *dataFile_, record,
                               what == Maintenance::kPack ? TableWork::kPack : TableWork::kReindex);
}

// Keeps the current values of the columns this cursor serves in their bindings, for RestoreValues
// to write back. If one column fails, those before it stay saved.
bool TableCursor::SaveValues(Session& session) {
  if (owner_ == nullptr || !dataFile_) return true;
  for (ColumnBinding& binding : owner_->bindings) {
    if (binding.baseCursor != this) continue;
    std::string value;
    if (!SaveFieldValue(session, *dataFile_, *binding.column, &value)) return false;
    binding.bufferedValue = std::move(value);
  }
  return true;
}

bool TableCursor::RestoreValues(Session& session) {
  if (owner_ == nullptr || !dataFile_) return true;
  bool ok = true;
  for (ColumnBinding& binding : owner_->bindings) {
    if (binding.baseCursor != this || !binding.bufferedValue) continue;
    // After a first failure no more fields are written, but the remaining saved values are still
    // dropped.
    if (ok) ok = RestoreFieldValue(session, *dataFile_, *binding.column, *binding.bufferedValue);
    binding.bufferedValue.reset();
  }
  return ok;
}

bool TableCursor::PrepareBinaryFile(Session& session) {
  binaryFile_ = std::make_unique<BinaryFile>(session.ownHandle, catalog::DataFilePath(table_));
  // Tables without AutoKey or Binary columns get the object too, but its header is not read.
  return !HasBinaryData() || binaryFile_->ReadHeader();
}

bool TableCursor::OwnsIndex(const catalog::Index& index) const { return index.table == &table_; }

// Finds the index and key that lead from the current row to the other side of a foreign key. The
// name test comes first, so a table that refers to itself is taken as the parent. False can also
// mean that the link does not concern this table, and no message is added here for that.
bool TableCursor::LinkKey(Session& session, const catalog::ForeignKey& link,
                          const catalog::Index** index, std::string* key) {
  if (!dataFile_ || link.columns.empty()) return false;
  const catalog::TableDefinition& child = link.columns.front()->Table();
  if (catalog::EqualsNoCase(table_.name, link.referencedTable)) {
    // The parent's row: its children carry its primary-key value in the link's index.
    *index = link.supportingIndex;
    return PrimaryKeyValue(session, key);
  }
  if (&child != &table_ || link.supportingIndex == nullptr) return false;
  // A child's row: its parent is found through the parent's primary-key index, with as many of
  // the foreign key's columns as that index has.
  const catalog::TableDefinition* parent =
      catalog::FindTable(*table_.catalog, link.referencedTable);
  if (parent == nullptr || parent->primaryKeyIndex == nullptr) return false;
  *index = parent->primaryKeyIndex;
  // The column count comes from the parent's index: with three supporting columns and a parent key
  // of two, the count passed is two.
  return BuildKeyValue(session, *dataFile_, link.supportingIndex->columns,
                       parent->primaryKeyIndex->columns.size(), key);
}

}  // namespace k8::query
