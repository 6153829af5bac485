/*
 * Records a series of file replacements on disk so that an interrupted one can be finished or
 * undone. The record is a header and a checksummed body of steps, each with two names and a flag.
 * An opening record is carried out by renaming, and its progress is read from which files exist,
 * not from the record. A pack record is carried out by copying each source over its target, which
 * can be repeated from the start as long as the sources remain.
 */
#include "storage/redo_placement.h"

#include <cstring>

#include "platform/dosfile.h"
#include "storage/byte_order.h"
#include "storage/file_names.h"
#include "storage/redo_journal.h"
#include "storage/redo_placement_format.h"
#include "redo_names.h"

namespace k8 {
namespace {

namespace dos = platform::dos;
using redo::AppendName;
using redo::ReadName;
using platform::DosError;
using platform::DosHandle;

constexpr uint32_t kCopyChunk = 64 * 1024;

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// A directory does not count as existing, and neither does a path whose attributes cannot be read.
bool Exists(const std::string& path) {
  uint8_t attributes = 0;
  return platform::DosGetAttributes(path, &attributes) == dos::kOk &&
         (attributes & platform::kAttrDirectory) == 0;
}

// Both halves are needed: before the rename an old file may already bear the target name, and then
// the source is still there.
bool Made(const PlacementRename& rename) { return !Exists(rename.from) && Exists(rename.to); }

bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes, bool* exists) {
  DosHandle handle = 0;
  *exists = platform::DosOpen(path, platform::kAccessRead | platform::kShareDenyNone, &handle) ==
            dos::kOk;
  // Here exists means that the file could be opened. It stays true when reading fails later, which
  // lets the caller tell a damaged record from an absent one.
  if (!*exists) return false;
  uint32_t size = 0;
  uint32_t done = 0;
  bool ok = platform::DosFileSize(handle, &size) == dos::kOk;
  if (ok) {
    bytes->resize(size);
    ok = platform::DosRead(handle, bytes->data(), size, &done) == dos::kOk && done == size;
  }
  platform::DosClose(handle);
  return ok;
}

bool Parse(const std::vector<uint8_t>& bytes, PlacementRecord* record) {
  // The size is tested first, since the header reads and the subtraction below need at least a
  // full header.
  if (bytes.size() < placement::kHeaderSize ||
      std::memcmp(bytes.data() + placement::kMagicOffset, placement::kMagic,
                  sizeof placement::kMagic) != 0) {
    return false;
  }
  const uint32_t bodyLength = ReadLE32(bytes.data() + placement::kBodyLengthOffset);
  if (bodyLength != bytes.size() - placement::kHeaderSize ||
      RedoChecksum(bytes.data() + placement::kHeaderSize, bodyLength) !=
          ReadLE32(bytes.data() + placement::kChecksumOffset)) {
    return false;
  }
  const uint8_t kind = bytes[placement::kKindOffset];
  // The checksum covers only the body, so the kind is checked by its value before the cast. The
  // rename count, also in the header, is checked by the last test, which demands that the steps
  // use up the body exactly.
  if (kind != static_cast<uint8_t>(PlacementKind::kOpening) &&
      kind != static_cast<uint8_t>(PlacementKind::kPack)) {
    return false;
  }
  record->kind = static_cast<PlacementKind>(kind);
  record->renames.resize(ReadLE16(bytes.data() + placement::kRenameCountOffset));
  size_t at = placement::kHeaderSize;
  for (PlacementRename& rename : record->renames) {
    if (at + placement::kSetAsideFlagSize > bytes.size()) return false;
    rename.setAside = bytes[at] != 0;
    at += placement::kSetAsideFlagSize;
    if (!ReadName(bytes, &at, &rename.from) || !ReadName(bytes, &at, &rename.to)) return false;
  }
  return at == bytes.size();
}

// Copies the bytes of `source` to the start of `target` (both open), cuts the target to their
// length and flushes it.
DosError CopyOver(DosHandle source, DosHandle target) {
  std::vector<uint8_t> chunk(kCopyChunk);
  uint32_t total = 0;
  DosError result = platform::DosSeek(target, 0, platform::SeekFrom::kBegin, nullptr);
  // The source is read from its current position until a read returns nothing. For 150,000 bytes
  // the reads give 65,536, 65,536, 18,928 and then 0.
  while (result == dos::kOk) {
    uint32_t read = 0;
    result = platform::DosRead(source, chunk.data(), kCopyChunk, &read);
    if (result != dos::kOk || read == 0) break;
    uint32_t written = 0;
    result = platform::DosWrite(target, chunk.data(), read, &written);
    if (result == dos::kOk && written < read) result = dos::kDiskFull;
    total += read;
  }
  // Cutting comes after the writing, so a target that was longer loses its old tail; an empty
  // source leaves an empty target.
  if (result == dos::kOk) result = platform::DosTruncate(target, total);
  if (result == dos::kOk) result = platform::DosFlush(target);
  return result;
}

// Writes the bytes of the file `from` over the file `to` (its handles stay valid).
bool WriteOver(const std::string& from, const std::string& to, std::string* message) {
  // The source is opened first, so a missing one is reported before the target is touched.
  DosHandle source = 0;
  if (platform::DosOpen(from, platform::kAccessRead | platform::kShareDenyNone, &source) !=
      dos::kOk) {
    *message = "The packed file " + Quoted(from) + " cannot be read.";
    return false;
  }
  DosHandle target = 0;
  if (platform::DosOpen(to, platform::kAccessReadWrite | platform::kShareDenyNone, &target) !=
      dos::kOk) {
    platform::DosClose(source);
    *message = "The file " + Quoted(to) + " cannot be opened.";
    return false;
  }
  const DosError result = CopyOver(source, target);
  platform::DosClose(target);
  platform::DosClose(source);
  if (result != dos::kOk) {
    *message = result == dos::kDiskFull ? "Error writing file " + Quoted(to) + " - disk full."
                                        : "Write error in file " + Quoted(to) + ".";
    return false;
  }
  return true;
}

}  // namespace

std::string PlacementRecordPath(std::string_view catalogFile) {
  return WithoutExtension(catalogFile) + placement::kExtension;
}

bool WritePlacementRecord(const std::string& path, const PlacementRecord& record,
                          std::string* message) {
  // Room for the header is reserved now and filled in once the body is complete, as its length and
  // checksum depend on the steps.
  std::vector<uint8_t> bytes(placement::kHeaderSize, 0);
  for (const PlacementRename& rename : record.renames) {
    bytes.push_back(rename.setAside ? 1 : 0);
    AppendName(bytes, rename.from);
    AppendName(bytes, rename.to);
  }
  std::memcpy(bytes.data() + placement::kMagicOffset, placement::kMagic, sizeof placement::kMagic);
  const size_t bodyLength = bytes.size() - placement::kHeaderSize;
  WriteLE32(bytes.data() + placement::kBodyLengthOffset, static_cast<uint32_t>(bodyLength));
  WriteLE32(bytes.data() + placement::kChecksumOffset,
            RedoChecksum(bytes.data() + placement::kHeaderSize, bodyLength));
  bytes[placement::kKindOffset] = static_cast<uint8_t>(record.kind);
  WriteLE16(bytes.data() + placement::kRenameCountOffset,
            static_cast<uint16_t>(record.renames.size()));
  DosHandle handle = 0;
  DosError result = platform::DosCreate(path, 0, &handle);
  if (result == dos::kOk) {
    uint32_t done = 0;
    result = platform::DosWrite(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    if (result == dos::kOk && done < bytes.size()) result = dos::kDiskFull;
    // The contents are flushed before the directory entry, and success is reported only after
    // both, so the caller can start on the files knowing that the record will outlast a power cut.
    if (result == dos::kOk) result = platform::DosFlush(handle);
    platform::DosClose(handle);
    if (result == dos::kOk) result = platform::DosFlushDirectory(path);
  }
  if (result != dos::kOk) {
    // Whatever part of the record was written is removed, so a later read does not come across it.
    platform::DosDelete(path);
    *message = result == dos::kDiskFull ? "Error writing file " + Quoted(path) + " - disk full."
                                        : "Write error in file " + Quoted(path) + ".";
    return false;
  }
  return true;
}

void DeletePlacementRecord(const std::string& path) {
  if (platform::DosDelete(path) == dos::kOk) platform::DosFlushDirectory(path);
}

// The record's contents count only with kComplete, as a failed parse may leave it partly filled. A
// file that opens but cannot be read or parsed is deleted and reported as kCutShort.
PlacementFound ReadPlacementRecord(const std::string& path, PlacementRecord* record) {
  std::vector<uint8_t> bytes;
  bool exists = false;
  if (ReadWhole(path, &bytes, &exists) && Parse(bytes, record)) return PlacementFound::kComplete;
  if (!exists) return PlacementFound::kNone;
  DeletePlacementRecord(path);
  return PlacementFound::kCutShort;
}

// Finds the last rename made and takes all before it as made, which holds because they are carried
// out in order. The search runs from the end because a later rename can fill an earlier source
// name again. With A to B and then C to A both done, A exists, so the first looks unmade; the
// second shows that the answer is 2.
size_t RenamesMade(const PlacementRecord& record) {
  for (size_t n = record.renames.size(); n > 0; --n) {
    if (Made(record.renames[n - 1])) return n;
  }
  return 0;
}

bool FinishPlacement(const PlacementRecord& record, std::string* message) {
  if (record.kind == PlacementKind::kPack) {
    // All steps are repeated whatever was done before: copying leaves the sources as they are, so
    // a second run gives the same result.
    for (const PlacementRename& step : record.renames) {
      if (!WriteOver(step.from, step.to, message)) return false;
    }
    return true;
  }
  // Continues after the renames already made, so a call that failed halfway can be repeated.
  for (size_t i = RenamesMade(record); i < record.renames.size(); ++i) {
    const PlacementRename& rename = record.renames[i];
    if (platform::DosRename(rename.from, rename.to) != dos::kOk) {
      *message = "The file " + Quoted(rename.from) + " could not be renamed to " +
                 Quoted(rename.to) + ".";
      return false;
    }
  }
  // The files set aside are deleted only when all renames have succeeded; until then UndoPlacement
  // needs them to go back.
  for (const PlacementRename& rename : record.renames) {
    if (rename.setAside) platform::DosDelete(rename.to);
  }
  // An empty record has no first rename to take the directory from.
  if (!record.renames.empty()) platform::DosFlushDirectory(record.renames[0].to);
  return true;
}

// For a pack, call this only after FinishPlacement has succeeded, since the sources deleted here
// are what a repeated attempt would copy from.
void DeleteCopies(const PlacementRecord& record) {
  for (const PlacementRename& step : record.renames) platform::DosDelete(step.from);
}

bool UndoPlacement(const PlacementRecord& record, std::string* message) {
  // Nothing was renamed for a pack, so there is nothing to reverse, and the files are left as they
  // are.
  if (record.kind == PlacementKind::kPack) return true;
  // Goes backwards because a later rename may occupy the name an earlier one has to return to.
  // After A to B and C to A, A must first go back to C before B can become A again.
  for (size_t i = RenamesMade(record); i > 0; --i) {
    const PlacementRename& rename = record.renames[i - 1];
    if (platform::DosRename(rename.to, rename.from) != dos::kOk) {
      *message = "The file " + Quoted(rename.to) + " could not be renamed back to " +
                 Quoted(rename.from) + ".";
      return false;
    }
  }
  if (!record.renames.empty()) platform::DosFlushDirectory(record.renames[0].from);
  return true;
}

}  // namespace k8
