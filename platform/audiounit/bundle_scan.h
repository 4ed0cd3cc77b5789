#pragma once
// Finding the installed plug-in folders on the plug-in search path, and
// reading one folder's plug-ins into a listing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audiounit/component_listing.h"

namespace platform::audiounit {

// The folders of the search path (LV2_PATH, else the system's default) that
// hold a manifest, in search-path order and by name within a folder.
std::vector<InstalledBundle> findInstalledBundles();

// The newest modification time of the folder and of the description files
// in it: an edited manifest counts as a changed folder.
std::int64_t newestModification(const std::string& bundlePath);

// Reads the folder's descriptions on their own and lists its plug-ins (only
// the one with the given URI, when one is given: a folder may hold a hundred).
BundleListing readBundle(const InstalledBundle& bundle, const std::string& onlyPlugin = {});

}  // namespace platform::audiounit
