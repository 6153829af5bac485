// The catalog backup ("<name>.sco"): a byte copy of the catalog file with its date and time,
// written through "<name>.k8@" so that a failed copy never replaces the old backup.
#include <array>

#include "catalog/catalog_file.h"
#include "catalog/catalog_lifecycle.h"
#include "catalog/catalog_opening.h"
#include "catalog_opening_steps.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"

namespace k8::catalog {
namespace {

constexpr size_t kCopyBlockSize = 4096;

// The catalog file's path up to the last "." of its name (the whole path when it has none).
std::string CatalogPathStem(const Catalog& catalog) {
  // "SALES.CAT" has its dot at 5 and gives "SALES"; "A.B.CAT" gives "A.B". The search covers the
  // file name alone, so a dot in a directory name does not cut the path.
  const size_t dot = catalog.fileName.rfind('.');
  return catalog.directory + catalog.fileName.substr(0, dot);
}

// Shares directory and stem with the backup, so the final rename only changes the extension.
std::string CopyPath(const Catalog& catalog) { return CatalogPathStem(catalog) + ".k8@"; }

// Date and time in the packed DOS form, compared for equality only.
struct DateTime {
  uint16_t date = 0;
  uint16_t time = 0;
};

// The catalog file, open for reading: the one the catalog holds, or opened here.
class CatalogSource {
 public:
  // A handle of 0 in the catalog means it holds no open file. Only then is the file opened here,
  // and own_ makes sure that a handle belonging to the catalog is never closed by the destructor.
  explicit CatalogSource(const Catalog& catalog) : handle_(catalog.file) {
    if (handle_ == 0 &&
        platform::DosOpen(catalog.FilePath(), platform::kAccessRead, &handle_) ==
            platform::dos::kOk) {
      own_ = true;
    }
  }
  ~CatalogSource() {
    if (own_) platform::DosClose(handle_);
  }
  CatalogSource(const CatalogSource&) = delete;
  CatalogSource& operator=(const CatalogSource&) = delete;

  // Stays 0 when the file could not be opened, so callers test it before use.
  platform::DosHandle handle() const { return handle_; }

 private:
  platform::DosHandle handle_ = 0;
  bool own_ = false;
};

bool FileDateTime(const std::string& path, DateTime* stamp) {
  platform::FindEntry entry;
  // The attributes let a hidden or system file be found as well as a normal one.
  if (platform::DosFindFirst(path, platform::kAttrHidden | platform::kAttrSystem, &entry) !=
      platform::dos::kOk) {
    return false;
  }
  *stamp = {entry.dosDate, entry.dosTime};
  return true;
}

// Writes the catalog file's bytes into the open copy; false after the message.
bool CopyBytes(Session& session, platform::DosHandle source, platform::DosHandle copy,
               const std::string& copyPath) {
  // The handle may be the catalog's own and stand anywhere in the file; without the seek, only the
  // rest of it would be copied.
  const platform::DosError seekError =
      platform::DosSeek(source, 0, platform::SeekFrom::kBegin, nullptr);
  if (seekError != platform::dos::kOk) return CheckReadResult(session, seekError, 0, 0);
  std::array<uint8_t, kCopyBlockSize> block{};
  for (;;) {
    uint32_t read = 0;
    const platform::DosError readError =
        platform::DosRead(source, block.data(), block.size(), &read);
    if (readError != platform::dos::kOk) return CheckReadResult(session, readError, 0, 0);
    // A read of zero bytes is the end of the file. A file of 10000 bytes comes in blocks of 4096,
    // 4096 and 1808, then 0.
    if (read == 0) return true;
    uint32_t written = 0;
    if (platform::DosWrite(copy, block.data(), read, &written) != platform::dos::kOk) {
      AddMessage(session, "Disk error writing System Catalog " + Quoted(copyPath) + ".");
      return false;
    }
    // A full disk shows up as a short write without an error code, so the count needs its own
    // test.
    if (written < read) {
      AddMessage(session, "Disk error writing System Catalog " + Quoted(copyPath) +
                              " - disk full.");
      return false;
    }
  }
}

}  // namespace

std::string CatalogBackupPath(const Catalog& catalog) { return CatalogPathStem(catalog) + ".sco"; }

BackupState InspectBackup(const Catalog& catalog) {
  BackupState state;
  DateTime backup;
  state.exists = FileDateTime(CatalogBackupPath(catalog), &backup);
  if (!state.exists) return state;
  CatalogSource source(catalog);
  DateTime current;
  // A catalog file that cannot be opened or asked for its time counts as different, so the backup
  // is never taken as current by mistake. The order of the tests ensures that current is filled
  // before it is compared.
  state.sameDateTime =
      source.handle() != 0 &&
      platform::DosGetFileTime(source.handle(), &current.date, &current.time) ==
          platform::dos::kOk &&
      current.date == backup.date && current.time == backup.time;
  return state;
}

std::unique_ptr<Catalog> ReadOldCatalog(Session& session, const Catalog& catalog) {
  const std::string path = CatalogBackupPath(catalog);
  // The old catalog gets the current catalog's name but is not put in a session list; the caller
  // owns it and frees it by letting the pointer go.
  std::unique_ptr<Catalog> old = NewCatalog(session, catalog.name, path);
  if (!old || !ReadCatalogInto(session, *old, path)) return nullptr;
  return old;
}

bool WriteCatalogBackup(Session& session, const Catalog& catalog) {
  const std::string copyPath = CopyPath(catalog);
  CatalogSource source(catalog);
  platform::DosHandle copy = 0;
  // The copy is not created when the source is missing, so there is nothing to delete on this
  // return.
  if (source.handle() == 0 || platform::DosCreate(copyPath, 0, &copy) != platform::dos::kOk) {
    AddMessage(session, "Disk error writing System Catalog " + Quoted(copyPath) + ".");
    return false;
  }
  DateTime stamp;
  bool ok = CopyBytes(session, source.handle(), copy, copyPath);
  // The stamp is set after the last write, because writing would change the file's time again.
  // InspectBackup later compares this stamp to decide whether the catalog has changed.
  if (ok && (platform::DosGetFileTime(source.handle(), &stamp.date, &stamp.time) !=
                 platform::dos::kOk ||
             platform::DosSetFileTime(copy, stamp.date, stamp.time) != platform::dos::kOk)) {
    AddMessage(session, "Disk error writing System Catalog " + Quoted(copyPath) + ".");
    ok = false;
  }
  // The copy is closed even after a failure, since it could not be deleted while open. A message
  // is added only when no earlier step has given one.
  if (platform::DosClose(copy) != platform::dos::kOk && ok) {
    AddMessage(session, "Disk error writing System Catalog " + Quoted(copyPath) + ".");
    ok = false;
  }
  if (!ok) {
    platform::DosDelete(copyPath);
    return false;
  }
  const std::string backupPath = CatalogBackupPath(catalog);
  // The old backup goes only once the copy is complete, stamped and closed; the rename needs the
  // name to be free.
  platform::DosDelete(backupPath);
  if (platform::DosRename(copyPath, backupPath) != platform::dos::kOk) {
    AddMessage(session, "Disk error writing System Catalog " + Quoted(backupPath) + ".");
    platform::DosDelete(copyPath);
    return false;
  }
  return true;
}

}  // namespace k8::catalog
