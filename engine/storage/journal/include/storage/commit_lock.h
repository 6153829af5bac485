// The commit lock of a catalog shared by network sessions: one byte of the catalog file, held
// exclusive while a commit writes the catalog's redo journal and the table files, and while an
// opening looks for a redo journal left by a crash. Commits of different tables of one catalog
// write the same redo journal, and an opening must not take a live commit's journal for a
// crashed one. Holders never wait for anything else, so waiting for it ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfile.h"

namespace k8 {

// Below the single-user claim of the catalog file (0xFFFFFF00).
constexpr uint32_t kCommitLockByte = 0xFFFFFE00;

class CommitLock {
 public:
  // Takes the lock of every catalog file (in name order, so two commits never wait for each
  // other); waits while another process holds one.
  explicit CommitLock(std::vector<std::string> catalogFiles);
  ~CommitLock();
  CommitLock(const CommitLock&) = delete;
  CommitLock& operator=(const CommitLock&) = delete;
  // False when a catalog file could not be opened or locked (the message names it).
  bool held() const { return message_.empty(); }
  const std::string& message() const { return message_; }

 private:
  std::vector<platform::DosHandle> handles_;
  std::string message_;
};

}  // namespace k8
