// Starting host programs (WinExec) and collecting their ends.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/shell.h"
#include "shell/shell_internal.h"
#include "window/window_record.h"

extern char** environ;

namespace platform {
namespace detail {
namespace {

constexpr UINT kOutOfMemory = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kInvalidExe = 11;
// Instance numbers start above the error codes, so one UINT result of WinExec can carry either.
constexpr UINT kFirstInstance = 33;

// The status counts only once ended is true; it is then the exit code, or -1 when the program did
// not exit normally, as after a signal.
struct Program {
  pid_t pid = 0;
  bool ended = false;
  int status = 0;
};

struct ProgramTable {
  std::map<UINT, Program> byInstance;
  UINT next = kFirstInstance;
};

ProgramTable& Programs() {
  static auto* table = new ProgramTable();
  return *table;
}

// Blanks separate arguments; double quotes keep blanks inside one and are dropped.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> args;
  std::string current;
  bool quoted = false;
  // Marks that an argument has begun, even an empty one: edit "my file.txt" "" gives three
  // arguments, the last one empty, while a run of blanks adds none.
  bool any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) args.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) args.push_back(current);
  return args;
}

// A DOS-style program path on the host: "\" separates, a drive letter is dropped.
std::string HostForm(std::string path) {
  // "C:\APP\RUN.EXE" becomes "/APP/RUN.EXE".
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    path.erase(0, 2);
  }
  return path;
}

// The entry of directory named like name without regard to case.
std::optional<std::string> MatchInDirectory(const std::filesystem::path& directory,
                                            const std::string& name) {
  std::error_code ec;
  // The exact spelling goes first, so it wins over entries that differ only in case and saves
  // reading the directory.
  if (std::filesystem::exists(directory / name, ec)) return (directory / name).string();
  std::string wanted = LowerCase(name);
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    if (LowerCase(entry.path().filename().string()) == wanted) return entry.path().string();
  }
  return std::nullopt;
}

// The name as given, then without a ".exe" / ".com" ending.
std::vector<std::string> NameCandidates(const std::string& name) {
  std::vector<std::string> names{name};
  std::string lower = LowerCase(name);
  for (const char* ext : {".exe", ".com"}) {
    size_t n = std::char_traits<char>::length(ext);
    // The name must be longer than the ending, so the shortened candidate is not empty: "RUN.EXE"
    // gives "RUN.EXE" and "RUN", but ".exe" only itself.
    if (lower.size() > n && lower.compare(lower.size() - n, n, ext) == 0) {
      names.push_back(name.substr(0, name.size() - n));
    }
  }
  return names;
}

// Finds the program file; the error code when there is none.
std::optional<std::string> Locate(const std::string& program, UINT* error) {
  std::filesystem::path path(HostForm(program));
  std::vector<std::filesystem::path> directories;
  // A program given with a directory is looked for only there; a bare name goes through PATH.
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::path directory = path.parent_path();
    if (!std::filesystem::is_directory(directory, ec)) {
      *error = kPathNotFound;
      return std::nullopt;
    }
    directories.push_back(directory);
  } else if (const char* env = std::getenv("PATH")) {
    std::string list = env;
    size_t start = 0;
    // The "<=" lets a trailing colon count as one more, empty entry, which means the current
    // directory: "/bin:" gives "/bin" and ".".
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      directories.emplace_back(end > start ? list.substr(start, end - start) : ".");
      start = end + 1;
    }
  }
  // Names are the outer loop, so the full name is tried in all directories before the shortened
  // one is tried in the first.
  for (const std::string& name : NameCandidates(path.filename().string())) {
    for (const auto& directory : directories) {
      if (auto found = MatchInDirectory(directory, name)) return found;
    }
  }
  *error = kFileNotFound;
  return std::nullopt;
}

bool IsHelpProgram(const std::string& program) {
  std::string name = LowerCase(std::filesystem::path(HostForm(program)).filename().string());
  return name == "winhelp.exe" || name == "winhelp";
}

}  // namespace

// WNOHANG keeps this from blocking. It asks for each pid by itself rather than for any child, so
// the status of children started elsewhere in the process is left alone. Ended entries stay in the
// table for WaitForProgram.
void ReapFinishedPrograms() {
  for (auto& [instance, program] : Programs().byInstance) {
    if (program.ended) continue;
    int status = 0;
    if (waitpid(program.pid, &status, WNOHANG) == program.pid) {
      program.ended = true;
      program.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
}

}  // namespace detail

// Returns an instance number to pass to WaitForProgram, or one of the error codes above. The show
// mode is ignored.
UINT WinExec(const std::string& commandLine, int) {
  std::vector<std::string> args = detail::SplitCommandLine(commandLine);
  if (args.empty()) return detail::kFileNotFound;
  // Help requests open the window in this process instead of starting a program; the first
  // argument is the help file.
  if (detail::IsHelpProgram(args[0])) {
    std::string file = args.size() > 1 ? args[1] : std::string();
    return WinHelp(0, file, HELP_CONTENTS, uintptr_t{0}) ? detail::kFirstInstance
                                                         : detail::kFileNotFound;
  }
  UINT error = detail::kFileNotFound;
  std::optional<std::string> path = detail::Locate(args[0], &error);
  if (!path) return error;
  struct stat info {};
  // Locate matches any directory entry, so a folder or a file without execute permission is sorted
  // out here.
  if (stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      access(path->c_str(), X_OK) != 0) {
    return detail::kInvalidExe;
  }
  // The pointers lead into path and args, which must stay unchanged until the spawn has returned.
  // The list has to end with a null pointer.
  std::vector<char*> argv;
  argv.push_back(path->data());
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(args[i].data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path->c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (rc != 0) return rc == ENOEXEC || rc == EACCES ? detail::kInvalidExe : detail::kOutOfMemory;
  // Collecting first brings the ended flags up to date for the pruning below.
  detail::ReapFinishedPrograms();
  detail::ProgramTable& table = detail::Programs();
  // Ended programs nobody waited for are forgotten once there are many.
  if (table.byInstance.size() > 256) {
    std::erase_if(table.byInstance, [](const auto& entry) { return entry.second.ended; });
  }
  UINT instance = table.next;
  // After 0xFFF0 the numbers start again at 33, which keeps an instance within 16 bits.
  table.next = table.next >= 0xFFF0 ? detail::kFirstInstance : table.next + 1;
  table.byInstance[instance] = detail::Program{pid, false, 0};
  return instance;
}

// Blocks until the program has ended, unless ReapFinishedPrograms already collected it. An
// instance can be waited for successfully once, because its entry is then erased.
bool WaitForProgram(UINT instance, int* exitStatus) {
  auto& programs = detail::Programs().byInstance;
  auto it = programs.find(instance);
  if (it == programs.end()) return false;
  detail::Program& program = it->second;
  // A pid that was already collected cannot be waited for again, so its stored status is used.
  if (!program.ended) {
    int status = 0;
    if (waitpid(program.pid, &status, 0) != program.pid) return false;
    program.ended = true;
    program.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (exitStatus) *exitStatus = program.status;
  // The reference program points into this entry, so the status has to be copied out before the
  // erase.
  programs.erase(it);
  return true;
}

}  // namespace platform
