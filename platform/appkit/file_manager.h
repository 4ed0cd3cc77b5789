#pragma once
// Showing a file in the desktop's file manager: the file manager is asked
// over the session bus to open the file's folder with the file selected.
// No command is run, so nothing in the path can be taken for one.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::appkit {

// The "file://" URI of an absolute path, every byte outside the unreserved
// characters and "/" percent-encoded.
std::string fileUriOf(const std::filesystem::path& file);

// Asks the file manager to show the file. False when it could not be asked:
// no session bus, no file manager on it, or it answered with an error.
bool showInFileManager(const std::filesystem::path& file);

// Replaces the call on the session bus (null restores it). The seam gets the
// file URIs to show and answers whether the file manager took them.
using FileManagerSeam = std::function<bool(const std::vector<std::string>& fileUris)>;
void setFileManagerSeam(FileManagerSeam seam);

}  // namespace platform::appkit
