// A session with a warning procedure that records every reported message, and a private
// directory for the catalog files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "catalog/catalog_lifecycle.h"
#include "frame/session.h"
#include "frame/warnings.h"
#include "temp_dir.h"
#include "warning_recorder.h"

namespace k8test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every file of a directory with its contents.
inline std::map<std::string, Bytes> DirectorySnapshot(const std::string& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : Bytes{};
  }
  return files;
}

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_ = DB_INIT("CATTEST", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_SETWARNINGPROC(user_, &RecordWarnings);
    ReportedMessages().clear();
  }

  void TearDown() override {
    if (k8::Session* s = session()) k8::catalog::FreeSessionCatalogs(*s);
    DB_EXIT(user_);
    ReportedMessages().clear();
  }

  k8::Session* session() const { return k8::FindSession(user_); }

  // The messages reported since the last call.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> messages;
    messages.swap(ReportedMessages());
    return messages;
  }

  // Reports what the session has collected (for calls made below the exports).
  std::vector<std::string> ReportAndTakeMessages() {
    if (session()->warningCount > 0) k8::Report(*session());
    return TakeMessages();
  }

  std::string Path(const std::string& name) const { return dir_.file(name); }

  K8CAT CreateCatalog(const char* name = "DATA", const char* file = "DATA.SC") {
    return DB_CREATECATALOG(user_, name, Path(file).c_str());
  }

  K8TDEF DefineTable(K8CAT catalog, const char* name, const char* file,
                     const char* index = "IDX", uint16_t format = K8Format_dBase4 | K8Format_NDX) {
    return DB_DEFINETABLE(user_, catalog, name, file, index, format, nullptr);
  }

  // A Character column of the given width, with the next free id.
  int16_t CharColumn(K8TDEF table, const char* name, int16_t width = 20,
                     const char* defaultValue = "") {
    return DB_DEFINECOLUMN(user_, table, name, K8Column_Character, width, 0, defaultValue,
                           ++lastId_);
  }

  K8USER user_ = 0;
  TempDir dir_;
  int32_t lastId_ = 0;
};

}  // namespace k8test
