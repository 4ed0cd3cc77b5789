// The catalogue over the real loaders: built-in rows in table order, then
// third-party units; entries, lookups and rescans.
#include <gtest/gtest.h>

#include "engine/catalogue.h"
#include "engine/plugins/loader.h"
#include "tests/engine/plugins/builtin_fixture.h"

namespace {

using builtin_test::MakeGain;
using builtin_test::TestTable;

// Most engine tests run without third-party units: the cache would scan the
// machine's plug-ins. The tests that want units ask for them.
const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  return true;
}();

struct Plain : CKestinPlugInDescriptor {
  Plain(int32_t id, int32_t ins, int32_t outs) {
    SetUniqueID(id);
    SetSubID(FourCC("brst"));
    SetNumIns(ins);
    SetNumOuts(outs);
  }
  CZEPTPlugInProcessor* CreateInstance(int32_t) override { return nullptr; }
};

TEST(Catalogue, GroupsOnlyNeighboursAndLooksUpStereoFirst) {
  Plain mono(300, 1, 1), stereo(300, 2, 2), other(301, 2, 2), monoToStereo(302, 1, 2), stereoToMono(302, 2, 1),
      surround(303, 6, 6);
  const struct {
    const char* name;
    std::vector<CKestinDescriptor*> registry;
    std::vector<CKestinDescriptor*> yields;
  } cases[] = {
      {"mono and stereo together", {&mono, &stereo}, {&stereo}},
      {"separated by another", {&mono, &other, &stereo}, {&mono, &other, &stereo}},
      {"only 1 in 2 out, then 2 in 1 out", {&monoToStereo, &stereoToMono}, {&monoToStereo}},
      {"counts beyond two fill no cell", {&surround}, {nullptr}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SetCatalogueBuilder([&] { return c.registry; });
    ASSERT_EQ(StartCatalogue(), static_cast<int32_t>(c.yields.size())) << c.name;
    for (size_t i = 0; i < c.yields.size(); ++i)
      EXPECT_EQ(CatalogueDescriptor(static_cast<int32_t>(i)), c.yields[i]) << c.name << " " << i;
    EXPECT_EQ(CatalogueDescriptor(static_cast<int32_t>(c.yields.size())), nullptr) << c.name;
    EXPECT_EQ(CatalogueDescriptor(-1), nullptr) << c.name;
    EndCatalogue();
  }
  SetCatalogueBuilder(nullptr);
}

TEST_F(TestTable, StartBuildsTheBuiltInLibraryAndRescanRebuildsIt) {
  UseRows({{MakeGain, 183, 0}, {nullptr, 254, 0}, {MakeGain, 152, 34}});
  EXPECT_EQ(StartCatalogue(), 2);
  EXPECT_EQ(StartCatalogue(), 1);  // a second start answers the previous count
  EndCatalogue();
  CKestinDescriptor* first = CatalogueDescriptor(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCFName(), "Senvola:Utility:Stereo Gain");
  EXPECT_EQ(first->UniqueID(), 183);
  EXPECT_EQ(CatalogueDescriptor(1)->UniqueID(), 34);
  EXPECT_FALSE(StartThirdPartyUnits());  // the sources leave them out
  RescanCatalogue();
  RescanCatalogue();
  EXPECT_EQ(CatalogueEntryCount(), 2);
  EXPECT_FALSE(ThirdPartyUnitsStarted());
  EndCatalogue();
  EXPECT_FALSE(CatalogueExists());
  EXPECT_EQ(CatalogueEntryCount(), 0);
}

}  // namespace
