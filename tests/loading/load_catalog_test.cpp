// Loading a catalog file into the session, and the user handle check of every export here.
#include "loading_fixture.h"
#include "message_box_recorder.h"
#include "platform/dosfile.h"

namespace k8test {
namespace {

// Loads catalog files and checks what the session holds afterwards. A successful load puts the
// catalog's handle in the session's list and keeps its file open, but does not yet open the
// catalog. A refused load must leave the list and the directory as they were, and for damaged
// files also no hold on the file. The last group calls each export with handle 0 and needs no
// session at all.
class LoadCatalogTest : public LoadingTest {
 protected:
  // Asks for the file with all sharing denied, which fails while another handle has it open. A
  // missing file gives false too, so a true answer also means that the file exists. The probe
  // closes its own handle at once, so that it does not block later calls.
  bool CanOpenExclusively(const std::string& path) {
    platform::DosHandle file = 0;
    if (platform::DosOpen(path, platform::kAccessRead | platform::kShareDenyAll, &file) !=
        platform::dos::kOk) {
      return false;
    }
    platform::DosClose(file);
    return true;
  }
};

TEST_F(LoadCatalogTest, LoadedCatalogHoldsTheTablesAndItsFileOpen) {
  WriteStandardCatalog();
  // The name is given in lower case on purpose; the lookup below must find the catalog all the
  // same.
  EXPECT_EQ(Load("data"), 1);
  EXPECT_TRUE(TakeMessages().empty());
  const k8::catalog::Catalog* catalog = Loaded();
  // The lines below go through the pointer, so the test has to stop here if it is null.
  ASSERT_NE(catalog, nullptr);
  EXPECT_FALSE(catalog->opened);
  ASSERT_EQ(catalog->tables.size(), 2u);
  EXPECT_EQ(catalog->tables[0]->name, "List");
  EXPECT_EQ(catalog->tables[1]->name, "Types");
  EXPECT_EQ(session()->loadedCatalogs, std::vector<HANDLE16>{catalog->ownHandle});
  EXPECT_FALSE(CanOpenExclusively(CatalogFile()));
}

// A null pointer and an empty string are separate cases and are passed to the export as they
// stand.
struct ArgumentCase {
  const char* name;
  const char* catalogName;
  const char* catalogFile;  // "{file}" stands for DATA.SC in the test directory
  const char* message;
};

// Each row has one bad argument, so its message cannot come from another check. DATABASE1 has nine
// characters, one more than allowed; "DA TA" has only five, so it is the blank that gets it
// refused.
const ArgumentCase kArgumentCases[] = {
    {"NoFileName", "DATA", nullptr,
     "Attempt to load a catalog without supplying the catalog file name."},
    {"EmptyFileName", "DATA", "",
     "Attempt to load a catalog without supplying the catalog file name."},
    {"NoCatalogName", nullptr, "{file}", "Name of the Catalog has not been specified."},
    {"NameTooLong", "DATABASE1", "{file}",
     "Catalog name must be at least 1 and not more than 8 characters in length."},
    {"NameWithABlank", "DA TA", "{file}",
     "Catalog name must contain only valid DOS file-name characters."},
};

class LoadArgumentTest : public LoadCatalogTest,
                         public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(LoadArgumentTest, IsRefusedWithItsMessage) {
  // The catalog file exists and is sound, so only the argument can be the reason for the refusal.
  WriteStandardCatalog();
  const auto files = DirectorySnapshot(dir_.path());
  // This string must live until the call is over, because catalogFile may point into it.
  const std::string file = CatalogFile();
  const char* catalogFile = GetParam().catalogFile;
  // The null test comes first, since building a std::string from a null pointer is undefined.
  if (catalogFile != nullptr && std::string(catalogFile) == "{file}") catalogFile = file.c_str();
  EXPECT_EQ(DB_LOADCATALOG(user_, GetParam().catalogName, catalogFile), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{GetParam().message});
  EXPECT_TRUE(session()->loadedCatalogs.empty());
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadArgumentTest, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadCatalogTest, MissingCatalogFileCreatesNothing) {
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot find system catalog \"DATA\" in "
                                                     "file \"" + CatalogFile() + "\"."});
  EXPECT_TRUE(session()->loadedCatalogs.empty());
  // Loading must not create the file it was asked for.
  EXPECT_TRUE(DirectorySnapshot(dir_.path()).empty());
}

// The function changes the bytes in memory; the test writes them back. Lambdas without captures
// convert to this pointer type.
struct DamageCase {
  const char* name;
  void (*damage)(Bytes& bytes);
  const char* message;  // "{file}" stands for the catalog file
};

// The first two rows change only the first byte, and 0x81 has its own message apart from 0x00. The
// third keeps that byte but cuts the file at 130 bytes, so the load passes the stamp and fails
// while reading on.
const DamageCase kDamageCases[] = {
    {"ForeignStamp", [](Bytes& b) { b[0] = 0x00; },
     "Database system catalog \"{file}\" is not a catalog - incorrect version number."},
    {"OldTesselStamp", [](Bytes& b) { b[0] = 0x81; },
     "Database system catalog \"{file} is in an old Tessel format. It must be converted."},
    {"CutInTheFirstTable", [](Bytes& b) { b.resize(130); },
     "Error reading file - end of file or disk error."},
};

class DamagedCatalogTest : public LoadCatalogTest,
                           public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedCatalogTest, IsRefusedAndChangesNoFile) {
  WriteStandardCatalog();
  Bytes bytes = ReadFileBytes(CatalogFile());
  GetParam().damage(bytes);
  WriteFileBytes(CatalogFile(), bytes);
  // Taken after the damage is written, so the comparison shows only what the load itself did.
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Load(), 0);
  std::string expected = GetParam().message;
  if (const size_t at = expected.find("{file}"); at != std::string::npos) {
    // 6 is the length of "{file}"; only its first occurrence is replaced.
    expected.replace(at, 6, CatalogFile());
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{expected});
  EXPECT_TRUE(session()->loadedCatalogs.empty());
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
  // Nothing of the failed load holds the file.
  EXPECT_TRUE(CanOpenExclusively(CatalogFile()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedCatalogTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadCatalogTest, CatalogLoadedTwiceIsRefusedWhateverTheCase) {
  WriteStandardCatalog();
  ASSERT_EQ(Load("DATA"), 1);
  EXPECT_EQ(Load("data"), 0);
  // The message repeats the name as the caller wrote it, "data", and not the one used for the
  // first load.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Catalog \"data\" is already loaded."});
  EXPECT_EQ(session()->loadedCatalogs.size(), 1u);
}

// A failed load must not leave the name marked as loaded, or the second call would be refused as a
// duplicate.
TEST_F(LoadCatalogTest, FailedLoadMayBeRetried) {
  EXPECT_EQ(Load(), 0);
  TakeMessages();
  WriteStandardCatalog();
  EXPECT_EQ(Load(), 1);
  EXPECT_NE(Loaded(), nullptr);
}

// Every export of this family checks its user handle first.
struct ExportCase {
  const char* routine;
  int16_t (*call)(K8USER user);
};

// The names and paths need not exist, because the handle is checked before they are looked at. The
// lambdas bring exports with different parameters to one signature.
const ExportCase kExportCases[] = {
    {"DB_LoadCatalog", [](K8USER u) { return DB_LOADCATALOG(u, "DATA", "DATA.SC"); }},
    {"DB_OpenCatalog", [](K8USER u) { return DB_OPENCATALOG(u, "DATA"); }},
    {"DB_CloseCatalog", [](K8USER u) { return DB_CLOSECATALOG(u, "DATA"); }},
    {"DB_UnloadCatalog", [](K8USER u) { return DB_UNLOADCATALOG(u, "DATA"); }},
    {"DB_SetTablePath", [](K8USER u) { return DB_SETTABLEPATH(u, "List", "/"); }},
    {"DB_SetTablePathAll", [](K8USER u) { return DB_SETTABLEPATHALL(u, "DATA", "/"); }},
    {"DB_SetIndexPath", [](K8USER u) { return DB_SETINDEXPATH(u, "List", "/"); }},
    {"DB_SetIndexPathAll", [](K8USER u) { return DB_SETINDEXPATHALL(u, "DATA", "/"); }},
    {"DB_CreateDerivedTable",
     [](K8USER u) { return DB_CREATEDERIVEDTABLE(u, "DATA", "Alpha", "List"); }},
    {"DB_DropTable", [](K8USER u) { return DB_DROPTABLE(u, "Alpha"); }},
};

class InvalidUserTest : public ::testing::TestWithParam<ExportCase> {};

TEST_P(InvalidUserTest, ShowsTheBoxCaptionedWithTheRoutine) {
  // The recorder must exist before the call, since this suite does not use the loading fixture.
  MessageBoxRecorder boxes;
  EXPECT_EQ(GetParam().call(0), 0);
  // Guards the two accesses to the first box below.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid User handle.");
  EXPECT_EQ(boxes.boxes()[0].caption, std::string("K8DBN200 : ") + GetParam().routine);
}

INSTANTIATE_TEST_SUITE_P(Exports, InvalidUserTest, ::testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.routine); });

}  // namespace
}  // namespace k8test
