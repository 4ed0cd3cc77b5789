// The built-in plug-in table's look-ups and the start-up scan that turns
// usable rows into descriptors.
#include <gtest/gtest.h>

#include "engine/catalogue.h"
#include "engine/plugins/loader.h"
#include "platform/foundation/run_loop.h"
#include "tests/engine/plugins/builtin_fixture.h"

namespace {

using builtin_test::MakeGain;
using builtin_test::TestTable;

TEST(PlugTab, LooksUpRowsByPlugInIDAndVariant) {
  ASSERT_EQ(CPlugTab::GetTableSize(), 72);
  const struct {
    int32_t id;
    int32_t row;
  } cases[] = {
      {152, 27},  // the plain phaser row, not its variant
      {34, 70},   // the variant number finds the variant row
      {0, 71},    // every plain row has variant 0; the search starts at the end
      {254, 0}, {248, 71}, {264, 69}, {183, 35},
      {200, -1}, {35, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CPlugTab::IndexOfID(c.id), c.row) << c.id;
  EXPECT_EQ(CPlugTab::GetPlugInID(70), 152);
  EXPECT_EQ(CPlugTab::GetVariant(70), 34);
  EXPECT_EQ(CPlugTab::CreateByID(200), nullptr);
  EXPECT_STREQ(CPlugTab::GetVersionText(), "DSPlib version 393.8");
  EXPECT_STREQ(CPlugTab::GetToolkitVersionText(), "Tavora2 2.20 May 15 2008 / 10:57:53");
}

TEST(PlugTab, FactoriesRegisterByIDAndARowWithoutOneMakesNothing) {
  EXPECT_EQ(CPlugTab::CreateByID(183), nullptr);
  EXPECT_FALSE(CPlugTab::RegisterFactory(200, 0, MakeGain));
  ASSERT_TRUE(CPlugTab::RegisterFactory(183, 0, MakeGain));
  std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(183));
  ASSERT_NE(shell, nullptr);
  EXPECT_STREQ(shell->GetLongName(), "Stereo Gain");
  CPlugTab::ClearFactories();
  EXPECT_EQ(CPlugTab::CreateByID(183), nullptr);
  // Without factories the library lists nothing.
  CKestinLoaderList registry;
  CDSPLibLoader loader(&registry);
  EXPECT_EQ(registry.GetDescriptorCount(), 0);
}

// Configurations by layout code of bus 0: mono 1, stereo 2, quad 3.
const TChannelConfiguration kMonoToStereo{1, 1, {1}, 1, {2}};
const TChannelConfiguration kQuad{2, 1, {3}, 1, {3}};
const TChannelConfiguration kStereo{3, 1, {2}, 1, {2}};
const TChannelConfiguration kMono{4, 1, {1}, 1, {1}};
const TChannelConfiguration kNoOutput{5, 1, {2}, 0, {}};
const TChannelConfiguration* const kOnlyMonoToStereo[] = {&kMonoToStereo, nullptr};
const TChannelConfiguration* const kStereoThird[] = {&kMonoToStereo, &kNoOutput, &kStereo, &kMono, &kQuad, nullptr};

CPlugInShell* MakeMonoToStereo(int32_t variant) { return new CTestShell({}, variant, kOnlyMonoToStereo); }
CPlugInShell* MakeStereoThird(int32_t variant) { return new CTestShell({}, variant, kStereoThird); }

TEST_F(TestTable, ScanKeepsRowsWithAMatchingConfigurationInTableOrder) {
  UseRows({{MakeGain, 183, 0}, {MakeMonoToStereo, 160, 0}, {nullptr, 170, 0}, {MakeStereoThird, 152, 34}});
  CDSPLibPlugList list;
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetRecord(2), nullptr);
  const TPlugInfo* gain = list.GetRecord(0);
  EXPECT_EQ(gain->id, 183);
  EXPECT_EQ(gain->longName, "Stereo Gain");
  EXPECT_EQ(gain->category, "Utility");
  EXPECT_EQ(gain->flags, 10);
  EXPECT_GE(gain->stereoConfig, 0);
  const TPlugInfo* variant = list.GetRecord(1);
  EXPECT_EQ(variant->id, 34);  // a variant row is known by its variant number
  EXPECT_EQ(variant->stereoConfig, 2);
  EXPECT_EQ(variant->monoConfig, 3);
}

TEST_F(TestTable, DescriptorsCarryTheNameIdentityAndConfiguration) {
  UseRows({{MakeGain, 183, 0}, {MakeStereoThird, 152, 34}});
  CKestinLoaderList registry;
  CDSPLibLoader loader(&registry);
  EXPECT_EQ(loader.GetType(), 21);
  EXPECT_EQ(loader.GetCFName(), "DSPlib plugin loader");
  // Each has a stereo and a mono layout, side by side.
  ASSERT_EQ(registry.GetDescriptorCount(), 4);
  auto* gain = dynamic_cast<CDSPLibDescriptor*>(registry.GetDescriptor(0));
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->GetCFName(), "Senvola:Utility:Stereo Gain");
  char shortName[16];
  EXPECT_STREQ(gain->GetShortName(shortName, sizeof shortName), "Gain");
  EXPECT_EQ(gain->NumIns(), 2);
  EXPECT_EQ(gain->NumOuts(), 2);
  EXPECT_EQ(gain->UniqueID(), 183);
  EXPECT_EQ(gain->SubID(), 0x62727374);  // 'brst'
  EXPECT_EQ(gain->GetDataLength(), 0);
  EXPECT_TRUE(gain->IsBuiltIn());

  auto* variant = dynamic_cast<CDSPLibDescriptor*>(registry.GetDescriptor(2));
  EXPECT_EQ(variant->UniqueID(), 34);
  EXPECT_EQ(variant->GetConfigurationIndex(), 2);
  // Creating it creates the variant.
  std::unique_ptr<CZEPTPlugInProcessor, void (*)(CZEPTPlugInProcessor*)> node(
      variant->CreateInstance(0), [](CZEPTPlugInProcessor* p) { p->Release(); });
  auto* builtIn = dynamic_cast<CZEPTDSPLibProcessor*>(node.get());
  ASSERT_NE(builtIn, nullptr);
  ASSERT_NE(builtIn->Instance()->Shell(), nullptr);
  EXPECT_EQ(builtIn->Instance()->Shell()->GetVariant(), 34);

  // Its mono layout beside it: one channel in and out, the mono
  // configuration selected when it is prepared.
  auto* mono = dynamic_cast<CDSPLibDescriptor*>(registry.GetDescriptor(3));
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->UniqueID(), 34);
  EXPECT_EQ(mono->NumIns(), 1);
  EXPECT_EQ(mono->NumOuts(), 1);
  EXPECT_EQ(mono->GetConfigurationIndex(), 3);
  std::unique_ptr<CZEPTPlugInProcessor, void (*)(CZEPTPlugInProcessor*)> monoNode(
      mono->CreateInstance(0), [](CZEPTPlugInProcessor* p) { p->Release(); });
  EXPECT_EQ(monoNode->InputCount(), 1);
  EXPECT_EQ(monoNode->OutputCount(), 1);
  ASSERT_EQ(monoNode->Prepare(), 1);
  EXPECT_EQ(dynamic_cast<CZEPTDSPLibProcessor*>(monoNode.get())->Instance()->Shell()->GetSelectedConfiguration(), 3);
  // The catalogue keeps both layouts in one entry.
  std::vector<CKestinDescriptor*> all;
  for (int32_t i = 0; i < registry.GetDescriptorCount(); ++i) all.push_back(registry.GetDescriptor(i));
  const auto entries = GroupCatalogueEntries(all);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].cells[3], 2);
  EXPECT_EQ(entries[1].cells[0], 3);
}

// The toolkit is started by the first live list and stopped with the last.
int g_starts = 0, g_stops = 0, g_pulses = 0;
bool g_startSucceeds = true;

TEST_F(TestTable, ToolkitStartsOnceWithItsPulseAndAFailedStartListsNothing) {
  UseRows({{MakeGain, 183, 0}});
  platform::foundation::ManualRunLoop loop;
  platform::foundation::setMainRunLoop(&loop);
  g_starts = g_stops = g_pulses = 0;
  SetToolkitSeam({[](const char* name) {
                    EXPECT_STREQ(name, "Senvola");
                    ++g_starts;
                    return g_startSucceeds;
                  },
                  [] { ++g_stops; }, [] { ++g_pulses; }});
  {
    auto first = std::make_unique<CDSPLibPlugList>();
    CDSPLibPlugList second;
    EXPECT_EQ(g_starts, 1);
    EXPECT_TRUE(ToolkitStarted());
    loop.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(g_pulses, 3);  // at 0, 50 and 100 ms
    first.reset();
    EXPECT_EQ(g_stops, 0);
  }
  EXPECT_EQ(g_stops, 1);
  EXPECT_FALSE(ToolkitStarted());
  loop.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(g_pulses, 3);  // the pulse stopped with the toolkit

  g_startSucceeds = false;
  {
    CDSPLibPlugList list;
    EXPECT_EQ(list.GetCount(), 0);
  }
  g_startSucceeds = true;
  SetToolkitSeam({});
  platform::foundation::setMainRunLoop(nullptr);
}

}  // namespace
