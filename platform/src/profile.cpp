// Private profile files on the host. The name is a DOS path (dosfile.h): "C:\DIR\Wisp.ini" and a
// case-insensitive match of an existing file both work; a relative name is relative to the current
// directory. A write replaces the whole file atomically: the new text goes to a temporary file in
// the same directory, is flushed to disk and then renamed over the old one, so a crash leaves the
// old file or the new one, never a mix.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "dos_internal.h"
#include "platform/dosfile.h"
#include "profile_text.h"

namespace platform {
namespace {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// mode: the permissions to keep (those of the file replaced), or nullopt for a new file.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::optional<mode_t> mode) {
  std::string directory, name;
  dosfs::SplitHostPath(path, &directory, &name);
  const std::string stem = (directory == "." ? "" : directory + "/") + "." + name + ".";
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = stem + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = (!mode || fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) {
    SyncDirectory(directory);
    return true;
  }
  unlink(temporary.c_str());
  return false;
}

// The host file a profile name stands for; a symbolic link is followed so that the file it
// points to is the one rewritten.
std::string ProfileHostPath(const std::string& fileName) {
  std::string host = HostPath(fileName);
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(host.c_str(), nullptr)) {
      host = real;
      free(real);
    }
  }
  return host;
}

// The leading decimal number of text, with its sign, clamped to the range of int.
int LeadingNumber(const std::string& text, int defaultValue) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  if (!isDigit(i)) return defaultValue;
  constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
  long long number = 0;
  for (; isDigit(i); ++i) number = std::min(number * 10 + (text[i] - '0'), kLimit);
  if (negative) return static_cast<int>(-number);
  return static_cast<int>(std::min(number, static_cast<long long>(INT_MAX)));
}

}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue,
                                    const std::string& fileName) {
  auto bytes = ReadWholeFile(HostPath(fileName));
  if (!bytes) return defaultValue;
  auto value = profile::ProfileText(*bytes).Value(section, key);
  return value ? *value : defaultValue;
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& fileName) {
  auto bytes = ReadWholeFile(HostPath(fileName));
  if (!bytes) return defaultValue;
  auto value = profile::ProfileText(*bytes).Value(section, key);
  return value ? LeadingNumber(*value, defaultValue) : defaultValue;
}

bool WritePrivateProfileString(const std::string& section, const char* key, const char* value,
                               const std::string& fileName) {
  const std::string host = ProfileHostPath(fileName);
  struct stat st;
  const bool exists = stat(host.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;
  std::string before;
  if (exists) {
    auto bytes = ReadWholeFile(host);
    if (!bytes) return false;
    before = std::move(*bytes);
  }

  profile::ProfileText text(before);
  bool changed = true;
  if (!key) {
    changed = text.RemoveSection(section);
  } else if (!value) {
    changed = text.RemoveKey(section, key);
  } else {
    text.SetValue(section, key, value);
  }
  const std::string after = text.Bytes();
  if (!changed || (exists && after == before)) return true;
  // A read-only file stays as it is, for root as well.
  if (exists && (dosfs::IsReadOnly(st) || access(host.c_str(), W_OK) != 0)) return false;
  return ReplaceFile(host, after, exists ? std::optional<mode_t>(st.st_mode & 07777) : std::nullopt);
}

}  // namespace platform
