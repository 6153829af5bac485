// Private profile files: defaults, names without case, trimming and quotes, writes that keep the
// rest of the file byte for byte, removal of keys and sections, files that cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "files_test_support.h"
#include "temp_dir.h"

namespace platform {
namespace {

using k8test::ReadHostFile;
using k8test::TempDir;
using k8test::WriteHostFile;

// A settings file as people edit them: comments, blank lines, CR LF, odd spacing.
const char kSettings[] =
    "; Settings of the address book\r\n"
    "[Options]\r\n"
    "Order=1\r\n"
    "  Browser =  netscape.exe  \r\n"
    "Quoted=\"  padded  \"\r\n"
    "; the last entry\r\n"
    "Count= -42 visits\r\n"
    "\r\n"
    "[Types]\r\n"
    "1=World Wide Web\r\n";

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // Every test starts from the same bytes, so the expected file content can be built by editing
    // a copy of kSettings.
    WriteHostFile(ini_, kSettings);
  }
  std::string Get(const std::string& section, const std::string& key) {
    // "UNKNOWN" occurs nowhere in the settings, so getting it back means that the default was
    // used.
    return GetPrivateProfileString(section, key, "UNKNOWN", ini_);
  }

  TempDir dir_;
  // Built from dir_, which therefore has to be declared first.
  std::string ini_ = dir_.file("Wisp.ini");
};

TEST_F(ProfileTest, ReadsValuesTrimmedAndUnquotedWithNamesWithoutCase) {
  EXPECT_EQ(Get("Options", "Order"), "1");
  EXPECT_EQ(Get("OPTIONS", "browser"), "netscape.exe");
  // Blanks around the value go first and then the quotes, so the two spaces on each side inside
  // the quotes survive.
  EXPECT_EQ(Get("options", "QUOTED"), "  padded  ");
  EXPECT_EQ(Get("types", "1"), "World Wide Web");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Order", 7, ini_), 1);
  // The value is " -42 visits": the blank is skipped, the sign is taken and the number ends at the
  // first character that is no digit. A value that does not start with a number gives the default,
  // as the next line shows.
  EXPECT_EQ(GetPrivateProfileInt("Options", "Count", 7, ini_), -42);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Browser", 7, ini_), 7);  // no number
}

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(GetPrivateProfileString("Options", "Order", "UNKNOWN", dir_.file("none.ini")), "UNKNOWN");
  EXPECT_EQ(Get("Nowhere", "Order"), "UNKNOWN");
  EXPECT_EQ(Get("Options", "Missing"), "UNKNOWN");
  EXPECT_EQ(Get("Options", "; the last entry"), "UNKNOWN");  // comments are not entries
  EXPECT_EQ(GetPrivateProfileInt("Types", "Missing", 5, ini_), 5);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Order", 5, dir_.file("none.ini")), 5);
}

TEST_F(ProfileTest, WritingAnExistingKeyChangesOnlyItsValue) {
  ASSERT_TRUE(WritePrivateProfileString("OPTIONS", "browser", "mosaic.exe", ini_));
  std::string expected = kSettings;
  // The 14 characters are the 12 of the old value and its two trailing blanks. The odd spacing
  // before the value and the spelling of the key stay, although the call wrote "browser".
  expected.replace(expected.find("netscape.exe  "), 14, "mosaic.exe");
  EXPECT_EQ(ReadHostFile(ini_), expected);
  EXPECT_EQ(Get("Options", "Browser"), "mosaic.exe");
}

TEST_F(ProfileTest, WritingCreatesWhatIsMissingAndKeepsTheRest) {
  ASSERT_TRUE(WritePrivateProfileString("Options", "Sort", "3", ini_));
  ASSERT_TRUE(WritePrivateProfileString("Window", "Left", "50", ini_));
  std::string expected = kSettings;
  // The match begins at the line end of the Count entry, and adding 2 steps over it. Sort
  // therefore lands after the last entry and before the blank line that separates the sections.
  expected.insert(expected.find("\r\n\r\n[Types]") + 2, "Sort=3\r\n");
  // A new section goes to the end of the file after a blank line; in a fresh file, checked below,
  // there is no blank line before it.
  expected += "\r\n[Window]\r\nLeft=50\r\n";
  EXPECT_EQ(ReadHostFile(ini_), expected);

  const std::string fresh = dir_.file("New.ini");
  ASSERT_TRUE(WritePrivateProfileString("Options", "Order", "2", fresh));
  EXPECT_EQ(ReadHostFile(fresh), "[Options]\r\nOrder=2\r\n");
}

TEST_F(ProfileTest, FilesWithUnixLineEndsKeepThem) {
  // The last line has no line end. Adding z to section B must first complete "y=2", or the two
  // entries would run together. The added lines take the file's LF instead of CR LF.
  WriteHostFile(ini_, "[A]\nx=1\n\n[B]\ny=2");
  ASSERT_TRUE(WritePrivateProfileString("B", "z", "3", ini_));
  ASSERT_TRUE(WritePrivateProfileString("A", "w", "4", ini_));
  EXPECT_EQ(ReadHostFile(ini_), "[A]\nx=1\nw=4\n\n[B]\ny=2\nz=3\n");
}

TEST_F(ProfileTest, NullValueRemovesTheKeyAndNullKeyTheSection) {
  ASSERT_TRUE(WritePrivateProfileString("Options", "Order", nullptr, ini_));
  std::string expected = kSettings;
  // Nine characters: the seven of "Order=1" and the CR LF, so no empty line is left behind.
  expected.erase(expected.find("Order=1\r\n"), 9);
  EXPECT_EQ(ReadHostFile(ini_), expected);
  EXPECT_EQ(Get("Options", "Order"), "UNKNOWN");

  ASSERT_TRUE(WritePrivateProfileString("OPTIONS", nullptr, nullptr, ini_));
  // Removing a section takes everything from its header up to the next header, including the
  // comment and the blank line inside it. The comment above the header stays.
  EXPECT_EQ(ReadHostFile(ini_),
            "; Settings of the address book\r\n[Types]\r\n1=World Wide Web\r\n");
  EXPECT_EQ(Get("Options", "Browser"), "UNKNOWN");
  // Removing what is not there changes nothing and creates no file.
  ASSERT_TRUE(WritePrivateProfileString("Options", "Order", nullptr, ini_));
  // Removing from a file that does not exist counts as success, because the wanted state is
  // already there.
  ASSERT_TRUE(WritePrivateProfileString("Gone", nullptr, nullptr, dir_.file("none.ini")));
  EXPECT_FALSE(k8test::HostExists(dir_.file("none.ini")));
}

TEST_F(ProfileTest, DosNamesFindTheExistingFile) {
  std::string dosName = "C:" + dir_.path() + "\\WISP.INI";
  for (char& c : dosName) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(GetPrivateProfileString("Options", "Order", "", dosName), "1");
  ASSERT_TRUE(WritePrivateProfileString("Options", "Order", "4", dosName));
  EXPECT_EQ(GetPrivateProfileInt("Options", "Order", 0, ini_), 4);
  // A single name in the directory shows that the write went to Wisp.ini and did not create a
  // WISP.INI beside it.
  EXPECT_EQ(k8test::NamesIn(dir_.path()), std::set<std::string>{"Wisp.ini"});
}

TEST_F(ProfileTest, RelativeNamesAreInTheCurrentDirectory) {
  char saved[4096];
  // The current directory belongs to the whole process, so it is saved here and restored before
  // the test ends; later tests and the removal of the directory would otherwise start from inside
  // it.
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  EXPECT_EQ(GetPrivateProfileString("Types", "1", "", "wisp.ini"), "World Wide Web");
  // EXPECT rather than ASSERT, so that a failure still reaches the chdir that restores the
  // directory.
  EXPECT_TRUE(WritePrivateProfileString("Types", "2", "Gopher", "Other.ini"));
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(ReadHostFile(dir_.file("Other.ini")), "[Types]\r\n2=Gopher\r\n");
}

TEST_F(ProfileTest, WritesReplaceTheFileWholeAndKeepItsPermissions) {
  ASSERT_EQ(chmod(ini_.c_str(), 0640), 0);
  ASSERT_TRUE(WritePrivateProfileString("Options", "Order", "9", ini_));
  struct stat st;
  ASSERT_EQ(stat(ini_.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permission bits for the comparison.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(k8test::NamesIn(dir_.path()), std::set<std::string>{"Wisp.ini"});  // no temporary
}

TEST_F(ProfileTest, AFileThatCannotBeWrittenGivesFalse) {
  ASSERT_EQ(chmod(ini_.c_str(), 0444), 0);
  EXPECT_FALSE(WritePrivateProfileString("Options", "Order", "2", ini_));
  // Removal needs to write as well, so it fails on a read-only file in the same way.
  EXPECT_FALSE(WritePrivateProfileString("Options", nullptr, nullptr, ini_));
  EXPECT_EQ(ReadHostFile(ini_), kSettings);
  EXPECT_FALSE(WritePrivateProfileString("Options", "Order", "2", dir_.file("NODIR/x.ini")));
  // A directory in the place of the file must give false too. The listing at the end shows that
  // none of the failed writes left a file behind.
  ASSERT_EQ(mkdir((dir_.file("Dir.ini")).c_str(), 0777), 0);
  EXPECT_FALSE(WritePrivateProfileString("Options", "Order", "2", dir_.file("Dir.ini")));
  EXPECT_EQ(k8test::NamesIn(dir_.path()), (std::set<std::string>{"Dir.ini", "Wisp.ini"}));
}

}  // namespace
}  // namespace platform
