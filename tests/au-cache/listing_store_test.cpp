// The cache keeps what the registry lists of each installed folder in a file
// beside its store: a later cache reads no description of an unchanged
// folder, and a damaged file is made again without losing the units.
#include <gtest/gtest.h>

#include "au-cache/listing_store.h"
#include "platform/audiounit/component_listing.h"
#include "tests/au-cache/cache_fixture.h"

namespace {

using pluvex_test::CacheTest;
namespace au = platform::audiounit;

struct Identity {
  std::uint32_t type, subtype, manufacturer;
  std::string name;
  bool operator==(const Identity&) const = default;
};

std::vector<Identity> identities(PLVCache* cache) {
  std::vector<Identity> found;
  for (PLVPlugInInfo* unit : cache->audioUnits())
    found.push_back({unit->typeID(), unit->subTypeID(), unit->manufacturerID(), unit->name()});
  return found;
}

class ListingStoreTest : public CacheTest {};

TEST_F(ListingStoreTest, ALaterCacheListsUnchangedFoldersWithoutReadingThem) {
  PLVCache* first = create();
  ASSERT_NE(first, nullptr);
  const auto units = identities(first);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_FALSE(au::bundlesReadSinceReload().empty());
  PLVCache::releaseSharedAUCache();
  EXPECT_TRUE(std::filesystem::exists(dir_ / PLVListingStore::kFileName));

  PLVCache* second = create();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(identities(second), units);
  EXPECT_TRUE(au::bundlesReadSinceReload().empty());
}

TEST_F(ListingStoreTest, ADamagedListingFileIsMadeAgainAndTheUnitsStay) {
  const auto units = identities(create());
  PLVCache::releaseSharedAUCache();
  std::ofstream(dir_ / PLVListingStore::kFileName, std::ios::trunc) << "not a store at all";

  PLVCache* again = create();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(identities(again), units);
  EXPECT_FALSE(au::bundlesReadSinceReload().empty());  // read from the folders again
  EXPECT_TRUE(alerts_.empty());                         // derived data: nothing to tell the user
  PLVCache::releaseSharedAUCache();

  EXPECT_TRUE(identities(create()) == units);
  EXPECT_TRUE(au::bundlesReadSinceReload().empty());
}

}  // namespace
