// Running the k8db program as a user does, for the tests: arguments quoted, standard input from
// a text, standard output and error captured, in a folder of the test's.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace k8test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The k8db program built beside the test.
inline std::string K8dbProgram() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "k8db").string();
}

struct ShellRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// k8db with the arguments (each quoted) in dir, input on its standard input.
inline ShellRun RunK8db(const std::string& dir, const std::vector<std::string>& args,
                        const std::string& input = "") {
  namespace fs = std::filesystem;
  std::string command = "cd " + ShellQuoted(dir) + " && " + ShellQuoted(K8dbProgram());
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  const fs::path in = fs::path(dir) / "stdin.txt";
  const fs::path out = fs::path(dir) / "stdout.txt";
  const fs::path err = fs::path(dir) / "stderr.txt";
  WriteFile(in, input);
  command += " <stdin.txt >stdout.txt 2>stderr.txt";
  int status = std::system(command.c_str());
  ShellRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  for (const fs::path& file : {in, out, err}) fs::remove(file);
  return run;
}

// Every file of a folder with its bytes.
inline std::map<std::string, std::string> FolderSnapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = ReadFile(entry.path().string());
    }
  }
  return files;
}

}  // namespace k8test
