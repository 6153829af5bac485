// python3-dbf as an independent reader and writer of dBase files: Debian's /usr/bin/python3 (the
// first python3 on PATH may lack the module).
#pragma once
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace k8test {

inline constexpr const char* kPython = "/usr/bin/python3";

// Runs a Python script; its output (standard output and errors), and whether it exited with 0.
inline bool RunPython(const std::string& scriptPath, std::string* output) {
  const std::string command = std::string(kPython) + " " + scriptPath + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::array<char, 4096> chunk;
  size_t n;
  output->clear();
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output->append(chunk.data(), n);
  return pclose(pipe) == 0;
}

inline bool PythonDbfAvailable() {
  const std::string command = std::string(kPython) + " -c 'import dbf' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace k8test
