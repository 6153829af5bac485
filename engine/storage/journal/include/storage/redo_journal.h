// The redo journal: a commit's pieces saved beside each catalog of the commit before any table
// file is touched (storage/redo_format.h), and the recovery that completes a commit cut short.
//
// Rules it keeps:
//  1. A journal is written whole and flushed (and every copy of it) before the commit writes a
//     table file; after the table files are written and flushed, every copy is deleted.
//  2. Recovery replays a journal whose checksum holds, writing every piece again (the pieces are
//     the commit's last values, so replaying twice gives the same files), flushes the files and
//     deletes every copy; a journal that fails its checksum was not complete, so no table file
//     had been touched: it is deleted and nothing else.
//  3. Every failure answers false with a text.
//  4. A commit over several catalogs has one copy beside each, written in order and deleted in
//     the same order. Recovery at any one catalog decides for the whole commit from the copies
//     left: a later copy missing (or not this journal) means the copies were still being
//     written, an earlier one missing that they were being deleted; either way the commit's
//     files need nothing and every copy of it goes. Only with every copy there is it replayed.
//  5. The directory is flushed after a journal is created and after it is deleted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfile.h"

namespace k8 {

// The redo journal beside a catalog file ("C:\DATA\MAILBOX.SC" gives "C:\DATA\MAILBOX.k8r").
std::string RedoJournalPath(std::string_view catalogFile);

class RedoWriter {
 public:
  // The files are added first (each answers its number), then the pieces.
  uint16_t AddFile(std::string_view name);
  void AddPiece(uint16_t file, uint32_t position, const uint8_t* bytes, uint32_t length);
  // Writes and flushes the journal at every path (also named in it as its copies). On failure
  // the copies written so far are deleted.
  bool WriteAt(const std::vector<std::string>& paths, std::string* message);
  // The journal's bytes as WriteAt writes them at each of paths.
  std::vector<uint8_t> Image(const std::vector<std::string>& paths) const;
  size_t pieceCount() const { return pieces_; }

 private:
  std::vector<std::string> files_;
  std::vector<uint8_t> pieceBytes_;
  uint32_t pieces_ = 0;
};

// The message of a journal that could not be written at path: result kDiskFull gives the disk-full
// text.
std::string RedoWriteFailure(const std::string& path, platform::DosError result);

// Deletes every copy, in order (errors ignored).
void DeleteRedoJournals(const std::vector<std::string>& paths);

// The journal's checksum (CRC-32, the zlib polynomial), also used by the placement record.
uint32_t RedoChecksum(const uint8_t* bytes, size_t count);

enum class RedoRecovery { kNone, kReplayed, kDropped, kFailed };
// Completes or drops the commit the journal at path records (nothing when there is none).
RedoRecovery RecoverRedoJournal(const std::string& path, std::string* message);

}  // namespace k8
