// mailbox-init as a user runs it: the catalog and its tables made through the engine, read back
// by an independent dBase reader; an existing catalog left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "run_command.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The directory of the running test binary, where mailbox-init is expected beside it;
// /proc/self/exe makes this Linux only and independent of the current directory.
std::string Bin() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

// mailbox-init as a command; a sanitizer build of it reports the font stack's caches, which the
// suite's suppressions cover.
std::string MailboxInit() {
  // The variable is set as a prefix to the command, so the string has to be run by a shell. A
  // build without the leak sanitizer ignores it.
  return "LSAN_OPTIONS=suppressions=" K8_LSAN_SUPPRESSIONS " " + Bin() + "/mailbox-init";
}

// Checks the files at two levels: their exact names in the directory, then their contents through
// Python's dbf module, which shares no code with the engine.
TEST(MailboxInit, MakesTheCatalogWithSamplesThatADbaseReaderReads) {
  k8test::TempDir dir;
  std::string out = k8test::RunCommand(MailboxInit() + " --samples " + dir.path() + " 2>&1");
  EXPECT_NE(out.find("Created " + dir.file("mailbox.sc") + " with 21 sample addresses."),
            std::string::npos)
      << out;
  // Spelled exactly so: readers derive a companion's name from its table file's.
  std::set<std::string> names;
  // The names are gathered as spelled and compared with case, so "LIST.dbb" would not pass for
  // "LIST.DBB".
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  for (const char* file :
       {"mailbox.sc", "LIST.DBF", "LIST.DBB", "TYPES.DBF", "TYPES.DBB", "ITYPE.DBF"}) {
    EXPECT_TRUE(names.count(file)) << file;
  }
  EXPECT_FALSE(names.count("LIST.dbb"));
  // For each table the script prints a line with its name, row count and field names, then a line
  // with the second field of the first and last rows. For LIST that field is the description,
  // hence "W3 Consortium | GNU Software".
  std::string rows = k8test::RunCommand(
      "cd '" + dir.path() + "' && /usr/bin/python3 -c \""
      "import dbf\n"
      "for name in ('LIST.DBF', 'TYPES.DBF', 'ITYPE.DBF'):\n"
      "    t = dbf.Table(name); t.open()\n"
      "    print(name, len(t), ','.join(t.field_names))\n"
      "    print(str(t[0][1]).strip(), '|', str(t[len(t) - 1][1]).strip())\n"
      "\" 2>&1");
  EXPECT_NE(rows.find("LIST.DBF 21 list_id,descriptio,address,internet_t,num_visits,last_visit,"
                      "favorite,type_id"),
            std::string::npos)
      << rows;
  EXPECT_NE(rows.find("W3 Consortium | GNU Software"), std::string::npos) << rows;
  // One of the four user types is the base row that exists without samples, as a later test shows;
  // the samples bring the other three.
  EXPECT_NE(rows.find("TYPES.DBF 4 type_id,type_desc"), std::string::npos) << rows;
  EXPECT_NE(rows.find("General | Leisure"), std::string::npos) << rows;
  // The five kinds stand in the order of their codes, from World Wide Web as 1 to FTP as 5.
  EXPECT_NE(rows.find("ITYPE.DBF 5 itype_id,itype_desc"), std::string::npos) << rows;
  EXPECT_NE(rows.find("World Wide Web | FTP"), std::string::npos) << rows;
}

// The second run leaves out --samples, so a catalog made anew would show up as a smaller LIST.DBF;
// the modification time also catches a rewrite of the same size.
TEST(MailboxInit, LeavesAnExistingCatalogAlone) {
  k8test::TempDir dir;
  k8test::RunCommand(MailboxInit() + " --samples " + dir.path());
  auto before = fs::last_write_time(dir.file("LIST.DBF"));
  auto size = fs::file_size(dir.file("LIST.DBF"));
  // RunCommand hands back only the output, so the shell prints the exit status into it, where it
  // can be searched for.
  std::string out = k8test::RunCommand(MailboxInit() + " " + dir.path() + " 2>&1; echo rc=$?");
  EXPECT_NE(out.find("already exists; it is left as it is"), std::string::npos) << out;
  EXPECT_NE(out.find("rc=1"), std::string::npos) << out;
  EXPECT_EQ(fs::file_size(dir.file("LIST.DBF")), size);
  EXPECT_EQ(fs::last_write_time(dir.file("LIST.DBF")), before);
}

TEST(MailboxInit, WithoutSamplesTheListIsEmptyAndTheBaseRowsAreThere) {
  k8test::TempDir dir;
  std::string out = k8test::RunCommand(MailboxInit() + " " + dir.path() + " 2>&1");
  EXPECT_NE(out.find("Created"), std::string::npos) << out;
  std::string rows = k8test::RunCommand(
      "cd '" + dir.path() + "' && /usr/bin/python3 -c \"import dbf\n"
      "print(len(dbf.Table('LIST.DBF').open()), len(dbf.Table('TYPES.DBF').open()))\" 2>&1");
  // The list has no rows and the user types have one: "0 1".
  EXPECT_NE(rows.find("0 1"), std::string::npos) << rows;
}

// A browser's bookmark file: two folders (one nested), the five kinds, one link of another kind,
// one address twice.
constexpr const char* kBrowserBookmarks =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n"
    "<DL><p>\n"
    "    <DT><H3>Debian</H3>\n"
    "    <DL><p>\n"
    "        <DT><A HREF=\"https://www.debian.org/\">"
    "Debian Home \u2013 \u00FCn\u00EFc\u00F8d\u00E9</A>\n"
    "        <DT><A HREF=\"mailto:debian-user@lists.debian.org\">Users list</A>\n"
    "        <DT><H3>work</H3>\n"
    "        <DL><p>\n"
    "            <DT><A HREF=\"news:comp.os.linux.misc\">Linux news</A>\n"
    "        </DL><p>\n"
    "    </DL><p>\n"
    "    <DT><A HREF=\"ftp://ftp.debian.org/debian/\">Debian FTP</A>\n"
    "    <DT><A HREF=\"gopher://gopher.floodgap.com/\">Floodgap</A>\n"
    "    <DT><A HREF=\"javascript:void(0)\">A bookmarklet</A>\n"
    "    <DT><A HREF=\"https://www.debian.org/\">Debian again</A>\n"
    "</DL><p>\n";

// Reads the list without the engine, one line per address: type code, description, address and the
// name of the user type, looked up by type_id in TYPES. A row looks like "4 Linux news |
// comp.os.linux.misc | work". The cp1252 code page turns the stored bytes back into characters, so
// the en dash can be compared as Unicode.
std::string Rows(const k8test::TempDir& dir) {
  return k8test::RunCommand(
      "cd '" + dir.path() + "' && /usr/bin/python3 -c \"import dbf\n"
      "types = {r.type_id: r.type_desc.strip() for r in dbf.Table('TYPES.DBF').open()}\n"
      "for r in dbf.Table('LIST.DBF', codepage='cp1252').open():\n"
      "    print(r.internet_t, r.descriptio.strip(), '|', r.address.strip(), '|',"
      " types[r.type_id])\n"
      "\" 2>&1");
}

// Takes one bookmark file through three steps: import into a new catalog, the same import again,
// and export. The stored rows are compared after both imports, and the exported file is parsed
// outside the program.
TEST(MailboxInit, ImportsABookmarkFileAndExportsOneABrowserReads) {
  k8test::TempDir dir;
  const std::string bookmarks = dir.file("bookmarks.html");
  std::ofstream(bookmarks) << kBrowserBookmarks;
  std::string out = k8test::RunCommand(MailboxInit() + " --import " + bookmarks + " " +
                                       dir.path() + " 2>&1; echo rc=$?");
  EXPECT_NE(out.find("Created " + dir.file("mailbox.sc") + ".\nImported " + bookmarks +
                     ": 5 addresses added, 1 duplicate skipped, 1 link of another kind "
                     "skipped; 2 user types made.\nrc=0"),
            std::string::npos)
      << out;
  // Mail and news addresses lose their mailto: and news: prefixes, as the type code already tells
  // the kind; the other three keep the whole URL. A link goes to its innermost folder, so "Linux
  // news" is under work and not Debian, and links outside any folder go to General.
  const std::string imported =
      "1 Debian Home \u2013 \u00FCn\u00EFc\u00F8d\u00E9 | https://www.debian.org/ | Debian\n"
      "3 Users list | debian-user@lists.debian.org | Debian\n"
      "4 Linux news | comp.os.linux.misc | work\n"
      "5 Debian FTP | ftp://ftp.debian.org/debian/ | General\n"
      "2 Floodgap | gopher://gopher.floodgap.com/ | General\n";
  EXPECT_EQ(Rows(dir), imported);

  // Again: every address is there already.
  out = k8test::RunCommand(MailboxInit() + " --import " + bookmarks + " " + dir.path() +
                           " 2>&1");
  // Six, not five: the five stored addresses plus the link that the file itself repeats. The
  // javascript link is not counted among them.
  EXPECT_NE(out.find("0 addresses added, 6 duplicates skipped"), std::string::npos) << out;
  EXPECT_EQ(Rows(dir), imported);

  // Out again, read by Python's own HTML parser: one folder per user type, links by kind.
  const std::string exported = dir.file("exported.html");
  out = k8test::RunCommand(MailboxInit() + " --export " + exported + " " + dir.path() +
                           " 2>&1");
  EXPECT_NE(out.find("Exported 5 addresses to " + exported + "."), std::string::npos) << out;
  const std::string script = dir.file("read.py");
  // The reader counts open DL elements as depth and prints a folder or link when its tag ends. A
  // folder's title ends before its own list opens, so a top folder has depth 1 and the links in it
  // have depth 2.
  std::ofstream(script) << "import sys\n"
                           "from html.parser import HTMLParser\n"
                           "class Reader(HTMLParser):\n"
                           "    def __init__(self):\n"
                           "        super().__init__(); self.folders = []; self.tag = None\n"
                           "        self.href = None; self.text = ''; self.depth = 0\n"
                           "    def handle_starttag(self, tag, attrs):\n"
                           "        if tag == 'dl': self.depth += 1\n"
                           "        if tag in ('h3', 'a'):\n"
                           "            self.tag = tag; self.text = ''\n"
                           "            self.href = dict(attrs).get('href')\n"
                           "    def handle_endtag(self, tag):\n"
                           "        if tag == 'dl': self.depth -= 1\n"
                           "        if tag == 'h3': print('folder', self.depth, self.text)\n"
                           "        if tag == 'a':\n"
                           "            print('  link', self.depth, self.href, self.text)\n"
                           "        if tag == self.tag: self.tag = None\n"
                           "    def handle_data(self, data):\n"
                           "        if self.tag: self.text += data\n"
                           "r = Reader(); r.feed(open(sys.argv[1], encoding='utf-8').read())\n"
                           "print('doctype ok' if open(sys.argv[1]).read().startswith("
                           "'<!DOCTYPE NETSCAPE-Bookmark-file-1>') else 'no doctype')\n";
  // The export is flat: work was nested in Debian but comes out beside it at depth 1, as user
  // types have no parent. The mailto: and news: prefixes are back, so a browser can follow the
  // links.
  EXPECT_EQ(k8test::RunCommand("/usr/bin/python3 " + script + " " + exported + " 2>&1"),
            "folder 1 Debian\n"
            "  link 2 https://www.debian.org/ Debian Home \u2013 \u00FCn\u00EFc\u00F8d\u00E9\n"
            "  link 2 mailto:debian-user@lists.debian.org Users list\n"
            "folder 1 work\n"
            "  link 2 news:comp.os.linux.misc Linux news\n"
            "folder 1 General\n"
            "  link 2 ftp://ftp.debian.org/debian/ Debian FTP\n"
            "  link 2 gopher://gopher.floodgap.com/ Floodgap\n"
            "doctype ok\n");
}

// The catalog already holds the samples, so "nothing changed" is checked against real rows and not
// against an empty list.
TEST(MailboxInit, ARefusedBookmarkFileChangesNothing) {
  k8test::TempDir dir;
  k8test::RunCommand(MailboxInit() + " --samples " + dir.path());
  const std::string before = Rows(dir);
  auto size = fs::file_size(dir.file("LIST.DBF"));
  std::string good = kBrowserBookmarks;
  struct Case {
    std::string html;
    std::string message;
  };
  const Case cases[] = {
      {"just text", "it is not a bookmark file"},
      // The fourth link, after three good ones, cannot be stored.
      {good.replace(good.find("Floodgap</A>"), 8, "Flood^gap"),
       "line 16: the title holds the character ^, which the address book cannot store. "
       "Nothing was imported."},
  };
  for (const Case& c : cases) {
    const std::string bookmarks = dir.file("bad.html");
    // Both cases use the same file name, so the text of the case before has to be cut off first.
    std::ofstream(bookmarks, std::ios::trunc) << c.html;
    std::string out = k8test::RunCommand(MailboxInit() + " --import " + bookmarks + " " +
                                         dir.path() + " 2>&1; echo rc=$?");
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(out.find("rc=1"), std::string::npos) << out;
    // The size would reveal rows added to the table file even if the reader did not list them; the
    // row comparison covers changes that keep the size.
    EXPECT_EQ(fs::file_size(dir.file("LIST.DBF")), size);
    EXPECT_EQ(Rows(dir), before);
  }
}

}  // namespace
