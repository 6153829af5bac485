// UndoImage: what a commit overwrites in one file, saved from the disk before it is overwritten,
// so that a commit that fails part way can put the file back byte for byte.
//
// Rules it keeps:
//  1. The file's size is saved once, before the first commit attempt writes the file.
//  2. A byte below that size is saved once, before the first write that reaches it; later
//     attempts find it saved and leave it, so the image always holds the bytes from before the
//     transaction's first commit attempt.
//  3. Restore writes every saved byte back and cuts the file to the saved size.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dosfile.h"
#include "storage/physical_file.h"

namespace k8 {

class UndoImage {
 public:
  // Saves the file's size unless it is saved already.
  platform::DosError SaveSize(platform::DosHandle handle);
  // Saves the disk bytes of position .. position + count - 1 that lie below the saved size and
  // are not saved yet. The handle's position is left anywhere.
  platform::DosError Save(platform::DosHandle handle, uint32_t position, uint32_t count);
  platform::DosError Restore(platform::DosHandle handle) const;

  bool sizeSaved() const { return sizeSaved_; }
  uint64_t savedBytes() const;

 private:
  bool sizeSaved_ = false;
  uint32_t size_ = 0;
  std::map<uint32_t, std::vector<uint8_t>> saved_;  // non-overlapping ranges by position
};

// A write guard that keeps, in an UndoImage, what the direct writes of one file overwrite, so
// that Restore puts the file back as it was when the guard was set (its own handle: the file's
// may be closed by then).
class UndoGuard final : public WriteGuard {
 public:
  explicit UndoGuard(std::string fileName) : fileName_(std::move(fileName)) {}
  bool BeforeWrite(platform::DosHandle handle, uint32_t position, uint32_t count) override;
  // Nothing when no write was seen.
  platform::DosError Restore() const;

 private:
  std::string fileName_;
  UndoImage image_;
  bool written_ = false;
};

}  // namespace k8
