#include "platform/carbon/finder_info.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/carbon/apple_double.h"
#include "platform/carbon/big_endian.h"

namespace platform::carbon {
namespace {

Status checkFileExists(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? Status::ok : statusFromErrno(errno);
}

}  // namespace

Status getTypeAndCreator(const std::filesystem::path& file, TypeAndCreator& out) {
  out = TypeAndCreator();
  if (Status status = checkFileExists(file); status != Status::ok) return status;
  AppleDouble sidecar;
  Status status = readAppleDouble(file, sidecar);
  if (status == Status::fileNotFound) return Status::ok;
  if (status != Status::ok) return status;
  const AppleDouble::Entry* info = sidecar.find(AppleDouble::finderInfoEntry);
  if (info == nullptr || info->bytes.size() < 8) return Status::ok;
  out.type = big_endian::read32(info->bytes, 0);
  out.creator = big_endian::read32(info->bytes, 4);
  return Status::ok;
}

Status setTypeAndCreator(const std::filesystem::path& file, TypeAndCreator codes) {
  if (Status status = checkFileExists(file); status != Status::ok) return status;
  AppleDouble sidecar;
  Status status = readAppleDouble(file, sidecar);
  // A damaged sidecar is left alone rather than replaced by one that lacks
  // what it held.
  if (status != Status::ok && status != Status::fileNotFound) return status;
  std::vector<std::uint8_t>& info = sidecar.findOrAdd(AppleDouble::finderInfoEntry).bytes;
  if (info.size() < AppleDouble::finderInfoSize) info.resize(AppleDouble::finderInfoSize, 0);
  big_endian::patch32(info, 0, codes.type);
  big_endian::patch32(info, 4, codes.creator);
  return writeAppleDouble(file, sidecar);
}

}  // namespace platform::carbon
