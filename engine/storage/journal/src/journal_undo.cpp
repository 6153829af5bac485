/*
 * Keeps the old content of a file while it is being changed, so that the writes can be taken back.
 * Before each write the guard has the image record the file's size, once, and then those bytes
 * about to be overwritten that it does not hold yet. Restoring opens the file by name, writes the
 * saved bytes back, cuts off what was added and flushes.
 */
#include "storage/journal_undo.h"

#include <algorithm>
#include <iterator>

namespace k8 {

using platform::DosError;
using platform::DosHandle;
namespace dos = platform::dos;

DosError UndoImage::SaveSize(DosHandle handle) {
  // Only the first successful call counts: by a later one the file may already have grown.
  if (sizeSaved_) return dos::kOk;
  DosError result = platform::DosFileSize(handle, &size_);
  sizeSaved_ = result == dos::kOk;
  return result;
}

DosError UndoImage::Save(DosHandle handle, uint32_t position, uint32_t count) {
  // Bytes beyond the recorded size are new and have no old content, so SaveSize must come first.
  const uint64_t end = std::min<uint64_t>(uint64_t{position} + count, size_);
  uint64_t cursor = position;
  auto it = saved_.upper_bound(position);
  if (it != saved_.begin()) {
    auto before = std::prev(it);
    cursor = std::max<uint64_t>(cursor, before->first + uint64_t{before->second.size()});
  }
  // Only gaps between saved ranges are read, because the disk may already hold newer bytes inside
  // them. With 10 to 20 and 30 to 40 saved, a write of 30 bytes at 15 reads 20 to 30 and 40 to 45.
  while (cursor < end) {
    const uint64_t gapEnd = it == saved_.end() ? end : std::min<uint64_t>(end, it->first);
    if (gapEnd > cursor) {
      std::vector<uint8_t> bytes(gapEnd - cursor);
      uint32_t done = 0;
      DosError result = platform::DosSeek(handle, static_cast<int64_t>(cursor),
                                          platform::SeekFrom::kBegin, nullptr);
      if (result == dos::kOk) {
        result =
            platform::DosRead(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
      }
      if (result != dos::kOk) return result;
      // Bytes the disk did not have (another program cut the file) need no restoring.
      bytes.resize(done);
      if (!bytes.empty()) saved_.emplace_hint(it, static_cast<uint32_t>(cursor), std::move(bytes));
    }
    if (it == saved_.end()) break;
    cursor = std::max<uint64_t>(cursor, it->first + uint64_t{it->second.size()});
    ++it;
  }
  return dos::kOk;
}

DosError UndoImage::Restore(DosHandle handle) const {
  for (const auto& [position, bytes] : saved_) {
    uint32_t done = 0;
    DosError result = platform::DosSeek(handle, position, platform::SeekFrom::kBegin, nullptr);
    if (result == dos::kOk) {
      result = platform::DosWrite(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    }
    if (result != dos::kOk) return result;
    if (done < bytes.size()) return dos::kDiskFull;
  }
  if (!sizeSaved_) return dos::kOk;
  uint32_t size = 0;
  DosError result = platform::DosFileSize(handle, &size);
  // Undoes growth only; a file that is now shorter is not extended here.
  if (result == dos::kOk && size > size_) result = platform::DosTruncate(handle, size_);
  return result;
}

uint64_t UndoImage::savedBytes() const {
  uint64_t total = 0;
  for (const auto& entry : saved_) total += entry.second.size();
  return total;
}

bool UndoGuard::BeforeWrite(DosHandle handle, uint32_t position, uint32_t count) {
  written_ = true;
  return image_.SaveSize(handle) == dos::kOk && image_.Save(handle, position, count) == dos::kOk;
}

DosError UndoGuard::Restore() const {
  // Without a preceding BeforeWrite there is nothing to put back, and the file is not opened.
  if (!written_) return dos::kOk;
  DosHandle handle = 0;
  DosError result =
      platform::DosOpen(fileName_, platform::kAccessReadWrite | platform::kShareDenyNone, &handle);
  if (result != dos::kOk) return result;
  result = image_.Restore(handle);
  if (result == dos::kOk) result = platform::DosFlush(handle);
  platform::DosClose(handle);
  return result;
}

}  // namespace k8
