// Installed plug-in folders and the cache's record of them: a folder's
// description files (manifest, then a file it names, parts split by the
// separator line) are listed without a crash, and the cache's listing file
// (the third part) is read, or replaced when damaged; a listing kept there
// reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "au-cache/listing_store.h"
#include "fuzz/fuzz_support.h"
#include "platform/audiounit/bundle_scan.h"

namespace au = platform::audiounit;

namespace {

bool samePlugIn(const au::ComponentListing& a, const au::ComponentListing& b) {
  return a.uri == b.uri && a.name == b.name && a.maker == b.maker && a.type == b.type && a.hasVersion == b.hasVersion &&
         a.version == b.version && a.audioInputs == b.audioInputs && a.audioOutputs == b.audioOutputs &&
         a.midiInput == b.midiInput;
}

bool sameListing(const au::BundleListing& a, const au::BundleListing& b) {
  if (a.path != b.path || a.uri != b.uri || a.modified != b.modified || a.vocabulary != b.vocabulary ||
      a.plugins.size() != b.plugins.size())
    return false;
  // The store keeps a folder's plug-ins as a set: compare them by URI.
  for (const auto& plugIn : a.plugins) {
    bool found = false;
    for (const auto& other : b.plugins) found = found || samePlugIn(plugIn, other);
    if (!found) return false;
  }
  return true;
}

}  // namespace

// The plug-in library's RDF store keeps a node it made from a description
// naming an invalid URI (in the system's library, outside this program):
// not a leak of ours to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsord\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  const std::filesystem::path bundle = fuzz::ScratchDir() / "listing" / "fuzzed.lv2";
  const std::filesystem::path storeFolder = fuzz::ScratchDir() / "listing" / "store";
  std::filesystem::remove_all(fuzz::ScratchDir() / "listing");
  std::filesystem::create_directories(bundle);
  std::filesystem::create_directories(storeFolder);
  fuzz::WriteFile(bundle / "manifest.ttl", parts.empty() ? std::string_view() : parts[0]);
  if (parts.size() > 1) fuzz::WriteFile(bundle / "plugin.ttl", parts[1]);
  if (parts.size() > 2) fuzz::WriteFile(storeFolder / PLVListingStore::kFileName, parts[2]);

  const au::BundleListing listing = au::readBundle({bundle.string(), au::newestModification(bundle.string())});
  {
    auto store = PLVListingStore::open(storeFolder);
    fuzz::Require(store != nullptr, "a damaged listing file is replaced");
    store->keep(listing);
    store->finish({listing.path});
  }
  auto reopened = PLVListingStore::open(storeFolder);
  fuzz::Require(reopened != nullptr, "a listing file written here opens again");
  const auto kept = reopened->find(listing.path);
  fuzz::Require(kept && sameListing(*kept, listing), "a kept listing reads back the same");
  return 0;
}
