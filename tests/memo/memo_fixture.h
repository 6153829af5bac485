// A session with error handling off (messages accumulate), a fresh directory, a recorder of
// message boxes and the memo files installed, for the memo and binary-data file tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/engine_state.h"
#include "frame/session.h"
#include "frame/warnings.h"
#include "message_box_recorder.h"
#include "storage/dbf_builder.h"
#include "storage/dbf_table.h"
#include "storage/memo_file.h"
#include "storage/memo_table.h"
#include "storage/storage_state.h"
#include "storage/table_file.h"
#include "temp_dir.h"

namespace k8test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A text of n characters that is easy to check: "a".."z" repeated, no spaces or hyphens.
inline std::string Letters(size_t n) {
  std::string text(n, ' ');
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

inline std::string DatabaseErrorText(int code) {
  return "A fatal database error " + std::to_string(code) +
         " has occurred. \r\n\r\nPlease contact Tessel Technical Support for assistance.";
}

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    user_ = DB_INIT("MEMO", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_ENABLEERRORHANDLING(user_, 0);
    k8::Engine().currentUser = user_;
    savedFactory_ = k8::Storage().memoFactory;
    k8::InstallMemoFiles();
  }
  void TearDown() override {
    k8::Storage().memoFactory = savedFactory_;
    k8::Engine().currentUser = 0;
    DB_EXIT(user_);
  }

  std::string Path(const std::string& name) const { return dir_.file(name); }

  // The collected warnings, cleared.
  std::string TakeWarnings() {
    k8::Session* session = k8::FindSession(user_);
    std::string text = session ? session->warnings : std::string();
    if (session) k8::ClearWarnings(*session);
    return text;
  }

  // Creates NAME.DBF with fields NAME (C, 10) and NOTES (M) and its empty memo file, and opens
  // it as the table layer does.
  std::unique_ptr<k8::DbfTable> CreateMemoTable(const std::string& name, int kind) {
    k8::DbfBuilder builder(Path(name), kind);
    builder.AddField("NAME", 'C', 10, 0);
    builder.AddField("NOTES", 'M', 10, 0);
    if (!builder.Done()) return nullptr;
    return OpenTable(name);
  }
  std::unique_ptr<k8::DbfTable> OpenTable(const std::string& name) {
    return k8::OpenTableFile(user_, Path(name), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  }
  static k8::MemoFile& MemoOf(k8::DbfTable& table) {
    return dynamic_cast<k8::MemoFile&>(*table.memo());
  }
  // Appends a row named name with the memo text.
  static bool AppendMemoRow(k8::DbfTable& table, const std::string& name, const std::string& text) {
    return k8::BlankRecord(table) && k8::PutText(table, "NAME", name) &&
           k8::PutMemo(table, "NOTES", text) && k8::AppendRecord(table);
  }
  // Rewrites the memo of record n and writes the record.
  static bool RewriteMemo(k8::DbfTable& table, int32_t n, const std::string& text) {
    table.GoTo(n);
    return k8::PutMemo(table, "NOTES", text) && k8::WriteCurrent(table);
  }
  static std::string MemoText(k8::DbfTable& table, int32_t n) {
    table.GoTo(n);
    std::string text;
    EXPECT_TRUE(k8::GetMemo(table, "NOTES", &text));
    return text;
  }
  // The NOTES field of record n as a block number.
  static uint32_t MemoBlockOfRecord(k8::DbfTable& table, int32_t n) {
    table.GoTo(n);
    return static_cast<uint32_t>(std::stoul(table.FieldGet("NOTES")));
  }

  TempDir dir_;
  MessageBoxRecorder boxes_;
  K8USER user_ = 0;
  k8::MemoFactory savedFactory_ = nullptr;
};

}  // namespace k8test
