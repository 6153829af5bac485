// The interactive shell on a real pseudo-terminal: each editing key changes the line as it
// should, pasted lines all arrive, Up and Down walk the history, the history lasts into the next
// run, Ctrl-D ends the shell and the terminal is left as it was found. What the editor handed to
// the shell is read back from the history file it keeps.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell_run.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// k8db run on the slave side of a pseudo-terminal, with HOME in the test's folder.
class Terminal {
 public:
  explicit Terminal(const std::string& home) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      setenv("HOME", home.c_str(), 1);
      setenv("TERM", "dumb", 1);
      if (chdir(home.c_str()) != 0) _exit(126);
      const std::string program = k8test::K8dbProgram();
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Reads what the program writes until done() holds; false after 10 seconds.
  bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 20) > 0) {
        char buffer[512];
        ssize_t got = read(master_, buffer, sizeof buffer);
        if (got > 0) output_.append(buffer, static_cast<size_t>(got));
      }
    }
    return true;
  }

  // The terminal's own line editing is off: the shell's editor is waiting for keys.
  bool EditorWaiting() const {
    termios mode{};
    return tcgetattr(master_, &mode) == 0 && !(mode.c_lflag & ICANON) && !(mode.c_lflag & ECHO);
  }
  bool TerminalRestored() const {
    termios mode{};
    return tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO) &&
           (mode.c_iflag & ICRNL);
  }

  // The exit code once the program has ended (it is read on the way), or -1.
  int WaitForExit() {
    int status = 0;
    bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) return -1;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string output_;
};

class K8dbTerminalTest : public ::testing::Test {
 protected:
  std::vector<std::string> History() const {
    std::vector<std::string> lines;
    std::string text = k8test::ReadFile(home_.file(".k8db_history"));
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  // Types keys into the waiting editor, until the history holds lines more lines and the
  // editor waits again.
  void Enter(Terminal& terminal, const std::string& keys, size_t lines = 1) {
    const size_t before = History().size();
    terminal.Type(keys);
    ASSERT_TRUE(terminal.WaitUntil([&] { return History().size() >= before + lines; }))
        << "the editor did not hand over a line; screen: " << terminal.output();
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.EditorWaiting(); }))
        << terminal.output();
  }

  k8test::TempDir home_;
};

struct EditingCase {
  const char* name;
  const char* keys;
  const char* line;  // what the editor hands to the shell
};

// Keys as a VT100-style terminal sends them: Left ESC [ D, Right ESC [ C, Up ESC [ A, Down
// ESC [ B, Home ESC [ H (ESC O H, ESC [ 1 ~), End ESC [ F (ESC O F, ESC [ 4 ~), Delete ESC [ 3 ~.
// Each case hands over a line of its own (the history keeps no line twice in a row).
const EditingCase kEditingCases[] = {
    {"PlainLine", "-- plain\r", "-- plain"},
    {"Backspace", "-- typx\x7fo\r", "-- typo"},
    {"CtrlH", "-- ctrlx\x08h\r", "-- ctrlh"},
    {"LeftThenInsert", "-- ac\x1b[Db\r", "-- abc"},
    {"LeftLeftRight", "-- ad\x1b[D\x1b[D\x1b[C" "b\r", "-- abd"},
    {"HomeAndEnd", "- h\x1b[H-\x1b[Fe\r", "-- he"},
    {"HomeAndEndAsOH", "- o\x1bOH-\x1bOFh\r", "-- oh"},
    {"HomeAndEndAsTilde", "- t\x1b[1~-\x1b[4~i\r", "-- ti"},
    {"CtrlAAndCtrlE", "- a\x01-\x05" "e\r", "-- ae"},
    {"DeleteKey", "-- deXl\x1b[D\x1b[D\x1b[3~\r", "-- del"},
    {"CtrlDDeletesUnderTheCursor", "-- ctXd\x1b[D\x1b[D\x04\r", "-- ctd"},
    {"CtrlUClearsTheLine", "junk\x15-- fresh\r", "-- fresh"},
    {"CtrlCDropsTheLine", "junk\x03-- after\r", "-- after"},
    {"LeftStopsAtTheStart", "-- z\x01\x1b[D\x1b[D#\r", "#-- z"},
    {"RightStopsAtTheEnd", "-- z\x1b[C\x1b[C!\r", "-- z!"},
};

TEST_F(K8dbTerminalTest, EditingKeysChangeTheLineAsTheySay) {
  Terminal terminal(home_.path());
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.EditorWaiting(); })) << terminal.output();
  for (const EditingCase& c : kEditingCases) {
    SCOPED_TRACE(c.name);
    Enter(terminal, c.keys);
    if (HasFatalFailure()) return;
    EXPECT_EQ(History().back(), c.line);
  }
  terminal.Type("\x04");  // Ctrl-D on an empty line ends the shell
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.output();
  EXPECT_TRUE(terminal.TerminalRestored());
}

TEST_F(K8dbTerminalTest, PastedLinesAllArrive) {
  Terminal terminal(home_.path());
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.EditorWaiting(); })) << terminal.output();
  Enter(terminal, "-- one\r-- two\r-- three\r", 3);
  EXPECT_EQ(History(), (std::vector<std::string>{"-- one", "-- two", "-- three"}));
}

TEST_F(K8dbTerminalTest, UpAndDownWalkTheHistoryWhichLastsIntoTheNextRun) {
  {
    Terminal terminal(home_.path());
    ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.EditorWaiting(); }));
    Enter(terminal, "-- first\r");
    Enter(terminal, "-- second\r");
    Enter(terminal, "\x1b[A\x1b[A\r");  // two back
    // Up then Down gives back the line being typed; Up past the oldest stays there.
    Enter(terminal, "-- draft\x1b[A\x1b[B\r");
    Enter(terminal, "\x1b[A\x1b[A\x1b[A\x1b[A\x1b[A\x1b[A\x1b[A\r");
    terminal.Type("\x04");
    EXPECT_EQ(terminal.WaitForExit(), 0);
  }
  EXPECT_EQ(History(), (std::vector<std::string>{"-- first", "-- second", "-- first", "-- draft",
                                                 "-- first"}));
  // A new run finds the last line one Up away; an edited recall is a new line.
  Terminal terminal(home_.path());
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.EditorWaiting(); }));
  Enter(terminal, "\x1b[A\x1b[A\x7f\x7f\x7f\x7f\x7f" "again\r");
  EXPECT_EQ(History().back(), "-- again");
  terminal.Type("\x04");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

}  // namespace
