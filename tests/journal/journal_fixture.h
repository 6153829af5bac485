// A session whose messages are kept (error handling off), a fresh directory, a recorder of
// message boxes and file helpers, for the journal tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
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

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// count bytes drawn from the generator (printable, so failures read well).
inline Bytes RandomBytes(std::mt19937& random, size_t count) {
  std::uniform_int_distribution<int> letter('A', 'z');
  Bytes bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(letter(random));
  return bytes;
}

// The message separator of the warnings text.
inline const std::string kNextMessage = "\r\n-----------------------------------------------\r\n";

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    user_ = DB_INIT("JOURNAL", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_ENABLEERRORHANDLING(user_, 0);
    k8::Engine().currentUser = user_;
  }
  void TearDown() override {
    k8::Engine().currentUser = 0;
    DB_EXIT(user_);
  }

  k8::Session& session() { return *k8::FindSession(user_); }
  std::string Path(const std::string& name) const { return dir_.file(name); }
  // The collected warnings, cleared.
  std::string TakeWarnings() {
    std::string text = session().warnings;
    k8::ClearWarnings(session());
    return text;
  }

  TempDir dir_;
  MessageBoxRecorder boxes_;
  K8USER user_ = 0;
};

}  // namespace k8test
