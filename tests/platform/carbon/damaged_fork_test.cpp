// Damaged resource maps and AppleDouble headers must be refused with an
// error: never a crash, an out-of-range read or a huge allocation.
#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <vector>

#include "platform/carbon/apple_double.h"
#include "platform/carbon/finder_info.h"
#include "platform/carbon/resource_fork.h"
#include "tests/platform/carbon/temp_folder.h"

using namespace platform::carbon;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

// A fork with one resource, laid out by hand: 'TEST' 128 named "n" holding
// "abcd". Data at 256 (8 bytes); map at 264 (52 bytes): header copy, 4 + 2
// reserved, attributes, type list offset 28, name list offset 50, type
// count - 1 at 292, the type entry at 294 (reference list offset 10), the
// reference at 302 (ID, name offset at 304, attributes, data offset at 307),
// the name list at 314.
Bytes validFork() {
  Bytes fork(316, 0);
  const std::uint32_t header[] = {256, 264, 8, 52};
  for (int i = 0; i < 4; ++i) {
    put(fork, 4 * i, header[i], 4);
    put(fork, 264 + 4 * i, header[i], 4);
  }
  put(fork, 256, 4, 4);
  fork[260] = 'a', fork[261] = 'b', fork[262] = 'c', fork[263] = 'd';
  put(fork, 264 + 24, 28, 2);
  put(fork, 264 + 26, 50, 2);
  put(fork, 292, 0, 2);
  put(fork, 294, 0x54455354, 4);  // 'TEST'
  put(fork, 298, 0, 2);
  put(fork, 300, 10, 2);
  put(fork, 302, 128, 2);
  put(fork, 304, 0, 2);
  put(fork, 307, 0, 3);
  fork[314] = 1, fork[315] = 'n';
  return fork;
}

Bytes sidecarAround(const Bytes& fork) {
  Bytes sidecar(38 + fork.size(), 0);
  std::copy(fork.begin(), fork.end(), sidecar.begin() + 38);
  put(sidecar, 0, 0x00051607, 4);
  put(sidecar, 4, 0x00020000, 4);
  put(sidecar, 24, 1, 2);
  put(sidecar, 26, 2, 4);
  put(sidecar, 30, 38, 4);
  put(sidecar, 34, static_cast<std::uint32_t>(fork.size()), 4);
  return sidecar;
}

struct Patch {
  const char* what;
  std::size_t at;
  std::uint32_t value;
  int width;
};

}  // namespace

TEST(DamagedFork, HandBuiltForkIsReadAsLaidOut) {
  ResourceFork fork;
  ASSERT_EQ(ResourceFork::parse(validFork(), fork), Status::ok);
  const Resource* r = fork.find(0x54455354, 128);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, "n");
  EXPECT_EQ(r->data, (Bytes{'a', 'b', 'c', 'd'}));
}

TEST(DamagedFork, DamagedMapsAreRefused) {
  const Patch patches[] = {
      {"data offset past the end", 0, 0xFFFFFFF0, 4},
      {"data length past the end", 8, 0x1000, 4},
      {"map offset past the end", 4, 0xFFFFFF00, 4},
      {"map length past the end", 12, 0x1000, 4},
      {"map shorter than its fixed part", 12, 20, 4},
      {"type list offset past the map", 264 + 24, 0xFFF0, 2},
      {"huge type count", 292, 0xFFFE, 2},
      {"huge reference count", 298, 0xFFFF, 2},
      {"reference list past the map", 300, 0xFFF0, 2},
      {"data offset past the data", 307, 0x10, 3},
      {"resource length past the data", 256, 0x1000, 4},
      {"resource length near 4 GiB", 256, 0xFFFFFFFF, 4},
  };
  for (const Patch& patch : patches) {
    SCOPED_TRACE(patch.what);
    Bytes bytes = validFork();
    put(bytes, patch.at, patch.value, patch.width);
    ResourceFork fork;
    ASSERT_EQ(fork.add({1, 1, "", 0, {}}), Status::ok);
    EXPECT_EQ(ResourceFork::parse(bytes, fork), Status::mapReadError);
    EXPECT_TRUE(fork.empty());
  }
}

// Some writers get the name list's length wrong: the one name that runs past
// the map is dropped, the resource and the rest of the fork are kept.
TEST(DamagedFork, ANameRunningPastTheMapIsDroppedAlone) {
  const Patch patches[] = {
      {"name offset past the map", 304, 0x00FF, 2},
      {"name length past the map", 314, 200, 1},
  };
  ResourceFork intact;
  ASSERT_EQ(ResourceFork::parse(validFork(), intact), Status::ok);
  for (const Patch& patch : patches) {
    SCOPED_TRACE(patch.what);
    Bytes bytes = validFork();
    put(bytes, patch.at, patch.value, patch.width);
    ResourceFork fork;
    ASSERT_EQ(ResourceFork::parse(bytes, fork), Status::ok);
    ASSERT_EQ(fork.count(), intact.count());
    for (std::size_t i = 0; i < fork.count(); ++i) {
      EXPECT_EQ(fork.resources()[i].data, intact.resources()[i].data);
      EXPECT_EQ(fork.resources()[i].id, intact.resources()[i].id);
    }
    EXPECT_TRUE(fork.resources()[0].name.empty());
  }
}

TEST(DamagedFork, EveryTruncationIsRefused) {
  const Bytes whole = validFork();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    ResourceFork fork;
    EXPECT_EQ(ResourceFork::parse(Bytes(whole.begin(), whole.begin() + size), fork),
              Status::mapReadError)
        << size;
  }
}

TEST(DamagedFork, ReferencesThatShareOrRepeatAreRefused) {
  // A second type whose reference list is the first one's: the same bytes
  // counted twice (a way to inflate what a small map makes us copy).
  Bytes shared = validFork();
  shared.insert(shared.begin() + 302, 8, 0);  // room for a second type entry
  for (std::size_t at : {12u, 264u + 12u}) put(shared, at, 60, 4);
  put(shared, 264 + 26, 58, 2);    // name list moved by 8
  put(shared, 292, 1, 2);          // two types
  put(shared, 300, 18, 2);         // first type's list moved by 8
  put(shared, 302, 0x54455355, 4);  // 'TESU'
  put(shared, 306, 0, 2);
  put(shared, 308, 18, 2);          // the same list
  ResourceFork fork;
  EXPECT_EQ(ResourceFork::parse(shared, fork), Status::mapReadError);

  // Two references with the same type and ID.
  Bytes twice = validFork();
  twice.insert(twice.begin() + 314, twice.begin() + 302, twice.begin() + 314);
  for (std::size_t at : {12u, 264u + 12u}) put(twice, at, 64, 4);
  put(twice, 264 + 26, 62, 2);
  put(twice, 298, 1, 2);
  put(twice, 316, 0xFFFF, 2);  // the copy has no name
  EXPECT_EQ(ResourceFork::parse(twice, fork), Status::mapReadError);
  // With distinct IDs the two references still share one resource's bytes.
  put(twice, 314, 129, 2);
  EXPECT_EQ(ResourceFork::parse(twice, fork), Status::mapReadError);
}

TEST(DamagedFork, RandomDamageNeverCrashes) {
  const Bytes whole = validFork();
  std::mt19937 random(12345);
  for (int round = 0; round < 5000; ++round) {
    Bytes bytes = whole;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    ResourceFork fork;
    const Status status = ResourceFork::parse(bytes, fork);
    EXPECT_TRUE(status == Status::ok || status == Status::mapReadError);
  }
}

TEST(DamagedFork, DamagedSidecarHeadersAreRefused) {
  const Patch patches[] = {
      {"magic in the wrong byte order", 0, 0x07160500, 4},
      {"AppleSingle magic", 0, 0x00051600, 4},
      {"wrong version", 4, 0x00010000, 4},
      {"huge entry count", 24, 0xFFFF, 2},
      {"entry offset past the end", 30, 0xFFFFFF00, 4},
      {"entry length past the end", 34, 0xFFFFFFFF, 4},
      {"entry inside the descriptors", 30, 10, 4},
  };
  for (const Patch& patch : patches) {
    SCOPED_TRACE(patch.what);
    Bytes bytes = sidecarAround(validFork());
    put(bytes, patch.at, patch.value, patch.width);
    AppleDouble parsed;
    EXPECT_EQ(AppleDouble::parse(bytes, parsed), Status::mapReadError);
  }
  AppleDouble parsed;
  for (std::size_t size = 0; size < 26; ++size)
    EXPECT_EQ(AppleDouble::parse(Bytes(size, 0), parsed), Status::mapReadError);
  Bytes duplicate = sidecarAround({});
  put(duplicate, 24, 2, 2);
  duplicate.insert(duplicate.begin() + 38, duplicate.begin() + 26, duplicate.begin() + 38);
  EXPECT_EQ(AppleDouble::parse(duplicate, parsed), Status::mapReadError);

  // Two entries over the same bytes.
  Bytes shared = sidecarAround(validFork());
  put(shared, 24, 2, 2);
  shared.insert(shared.begin() + 38, shared.begin() + 26, shared.begin() + 38);
  put(shared, 38, AppleDouble::finderInfoEntry, 4);
  for (std::size_t at : {30u, 42u}) put(shared, at, 50, 4);
  EXPECT_EQ(AppleDouble::parse(shared, parsed), Status::mapReadError);
  put(shared, 46, 0, 4);  // the second one empty: sound again
  EXPECT_EQ(AppleDouble::parse(shared, parsed), Status::ok);
}

TEST(DamagedFork, DamagedSidecarIsReportedAndNeverOverwritten) {
  TempFolder folder;
  const auto file = folder / "take.sd2";
  writeText(file, "");
  Bytes damaged = sidecarAround(validFork());
  put(damaged, 256 + 38, 0x1000, 4);  // resource length past the data
  writeBytes(folder / "._take.sd2", damaged);

  ResourceFork fork;
  EXPECT_EQ(ResourceFork::load(file, fork), Status::mapReadError);
  writeBytes(folder / "._take.sd2", Bytes{0x00, 0x05, 0x16});  // truncated header
  EXPECT_EQ(ResourceFork::load(file, fork), Status::mapReadError);
  TypeAndCreator codes;
  EXPECT_EQ(getTypeAndCreator(file, codes), Status::mapReadError);
  EXPECT_EQ(setTypeAndCreator(file, {1, 2}), Status::mapReadError);
  EXPECT_EQ(ResourceFork().save(file), Status::mapReadError);
  EXPECT_EQ(readBytes(folder / "._take.sd2"), (Bytes{0x00, 0x05, 0x16}));
}
