// A copy of a ready database per test, a session on it, the files' bytes, and the helper
// program run as a new process on the directory.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "durability_database.h"
#include "durability_state.h"
#include "message_box_recorder.h"
#include "platform/dosfile.h"
#include "temp_dir.h"
#include "warning_recorder.h"

namespace k8test {

// Every file of a directory with its bytes (names folded to upper case, as the engine finds
// them).
using DirectoryBytes = std::map<std::string, std::string>;

inline DirectoryBytes ReadDirectory(const std::string& dir) {
  DirectoryBytes files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

// The names whose bytes differ between two directory images.
inline std::string Differences(const DirectoryBytes& a, const DirectoryBytes& b) {
  std::string names;
  for (const auto& [name, bytes] : a) {
    auto other = b.find(name);
    if (other == b.end()) names += " -" + name;
    else if (other->second != bytes) names += " ~" + name;
  }
  for (const auto& [name, bytes] : b) {
    if (a.find(name) == a.end()) names += " +" + name;
  }
  return names;
}

struct HelperRun {
  int exitCode = -1;
  std::string output;
};

// The helper program with its arguments, to its end.
inline HelperRun RunHelper(const std::string& arguments) {
  HelperRun run;
  const std::string command = std::string(K8_DURABILITY_HELPER) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.output.append(chunk.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The helper program running in a process of its own, its standard output to a pipe.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

// Starts the helper with its arguments, its standard output to a pipe.
inline Child StartHelper(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(K8_DURABILITY_HELPER));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(K8_DURABILITY_HELPER, argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  return Child{pid, fdopen(pipeEnds[0], "r")};
}

// Reads the child's output up to the line `line`; false when it ended before.
inline bool WaitForLine(const Child& child, const std::string& line) {
  char buffer[256];
  while (fgets(buffer, sizeof buffer, child.out) != nullptr) {
    if (line + "\n" == buffer) return true;
  }
  return false;
}

// Reads what is left of the output (a closed pipe would kill a child still writing), then waits.
inline int Finish(Child& child) {
  char buffer[256];
  while (fgets(buffer, sizeof buffer, child.out) != nullptr) {
  }
  fclose(child.out);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return status;
}


class DurabilityTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 30;

  static void SetUpTestSuite() {
    base_ = new TempDir;
    ASSERT_TRUE(MakeDataDatabase(base_->path(), kRows));
  }
  static void TearDownTestSuite() {
    delete base_;
    base_ = nullptr;
  }
  void TearDown() override {
    platform::SetWriteFaultAfter(-1);
    EndSession();
  }

  // A fresh copy of the ready database in its own directory.
  std::string FreshCopy() { return CopyOf(base_->path()); }
  // A copy of the database in `source` in its own directory.
  std::string CopyOf(const std::string& source) {
    copies_.emplace_back(std::make_unique<TempDir>());
    const std::string dir = copies_.back()->path();
    std::filesystem::copy(source, dir, std::filesystem::copy_options::recursive);
    return dir;
  }
  static DirectoryBytes BaseBytes() { return ReadDirectory(base_->path()); }

  // A session with the catalog opened in dir (and People open when asked).
  void StartSession(const std::string& dir, bool openTable = true) {
    EndSession();
    user_ = DB_INIT("DURABLE", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_SETWARNINGPROC(user_, &RecordWarnings);
    ASSERT_TRUE(LoadAndOpen(user_, dir)) << Warnings();
    if (openTable) {
      people_ = DB_OPENTABLE(user_, "People");
      ASSERT_NE(people_, 0);
    }
  }
  static std::string Warnings() {
    std::string text;
    for (const std::string& message : ReportedMessages()) text += message + " | ";
    ReportedMessages().clear();
    return text;
  }
  void EndSession() {
    if (user_ != 0) DB_EXIT(user_);
    user_ = 0;
    people_ = 0;
  }

  static TempDir* base_;
  std::vector<std::unique_ptr<TempDir>> copies_;
  MessageBoxRecorder boxes_;
  K8USER user_ = 0;
  K8TABLE people_ = 0;
};

inline TempDir* DurabilityTest::base_ = nullptr;

}  // namespace k8test
