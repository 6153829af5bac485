// A window that records the wait notifications (WM_USER+502 to +505) an engine call sends to
// the session's notify window.
#pragma once
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/notify.h"
#include "platform/window.h"

namespace k8test {

struct Notification {
  platform::UINT msg;
  std::string text;  // empty for keep alive and end wait
  bool operator==(const Notification&) const = default;
};

class NotifyRecorder {
 public:
  // Creates the window and makes it the session's notify window.
  explicit NotifyRecorder(K8USER user) {
    platform::WNDCLASS wc;
    wc.lpfnWndProc = Record;
    wc.lpszClassName = "K8TestNotifyRecorder";
    platform::RegisterClass(wc);
    window_ = platform::CreateWindow("K8TestNotifyRecorder", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    DB_SETNOTIFYWINDOW(user, window_);
    Seen().clear();
  }
  ~NotifyRecorder() { platform::DestroyWindow(window_); }

  // What was sent since the last call, keep-alive notifications counted instead of listed.
  std::vector<Notification> Take(int* keepAlives) {
    std::vector<Notification> seen;
    *keepAlives = 0;
    for (Notification& n : Seen()) {
      if (n.msg == k8::kNotifyKeepAlive) {
        ++*keepAlives;
      } else {
        seen.push_back(std::move(n));
      }
    }
    Seen().clear();
    return seen;
  }

 private:
  static std::vector<Notification>& Seen() {
    static std::vector<Notification> seen;
    return seen;
  }
  static platform::LRESULT Record(platform::HWND hwnd, platform::UINT msg,
                                  platform::WPARAM wParam, platform::LPARAM lParam) {
    if (msg >= k8::kNotifyBeginWait && msg <= k8::kNotifyEndWait) {
      Seen().push_back({msg, lParam == -1 || lParam == 0
                                 ? std::string()
                                 : std::string(reinterpret_cast<const char*>(lParam))});
      return 0;
    }
    return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  }

  platform::HWND window_ = 0;
};

}  // namespace k8test
