#pragma once
// Finds a setting's impulse-response file again: at the stored path, else by
// name in the impulse-response folders of the XDG data folders. Everything
// taken from a setting is untrusted: only regular files of a sane size are
// accepted, a name is a plain file name, and the folder walk is bounded in
// depth and items and never follows a symbolic link.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Largest file taken as an impulse response (a minute of 16-channel 32-bit
// audio at 384 kHz is about 1.5 GB).
constexpr std::uintmax_t kMaxResponseFileBytes = 2ULL << 30;
constexpr int kSearchDepth = 10;
constexpr long kSearchItems = 100000;

// <data>/Impulse Responses and <data>/<maker>/Impulse Responses for
// $XDG_DATA_HOME (default ~/.local/share), then each of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share); only folders that exist.
std::vector<std::filesystem::path> ImpulseResponseFolders();

// True for a regular file of at most the size cap; a symbolic link counts
// only when followLink is set (the user's own stored path) and it leads to
// such a file.
bool AcceptableResponseFile(const std::filesystem::path& path, bool followLink);

// Files named `name` below `folder`, at most `depth` levels down, after
// looking at no more than `maxItems` entries. Hits outside a trash folder
// come first; within each group the walk's (sorted) order.
std::vector<std::filesystem::path> FindResponsesByName(const std::filesystem::path& folder, const std::string& name,
                                                       int depth = kSearchDepth, long maxItems = kSearchItems);

// The stored path when it is absolute and holds an acceptable file, else the first hit in
// `folders`. A name that is not a plain file name finds nothing.
std::optional<std::filesystem::path> LocateResponseFile(const std::string& storedPath, const std::string& name,
                                                        const std::vector<std::filesystem::path>& folders);
