#pragma once
// The cache's record of the installed plug-in folders: what the component
// registry lists of each folder, kept for the folder's modification time,
// so that a start reads only the folders that are new or were changed.
// Kept in a file of its own beside the unit store: everything in it can be
// read again from the installed folders, so a damaged file is simply
// replaced.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiounit/component_listing.h"
#include "platform/coredata/object_context.h"

class PLVListingStore : public platform::audiounit::ComponentListingStore {
 public:
  static constexpr const char* kFileName = "org.senvola.pluvex.audiounits.listing";

  // Null when the folder cannot hold the file.
  static std::unique_ptr<PLVListingStore> open(const std::filesystem::path& folder);

  std::optional<platform::audiounit::BundleListing> find(const std::string& path) override;
  void keep(const platform::audiounit::BundleListing& listing) override;
  void finish(const std::vector<std::string>& presentPaths) override;

 private:
  explicit PLVListingStore(std::unique_ptr<platform::coredata::ObjectContext> context);

  std::unique_ptr<platform::coredata::ObjectContext> context_;
  std::map<std::string, platform::coredata::ManagedObject*> bundles_;  // by path
};
