// IndexFile: opening and creating, the position and its walks, updates and the node cache.
#include "storage/index_file.h"

#include <algorithm>
#include <cstring>

#include "frame/session.h"
#include "platform/msgbox.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"
#include "storage/file_versions.h"

namespace k8 {
namespace {

constexpr uint16_t kRecordSizeBytes = 1;
constexpr int16_t kBuildProgressCode = 2;

// Sessions of the network side share their files with other processes.
bool SoleWriterOwns(HANDLE16 user) {
  // A handle without a session counts as a sole writer. The constructor asks once and keeps the
  // answer in cacheAllowed_ for the life of the object.
  const Session* session = FindSession(user);
  return session == nullptr || TakesSingleUserClaim(*session);
}

}  // namespace

IndexFile::IndexFile(DbfTable& table, std::string_view fileName, uint8_t openMode,
                     size_t nodeSize)
    : PhysicalFile(fileName, openMode),
      table_(table),
      cache_(nodeSize),
      nodeSize_(nodeSize),
      normalCapacity_(kNodeCacheBytes / nodeSize),
      version_(FileVersionOf(fileName)),
      cachedVersion_(*version_),
      cacheAllowed_(SoleWriterOwns(userHandle())) {
  SetCapacityForUse();
}

IndexFile::~IndexFile() { IndexFile::Done(); }

void IndexFile::Done() {
  // Done can be called by the owner and runs again from the destructor; the flag turns the second
  // call into nothing.
  if (indexDone_) return;
  indexDone_ = true;
  if (IsOpen()) Commit();
  cache_.Clear();
  sort_.reset();
  PhysicalFile::Done();
}

void IndexFile::OpenExisting(std::string_view nameWithoutExtension) {
  SetWriteThrough(write_through::kEveryWrite);
  if (exists()) {
    Open(kRecordSizeBytes);
    if (error() == file_error::kOk && ReadHeader()) {
      TakeHeaderFields();
      headerRead_ = true;
    }
    ClearPosition();
  } else {
    Error(index_error::kMissingFile, index_error::kAtOpen);
  }
  alias_ = IndexAlias(nameWithoutExtension);
  // The expression comes from the header, so parsing has to follow TakeHeaderFields. CheckHeader
  // compares the header with the definition and therefore comes last, and only when a header was
  // really read.
  table_.ParseKeyExpression(keyExpression_, definition_);
  keyType_ = definition_.keyType;
  if (headerRead_ && !CheckHeader()) ReportDamage(index_error::kAtHeader);
}

bool IndexFile::CreateEmpty(std::string_view nameWithoutExtension) {
  SetWriteThrough(write_through::kEveryWrite);
  Create(kRecordSizeBytes);
  alias_ = IndexAlias(nameWithoutExtension);
  // A file of this name made again: what anyone kept of the old one is gone.
  NoteRewritten();
  return error() == file_error::kOk;
}

bool IndexFile::ReadHeader() {
  ReadAt(0, HeaderBytes(), static_cast<uint32_t>(HeaderSize()));
  if (error() != file_error::kOk) return false;
  // A file shorter than its header gives an all-zero image instead of a mix of file bytes and
  // whatever the buffer held. The result is still true; judging the fields is left to CheckHeader.
  if (lastTransferCount() < HeaderSize()) std::fill_n(HeaderBytes(), HeaderSize(), uint8_t{0});
  return true;
}

void IndexFile::TakeExpression(size_t offset, size_t limit) {
  const char* text = reinterpret_cast<const char*>(HeaderBytes() + offset);
  size_t length = 0;
  while (length < limit && text[length] != '\0') ++length;
  keyExpression_ = std::string(TrimSpaces(std::string_view(text, length)));
}

void IndexFile::PutExpression(size_t offset, size_t area, std::string_view expression) {
  // The last byte of the area is never written, so area must be at least 1. With an area of 10, an
  // expression of 12 characters is cut to 9, and keyExpression_ takes the same cut text so that
  // memory and header agree.
  size_t length = std::min(expression.size(), area - 1);
  if (length > 0) std::memcpy(HeaderBytes() + offset, expression.data(), length);
  keyExpression_ = std::string(TrimSpaces(expression.substr(0, length)));
}

void IndexFile::Empty() {
  NoteRewritten();
  ClearError();
  uint8_t writeThrough = writeThroughMode();
  SetWriteThrough(write_through::kNone);
  EmptyPath();
  ReadAt(0, HeaderBytes(), static_cast<uint32_t>(HeaderSize()));  // an unopened file fails
  // A failed or short read leaves the file as it is: only an index with a complete header is
  // reset.
  if (error() == file_error::kOk && lastTransferCount() == HeaderSize()) {
    TakeHeaderFields();
    ResetToEmpty();
  }
  SetWriteThrough(writeThrough);
  if (error() == file_error::kOk && writeThrough == write_through::kEveryWrite) Flush();
}

// ---- The position ----

void IndexFile::ReportDamage(uint16_t location) {
  if (!damaged_) {
    damaged_ = true;
    Error(index_error::kDamaged, location);
  }
  // Each operation starts by clearing the error, so the code is set again on every report, while
  // the box belongs to the first one.
  SetErrorCode(index_error::kDamaged);
  EmptyPath();
}

void IndexFile::ClearPosition() {
  currentKey_.clear();
  currentRecord_ = 0;
  atStart_ = atEnd_ = false;
  EmptyPath();
}

void IndexFile::TakeEntry() {
  currentKey_.assign(EntryKey());
  currentRecord_ = EntryRecord();
}

bool IndexFile::PositionedOn(int32_t record) const {
  // No Revalidate happens here, so the version is compared directly: after a write by someone else
  // the answer is false, even if the path still seems to fit.
  return record > 0 && currentRecord_ == record && *version_ == cachedVersion_ && OnEntry() &&
         !atEnd_ && !atStart_;
}

int32_t IndexFile::Move(int32_t code) {
  ClearError();
  // This has to precede the movement. It may drop the path and reread the header, after which a
  // step regains its place from the current key and record.
  Revalidate();
  switch (code) {
    case move_code::kFirst:
      return MoveEnd(true);
    case move_code::kLast:
      return MoveEnd(false);
    case move_code::kNext:
      return MoveStep(true);
    case move_code::kPrevious:
      return MoveStep(false);
    case move_code::kSearchStop:
      return MoveToSearchStop();
    default:
      return 0;
  }
}

int32_t IndexFile::MoveStep(bool forward) {
  atStart_ = atEnd_ = false;
  // Without a current record, both directions go to the first entry.
  if (currentRecord_ == 0) return MoveEnd(true);
  // An empty path is what an update or a resynchronization leaves. The regained state tells the
  // step whether it starts from the record's entry or from the gap where the entry was.
  Regained state = HasPath() ? Regained::kOnEntry : RegainPosition();
  bool moved = StepFromRegained(
      state, forward, [this](bool ahead) { return ahead ? StepForward() : StepBackward(); },
      [this] { return HasPath(); }, [this] { TakeEntry(); }, &atStart_, &atEnd_);
  if (!moved) return 0;
  TakeEntry();
  return currentRecord_;
}

bool IndexFile::FindRecord(int32_t record) {
  ClearError();
  Revalidate();
  if (currentRecord_ == record && HoldsPosition()) return true;
  return WalkToRecord(record);
}

bool IndexFile::WalkToRecord(int32_t record) {
  // Zero with no entry under the path means there is nothing to walk.
  if (MoveEnd(true) == 0 && !OnEntry()) return false;
  for (;;) {
    if (EntryRecord() == record) {
      atStart_ = atEnd_ = false;
      return true;
    }
    if (!StepForward()) {
      // StepForward fails both at the end and on damage. ReportDamage empties the path, so only a
      // remaining path means that the end was reached.
      if (HasPath()) atEnd_ = true;
      return false;
    }
    TakeEntry();
  }
}

bool IndexFile::LocateRecord(int32_t record, bool useHint) {
  if (currentRecord_ == record && HoldsPosition()) return true;
  if (useHint) {
    // The entry lies among the entries of its old key, in insertion order.
    std::string key = std::move(hintKey_);
    if (FindStored(key) != 0) {
      for (;;) {
        // If records 3, 7 and 9 share the old key and the search lands on 3, finding 9 takes two
        // steps instead of a walk from the first entry. The first different key ends the attempt.
        if (EntryRecord() == record) {
          atStart_ = atEnd_ = false;
          return true;
        }
        if (!StepForward()) break;
        TakeEntry();
        if (CompareSearch(EntryKey(), key) != 0) break;
      }
    }
    if (damaged_ || error() != file_error::kOk) return false;
  }
  // Not where its old key says (the index does not match the table): the walk decides.
  return WalkToRecord(record);
}

// ---- Updating ----

void IndexFile::UpdateFromRecord(int32_t record, const KeyDefinition& definition, bool add) {
  UpdateKey(table_.KeyValue(definition), add, record);
}

void IndexFile::UpdateFromRecord(int32_t record, bool add) {
  UpdateFromRecord(record, definition_, add);
}

void IndexFile::BeforeReplace(int32_t record) {
  // Cleared first, so that an early return or a key that cannot be computed leaves no hint from an
  // earlier record.
  hintRecord_ = 0;
  if (!usable()) return;
  // The old record is still in the file: its key, computed as the table computes keys, is the
  // key the index holds for it.
  std::string value;
  if (table_.KeyValueInFile(record, definition_, &value)) {
    hintKey_ = QuietStoredKey(value);
    hintRecord_ = record;
  }
}

void IndexFile::UpdateKey(std::string_view key, bool add, int32_t record) {
  ClearError();
  // A hint serves one update only. It is taken and cleared before the damage test, so it cannot
  // reach a later update.
  int32_t hinted = hintRecord_;
  hintRecord_ = 0;
  if (damaged_) {
    SetErrorCode(index_error::kDamaged);
    return;
  }
  Revalidate();
  // Locating, deleting and inserting all move the current key and record, so the caller's position
  // is saved before them.
  std::string savedKey = currentKey_;
  int32_t savedRecord = currentRecord_;
  std::string stored = StoredKey(key, true);
  // One flush at the end of the update instead of one per written node.
  uint8_t writeThrough = writeThroughMode();
  SetWriteThrough(write_through::kNone);
  dirty_ = false;
  headerChanged_ = false;
  // An add always inserts. A replace that finds its entry does nothing if the stored key is the
  // same; otherwise it deletes the entry and then inserts, so "ABC" to "ABD" is both steps. If the
  // delete fails, the insert is dropped, which avoids a second entry for the record. A record that
  // is not found is inserted only where InsertsMissingRecord allows it.
  bool insert = add;
  if (!add && LocateRecord(record, hinted == record)) {
    insert = EntryKey() != std::string_view(stored);
    if (insert) insert = DeleteCurrent();
  } else if (!add && InsertsMissingRecord()) {
    insert = !damaged_ && error() == file_error::kOk;
  }
  bool inserted = insert && InsertStored(stored, record);
  // The position is put back (the next movement finds it again by key). An NDX replace that
  // changed nothing stays on the record.
  if (inserted || InsertsMissingRecord()) {
    currentKey_ = std::move(savedKey);
    currentRecord_ = savedRecord;
    EmptyPath();
  }
  if (headerChanged_ && error() == file_error::kOk && !WriteHeaderAfterUpdate()) {
    platform::MessageBox(0, kIndexingFaultText, kIndexingFaultCaption,
                         platform::MB_TASKMODAL | platform::MB_ICONSTOP);
    damaged_ = true;  // the index is unusable from here on
  }
  if (dirty_) NoteOwnWrite();
  SetWriteThrough(writeThrough);
  if (dirty_ && writeThrough == write_through::kEveryWrite) Flush();
}

// ---- Builds ----

void IndexFile::StartSort(uint16_t keyLength, SortOrder order) {
  std::string directory(DirectoryPart(fileName()));
  sort_ = std::make_unique<KeySort>(keyLength, order, SortKind(), std::move(directory),
                                    sortMemoryLimit_);
}

void IndexFile::BuildProgress(int32_t count) {
  table_.Progress(ProgressStage::kStep, kBuildProgressCode, count);
}

// ---- The node cache ----

void IndexFile::SetCapacityForUse() {
  // The larger value is taken, so holding nodes never shrinks a capacity that was set higher
  // through SetNodeCacheCapacity.
  cache_.SetCapacity(holdNodes_ ? std::max(normalCapacity_, kHeldNodeBytes / nodeSize_)
                                : normalCapacity_);
}

void IndexFile::SetNodeCacheCapacity(size_t nodes) {
  normalCapacity_ = nodes;
  SetCapacityForUse();
}

void IndexFile::HoldNodes(bool hold) {
  holdNodes_ = hold;
  // KeepNode stores nothing while the cache is off. Images left in it would miss those writes and
  // be stale once it is on again.
  if (!CacheOn()) cache_.Clear();
  SetCapacityForUse();
}

void IndexFile::Revalidate() {
  const FileJournal* view = InJournal() ? journal() : nullptr;
  // Both must match: the version changes when the file is written, the view when the index enters
  // or leaves a journal. Either one can make cached nodes and the path wrong.
  if (*version_ == cachedVersion_ && view == cachedView_) return;
  Resynchronize();
}

void IndexFile::Resynchronize() {
  cache_.Clear();
  cachedVersion_ = *version_;
  cachedView_ = InJournal() ? journal() : nullptr;
  if (!usable()) return;
  // Only the path goes; the current key and record stay, so the next step can find its place
  // again. The header is reread because the root may have changed.
  EmptyPath();
  if (ReadHeader()) TakeHeaderFields();
}

void IndexFile::Reload() { Resynchronize(); }

const uint8_t* IndexFile::CachedNode(uint32_t address) {
  return CacheOn() ? cache_.Find(address) : nullptr;
}

void IndexFile::KeepNode(uint32_t address, const uint8_t* image) {
  if (CacheOn()) cache_.Put(address, image);
}

void IndexFile::NoteOwnWrite() {
  // A version that moved since it was last noted means another writer. The images must go before
  // the new number hides that: with 4 noted and 5 found, the cache is cleared and both become 6.
  if (*version_ != cachedVersion_) cache_.Clear();
  cachedVersion_ = ++*version_;
}

void IndexFile::NoteRewritten() {
  cache_.Clear();
  // Raising the shared number makes other holders of this file see a difference at their next
  // Revalidate and drop what they kept.
  cachedVersion_ = ++*version_;
  cachedView_ = InJournal() ? journal() : nullptr;
}

}  // namespace k8
