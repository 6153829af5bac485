// The network side of a session: the control directory with its three control-file buffers,
// the session's user name, number and tag file, and the conflict state of the lock-conflict
// question. It is the lock service of the table layer (query/table_locks.h) and ends the
// transaction's locks for the storage layer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "frame/session.h"
#include "network/control_file.h"
#include "network/lock_manager.h"
#include "network/table_file_locks.h"
#include "platform/dosfile.h"
#include "query/table_locks.h"

namespace k8::network {

// Asks whether to retry after a conflict; the text names the holder when it is known.
using ConflictQuestion = std::function<bool(const std::string& conflictingUser)>;

class NetworkSession final : public NetworkSessionPart, public query::TableLocks {
 public:
  explicit NetworkSession(std::string controlDirectory);
  ~NetworkSession() override;

  // query::TableLocks
  bool RegisterTable(Session& session, const std::string& key, uint16_t* number) override;
  bool Acquire(Session& session, uint16_t table, uint32_t row, uint8_t type) override;
  bool Move(Session& session, uint16_t table, uint32_t release, uint32_t row,
            uint8_t type) override;
  bool Release(Session& session, uint16_t table, uint32_t row) override;
  bool ReleaseTable(Session& session, uint16_t table) override;
  bool FindOwn(Session& session, uint16_t table, uint32_t row, uint8_t* type) override;
  bool AttachTableFile(Session& session, uint16_t table, const std::string& dataFile) override;
  void DetachTableFile(uint16_t table) override;
  bool BeginTableRead(Session& session, uint16_t table, bool* fresh) override;
  void EndTableRead(uint16_t table) override;
  bool BeginTableChange(Session& session, uint16_t table, bool* fresh) override;
  void EndTableChanges() override { tableFiles_.EndChanges(); }
  bool AskToRetry(Session& session) override;
  bool UserCancelled() const override { return cancelled_; }

  // NetworkSessionPart
  bool EndOfTransaction(Session& session) override;

  // Runs work on the held file. A file that is not held yet is held first and afterwards
  // written back (write) or released; a file already held stays held. A refusal by another user
  // sets the conflict flag. False when holding, the work or the write-back fails.
  template <typename Work>
  bool WithFile(Session& session, ControlFile& file, bool write, Work work) {
    const bool wasHeld = file.held();
    if (!wasHeld && !HoldFile(session, file)) return false;
    const bool ok = work();
    if (wasHeld) return ok;
    if (ok && write) return file.WriteBack(session);
    file.Release();
    return ok;
  }
  bool HoldFile(Session& session, ControlFile& file);

  // The lock records of a user go (all of them).
  bool RemoveUserLocks(Session& session, uint16_t user);
  // Marks a conflict with the holder of user number `holder` (its name looked up in Users.dat).
  void SetConflict(Session& session, std::optional<uint16_t> holder);

  const std::string& controlDirectory() const { return controlDirectory_; }
  std::string ControlPath(const std::string& name) const;
  ControlFile& users() { return users_; }
  ControlFile& tables() { return tables_; }
  ControlFile& locks() { return locks_; }

  uint16_t userNumber = 0;
  bool registered = false;  // in Users.dat, until the session ends
  platform::DosHandle tagFile = 0;
  std::string tagPath;
  ConflictQuestion question;
  bool conflict = false;
  std::string conflictingUser;

 private:
  uint8_t TransactionFlag(const Session& session) const;
  // The outcome of a writer-lock request as the table layer sees it.
  bool TableLockAnswer(Session& session, TableLockOutcome outcome, uint16_t table);

  std::string controlDirectory_;
  ControlFile users_;
  ControlFile tables_;
  ControlFile locks_;
  bool cancelled_ = false;
  TableFileLocks tableFiles_;
};

// The network side of a network session, or nullptr.
NetworkSession* NetworkOf(Session& session);

// The default question: a task-modal Retry/Cancel box captioned "RDBMS".
bool AskConflictQuestionBox(const std::string& conflictingUser);

}  // namespace k8::network
