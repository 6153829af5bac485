// A small line editor for the interactive shell: the cursor keys, Home/End (and Ctrl-A/Ctrl-E),
// Backspace/Delete, Ctrl-U (clear), Ctrl-C (drop the line), Ctrl-D (end on an empty line), Up
// and Down through the history, which is kept in a file between runs. Used only when standard
// input and output are terminals.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace k8db_shell {

class LineEditor {
 public:
  // historyFile: where the history is read from and appended to ("" for none).
  explicit LineEditor(std::string historyFile);
  // The next line, or nullopt at the end of input.
  std::optional<std::string> ReadLine(const std::string& prompt);
  void Remember(const std::string& line);

 private:
  std::string historyFile_;
  std::vector<std::string> history_;
};

}  // namespace k8db_shell
