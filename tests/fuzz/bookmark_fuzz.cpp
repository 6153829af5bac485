// Bookmark files (the address book's import): parsed, and what was read written out and parsed
// again, which must give the same bookmarks: the same count and the same file when written.
#include <cstdlib>

#include "bookmark_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mailbox::BookmarkReading reading;
  std::string problem;
  if (!mailbox::ParseBookmarks(k8fuzz::Text(data, size), &reading, &problem)) return 0;
  const std::string written = mailbox::BookmarkFileText(reading.bookmarks);
  mailbox::BookmarkReading again;
  if (!mailbox::ParseBookmarks(written, &again, &problem) ||
      again.bookmarks.size() != reading.bookmarks.size() ||
      mailbox::BookmarkFileText(again.bookmarks) != written) {
    std::abort();
  }
  return 0;
}
