// The one place where host errors become DOS error codes.
#include <sys/stat.h>

#include <cerrno>

#include "dos_internal.h"

namespace platform {
namespace dosfs {

DosError ErrorFromErrno(int err, IoContext context) {
  switch (err) {
    case 0: return dos::kOk;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:  // DOS refuses to remove a directory that is not empty with 5
    case EBUSY:
    case ETXTBSY: return dos::kAccessDenied;
    case EBADF: return dos::kInvalidHandle;
    case ENOMEM: return dos::kNotEnoughMemory;
    case EXDEV: return dos::kNotSameDevice;
    case EAGAIN: return dos::kLockViolation;  // only lock requests answer it here
    case ENOLCK: return dos::kInvalidFunction;  // no locking on this file system, as without SHARE
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos::kDiskFull;
    case EEXIST: return dos::kFileExists;
    case EINVAL: return dos::kInvalidParameter;
    case EIO:
      if (context == IoContext::kRead) return dos::kReadFault;
      if (context == IoContext::kWrite) return dos::kWriteFault;
      return dos::kGeneralFailure;
    default:
      return context == IoContext::kWrite  ? dos::kWriteFault
             : context == IoContext::kRead ? dos::kReadFault
                                           : dos::kGeneralFailure;
  }
}

DosError ErrorForPath(int err, const std::string& hostPath) {
  if (err == ENOENT) {
    std::string directory, name;
    SplitHostPath(hostPath, &directory, &name);
    struct stat st;
    if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dos::kPathNotFound;
    return dos::kFileNotFound;
  }
  return ErrorFromErrno(err);
}

}  // namespace dosfs

DosError DosErrorFromErrno(int err) { return dosfs::ErrorFromErrno(err); }

}  // namespace platform
