// Notifications of long operations to the session's notify window (WM_USER+502 to +505).
#pragma once
#include "frame/session.h"
#include "platform/types.h"

namespace k8 {

constexpr platform::UINT kNotifyBeginWait = platform::WM_USER + 502;
constexpr platform::UINT kNotifyKeepAlive = platform::WM_USER + 503;
constexpr platform::UINT kNotifyProgress = platform::WM_USER + 504;
constexpr platform::UINT kNotifyEndWait = platform::WM_USER + 505;

// Sent only when no wait is shown; sets the wait-shown flag.
void BeginWait(Session& session, const char* text);
void KeepAlive(Session& session);
// Changes the text of the wait being shown; nothing is sent for a nil text.
void Progress(Session& session, const char* text);
void EndWait(Session& session);
// The notify window is not 0 and a wait is shown.
bool IsWaitShown(const Session& session);

// Operations that may run inside an outer wait (index builds, imports): progress when a wait is
// shown, else begin wait; EndOwnWait sends end wait only when this one began it.
class ScopedWait {
 public:
  ScopedWait(Session& session, const char* text);
  ~ScopedWait();
  ScopedWait(const ScopedWait&) = delete;
  ScopedWait& operator=(const ScopedWait&) = delete;

 private:
  Session& session_;
  bool began_;
};

// Registers "K8 DB Notify Class" (once) and creates a session's hidden notify window.
HWND CreateNotifyWindow();

// The engine's own notify window shows the busy window; the window bindings install it.
using BusyWindowHandler = platform::LRESULT (*)(HWND, platform::UINT, platform::WPARAM,
                                                platform::LPARAM);
void SetBusyWindowHandler(BusyWindowHandler handler);

}  // namespace k8
