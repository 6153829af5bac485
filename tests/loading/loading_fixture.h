// A session (from the catalog tests' fixture) with a catalog file "DATA.SC" to load and open,
// a window that records the wait notifications, and an index builder that records what it was
// asked to build and writes a marker file in place of a real index.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog/catalog_loading.h"
#include "catalog/catalog_opening.h"
#include "catalog_fixture.h"
#include "frame/notify.h"
#include "platform/dosfile.h"
#include "platform/window.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"

namespace k8test {

using platform::HANDLE16;

struct Notification {
  platform::UINT msg;
  std::string text;  // empty for lParam -1
  bool operator==(const Notification&) const = default;
};

inline std::vector<Notification>& SeenNotifications() {
  static std::vector<Notification> seen;
  return seen;
}

inline platform::LRESULT RecordNotifications(platform::HWND hwnd, platform::UINT msg,
                                             platform::WPARAM wParam, platform::LPARAM lParam) {
  if (msg >= k8::kNotifyBeginWait && msg <= k8::kNotifyEndWait) {
    SeenNotifications().push_back(
        {msg, lParam == -1 || lParam == 0 ? std::string()
                                          : std::string(reinterpret_cast<const char*>(lParam))});
    return 0;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

inline const Notification kBeginOpening{k8::kNotifyBeginWait, "Opening Catalog..."};
inline const Notification kRestructuring{k8::kNotifyProgress, "Restructuring Database..."};
inline const Notification kBuildingIndex{k8::kNotifyProgress, "Building index..."};
inline const Notification kEndWait{k8::kNotifyEndWait, ""};

// One call of the recording index builder.
struct BuildCall {
  std::string dataFile;   // file name part of the data file it was built from
  std::string indexFile;  // file name part, without extension
  std::string expression;
  bool operator==(const BuildCall&) const = default;
};

inline std::vector<BuildCall>& BuildCalls() {
  static std::vector<BuildCall> calls;
  return calls;
}

// How many more builds succeed before the builder fails (-1: never fails).
inline int& BuildsBeforeFailure() {
  static int count = -1;
  return count;
}

// The engine's paths separate directories with "\" or "/".
inline std::string FileNameOf(std::string_view path) { return std::string(k8::FileNamePart(path)); }

// Stands in for the index build: writes "<index file>.NDX" (or ".NTX") holding the key
// expression.
inline bool RecordingIndexBuilder(k8::Session& session, k8::DbfTable& dataFile,
                                  std::string_view indexFile, std::string_view expression) {
  if (BuildsBeforeFailure() == 0) {
    k8::AddMessage(session, "index build failed");
    return false;
  }
  if (BuildsBeforeFailure() > 0) --BuildsBeforeFailure();
  k8::ScopedWait wait(session, "Building index...");  // as the storage layer's build does
  BuildCalls().push_back(
      {FileNameOf(dataFile.fileName()), FileNameOf(indexFile), std::string(expression)});
  const char* extension = dataFile.indexKind() == k8::kIndexKindNtx ? ".NTX" : ".NDX";
  WriteFileBytes(platform::HostPath(std::string(indexFile) + extension),
                 Bytes(expression.begin(), expression.end()));
  return true;
}

class LoadingTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    platform::WNDCLASS wc;
    wc.lpfnWndProc = RecordNotifications;
    wc.lpszClassName = "LoadingNotifyRecorder";
    platform::RegisterClass(wc);
    window_ = platform::CreateWindow("LoadingNotifyRecorder", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(window_, 0);
    ASSERT_EQ(DB_SETNOTIFYWINDOW(user_, window_), 1);
    SeenNotifications().clear();
    BuildCalls().clear();
    BuildsBeforeFailure() = -1;
    k8::catalog::SetIndexFileBuilder(&RecordingIndexBuilder);
  }

  void TearDown() override {
    k8::catalog::SetIndexFileBuilder(nullptr);
    k8::catalog::SetTableInstanceCloser(nullptr);
    CatalogTest::TearDown();
    platform::DestroyWindow(window_);
  }

  std::string CatalogFile() const { return Path("DATA.SC"); }
  std::string BackupFile() const { return Path("DATA.sco"); }

  // Writes DATA.SC anew (deleting an earlier one) with the tables `define` makes. Each version
  // gets a date and time of its own, so that the backup of an earlier one differs from it.
  void WriteCatalog(const std::function<void(K8CAT)>& define) {
    std::filesystem::remove(CatalogFile());
    const K8CAT catalog = CreateCatalog();
    ASSERT_NE(catalog, 0);
    define(catalog);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
    ASSERT_TRUE(TakeMessages().empty());
    SetFileTime(CatalogFile(), 10 * ++catalogVersions_);
  }

  // List (dBase IV, NDX): ID AutoKey 6 (key), DESCRIPTIO C 40, VISITS N 5, LASTVISIT date,
  // NOTES memo, FAV logical; indexes on DESCRIPTIO and on VISITS.
  // Types (dBase III, NDX): CODE N 3 (key), TEXT C 30.
  void DefineList(K8CAT catalog, int16_t descriptionWidth = 40) {
    const K8TDEF list =
        DefineTable(catalog, "List", "LIST.DBF", "LIST", K8Format_dBase4 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "ID", K8Column_AutoKey, 6, 0, "", 1), 1);
    ASSERT_EQ(
        DB_DEFINECOLUMN(user_, list, "DESCRIPTIO", K8Column_Character, descriptionWidth, 0, "", 2),
        1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "VISITS", K8Column_Numeric, 5, 0, "0", 3), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "LASTVISIT", K8Column_Date, 0, 0, "", 4), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "NOTES", K8Column_Memo, 0, 0, "", 5), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "FAV", K8Column_Logical, 0, 0, "F", 6), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, list, "ID"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "DESCRIPTIO"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "VISITS"), 1);
  }
  void DefineTypes(K8CAT catalog, uint16_t format = K8Format_dBase3 | K8Format_NDX) {
    const K8TDEF types = DefineTable(catalog, "Types", "TYPES.DBF", "TYP", format);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "TEXT", K8Column_Character, 30, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, types, "CODE"), 1);
  }
  void WriteStandardCatalog() {
    WriteCatalog([this](K8CAT catalog) {
      DefineList(catalog);
      DefineTypes(catalog);
    });
  }

  int16_t Load(const char* name = "DATA") {
    return DB_LOADCATALOG(user_, name, CatalogFile().c_str());
  }
  int16_t Open(const char* name = "DATA") { return DB_OPENCATALOG(user_, name); }
  int16_t LoadAndOpen() {
    if (Load() != 1) return 0;
    return Open();
  }
  int16_t Unload(const char* name = "DATA") { return DB_UNLOADCATALOG(user_, name); }

  k8::catalog::Catalog* Loaded(const char* name = "DATA") {
    return k8::catalog::FindLoadedCatalog(*session(), name);
  }

  std::vector<Notification> TakeNotifications() {
    std::vector<Notification> seen;
    seen.swap(SeenNotifications());
    return seen;
  }
  // The same without the keep-alive notifications of long operations.
  std::vector<Notification> TakeNotificationsButKeepAlive() {
    std::vector<Notification> seen = TakeNotifications();
    std::erase_if(seen, [](const Notification& n) { return n.msg == k8::kNotifyKeepAlive; });
    return seen;
  }
  std::vector<BuildCall> TakeBuildCalls() {
    std::vector<BuildCall> calls;
    calls.swap(BuildCalls());
    return calls;
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  // Sets a file's modification time to a fixed moment (whole even seconds, as DOS keeps them).
  static void SetFileTime(const std::string& path, int secondsAfterEpochBase) {
    using namespace std::chrono;
    const auto base = sys_days{year{2001} / 2 / 3} + hours{4} + minutes{6};
    const auto moment = base + seconds{secondsAfterEpochBase};
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::from_sys(time_point_cast<seconds>(moment)));
  }

  platform::HWND window_ = 0;
  int catalogVersions_ = 0;
};

}  // namespace k8test
