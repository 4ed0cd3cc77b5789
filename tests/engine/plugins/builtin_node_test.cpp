// Built-in plug-in instances, their parameter faders and the host node:
// preparation, processing through the plug-in, settings, the host answers
// and the idle scheduler.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/plugins/host_tables.h"
#include "engine/plugins/loader.h"
#include "platform/foundation/property_list.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/numeric_controllers.h"
#include "tests/engine/plugins/builtin_fixture.h"

namespace {

using builtin_test::FloatBuffer;
using builtin_test::MakeGain;
using builtin_test::TestTable;

TEST(DSPLibInstance, WithoutAPlugInEveryOperationAnswersItsDefault) {
  CDSPLibInstance instance(200);  // no row has this ID
  EXPECT_EQ(instance.Shell(), nullptr);
  EXPECT_FALSE(instance.Prepare(0));
  EXPECT_FALSE(instance.Reset());
  EXPECT_FALSE(instance.SetSampleRate(48000.0f));
  EXPECT_EQ(instance.GetParameterCount(), 0);
  EXPECT_EQ(instance.GetParameterName(1), nullptr);
  EXPECT_TRUE(instance.IsParameterHidden(1));
  EXPECT_TRUE(instance.OpenEditor(nullptr, 0));
  EXPECT_TRUE(instance.CloseEditor());
  EXPECT_EQ(instance.ExportSetting(nullptr), 0);
  EXPECT_FALSE(instance.IsSettingModified());
}

class BuiltInNode : public TestTable {
 protected:
  void SetUp() override {
    UseRows({{MakeGain, 183, 0}});
    loader_ = std::make_unique<CDSPLibLoader>(&registry_);
    descriptor_ = dynamic_cast<CDSPLibDescriptor*>(registry_.GetDescriptor(0));
    ASSERT_NE(descriptor_, nullptr);
  }
  void TearDown() override {
    loader_.reset();
    TestTable::TearDown();
  }
  CZEPTDSPLibProcessor* NewNode(CIdleScheduler* scheduler = nullptr) {
    return new CZEPTDSPLibProcessor(new CDSPLibInstance(descriptor_->UniqueID()), descriptor_, scheduler);
  }

  CKestinLoaderList registry_;
  std::unique_ptr<CDSPLibLoader> loader_;
  CDSPLibDescriptor* descriptor_ = nullptr;
};

// The mono layout's node: one channel in, the left gain on it, one out.
TEST_F(BuiltInNode, AMonoNodeProcessesItsOneChannel) {
  auto* mono = dynamic_cast<CDSPLibDescriptor*>(registry_.GetDescriptor(1));
  ASSERT_NE(mono, nullptr);
  ASSERT_EQ(mono->NumIns(), 1);
  auto* node = new CZEPTDSPLibProcessor(new CDSPLibInstance(mono->UniqueID()), mono);
  ASSERT_EQ(node->Prepare(), 1);
  ASSERT_EQ(node->InputCount(), 1);
  ASSERT_EQ(node->OutputCount(), 1);
  node->Parameter(1)->SetValue(18, true);  // -6 dB
  EngineGlobals().sliceLength.store(64);
  std::vector<float> samples(64);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.1f * static_cast<float>(i)) * 0.5f;
  auto in = FloatBuffer(samples);
  auto out = FloatBuffer(std::vector<float>(64));
  CZEPTBuffer* ins[1] = {in.get()};
  CZEPTBuffer* outs[1] = {out.get()};
  node->Process(ins, outs);
  const float gain = std::pow(10.0f, -6.0f / 20.0f);
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(out->FloatData()[i], samples[i] * gain, 1e-6f) << i;
  node->Release();
  EngineGlobals().sliceLength.store(512);
}

TEST_F(BuiltInNode, InstanceStartsAt44100AndPrepareNeedsAConfiguration) {
  CDSPLibInstance instance(183);
  ASSERT_NE(instance.Shell(), nullptr);
  EXPECT_EQ(instance.SampleRate(), 44100.0f);
  EXPECT_EQ(instance.Shell()->GetSampleRate(), 44100.0f);
  EXPECT_EQ(instance.Shell()->GetTempo(), 120.0f);
  EXPECT_FALSE(instance.Prepare(-1));
  EXPECT_FALSE(instance.Shell()->IsInitialised());
  EXPECT_FALSE(instance.Prepare(descriptor_->GetConfigurationIndex()));  // no host: Init refuses
}

TEST_F(BuiltInNode, PreparedNodeExposesSteppedControllersAndProcessesThroughThePlugIn) {
  CZEPTDSPLibProcessor* node = NewNode();
  ASSERT_EQ(node->Prepare(), 1);
  EXPECT_EQ(node->Prepare(), 1);  // the net prepares its chains again
  // Bypass, then one fader per controller 1..count-1 with steps.
  ASSERT_EQ(node->ParameterCount(), 4);
  CZEPTFader* left = node->Parameter(1);
  EXPECT_EQ(left->GetCFName(), "Left Gain");
  char unit[16];
  left->GetUnit(unit, sizeof unit);
  EXPECT_STREQ(unit, "dB");
  EXPECT_EQ(left->GetMaximum(), 48);
  EXPECT_EQ(left->GetValue(), 24);  // 0 dB on a -24..24 dB scale of 48 steps
  EXPECT_EQ(node->Parameter(3)->GetMaximum(), 1);  // the mute switch

  left->SetValue(18, true);  // -6 dB
  EXPECT_EQ(left->GetValue(), 18);
  EXPECT_TRUE(node->SettingsChanged());

  SEngineGlobals& g = EngineGlobals();
  g.sliceLength.store(64);
  std::vector<float> samples(64);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.1f * static_cast<float>(i)) * 0.5f;
  auto inL = FloatBuffer(samples), inR = FloatBuffer(samples);
  auto outL = FloatBuffer(std::vector<float>(64)), outR = FloatBuffer(std::vector<float>(64));
  CZEPTBuffer* ins[2] = {inL.get(), inR.get()};
  CZEPTBuffer* outs[2] = {outL.get(), outR.get()};
  node->Process(ins, outs);
  const float leftGain = std::pow(10.0f, (-24.0f + node->Parameter(1)->GetValue()) / 20.0f);
  const float rightGain = std::pow(10.0f, (-24.0f + node->Parameter(2)->GetValue()) / 20.0f);
  for (size_t i = 0; i < samples.size(); ++i) {
    ASSERT_NEAR(outL->FloatData()[i], samples[i] * leftGain, 1e-6f) << i;
    ASSERT_NEAR(outR->FloatData()[i], samples[i] * rightGain, 1e-6f) << i;
  }

  // A placeholder input keeps the plug-in from running.
  std::fill_n(outL->FloatBase(), 64, 7.0f);
  inR->view.type = kBufferVirtual;
  node->Process(ins, outs);
  EXPECT_EQ(outL->FloatBase()[0], 7.0f);
  node->Release();
}

TEST_F(BuiltInNode, SettingsImportAlsoFromAPropertyListDataEntry) {
  CZEPTDSPLibProcessor* source = NewNode();
  ASSERT_EQ(source->Prepare(), 1);
  source->Parameter(1)->SetValue(30, true);
  std::vector<uint8_t> setting(static_cast<size_t>(source->ExportSetting(nullptr)));
  ASSERT_FALSE(setting.empty());
  ASSERT_EQ(source->ExportSetting(setting.data()), static_cast<int32_t>(setting.size()));
  EXPECT_FALSE(source->SettingsChanged());  // exporting into a buffer clears the mark
  EXPECT_TRUE(source->AcceptsSetting(setting.data(), static_cast<int32_t>(setting.size())));

  namespace pf = platform::foundation;
  const auto xml = pf::toXmlPropertyList(pf::PropertyList(pf::PlistDictionary{{"data", pf::PropertyList(setting)}}));
  ASSERT_TRUE(xml);
  const struct {
    const char* name;
    std::string bytes;
    bool imported;
  } cases[] = {
      {"raw setting", std::string(setting.begin(), setting.end()), true},
      {"dictionary with data", *xml, true},
      {"dictionary without data", *pf::toXmlPropertyList(pf::PropertyList(pf::PlistDictionary{{"x", 1}})), false},
      {"damaged bytes", "<?xml garbage", false},
  };
  // The application stores and loads the plug-in's state as its setting data.
  EXPECT_EQ(KestinGetPluginSettingData(reinterpret_cast<SKestinPlugin*>(static_cast<CZEPTPlugInProcessor*>(source)),
                                       nullptr),
            static_cast<int32_t>(setting.size()));
  for (const auto& c : cases) {
    CZEPTDSPLibProcessor* target = NewNode();
    ASSERT_EQ(target->Prepare(), 1);
    EXPECT_EQ(target->SetSettingData(c.bytes.data(), static_cast<int32_t>(c.bytes.size())), c.imported ? 1 : 0)
        << c.name;
    EXPECT_EQ(target->Parameter(1)->GetValue(), c.imported ? 30 : 24) << c.name;
    target->Release();
  }
  source->Release();
}

TEST_F(BuiltInNode, HostAnswersNamesParameterChangesAndFileDialogs) {
  CZEPTDSPLibProcessor* node = NewNode();
  CHost* host = node;
  EXPECT_STREQ(host->GetHostName(), "<no name>");
  static std::vector<std::pair<int32_t, void*>> changes;
  changes.clear();
  KestinSetParameterCallback([](int32_t index, void* owner) { changes.emplace_back(index, owner); });
  int owner = 0;
  node->SetOwner(&owner);
  host->Notify(2, 5);
  KestinSetParameterCallback(nullptr);
  host->Notify(3, 5);  // nothing without a hook
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_pair(int32_t{2}, static_cast<void*>(&owner)));

  EXPECT_EQ(host->RunFileDialog(0, 0, "Load audio file", 1, 2, nullptr), -1);  // no hook
  static const char* lastExtension = nullptr;
  KestinSetFileDialogCallback([](const char*, const uint32_t*, const char* const* extensions, std::filesystem::path*,
                                 int32_t, int32_t, const std::filesystem::path*) {
    lastExtension = extensions ? extensions[0] : "none";
    return 7;
  });
  EXPECT_EQ(host->RunFileDialog(0, 0, "Please locate the impulse", 1, 2, nullptr), 7);
  EXPECT_STREQ(lastExtension, "aiff");
  KestinSetFileDialogCallback(nullptr);
  node->Release();
}

// Controllers: a plain one, one without steps and a fixed one.
CPlugInShell* MakeThreeControllers(int32_t variant) {
  return new CTestShell(
      [](CTestShell& shell) {
        shell.AddController(new CCTRLLinear("Plain", "Plain", "", 0.0f, 10.0f, 10, &shell, 1, "%f", 0));
        shell.AddController(new CCTRLLinear("Stepless", "Step", "", 0.0f, 1.0f, 0, &shell, 1, "%f", 0));
        auto* fixed = new CCTRLLinear("Fixed", "Fixed", "", 0.0f, 10.0f, 10, &shell, 1, "%f", 0);
        fixed->AddStateFlags(kCtrlFixed);
        shell.AddController(fixed);
        shell.SetDefaults({0.0, 2.0, 0.0, 3.0});
        shell.ResetParameters(0);
      },
      variant);
}

TEST_F(TestTable, ControllersWithoutStepsGetNoFaderAndFixedOnesKeepTheirStep) {
  UseRows({{MakeThreeControllers, 183, 0}});
  CKestinLoaderList registry;
  CDSPLibLoader loader(&registry);
  auto* descriptor = dynamic_cast<CDSPLibDescriptor*>(registry.GetDescriptor(0));
  ASSERT_NE(descriptor, nullptr);
  auto* node = new CZEPTDSPLibProcessor(new CDSPLibInstance(183), descriptor);
  ASSERT_EQ(node->Prepare(), 1);
  ASSERT_EQ(node->ParameterCount(), 3);  // Bypass, Plain and Fixed
  EXPECT_EQ(node->Parameter(1)->GetCFName(), "Plain");
  CZEPTFader* fixed = node->Parameter(2);
  ASSERT_EQ(fixed->GetCFName(), "Fixed");
  EXPECT_EQ(fixed->GetValue(), 3);
  fixed->SetValue(7, true);
  EXPECT_EQ(fixed->GetValue(), 3);
  node->Parameter(1)->SetValue(7, true);
  EXPECT_EQ(node->Parameter(1)->GetValue(), 7);
  node->Release();
}

TEST(HostTables, SpeakerAnglesChannelRolesAndFileFilters) {
  const struct {
    long layout, channel;
    float angle;
    int32_t role;
  } cases[] = {
      {1, 0, 0, 0},         {2, 0, -30, 0},     {2, 1, 30, 1},      {3, 2, -135, 4},  {4, 3, 180, 6},
      {5, 5, 1000, 8},      {6, 5, 180, 6},     {7, 4, -70, 2},     {8, 4, -22.5f, 9}, {8, 7, 1000, 8},
      {2, 5, 1000, 0},      {0, 0, 1000, 0},    {9, 0, 1000, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpeakerAngle(c.layout, c.channel), c.angle) << c.layout << "/" << c.channel;
    EXPECT_EQ(ChannelRole(c.layout, c.channel), c.role) << c.layout << "/" << c.channel;
  }
  EXPECT_STREQ(FileFilterForPrompt("Load spectrum from setting file...").extensions[0], "pst");
  EXPECT_EQ(FileFilterForPrompt("Load audio file").types[2], 0u);
  EXPECT_STREQ(FileFilterForPrompt("Load Impulse Response").extensions[9], "cvir");
  EXPECT_EQ(FileFilterForPrompt("Open something").types, nullptr);
}

TEST(HostTables, TimeInfoAt120Bpm) {
  // At 44100 Hz and 120 bpm a tick is 44100 x 60 / (120 x 15360) = 1.435546875 samples.
  const double tick = 44100.0 * 60.0 / (120.0 * 15360.0);
  const struct {
    int32_t position;
  } cases[] = {{0}, {1}, {1000}, {44100}, {1234567}};
  for (const auto& c : cases) {
    const STimeInfo info = ComputeTimeInfo(44100.0, 120.0f, c.position);
    EXPECT_EQ(info.milliBpm, 120000);
    EXPECT_EQ(info.numerator, 4);
    EXPECT_EQ(info.denominator, 4);
    EXPECT_EQ(info.ticksPerQuarter, 15360);
    const double r = std::fmod(static_cast<double>(c.position), tick);
    EXPECT_NEAR(info.tickStart, std::floor(c.position - r + 0.5), 1.0) << c.position;
    EXPECT_NEAR(info.samplesToTick, r == 0 ? 0 : std::floor(tick - r + 0.5), 1.0) << c.position;
  }
  EXPECT_EQ(ComputeTimeInfo(44100.0, 120.0f, 0).samplesToTick, 0);  // exactly on a tick
  EXPECT_EQ(ComputeTimeInfo(44100.0, 119.9996f, 0).milliBpm, 120000);
}

// A clock that only moves when slept on or when a client's idle call takes time.
struct FakeClock : CIdleScheduler::Clock {
  uint64_t now = 1000000;
  uint64_t NowMicros() override { return now; }
  void SleepMicros(uint64_t micros) override { now += micros; }
};

struct Client : CIdleClient {
  FakeClock* clock;
  uint64_t cost;
  std::vector<int>* order;
  int id;
  Client(FakeClock* c, uint64_t cost, std::vector<int>* order, int id) : clock(c), cost(cost), order(order), id(id) {}
  void Idle() override {
    order->push_back(id);
    clock->now += cost;
  }
};

TEST(IdleScheduler, ServesLeastRecentFirstOncePer100MsWithinAbout10Ms) {
  FakeClock clock;
  CIdleScheduler scheduler(&clock);
  std::vector<int> order;
  Client a(&clock, 4000, &order, 1), b(&clock, 4000, &order, 2), c(&clock, 4000, &order, 3), idle(&clock, 0, &order, 4);
  for (Client* x : {&a, &b, &c}) {
    scheduler.Add(x);
    scheduler.Enable(x, true);
  }
  scheduler.Add(&idle);  // never enabled: stamped as served without a call
  // First wake: 4 + 4 ms are within the budget, the third call ends it at 12 ms.
  EXPECT_EQ(scheduler.Wake(), 3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // The disabled client is now the least recently served: stamped, not called.
  order.clear();
  EXPECT_EQ(scheduler.Wake(), 3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_GT(scheduler.LastIdle(&idle), 0u);

  // A client that is processing is stamped without a call and stays held.
  order.clear();
  scheduler.ClaimForProcessing(&a);
  EXPECT_EQ(scheduler.Wake(), 2);
  EXPECT_EQ(order, (std::vector<int>{2, 3}));
  EXPECT_FALSE(scheduler.Wake() > 0 && order.back() == 1);  // still held: never called
  scheduler.Release(&a);
  for (Client* x : {&a, &b, &c, &idle}) scheduler.Remove(x);
  EXPECT_FALSE(scheduler.Contains(&a));
  EXPECT_EQ(scheduler.Wake(), 0);
}

TEST(IdleScheduler, AClientServedWithinTheLast100MsWaits) {
  FakeClock clock;
  CIdleScheduler scheduler(&clock);
  std::vector<int> order;
  Client a(&clock, 0, &order, 1);
  scheduler.Add(&a);
  scheduler.Enable(&a, true);
  EXPECT_EQ(scheduler.Wake(), 1);
  EXPECT_EQ(scheduler.LastIdle(&a), 1100000u);
  EXPECT_EQ(scheduler.Wake(), 1);  // exactly 100 ms later
  clock.now -= 1;                  // pretend the next wake comes 1 us early
  EXPECT_EQ(scheduler.Wake(), 0);
  scheduler.Remove(&a);
}

}  // namespace
