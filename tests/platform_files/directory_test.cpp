// Directory search: DOS wildcards without regard to case, the attribute filter, entry details.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dosfile.h"
#include "files_test_support.h"
#include "temp_dir.h"

namespace platform {
namespace {

using k8test::TempDir;

class DirectorySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test searches without its
    // directory.
    ASSERT_FALSE(dir_.path().empty());
    for (const char* name : {"LIST.DBF", "list.ndx", "Names.dbf", "k8Tmp001.DBF", "README",
                             ".hidden.dbf", "ro.dbf", "MAILBOX.sco"}) {
      // Each file holds its own name as contents, so its size is the length of the name: 8 bytes
      // for LIST.DBF, which the size check further down relies on.
      k8test::WriteHostFile(dir_.file(name), name);
    }
    // The write permission goes away only after the contents are written; a search then reports
    // the file with kAttrReadOnly.
    ASSERT_EQ(chmod((dir_.file("ro.dbf")).c_str(), 0444), 0);
    ASSERT_EQ(mkdir((dir_.file("SubDir")).c_str(), 0777), 0);
    k8test::WriteHostFile(dir_.file("SubDir/Inner.DBF"), "inner");
  }
  // Returns the names in the order the search delivers them, so comparisons check the order too. A
  // pattern without matches must still give kOk and an empty list here, unlike DosFindFirst.
  std::vector<std::string> Names(const std::string& pattern, uint8_t attributes = 0) {
    std::vector<FindEntry> found;
    EXPECT_EQ(DosFindAll(dir_.file(pattern), attributes, &found), dos::kOk);
    std::vector<std::string> names;
    for (const auto& entry : found) names.push_back(entry.name);
    return names;
  }

  TempDir dir_;
};

TEST_F(DirectorySearchTest, WildcardsMatchWithoutCase) {
  using Names_ = std::vector<std::string>;
  // The attributes add to the result: with 0 the ordinary files come back, including the read-only
  // one, while hidden files and directories need their bit. Expected names are in byte order,
  // capitals before small letters. Five question marks accept LIST and ro but not the eight
  // characters of k8Tmp001, and a trailing dot asks for an empty extension, so "LIST." finds
  // nothing while "README." finds README.
  struct Case {
    std::string pattern;
    uint8_t attributes;
    Names_ names;
  } cases[] = {
      {"*.DBF", 0, {"LIST.DBF", "Names.dbf", "k8Tmp001.DBF", "ro.dbf"}},
      {"*.dbf", kAttrHidden, {".hidden.dbf", "LIST.DBF", "Names.dbf", "k8Tmp001.DBF", "ro.dbf"}},
      {"K8TMP???.DBF", 0, {"k8Tmp001.DBF"}},
      {"?????.DBF", 0, {"LIST.DBF", "Names.dbf", "ro.dbf"}},  // "?" also matches padding
      {"LIST.*", 0, {"LIST.DBF", "list.ndx"}},
      {"README.*", 0, {"README"}},
      {"README.", 0, {"README"}},
      {"LIST.", 0, {}},
      {"mailbox.SCO", 0, {"MAILBOX.sco"}},
      {"*", 0,
       {"LIST.DBF", "MAILBOX.sco", "Names.dbf", "README", "k8Tmp001.DBF", "list.ndx", "ro.dbf"}},
      {"*.*", kAttrDirectory,
       {"LIST.DBF", "MAILBOX.sco", "Names.dbf", "README", "SubDir", "k8Tmp001.DBF", "list.ndx",
        "ro.dbf"}},
      {"SUB*", 0, {}},
      {"SUB*", kAttrDirectory, {"SubDir"}},
      {"subdir\\*.dbf", 0, {"Inner.DBF"}},
      {"*.NTX", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Names(c.pattern, c.attributes), c.names);
  }
}

TEST_F(DirectorySearchTest, EntriesCarryAttributesSizeAndTime) {
  std::vector<FindEntry> found;
  ASSERT_EQ(DosFindAll(dir_.file("*"), kAttrHidden | kAttrSystem | kAttrDirectory, &found),
            dos::kOk);
  // Looks an entry up by name and returns a copy; a missing name is recorded as a failure and
  // yields an empty entry, so the remaining checks still run.
  auto entry = [&](const std::string& name) {
    for (const auto& e : found) {
      if (e.name == name) return e;
    }
    ADD_FAILURE() << name << " not found";
    return FindEntry{};
  };
  EXPECT_EQ(entry("LIST.DBF").attributes, kAttrArchive);
  EXPECT_EQ(entry("LIST.DBF").size, 8u);
  EXPECT_EQ(entry("ro.dbf").attributes, kAttrArchive | kAttrReadOnly);
  EXPECT_EQ(entry(".hidden.dbf").attributes, kAttrArchive | kAttrHidden);
  EXPECT_EQ(entry("SubDir").attributes, kAttrDirectory);
  EXPECT_EQ(entry("SubDir").size, 0u);

  // The time stamp is read a second time through an open handle, so the search and the handle call
  // must agree without the test knowing the time itself.
  DosHandle handle = 0;
  ASSERT_EQ(DosOpen(dir_.file("LIST.DBF"), kAccessRead, &handle), dos::kOk);
  uint16_t date = 0, time = 0;
  ASSERT_EQ(DosGetFileTime(handle, &date, &time), dos::kOk);
  EXPECT_EQ(DosClose(handle), dos::kOk);
  EXPECT_EQ(entry("LIST.DBF").dosDate, date);
  EXPECT_EQ(entry("LIST.DBF").dosTime, time);
  // The top seven bits of a packed date count years from 1980, so 2024 is stored as 44.
  EXPECT_GE(date >> 9, 2024 - 1980);  // written just now
}

TEST_F(DirectorySearchTest, FindFirstAndTheErrorsOfASearch) {
  FindEntry first;
  ASSERT_EQ(DosFindFirst(dir_.file("*.dbf"), 0, &first), dos::kOk);
  // The hidden .hidden.dbf would sort ahead of LIST.DBF, but attributes 0 leave it out.
  EXPECT_EQ(first.name, "LIST.DBF");
  EXPECT_EQ(DosFindFirst(dir_.file("*.NTX"), 0, &first), dos::kNoMoreFiles);
  // A directory that does not exist is a different error from a directory without matches.
  EXPECT_EQ(DosFindFirst(dir_.file("NODIR\\*.*"), 0, &first), dos::kPathNotFound);
  std::vector<FindEntry> found;
  // Wildcards work only in the last part of the path: S* would fit SubDir, which does hold a .DBF
  // file, yet the directory part is taken literally.
  EXPECT_EQ(DosFindAll(dir_.file("S*\\*.DBF"), 0, &found), dos::kPathNotFound);
  EXPECT_EQ(DosFindAll(dir_.file("LIST.DBF\\*"), 0, &found), dos::kPathNotFound);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace platform
