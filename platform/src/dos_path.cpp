// DOS paths on a case-sensitive host: separators, drive letters, names without regard to case,
// and DOS wildcards.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "dos_internal.h"

namespace platform {
namespace dosfs {
namespace {

// Only A to Z change, whatever the locale, so the bytes of UTF-8 letters outside ASCII must match
// exactly.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// lstat makes a dangling link count as existing, so its name is still taken.
bool ExistsOnHost(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Empty parts and "." are dropped but ".." is kept: "/a//./b/../c/" gives a, b, "..", c. The
// leading slash is lost, so HostPath remembers it separately.
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(begin, end - begin);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    begin = end + 1;
  }
  return parts;
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// A "?" may match nothing where the 8.3 name would hold padding: at the end of the name or
// before its dot.
bool MatchFrom(const std::string& pattern, size_t p, const std::string& name, size_t n) {
  // p and n are the positions reached in pattern and name. The loop handles what can match in one
  // way only; a choice is tried by recursion.
  while (p < pattern.size()) {
    char c = pattern[p];
    if (c == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      if (p == pattern.size()) return true;
      // Tries each length for the star, from nothing up to the whole rest of the name.
      for (size_t k = n; k <= name.size(); ++k) {
        if (MatchFrom(pattern, p, name, k)) return true;
      }
      return false;
    }
    if (c == '?') {
      if (n < name.size() && name[n] != '.') {
        if (MatchFrom(pattern, p + 1, name, n + 1)) return true;
      }
      if (n == name.size() || name[n] == '.') {
        ++p;  // matches nothing
        continue;
      }
      return false;
    }
    if (n == name.size() || LowerAscii(c) != LowerAscii(name[n])) return false;
    ++p;
    ++n;
  }
  // The pattern is used up, so characters left in the name mean no match.
  return n == name.size();
}

}  // namespace

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool HasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

bool MatchesDosPattern(const std::string& pattern, const std::string& name) {
  // "*.*" also covers names without a dot, which the plain matching below would refuse.
  if (pattern == "*" || pattern == "*.*") return true;
  if (pattern.size() > 1 && pattern.back() == '.' && pattern != "..") {
    // "NAME." asks for a name without an extension.
    if (name.find('.') != std::string::npos) return false;
    return MatchFrom(pattern.substr(0, pattern.size() - 1), 0, name, 0);
  }
  // "README.*" also matches "README": without its last two characters the pattern fits a name that
  // has no dot. A bare ".*" is too short for this rule and needs a real dot.
  if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos &&
      MatchFrom(pattern.substr(0, pattern.size() - 2), 0, name, 0)) {
    return true;
  }
  return MatchFrom(pattern, 0, name, 0);
}

// Trailing slashes are dropped first, so "a/b/" gives "a" and "b". The root gives "/" with an
// empty name.
void SplitHostPath(const std::string& hostPath, std::string* directory, std::string* name) {
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *directory = ".";
    *name = path;
  } else if (slash == 0) {
    *directory = "/";
    *name = path.substr(1);
  } else {
    *directory = path.substr(0, slash);
    *name = path.substr(slash + 1);
  }
}

std::string FindNameInDirectory(const std::string& directory, const std::string& name) {
  if (ExistsOnHost(Join(directory, name))) return name;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    // Keeping the smallest name makes the choice independent of readdir order: for "ReadMe" with
    // both "README" and "readme" present, "README" wins.
    if (EqualsNoCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(dir);
  return best;
}

uint8_t AttributesOf(const std::string& name, const struct stat& st) {
  uint8_t attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  if (IsReadOnly(st)) attributes |= kAttrReadOnly;
  // A leading dot is the host's sign for a hidden entry; "." and ".." are directory links and do
  // not count.
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= kAttrHidden;
  return attributes;
}

}  // namespace dosfs

std::string HostPath(const std::string& dosPath) {
  std::string path = dosPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  // The drive letter is dropped, not mapped: "C:\X" and "D:\X" both become "/X", and "C:X" becomes
  // the relative "X".
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    path.erase(0, 2);
    if (path.empty()) return ".";  // "C:" is the current directory
  }
  if (path.empty()) return path;
  const bool absolute = path.front() == '/';
  const bool trailingSlash = path.back() == '/';
  const std::vector<std::string> parts = dosfs::SplitComponents(path);
  if (parts.empty()) return absolute ? "/" : ".";

  std::string exact = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    exact = dosfs::Join(exact, parts[i]);
  }
  std::string result;
  // One lstat settles a path spelled exactly, and no directory has to be read.
  if (dosfs::ExistsOnHost(exact)) {
    result = exact;  // every component matched exactly
  } else {
    result = absolute ? "/" : "";
    bool parentExists = true;
    // Each part is replaced by the spelling on disk until one is missing; from there the caller's
    // spelling stays, so new files get the name asked for. With "/Data" present, "\data\New.txt"
    // gives "/Data/New.txt" when no such file exists.
    for (const auto& part : parts) {
      std::string resolved = part;
      // ".." is joined as it stands, and the host resolves it.
      if (parentExists && part != "..") {
        resolved = dosfs::FindNameInDirectory(result.empty() ? "." : result, part);
        if (resolved.empty()) {
          resolved = part;
          parentExists = false;  // nothing below a missing name can exist
        }
      }
      result = dosfs::Join(result, resolved);
    }
  }
  // The slash that SplitComponents lost is put back, so the host still insists on a directory
  // there.
  if (trailingSlash && result != "/") result += '/';
  return result;
}

}  // namespace platform
