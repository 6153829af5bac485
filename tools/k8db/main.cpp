// k8db: a command-line shell for catalogs of the K8DBN200 engine.
//
//   k8db [options] [CATALOG_FILE]
//     -c COMMAND      run the command (may be given several times), then end
//     -f FILE         run the commands of the file, then end
//     --csv           write rows as CSV (default: aligned text)
//     --name NAME     the catalog's name (default: the file's base name)
//     --user ID       the session's user id (default: K8DB)
// Without -c or -f, commands come from standard input: with line editing and history when it is
// a terminal, else as a script. A script stops at the first failing command.
// Exit codes: 0 every command succeeded, 1 a command failed, 2 bad arguments or the catalog
// could not be opened. Messages go to standard error as text.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "line_editor.h"
#include "platform/msgbox.h"
#include "shell.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Usage() {
  std::cerr << "usage: k8db [-c COMMAND]... [-f FILE] [--csv] [--name NAME] [--user ID] "
               "[CATALOG_FILE]\n";
  return kUsage;
}

// The engine's message boxes become lines on stderr, answered by their default button.
void BoxesAsText() {
  platform::SetMessageBoxHook([](const platform::MessageBoxCall& call) {
    std::string text = call.text;
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    std::cerr << call.caption << ": " << text << "\n";
    return platform::DefaultMessageBoxAnswer(call.style);
  });
}

int RunScript(k8db_shell::Shell& shell, std::istream& in) {
  for (std::string line; !shell.QuitRequested() && std::getline(in, line);) {
    if (!shell.Execute(line)) return kFailed;
  }
  return 0;
}

int RunInteractive(k8db_shell::Shell& shell) {
  const char* home = std::getenv("HOME");
  k8db_shell::LineEditor editor(home ? std::string(home) + "/.k8db_history" : "");
  std::cout << "k8db: .help lists the commands, .quit ends.\n";
  int result = 0;
  while (!shell.QuitRequested()) {
    std::cout.flush();
    auto line = editor.ReadLine("k8db> ");
    if (!line) break;
    editor.Remember(*line);
    if (!shell.Execute(*line)) result = kFailed;
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> commands;
  std::string script;
  std::string catalogFile;
  std::string catalogName;
  std::string user = "K8DB";
  bool csv = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "-c" || arg == "-f" || arg == "--name" || arg == "--user") {
      const char* v = value();
      if (!v) return Usage();
      if (arg == "-c") commands.push_back(v);
      if (arg == "-f") script = v;
      if (arg == "--name") catalogName = v;
      if (arg == "--user") user = v;
    } else if (arg == "--csv") {
      csv = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (catalogFile.empty()) {
      catalogFile = arg;
    } else {
      return Usage();
    }
  }

  BoxesAsText();
  k8db_shell::Shell shell(std::cout, std::cerr);
  if (csv) shell.SetMode(k8db_shell::OutputMode::kCsv);
  if (!shell.Start(user)) return kUsage;
  if (!catalogFile.empty() && !shell.OpenCatalog(catalogFile, catalogName)) return kUsage;

  if (!commands.empty() || !script.empty()) {
    for (const std::string& command : commands) {
      if (!shell.Execute(command)) return kFailed;
    }
    if (script.empty()) return 0;
    if (script == "-") return RunScript(shell, std::cin);
    std::ifstream in(script);
    if (!in) {
      std::cerr << "k8db: cannot read " << script << "\n";
      return kUsage;
    }
    return RunScript(shell, in);
  }
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return RunInteractive(shell);
  return RunScript(shell, std::cin);
}
