// What the LV2 layer reads of a plug-in's control ports for the faders:
// units, switches, choices among named values, whole numbers, a unit of the
// plug-in's own, and meters.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"
#include "platform/audiounit/parameter_units.h"

namespace {

namespace au = platform::audiounit;

const au::ParameterInfo* Named(const std::vector<au::ParameterInfo>& list, const std::string& name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const au::ParameterInfo& p) { return p.name == name; });
  return it == list.end() ? nullptr : &*it;
}

class ControlPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-controls", 1);
    au::reloadComponents();
    au::Component component = au::findNextComponent(nullptr, {});
    ASSERT_NE(component, nullptr) << "the control panel plug-in is not installed";
    std::string error;
    unit_ = au::Instance::open(component, &error);
    ASSERT_NE(unit_, nullptr) << error;
  }
  void TearDown() override {
    unit_.reset();
    unsetenv("LV2_PATH");
    au::reloadComponents();
  }
  std::unique_ptr<au::Instance> unit_;
};

TEST_F(ControlPorts, InputsCarryTheirUnitsSwitchesChoicesAndWholeNumbers) {
  const std::vector<au::ParameterInfo> inputs = unit_->parameters();
  const struct {
    const char* name;
    au::ParameterUnit unit;
    const char* customName;
  } expected[] = {
      {"Gain", au::kUnitDecibels, ""},      {"Cutoff", au::kUnitHertz, ""}, {"Attack", au::kUnitSeconds, ""},
      {"Invert", au::kUnitBoolean, ""},     {"Mode", au::kUnitIndexed, ""}, {"Voices", au::kUnitIndexed, ""},
      {"Length", au::kUnitCustom, "bar"},  // its symbol, not its label
      // Named values 0, 1 and 5 fit no even steps: whole numbers without names.
      {"Shape", au::kUnitIndexed, ""},
  };
  ASSERT_EQ(inputs.size(), std::size(expected));
  for (const auto& e : expected) {
    const au::ParameterInfo* p = Named(inputs, e.name);
    ASSERT_NE(p, nullptr) << e.name;
    EXPECT_EQ(p->unit, e.unit) << e.name;
    EXPECT_EQ(p->customUnitName, e.customName) << e.name;
    EXPECT_FALSE(p->readOnly) << e.name;
  }
  // The scale points are listed out of order; their names come by value.
  EXPECT_EQ(Named(inputs, "Mode")->valueStrings, (std::vector<std::string>{"Soft", "Medium", "Hard", "Extreme"}));
  EXPECT_TRUE(Named(inputs, "Voices")->valueStrings.empty());
  EXPECT_TRUE(Named(inputs, "Shape")->valueStrings.empty());
  EXPECT_TRUE(Named(inputs, "Invert")->toggled);
}

TEST_F(ControlPorts, AMeterIsAReadOnlyOutputWithTheValueThePlugInWrote) {
  const std::vector<au::ParameterInfo> outputs = unit_->outputParameters();
  ASSERT_EQ(outputs.size(), 1u);
  const au::ParameterInfo& level = outputs[0];
  EXPECT_EQ(level.name, "Level");
  EXPECT_TRUE(level.readOnly);
  EXPECT_EQ(level.unit, au::kUnitDecibels);
  EXPECT_FLOAT_EQ(level.minValue, -60.0f);
  EXPECT_EQ(unit_->setParameter(level.id, -30.0f), au::kInvalidArgument);

  ASSERT_EQ(unit_->initialize(48000.0, 64), au::kNoError);
  std::vector<float> in(64, 0.5f), outL(64), outR(64);
  const float* inputs[] = {in.data(), in.data()};
  float* outs[] = {outL.data(), outR.data()};
  ASSERT_EQ(unit_->render(inputs, outs, 64), au::kNoError);
  EXPECT_EQ(unit_->outputValue(level.id), -12.0f) << "the level the test plug-in always writes";
}

TEST(Lv2Units, VocabularyUnitsMapToCodesOrToTheirOwnSymbol) {
  const struct {
    const char* uri;
    au::ParameterUnit unit;
    const char* customName;
  } cases[] = {
      {"http://lv2plug.in/ns/extensions/units#pc", au::kUnitPercent, ""},
      {"http://lv2plug.in/ns/extensions/units#ms", au::kUnitMilliseconds, ""},
      {"http://lv2plug.in/ns/extensions/units#khz", au::kUnitCustom, "kHz"},
      {"http://lv2plug.in/ns/extensions/units#m", au::kUnitCustom, "m"},  // a length, not a meter
      {"http://lv2plug.in/ns/extensions/units#dbx", au::kUnitGeneric, ""},
      {"", au::kUnitGeneric, ""},
  };
  for (const auto& c : cases) {
    const au::Lv2Unit unit = au::unitOfLv2Uri(c.uri);
    EXPECT_EQ(unit.unit, c.unit) << c.uri;
    EXPECT_EQ(unit.customName, c.customName) << c.uri;
  }
}

}  // namespace
