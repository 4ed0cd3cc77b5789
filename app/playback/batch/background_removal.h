#pragma once
// Removal of a file whose name must be free at once but whose blocks may
// take long to give back: on a file system that discards freed blocks, the
// removal of a large file already on the disk waits for the disk (tens of
// milliseconds for a two-minute bounce, seconds for a disc image). The file
// is renamed aside in its own folder, which is quick, and removed there by a
// thread of its own while the caller goes on (with a bounce, say).

#include <filesystem>

// Renames a regular file aside and removes it behind the caller. False when
// the path is not a regular file or cannot be renamed aside: the caller
// removes it itself then. A process waits for its removals when it ends.
bool SvBatch_RemoveFileBehind(const std::filesystem::path& path);

// Waits until every removal started so far has ended.
void SvBatch_WaitForBackgroundRemovals();
