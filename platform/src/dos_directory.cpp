// Path-level DOS calls: delete, rename, directories, attributes, directory search, free space.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "dos_internal.h"
#include "platform/dosfile.h"

namespace platform {
namespace {

using dosfs::ErrorForPath;
using dosfs::ErrorFromErrno;

// DOS calls that take a path are carried out here on the host file system. The path first goes
// through HostPath; the calls that change an entry then look at it with stat or lstat, because DOS
// refuses cases the host would allow, and host errors come back through ErrorForPath or
// ErrorFromErrno. No state is kept between calls, so each one starts from the file system as it
// stands. DosFindFirst is built on DosFindAll. SameFile compares device and inode, so two
// spellings of one file count as the same.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string JoinHost(const std::string& directory, const std::string& name) {
  // Undoes SplitHostPath: "." stands for a bare name and must not become a "./" prefix, or the
  // comparison of target with source in DosRename would fail for equal names.
  if (directory == ".") return name;
  if (directory == "/") return "/" + name;
  return directory + "/" + name;
}

// The last component of a DOS path as the caller spelled it.
std::string SpelledName(const std::string& dosPath) {
  std::string path = dosPath;
  // SplitHostPath works on host paths, so the backslashes have to become slashes before the split.
  std::replace(path.begin(), path.end(), '\\', '/');
  std::string directory, name;
  dosfs::SplitHostPath(path, &directory, &name);
  if (name.size() >= 2 && name[1] == ':' && directory == ".") name.erase(0, 2);  // "C:NAME"
  return name;
}

// Renames without replacing an existing target.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors mean that the flag or the call is not supported. Any other failure is a
  // real answer, and errno is left for the caller to map.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without that flag: the target was checked just before.
  return rename(from.c_str(), to.c_str());
}

}  // namespace

DosError DosDelete(const std::string& path) {
  const std::string host = HostPath(path);
  struct stat st;
  // lstat makes a symbolic link count as itself, so the link is removed and not its target.
  if (lstat(host.c_str(), &st) != 0) return ErrorForPath(errno, host);
  if (S_ISDIR(st.st_mode)) return dos::kAccessDenied;
  // The host's unlink asks for write permission on the directory, not on the file, so the DOS
  // read-only rule has to be enforced here. The mode bits of a link say nothing about its target
  // and are left out.
  if (!S_ISLNK(st.st_mode) && dosfs::IsReadOnly(st)) return dos::kAccessDenied;
  if (unlink(host.c_str()) != 0) return ErrorForPath(errno, host);
  return dos::kOk;
}

DosError DosFlushDirectory(const std::string& path) {
  std::string directory, name;
  // It is the directory holding the entry that is synced, since that is where a new, renamed or
  // deleted name is recorded. For a bare name this is ".".
  dosfs::SplitHostPath(HostPath(path), &directory, &name);
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorForPath(errno, directory);
  const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  // Saved before close, which may overwrite errno.
  const int error = errno;
  close(fd);
  return synced ? dos::kOk : dosfs::ErrorFromErrno(error, dosfs::IoContext::kWrite);
}

DosError DosRename(const std::string& from, const std::string& to) {
  const std::string source = HostPath(from);
  struct stat sourceStat;
  if (lstat(source.c_str(), &sourceStat) != 0) return ErrorForPath(errno, source);
  std::string target = HostPath(to);
  struct stat targetStat;
  if (lstat(target.c_str(), &targetStat) == 0) {
    // An existing target is refused unless it is the source itself, which is how a change of case
    // only arrives here.
    if (!SameFile(sourceStat, targetStat)) return dos::kAccessDenied;
    // The source itself under another spelling: give it the spelling asked for.
    std::string directory, name;
    dosfs::SplitHostPath(target, &directory, &name);
    // If HostPath(to) resolved to the existing "readme.txt" while the caller wrote "README.TXT",
    // the target is rebuilt with the caller's spelling; otherwise source and target would be equal
    // and nothing would change.
    target = JoinHost(directory, SpelledName(to));
    if (target == source) return dos::kOk;
    if (rename(source.c_str(), target.c_str()) != 0) return ErrorForPath(errno, target);
    return dos::kOk;
  }
  if (RenameNoReplace(source, target) != 0) {
    // The target appeared after the lstat above. It gets the same answer as one found there, where
    // the general mapping would give kFileExists.
    if (errno == EEXIST) return dos::kAccessDenied;
    return ErrorForPath(errno, target);
  }
  return dos::kOk;
}

DosError DosMakeDirectory(const std::string& path) {
  const std::string host = HostPath(path);
  struct stat st;
  if (lstat(host.c_str(), &st) == 0) return dos::kAccessDenied;
  if (mkdir(host.c_str(), 0777) != 0) {
    if (errno == EEXIST) return dos::kAccessDenied;
    DosError e = ErrorForPath(errno, host);
    // There is no file to be missing when a directory is made, so a missing name is reported as a
    // missing path.
    return e == dos::kFileNotFound ? dos::kPathNotFound : e;
  }
  return dos::kOk;
}

DosError DosRemoveDirectory(const std::string& path) {
  const std::string host = HostPath(path);
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dos::kPathNotFound;
  struct stat current;
  // The comparison is by device and inode, so the current directory is recognised under any
  // spelling. The host itself could allow its removal.
  if (stat(".", &current) == 0 && SameFile(st, current)) return dos::kCurrentDirectory;
  if (rmdir(host.c_str()) != 0) {
    // ENOTEMPTY already maps to kAccessDenied; EEXIST would become kFileExists without this line.
    if (errno == EEXIST) return dos::kAccessDenied;  // not empty, on some file systems
    return ErrorFromErrno(errno);
  }
  return dos::kOk;
}

DosError DosGetAttributes(const std::string& path, uint8_t* attributes) {
  if (!attributes) return dos::kInvalidParameter;
  const std::string host = HostPath(path);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return ErrorForPath(errno, host);
  std::string directory, name;
  dosfs::SplitHostPath(host, &directory, &name);
  *attributes = dosfs::AttributesOf(name, st);
  return dos::kOk;
}

DosError DosSetAttributes(const std::string& path, uint8_t attributes) {
  const std::string host = HostPath(path);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return ErrorForPath(errno, host);
  // Only the read-only bit is acted on; other attribute bits are accepted without effect.
  const bool readOnly = dosfs::IsReadOnly(st);
  mode_t mode = st.st_mode & 07777;
  if ((attributes & kAttrReadOnly) && !readOnly) {
    // Every write bit must go, since IsReadOnly is true only when none is left: 0664 becomes 0444.
    mode &= ~mode_t{0222};
  } else if (!(attributes & kAttrReadOnly) && readOnly) {
    // Only the owner gets write permission back, so 0444 becomes 0644 whatever the mode was before
    // it was made read-only.
    mode |= S_IWUSR;
  } else {
    return dos::kOk;
  }
  if (chmod(host.c_str(), mode) != 0) return ErrorForPath(errno, host);
  return dos::kOk;
}

DosError DosFindAll(const std::string& pattern, uint8_t attributes,
                    std::vector<FindEntry>* found) {
  if (!found) return dos::kInvalidParameter;
  found->clear();
  std::string directory, namePattern;
  dosfs::SplitHostPath(HostPath(pattern), &directory, &namePattern);
  // Wildcards are matched in the last component only.
  if (dosfs::HasWildcards(directory)) return dos::kPathNotFound;
  struct stat dirStat;
  if (stat(directory.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
    return dos::kPathNotFound;
  }
  DIR* dir = opendir(directory.c_str());
  if (!dir) return ErrorFromErrno(errno);
  constexpr uint8_t kSpecial = kAttrHidden | kAttrSystem | kAttrDirectory;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!dosfs::MatchesDosPattern(namePattern, name)) continue;
    const std::string host = JoinHost(directory, name);
    struct stat st;
    // stat fails on a link whose target is gone; lstat then describes the link itself. An entry
    // that vanished since readdir fails both and is skipped.
    if (stat(host.c_str(), &st) != 0 && lstat(host.c_str(), &st) != 0) continue;
    FindEntry item;
    item.attributes = dosfs::AttributesOf(name, st);
    // Hidden, system and directory entries appear only when the caller asked for each of those
    // bits they carry. Read-only or other bits never exclude an entry.
    if ((item.attributes & kSpecial) & ~attributes) continue;
    item.name = std::move(name);
    if (!S_ISDIR(st.st_mode)) {
      // The DOS size field has 32 bits, so a 5 GiB file is reported as 0xFFFFFFFF rather than as
      // the remainder 0x40000000.
      item.size = st.st_size > off_t{0xFFFFFFFF} ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    }
    dosfs::PackDosDateTime(st.st_mtime, &item.dosDate, &item.dosTime);
    found->push_back(std::move(item));
  }
  closedir(dir);
  // readdir gives no fixed order; sorting by bytes makes the results repeatable and decides which
  // entry DosFindFirst returns.
  std::sort(found->begin(), found->end(),
            [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
  return dos::kOk;
}

DosError DosFindFirst(const std::string& pattern, uint8_t attributes, FindEntry* found) {
  if (!found) return dos::kInvalidParameter;
  std::vector<FindEntry> all;
  if (DosError e = DosFindAll(pattern, attributes, &all)) return e;
  // DosFindAll treats an empty result as success; here it is an error.
  if (all.empty()) return dos::kNoMoreFiles;
  *found = std::move(all.front());
  return dos::kOk;
}

uint64_t DiskFreeBytes(const std::string& path) {
  std::string host = HostPath(path);
  if (host.empty()) host = ".";
  for (;;) {
    struct statvfs vfs;
    if (statvfs(host.c_str(), &vfs) == 0) {
      return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
    }
    // A path that does not exist yet is answered by its nearest existing parent: "a/b/c" is tried
    // as "a/b", then "a", then ".". The root and "." have no parent to try, so failure there ends
    // the loop with 0.
    if (host == "/" || host == ".") return 0;
    std::string directory, name;
    dosfs::SplitHostPath(host, &directory, &name);
    host = directory;
  }
}

}  // namespace platform
