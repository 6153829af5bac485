/*
 * Brings sessions into and out of the control directory. A live session is known by two things:
 * its record in Users.dat, which gives it a number, and a tag file that it keeps open. A start
 * claims the tag file before it registers, because a tag file that exists but is not held marks a
 * dead session whose locks and record must go first. StartNetworkSession keeps Users.dat held over
 * all these steps, and EndNetworkSession undoes them.
 */
#include "network/registration.h"

#include <algorithm>
#include <cstring>

#include "catalog/names.h"
#include "frame/byte_order.h"
#include "frame/engine_state.h"
#include "frame/warnings.h"
#include "network/control_file_format.h"
#include "platform/msgbox.h"

namespace k8::network {
namespace {

// Rounds of waiting for a busy Users.dat at the start (each as long as one holding waits).
constexpr int kStartHoldRounds = 5;

// The tag file is held with deny-read sharing for the whole session.
constexpr uint8_t kTagMode = platform::kAccessReadWrite | platform::kShareDenyRead;  // 0x32

// For errors found before there is a session that could collect messages.
void InitBox(const std::string& text) {
  platform::MessageBox(0, text, kRdbmsCaption, platform::MB_TASKMODAL | platform::MB_ICONSTOP);
}

std::string TagPath(const NetworkSession& network, const std::string& name) {
  return network.ControlPath(name + kTagFileExtension);
}

// Whether a live session holds the tag file of that name.
bool TagFileHeld(const NetworkSession& network, const std::string& name) {
  platform::DosHandle handle = 0;
  const platform::DosError error = platform::DosOpen(TagPath(network, name), kTagMode, &handle);
  if (error == platform::dos::kOk) platform::DosClose(handle);
  return error == platform::dos::kSharingViolation;
}

// Removes a stale session's locks and registration (Users.dat held by the caller).
bool ClearStaleUser(Session& session, NetworkSession& network, const std::string& name) {
  const std::optional<uint16_t> number = FindUserNumber(network.users(), name);
  if (!number) return true;
  // The locks go before the registration. The other way round, a failure in between would free the
  // number while locks under it still exist, and the next user given that number would own them.
  if (!network.RemoveUserLocks(session, *number)) return false;
  RemoveUserRecord(network.users(), name);
  return true;
}

// Steps 6 to 8 of the start, with Users.dat held throughout: the name fixed, the tag file
// claimed, the session registered.
bool JoinControlDirectory(Session& session, NetworkSession& network, int16_t maxUsers) {
  if (static_cast<int>(network.users().RecordCount()) >= maxUsers) {
    AddMessage(session, "Maximum number of concurrent users currently using the database.");
    return false;
  }
  std::string name = session.userId;
  if (name.find('*') != std::string::npos) {
    std::vector<UserRecord> records;
    if (!ReadUsers(session, network.users(), &records)) return false;
    std::optional<std::string> unique = UniqueUserName(session, network, name, records);
    if (!unique) return false;
    name = *unique;
  }
  // The final name replaces the pattern, since EndNetworkSession finds the registration by it.
  session.userId = name;
  // Claiming comes first because it removes a dead session's record of this name, which
  // RegisterUser would refuse as a duplicate.
  if (!ClaimTagFile(session, network, name)) return false;
  return RegisterUser(session, network, name);
}

}  // namespace

bool ReadUsers(Session& session, const ControlFile& users, std::vector<UserRecord>* records) {
  records->clear();
  const size_t count = users.RecordCount();
  if (count > kMaxRegisteredRecords) {
    AddMessage(session, "The maximum number of users is currently logged onto the system.");
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const auto* record = reinterpret_cast<const char*>(users.Record(i));
    UserRecord user;
    // A name that fills its field has no closing zero, hence the bounded length.
    user.name.assign(record, strnlen(record, kMaxUserNameLength));
    user.number = ReadLE16(users.Record(i) + users::kNumberOffset);
    records->push_back(std::move(user));
  }
  return true;
}

// Numbers start at 1 and gaps are filled: 1, 2, 4 gives 3, while 2, 3 or an empty list gives 1.
// Duplicates do no harm, as a value below the candidate is skipped.
uint16_t SmallestFreeNumber(std::vector<uint16_t> used) {
  std::sort(used.begin(), used.end());
  uint16_t free = 1;
  for (uint16_t n : used) {
    if (n == free) ++free;
    else if (n > free) break;
  }
  return free;
}

// Empty when nobody has the number, which the conflict question shows as "another user".
std::string FindUserName(const ControlFile& users, uint16_t number) {
  for (size_t i = 0; i < users.RecordCount(); ++i) {
    if (ReadLE16(users.Record(i) + users::kNumberOffset) != number) continue;
    const auto* record = reinterpret_cast<const char*>(users.Record(i));
    return std::string(record, strnlen(record, kMaxUserNameLength));
  }
  return std::string();
}

std::optional<uint16_t> FindUserNumber(const ControlFile& users, std::string_view name) {
  for (size_t i = 0; i < users.RecordCount(); ++i) {
    const auto* record = reinterpret_cast<const char*>(users.Record(i));
    if (catalog::EqualsNoCase(std::string_view(record, strnlen(record, kMaxUserNameLength)),
                              name)) {
      return ReadLE16(users.Record(i) + users::kNumberOffset);
    }
  }
  return std::nullopt;
}

// Removes the first record of that name, ignoring case; false when there is none.
bool RemoveUserRecord(ControlFile& users, std::string_view name) {
  for (size_t i = 0; i < users.RecordCount(); ++i) {
    const auto* record = reinterpret_cast<const char*>(users.Record(i));
    if (catalog::EqualsNoCase(std::string_view(record, strnlen(record, kMaxUserNameLength)),
                              name)) {
      users.RemoveRecord(i);
      return true;
    }
  }
  return false;
}

// A name ending in '*' gets the first free number in its place: "ANN*" becomes "ANN1", or "ANN2"
// when the first is taken. Trailing spaces are ignored for this test. A '*' elsewhere, as in
// "A*B", leaves the name as requested.
std::optional<std::string> UniqueUserName(Session& session, NetworkSession& network,
                                          std::string_view requested,
                                          const std::vector<UserRecord>& records) {
  std::string base(requested);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base.empty() || base.back() != '*') return std::string(requested);
  while (!base.empty() && base.back() == '*') base.pop_back();
  for (unsigned n = 1;; ++n) {
    const std::string candidate = base + std::to_string(n);
    // Also ends the loop, since the candidates grow longer with the number.
    if (candidate.size() > kMaxUserNameLength) {
      AddMessage(session, "Cannot create a unique user name - too many users.");
      return std::nullopt;
    }
    const bool taken = std::any_of(records.begin(), records.end(), [&](const UserRecord& r) {
      return catalog::EqualsNoCase(r.name, candidate);
    });
    // A name must be free in both places. A registered name is passed over even if its session is
    // dead, and a held tag file rules a name out even without a record.
    if (!taken && !TagFileHeld(network, candidate)) return candidate;
  }
}

// The name is claimed by keeping the tag file open, which makes the same open fail in another
// session. Users.dat must be held, because clearing a dead session edits its records.
bool ClaimTagFile(Session& session, NetworkSession& network, const std::string& name) {
  const std::string path = TagPath(network, name);
  platform::DosHandle handle = 0;
  platform::DosError error = platform::DosOpen(path, kTagMode, &handle);
  if (error == platform::dos::kFileNotFound) {
    error = platform::DosCreate(path, 0, &handle, kTagMode);
    if (error != platform::dos::kOk) {
      AddMessage(session, "File error " + std::to_string(error) + " creating Net Tag File.");
      return false;
    }
  } else if (error == platform::dos::kSharingViolation) {
    AddMessage(session, "Another network user with the same user name \"" + name +
                            "\" already has a session.");
    return false;
  } else if (error != platform::dos::kOk) {
    AddMessage(session, "File error " + std::to_string(error) + " opening Network Tag File.");
    return false;
  } else if (!ClearStaleUser(session, network, name)) {
    // The tag file was left by a session that ended without deregistering.
    platform::DosClose(handle);
    return false;
  }
  // From here the network part owns the handle and closes it at the session's end or in its
  // destructor.
  network.tagFile = handle;
  network.tagPath = path;
  return true;
}

// Checks the name, picks the number and adds the record in one step, so what was checked still
// holds when the record is added.
bool RegisterUser(Session& session, NetworkSession& network, const std::string& name) {
  return network.WithFile(session, network.users(), true, [&] {
    std::vector<UserRecord> records;
    if (!ReadUsers(session, network.users(), &records)) return false;
    for (const UserRecord& record : records) {
      if (catalog::EqualsNoCase(record.name, name)) {
        AddMessage(session, "User \"" + name + "\" already has a session with this database.");
        return false;
      }
    }
    std::vector<uint16_t> used;
    for (const UserRecord& record : records) used.push_back(record.number);
    const uint16_t number = SmallestFreeNumber(std::move(used));
    uint8_t* record = network.users().AppendRecord();
    std::copy(name.begin(), name.end(), record + users::kNameOffset);
    WriteLE16(record + users::kNumberOffset, number);
    // Set while the record is only in the image; StartNetworkSession writes it to disk afterwards.
    network.userNumber = number;
    network.registered = true;
    return true;
  });
}

// Returns the session's handle, or 0 after any failure. The checks before CreateSession report in
// a box, the later steps through the session's messages.
HANDLE16 StartNetworkSession(const char* userId, const char* controlDirectory,
                             int16_t maxUsers) {
  std::string directory = controlDirectory ? controlDirectory : "";
  if (directory.empty()) {
    InitBox("Error in DBNet_Init: Network Control Directory must be specified.");
    return 0;
  }
  // ControlPath adds its own backslash, so "C:\NET\" is cut to "C:\NET". A lone "\" is kept.
  if (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/')) {
    directory.pop_back();
  }
  uint8_t attributes = 0;
  if (platform::DosGetAttributes(directory, &attributes) != platform::dos::kOk ||
      !(attributes & platform::kAttrDirectory)) {
    InitBox("\"" + directory + "\" is not a valid directory.");
    return 0;
  }
  if (!ShareLoaded()) {
    InitBox("Error in DBNet_Init: SHARE.EXE has not been loaded.");
    return 0;
  }
  const HANDLE16 user = CreateSession(userId, kSessionModeNetwork);
  if (user == 0) return 0;
  Engine().defaultOpenMode = kOpenModeReadWriteShared;
  Session& session = *FindSession(user);
  session.network = true;
  auto part = std::make_unique<NetworkSession>(directory);
  // The reference stays good after the move, which hands over the pointer and not the object.
  NetworkSession& network = *part;
  session.networkPart = std::move(part);

  // Users.dat stays held from the capacity check to the registration, so that sessions starting
  // at the same time cannot choose the same name or number.
  // No question can be asked yet: a busy Users.dat is waited for a few rounds longer.
  bool held = false;
  for (int round = 0; round < kStartHoldRounds && !held; ++round) {
    held = network.HoldFile(session, network.users());
    // Without the conflict flag the refusal was an I/O error, and more rounds would not help.
    if (!held && !network.conflict) break;
  }
  bool joined = false;
  if (held) {
    joined = JoinControlDirectory(session, network, maxUsers);
    if (joined) {
      // The registration counts only once it is on disk, so a failed write fails the start. The
      // other branch drops the image with whatever was changed in it.
      joined = network.users().WriteBack(session);
    } else {
      network.users().Release();
    }
  }
  // A conflict met while waiting is settled by now and must not prompt a question after some later
  // error.
  network.conflict = false;
  network.conflictingUser.clear();
  if (joined) return user;

  AddMessage(session, "Could not initialize network files.");
  Report(session);
  if (network.tagFile != 0) {
    platform::DosClose(network.tagFile);
    network.tagFile = 0;
    // Once a record was made, the tag file is left in place even though the start failed. The next
    // start under this name then finds it free to open and clears any record that reached the
    // disk.
    if (!network.registered) platform::DosDelete(network.tagPath);
  }
  DestroySession(user);
  return 0;
}

// True at once when there is nothing to end, so a second call does nothing.
bool EndNetworkSession(Session& session) {
  NetworkSession* network = NetworkOf(session);
  if (network == nullptr || !network->registered) return true;
  bool ok = false;
  for (;;) {
    // Locks first, then the record, so the number is not given out again while locks under it
    // remain. A retry repeats both parts, and removing what is already gone is no error.
    ok = network->RemoveUserLocks(session, network->userNumber) &&
         network->WithFile(session, network->users(), true, [&] {
           RemoveUserRecord(network->users(), session.userId);
           return true;
         });
    if (ok || !network->AskToRetry(session)) break;
  }
  // The session counts as ended even if the cleanup failed. Release and ReleaseTable then succeed
  // without opening Locks.dat.
  network->registered = false;
  if (network->tagFile != 0) {
    platform::DosClose(network->tagFile);
    network->tagFile = 0;
    platform::DosDelete(network->tagPath);
  }
  return ok;
}

// Removes what a dead session left behind. A held tag file means the user is still active, and the
// call is refused; a missing tag file is no obstacle, since the record may exist without it.
bool DeleteUser(Session& session, std::string_view name) {
  NetworkSession* network = NetworkOf(session);
  if (network == nullptr) return false;
  const std::string path = TagPath(*network, std::string(name));
  platform::DosHandle handle = 0;
  const platform::DosError error = platform::DosOpen(path, kTagMode, &handle);
  if (error == platform::dos::kSharingViolation) {
    AddMessage(session,
               "Error in \"DBNet_DeleteUser\" - attempt to delete a user currently on the network.");
    return false;
  }
  if (error == platform::dos::kOk) {
    platform::DosClose(handle);
    platform::DosDelete(path);
  }
  bool removed = false;
  for (;;) {
    removed = network->WithFile(session, network->users(), true, [&] {
      const std::optional<uint16_t> number = FindUserNumber(network->users(), name);
      // An unknown name ends the step without a conflict, so there is no question and the general
      // error below is reported.
      if (!number || !network->RemoveUserLocks(session, *number)) return false;
      return RemoveUserRecord(network->users(), name);
    });
    if (removed || !network->AskToRetry(session)) break;
  }
  // After a cancelled question the warnings were cleared on purpose, so no new message is added.
  if (!removed && !network->UserCancelled()) AddMessage(session, "Error in \"DBNet_DeleteUser\"");
  return removed;
}

}  // namespace k8::network
