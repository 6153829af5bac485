/*
 * Tells a window when a wait begins, progresses and ends, by messages sent to the session's notify
 * window. BeginWait and EndWait keep the session's waitShown flag, and ScopedWait pairs them so
 * that nested waits share one display. The sessions' own windows pass these messages to one
 * process-wide handler, so they have no effect there until SetBusyWindowHandler has installed it.
 */
#include "frame/notify.h"

#include "frame/engine_state.h"
#include "platform/window.h"

namespace k8 {
namespace {

BusyWindowHandler& BusyHandler() {
  static BusyWindowHandler handler = nullptr;
  return handler;
}

// The sessions' own notify windows: the four notifications go to the busy window (installed by
// the window bindings); everything else to the default procedure.
platform::LRESULT NotifyWindowProc(HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                   platform::LPARAM lParam) {
  switch (msg) {
    case kNotifyBeginWait:
    case kNotifyKeepAlive:
    case kNotifyProgress:
    case kNotifyEndWait:
      if (BusyWindowHandler handler = BusyHandler()) return handler(hwnd, msg, wParam, lParam);
      return 0;
    default:
      return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// SendMessage returns after the window has handled the message, so a text pointer in lParam has to
// stay valid just for the duration of this call.
void Send(const Session& session, platform::UINT msg, platform::LPARAM lParam) {
  if (session.notifyWindow != 0) platform::SendMessage(session.notifyWindow, msg, 0, lParam);
}

platform::LPARAM TextParam(const char* text) { return reinterpret_cast<platform::LPARAM>(text); }

}  // namespace

void SetBusyWindowHandler(BusyWindowHandler handler) { BusyHandler() = handler; }

void BeginWait(Session& session, const char* text) {
  if (session.waitShown) return;
  Send(session, kNotifyBeginWait, TextParam(text));
  session.waitShown = true;
}

void KeepAlive(Session& session) { Send(session, kNotifyKeepAlive, -1); }

void Progress(Session& session, const char* text) {
  if (text) Send(session, kNotifyProgress, TextParam(text));
}

void EndWait(Session& session) {
  Send(session, kNotifyEndWait, -1);
  session.waitShown = false;
}

bool IsWaitShown(const Session& session) {
  return session.notifyWindow != 0 && session.waitShown;
}

// With a notify window, the outermost guard sends the begin and later the end. An inner guard
// finds the wait shown, sends its text as progress and leaves the end to the outer one.
ScopedWait::ScopedWait(Session& session, const char* text)
    : session_(session), began_(!IsWaitShown(session)) {
  if (began_) {
    BeginWait(session_, text);
  } else {
    Progress(session_, text);
  }
}

ScopedWait::~ScopedWait() {
  if (began_) EndWait(session_);
}

HWND CreateNotifyWindow() {
  EngineState& engine = Engine();
  if (!engine.notifyClassRegistered) {
    platform::WNDCLASS wc;
    wc.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
    wc.lpfnWndProc = NotifyWindowProc;
    wc.lpszClassName = kNotifyClassName;
    // RegisterClass fails if the name is already taken, so an existing class of that name also
    // counts as registered.
    engine.notifyClassRegistered =
        platform::RegisterClass(wc) || platform::GetClassInfo(kNotifyClassName, nullptr);
  }
  return platform::CreateWindow(kNotifyClassName, "", platform::WS_OVERLAPPEDWINDOW,
                                platform::CW_USEDEFAULT, platform::CW_USEDEFAULT,
                                platform::CW_USEDEFAULT, platform::CW_USEDEFAULT, 0, 0, 0,
                                nullptr);
}

}  // namespace k8
