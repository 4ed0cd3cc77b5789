#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <set>

#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"

namespace au = platform::audiounit;

namespace {

struct Found {
  au::Component component;
  au::ComponentDescription description;
  std::string name;
};

std::vector<Found> allComponents(const au::ComponentDescription& mask = {}) {
  std::vector<Found> found;
  for (au::Component c = au::findNextComponent(nullptr, mask); c; c = au::findNextComponent(c, mask)) {
    Found f{c, {}, {}};
    EXPECT_EQ(au::getComponentInfo(c, &f.description, &f.name), au::kNoError);
    found.push_back(f);
  }
  return found;
}

const Found* named(const std::vector<Found>& list, const std::string& name) {
  for (const auto& f : list)
    if (f.name == name) return &f;
  return nullptr;
}

bool printable(au::FourCharCode code) {
  for (int shift = 0; shift < 32; shift += 8)
    if (!std::isalnum(static_cast<int>((code >> shift) & 0xFF))) return false;
  return true;
}

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2", 1);
    au::reloadComponents();
  }
};

TEST_F(ComponentTest, TestPluginsBecomeComponentsWithTypesNamesAndVersions) {
  const auto all = allComponents();
  ASSERT_EQ(all.size(), 3u);
  const Found* gain = named(all, "Senvola Tests: Stereo Gain");
  const Found* nan = named(all, "Senvola Tests: NaN Gain");
  const Found* notes = named(all, "Note Gain");  // names no maker
  ASSERT_TRUE(gain && nan && notes);
  EXPECT_EQ(gain->description.type, au::fourCharCode("aufx"));
  EXPECT_EQ(notes->description.type, au::fourCharCode("aumf"));
  EXPECT_EQ(gain->description.manufacturer, nan->description.manufacturer);  // same maker, same code
  EXPECT_NE(gain->description.subtype, nan->description.subtype);
  for (const auto& f : all) EXPECT_TRUE(printable(f.description.subtype) && printable(f.description.manufacturer));

  std::uint32_t version = 0;
  EXPECT_EQ(au::getComponentVersion(gain->component, &version), au::kNoError);
  EXPECT_EQ(version, (0u << 16) | (2u << 8) | 4u);  // minorVersion 2, microVersion 4
  EXPECT_EQ(au::getComponentVersion(notes->component, &version), au::kNoVersionResource);
  EXPECT_EQ(au::getComponentVersion(nullptr, &version), au::kInvalidArgument);
}

// LV2 has only minor and micro versions, and makers count releases in the
// minor number, some past 2000: its high part becomes the major version, so
// that every real version packs into a plausible one.
TEST(ComponentVersion, MinorVersionsPastAByteKeepTheirWholeValue) {
  struct Case {
    std::uint32_t minor, micro, packed;
  } cases[] = {
      {2, 4, 0x000204},    {0, 0, 0},           {255, 255, 0x00FFFF}, {256, 0, 0x010000},
      {514, 7, 0x020207},  {2350, 1, 0x092E01}, {1, 300, 0x0001FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(au::packedVersion(c.minor, c.micro), c.packed) << c.minor << "." << c.micro;
    // Distinct minors stay distinct, and none reaches the implausible range.
    EXPECT_LT(au::packedVersion(c.minor, c.micro), 0x00300001u);
  }
}

TEST_F(ComponentTest, CodesStayTheSameAfterReloadAndMasksSelect) {
  const auto before = allComponents();
  au::reloadComponents();
  const auto after = allComponents();
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].name, after[i].name);
    EXPECT_EQ(before[i].description.subtype, after[i].description.subtype);
    EXPECT_EQ(before[i].description.manufacturer, after[i].description.manufacturer);
  }
  const auto effects = allComponents({au::fourCharCode("aumf"), 0, 0, 0, 0});
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].name, "Note Gain");
  const Found* gain = named(after, "Senvola Tests: Stereo Gain");
  const auto exact = allComponents(gain->description);
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_EQ(exact[0].component, gain->component);
}

TEST_F(ComponentTest, OpenedGainReportsPropertiesParametersPresetsAndRenders) {
  const auto all = allComponents();
  const Found* gain = named(all, "Senvola Tests: Stereo Gain");
  ASSERT_TRUE(gain);
  std::string error;
  auto unit = au::Instance::open(gain->component, &error);
  ASSERT_TRUE(unit) << error;

  au::ChannelConfiguration config{};
  std::uint32_t size = sizeof config;
  ASSERT_EQ(unit->getProperty(au::kPropertySupportedNumChannels, au::kScopeGlobal, 0, &config, &size), au::kNoError);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(config.inputChannels, 2);
  EXPECT_EQ(config.outputChannels, 2);
  std::uint32_t buses = 0;
  size = sizeof buses;
  ASSERT_EQ(unit->getProperty(au::kPropertyElementCount, au::kScopeOutput, 0, &buses, &size), au::kNoError);
  EXPECT_EQ(buses, 1u);
  au::StreamFormat format{};
  size = sizeof format;
  ASSERT_EQ(unit->getProperty(au::kPropertyStreamFormat, au::kScopeInput, 0, &format, &size), au::kNoError);
  EXPECT_EQ(format.channelsPerFrame, 2u);
  EXPECT_EQ(unit->getPropertyInfo(au::kPropertyEditorClasses, au::kScopeGlobal, 0, &size, nullptr),
            au::kPropertyNotProvided);  // no editor of its own

  const auto params = unit->parameters();
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].name, "Gain");
  EXPECT_FLOAT_EQ(params[0].minValue, -24.0f);
  EXPECT_FLOAT_EQ(params[0].maxValue, 12.0f);
  EXPECT_FLOAT_EQ(params[0].defaultValue, 0.0f);
  EXPECT_EQ(unit->presetNames(), std::vector<std::string>{"Unity"});
  EXPECT_EQ(unit->setParameter(params[0].id, NAN), au::kInvalidArgument);

  std::vector<float> early(1);
  const float* earlyIn[] = {early.data(), early.data()};
  float* earlyOut[] = {early.data(), early.data()};
  EXPECT_EQ(unit->render(earlyIn, earlyOut, 1), au::kInvalidArgument);  // not initialised yet
  ASSERT_EQ(unit->initialize(48000.0, 64), au::kNoError);
  ASSERT_EQ(unit->setParameter(params[0].id, 6.0f), au::kNoError);
  std::vector<float> inL(64, 0.25f), inR(64, -0.5f), outL(64), outR(64);
  const float* in[] = {inL.data(), inR.data()};
  float* out[] = {outL.data(), outR.data()};
  ASSERT_EQ(unit->render(in, out, 64), au::kNoError);
  const float factor = std::pow(10.0f, 6.0f / 20.0f);
  EXPECT_FLOAT_EQ(outL[10], 0.25f * factor);
  EXPECT_FLOAT_EQ(outR[63], -0.5f * factor);
  EXPECT_EQ(unit->render(in, out, 65), au::kInvalidArgument);  // beyond the initialised maximum

  const auto state = unit->saveState();
  unit->setParameter(params[0].id, -3.0f);
  ASSERT_EQ(unit->restoreState(state), au::kNoError);
  EXPECT_FLOAT_EQ(unit->parameter(params[0].id), 6.0f);

  // The "Unity" preset sets the gain back to 0 dB; there is no second one.
  ASSERT_EQ(unit->selectPreset(0), au::kNoError);
  EXPECT_FLOAT_EQ(unit->parameter(params[0].id), 0.0f);
  EXPECT_EQ(unit->selectPreset(1), au::kInvalidArgument);
}

TEST_F(ComponentTest, OpeningNothingFailsCleanly) {
  std::string error;
  EXPECT_EQ(au::Instance::open(nullptr, &error), nullptr);
  EXPECT_FALSE(error.empty());
  setenv("LV2_PATH", "/nonexistent-senvola-folder", 1);
  au::reloadComponents();
  EXPECT_EQ(au::findNextComponent(nullptr, {}), nullptr);
}

// A plug-in is refused before it is started when it requires what this host
// does not offer, and the reason names the feature.
TEST_F(ComponentTest, APlugInNeedingAnUnofferedFeatureIsRefusedWithItsOwnReason) {
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-needs", 1);
  au::reloadComponents();
  const auto all = allComponents();
  ASSERT_EQ(all.size(), 1u);
  std::string error;
  EXPECT_EQ(au::Instance::open(all[0].component, &error), nullptr);
  EXPECT_EQ(error, "the plug-in requires urn:senvola:test:unobtainable, which this host does not offer");
}

// An input that is also an output buffer is read before the plug-in writes
// over it, and the folder and URI of a component are known.
TEST_F(ComponentTest, InPlaceBuffersRenderAsSeparateOnesAndComponentsKnowTheirFolder) {
  const auto all = allComponents();
  const Found* gain = named(all, "Senvola Tests: Stereo Gain");
  ASSERT_TRUE(gain);
  std::string bundle, uri;
  ASSERT_EQ(au::getComponentBundle(gain->component, &bundle, &uri), au::kNoError);
  EXPECT_EQ(uri, "urn:senvola:test:gain");
  EXPECT_EQ(bundle, "file://" SENVOLA_BINARY_DIR "/test-lv2/senvola-test.lv2/");

  std::string error;
  auto unit = au::Instance::open(gain->component, &error);
  ASSERT_TRUE(unit) << error;
  EXPECT_EQ(unit->sideChainChannels(), 0u);
  ASSERT_EQ(unit->initialize(44100.0, 32), au::kNoError);
  unit->setParameter(unit->parameters()[0].id, -6.0f);
  std::vector<float> left(32, 0.5f), right(32, -0.25f);
  const float* in[] = {left.data(), right.data()};
  float* out[] = {right.data(), left.data()};  // crossed over, each input is the other output
  ASSERT_EQ(unit->render(in, out, 32), au::kNoError);
  const float factor = std::pow(10.0f, -6.0f / 20.0f);
  EXPECT_FLOAT_EQ(right[31], 0.5f * factor);
  EXPECT_FLOAT_EQ(left[31], -0.25f * factor);
}

// Only the named folder is read when a tool asks for it, and everything is
// read again afterwards.
TEST_F(ComponentTest, LimitingToOneFolderReadsOnlyItsPlugIns) {
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2:" SENVOLA_BINARY_DIR "/test-lv2-needs", 1);
  au::reloadComponents();
  ASSERT_EQ(allComponents().size(), 4u);
  const std::string folder = "file://" SENVOLA_BINARY_DIR "/test-lv2/senvola-test.lv2/";
  au::limitComponentsToBundle(folder);
  EXPECT_EQ(allComponents().size(), 3u);
  au::limitComponentsToBundle(folder, "urn:senvola:test:nan");
  const auto one = allComponents();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].name, "Senvola Tests: NaN Gain");
  au::limitComponentsToBundle("");
  EXPECT_EQ(allComponents().size(), 4u);
}

}  // namespace

namespace {

// A scan opens every installed plug-in once: the descriptions it loaded
// go once no instance uses them, those of open instances stay, and a
// plug-in opens again after its description was dropped.
TEST_F(ComponentTest, DescriptionsNoInstanceUsesAreReleased) {
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2:" SENVOLA_BINARY_DIR "/test-lv2-needs", 1);
  au::reloadComponents();
  const auto all = allComponents();
  const Found* gain = named(all, "Senvola Tests: Stereo Gain");
  const Found* nan = named(all, "Senvola Tests: NaN Gain");
  ASSERT_TRUE(gain && nan);
  EXPECT_EQ(au::loadedDescriptionCount(), 0u) << "listing reads no descriptions";
  std::string error;
  for (const Found& found : all) au::Instance::open(found.component, &error);
  // Two folders; the one whose plug-in is refused was read all the same.
  const std::size_t loaded = au::loadedDescriptionCount();
  EXPECT_EQ(loaded, 2u);

  auto open = au::Instance::open(gain->component, &error);
  ASSERT_NE(open, nullptr) << error;
  EXPECT_EQ(au::releaseUnusedDescriptions(), loaded - 1) << "all but the open instance's";
  EXPECT_EQ(au::loadedDescriptionCount(), 1u);
  EXPECT_EQ(au::releaseUnusedDescriptions(), 0u);
  open.reset();
  EXPECT_EQ(au::releaseUnusedDescriptions(), 1u);
  EXPECT_EQ(au::loadedDescriptionCount(), 0u);

  auto again = au::Instance::open(nan->component, &error);
  ASSERT_NE(again, nullptr) << error;
  EXPECT_EQ(au::loadedDescriptionCount(), 1u);
}

}  // namespace
