// Richtane (direction mixer) on a document's mix, made through the
// program's registration and the real built-in loader, its input switched
// to mid/side: the document is stored as its dictionary, read back and
// bounced by the batch runner. The bounce must be the mid/side decode of
// the source with a factor 0.5, as sox's remix makes it.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/modulation-pitch/mid_side_direction_shell.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/support/sound_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kRichtane = CMidSideDirectionShell::kPlugInId;

int RunCommand(const std::string& command) {
    std::string text;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    const int status = pclose(pipe);
    if (status != 0) ADD_FAILURE() << command << "\n" << text;
    return status;
}

class ImagingBounce : public batch_test::BatchDocTest {
protected:
    void SetUp() override {
        SvEngine_SetBuiltInFamilies({[] { return RegisterModulationPlugIns(&CPlugTab::RegisterFactory); }});
        BatchDocTest::SetUp();
        SetCatalogueBuilder(nullptr);
        SetCatalogueSources(kBuiltInPlugIns);
        RescanCatalogue();
    }
    void TearDown() override {
        SvEngine_SetBuiltInFamilies({});
        SetCatalogueBuilder([] { return playback_test::fakeCatalogue(); });
        RescanCatalogue();
        BatchDocTest::TearDown();
    }
};

TEST_F(ImagingBounce, DirectionMixerOnTheMixDecodesMidSideAsSoxDoes) {
    bool listed = false;
    for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i)
        listed = listed || KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(i)) == kRichtane;
    EXPECT_TRUE(listed) << "the direction mixer is in the catalogue";

    SvDocData doc;
    fill(doc, {{44100, 0}});
    SvPluginChainOwner& mixChain = SvPluginChainRegistry::shared().mixChain(doc);
    const SvPiID piId{kRichtane, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto mixer = SvPluginInstance::piWithID(&piId, &mixChain);
    ASSERT_NE(mixer, nullptr);
    // "Input" step 1: "MS".
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(mixer->kestinPlugin(), CMidSideDirectionShell::kInput), 1));
    ASSERT_TRUE(mixChain.addPluginAtEnd(std::move(mixer)));

    const auto stored = doc.docDataSaverDict(false);
    ASSERT_TRUE(stored.has_value());
    SvDocData reopened;
    bool problem = false;
    ASSERT_TRUE(reopened.setDataWithDocDict(&*stored, &problem));
    EXPECT_FALSE(problem);
    ASSERT_EQ(SvPluginChainRegistry::shared().mixChain(reopened).instances().size(), 1u);

    const fs::path source = reopened.rgnArray()[0]->audioFilePath();
    const fs::path out = outDir / "direction.wav";
    {
        SvBatchList list(nullptr);
        auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
        destination->setFilePath_forDiscImage(out.string());
        list.addElement(SvBatchElem::fromMix(&reopened, kSvBatchBounceMix, std::move(destination)));
        list.runAllCalculations();
        ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
    }
    // left = (M + S) / 2, right = (M - S) / 2 with M, S the source's channels.
    const fs::path expectedPath = outDir / "expected.wav";
    ASSERT_EQ(RunCommand("sox '" + source.string() + "' -e floating-point -b 32 '" + expectedPath.string() +
                         "' remix -m 1v0.5,2v0.5 1v0.5,2v-0.5"),
              0);

    SF_INFO outInfo, expectedInfo;
    const std::vector<float> bounced = sound_file::ReadInterleaved(out, outInfo);
    const std::vector<float> expected = sound_file::ReadInterleaved(expectedPath, expectedInfo);
    ASSERT_EQ(outInfo.channels, 2);
    ASSERT_EQ(expectedInfo.channels, 2);
    ASSERT_GE(outInfo.frames, expectedInfo.frames);
    double largest = 0.0, energy = 0.0;
    for (size_t i = 0; i < expected.size(); ++i) {
        largest = std::max(largest, std::fabs(double(bounced[i]) - expected[i]));
        energy += double(expected[i]) * expected[i];
    }
    EXPECT_GT(energy, 100.0) << "the source carries sound";
    // 24-bit output: one step is 2^-23.
    EXPECT_LE(largest * 8388608.0, 4.0) << "largest difference, in 24-bit steps";
}

}  // namespace
