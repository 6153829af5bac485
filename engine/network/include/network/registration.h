// Registration of users and tables in the control directory, the tag files, and the start and
// end of network sessions.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/session.h"
#include "network/network_session.h"

namespace k8::network {

struct UserRecord {
  std::string name;
  uint16_t number = 0;
};

// The records of a held Users.dat (at most 999: the 1000th adds "The maximum number of users is
// currently logged onto the system." and answers false).
bool ReadUsers(Session& session, const ControlFile& users, std::vector<UserRecord>* records);

// The name a session starts under: a name ending in "*" (trailing blanks ignored) becomes its
// base followed by the smallest number that no record and no live session's tag file uses. An
// empty answer after "Cannot create a unique user name - too many users.".
std::optional<std::string> UniqueUserName(Session& session, NetworkSession& network,
                                          std::string_view requested,
                                          const std::vector<UserRecord>& records);

// Claims the session's tag file; the stale file of a session that ended without deregistering
// is taken over after its locks and Users.dat record are removed.
bool ClaimTagFile(Session& session, NetworkSession& network, const std::string& name);

// Appends the session's record with the smallest free user number (Users.dat held).
bool RegisterUser(Session& session, NetworkSession& network, const std::string& name);

// The smallest positive number not among `used` (user and table numbers).
uint16_t SmallestFreeNumber(std::vector<uint16_t> used);

// The name registered under the user number (Users.dat held), empty when none.
std::string FindUserName(const ControlFile& users, uint16_t number);

// Removes the user's record from a held Users.dat; false when there is none.
bool RemoveUserRecord(ControlFile& users, std::string_view name);

// The user number registered under the name (Users.dat held).
std::optional<uint16_t> FindUserNumber(const ControlFile& users, std::string_view name);

// DBNET_INIT: a new network session's user handle, or 0.
HANDLE16 StartNetworkSession(const char* userId, const char* controlDirectory, int16_t maxUsers);

// The network part of DB_EXIT: the session's locks and registration go, its tag file is closed
// and deleted. False when the control files could not be written.
bool EndNetworkSession(Session& session);

// DBNET_DELETEUSER: removes a user left behind by a session that ended abnormally.
bool DeleteUser(Session& session, std::string_view name);

}  // namespace k8::network
