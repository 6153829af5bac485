// mailbox-init as a user runs it: the catalog and its tables made through the engine, read back
// by an independent dBase reader; an existing catalog left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "run_command.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Bin() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

TEST(MailboxInit, MakesTheCatalogWithSamplesThatADbaseReaderReads) {
  k8test::TempDir dir;
  std::string out = k8test::RunCommand(Bin() + "/mailbox-init --samples " + dir.path() + " 2>&1");
  EXPECT_NE(out.find("Created " + dir.file("mailbox.sc") + " with 21 sample addresses."),
            std::string::npos)
      << out;
  // Spelled exactly so: readers derive a companion's name from its table file's.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  for (const char* file :
       {"mailbox.sc", "LIST.DBF", "LIST.DBB", "TYPES.DBF", "TYPES.DBB", "ITYPE.DBF"}) {
    EXPECT_TRUE(names.count(file)) << file;
  }
  EXPECT_FALSE(names.count("LIST.dbb"));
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
  EXPECT_NE(rows.find("TYPES.DBF 4 type_id,type_desc"), std::string::npos) << rows;
  EXPECT_NE(rows.find("General | Leisure"), std::string::npos) << rows;
  EXPECT_NE(rows.find("ITYPE.DBF 5 itype_id,itype_desc"), std::string::npos) << rows;
  EXPECT_NE(rows.find("World Wide Web | FTP"), std::string::npos) << rows;
}

TEST(MailboxInit, LeavesAnExistingCatalogAlone) {
  k8test::TempDir dir;
  k8test::RunCommand(Bin() + "/mailbox-init --samples " + dir.path());
  auto before = fs::last_write_time(dir.file("LIST.DBF"));
  auto size = fs::file_size(dir.file("LIST.DBF"));
  std::string out = k8test::RunCommand(Bin() + "/mailbox-init " + dir.path() + " 2>&1; echo rc=$?");
  EXPECT_NE(out.find("already exists; it is left as it is"), std::string::npos) << out;
  EXPECT_NE(out.find("rc=1"), std::string::npos) << out;
  EXPECT_EQ(fs::file_size(dir.file("LIST.DBF")), size);
  EXPECT_EQ(fs::last_write_time(dir.file("LIST.DBF")), before);
}

TEST(MailboxInit, WithoutSamplesTheListIsEmptyAndTheBaseRowsAreThere) {
  k8test::TempDir dir;
  std::string out = k8test::RunCommand(Bin() + "/mailbox-init " + dir.path() + " 2>&1");
  EXPECT_NE(out.find("Created"), std::string::npos) << out;
  std::string rows = k8test::RunCommand(
      "cd '" + dir.path() + "' && /usr/bin/python3 -c \"import dbf\n"
      "print(len(dbf.Table('LIST.DBF').open()), len(dbf.Table('TYPES.DBF').open()))\" 2>&1");
  EXPECT_NE(rows.find("0 1"), std::string::npos) << rows;
}

}  // namespace
