/*
 * Reads a line from the terminal byte by byte, with cursor editing and a history that can be kept
 * in a file. ReadLine holds the terminal in raw mode for one call, applies each key to the line
 * and the cursor position, and then redraws the line. It does not add to the history itself: the
 * caller passes a line to Remember for that.
 */
#include "line_editor.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace k8db_shell {
namespace {

constexpr size_t kHistoryLimit = 1000;

// The terminal in raw mode for as long as the object lives. Switching waits for output to drain
// but keeps unread input: keys typed ahead or pasted lines belong to the next line.
class RawTerminal {
 public:
  RawTerminal() {
    ok_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (!ok_) return;
    termios raw = saved_;
    // Without ICANON and ECHO, keys arrive at once and unprinted; without ISIG, Ctrl-C arrives as
    // byte 3 instead of raising a signal. Clearing ICRNL below leaves Enter as a carriage return.
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // From here on ok_ says that the new mode was set, so the destructor restores only what was
    // changed.
    ok_ = tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0;
  }
  ~RawTerminal() {
    if (ok_) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;
  bool ok() const { return ok_; }

 private:
  termios saved_{};
  bool ok_ = false;
};

// Asks for one byte without buffering, so unread keys stay with the terminal for the next call.
// End of input and errors both give false.
bool ReadByte(char* c) { return read(STDIN_FILENO, c, 1) == 1; }

void Write(const std::string& text) {
  if (write(STDOUT_FILENO, text.data(), text.size()) < 0) return;
}

// Redraws the line with the cursor at position.
void Refresh(const std::string& prompt, const std::string& line, size_t position) {
  std::string text = "\r" + prompt + line + "\x1b[K\r";
  text += "\x1b[" + std::to_string(prompt.size() + position) + "C";
  // Terminals take a count of 0 as 1, so the four bytes of ESC [ 0 C are cut off when the cursor
  // belongs in the first column.
  if (prompt.size() + position == 0) text.resize(text.size() - 4);
  Write(text);
}

}  // namespace

LineEditor::LineEditor(std::string historyFile) : historyFile_(std::move(historyFile)) {
  if (historyFile_.empty()) return;
  std::ifstream in(historyFile_);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) history_.push_back(line);
  }
}

void LineEditor::Remember(const std::string& line) {
  if (line.empty() || (!history_.empty() && history_.back() == line)) return;
  history_.push_back(line);
  if (history_.size() > kHistoryLimit) history_.erase(history_.begin());
  if (!historyFile_.empty()) std::ofstream(historyFile_, std::ios::app) << line << "\n";
}

std::optional<std::string> LineEditor::ReadLine(const std::string& prompt) {
  RawTerminal terminal;
  if (!terminal.ok()) {
    // Not a terminal after all: a plain line.
    Write(prompt);
    std::string line;
    char c;
    while (ReadByte(&c) && c != '\n') line += c;
    return line;
  }
  std::string line;
  size_t position = 0;
  size_t browsing = history_.size();  // history_.size() is the line being typed
  std::string typed;
  Refresh(prompt, line, position);
  for (char c; ReadByte(&c);) {
    if (c == '\r' || c == '\n') {
      Write("\r\n");
      return line;
    }
    if (c == 4) {  // Ctrl-D
      if (line.empty()) {
        Write("\r\n");
        return std::nullopt;
      }
      if (position < line.size()) line.erase(position, 1);
    } else if (c == 3) {  // Ctrl-C
      Write("^C\r\n");
      line.clear();
      position = 0;
    } else if (c == 127 || c == 8) {
      if (position > 0) line.erase(--position, 1);
    } else if (c == 1) {
      position = 0;
    } else if (c == 5) {
      position = line.size();
    } else if (c == 21) {
      line.clear();
      position = 0;
    } else if (c == 27) {
      char a, b;
      if (!ReadByte(&a) || !ReadByte(&b)) break;
      if (a != '[' && a != 'O') continue;
      if (b >= '0' && b <= '9') {  // ESC [ n ~
        char tilde;
        if (!ReadByte(&tilde)) break;
        if (b == '3' && position < line.size()) line.erase(position, 1);
        if (b == '1' || b == '7') position = 0;
        if (b == '4' || b == '8') position = line.size();
      } else if (b == 'D' && position > 0) {
        --position;
      } else if (b == 'C' && position < line.size()) {
        ++position;
      } else if (b == 'H') {
        position = 0;
      } else if (b == 'F') {
        position = line.size();
      } else if (b == 'A' && browsing > 0) {
        // The line being typed is set aside when Up leaves it and returns when Down passes the
        // newest entry. With two entries browsing goes 2, 1, 0 and back up. Edits to a recalled
        // entry change line, not history_.
        if (browsing == history_.size()) typed = line;
        line = history_[--browsing];
        position = line.size();
      } else if (b == 'B' && browsing < history_.size()) {
        ++browsing;
        line = browsing == history_.size() ? typed : history_[browsing];
        position = line.size();
      }
    } else if (static_cast<unsigned char>(c) >= 32) {
      line.insert(position++, 1, c);
    }
    Refresh(prompt, line, position);
  }
  Write("\r\n");
  // Input ended without Enter: text typed so far is still returned, and nullopt means there was
  // none.
  return line.empty() ? std::nullopt : std::optional<std::string>(line);
}

}  // namespace k8db_shell
