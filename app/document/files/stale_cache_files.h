#pragma once
// Render and burn cache files are removed by the code that made them, but a
// crash leaves them behind in the cache folder, where they would pile up
// from run to run. At start-up those old enough to belong to no running
// operation go.

#include <chrono>
#include <filesystem>

// Removes the regular files of the folder that are named by eight
// upper-case hexadecimal digits (the names of SvUniqueFileNameInFolder and
// the burn's disc images) and were last written more than `age` ago. Other
// names, folders, links and younger files stay. Answers the files removed.
int SvRemoveStaleCacheFiles(const std::filesystem::path& folder, std::chrono::hours age);

// What the program waits before it takes a cache file for left over.
inline constexpr std::chrono::hours kSvStaleCacheFileAge{6};
