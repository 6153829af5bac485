// File-level services around rebuilt tables and work files: the names of a table's files, the
// replace list of rebuilt table files (temporary "k8Tmp001.DBF" names, putting them in place with
// their ".DBT"/".DBB" companions, discarding them), and unique sort work-file names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace k8 {

using platform::HANDLE16;

// Path helpers. "\" and "/" both separate directories; ":" ends a drive.
// The text after the last separator or ":".
std::string_view FileNamePart(std::string_view path);
// The directory part up to and including the last separator (empty when there is none).
std::string_view DirectoryPart(std::string_view path);
// The text without its leading and trailing spaces.
std::string_view TrimSpaces(std::string_view text);
// An index file's alias: its file-name part without the spaces around it, in capitals, at most
// 10 characters.
std::string IndexAlias(std::string_view path);
// Position of the extension's "." in the file-name part, or npos.
size_t ExtensionDot(std::string_view path);
// The path without the extension of its file-name part.
std::string WithoutExtension(std::string_view path);
// A data file path: as given when it has an extension, else with ".DBF".
std::string DataFilePath(std::string_view path);
// The companion of a table file: the path without its extension, then extension (".DBT") in
// the letter case of the table file's own extension, letter by letter ("NOTES.DBF" gives
// "NOTES.DBT", "notes.dbf" "notes.dbt", "Notes.Dbf" "Notes.Dbt"), as readers that derive the
// companion's name from the table's expect on a case-sensitive file system. A path without an
// extension keeps the extension's own case.
std::string CompanionPath(std::string_view path, std::string_view extension);
// The companion of an existing table file, named from the table file's spelling on disk. When
// the companion exists only under another case it is renamed to that name; a rename that fails
// leaves it where it is (it is still found, as names compare without regard to case).
std::string AlignedCompanionPath(std::string_view path, std::string_view extension);

// One rebuilt file: written under the temporary name, later put in place of the target.
struct ReplaceEntry {
  std::string temporaryName;
  std::string targetName;
};

class ReplaceList {
 public:
  // Enters target (a full path) and gives its temporary name: the target's directory, "k8Tmp",
  // the entry's number in three digits and the target's extension. On failure adds "Full path
  // required." or "File extension required." to the user's warnings and answers false.
  bool Add(HANDLE16 user, std::string_view target, std::string* temporaryName);
  // For each entry in order: delete the target, rename the temporary file to it (a failure
  // stops with false); for a ".dbf" target the ".DBT" and ".DBB" companions likewise (in the
  // case of the target's extension), errors ignored.
  bool PutInPlace() const;
  // Deletes every temporary file of the list (errors ignored).
  void Discard() const;

  const std::vector<ReplaceEntry>& entries() const { return entries_; }

 private:
  std::vector<ReplaceEntry> entries_;
};

// A moment as the work-file name rule reads it.
struct WorkFileTime {
  int month;
  int day;
  int hour;
  int minute;
  int second;
  int hundredths;
};

// The name for a moment: a letter for (month*100 + day + 10000) mod 26, the quotient by 26 in
// base 36, then (hour + 10)*1000000 + minute*10000 + second*100 + hundredths in base 36, both
// least significant digit first.
std::string WorkFileNameFor(const WorkFileTime& time);
// The next unique work-file name from the clock: generated again while it equals the previous
// one; its first eight characters are remembered.
using WorkFileClock = WorkFileTime (*)();
std::string UniqueWorkFileName(WorkFileClock clock);
// The same with the local date and time.
std::string UniqueWorkFileName();
WorkFileTime LocalWorkFileTime();

}  // namespace k8
