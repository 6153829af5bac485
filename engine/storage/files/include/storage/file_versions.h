// A change counter per file of this process, shared by every object that keeps bytes of the
// file in memory (the index files' node caches): whatever writes the file moves its counter on,
// and a reader whose counter no longer matches forgets what it kept. Files are told apart by
// name, without regard to case and with "\" and "/" alike, as the transaction journal tells them
// apart. The counters live in the storage state and stay valid as long as it does.
#pragma once
#include <cstdint>
#include <string_view>

namespace k8 {

// The counter of the file name (created at 0 on first use).
uint64_t* FileVersionOf(std::string_view name);
// The file name changed (or may have changed) on disk or in a journal's view of it.
void NoteFileChanged(std::string_view name);

}  // namespace k8
