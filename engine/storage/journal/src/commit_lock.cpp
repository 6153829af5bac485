#include "storage/commit_lock.h"

#include <time.h>

#include <algorithm>

namespace k8 {
namespace {

// A commit takes milliseconds; a lock still refused after about a minute is given up.
constexpr int kLockAttempts = 30000;
constexpr long kPauseNanoseconds = 2'000'000;
constexpr uint8_t kLockHandleMode = platform::kAccessRead | platform::kShareDenyNone;

}  // namespace

CommitLock::CommitLock(std::vector<std::string> catalogFiles) {
  std::sort(catalogFiles.begin(), catalogFiles.end());
  catalogFiles.erase(std::unique(catalogFiles.begin(), catalogFiles.end()), catalogFiles.end());
  for (const std::string& file : catalogFiles) {
    platform::DosHandle handle = 0;
    // A catalog file that another process holds exclusively (a restructure) has no other user
    // who could commit.
    if (platform::DosOpen(file, kLockHandleMode, &handle) != platform::dos::kOk) continue;
    platform::DosError error = platform::DosLock(handle, kCommitLockByte, 1);
    for (int attempt = 0; error == platform::dos::kLockViolation && attempt < kLockAttempts;
         ++attempt) {
      timespec pause{0, std::min(kPauseNanoseconds, 20'000L << std::min(attempt, 10))};
      nanosleep(&pause, nullptr);
      error = platform::DosLock(handle, kCommitLockByte, 1);
    }
    if (error != platform::dos::kOk) {
      platform::DosClose(handle);
      message_ = "The catalog file \"" + file + "\" could not be locked for the commit (error " +
                 std::to_string(error) + ").";
      return;
    }
    handles_.push_back(handle);
  }
}

CommitLock::~CommitLock() {
  for (platform::DosHandle handle : handles_) {
    platform::DosUnlock(handle, kCommitLockByte, 1);
    platform::DosClose(handle);
  }
}

}  // namespace k8
