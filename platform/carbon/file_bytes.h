#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/carbon/errors.h"

// Whole-file reading and atomic replacement, shared by the sidecar code.
namespace platform::carbon::file_bytes {

// Reads a whole file. fileNotFound when it is missing; mapReadError when it
// is larger than maxBytes (so a damaged or hostile file never makes us
// allocate without bound).
Status readAll(const std::filesystem::path& path, std::size_t maxBytes,
               std::vector<std::uint8_t>& out);

// Writes the bytes to a new file beside path and renames it over path, so
// that readers see the old or the new contents, never a mix, and a failure
// leaves the old file as it was.
Status replaceAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace platform::carbon::file_bytes
