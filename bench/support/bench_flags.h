// The "--name value" pairs of a small benchmark main. The runner's own "--benchmark..." flags
// (scripts/run-bench passes them to every benchmark) stand alone and are skipped.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace k8bench {

// Calls take(flag, value) for each pair; it answers false for a flag it does not know. A flag
// without a value or an unknown one ends the program with a message naming it.
inline void ReadFlags(int argc, char** argv,
                      const std::function<bool(const std::string&, const std::string&)>& take) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag.rfind("--benchmark", 0) == 0) continue;
    const char* problem = i + 1 >= argc ? "needs a value" : nullptr;
    if (problem == nullptr && !take(flag, argv[++i])) problem = "is unknown";
    if (problem != nullptr) {
      std::fprintf(stderr, "%s: option %s %s\n", argv[0], flag.c_str(), problem);
      std::exit(1);
    }
  }
}

}  // namespace k8bench
