// Third-party units: the stereo test of the cache controller and the host
// processor over a scripted unit (slicing, preparation, settings, presets).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <vector>

#include "au-cache/properties_info.h"
#include "engine/buffer.h"
#include "engine/catalogue.h"
#include "engine/engine_globals.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/foundation/property_list.h"
#include "tests/engine/plugins/builtin_fixture.h"

namespace {

namespace au = platform::audiounit;
namespace pf = platform::foundation;

// --- The host processor over a scripted unit -------------------------------------

struct RenderCall {
  uint32_t frames;
  const float* input0;
  float* output0;
};

struct ScriptedUnit : au::Instance {
  static inline uint32_t ins = 2, outs = 2;
  static inline uint32_t maxFrames = 0;  // 0: the unit states no maximum
  static inline std::vector<RenderCall>* calls = nullptr;
  std::map<uint32_t, float> values{{4, 0.0f}};

  au::Status getPropertyInfo(au::PropertyID, au::Scope, uint32_t, uint32_t*, bool*) const override {
    return au::kPropertyNotProvided;
  }
  au::Status getProperty(au::PropertyID id, au::Scope scope, uint32_t, void* data, uint32_t* size) const override {
    if (id == CZEPTAudioUnitProcessor::kPropertyMaximumFramesPerSlice && scope == au::kScopeGlobal && maxFrames) {
      std::memcpy(data, &maxFrames, 4);
      *size = 4;
      return au::kNoError;
    }
    return au::kPropertyNotProvided;
  }
  std::vector<au::ParameterInfo> parameters() const override { return {{4, "Gain", -24.0f, 12.0f, 0.0f}}; }
  float parameter(uint32_t id) const override { return values.at(id); }
  au::Status setParameter(uint32_t id, float value) override {
    if (!values.count(id)) return au::kInvalidArgument;
    values[id] = value;
    return au::kNoError;
  }
  std::vector<std::string> presetNames() const override { return {"One", "Two", "Three"}; }
  // Preset i sets the gain to -6 i dB.
  au::Status selectPreset(uint32_t index) override {
    if (index >= 3) return au::kInvalidArgument;
    values[4] = -6.0f * static_cast<float>(index);
    return au::kNoError;
  }
  std::map<uint32_t, float> saveState() const override { return values; }
  au::Status restoreState(const std::map<uint32_t, float>& state) override {
    for (const auto& [id, v] : state)
      if (setParameter(id, v) != au::kNoError) return au::kInvalidArgument;
    return au::kNoError;
  }
  uint32_t inputChannels() const override { return ins; }
  uint32_t outputChannels() const override { return outs; }
  au::Status initialize(double, uint32_t) override { return au::kNoError; }
  au::Status render(const float* const* inputs, float* const* outputs, uint32_t frames) override {
    if (calls) calls->push_back({frames, inputs[0], outputs[0]});
    for (uint32_t c = 0; c < outs; ++c)
      for (uint32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * 2.0f;
    return au::kNoError;
  }
};

// --- The stereo test -------------------------------------------------------------

PLVData Pairs(std::initializer_list<std::pair<int16_t, int16_t>> pairs) {
  PLVData bytes;
  for (const auto& [in, out] : pairs) {
    const int16_t words[2] = {in, out};
    const auto* p = reinterpret_cast<const uint8_t*>(words);
    bytes.insert(bytes.end(), p, p + 4);
  }
  return bytes;
}

// A unit that states its channel configurations.
struct ChannelsUnit : ScriptedUnit {
  std::optional<PLVData> channels;
  au::Status getPropertyInfo(au::PropertyID id, au::Scope scope, uint32_t, uint32_t* size, bool* writable) const override {
    if (id != au::kPropertySupportedNumChannels || scope != au::kScopeGlobal || !channels) return au::kPropertyNotProvided;
    if (size) *size = static_cast<uint32_t>(channels->size());
    if (writable) *writable = false;
    return au::kNoError;
  }
  au::Status getProperty(au::PropertyID id, au::Scope scope, uint32_t, void* data, uint32_t* size) const override {
    if (id != au::kPropertySupportedNumChannels || scope != au::kScopeGlobal || !channels) return au::kPropertyNotProvided;
    *size = std::min<uint32_t>(*size, static_cast<uint32_t>(channels->size()));
    std::memcpy(data, channels->data(), *size);
    return au::kNoError;
  }
};

TEST(UnitCacheController, StereoTestTakesTwoChannelsOrWildcards) {
  const struct {
    const char* name;
    std::optional<PLVData> channels;
    bool stereo;
  } cases[] = {
      {"mono and mono to stereo", Pairs({{1, 1}, {1, 2}}), false},
      {"mono and stereo", Pairs({{1, 1}, {2, 2}}), true},
      {"no channel data", std::nullopt, true},
      {"any to any", Pairs({{-1, -1}}), true},
      {"any to stereo", Pairs({{-1, 2}}), true},
      {"stereo to any", Pairs({{2, -2}}), true},
      {"stereo to mono", Pairs({{2, 1}}), false},
      {"none to stereo", Pairs({{0, 2}}), false},
      {"a stray byte after a pair", [] {
         PLVData d = Pairs({{1, 1}});
         d.push_back(2);
         return std::optional<PLVData>(d);
       }(), false},
  };
  for (const auto& c : cases) {
    ChannelsUnit unit;
    unit.channels = c.channels;
    PLVPropertiesInfo info(unit);
    EXPECT_EQ(SvAUCacheController::propertiesAllowForStereoUsage(&info), c.stereo) << c.name;
  }
  EXPECT_FALSE(SvAUCacheController::propertiesAllowForStereoUsage(nullptr));
  size_t count = 0;
  const au::ComponentDescription* masks = SvAUCacheController::SearchMasks(&count);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(masks[0].type, au::fourCharCode("aufx"));
  EXPECT_EQ(masks[1].type, au::fourCharCode("aumf"));
}

std::unique_ptr<au::Instance> OpenScripted(au::Component, std::string*) { return std::make_unique<ScriptedUnit>(); }

class UnitProcessor : public ::testing::Test {
 protected:
  void SetUp() override {
    CZEPTAudioUnitProcessor::SetUnitOpener(OpenScripted);
    ScriptedUnit::ins = ScriptedUnit::outs = 2;
    ScriptedUnit::maxFrames = 0;
    ScriptedUnit::calls = &calls_;
  }
  void TearDown() override {
    CZEPTAudioUnitProcessor::SetUnitOpener(nullptr);
    ScriptedUnit::calls = nullptr;
    EngineGlobals().sliceLength.store(512);
  }
  CZEPTAudioUnitProcessor* NewProcessor() { return static_cast<CZEPTAudioUnitProcessor*>(descriptor_.CreateInstance(0)); }

  const au::ComponentDescription description_{au::fourCharCode("aufx"), au::fourCharCode("gain"),
                                              au::fourCharCode("Test"), 0, 0};
  CAudioUnitsDescriptor descriptor_{"Gain", "Test", 2, 2, description_, nullptr, true};
  std::vector<RenderCall> calls_;
};

TEST_F(UnitProcessor, BlocksAreRenderedInSlicesOfTheUnitsMaximum) {
  const struct {
    int32_t block;
    uint32_t maxFrames;
    std::vector<uint32_t> slices;
  } cases[] = {
      {700, 0, {512, 188}},  // no stated maximum: 512
      {1024, 512, {512, 512}},
      {300, 128, {128, 128, 44}},
      {256, 4096, {256}},
  };
  for (const auto& c : cases) {
    ScriptedUnit::maxFrames = c.maxFrames;
    CZEPTAudioUnitProcessor* p = NewProcessor();
    ASSERT_EQ(p->Prepare(), 1);
    EngineGlobals().sliceLength.store(c.block);
    std::vector<float> samples(static_cast<size_t>(c.block));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i);
    auto inL = builtin_test::FloatBuffer(samples), inR = builtin_test::FloatBuffer(samples);
    auto outL = builtin_test::FloatBuffer(std::vector<float>(samples.size()));
    auto outR = builtin_test::FloatBuffer(std::vector<float>(samples.size()));
    CZEPTBuffer* ins[2] = {inL.get(), inR.get()};
    CZEPTBuffer* outs[2] = {outL.get(), outR.get()};
    calls_.clear();
    p->Process(ins, outs);
    ASSERT_EQ(calls_.size(), c.slices.size()) << c.block;
    uint32_t at = 0;
    for (size_t k = 0; k < calls_.size(); ++k) {
      EXPECT_EQ(calls_[k].frames, c.slices[k]) << c.block << " slice " << k;
      EXPECT_EQ(calls_[k].output0, outL->FloatBase() + at);  // outputs advance by the slice
      EXPECT_EQ(calls_[k].input0, inL->FloatBase() + at);
      at += c.slices[k];
    }
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(outR->FloatData()[i], 2.0f * samples[i]) << i;
    p->Release();
  }
}

TEST_F(UnitProcessor, MissingInputsReadSilenceAndTheRenderCallbackChecksItsList) {
  CZEPTAudioUnitProcessor* p = NewProcessor();
  ASSERT_EQ(p->Prepare(), 1);
  EngineGlobals().sliceLength.store(64);
  auto inL = builtin_test::FloatBuffer(std::vector<float>(64, 0.25f));
  auto inR = builtin_test::FloatBuffer({});  // no data
  auto outL = builtin_test::FloatBuffer(std::vector<float>(64)), outR = builtin_test::FloatBuffer(std::vector<float>(64, 9));
  CZEPTBuffer* ins[2] = {inL.get(), inR.get()};
  CZEPTBuffer* outs[2] = {outL.get(), outR.get()};
  p->Process(ins, outs);  // not a direct block, and no tail running: nothing happens
  EXPECT_TRUE(calls_.empty());
  inR = builtin_test::FloatBuffer(std::vector<float>(64, 0.5f));
  ins[1] = inR.get();
  p->Process(ins, outs);
  EXPECT_EQ(outR->FloatData()[63], 1.0f);

  SUnitBufferList shortList;
  shortList.count = 1;
  EXPECT_EQ(CZEPTAudioUnitProcessor::RenderCallback(p, 16, &shortList), CZEPTAudioUnitProcessor::kInvalidParameter);
  EXPECT_EQ(CZEPTAudioUnitProcessor::RenderCallback(p, 16, nullptr), CZEPTAudioUnitProcessor::kInvalidParameter);
  p->Release();
}

TEST_F(UnitProcessor, AUnitThatIsNotStereoFailsAndStaysBypassed) {
  ScriptedUnit::ins = ScriptedUnit::outs = 1;
  CZEPTAudioUnitProcessor* p = NewProcessor();
  EXPECT_EQ(p->Prepare(), 0);
  EXPECT_FALSE(p->LastError().empty());
  EXPECT_EQ(p->NativeUnit(), nullptr);
  // In a chain it passes its input through.
  EngineGlobals().sliceLength.store(8);
  auto in = builtin_test::FloatBuffer(std::vector<float>(8, 0.5f));
  auto out0 = builtin_test::FloatBuffer(std::vector<float>(8)), out1 = builtin_test::FloatBuffer(std::vector<float>(8));
  CZEPTBuffer* ins[2] = {in.get(), in.get()};
  CZEPTBuffer* outs[2] = {out0.get(), out1.get()};
  p->Process(ins, outs);
  EXPECT_EQ(out1->FloatData()[7], 0.5f);
  p->Release();
}

TEST_F(UnitProcessor, SettingsPresetsAndTheModifiedFlag) {
  CZEPTAudioUnitProcessor* p = NewProcessor();
  ASSERT_EQ(p->Prepare(), 1);
  ASSERT_EQ(p->ParameterCount(), 2);  // Bypass and Gain
  EXPECT_FALSE(p->SettingsChanged());
  p->Parameter(1)->SetValue(p->Parameter(1)->GetMaximum(), true);  // the top of -24..12
  EXPECT_TRUE(p->SettingsChanged());
  EXPECT_EQ(p->NativeUnit()->parameter(4), 12.0f);

  std::string setting(static_cast<size_t>(p->ExportSetting(nullptr)), '\0');
  ASSERT_FALSE(setting.empty());
  p->ExportSetting(setting.data());
  EXPECT_TRUE(p->SettingsChanged());  // exporting leaves the flag
  ASSERT_TRUE(p->AcceptsSetting(setting.data(), static_cast<int32_t>(setting.size())));
  // The dictionary names the unit by signed 32-bit codes.
  const auto dict = pf::parsePropertyList(setting);
  ASSERT_TRUE(dict && dict->isDictionary());
  EXPECT_EQ(*dict->find("manufacturer")->asInteger(), static_cast<int32_t>(au::fourCharCode("Test")));

  auto without = [&](const char* key) {
    pf::PlistDictionary d = *dict->asDictionary();
    d.erase(key);
    return *pf::toXmlPropertyList(pf::PropertyList(d));
  };
  auto with = [&](const char* key, int64_t value) {
    pf::PlistDictionary d = *dict->asDictionary();
    d[key] = value;
    return *pf::toXmlPropertyList(pf::PropertyList(d));
  };
  const struct {
    const char* name;
    std::string bytes;
  } refused[] = {
      {"no manufacturer", without("manufacturer")},
      {"no type", without("type")},
      {"another subtype", with("subtype", au::fourCharCode("eqlz"))},
      {"not a property list", "garbage"},
      {"an array", *pf::toXmlPropertyList(pf::PropertyList(pf::PlistArray{}))},
  };
  for (const auto& c : refused) EXPECT_FALSE(p->AcceptsSetting(c.bytes.data(), static_cast<int32_t>(c.bytes.size()))) << c.name;
  EXPECT_FALSE(p->AcceptsSetting(nullptr, 4));

  CZEPTAudioUnitProcessor* q = NewProcessor();
  ASSERT_EQ(q->Prepare(), 1);
  q->Parameter(1)->SetValue(0, true);
  ASSERT_TRUE(q->ImportSetting(setting.data(), static_cast<int32_t>(setting.size())));
  EXPECT_EQ(q->NativeUnit()->parameter(4), 12.0f);
  EXPECT_FALSE(q->SettingsChanged());  // importing clears the flag...
  q->Parameter(1)->SetValue(500, true);
  EXPECT_TRUE(q->SettingsChanged());  // ...and a change sets it again
  // A setting of another unit is refused, and the flag is cleared all the same.
  const std::string other = with("subtype", au::fourCharCode("eqlz"));
  EXPECT_FALSE(q->ImportSetting(other.data(), static_cast<int32_t>(other.size())));
  EXPECT_FALSE(q->SettingsChanged());
  EXPECT_FALSE(q->Bypassed());

  // Factory presets: preset 5 of 3 changes nothing.
  EXPECT_EQ(q->FactoryPresetCount(), 3);
  EXPECT_EQ(q->FactoryPresetName(1), "Two");
  EXPECT_EQ(q->FactoryPresetName(3), "<no name>");
  q->SelectFactoryPreset(2);
  EXPECT_EQ(q->CurrentFactoryPreset(), 2);
  EXPECT_EQ(q->NativeUnit()->parameter(4), -12.0f);
  EXPECT_TRUE(q->SettingsChanged());
  q->SelectFactoryPreset(5);
  EXPECT_EQ(q->CurrentFactoryPreset(), 2);
  EXPECT_EQ(q->NativeUnit()->parameter(4), -12.0f);
  q->Release();
  p->Release();
}

// A real LV2 plug-in that remembers what it heard (a delay of 100 frames):
// after a reset it has forgotten the signal it played, and it plays on
// as before.
TEST(UnitProcessorReset, TheUnitForgetsWhatItHeardAndKeepsWorking) {
  const char* saved = getenv("LV2_PATH");
  const std::string savedPath = saved ? saved : "";
  setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-delay", 1);
  au::reloadComponents();
  au::Component component = au::findNextComponent(nullptr, {});
  au::ComponentDescription description{};
  std::string name;
  ASSERT_NE(component, nullptr);
  ASSERT_EQ(au::getComponentInfo(component, &description, &name), au::kNoError);
  CAudioUnitsDescriptor descriptor(name, "Senvola Tests", 2, 2, description, component, false);
  auto* p = static_cast<CZEPTAudioUnitProcessor*>(descriptor.CreateInstance(0));
  ASSERT_EQ(p->Prepare(), 1) << p->LastError();
  EngineGlobals().sliceLength.store(64);

  // Three blocks of 64 frames: the last 100 input frames stay in the line.
  auto render = [&](float value) {
    auto inL = builtin_test::FloatBuffer(std::vector<float>(64, value));
    auto inR = builtin_test::FloatBuffer(std::vector<float>(64, value));
    auto outL = builtin_test::FloatBuffer(std::vector<float>(64, -1.0f));
    auto outR = builtin_test::FloatBuffer(std::vector<float>(64, -1.0f));
    CZEPTBuffer* ins[2] = {inL.get(), inR.get()};
    CZEPTBuffer* outs[2] = {outL.get(), outR.get()};
    p->Process(ins, outs);
    return std::vector<float>(outL->FloatData(), outL->FloatData() + 64);
  };
  for (int block = 0; block < 3; ++block) render(0.5f);
  ASSERT_EQ(render(0.0f)[0], 0.5f);  // the line holds the signal
  for (int block = 0; block < 3; ++block) render(0.5f);

  EXPECT_TRUE(p->Reset());
  EXPECT_EQ(render(0.25f), std::vector<float>(64, 0.0f));
  const std::vector<float> next = render(0.0f);
  EXPECT_EQ(next[35], 0.0f);   // frame 99 after the reset: still the empty line
  EXPECT_EQ(next[36], 0.25f);  // frame 100: the first frame played after it
  p->Release();
  EngineGlobals().sliceLength.store(512);
  if (saved)
    setenv("LV2_PATH", savedPath.c_str(), 1);
  else
    unsetenv("LV2_PATH");
  au::reloadComponents();
}

}  // namespace
