/*
 * Keeps one process-wide list of the messages that windows of the logging class receive:
 * LoggingProc appends each one and then hands it to DefWindowProc, and the query methods copy out
 * the entries that match a window or a number.
 */
#include "message_log.h"

namespace k8test {

MessageLog& MessageLog::Instance() {
  static MessageLog log;
  return log;
}

platform::LRESULT LoggingProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                              platform::LPARAM lParam) {
  // Recording comes before the default processing, so a message sent from inside DefWindowProc
  // lands after the one that caused it.
  MessageLog::Instance().Record({hwnd, msg, wParam, lParam});
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* MessageLog::LoggingClass() {
  [[maybe_unused]] static bool registered = [] {
    platform::WNDCLASS wc;
    wc.lpfnWndProc = LoggingProc;
    wc.cbWndExtra = 8;
    wc.lpszClassName = "K8TestLogging";
    return platform::RegisterClass(wc);
  }();
  return "K8TestLogging";
}

std::vector<platform::UINT> MessageLog::NumbersFor(platform::HWND hwnd) const {
  std::vector<platform::UINT> numbers;
  for (const auto& m : messages_) {
    if (m.hwnd == hwnd) numbers.push_back(m.msg);
  }
  return numbers;
}

std::vector<LoggedMessage> MessageLog::Only(platform::UINT msg) const {
  std::vector<LoggedMessage> out;
  for (const auto& m : messages_) {
    if (m.msg == msg) out.push_back(m);
  }
  return out;
}

}  // namespace k8test
