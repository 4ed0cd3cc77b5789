#include "engine/regions/region_track.h"

#include <gtest/gtest.h>

#include "engine/regions/automation_region.h"
#include "tests/engine/regions/test_region.h"

namespace {

// Regions are reference counted; the test keeps one reference of its own.
struct Held {
  explicit Held(TestRegion* r) : region(r) {}
  ~Held() { region->Release(); }
  TestRegion* region;
  TestRegion* operator->() const { return region; }
};

TEST(RegionList, KeepsLanesOrderedByStartAndEqualStartsInInsertionOrder) {
  CZEPTRegionTrack track;
  Held a(new TestRegion(100, 10)), b(new TestRegion(0, 10)), c(new TestRegion(100, 5)), rec(new TestRegion(0, 5, 0));
  for (TestRegion* r : {a.region, b.region, c.region, rec.region}) track.Insert(r);
  EXPECT_EQ(track.Head(1), b.region);
  EXPECT_EQ(b->Next(), a.region);
  EXPECT_EQ(a->Next(), c.region);
  EXPECT_EQ(track.Head(0), rec.region);
  EXPECT_EQ(track.FirstStart(1), 0);
  EXPECT_EQ(track.End(1), 105);
  EXPECT_EQ(a->RefCount(), 2);

  EXPECT_EQ(track.Find(1, 105), a.region);
  EXPECT_EQ(track.Find(1, 50), nullptr);
  EXPECT_TRUE(track.Contains(1, 9));
  EXPECT_FALSE(track.Contains(1, 10));

  Held stranger(new TestRegion(5, 5));
  track.Remove(stranger.region);  // not in the list: nothing happens
  EXPECT_EQ(stranger->RefCount(), 1);
  track.Remove(a.region);
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(b->Next(), c.region);
  track.TruncateAfter(b.region);
  EXPECT_EQ(track.End(1), 10);
  EXPECT_EQ(c->RefCount(), 1);
  track.RemoveHead(1);
  EXPECT_FALSE(track.NonEmpty(1));
  EXPECT_EQ(track.End(1), 0);
}

TEST(RegionTrack, ReadsSilenceUpToTheNextRegionAndCutsViewsAtTheRegionEnd) {
  CZEPTRegionTrack track;
  Held first(new TestRegion(0, 100)), second(new TestRegion(300, 100));
  track.Insert(first.region);
  track.Insert(second.region);
  SSampleView left, right;

  ASSERT_EQ(track.Read(&left, &right, 150, 512, 1, false), 0);
  EXPECT_EQ(left.data, nullptr);
  EXPECT_EQ(left.frames, 150) << "silence for exactly the frames up to the next region";
  EXPECT_EQ(track.EndRead(1), 0);

  ASSERT_EQ(track.Read(&left, &right, 40, 512, 1, false), 0);
  ASSERT_NE(left.data, nullptr);
  EXPECT_EQ(static_cast<float*>(left.data)[0], 40.0f);
  EXPECT_EQ(left.frames, 60);
  EXPECT_EQ(right.frames, 60);
  EXPECT_EQ(track.EndRead(1), 0);
  EXPECT_EQ(first->endReads, 1);

  ASSERT_EQ(track.Read(&left, &right, 400, 512, 1, false), 0);
  EXPECT_EQ(left.data, nullptr);
  EXPECT_EQ(left.frames, 512) << "past the last region";
  SSampleView untouched;
  untouched.frames = 7;
  CZEPTRegionTrack empty;
  EXPECT_EQ(empty.Read(&untouched, &right, 0, 512, 1, false), 0);
  EXPECT_EQ(untouched.frames, 7) << "an empty lane leaves the views";
}

TEST(RegionTrack, AReadThatIsNotEndedMakesFurtherReadsFailSilentlyUntilEndRead) {
  CZEPTRegionTrack track;
  Held region(new TestRegion(0, 1000));
  track.Insert(region.region);
  SSampleView left, right;
  ASSERT_EQ(track.Read(&left, &right, 0, 512, 1, false), 0);
  EXPECT_EQ(region->RefCount(), 3) << "the caller, the lane and the open read";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(track.Read(&left, &right, 512, 512, 1, false), 1);
    EXPECT_EQ(left.data, nullptr);
    EXPECT_EQ(right.data, nullptr);
  }
  EXPECT_EQ(track.EndRead(1), 0);
  EXPECT_EQ(region->RefCount(), 2);
  EXPECT_EQ(track.Read(&left, &right, 512, 512, 1, false), 0);
  EXPECT_NE(left.data, nullptr);
  track.EndRead(1);
}

TEST(RegionTrack, NewHintsAreMadeBeforeTheOldOnesAreGivenBack) {
  CZEPTRegionTrack track;
  Held a(new TestRegion(0, 1000)), b(new TestRegion(2000, 1000)), refusing(new TestRegion(500, 100));
  refusing->refuseHints = true;
  for (TestRegion* r : {a.region, b.region, refusing.region}) track.Insert(r);

  track.Hint(0, 600, 1);
  EXPECT_EQ(a->hinted, 600);
  EXPECT_EQ(b->hints, 0);
  EXPECT_EQ(track.HintCount(1), 1) << "a refused hint is not kept";
  EXPECT_EQ(a->RefCount(), 4) << "a hint holds two references";

  // Hinting the same range again: at no moment is the range unhinted.
  track.Hint(0, 600, 1);
  EXPECT_EQ(a->hints, 2);
  EXPECT_EQ(a->unhints, 1);
  EXPECT_EQ(a->hinted, 600);

  track.Hint(900, 1200, 1);
  EXPECT_EQ(a->hinted, 100);
  EXPECT_EQ(b->hinted, 100);
  EXPECT_FALSE(track.DropHints(1));
  EXPECT_EQ(a->hinted, 0);
  EXPECT_EQ(b->hinted, 0);
  EXPECT_EQ(a->RefCount(), 2);
}

TEST(RegionTrack, WithdrawingHintsGivesBackOnlyThoseOfTheRegionInTheRange) {
  CZEPTRegionTrack track;
  Held a(new TestRegion(0, 1000)), b(new TestRegion(1000, 1000));
  track.Insert(a.region);
  track.Insert(b.region);
  track.Hint(0, 2000, 1);
  track.WithdrawHints(a.region, 0, 10);
  EXPECT_EQ(a->hinted, 0);
  EXPECT_EQ(b->hinted, 1000);
  EXPECT_EQ(track.HintCount(1), 1);
  track.DropHints(1);
  EXPECT_EQ(b->hinted, 0);
}

TEST(AutomationRegion, StartsFlatAtItsValueAndFollowsAddedPoints) {
  auto* region = new CZEPTAutomationRegion(1000, 100, 0.5f);
  EXPECT_EQ(region->PointCount(), 2);
  EXPECT_EQ(region->ValueAt(1050), 0.5f);
  region->AddPoint(50, 1.0f, 0);
  EXPECT_EQ(region->PointCount(), 3);
  EXPECT_NEAR(region->ValueAt(1025), 0.75f, 1e-6f);
  region->Release();
}

}  // namespace
