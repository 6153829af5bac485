// Multi-user control: network sessions, their locks, the monitor reads and the lock timing.
// Every export but DBNET_INIT checks the user handle; all but DBNET_INIT and
// DBNET_USERCANCELLED refuse a single-user session.
#include <cstring>
#include <string>

#include "instance_frame.h"
#include "network/monitor.h"
#include "network/registration.h"
#include "query/table_network.h"

using namespace k8;
using network::NetworkSession;

namespace {

// The session and its network side, after the user handle and network checks.
NetworkSession* CheckedNetwork(const char* routine, K8USER user, Session** session) {
  *session = CheckUserHandle(routine, user);
  // A null result can still leave *session set, when the handle is good but the session is
  // single-user. Callers therefore test the returned network side, not the session.
  if (*session == nullptr || !CheckNetworkSession(**session, routine)) return nullptr;
  return network::NetworkOf(**session);
}

// Reports a failure with "Error in "<routine>"." unless the user cancelled the conflict
// question.
bool Finish(Session& session, NetworkSession& net, const char* routine, bool ok) {
  // Cancelling only silences the message: ok is returned unchanged, so the export still gives 0
  // and the caller can ask DBNET_USERCANCELLED for the reason.
  if (!ok && !net.UserCancelled()) {
    AddErrorIn(session, routine);
    Report(session);
  }
  return ok;
}

// The three monitor exports differ only in the member function passed as file, which picks the
// control file to read.
int16_t ReadMonitor(const char* routine, K8USER user, char* buffer, int16_t size,
                    int16_t* copied, network::ControlFile& (NetworkSession::*file)()) {
  // Cleared before any check, so a caller that ignores the result sees a count of 0 after a
  // refused handle instead of a stale value.
  if (copied) *copied = 0;
  Session* session = nullptr;
  NetworkSession* net = CheckedNetwork(routine, user, &session);
  if (net == nullptr) return 0;
  const bool ok = RunGuarded(*session, [&] {
    // The control file is fetched inside the guarded lambda, so an exception from the accessor is
    // turned into a failure too.
    return network::ReadControlFile(*session, *net, (net->*file)(), buffer, size, copied);
  });
  return Finish(*session, *net, routine, ok) ? 1 : 0;
}

// The work on an open table of a network session.
template <typename Work>
int16_t OnNetworkTable(const char* routine, K8USER user, K8TABLE table, Work work) {
  Session* session = CheckUserHandle(routine, user);
  // The network check comes before the table handle is looked at, so a single-user session is
  // refused for that reason whatever table it passes.
  if (session == nullptr || !CheckNetworkSession(*session, routine)) return 0;
  Session* checked = nullptr;
  // CheckedInstance checks the user handle again and needs somewhere to put the session; the work
  // below goes on using the first one.
  query::TableInstance* instance = CheckedInstance(routine, user, table, &checked);
  if (instance == nullptr) return 0;
  NetworkSession* net = network::NetworkOf(*session);
  const bool ok = RunGuarded(*session, [&] { return work(*session, *instance); });
  return Finish(*session, *net, routine, ok) ? 1 : 0;
}

}  // namespace

extern "C" {

// There is no session yet to hold a message, so an exception simply yields handle 0 instead of
// going through RunGuarded.
K8USER DBNET_INIT(const char* userId, const char* controlDirectory, int16_t maxUsers) {
  try {
    return network::StartNetworkSession(userId, controlDirectory, maxUsers);
  } catch (...) {
    return 0;
  }
}

int16_t DBNET_DELETEUSER(K8USER user, const char* userId) {
  Session* session = nullptr;
  NetworkSession* net = CheckedNetwork(routine::DBNET_DELETEUSER, user, &session);
  if (net == nullptr) return 0;
  // A null userId goes on as an empty string. A failure is reported directly, not through Finish,
  // so no "Error in" line is added and an earlier cancel does not silence it.
  const bool ok =
      RunGuarded(*session, [&] { return network::DeleteUser(*session, userId ? userId : ""); });
  if (!ok) Report(*session);
  return ok ? 1 : 0;
}

int16_t DBNET_LOCKTABLE(K8USER user, K8TABLE table, int16_t lockKind) {
  return OnNetworkTable(routine::DBNET_LOCKTABLE, user, table,
                        [&](Session& s, query::TableInstance& i) {
                          // Only the low byte of lockKind is passed on: 257 arrives as 1 and -1 as
                          // 255.
                          return query::LockInstanceTables(s, i, static_cast<uint8_t>(lockKind));
                        });
}

int16_t DBNET_READROWLOCKED(K8USER user, K8TABLE table, int16_t lockKind) {
  return OnNetworkTable(routine::DBNET_READROWLOCKED, user, table,
                        [&](Session& s, query::TableInstance& i) {
                          return query::ReadRowLocked(s, i, static_cast<uint8_t>(lockKind));
                        });
}

int16_t DBNET_USERCANCELLED(K8USER user) {
  Session* session = CheckUserHandle(routine::DBNET_USERCANCELLED, user);
  if (session == nullptr) return 0;
  NetworkSession* net = network::NetworkOf(*session);
  // A single-user session has no network side and simply answers 0, without a message.
  return net != nullptr && net->UserCancelled() ? 1 : 0;
}

int16_t DBNET_GETUSERNAME(K8USER user, char* buffer) {
  Session* session = nullptr;
  if (CheckedNetwork(routine::DBNET_GETUSERNAME, user, &session) == nullptr) return 0;
  // The extra byte is the terminating zero. No size is passed, so the caller's buffer must hold
  // the whole user id plus one: a four-letter id needs 5 bytes. A null buffer is skipped and the
  // call still returns 1.
  if (buffer) std::memcpy(buffer, session->userId.c_str(), session->userId.size() + 1);
  return 1;
}

int16_t DBNET_READUSERS(K8USER user, char* buffer, int16_t size, int16_t* count) {
  return ReadMonitor(routine::DBNET_READUSERS, user, buffer, size, count, &NetworkSession::users);
}

int16_t DBNET_READLOCKS(K8USER user, char* buffer, int16_t size, int16_t* count) {
  return ReadMonitor(routine::DBNET_READLOCKS, user, buffer, size, count, &NetworkSession::locks);
}

int16_t DBNET_READTABLES(K8USER user, char* buffer, int16_t size, int16_t* count) {
  return ReadMonitor(routine::DBNET_READTABLES, user, buffer, size, count,
                     &NetworkSession::tables);
}

int16_t DBNET_STARTTIMING(K8USER user) {
  Session* session = nullptr;
  NetworkSession* net = CheckedNetwork(routine::DBNET_STARTTIMING, user, &session);
  if (net == nullptr) return 0;
  const bool ok = RunGuarded(*session, [&] { return network::StartTiming(*session, *net); });
  return Finish(*session, *net, routine::DBNET_STARTTIMING, ok) ? 1 : 0;
}

int16_t DBNET_STOPTIMING(K8USER user) {
  Session* session = nullptr;
  NetworkSession* net = CheckedNetwork(routine::DBNET_STOPTIMING, user, &session);
  if (net == nullptr) return 0;
  const bool ok = RunGuarded(*session, [&] { return network::StopTiming(*session, *net); });
  return Finish(*session, *net, routine::DBNET_STOPTIMING, ok) ? 1 : 0;
}

// Returns the time itself, not a success flag, so 0 can mean a failed call as well as no time
// measured.
int32_t DBNET_GETTIME(K8USER user) {
  Session* session = nullptr;
  NetworkSession* net = CheckedNetwork(routine::DBNET_GETTIME, user, &session);
  if (net == nullptr) return 0;
  int32_t milliseconds = 0;
  const bool ok =
      RunGuarded(*session, [&] { return network::TakeTime(*session, *net, &milliseconds); });
  return Finish(*session, *net, routine::DBNET_GETTIME, ok) ? milliseconds : 0;
}

}  // extern "C"
