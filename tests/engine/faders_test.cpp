#include <gtest/gtest.h>

#include <cstdio>

#include "engine/named_object.h"
#include "engine/obj_ptr_list.h"
#include "engine/percent.h"
#include "engine/regions/automation_region.h"

namespace {

struct RecordingOwner : CFaderOwner {
  int calls = 0;
  int lastRequested = -1;
  int FaderChanged(CZEPTFader*, int requested, bool) override {
    ++calls;
    lastRequested = requested;
    return 7;
  }
};

// A fader whose value v stands for v / scale - offset.
class ScaledFader : public CZEPTFader {
 public:
  ScaledFader(int maximum, float scale, float offset, bool signedDisplay)
      : CZEPTFader("Gain", "G", "dB", maximum, nullptr, signedDisplay), scale_(scale), offset_(offset) {}
  float GetValueAsFloat() const override { return GetValue() / scale_ - offset_; }

 private:
  float scale_, offset_;
};

TEST(Fader, ClampsAndRefusesOutOfRangeFloats) {
  RecordingOwner owner;
  CZEPTFader fader("Level", "Lvl", "%", 100, &owner, false);
  fader.SetValue(150, false);
  EXPECT_EQ(fader.GetValue(), 100);
  fader.SetValue(-5, false);
  EXPECT_EQ(fader.GetValue(), 0);
  fader.SetValue(40, false);
  EXPECT_EQ(fader.SetValueFromFloat(150.0f, true), 0);
  EXPECT_EQ(fader.SetValueFromFloat(-1.0f, true), 0);
  EXPECT_EQ(fader.GetValue(), 40);
  EXPECT_EQ(owner.calls, 0);
  EXPECT_EQ(fader.SetValue(60, true), 7);  // the owner's answer
  EXPECT_EQ(owner.lastRequested, 60);
  EXPECT_EQ(fader.SetValueFromText("25", false), 1);
  EXPECT_EQ(fader.GetValue(), 25);
}

TEST(Fader, NumberTextsShowTheDecimalsTheValuesNeed) {
  struct Case {
    int maximum;
    float scale, offset;
    bool signedDisplay;
    float shown;
    const char* expected;
  } cases[] = {
      {100, 1.0f, 0.0f, false, 12.0f, "12"},
      {400, 4.0f, 0.0f, false, 1.25f, "1.25"},
      {24, 1.0f, 12.0f, true, 3.0f, "+3"},
      {24, 1.0f, 12.0f, true, -3.0f, "-3"},
      {10, 1.0f, 0.0f, true, 3.0f, "3"},  // no negative value: no sign shown
  };
  for (const Case& c : cases) {
    ScaledFader fader(c.maximum, c.scale, c.offset, c.signedDisplay);
    char source[32], text[32];
    std::snprintf(source, sizeof source, "%f", c.shown);
    fader.FormatNumberText(source, text, sizeof text);
    EXPECT_STREQ(text, c.expected) << source;
  }
  ScaledFader fader(100, 1.0f, 0.0f, false);
  char tiny[1] = {'x'};
  fader.FormatNumberText("5.000000", tiny, 1);
  EXPECT_EQ(tiny[0], '\0');
}

TEST(NamedObject, NamesAndTheirFallbacks) {
  CNamedObject unnamed;
  EXPECT_EQ(unnamed.GetCFName(), "<no name>");
  char buffer[8];
  GetNamedEntryName(SNamedEntry{"Frequency", "Freq", nullptr}, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Freq");
  char wide[32];
  GetNamedEntryName(SNamedEntry{"Frequency", "Freq", nullptr}, wide, sizeof wide);
  EXPECT_STREQ(wide, "Frequency");
  GetNamedEntryName(SNamedEntry{"Frequency", "Freq", "EQ "}, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "EQ Freq");
}

struct Counted {
  static int alive;
  Counted() { ++alive; }
  virtual ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(ObjPtrList, OwnsItsObjectsAndAnswersNullOutsideRange) {
  {
    CObjPtrList<Counted> list;
    list.Append(new Counted);
    list.Append(nullptr);
    list.Append(new Counted);
    EXPECT_EQ(list.GetObject(-1), nullptr);
    EXPECT_EQ(list.GetObject(3), nullptr);
    EXPECT_NE(list.GetObject(0), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Counted::alive, 0);
    list.Append(new Counted);
  }
  EXPECT_EQ(Counted::alive, 0);
}

uint64_t g_now = 0;
void FakeClock(uint64_t* out) { *out = g_now; }

TEST(Percent, MeasuresNestedIntervalsOverHalfSecondWindows) {
  g_now = 1000000;
  CPercent meter(&FakeClock);
  g_now += 100000;
  meter.Enter();
  g_now += 100000;
  meter.Enter();
  g_now += 100000;
  EXPECT_EQ(meter.Leave(), 1);
  g_now += 100000;
  EXPECT_EQ(meter.Leave(), 0);  // one interval: 300 ms
  g_now += 200000;              // window of 600 ms
  EXPECT_NEAR(meter.Query(), 0.3f / 0.6f, 1e-5);
  g_now += 100000;
  EXPECT_NEAR(meter.Query(), 0.3f / 0.6f, 1e-5);  // within half a second: unchanged
  EXPECT_NEAR(MacDeltaNuBus(2500000, 500000), 2.0f, 1e-6);
}

}  // namespace

namespace {

// Automation: a region from 1000 to 1100 rising in a straight line from 0.2
// at its start to 0.8 at frame 50, then flat.
TEST(FaderAutomation, ValueAtAPositionFollowsTheCoveringRegionAndIsZeroElsewhere) {
  CZEPTFader fader("Level", "Lvl", "%", 100, nullptr, false);
  auto* region = new CZEPTAutomationRegion(1000, 100, 0.2f);
  region->AddPoint(50, 0.8f, 0.0f);
  region->AddPoint(100, 0.8f, 0.0f);
  fader.Insert(region);
  region->Release();  // the fader's list holds it now

  EXPECT_EQ(fader.ValueAtPosition(999), 0.0f) << "before the region";
  EXPECT_EQ(fader.ValueAtPosition(1100), 0.0f) << "the region's end is outside it";
  EXPECT_NEAR(fader.ValueAtPosition(1000), 0.2f, 1e-6);
  // Stepping frame by frame and seeking give the same straight line.
  for (int32_t p = 1000; p < 1050; ++p)
    ASSERT_NEAR(fader.ValueAtPosition(p), 0.2f + 0.6f * static_cast<float>(p - 1000) / 50.0f, 1e-5) << p;
  EXPECT_NEAR(fader.ValueAtPosition(1025), 0.5f, 1e-6);
  EXPECT_NEAR(fader.ValueAtPosition(1075), 0.8f, 1e-6);
  EXPECT_NEAR(fader.ValueAtPosition(1010), 0.32f, 1e-6) << "seeking back";
}

}  // namespace
