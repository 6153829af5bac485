// The session record: everything a caller creates or opens lives in one session.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles.h"
#include "platform/types.h"

namespace k8 {

using platform::HANDLE16;
using platform::HWND;

// Calls back into the caller with the collected warnings text.
using WarningProc = void (*)(const char* text);

// State that a higher subsystem keeps per session (the transaction journal, the network side).
// The session owns it; the subsystem downcasts it.
struct SessionPart {
  virtual ~SessionPart() = default;
};

// The network side of a session (engine/network), for the calls lower layers make into it.
struct NetworkSessionPart : SessionPart {
  // After a commit or rollback: the session's update locks taken inside the transaction are
  // removed and its tables forget them. False after reporting a control-file failure.
  virtual bool EndOfTransaction(struct Session& session) = 0;
};

struct Session {
  HANDLE16 ownHandle = 0;
  std::string userId;  // 1 to 8 characters
  WarningProc warningProc = nullptr;

  // Warnings text. The "block" models the movable memory block: without it, messages are dropped.
  bool hasWarningsBlock = false;
  std::string warnings;
  size_t warningsCapacity = 0;  // block size in bytes; grows by 300
  int warningCount = 0;
  bool errorHandlingEnabled = true;

  bool transactionInProgress = false;
  std::unique_ptr<SessionPart> transaction;  // the running transaction's journal
  // Table instances the integrity checks keep open while a transaction runs (query/changes).
  std::unique_ptr<SessionPart> keptInstances;

  // Records the session owns, as handles (catalogs, catalogs under definition, open tables).
  std::vector<HANDLE16> loadedCatalogs;
  std::vector<HANDLE16> catalogsUnderDefinition;
  std::vector<HANDLE16> openTables;

  std::string defaultDateFormat = "YYYYMMDD";
  int16_t twoDigitYearPivot = 10;
  std::string workDirectory;  // always ends in a backslash once set

  HWND notifyWindow = 0;
  HWND ownNotifyWindow = 0;
  bool waitShown = false;

  int16_t sessionMode = 0;
  bool network = false;
  std::unique_ptr<NetworkSessionPart> networkPart;  // control directory, files, locks
};

// A session started by DBNET_INIT: it coordinates with other processes through the network
// control directory (and so takes no single-user claim on the files it opens).
inline bool IsNetworkSession(const Session& session) { return session.network; }

// The live session for a user handle, or nullptr (no message).
Session* FindSession(HANDLE16 user);

// Whether the session holds its process's single-user claim on the catalogs it opens (so that
// another process cannot open them at the same time): every session but a network session,
// whose sharing the control files of the network side govern instead.
inline bool TakesSingleUserClaim(const Session& session) { return !session.network; }

// Session modes of DB_INIT: 0 single user, 1 the form the network start-up uses (no check for a
// duplicate id, which the network side does across machines).
constexpr int16_t kSessionModeSingle = 0;
constexpr int16_t kSessionModeNetwork = 1;

// 1 to 8 characters, each "*", a digit, "@", a capital, "_" or a small letter.
bool IsValidUserId(std::string_view userId);

// Creates a session as DB_INIT does: failures show their box (caption "RDBMS") and give 0.
HANDLE16 CreateSession(const char* userId, int16_t mode);

// The frame's part of ending a session, after the owner of tables and catalogs has released
// them: frees the warnings text and the notify window, removes the session from the engine's
// list and releases its handle.
void DestroySession(HANDLE16 user);

}  // namespace k8
