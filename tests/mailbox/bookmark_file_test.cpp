// Bookmark files read and written: folders, kinds of link, character references, the texts the
// address book can store; every refused file refused as a whole with the line and the reason.
#include "bookmark_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

using mailbox::Bookmark;
using mailbox::BookmarkReading;

constexpr const char* kHead =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "<TITLE>Bookmarks</TITLE>\n"
    "<H1>Bookmarks</H1>\n";

// A file with one link of that title and address at line 6.
std::string OneLink(const std::string& title, const std::string& href) {
  return std::string(kHead) + "<DL><p>\n    <DT><A HREF=\"" + href + "\">" + title +
         "</A>\n</DL><p>\n";
}

struct Expected {
  std::string description;
  std::string address;
  int type;
  std::string folder;
  int line;
};

void ExpectBookmarks(const std::vector<Bookmark>& got, const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].description, want[i].description) << i;
    EXPECT_EQ(got[i].address, want[i].address) << i;
    EXPECT_EQ(got[i].internetType, want[i].type) << i;
    EXPECT_EQ(got[i].folder, want[i].folder) << i;
    EXPECT_EQ(got[i].line, want[i].line) << i;
  }
}

TEST(BookmarkFileTest, FoldersKindsAndTextsAsABrowserWritesThem) {
  const std::string html =
      "\xEF\xBB\xBF" + std::string(kHead) +                                       // 1-4
      "<DL><p>\n"                                                                  // 5
      "    <DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\">Debian &amp; Friends</H3>\n"  // 6
      "    <DL><p>\n"                                                              // 7
      "        <DT><A HREF=\"https://www.debian.org/\" ADD_DATE=\"3\" ICON=\"data:x\">"
      "Debian Home \xE2\x80\x93 \xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9</A>\n"       // 8
      "        <DT><H3>Lists</H3>\n"                                               // 9
      "        <DL><p>\n"                                                          // 10
      "            <DT><A HREF='MAILTO:debian-user@lists.debian.org'>Users\n"      // 11
      "               list</A>\n"                                                  // 12
      "        </DL><p>\n"                                                         // 13
      "        <DT><A HREF=\"javascript:alert(1)\">A bookmarklet</A>\n"            // 14
      "        <DT><A HREF=\"place:sort=8\">Most visited</A>\n"                    // 15
      "    </DL><p>\n"                                                             // 16
      "    <!-- <DT><A HREF=\"http://commented.out/\">Gone</A> -->\n"              // 17
      "    <DT><A HREF=\"ftp://ftp.debian.org/debian/\">&#8220;FTP&#x201D;</A>\n"  // 18
      "    <DT><A HREF=\"news:comp.os.linux.misc\"></A>\n"                         // 19
      "    <DT><A HREF=\"gopher://gopher.floodgap.com/1/world?a=1&amp;b=2\">Floodgap</A>\n"
      "    <DD>A description line the address book has no place for\n"            // 21
      "</DL><p>\n";
  BookmarkReading reading;
  std::string problem;
  ASSERT_TRUE(mailbox::ParseBookmarks(html, &reading, &problem)) << problem;
  ExpectBookmarks(
      reading.bookmarks,
      {{"Debian Home \x96 \xFCn\xEF" "c\xF8" "d\xE9", "https://www.debian.org/", 1,
        "Debian & Friends", 8},
       {"Users list", "debian-user@lists.debian.org", 3, "Lists", 11},
       {"\x93" "FTP\x94", "ftp://ftp.debian.org/debian/", 5, "", 18},
       {"comp.os.linux.misc", "comp.os.linux.misc", 4, "", 19},
       {"Floodgap", "gopher://gopher.floodgap.com/1/world?a=1&b=2", 2, "", 20}});
  EXPECT_EQ(reading.otherKinds, 2);
}

struct Refusal {
  const char* name;
  std::string html;
  std::string message;
};

class BookmarkRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(BookmarkRefusalTest, TheWholeFileIsRefusedWithTheLineAndTheReason) {
  BookmarkReading reading;
  reading.otherKinds = 7;
  std::string problem;
  EXPECT_FALSE(mailbox::ParseBookmarks(GetParam().html, &reading, &problem));
  EXPECT_EQ(problem, GetParam().message);
  EXPECT_EQ(reading.otherKinds, 7) << "nothing of a refused file is handed on";
  EXPECT_TRUE(reading.bookmarks.empty());
}

const std::string k100(100, 'x');

INSTANTIATE_TEST_SUITE_P(
    BadFiles, BookmarkRefusalTest,
    ::testing::Values(
        Refusal{"NotHtml", "name,url\nDebian,https://www.debian.org/\n",
                "it is not a bookmark file: it does not begin with "
                "<!DOCTYPE NETSCAPE-Bookmark-file-1>."},
        Refusal{"PlainHtml", "<html><body><a href=\"http://x/\">x</a></body></html>",
                "it is not a bookmark file: it does not begin with "
                "<!DOCTYPE NETSCAPE-Bookmark-file-1>."},
        Refusal{"NulByte", OneLink(std::string("Deb\0ian", 7), "http://www.debian.org/"),
                "line 6: the file holds a NUL byte."},
        Refusal{"LongTitle", OneLink(k100, "http://www.debian.org/"),
                "line 6: the title is longer than 99 characters (100)."},
        Refusal{"LongAddress", OneLink("Long", "http://" + k100 + "/"),
                "line 6: the address is longer than 99 characters (108)."},
        Refusal{"Caret", OneLink("Up ^ here", "http://www.debian.org/"),
                "line 6: the title holds the character ^, which the address book cannot "
                "store."},
        Refusal{"CaretInAddress", OneLink("Up", "http://www.debian.org/^"),
                "line 6: the address holds the character ^, which the address book cannot "
                "store."},
        Refusal{"NoPlaceInCodePage", OneLink("Arrow \xE2\x86\x92", "http://www.debian.org/"),
                "line 6: the title holds the character U+2192, which has no place in the "
                "Windows character set (code page 1252)."},
        Refusal{"NotUtf8", OneLink("Caf\xE9", "http://www.debian.org/"),
                "line 6: the title is not UTF-8."},
        Refusal{"ControlCharacter", OneLink("Bell &#7;", "http://www.debian.org/"),
                "line 6: the title holds a control character."},
        Refusal{"LongFolder",
                std::string(kHead) + "<DL><p>\n<DT><H3>" + k100 + "</H3>\n<DL><p>\n",
                "line 6: the folder name is longer than 99 characters (100)."},
        Refusal{"UnclosedTag", std::string(kHead) + "<DL><p>\n<DT><A HREF=\"http://x/\"",
                "line 6: a tag is not closed with \">\"."},
        Refusal{"UnclosedLink", std::string(kHead) + "<DL><p>\n<DT><A HREF=\"http://x/\">x\n",
                "line 6: a link is not closed."}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(BookmarkFileTest, AFileTooLargeIsRefusedBeforeItIsRead) {
  k8test::TempDir dir;
  const std::string path = dir.file("huge.html");
  std::ofstream(path) << kHead;
  std::filesystem::resize_file(path, 100u << 20);
  BookmarkReading reading;
  std::string problem;
  EXPECT_FALSE(mailbox::ReadBookmarkFile(path, &reading, &problem));
  EXPECT_EQ(problem, path + " is too large for a bookmark file (100 MB; at most 8 MB).");
  EXPECT_FALSE(mailbox::ReadBookmarkFile(dir.file("none.html"), &reading, &problem));
  EXPECT_NE(problem.find("none.html cannot be read"), std::string::npos) << problem;
}

TEST(BookmarkFileTest, WrittenFilesReadBackTheSame) {
  const std::vector<Bookmark> bookmarks = {
      {"W3 Consortium", "http://www.w3.org/", 1, "Reference", 0},
      {"Jane \"JD\" <Doe> & Co \x96 \x80", "jane.doe@example.org", 3, "Work", 0},
      {"Movies", "rec.arts.movies", 4, "reference", 0},
      {"CICA", "ftp://ftp.cica.indiana.edu/", 5, "Work", 0},
      {"Top", "gopher://gopher.tc.umn.edu/", 2, "", 0},
  };
  const std::string html = mailbox::BookmarkFileText(bookmarks);
  EXPECT_NE(html.find("<DT><A HREF=\"mailto:jane.doe@example.org\">Jane &quot;JD&quot; "
                      "&lt;Doe&gt; &amp; Co \xE2\x80\x93 \xE2\x82\xAC</A>"),
            std::string::npos)
      << html;
  BookmarkReading reading;
  std::string problem;
  ASSERT_TRUE(mailbox::ParseBookmarks(html, &reading, &problem)) << problem;
  // Grouped by folder in the order of first use; folders compare without regard to case.
  ExpectBookmarks(reading.bookmarks,
                  {{"W3 Consortium", "http://www.w3.org/", 1, "Reference", 9},
                   {"Movies", "rec.arts.movies", 4, "Reference", 10},
                   {"Jane \"JD\" <Doe> & Co \x96 \x80", "jane.doe@example.org", 3, "Work", 14},
                   {"CICA", "ftp://ftp.cica.indiana.edu/", 5, "Work", 15},
                   {"Top", "gopher://gopher.tc.umn.edu/", 2, "", 17}});
}

TEST(BookmarkFileTest, LinksAndAddressesOfEachType) {
  struct Case {
    const char* link;
    int type;
    const char* address;
  };
  const Case cases[] = {
      {"http://a.example/", 1, "http://a.example/"},
      {"HTTPS://a.example/", 1, "HTTPS://a.example/"},
      {"gopher://g.example/", 2, "gopher://g.example/"},
      {"mailto:me@example.org", 3, "me@example.org"},
      // The address does not keep the blank after the scheme (written back, a title made from
      // it would lose the blank and differ).
      {"mailto: me@example.org", 3, "me@example.org"},
      {"news: comp.databases", 4, "comp.databases"},
      {"mailto: ", 0, ""},
      {"news:NEWS:comp.databases", 4, "comp.databases"},
      {"mailto:mailto: me@example.org", 3, "me@example.org"},
      {"news:comp.databases", 4, "comp.databases"},
      {"ftp://f.example/", 5, "ftp://f.example/"},
      {"file:///etc/passwd", 0, ""},
      {"javascript:void(0)", 0, ""},
      {"http://", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    std::string address;
    EXPECT_EQ(mailbox::InternetTypeOfLink(c.link, &address), c.type) << c.link;
    if (c.type) {
      EXPECT_EQ(address, c.address) << c.link;
      EXPECT_EQ(mailbox::InternetTypeOfLink(mailbox::LinkOfAddress(c.type, address), &address),
                c.type)
          << c.link;
    }
  }
  EXPECT_EQ(mailbox::LinkOfAddress(1, "www.example.com"), "http://www.example.com");
  EXPECT_EQ(mailbox::LinkOfAddress(3, "mailto:me@example.org"), "mailto:me@example.org");
}

}  // namespace
