#pragma once
// Keeping a package's folder tidy: a save works in a hidden staging folder
// beside the package (".<name>.saving-XXXXXX") and, where the file system
// cannot exchange folders, moves the old package aside (".<name>.previous-
// XXXXXX"). A save that is killed midway leaves them behind, up to a whole
// disc of audio; they are removed when the package is next opened or saved.

#include <chrono>
#include <filesystem>
#include <string>

// A staging folder younger than this may belong to a save of another
// process that has not taken its lock yet, or that runs on a file system
// without locks: it stays.
inline constexpr std::chrono::minutes kSvStaleStagingAge{5};

// Held by a save over its staging folder for as long as the save runs: no
// tidying, of this process or another, takes a folder whose lock is held.
class SvPackageStagingLock {
public:
    explicit SvPackageStagingLock(const std::filesystem::path& folder);
    ~SvPackageStagingLock();
    SvPackageStagingLock(const SvPackageStagingLock&) = delete;
    SvPackageStagingLock& operator=(const SvPackageStagingLock&) = delete;

private:
    int m_descriptor = -1;
};

// Removes a folder and everything in it. Folders the user made read-only
// (the old package's own, say) are made writable first, since their files
// cannot go otherwise; true when nothing is left at the path.
bool SvPackage_RemoveWhole(const std::filesystem::path& folder);

// Removes the staging folders of the package that no running save holds
// and in which nothing changed for `age`; the folders an old package was
// moved aside to go only while the package itself is there. Says on stderr
// what could not be removed.
void SvDocPackage_RemoveStaleStaging(const std::string& packagePath,
                                     std::chrono::seconds age = kSvStaleStagingAge);
