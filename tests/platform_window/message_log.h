// Records the messages a window procedure receives, so that tests compare sequences.
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"

namespace k8test {

struct LoggedMessage {
  platform::HWND hwnd;
  platform::UINT msg;
  platform::WPARAM wParam;
  platform::LPARAM lParam;
  bool operator==(const LoggedMessage&) const = default;
};

// A class whose procedure logs every message and then does the default processing; answers
// registered per message override the default result.
class MessageLog {
 public:
  static MessageLog& Instance();
  // Registers the class once; answers its name.
  static const char* LoggingClass();
  void Clear() { messages_.clear(); }
  const std::vector<LoggedMessage>& Messages() const { return messages_; }
  // The messages numbers received by hwnd, in order.
  std::vector<platform::UINT> NumbersFor(platform::HWND hwnd) const;
  // Only messages with the given number.
  std::vector<LoggedMessage> Only(platform::UINT msg) const;
  void Record(const LoggedMessage& m) { messages_.push_back(m); }

 private:
  std::vector<LoggedMessage> messages_;
};

platform::LRESULT LoggingProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                              platform::LPARAM lParam);

}  // namespace k8test
