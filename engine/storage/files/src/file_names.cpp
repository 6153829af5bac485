/*
 * Handles DOS-style paths as plain text and swaps finished temporary files into place. The path
 * helpers build on one another: the file-name part locates the extension dot, and the dot gives
 * the stem from which companion names are made. ReplaceList::Add hands out temporary names; once
 * those files are written, PutInPlace swaps them in or Discard deletes them. Work-file names come
 * from the clock, and the last one is kept in the engine-wide storage state so that two calls in a
 * row differ.
 */
#include "storage/file_names.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "frame/warnings.h"
#include "platform/dosfile.h"
#include "storage/storage_state.h"

namespace k8 {
namespace {

constexpr std::string_view kTemporaryPrefix = "k8Tmp";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kBase36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr size_t kRememberedNameLength = 8;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t LastSeparator(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Least significant digit first.
void AppendBase36(std::string& out, long value) {
  do {
    out += kBase36[static_cast<size_t>(value % 36)];
    value /= 36;
  } while (value > 0);
}

}  // namespace

// A colon also ends the directory, so "C:cust.dbf" gives "cust.dbf", though DirectoryPart finds no
// directory there. The result is a view into path.
std::string_view FileNamePart(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i) {
    char c = path[i - 1];
    if (IsSeparator(c) || c == ':') return path.substr(i);
  }
  return path;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The extension counts towards the ten characters: "c:\data\customer.ndx" gives "CUSTOMER.N".
std::string IndexAlias(std::string_view path) {
  constexpr size_t kAliasLimit = 10;
  std::string_view part = TrimSpaces(FileNamePart(path));
  std::string alias(part.substr(0, std::min(part.size(), kAliasLimit)));
  for (char& c : alias) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return alias;
}

std::string_view DirectoryPart(std::string_view path) {
  size_t separator = LastSeparator(path);
  return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

// Only the name is searched, so a dot in a directory is ignored, yet the result is an offset into
// the whole path: for "a.b\cust.dbf" it is 12 - 8 + 4 = 8.
size_t ExtensionDot(std::string_view path) {
  std::string_view name = FileNamePart(path);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return dot;
  return path.size() - name.size() + dot;
}

std::string WithoutExtension(std::string_view path) {
  size_t dot = ExtensionDot(path);
  return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string DataFilePath(std::string_view path) {
  if (ExtensionDot(path) != std::string_view::npos) return std::string(path);
  return std::string(path) + ".DBF";
}

std::string CompanionPath(std::string_view path, std::string_view extension) {
  std::string companion(extension);
  size_t dot = ExtensionDot(path);
  std::string_view own = dot == std::string_view::npos ? std::string_view() : path.substr(dot);
  // Each letter takes the case of the letter at the same place in the path's own extension, whose
  // last character serves for any beyond it: ".Db" with ".DBT" gives ".Dbt". With no extension, or
  // a bare dot, the given spelling stays.
  for (size_t i = 0; i < companion.size() && own.size() > 1; ++i) {
    char model = own[std::min(i, own.size() - 1)];
    unsigned char c = static_cast<unsigned char>(companion[i]);
    if (model >= 'a' && model <= 'z') companion[i] = static_cast<char>(std::tolower(c));
    if (model >= 'A' && model <= 'Z') companion[i] = static_cast<char>(std::toupper(c));
  }
  return WithoutExtension(path) + companion;
}

// Takes the table's spelling from its directory entry, when one is found, so that the companion's
// case follows the disk and not the caller.
std::string AlignedCompanionPath(std::string_view path, std::string_view extension) {
  std::string table(path);
  platform::FindEntry entry;
  if (platform::DosFindFirst(table, 0, &entry) == platform::dos::kOk) {
    table = std::string(DirectoryPart(path)) + entry.name;
  }
  std::string companion = CompanionPath(table, extension);
  platform::FindEntry found;
  if (platform::DosFindFirst(companion, 0, &found) == platform::dos::kOk &&
      found.name != FileNamePart(companion)) {
    platform::DosRename(companion, companion);  // gives the file the spelling asked for
  }
  return companion;
}

bool ReplaceList::Add(HANDLE16 user, std::string_view target, std::string* temporaryName) {
  std::string_view directory = DirectoryPart(target);
  if (directory.empty()) {
    AddMessage(user, "Full path required.");
    return false;
  }
  size_t dot = ExtensionDot(target);
  if (dot == std::string_view::npos) {
    AddMessage(user, "File extension required.");
    return false;
  }
  char number[8];
  std::snprintf(number, sizeof number, "%03zu", entries_.size() + 1);
  ReplaceEntry entry;
  // The temporary file shares the target's directory, which keeps the later rename on one drive.
  // The first entry, for "C:\data\cust.dbf", gets "C:\data\k8Tmp001.dbf".
  entry.targetName = std::string(target);
  entry.temporaryName = std::string(directory) + std::string(kTemporaryPrefix) + number +
                        std::string(target.substr(dot));
  if (temporaryName != nullptr) *temporaryName = entry.temporaryName;
  entries_.push_back(std::move(entry));
  return true;
}

bool ReplaceList::PutInPlace() const {
  for (const ReplaceEntry& entry : entries_) {
    platform::DosDelete(entry.targetName);
    if (platform::DosRename(entry.temporaryName, entry.targetName) != platform::dos::kOk) {
      return false;
    }
    size_t dot = ExtensionDot(entry.targetName);
    if (!EqualsIgnoringCase(std::string_view(entry.targetName).substr(dot), ".dbf")) continue;
    // The old memo files are deleted even when the new table brings none, so that no stale memo
    // stays beside it; a failed companion rename is therefore not an error.
    for (std::string_view companion : {std::string_view(".DBT"), std::string_view(".DBB")}) {
      std::string target = CompanionPath(entry.targetName, companion);
      platform::DosDelete(target);
      platform::DosRename(CompanionPath(entry.temporaryName, companion), target);
    }
  }
  return true;
}

void ReplaceList::Discard() const {
  for (const ReplaceEntry& entry : entries_) platform::DosDelete(entry.temporaryName);
}

// The added offsets fix the length at eight: a lies in 10101..11231, giving a letter and two
// digits, and t in 10000000..33595999, giving five. March 5, 14:07:09.25 makes a = 10305 and t =
// 24070925, hence "J" + "0B" + "T8XBE".
std::string WorkFileNameFor(const WorkFileTime& time) {
  long a = time.month * 100L + time.day + 10000L;
  long t = (time.hour + 10L) * 1000000L + time.minute * 10000L + time.second * 100L +
           time.hundredths;
  std::string name;
  name += kLetters[static_cast<size_t>(a % 26)];
  AppendBase36(name, a / 26);
  AppendBase36(name, t);
  return name;
}

WorkFileTime LocalWorkFileTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  int hundredths = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10);
  return WorkFileTime{local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min,     local.tm_sec,  hundredths};
}

// Asks the clock again until the name differs from the previous one, so the clock must advance or
// the loop does not end. The disk is not searched for the name.
std::string UniqueWorkFileName(WorkFileClock clock) {
  std::string& previous = Storage().previousWorkName;
  std::string name = WorkFileNameFor(clock());
  while (name.substr(0, kRememberedNameLength) == previous) name = WorkFileNameFor(clock());
  previous = name.substr(0, kRememberedNameLength);
  return name;
}

std::string UniqueWorkFileName() { return UniqueWorkFileName(&LocalWorkFileTime); }

}  // namespace k8
