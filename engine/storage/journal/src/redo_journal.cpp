/*
 * Builds, writes and recovers redo journals, which hold the new bytes of a commit so that an
 * interrupted one can be finished or dropped. The writer gathers file names and pieces, then puts
 * one identical image at each given path in turn. Recovery reads one copy, checks it, and judges
 * from the state of the others how far the commit got; it then replays the pieces or only deletes
 * the copies. That judgement relies on copies being written and deleted in list order, each step
 * flushed before the next.
 */
#include "storage/redo_journal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "platform/dosfile.h"
#include "storage/byte_order.h"
#include "storage/file_names.h"
#include "storage/file_versions.h"
#include "storage/redo_format.h"
#include "redo_names.h"

namespace k8 {
namespace {

namespace dos = platform::dos;
using redo::AppendName;
using redo::ReadName;
using platform::DosError;
using platform::DosHandle;

// Entry n is the result of eight reflected CRC-32 bit steps on the byte n, so that Crc32 can take
// a whole byte per lookup. Entry 128, for example, shifts down to 1 in seven steps and becomes the
// polynomial itself in the eighth.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// The usual CRC-32 with inversion at both ends; an empty range gives 0. Stored checksums depend on
// it, so a change here makes existing journals and placement records fail their check.
uint32_t Crc32(const uint8_t* bytes, size_t count) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// A write can succeed and still store fewer bytes than asked; that is turned into the disk full
// error here.
DosError WriteWhole(DosHandle handle, const std::vector<uint8_t>& bytes) {
  uint32_t done = 0;
  DosError result =
      platform::DosWrite(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
  if (result == dos::kOk && done < bytes.size()) result = dos::kDiskFull;
  return result;
}

// A piece names its file by index into files, so the order of that list matters. The order of
// copies matters too: it is the order in which the copies were written.
struct ReadJournal {
  std::vector<uint8_t> body;
  std::vector<std::string> files;
  std::vector<std::string> copies;
  uint32_t pieceCount = 0;
  size_t piecesAt = 0;  // where the pieces begin in the body
};

// The journal's contents when it is complete and its checksum holds.
bool ReadComplete(DosHandle handle, ReadJournal* journal) {
  uint32_t size = 0;
  // The size is checked first so that the header fields can be read and the subtraction of the
  // header size below cannot wrap.
  if (platform::DosFileSize(handle, &size) != dos::kOk || size < redo::kHeaderSize) return false;
  std::vector<uint8_t> bytes(size);
  uint32_t done = 0;
  if (platform::DosRead(handle, bytes.data(), size, &done) != dos::kOk || done != size) {
    return false;
  }
  if (std::memcmp(bytes.data() + redo::kMagicOffset, redo::kMagic, sizeof redo::kMagic) != 0) {
    return false;
  }
  const uint32_t bodyLength = ReadLE32(bytes.data() + redo::kBodyLengthOffset);
  // The length must match exactly, so a journal with missing or extra bytes at its end is refused
  // before the checksum is computed.
  if (bodyLength != size - redo::kHeaderSize) return false;
  if (Crc32(bytes.data() + redo::kHeaderSize, bodyLength) !=
      ReadLE32(bytes.data() + redo::kChecksumOffset)) {
    return false;
  }
  const uint16_t fileCount = ReadLE16(bytes.data() + redo::kFileCountOffset);
  const uint16_t copyCount = ReadLE16(bytes.data() + redo::kCopyCountOffset);
  journal->pieceCount = ReadLE32(bytes.data() + redo::kPieceCountOffset);
  // The body is kept whole: the pieces are replayed straight out of it, and IsCopyOf compares it
  // with other copies.
  journal->body.assign(bytes.begin() + redo::kHeaderSize, bytes.end());
  size_t at = 0;
  // The names are read in the order Image wrote them, files first and then copies; the pieces
  // start where the last name ends.
  journal->files.resize(fileCount);
  for (std::string& name : journal->files) {
    if (!ReadName(journal->body, &at, &name)) return false;
  }
  journal->copies.resize(copyCount);
  for (std::string& name : journal->copies) {
    if (!ReadName(journal->body, &at, &name)) return false;
  }
  journal->piecesAt = at;
  return true;
}

// Writes every piece to its file and flushes the files.
bool Replay(const ReadJournal& journal, std::string* message) {
  // 0 stands for a file not opened yet. A file is opened at its first piece and stays open, so
  // later pieces reuse the handle and the final loop can flush every file that was touched.
  std::vector<DosHandle> handles(journal.files.size(), 0);
  auto closeAll = [&] {
    for (DosHandle handle : handles) {
      if (handle != 0) platform::DosClose(handle);
    }
  };
  size_t at = journal.piecesAt;
  for (uint32_t i = 0; i < journal.pieceCount; ++i) {
    const uint8_t* piece = journal.body.data() + at;
    if (at + redo::kPieceHeaderSize > journal.body.size()) break;
    const uint16_t file = ReadLE16(piece + redo::kPieceFileOffset);
    const uint32_t position = ReadLE32(piece + redo::kPiecePositionOffset);
    const uint32_t length = ReadLE32(piece + redo::kPieceLengthOffset);
    at += redo::kPieceHeaderSize;
    // The length is compared with the bytes left after the piece header rather than added to the
    // offset, so a huge value cannot wrap past the check.
    if (file >= handles.size() || length > journal.body.size() - at) {
      *message = "The transaction journal is damaged.";
      closeAll();
      return false;
    }
    const std::string& name = journal.files[file];
    NoteFileChanged(name);
    if (handles[file] == 0 &&
        platform::DosOpen(name, platform::kAccessReadWrite | platform::kShareDenyNone,
                          &handles[file]) != dos::kOk) {
      handles[file] = 0;
      *message = "File " + Quoted(name) + " of the interrupted transaction cannot be opened.";
      closeAll();
      return false;
    }
    uint32_t done = 0;
    DosError result = platform::DosSeek(handles[file], position, platform::SeekFrom::kBegin,
                                        nullptr);
    if (result == dos::kOk) {
      result = platform::DosWrite(handles[file], journal.body.data() + at, length, &done);
    }
    if (result != dos::kOk || done < length) {
      *message = "Write error in file " + Quoted(name) + " completing the interrupted transaction.";
      closeAll();
      return false;
    }
    at += length;
  }
  // Flushing has to succeed before true is returned, because the caller then deletes the journal,
  // the only other place that holds these bytes.
  for (size_t i = 0; i < handles.size(); ++i) {
    if (handles[i] != 0 && platform::DosFlush(handles[i]) != dos::kOk) {
      *message = "Write error in file " + Quoted(journal.files[i]) +
                 " completing the interrupted transaction.";
      closeAll();
      return false;
    }
  }
  closeAll();
  return true;
}

// Where a commit over several catalogs stood, told by which of its copies are left. The copies
// are written one after the other, all before any table file, and deleted in the same order
// after the table files are flushed: copies missing after this one mean the writing of copies
// was cut short, copies missing before it mean the deleting was.
enum class Stage { kCopiesBeingWritten, kFilesBeingWritten, kCopiesBeingDeleted };

// Whether the copy at path is this journal, complete (a copy of a later commit is not).
bool IsCopyOf(const ReadJournal& journal, const std::string& path) {
  // A path that is missing, cannot be opened or holds an incomplete journal counts as no copy,
  // which is what CommitStage needs to know.
  DosHandle handle = 0;
  if (platform::DosOpen(path, platform::kAccessRead | platform::kShareDenyNone, &handle) !=
      dos::kOk) {
    return false;
  }
  ReadJournal copy;
  const bool complete = ReadComplete(handle, &copy);
  platform::DosClose(handle);
  return complete && copy.body == journal.body;
}

// With copies A, B and C and recovery starting at B: if C is missing, the copies were still being
// written; if C is there but A is missing, they were being deleted; if both are there, the table
// files were being written. A single copy has no neighbours and gives the last answer.
Stage CommitStage(const ReadJournal& journal, const std::string& path) {
  const auto own = std::find(journal.copies.begin(), journal.copies.end(), path);
  // A journal found under a path it does not list has no place in the order, so nothing can be
  // concluded from the other copies and it is replayed.
  if (own == journal.copies.end()) return Stage::kFilesBeingWritten;
  // The later copies are tested first: deletion runs from the front, so a gap behind this copy can
  // only come from unfinished writing, even if earlier copies are gone as well.
  for (auto it = own + 1; it != journal.copies.end(); ++it) {
    if (!IsCopyOf(journal, *it)) return Stage::kCopiesBeingWritten;
  }
  for (auto it = journal.copies.begin(); it != own; ++it) {
    if (!IsCopyOf(journal, *it)) return Stage::kCopiesBeingDeleted;
  }
  return Stage::kFilesBeingWritten;
}

// A listed path may by now hold the journal of a later commit; comparing contents keeps that one
// from being deleted.
void DeleteIdenticalCopies(const ReadJournal& journal) {
  std::vector<std::string> identical;
  for (const std::string& copy : journal.copies) {
    if (IsCopyOf(journal, copy)) identical.push_back(copy);
  }
  DeleteRedoJournals(identical);
}

}  // namespace

std::string RedoJournalPath(std::string_view catalogFile) {
  return WithoutExtension(catalogFile) + redo::kExtension;
}

// The returned index is the file number AddPiece expects. Names are not compared, so adding one
// twice gives two numbers.
uint16_t RedoWriter::AddFile(std::string_view name) {
  files_.emplace_back(name);
  return static_cast<uint16_t>(files_.size() - 1);
}

// The bytes are copied, so the caller's buffer may change afterwards. Pieces are replayed in the
// order they were added; where two overlap, the later one wins.
void RedoWriter::AddPiece(uint16_t file, uint32_t position, const uint8_t* bytes,
                          uint32_t length) {
  const size_t at = pieceBytes_.size();
  pieceBytes_.resize(at + redo::kPieceHeaderSize + length);
  uint8_t* piece = pieceBytes_.data() + at;
  WriteLE16(piece + redo::kPieceFileOffset, file);
  WriteLE32(piece + redo::kPiecePositionOffset, position);
  WriteLE32(piece + redo::kPieceLengthOffset, length);
  std::memcpy(piece + redo::kPieceHeaderSize, bytes, length);
  ++pieces_;
}

std::vector<uint8_t> RedoWriter::Image(const std::vector<std::string>& paths) const {
  // The header is reserved as zeros and filled in last, because the length and the checksum depend
  // on the finished body.
  std::vector<uint8_t> bytes(redo::kHeaderSize, 0);
  for (const std::string& name : files_) AppendName(bytes, name);
  // Each copy lists all the paths, its own included, so recovery can start from any of them and
  // find the rest.
  for (const std::string& name : paths) AppendName(bytes, name);
  bytes.insert(bytes.end(), pieceBytes_.begin(), pieceBytes_.end());
  std::memcpy(bytes.data() + redo::kMagicOffset, redo::kMagic, sizeof redo::kMagic);
  const size_t bodyLength = bytes.size() - redo::kHeaderSize;
  WriteLE32(bytes.data() + redo::kBodyLengthOffset, static_cast<uint32_t>(bodyLength));
  WriteLE32(bytes.data() + redo::kChecksumOffset,
            Crc32(bytes.data() + redo::kHeaderSize, bodyLength));
  WriteLE16(bytes.data() + redo::kFileCountOffset, static_cast<uint16_t>(files_.size()));
  WriteLE32(bytes.data() + redo::kPieceCountOffset, pieces_);
  WriteLE16(bytes.data() + redo::kCopyCountOffset, static_cast<uint16_t>(paths.size()));
  return bytes;
}

bool RedoWriter::WriteAt(const std::vector<std::string>& paths, std::string* message) {
  const std::vector<uint8_t> bytes = Image(paths);
  // A copy and its directory entry are flushed before the next is begun. CommitStage relies on
  // this when it takes a missing later copy as a sign that no table file was touched.
  for (size_t i = 0; i < paths.size(); ++i) {
    DosHandle handle = 0;
    DosError result = platform::DosCreate(paths[i], 0, &handle);
    if (result == dos::kOk) {
      result = WriteWhole(handle, bytes);
      if (result == dos::kOk) result = platform::DosFlush(handle);
      platform::DosClose(handle);
      // The journal's name must outlast a power cut as its bytes do.
      if (result == dos::kOk) result = platform::DosFlushDirectory(paths[i]);
    }
    if (result != dos::kOk) {
      *message = RedoWriteFailure(paths[i], result);
      // The copy that failed is removed along with those before it: a failure at index 1 of three
      // deletes the first two paths.
      DeleteRedoJournals(std::vector<std::string>(paths.begin(), paths.begin() + i + 1));
      return false;
    }
  }
  return true;
}

std::string RedoWriteFailure(const std::string& path, DosError result) {
  return (result == dos::kDiskFull ? "Error writing file " + Quoted(path) + " - disk full."
                                   : "Write error in file " + Quoted(path) + ".") +
         " Transaction has been rolled back.";
}

void DeleteRedoJournals(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // The directory is flushed after each deletion, so that the deletions reach the disk in list
    // order. A path that cannot be deleted is passed over.
    if (platform::DosDelete(path) == dos::kOk) platform::DosFlushDirectory(path);
  }
}

uint32_t RedoChecksum(const uint8_t* bytes, size_t count) { return Crc32(bytes, count); }

RedoRecovery RecoverRedoJournal(const std::string& path, std::string* message) {
  DosHandle handle = 0;
  if (platform::DosOpen(path, platform::kAccessRead | platform::kShareDenyNone, &handle) !=
      dos::kOk) {
    return RedoRecovery::kNone;
  }
  ReadJournal journal;
  const bool complete = ReadComplete(handle, &journal);
  // The handle is closed before any branch below deletes the file under the same path.
  platform::DosClose(handle);
  if (!complete) {
    // Cut short while it was written: no table file had been touched yet.
    platform::DosDelete(path);
    return RedoRecovery::kDropped;
  }
  switch (CommitStage(journal, path)) {
    case Stage::kCopiesBeingWritten:
      // No table file had been touched: the commit is dropped at every catalog.
      DeleteIdenticalCopies(journal);
      return RedoRecovery::kDropped;
    case Stage::kCopiesBeingDeleted:
      // The table files were written and flushed; replaying would undo later changes made
      // through a catalog whose copy is gone already.
      DeleteIdenticalCopies(journal);
      return RedoRecovery::kDropped;
    case Stage::kFilesBeingWritten:
      break;
  }
  // On failure the journal stays in place and recovery can be tried again: a replay writes the
  // same bytes to the same positions, so repeating it does no harm.
  if (!Replay(journal, message)) return RedoRecovery::kFailed;
  DeleteRedoJournals(journal.copies);
  // Covers a journal that is not in its own list of copies; otherwise the file is already gone and
  // this does nothing.
  platform::DosDelete(path);
  return RedoRecovery::kReplayed;
}

}  // namespace k8
