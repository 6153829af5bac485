/*
 * Opens the catalog file in a sharing mode that fits what the opening will do, and asks the user
 * to retry while another user's mode stands in the way. The file is first opened for shared
 * reading, and through that handle the backup's date and time are compared with it. If the backup
 * is missing or differs, the handle is closed and the file reopened exclusively. KeepCatalogShared
 * later replaces whatever handle the catalog holds with a shared one.
 */
#include "catalog_sharing.h"

#include "catalog_opening_steps.h"
#include "frame/warnings.h"
#include "platform/msgbox.h"

namespace k8::catalog {
namespace {

// Holders of this mode can read side by side, but any one of them makes an exclusive open fail.
constexpr uint8_t kSharedRead = platform::kAccessRead | platform::kShareDenyWrite;
constexpr uint8_t kExclusiveRead = platform::kAccessRead | platform::kShareDenyAll;

constexpr const char* kHeldExclusively =
    "Database is being used by another user who has exclusive access to the database.";

bool AskToRetry(const std::string& text) {
  const int answer = platform::MessageBox(
      0, text + "\r\rDo you wish to retry?", "Database Sharing Conflict",
      platform::MB_TASKMODAL | platform::MB_ICONQUESTION | platform::MB_YESNO);
  return answer == platform::IDYES;
}

// Opens the file in mode while the user retries refusals; false when the user gives up.
bool OpenWhileRetried(const std::string& path, uint8_t mode, const std::string& question,
                      platform::DosHandle* handle) {
  for (;;) {
    const platform::DosError error = platform::DosOpen(path, mode, handle);
    if (error == platform::dos::kOk) return true;
    *handle = 0;
    // Errors other than a sharing conflict also return true, with the handle at 0. Callers must
    // test the handle before using it.
    if (error != platform::dos::kSharingViolation) return true;
    if (!AskToRetry(question)) return false;
  }
}

// Borrows catalog.file for the comparison and sets it to 0 afterwards, so the catalog must not
// hold a handle of its own here. The caller still owns the handle.
bool RestructurePending(Catalog& catalog, platform::DosHandle handle) {
  // The backup is compared with the open file (a second open would meet its sharing mode).
  catalog.file = handle;
  const BackupState backup = InspectBackup(catalog);
  catalog.file = 0;
  return !backup.exists || !backup.sameDateTime;
}

}  // namespace

bool OpenCatalogForSharing(Session& session, Catalog& catalog, platform::DosHandle* opened) {
  const std::string path = catalog.FilePath();
  *opened = 0;
  if (!OpenWhileRetried(path, kSharedRead,
                        std::string("Database is being used by another user ") +
                            "who has exclusive access to the database.",
                        opened)) {
    AddMessage(session, kHeldExclusively);
    return false;
  }
  if (*opened == 0 || !RestructurePending(catalog, *opened)) return true;
  // The shared handle must go first, or it would itself block the exclusive open.
  platform::DosClose(*opened);
  if (!OpenWhileRetried(path, kExclusiveRead,
                        std::string("Database is about to be restructured ") +
                            "and is already in use by another user. " +
                            "A restructure can only take place when " +
                            "a single user opens the database.",
                        opened)) {
    AddMessage(session, std::string("Database is in use by another user and ") +
                            "therefore cannot be restructured.");
    return false;
  }
  return true;
}

void KeepCatalogShared(Catalog& catalog) {
  // An exclusive handle of our own would refuse the shared open below. If that open fails,
  // catalog.file stays 0.
  if (catalog.file != 0) platform::DosClose(catalog.file);
  catalog.file = 0;
  platform::DosHandle handle = 0;
  if (platform::DosOpen(catalog.FilePath(), kSharedRead, &handle) == platform::dos::kOk) {
    catalog.file = handle;
  }
}

}  // namespace k8::catalog
