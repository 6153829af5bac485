// A session with error handling off (messages accumulate), a fresh directory and a recorder of
// message boxes, for the storage tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/engine_state.h"
#include "frame/session.h"
#include "frame/warnings.h"
#include "message_box_recorder.h"
#include "temp_dir.h"

namespace k8test {

using Bytes = std::vector<uint8_t>;

// Gives the storage tests whole-file byte access and a live single-user session. SetUp opens the
// session and makes it the engine's current user; a test then works through user_, places files
// under Path() and collects messages with TakeWarnings, which empties the store. ReadBytes returns
// no bytes for a file that cannot be opened, so a missing file and an empty one look alike.
inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    user_ = DB_INIT("STORAGE", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_ENABLEERRORHANDLING(user_, 0);
    k8::Engine().currentUser = user_;
  }
  void TearDown() override {
    // The current user is engine-wide state, so it is reset before the session it names ends.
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
  // Returning -1 for a missing session keeps that apart from a session without warnings.
  int WarningCount() {
    k8::Session* session = k8::FindSession(user_);
    return session ? session->warningCount : -1;
  }

  TempDir dir_;
  MessageBoxRecorder boxes_;
  K8USER user_ = 0;
};

}  // namespace k8test
