#include "platform/carbon/errors.h"

#include <cerrno>

namespace platform::carbon {

const char* describe(Status status) {
  switch (status) {
    case Status::ok: return "no error";
    case Status::directoryFull: return "the directory is full";
    case Status::diskFull: return "the disk is full";
    case Status::ioError: return "input/output error";
    case Status::badName: return "bad file name";
    case Status::notOpen: return "the file is not open";
    case Status::endOfFile: return "end of file";
    case Status::positionError: return "bad file position";
    case Status::tooManyOpenFiles: return "too many files open";
    case Status::fileNotFound: return "file not found";
    case Status::writeProtected: return "the disk is write-protected";
    case Status::fileLocked: return "the file is locked";
    case Status::volumeLocked: return "the volume is locked";
    case Status::fileBusy: return "the file is busy";
    case Status::duplicateName: return "a file of that name exists";
    case Status::alreadyOpen: return "the file is open already";
    case Status::paramError: return "bad argument or damaged record";
    case Status::permissionDenied: return "permission denied";
    case Status::writePermissionDenied: return "the file is open read-only";
    case Status::memoryFull: return "not enough memory";
    case Status::directoryNotFound: return "folder not found";
    case Status::resourceNotFound: return "resource not found";
    case Status::resourceFileNotFound: return "the file has no resource fork";
    case Status::addResourceFailed: return "the resource could not be added";
    case Status::removeResourceFailed: return "the resource could not be removed";
    case Status::mapReadError: return "the resource fork is damaged";
    case Status::notAFile: return "not a file";
  }
  return "unknown error";
}

Status statusFromErrno(int errorNumber) {
  switch (errorNumber) {
    case 0: return Status::ok;
    case ENOENT: return Status::fileNotFound;
    case ENOTDIR: return Status::directoryNotFound;
    case EISDIR: return Status::notAFile;
    case EEXIST: return Status::duplicateName;
    case EACCES:
    case EPERM: return Status::permissionDenied;
    case EROFS: return Status::volumeLocked;
    case ETXTBSY:
    case EBUSY: return Status::fileBusy;
    case ENOSPC:
    case EDQUOT: return Status::diskFull;
    case EMFILE:
    case ENFILE: return Status::tooManyOpenFiles;
    case ENAMETOOLONG:
    case EILSEQ: return Status::badName;
    case EINVAL:
    case EBADF: return Status::paramError;
    case EFBIG:
    case EOVERFLOW: return Status::positionError;
    case ENOMEM: return Status::memoryFull;
    default: return Status::ioError;
  }
}

}  // namespace platform::carbon
