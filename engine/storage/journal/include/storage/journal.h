// Journal: the deferred-write journal of one running transaction, kept in memory. A file enters
// it with Enter; from then on the file's transfers arrive here by its journal file number
// (1..fileCount()): a write is recorded as a piece and reaches no disk, a read sees the disk
// contents overlaid with the recorded pieces, and the size is the larger of the disk size and the
// end of the furthest piece. Commit writes the pieces, GiveBack returns the files to their own
// handles, and destroying the journal forgets whatever was not committed.
//
// Rules it keeps:
//  1. No byte of a journaled file changes on disk before Commit.
//  2. A journal file's pieces live in an interval map (PieceMap): a write replaces what it
//     covers, so the map holds the last value of every byte, reads cost O(log n + k), and commit
//     writes each file's pieces in position order, adjacent pieces gathered into one write.
//  3. Commit is all or nothing: before it overwrites a byte it saves the disk's byte
//     (UndoImage); when a write fails, every file written so far is put back as it was. A file
//     that cannot be put back then is put back by RestoreAfterFailedCommit (rollback). Across a
//     crash the redo journals keep it so: written before the first file is touched, replayed at
//     the next opening.
//  4. The journal opens each file with a record of its own, which it keeps until it is
//     destroyed; the owner's own handle is closed meanwhile. An owner destroyed during the
//     transaction is forgotten (Forget) and its journal file waits, with its pieces, for the end
//     of the transaction: that is the session's deferred-close list.
//  5. Every PhysicalFile that entered is detached when the journal is destroyed, so none keeps a
//     pointer to it.
//  6. Every failure answers false and leaves its text for LastMessage().
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/journal_data.h"
#include "storage/physical_file.h"

namespace k8 {

class PieceMap;

// The redo journals a session keeps open from one of its commits to the next: a commit writes its
// journal into the kept file and empties it when the table files are on disk, instead of
// creating the file and deleting it again (and flushing the directory each time). An empty journal is dropped by a recovery like one
// cut short; a kept file whose name is gone (another session's opening of the catalog dropped
// it) is made again.
class KeptRedoJournals {
 public:
  KeptRedoJournals() = default;
  // Releases every file.
  ~KeptRedoJournals();
  KeptRedoJournals(const KeptRedoJournals&) = delete;
  KeptRedoJournals& operator=(const KeptRedoJournals&) = delete;

  // Writes the journal's bytes as the whole file at path and flushes it; false with the
  // message of RedoWriteFailure, the file then deleted.
  bool Write(const std::string& path, const std::vector<uint8_t>& image, std::string* message);
  // The commit is on disk: the file is emptied and flushed.
  void Spoil(const std::string& path);
  // Closes the file and deletes it, unless it holds a journal that still counts (a commit that
  // could not be put back is completed from it at the next opening).
  void Release(const std::string& path);

 private:
  struct Kept {
    platform::DosHandle handle = 0;
    uint32_t size = 0;
    bool counts = false;  // holds a written journal not yet spoiled
  };
  std::vector<std::pair<std::string, Kept>> kept_;
};

class Journal final : public FileJournal {
 public:
  static constexpr uint16_t kMaxFiles = 250;

  Journal();
  ~Journal() override;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Switches file in: registers it by name, opens the journal's record and, when the file was
  // open, carries its position over. Nothing when it is journaled here already.
  bool Enter(PhysicalFile& file);
  // The journal file number for a file name (the number of a file of the same name, compared
  // without regard to case, when there is one), or 0. A new file's owner has its own handle
  // closed; its position and whether it was open are kept for GiveBack.
  uint16_t Register(std::string_view name, PhysicalFile* owner);

  // FileJournal: the operations of a journaled file, by journal file number.
  bool Reopen(uint16_t fileNumber) override;
  bool Seek(uint16_t fileNumber, uint32_t position) override;
  // Fills the buffer with "?" first: what neither the disk nor a piece supplies stays "?".
  bool Read(uint16_t fileNumber, void* buffer, uint32_t count) override;
  bool Write(uint16_t fileNumber, const void* buffer, uint32_t count) override;
  bool Size(uint16_t fileNumber, uint32_t* size) override;
  void Forget(PhysicalFile* owner) override;
  std::string LastMessage() const override { return message_; }

  // Writes every file's pieces, files in number order, and flushes the files. With redo
  // journals named, the pieces are first saved and flushed at each of them (storage/
  // redo_journal.h), and the journals are deleted once the files are on disk, so that a commit
  // cut short by a crash is completed at the next opening. On failure every file is put back
  // as it was before the commit as far as the disk allows (the journals are then deleted), and
  // the journal keeps everything.
  // With kept journals, the journals are written over and spoiled there instead.
  bool Commit(const std::vector<std::string>& redoJournals = {},
              KeptRedoJournals* kept = nullptr);
  // Puts back the files that a failed commit could not put back (errors are ignored).
  void RestoreAfterFailedCommit();
  // Re-opens the own handle of every owner that still exists and was open when it entered, at
  // the smaller of its old position and the file's size.
  void GiveBack();

  uint16_t fileCount() const { return static_cast<uint16_t>(files_.size()); }
  // The pieces of a journal file (1..fileCount()).
  const PieceMap& pieces(uint16_t fileNumber) const;
  // Journal files whose owner has been destroyed (their records wait for the end).
  size_t deferredCloseCount() const;
  const JournalData& data() const { return data_; }

 private:
  struct File;

  // The journal file, or nullptr with "Transaction file handle is invalid.".
  File* Checked(uint16_t fileNumber);
  bool WriteRedoJournals(const std::vector<std::string>& paths);
  bool WriteFile(File& file);
  bool WriteRun(File& file, uint32_t position);
  bool Fail(std::string message);
  // The redo journals of the commit under way no longer count: deleted, or spoiled when kept.
  void DropRedoJournals();

  std::vector<std::unique_ptr<File>> files_;
  JournalData data_;
  std::vector<uint8_t> run_;  // commit: adjacent pieces gathered for one write
  std::string message_;
  std::vector<std::string> redoJournals_;  // written for the commit under way
  KeptRedoJournals* kept_ = nullptr;       // where they are kept, or nullptr
};

}  // namespace k8
