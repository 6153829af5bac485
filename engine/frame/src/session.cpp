/*
 * Creates, finds and destroys sessions, each known to callers by a 16-bit handle. CreateSession
 * checks the mode, duplicate ids (outside network mode) and the id itself before it allocates
 * anything; then it registers the handle, fills in the session and adds it to the engine's list.
 * DestroySession takes these steps back. Failures go to a message box, since no session exists yet
 * to hold a warning.
 */
#include "frame/session.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>

#include "frame/engine_state.h"
#include "frame/notify.h"
#include "frame/warnings.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace k8 {
namespace {

constexpr size_t kMaxUserIdLength = 8;
constexpr rlim_t kWantedFileHandles = 200;

void SessionBox(const std::string& text) {
  platform::MessageBox(0, text, kRdbmsCaption, platform::MB_TASKMODAL | platform::MB_ICONSTOP);
}

bool SameId(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

// The task's file-handle limit is raised so that a session can hold many table and index files.
void RaiseFileHandleLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kWantedFileHandles) return;
  // A soft limit cannot go above the hard one, hence the minimum: with a hard limit of 128 the
  // task gets 128, not 200. The result of setrlimit is not used, so a refusal leaves the old limit
  // in force.
  limit.rlim_cur = std::min<rlim_t>(kWantedFileHandles, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

Session* FindSession(HANDLE16 user) {
  return platform::LookupAs<Session>(user, platform::HandleKind::kSession);
}

bool IsValidUserId(std::string_view userId) {
  if (userId.empty() || userId.size() > kMaxUserIdLength) return false;
  return std::all_of(userId.begin(), userId.end(), [](char c) {
    // The range from '@' to 'Z' admits '@' too, which comes just before 'A' in ASCII.
    return c == '*' || (c >= '0' && c <= '9') || (c >= '@' && c <= 'Z') || c == '_' ||
           (c >= 'a' && c <= 'z');
  });
}

HANDLE16 CreateSession(const char* userId, int16_t mode) {
  RaiseFileHandleLimit();
  if (mode != kSessionModeSingle && mode != kSessionModeNetwork) {
    SessionBox("Invalid Session Code.");
    return 0;
  }
  EngineState& engine = Engine();
  engine.defaultOpenMode = kOpenModeReadWrite;
  std::string_view id = userId ? std::string_view(userId) : std::string_view();
  if (mode != kSessionModeNetwork) {
    for (HANDLE16 h : engine.sessions) {
      Session* other = FindSession(h);
      if (other && SameId(other->userId, id)) {
        SessionBox("User \"" + std::string(id) + "\" already has a session.");
        return 0;
      }
    }
  }
  if (!IsValidUserId(id)) {
    SessionBox(
        "Attempt to add a User with an invalid User ID - ID must be no more than 8 alphanumeric "
        "characters.");
    return 0;
  }
  auto* session = new Session();
  HANDLE16 handle = platform::RegisterHandle(platform::HandleKind::kSession, session);
  if (handle == 0) {
    delete session;
    SessionBox("Out of Memory.");
    return 0;
  }
  session->ownHandle = handle;
  session->userId = std::string(id);
  session->hasWarningsBlock = true;
  session->warningsCapacity = kInitialWarningsSize;
  session->sessionMode = mode;
  session->ownNotifyWindow = CreateNotifyWindow();
  session->notifyWindow = session->ownNotifyWindow;
  engine.sessions.push_back(handle);
  return handle;
}

void DestroySession(HANDLE16 user) {
  Session* session = FindSession(user);
  if (!session) return;
  // With the flag off, AddMessage and AppendToMessage return at once, so nothing can add text to
  // the session while it is taken apart.
  session->hasWarningsBlock = false;
  ClearWarnings(*session);
  session->warningProc = nullptr;
  if (session->ownNotifyWindow) platform::DestroyWindow(session->ownNotifyWindow);
  auto& sessions = Engine().sessions;
  sessions.erase(std::remove(sessions.begin(), sessions.end(), user), sessions.end());
  // The handle goes before the object, so that FindSession cannot return a pointer to a deleted
  // session.
  platform::ReleaseHandle(user);
  delete session;
}

}  // namespace k8
