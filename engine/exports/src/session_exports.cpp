// Sessions, reporting and settings.
#include <cstring>
#include <string>

#include "export_frame.h"
#include "frame/dates.h"
#include "frame/engine_state.h"
#include "platform/dosfile.h"
#include "session_teardown.h"

using namespace k8;

namespace {

// Copies a text into a caller's buffer (the caller sizes it).
void CopyOut(char* buffer, const std::string& text) {
  // A null buffer is skipped in silence, so DB_K8GETUSERID still answers 1 for it.
  if (!buffer) return;
  // The extra byte is the terminating zero: a text of 5 characters writes 6 bytes, and the buffer
  // must have room for them.
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// A directory is usable when a file can be created in it.
bool ProbeDirectory(const std::string& directory) {
  // The file name is appended directly, so the directory must already end in a separator:
  // "C:\DATA\" gives "C:\DATA\@@@K8@@@.001".
  const std::string probe = directory + "@@@K8@@@" + ".001";
  platform::DosHandle handle = 0;
  if (platform::DosCreate(probe, 0, &handle) != platform::dos::kOk) return false;
  // The create alone decides the answer; closing and deleting only remove the traces of the probe.
  platform::DosClose(handle);
  platform::DosDelete(probe);
  return true;
}

}  // namespace

extern "C" {

K8USER DB_INIT(const char* userId, int16_t mode) { return CreateSession(userId, mode); }

int16_t DB_EXIT(K8USER user) {
  // EndSession returns nothing and passes over an unknown handle, so this lookup is what lets the
  // caller tell 0 from 1.
  if (!FindSession(user)) return 0;
  EndSession(user);
  return 1;
}

void DB_ENABLEERRORHANDLING(K8USER user, int16_t enable) {
  if (Session* session = CheckUserHandle(routine::DB_ENABLEERRORHANDLING, user)) {
    // Any nonzero value switches it on, negative ones included.
    session->errorHandlingEnabled = enable != 0;
  }
}

int16_t DB_SETWARNINGPROC(K8USER user, K8WarningProc proc) {
  Session* session = CheckUserHandle(routine::DB_SETWARNINGPROC, user);
  if (!session) return 0;
  session->warningProc = proc;
  return 1;
}

void DB_WARNING(K8USER user) {
  if (Session* session = CheckUserHandle(routine::DB_WARNING, user)) ShowWarnings(*session);
}

void DB_CLEARWARNINGS(K8USER user) {
  if (Session* session = CheckUserHandle(routine::DB_CLEARWARNINGS, user)) {
    ClearWarnings(*session);
  }
}

void DB_ADDWARNING(K8USER user, const char* text) {
  if (Session* session = CheckUserHandle(routine::DB_ADDWARNING, user)) {
    AddMessage(*session, text ? text : "");
  }
}

int16_t DB_SETWORKDIRECTORY(K8USER user, const char* directory) {
  Session* session = CheckUserHandle(routine::DB_SETWORKDIRECTORY, user);
  if (!session) return 0;
  std::string dir = directory ? directory : "";
  // The test for empty comes first because back() on an empty string is undefined. "C:\DATA"
  // becomes "C:\DATA\", "C:/DATA/" stays as it is, and a null or empty argument becomes "\".
  if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
  session->workDirectory = dir;
  if (!ProbeDirectory(dir)) {
    // The message quotes the directory as the caller gave it, without the separator added above.
    AddMessage(*session, "Directory \"" + std::string(directory ? directory : "") +
                             "\" is invalid.");
    AddErrorIn(*session, routine::DB_SETWORKDIRECTORY);
    Report(*session);
    return 0;
  }
  return 1;
}

int16_t DB_SETNOTIFYWINDOW(K8USER user, K8HWND window) {
  Session* session = CheckUserHandle(routine::DB_SETNOTIFYWINDOW, user);
  if (!session) return 0;
  session->notifyWindow = window;
  return 1;
}

int16_t DB_SETDEFAULTDATEFORMAT(K8USER user, const char* format) {
  Session* session = CheckUserHandle(routine::DB_SETDEFAULTDATEFORMAT, user);
  if (!session) return 0;
  // The session keeps at most 255 characters of a format.
  std::string text = std::string(format ? format : "").substr(0, 255);
  // A null or empty format restores the stored form as the default and skips the check.
  if (text.empty()) {
    session->defaultDateFormat = "YYYYMMDD";
    return 1;
  }
  // The check sees the text after the cut to 255 characters, which is exactly what would be
  // stored. It runs before the assignment, so a refused format leaves the previous default in
  // force.
  DateResult check = CheckDateFormat(text);
  if (!check.ok) {
    // The capital "N" is the message as callers have always seen it.
    AddMessage(*session, "INvalid date format - " + check.reason);
    AddErrorIn(*session, routine::DB_SETDEFAULTDATEFORMAT);
    Report(*session);
    return 0;
  }
  session->defaultDateFormat = text;
  return 1;
}

int16_t DB_ISNETWORK(K8USER user) {
  Session* session = CheckUserHandle(routine::DB_ISNETWORK, user);
  // A handle that fails its check also gives 0, so 0 alone does not prove a session without a
  // network.
  return session && session->network ? 1 : 0;
}

int16_t DB_K8GETUSERID(K8USER user, char* buffer) {
  Session* session = CheckUserHandle(routine::DB_K8GETUSERID, user);
  if (!session) return 0;
  CopyOut(buffer, session->userId);
  return 1;
}

}  // extern "C"
