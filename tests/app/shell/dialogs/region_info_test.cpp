#include "app/shell/dialogs/region_info.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/document/small_functions.h"
#include "tests/app/shell/dialogs/dialog_fixture.h"

namespace {

using dialogtest::DialogTest;
using Field = SvRegionInfo::TimeField;

class RegionInfoTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    fill({{441000, 88200}, {441000, 88200}, {441000, 88200}});
  }
  // The region with the fades of the trim example.
  SvRegion& fadedRegion() {
    SvRegion& r = region(0);
    r.setFadeLength(44100, true);
    r.setFadeLength(88200, false);
    return r;
  }
  static int64_t framesOf(const std::string& text) { return SvFramesFromText(text, true).value_or(-1); }
};

TEST_F(RegionInfoTest, FillsFromTheRegionAndSelectsItAlone) {
  SvRegion& r = region(1);
  region(0).setSelected(true);
  r.setName("Second");
  r.setComm("comment");
  r.setGain(0.5, 0);
  SvRegionInfo dialog(&r);
  EXPECT_EQ(dialog.state.title, "Region [2] Info");
  EXPECT_EQ(dialog.fields.name, "Second");
  EXPECT_EQ(dialog.fields.comm, "comment");
  EXPECT_NEAR(SvNumberFromText(dialog.fields.gainLeft).value(), 20 * std::log10(0.5), 1e-3);
  EXPECT_EQ(SvNumberFromText(dialog.fields.gainRight).value(), 0.0);
  EXPECT_EQ(framesOf(dialog.fields.gap), r.offsetToPrevRgn());
  EXPECT_EQ(framesOf(dialog.fields.rgnLength), 441000);
  EXPECT_EQ(doc.selectedRegions(), std::vector<SvRegion*>{&r});
  // No peak is known without an overview: both peak fields show "-", off.
  EXPECT_EQ(dialog.fields.peakTime, "-");
  EXPECT_EQ(dialog.fields.peakVal, "-");
  EXPECT_FALSE(dialog.fields.peakEnabled);
  EXPECT_NE(dialog.fields.fileName.find(r.audioFilePath() + "\r\r"), std::string::npos);
}

TEST_F(RegionInfoTest, TrimmingScalesFadesThatNoLongerFit) {
  SvRegionInfo dialog(&fadedRegion());
  dialog.beginEditing(Field::trimStop);
  dialog.fields.trimStop = frames(441000 - 88200);
  EXPECT_TRUE(dialog.endEditing());
  EXPECT_EQ(framesOf(dialog.fields.rgnLength), 88200);
  EXPECT_EQ(framesOf(dialog.fields.fadeIn.length), 8820);
  EXPECT_EQ(framesOf(dialog.fields.fadeOut.length), 17640);
  EXPECT_EQ(beeps, 0);
  ASSERT_TRUE(dialog.ok());
  EXPECT_EQ(region(0).audioLength(), 88200);
  EXPECT_EQ(region(0).fadeInLength(), 8820);
  EXPECT_EQ(region(0).fadeOutLength(), 17640);
}

TEST_F(RegionInfoTest, RefusedTimesBeepAndKeepTheUserInTheField) {
  SvRegionInfo dialog(&fadedRegion());
  // A fade-in longer than the region minus the fade-out.
  dialog.beginEditing(Field::fadeInLength);
  dialog.fields.fadeIn.length = frames(441000 - 88200 + 588);
  EXPECT_FALSE(dialog.endEditing());
  EXPECT_EQ(beeps, 1);
  // The user stays in the field: OK checks it again and writes nothing.
  EXPECT_FALSE(dialog.ok());
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(region(0).fadeInLength(), 44100);
  // A trim that leaves too little: the region's own trim comes back.
  dialog.beginEditing(Field::trimStart);
  dialog.fields.trimStart = frames(441000);
  EXPECT_FALSE(dialog.endEditing());
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(framesOf(dialog.fields.trimStart), 0);
  // OK checks the field being edited: nothing is written while it is wrong.
  dialog.beginEditing(Field::trimStop);
  dialog.fields.trimStop = frames(441000);
  EXPECT_FALSE(dialog.ok());
  EXPECT_FALSE(dialog.state.setDirty);
  EXPECT_EQ(host.structure, 0);
}

TEST_F(RegionInfoTest, FadeTypesEnableTheirControlsAndSeedTheParameter) {
  const struct {
    int type;
    const char* param;
    const char* shown;
    bool length, param_, points;
  } cases[] = {{0, "0", "0", false, false, false},   {1, "0", "0", true, false, true},
               {2, "0", "50", true, true, false},    {3, "0", "-50", true, true, false},
               {2, "20", "20", true, true, false},   {3, "-7", "-7", true, true, false}};
  SvRegionInfo dialog(&region(0));
  for (const auto& c : cases) {
    dialog.fields.fadeOut.param = c.param;
    dialog.typeChanged(false, c.type);
    const SvFadeFields& f = dialog.fields.fadeOut;
    EXPECT_EQ(f.param, c.shown) << c.type << " " << c.param;
    EXPECT_EQ(f.lengthEnabled, c.length);
    EXPECT_EQ(f.paramEnabled, c.param_);
    EXPECT_EQ(f.pointsEnabled, c.points);
  }
}

TEST_F(RegionInfoTest, LinearButtonAndStepperFollowTheType) {
  SvRegionInfo dialog(&region(0));
  dialog.typeChanged(true, 1);
  dialog.fields.fadeIn.x1 = "0.1";
  dialog.fields.fadeIn.y2 = "0.9";
  dialog.stepperChanged(true, 30);  // the parameter field is off for a free curve
  EXPECT_EQ(dialog.fields.fadeIn.param, "0");
  dialog.setLinearFade(true);
  EXPECT_EQ(dialog.fields.fadeIn.x1, "0.5");
  EXPECT_EQ(dialog.fields.fadeIn.y2, "0.5");
  dialog.typeChanged(true, 2);
  dialog.stepperChanged(true, 30);
  EXPECT_EQ(dialog.fields.fadeIn.param, "30");
  dialog.setLinearFade(true);
  EXPECT_EQ(dialog.fields.fadeIn.param, "0");
}

TEST_F(RegionInfoTest, OkWritesTheRegionAsUndoableSteps) {
  SvRegion& r = region(1);
  SvRegionInfo dialog(&r);
  dialog.fields.name = "Renamed";
  dialog.fields.gainLeft = "-6";
  dialog.typeChanged(true, 2);
  dialog.fields.fadeIn.param = "20";
  dialog.fields.fadeIn.length = frames(44100);
  ASSERT_TRUE(dialog.ok());
  EXPECT_EQ(r.name(), "Renamed");
  EXPECT_NEAR(r.gainForChannel(0), SvGainFromDb(-6), 1e-9);
  EXPECT_EQ(r.fadeInCurve().curveType(), SvFadeCurve::kSCurve);
  EXPECT_EQ(r.fadeInCurve().curveParam(), 20);
  EXPECT_EQ(r.fadeInLength(), 44100);
  EXPECT_FALSE(r.autoFadeIn());
  EXPECT_EQ(host.structure, 1);
  EXPECT_TRUE(dialog.state.setDirty);

  doc.undoManager()->endEventGrouping();
  doc.undoManager()->undo();
  EXPECT_EQ(r.fadeInLength(), 0);
  EXPECT_EQ(r.gainForChannel(0), 1.0);
  EXPECT_EQ(r.fadeInCurve().curveType(), SvFadeCurve::kTwoPoints);
}

TEST_F(RegionInfoTest, AnUnchangedFadeLengthKeepsTheAutomaticFade) {
  SvRegion& r = region(1);
  ASSERT_TRUE(r.autoFadeIn());
  SvRegionInfo dialog(&r);
  dialog.fields.fadeIn.type = 0;  // no fade: length 0, as the region has
  ASSERT_TRUE(dialog.ok());
  EXPECT_TRUE(r.autoFadeIn());
}

TEST_F(RegionInfoTest, NextAndPreviousWriteTheRegionLeftAndStopAtTheEnds) {
  SvRegionInfo dialog(&region(0));
  EXPECT_FALSE(dialog.state.prevEnabled);
  EXPECT_TRUE(dialog.state.nextEnabled);
  EXPECT_FALSE(dialog.previous());
  EXPECT_FALSE(dialog.state.setDirty);

  dialog.fields.name = "first";
  ASSERT_TRUE(dialog.next());
  EXPECT_EQ(region(0).name(), "first");
  EXPECT_EQ(dialog.currentRegion(), &region(1));
  EXPECT_TRUE(dialog.state.prevEnabled);
  // Cancel now: the second region stays unwritten, the run still counts.
  dialog.fields.name = "second";
  EXPECT_TRUE(dialog.state.setDirty);
  EXPECT_NE(region(1).name(), "second");

  ASSERT_TRUE(dialog.next());
  EXPECT_FALSE(dialog.state.nextEnabled);
  EXPECT_FALSE(dialog.next());
  EXPECT_EQ(dialog.currentRegion(), &region(2));
}

TEST_F(RegionInfoTest, ARefusedFileLeavesTheDialogAsItWas) {
  SvRegionInfo dialog(&region(0));
  const std::string before = dialog.fields.fileName;
  EXPECT_FALSE(dialog.exchangeFile((folder / "missing.wav").string()));
  EXPECT_EQ(dialog.fields.fileName, before);
  const std::string other = makeAudioFile("other.wav", doctest::cdFormat(441000));
  EXPECT_TRUE(dialog.exchangeFile(other));
  EXPECT_NE(dialog.fields.fileName.find(other), std::string::npos);
  EXPECT_EQ(host.structure, 1);
}

}  // namespace
