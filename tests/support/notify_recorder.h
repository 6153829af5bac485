// A notify window that records the wait notifications (WM_USER+502 to +505) a session sends,
// with the text each one carries.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/notify.h"
#include "platform/window.h"

namespace k8test {

struct Notification {
  platform::UINT msg;
  std::string text;  // empty for lParam -1
  bool operator==(const Notification&) const = default;
};

inline void PrintTo(const Notification& n, std::ostream* os) {
  *os << "{" << n.msg << ", \"" << n.text << "\"}";
}

inline std::vector<Notification>& SeenNotifications() {
  static std::vector<Notification> seen;
  return seen;
}

inline platform::LRESULT RecordNotifications(platform::HWND hwnd, platform::UINT msg,
                                             platform::WPARAM wParam, platform::LPARAM lParam) {
  if (msg >= k8::kNotifyBeginWait && msg <= k8::kNotifyEndWait) {
    SeenNotifications().push_back(
        {msg, lParam == -1 || lParam == 0 ? std::string()
                                          : std::string(reinterpret_cast<const char*>(lParam))});
    return 0;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

// Creates the recording window and makes it the session's notify window; the window.
inline platform::HWND InstallNotifyRecorder(K8USER user) {
  platform::WNDCLASS wc;
  wc.lpfnWndProc = RecordNotifications;
  wc.lpszClassName = "NotifyRecorder";
  platform::RegisterClass(wc);
  platform::HWND window =
      platform::CreateWindow("NotifyRecorder", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  if (window != 0) DB_SETNOTIFYWINDOW(user, window);
  SeenNotifications().clear();
  return window;
}

}  // namespace k8test
