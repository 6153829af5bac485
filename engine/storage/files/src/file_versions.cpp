/*
 * Keeps the counters in a map keyed by the normalized name; callers may hold a counter's address
 * because growth of an unordered_map does not move its elements.
 */
#include "storage/file_versions.h"

#include <string>

#include "storage/storage_state.h"

namespace k8 {
namespace {

std::string VersionKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

uint64_t& Counter(std::string_view name) { return Storage().fileVersions[VersionKey(name)]; }

}  // namespace

uint64_t* FileVersionOf(std::string_view name) { return &Counter(name); }

void NoteFileChanged(std::string_view name) { ++Counter(name); }

}  // namespace k8
