// An installed LV2 plug-in's parameters as the application reads them
// through the engine's interface: names, step counts, step texts, unit texts
// and which ones are read-only.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "engine/engine_interface.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component.h"

namespace {

namespace au = platform::audiounit;

class UnitFaders : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-controls", 1);
    au::reloadComponents();
    const au::Component component = au::findNextComponent(nullptr, {});
    ASSERT_NE(component, nullptr) << "the control panel plug-in is not installed";
    au::ComponentDescription description{};
    std::string name;
    ASSERT_EQ(au::getComponentInfo(component, &description, &name), au::kNoError);
    descriptor_ = std::make_unique<CAudioUnitsDescriptor>("Control Panel", "Senvola Tests", 2, 2, description,
                                                          component, false);
    plugin_ = KestinCreatePlugin(reinterpret_cast<SKestinDescriptor*>(static_cast<CKestinDescriptor*>(descriptor_.get())));
    ASSERT_NE(plugin_, nullptr);
    ASSERT_TRUE(KestinPreparePlugin(plugin_, 0));
  }
  void TearDown() override {
    if (plugin_) KestinReleasePlugin(plugin_);
    unsetenv("LV2_PATH");
    au::reloadComponents();
  }

  SKestinParameter* Named(const std::string& name) const {
    for (int32_t i = 1; i < KestinGetParameterCount(plugin_); ++i) {
      SKestinParameter* p = KestinGetPluginParameter(plugin_, i);
      if (KestinGetParameterCFName(p) == name) return p;
    }
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
  }

  std::unique_ptr<CAudioUnitsDescriptor> descriptor_;
  SKestinPlugin* plugin_ = nullptr;
};

TEST_F(UnitFaders, StepsAndTextsFollowEachPortsUnitAndKind) {
  // Step counts from the ranges: 102 dB scaled to 1020 and back to 102;
  // 19980 Hz to 1998, then halved to 999; 1 s to 1000; whole numbers and
  // switches count their values; a choice of four names has 3 steps.
  const struct {
    const char* name;
    uint32_t steps;
    uint32_t step;
    const char* text;
  } cases[] = {
      {"Gain", 102, 0, "-96"},
      {"Gain", 102, 102, "+6"},
      {"Cutoff", 999, 0, "20"},
      {"Cutoff", 999, 999, "20"},  // 20 kHz
      {"Attack", 1000, 50, "50"},  // 50 ms
      {"Invert", 1, 1, "on"},
      {"Mode", 3, 2, "Hard"},
      {"Voices", 7, 0, "1"},
      {"Shape", 5, 5, "5"},
      {"Length", 150, 30, "4"},  // 15 bars scaled to 150 steps of 0.1
      {"Level", 600, 480, "-12"},
  };
  for (const auto& c : cases) {
    SKestinParameter* p = Named(c.name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(KestinGetParameterMax(p), c.steps) << c.name;
    EXPECT_STREQ(KestinGetParameterText(p, c.step), c.text) << c.name << " step " << c.step;
  }
}

TEST_F(UnitFaders, UnitTextsFollowTheCurrentValue) {
  SKestinParameter* cutoff = Named("Cutoff");
  SKestinParameter* attack = Named("Attack");
  ASSERT_TRUE(cutoff && attack);
  // Defaults: 1000 Hz and 0.05 s.
  EXPECT_STREQ(KestinGetParameterUnit(cutoff), "kHz");
  EXPECT_STREQ(KestinGetParameterUnit(attack), "ms");
  ASSERT_TRUE(KestinSetParameterValue(cutoff, 48));  // 20 + 48 x 20 = 980 Hz
  EXPECT_EQ(KestinGetParameterValue(cutoff), 48u);
  EXPECT_STREQ(KestinGetParameterUnit(cutoff), "Hz");
  ASSERT_TRUE(KestinSetParameterValue(attack, 500));
  EXPECT_STREQ(KestinGetParameterUnit(attack), "s");
  EXPECT_EQ(KestinGetPluginNativeUnit(plugin_)->parameter(6), 0.5f);
  const struct {
    const char* name;
    const char* unit;
  } fixed[] = {{"Gain", "dB"}, {"Invert", ""}, {"Mode", ""}, {"Length", "bar"}, {"Level", "dB"}};
  for (const auto& f : fixed) EXPECT_STREQ(KestinGetParameterUnit(Named(f.name)), f.unit) << f.name;
}

TEST_F(UnitFaders, AMeterIsReadOnlyAndKeepsThePlugInsValue) {
  SKestinParameter* level = Named("Level");
  SKestinParameter* gain = Named("Gain");
  ASSERT_TRUE(level && gain);
  EXPECT_TRUE(KestinIsParameterReadOnly(level));
  EXPECT_FALSE(KestinIsParameterHidden(level));
  EXPECT_FALSE(KestinIsParameterReadOnly(gain));
  EXPECT_EQ(KestinGetParameterValue(level), 0u) << "-60 dB until the plug-in has run";
  KestinSetParameterValue(level, 300);
  EXPECT_EQ(KestinGetParameterValue(level), 0u);
  const float in[8] = {}, *ins[] = {in, in};
  float outL[8], outR[8], *outs[] = {outL, outR};
  ASSERT_EQ(KestinGetPluginNativeUnit(plugin_)->render(ins, outs, 8), au::kNoError);
  EXPECT_EQ(KestinGetParameterValue(level), 480u) << "-12 dB of -60..0 in 600 steps";
}

}  // namespace
