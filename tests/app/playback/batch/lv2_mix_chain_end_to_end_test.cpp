// A document whose mix chain holds a third-party LV2 plug-in from the
// system (MDA Overdrive), bounced by the batch runner through the engine
// glue and the playlist builder, and checked against lv2apply doing the
// same processing on the region's file.
#include <filesystem>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace fs = std::filesystem;
namespace au = platform::audiounit;

namespace {

constexpr const char* kPlugInBinary = "/usr/lib/lv2/mda.lv2/Overdrive.so";
constexpr const char* kPlugInUri = "http://drobilla.net/plugins/mda/Overdrive";
constexpr const char* kPlugInName = "MDA Overdrive";

au::Component findPlugIn() {
  const std::string wanted = kPlugInName;
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name;
    au::ComponentDescription d;
    if (au::getComponentInfo(c, &d, &name) == au::kNoError && name.size() >= wanted.size() &&
        name.compare(name.size() - wanted.size(), std::string::npos, wanted) == 0)
      return c;
  }
  return nullptr;
}

class Lv2MixChainEndToEnd : public batch_test::BatchDocTest {
 protected:
  void SetUp() override {
    if (!fs::exists(kPlugInBinary) || std::system("which lv2apply >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "mda-lv2 or lv2apply is not installed";
    BatchDocTest::SetUp();
    au::Component component = findPlugIn();
    if (!component) GTEST_SKIP() << "the plug-in is not listed";
    au::ComponentDescription description;
    au::getComponentInfo(component, &description, nullptr);
    descriptor_ = std::make_unique<CAudioUnitsDescriptor>(kPlugInName, "MDA", 2, 2, description, component, false);
    CKestinDescriptor* listed = descriptor_.get();
    SetCatalogueBuilder([listed] { return std::vector<CKestinDescriptor*>{listed}; });
    RescanCatalogue();
  }
  void TearDown() override {
    if (!descriptor_) return;
    SetCatalogueBuilder([] { return playback_test::fakeCatalogue(); });
    RescanCatalogue();
    BatchDocTest::TearDown();
  }

  std::unique_ptr<CAudioUnitsDescriptor> descriptor_;
};

TEST_F(Lv2MixChainEndToEnd, MixBounceThroughTheSystemPlugInMatchesLv2apply) {
  ASSERT_GT(SvEngine_GetCatalogueCount(), 0);
  SKestinDescriptor* entry = SvEngine_GetCatalogueEntry(0);
  ASSERT_NE(entry, nullptr);
  const SvPiID id{static_cast<uint32_t>(KestinGetDescriptorUniqueID(entry)), KestinGetDescriptorSubID(entry), 2, 2};
  SvDocData doc;
  fill(doc, {{3 * 44100, 88200}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  auto overdrive = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(overdrive, nullptr);
  SKestinParameter* drive = KestinGetPluginParameter(overdrive->kestinPlugin(), 1);
  ASSERT_EQ(KestinGetParameterCFName(drive), "Drive");
  ASSERT_TRUE(KestinSetParameterValue(drive, 500));  // 0.5 of 0..1
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(overdrive)));

  const std::string source = doc.rgnArray()[0]->audioFilePath();
  const fs::path out = outDir / "overdrive.wav";
  {
    SvBatchList list(nullptr);
    auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
    destination->setFilePath_forDiscImage(out.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
  }
  // lv2apply works in the format of its input: give it 32-bit float.
  const fs::path floatSource = outDir / "source-float.wav";
  ASSERT_EQ(std::system(("sox '" + source + "' -e floating-point -b 32 '" + floatSource.string() + "'").c_str()), 0);
  const fs::path reference = outDir / "reference.wav";
  ASSERT_EQ(std::system(("LV2_PATH=/usr/lib/lv2 lv2apply -c drive 0.5 -i '" + floatSource.string() + "' -o '" +
                         reference.string() +
                         "' " + kPlugInUri + " >/dev/null 2>&1")
                            .c_str()),
            0);
  EXPECT_EQ(batch_test::soxFacts(out).frames, 3 * 44100);
  auto differenceOf = [&](const std::string& a, const std::string& b) {
    const std::string stat =
        batch_test::runAndRead("sox -m -v 1 '" + a + "' -v -1 '" + b + "' -n stat 2>&1");
    const auto at = stat.find("Maximum amplitude:");
    return at == std::string::npos ? -1.0 : std::stod(stat.substr(at + 18));
  };
  EXPECT_GT(differenceOf(reference.string(), source), 0.01) << "the plug-in must change the sound";
  const double worst = differenceOf(out.string(), reference.string());
  EXPECT_GE(worst, 0.0);
  EXPECT_LE(worst * 32768.0, 1.0) << "largest difference from lv2apply, in 16-bit steps";
}

}  // namespace
