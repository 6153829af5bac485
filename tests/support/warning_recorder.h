// A warning procedure for tests: every text the engine reports is split into its messages (at the
// 47-hyphen separator lines) and kept until a test takes them.
#pragma once
#include <string>
#include <vector>

namespace k8test {

inline std::vector<std::string>& ReportedMessages() {
  static std::vector<std::string> messages;
  return messages;
}

// Install with DB_SETWARNINGPROC(user, &RecordWarnings).
inline void RecordWarnings(const char* text) {
  static const std::string kSeparator = "\r\n-----------------------------------------------\r\n";
  std::string rest = text;
  for (size_t at; (at = rest.find(kSeparator)) != std::string::npos;) {
    ReportedMessages().push_back(rest.substr(0, at));
    rest.erase(0, at + kSeparator.size());
  }
  ReportedMessages().push_back(rest);
}

}  // namespace k8test
