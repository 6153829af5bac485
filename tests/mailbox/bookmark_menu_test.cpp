// The File menu's bookmark commands in the running program: the file dialog, the import through
// the program's session with the lists filled again, the export a bookmark reader reads.
#include <algorithm>
#include <fstream>

#include "bookmark_file.h"
#include "mailbox_fixture.h"
#include "platform/commdlg.h"
#include "platform/dialog.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;
using namespace mailbox;

namespace mbtest {
namespace {

class BookmarkMenuTest : public MailboxTest {
 protected:
  void TearDown() override {
    SetFileDialogHook(nullptr);
    MailboxTest::TearDown();
  }
  // The file dialog answers path (empty: Cancel) and records what it was asked.
  void AnswerFileDialog(const std::string& path) {
    SetFileDialogHook([this, path](const FileDialogRequest& request, std::string* out) {
      asked_.push_back(request);
      *out = path;
      return !path.empty();
    });
  }
  void Command(int id) {
    PostMessage(main(), WM_COMMAND, static_cast<WPARAM>(id), 0);
    k8test::Pump();
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_.file(name)) << text;
    return dir_.file(name);
  }
  std::vector<FileDialogRequest> asked_;
};

constexpr const char* kTwoLinks =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
    "<DT><H3>Debian</H3>\n<DL><p>\n"
    "<DT><A HREF=\"https://www.debian.org/\">Debian Home \xE2\x80\x93 \xC3\xBCn\xC3\xAF</A>\n"
    "</DL><p>\n"
    "<DT><A HREF=\"http://www.w3.org/\">W3 Consortium</A>\n"
    "<DT><A HREF=\"news:comp.infosystems.www\">Jane Doe</A>\n"
    "</DL><p>\n";

TEST_F(BookmarkMenuTest, ImportAddsTheNewAddressesAndFillsTheListsAgain) {
  if (!ListBindingAvailable()) GTEST_SKIP() << "DB_DATATOLISTBOX is not in this engine yet";
  ClickButton(Child(kWebButton));
  const std::string file = WriteFile("bookmarks.html", kTwoLinks);
  AnswerFileDialog(file);
  Command(kCmdImportBookmarks);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_FALSE(asked_[0].save);
  EXPECT_EQ(asked_[0].title, "Import Bookmarks");
  auto boxes = BoxesWithCaption("Bookmarks Imported");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Imported " + file +
                               ": 1 address added, 2 duplicates skipped; 1 user type made.")
      << "the sample's address, and a description an E-Mail address has";
  std::vector<std::string> listed = ListTexts(Child(kAddressList));
  EXPECT_NE(std::find(listed.begin(), listed.end(), "Debian Home \x96 \xFCn\xEF"), listed.end());
  std::vector<std::string> types = ListTexts(Child(kTypeDescriptionList));
  EXPECT_EQ(types,
            (std::vector<std::string>{"Debian", "General", "Leisure", "Reference", "Work"}));
  EXPECT_EQ(ListValue("Debian Home \x96 \xFCn\xEF", "ADDRESS"), "https://www.debian.org/");
}

TEST_F(BookmarkMenuTest, ARefusedFileIsReportedAndChangesNothing) {
  if (!ListBindingAvailable()) GTEST_SKIP() << "DB_DATATOLISTBOX is not in this engine yet";
  ClickButton(Child(kWebButton));
  const std::vector<std::string> before = ListTexts(Child(kAddressList));
  std::string bad = kTwoLinks;
  bad.replace(bad.find("W3 Consortium"), 2, std::string(99, 'W'));
  const std::string file = WriteFile("bad.html", bad);
  AnswerFileDialog(file);
  Command(kCmdImportBookmarks);
  auto boxes = BoxesWithCaption("Bookmarks Not Imported");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, file + ", line 7: the title is longer than 99 characters (110). "
                                  "Nothing was imported.");
  EXPECT_EQ(ListTexts(Child(kAddressList)), before);
  EXPECT_FALSE(HasRow("Debian Home \x96 \xFCn\xEF"));

  // Cancel in the file dialog: nothing at all.
  AnswerFileDialog("");
  Command(kCmdImportBookmarks);
  EXPECT_EQ(BoxesWithCaption("Bookmarks Not Imported").size(), 1u);
  EXPECT_TRUE(BoxesWithCaption("Bookmarks Imported").empty());
}

TEST_F(BookmarkMenuTest, ExportWritesEveryAddressInItsUserTypesFolder) {
  const std::string file = dir_.file("out.html");
  AnswerFileDialog(file);
  Command(kCmdExportBookmarks);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_TRUE(asked_[0].save);
  EXPECT_TRUE(asked_[0].flags & OFN_OVERWRITEPROMPT);
  auto boxes = BoxesWithCaption("Bookmarks Exported");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Exported 21 addresses to " + file + ".");
  BookmarkReading reading;
  std::string problem;
  ASSERT_TRUE(ReadBookmarkFile(file, &reading, &problem)) << problem;
  ASSERT_EQ(reading.bookmarks.size(), 21u);
  auto jane = std::find_if(reading.bookmarks.begin(), reading.bookmarks.end(),
                           [](const Bookmark& b) { return b.description == "Jane Doe"; });
  ASSERT_NE(jane, reading.bookmarks.end());
  EXPECT_EQ(jane->address, "jane.doe@example.org");
  EXPECT_EQ(jane->internetType, kEMail);
  EXPECT_EQ(jane->folder, "Work");
}

}  // namespace
}  // namespace mbtest
