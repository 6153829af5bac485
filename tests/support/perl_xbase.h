// Perl's XBase module (libdbd-xbase-perl) as an independent reader of index files, and Perl as a
// separate writer of them: Debian's /usr/bin/perl.
#pragma once
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace k8test {

inline constexpr const char* kPerl = "/usr/bin/perl";

// Runs a Perl script with the arguments (each quoted); its output (standard output and errors),
// and whether it exited with 0.
inline bool RunPerl(const std::string& script, const std::vector<std::string>& args,
                    std::string* output) {
  std::string command = std::string(kPerl) + " " + script;
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::array<char, 4096> chunk;
  size_t n;
  output->clear();
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output->append(chunk.data(), n);
  return pclose(pipe) == 0;
}

inline bool PerlXBaseAvailable() {
  return std::system((std::string(kPerl) + " -MXBase::Index -e 1 >/dev/null 2>&1").c_str()) == 0;
}

// An index entry as the reader scripts print it: "record<TAB>key".
struct IndexEntry {
  int32_t record;
  std::string key;
  bool operator==(const IndexEntry&) const = default;
};

inline std::vector<IndexEntry> ParseIndexEntries(const std::string& output) {
  std::vector<IndexEntry> entries;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    entries.push_back({std::stoi(line.substr(0, tab)), line.substr(tab + 1)});
  }
  return entries;
}

}  // namespace k8test
