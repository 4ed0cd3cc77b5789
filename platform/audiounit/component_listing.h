#pragma once
// What the registry knows of an installed plug-in folder ("bundle") without
// its plug-ins' full descriptions, and the store a host may give the
// registry so that an unchanged folder is not read again. Reading every
// installed description costs seconds; a stored listing costs a file
// status per folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audiounit/component.h"

namespace platform::audiounit {

// One plug-in as listed: enough to find it, name it and give it its codes.
struct ComponentListing {
  std::string uri;
  std::string name;
  std::string maker;  // empty when the plug-in names none
  FourCharCode type = 0;
  bool hasVersion = false;
  std::uint32_t version = 0;
  std::uint32_t audioInputs = 0;
  std::uint32_t audioOutputs = 0;
  bool midiInput = false;
};

// One installed folder as it was when it was read: its path, its URI, the
// newest modification time of the folder and its description files, and
// the plug-ins it holds. Vocabulary folders (LV2 extensions) hold no
// plug-ins but are loaded with any plug-in made.
struct BundleListing {
  std::string path;
  std::string uri;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  bool vocabulary = false;
  std::vector<ComponentListing> plugins;
};

// An installed folder as found on the search path, before it is read.
struct InstalledBundle {
  std::string path;
  std::int64_t modified = 0;  // nanoseconds since the epoch
};

// Kept by the host across runs. Used from the thread that reads the
// registry, under the registry's lock.
class ComponentListingStore {
 public:
  virtual ~ComponentListingStore() = default;
  // The listing kept of the folder, whatever modification time it was read at.
  virtual std::optional<BundleListing> find(const std::string& path) = 0;
  // Keeps the listing in place of any earlier one of the same folder.
  virtual void keep(const BundleListing& listing) = 0;
  // Forgets every folder not named (it was removed) and makes the kept
  // listings last.
  virtual void finish(const std::vector<std::string>& presentPaths) = 0;
};

// The store the registry reads from and fills from now on (null: none, every
// folder is read). A store given re-checks the installed folders: the
// registry is read again on its next use, and components found earlier
// become invalid.
void setComponentListingStore(ComponentListingStore* store);
ComponentListingStore* componentListingStore();

// While set, a folder that changed since the store kept it is listed as it
// was kept and left for the host to read with readFolders, away from its
// main thread, and to hand back with keepReadFolders: a start need not wait
// for descriptions to be read. A new folder is still read at once.
void deferChangedFolders(bool defer);
// The folders the last reading of the registry left unread.
std::vector<InstalledBundle> changedFoldersPending();
// Reads the folders' descriptions; touches no state of the registry, so any
// thread may call it.
std::vector<BundleListing> readFolders(const std::vector<InstalledBundle>& folders);
// Keeps what readFolders read in the store; the registry lists it from its
// next reload on.
void keepReadFolders(const std::vector<BundleListing>& listings);

// The folders whose description files the registry has read since it was
// last reloaded, in order: to list them, or to make one of their plug-ins.
std::vector<std::string> bundlesReadSinceReload();

}  // namespace platform::audiounit
