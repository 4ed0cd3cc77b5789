#pragma once
// Where the system keeps the user's caches, after the XDG base directories.

#include <filesystem>
#include <optional>

namespace platform::carbon {

// The user's cache folder: $XDG_CACHE_HOME when it is an absolute path,
// else ~/.cache; nothing when neither can be told. Not created.
std::optional<std::filesystem::path> userCacheFolder();

// The program's own cache folder ("senvola" in the user's cache folder),
// created with its parents when missing; nothing when it cannot be made.
std::optional<std::filesystem::path> applicationCacheFolder();

}  // namespace platform::carbon
