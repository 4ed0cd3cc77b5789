// The modulation family in a document: Quenta (phaser) on a region and
// Vorquen (rotary cabinet) on the mix, made through the program's
// registration and the real built-in loader; the document is stored as its
// dictionary, read back into new document data and bounced by the batch
// runner. The bounce must equal the source run offline through the two
// shells with the same settings.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/modulation-pitch/phaser_shell.h"
#include "plugins/modulation-pitch/rotary_speaker_shell.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/plugin-framework/test_host.h"
#include "tests/support/sound_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kQuenta = 152;
constexpr int32_t kVorquen = 230;
// Steps: "Rate LFO 1" 30 (0.6 Hz), "Order" 2 (6 stages), "Sweep Floor" 30,
// "Sweep Ceiling" 80, "Output Mix" 90 (+80 %).
const std::pair<int32_t, uint32_t> kPhaserSteps[] = {{1, 30}, {7, 2}, {5, 30}, {6, 80}, {10, 90}};
// "Rotor Speed" "Tremolo", "Cabinet Type" "Proline", "Mic Angle" 60.
const std::pair<int32_t, uint32_t> kRotarySteps[] = {{1, 2}, {2, 1}, {8, 6}};

template <typename Shell>
std::unique_ptr<Shell> Offline(CTestHost& host, const std::pair<int32_t, uint32_t>* steps, size_t count) {
    auto shell = std::unique_ptr<Shell>(dynamic_cast<Shell*>(CPlugTab::CreateByID(Shell::kPlugInId)));
    if (!shell) return shell;
    shell->SetSampleRate(44100.0f);
    shell->SetHost(&host);
    EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
    EXPECT_EQ(shell->Init(), 0);
    for (size_t i = 0; i < count; ++i) shell->SetParameterStep(steps[i].first, steps[i].second, kReasonUser);
    // As in the engine: a bounce resets the chain first, so the changes
    // reach the DSP before the first block and its levels start there.
    shell->Reset();
    return shell;
}

void RunInPlace(CPlugInShell& shell, std::vector<float>& left, std::vector<float>& right) {
    for (size_t at = 0; at < left.size(); at += 512) {
        const int32_t n = static_cast<int32_t>(std::min<size_t>(512, left.size() - at));
        std::vector<float> inL(left.begin() + at, left.begin() + at + n), inR(right.begin() + at, right.begin() + at + n);
        float* ins[] = {inL.data(), inR.data()};
        float* outs[] = {left.data() + at, right.data() + at};
        TBufferList list{static_cast<int32_t>(at), n, ins, outs};
        shell.Process(list);
    }
}

class ModulationBounce : public batch_test::BatchDocTest {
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

    std::unique_ptr<SvPluginInstance> Made(int32_t id, SvPluginChainOwner& chain,
                                           const std::pair<int32_t, uint32_t>* steps, size_t count) {
        const SvPiID piId{id, CDSPLibDescriptor::kMakerCode, 2, 2};
        auto pi = SvPluginInstance::piWithID(&piId, &chain);
        EXPECT_NE(pi, nullptr) << id;
        if (!pi) return pi;
        for (size_t i = 0; i < count; ++i)
            EXPECT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(pi->kestinPlugin(), steps[i].first),
                                                steps[i].second));
        return pi;
    }
};

TEST_F(ModulationBounce, PhaserOnARegionAndRotaryOnTheMixBounceAsTheShellsRunOffline) {
    for (int32_t id : {kQuenta, kVorquen}) {
        bool listed = false;
        for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i)
            listed = listed || KestinGetDescriptorUniqueID(SvEngine_GetCatalogueEntry(i)) == id;
        EXPECT_TRUE(listed) << id << " is in the catalogue";
    }

    SvDocData doc;
    fill(doc, {{44100, 0}});
    SvRegion& region = *doc.rgnArray()[0];
    SvPluginChainOwner& regionChain = SvPluginChainRegistry::shared().regionChain(region);
    auto phaser = Made(kQuenta, regionChain, kPhaserSteps, std::size(kPhaserSteps));
    ASSERT_NE(phaser, nullptr);
    ASSERT_TRUE(regionChain.addPluginAtEnd(std::move(phaser)));
    SvPluginChainOwner& mixChain = SvPluginChainRegistry::shared().mixChain(doc);
    auto rotary = Made(kVorquen, mixChain, kRotarySteps, std::size(kRotarySteps));
    ASSERT_NE(rotary, nullptr);
    ASSERT_TRUE(mixChain.addPluginAtEnd(std::move(rotary)));

    // Saved as the document's dictionary and read back into new data.
    const auto stored = doc.docDataSaverDict(false);
    ASSERT_TRUE(stored.has_value());
    SvDocData reopened;
    bool problem = false;
    ASSERT_TRUE(reopened.setDataWithDocDict(&*stored, &problem));
    EXPECT_FALSE(problem);
    ASSERT_EQ(reopened.rgnArray().size(), 1u);
    EXPECT_EQ(SvPluginChainRegistry::shared().regionChain(*reopened.rgnArray()[0]).instances().size(), 1u);
    EXPECT_EQ(SvPluginChainRegistry::shared().mixChain(reopened).instances().size(), 1u);

    const fs::path source = reopened.rgnArray()[0]->audioFilePath();
    const fs::path out = outDir / "modulated.wav";
    {
        SvBatchList list(nullptr);
        auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
        destination->setFilePath_forDiscImage(out.string());
        list.addElement(SvBatchElem::fromMix(&reopened, kSvBatchBounceMix, std::move(destination)));
        list.runAllCalculations();
        ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
    }

    SF_INFO inInfo, outInfo;
    const std::vector<float> in = sound_file::ReadInterleaved(source, inInfo);
    const std::vector<float> bounced = sound_file::ReadInterleaved(out, outInfo);
    ASSERT_EQ(outInfo.channels, 2);
    ASSERT_GE(outInfo.frames, inInfo.frames);
    std::vector<float> left(static_cast<size_t>(inInfo.frames)), right(left.size());
    for (size_t t = 0; t < left.size(); ++t) left[t] = in[2 * t], right[t] = in[2 * t + 1];
    CTestHost phaserHost, rotaryHost;
    auto offlinePhaser = Offline<CPhaserShell>(phaserHost, kPhaserSteps, std::size(kPhaserSteps));
    auto offlineRotary = Offline<CRotarySpeakerShell>(rotaryHost, kRotarySteps, std::size(kRotarySteps));
    ASSERT_NE(offlinePhaser, nullptr);
    ASSERT_NE(offlineRotary, nullptr);
    RunInPlace(*offlinePhaser, left, right);
    RunInPlace(*offlineRotary, left, right);

    // 24-bit output: one step is 2^-23.
    double largest = 0.0, energy = 0.0;
    for (size_t t = 0; t < left.size(); ++t) {
        largest = std::max({largest, std::fabs(double(bounced[2 * t]) - left[t]), std::fabs(double(bounced[2 * t + 1]) - right[t])});
        energy += left[t] * left[t];
    }
    EXPECT_GT(energy, 100.0) << "the offline run carries sound";
    EXPECT_LE(largest * 8388608.0, 4.0) << "largest difference, in 24-bit steps";
}

}  // namespace
