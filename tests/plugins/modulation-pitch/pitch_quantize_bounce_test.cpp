// Intonara on a document's mix, made through the program's registration
// and the real built-in loader, set to allow the note A only: the document
// is stored as its dictionary, read back and bounced by the batch runner.
// A sine 40 cents above A4, made by sox, must come out at 440 Hz, and the
// DSP's lead must be compensated: the bounce starts with the tone, not
// with the lead's silence.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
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
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/modulation-pitch/pitch_quantize_shell.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kIntonara = CPitchQuantizeShell::kPlugInId;

// The left channel of a sound file.
std::vector<float> ReadLeft(const fs::path& path, SF_INFO& info) {
    info = SF_INFO{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path;
    std::vector<float> left;
    if (!file) return left;
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    for (sf_count_t f = 0; f < info.frames; ++f) left.push_back(samples[static_cast<size_t>(f * info.channels)]);
    return left;
}

// Frequency from the upward zero crossings in [from, to).
double CrossingFrequency(const std::vector<float>& x, size_t from, size_t to) {
    std::vector<double> crossings;
    for (size_t t = std::max<size_t>(from, 1); t < to && t < x.size(); ++t)
        if (x[t - 1] < 0.0f && x[t] >= 0.0f) crossings.push_back(t - 1 + x[t - 1] / double(x[t - 1] - x[t]));
    return crossings.size() < 2 ? 0.0 : (crossings.size() - 1) * 44100.0 / (crossings.back() - crossings.front());
}

double Rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t t = from; t < to; ++t) sum += double(x[t]) * x[t];
    return std::sqrt(sum / double(to - from));
}

class PitchCorrectionBounce : public batch_test::BatchDocTest {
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

TEST_F(PitchCorrectionBounce, AToneOnTheMixIsPulledOntoAWithItsLeadCompensated) {
    bool listed = false;
    for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i) {
        SKestinDescriptor* entry = SvEngine_GetCatalogueEntry(i);
        if (KestinGetDescriptorUniqueID(entry) != kIntonara) continue;
        listed = true;
        EXPECT_TRUE(KestinDescriptorHasEditor(entry)) << "its own editor";
    }
    EXPECT_TRUE(listed) << "the pitch correction is in the catalogue";

    const double sharp = 440.0 * std::exp2(40.0 / 1200.0);
    const fs::path source = dir_ / "sharp.wav";
    ASSERT_EQ(std::system(("sox -n -r 44100 -b 16 -c 2 '" + source.string() + "' synth 3 sine " +
                           std::to_string(sharp) + " vol 0.5 2>/dev/null").c_str()),
              0);
    SvDocData doc;
    {
        std::vector<std::unique_ptr<SvRegion>> regions;
        regions.push_back(SvRegion::fileRegionWithPathArray({source.string()}, &doc, 0));
        ASSERT_NE(regions.back(), nullptr);
        doc.setRgnArray(std::move(regions));
        doc.updateMakingCddaCompliantNO();
    }
    SvPluginChainOwner& mixChain = SvPluginChainRegistry::shared().mixChain(doc);
    const SvPiID piId{kIntonara, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto corrector = SvPluginInstance::piWithID(&piId, &mixChain);
    ASSERT_NE(corrector, nullptr);
    // The engine lists only the filled slots of the table: find by name.
    auto parameter = [&](const std::string& name) -> SKestinParameter* {
        for (int32_t i = 0; i < KestinGetParameterCount(corrector->kestinPlugin()); ++i) {
            SKestinParameter* p = KestinGetPluginParameter(corrector->kestinPlugin(), i);
            if (KestinGetParameterCFName(p) == name) return p;
        }
        ADD_FAILURE() << name;
        return nullptr;
    };
    // Scale/Chord Type "single" (its last entry) on Root Note "A".
    ASSERT_TRUE(KestinSetParameterValue(parameter("Scale/Chord Type"), 40));
    ASSERT_TRUE(KestinSetParameterValue(parameter("Root Note"), 10));
    ASSERT_TRUE(mixChain.addPluginAtEnd(std::move(corrector)));

    const auto stored = doc.docDataSaverDict(false);
    ASSERT_TRUE(stored.has_value());
    SvDocData reopened;
    bool problem = false;
    ASSERT_TRUE(reopened.setDataWithDocDict(&*stored, &problem));
    EXPECT_FALSE(problem);
    ASSERT_EQ(SvPluginChainRegistry::shared().mixChain(reopened).instances().size(), 1u);

    const fs::path out = outDir / "corrected.wav";
    {
        SvBatchList list(nullptr);
        auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
        destination->setFilePath_forDiscImage(out.string());
        list.addElement(SvBatchElem::fromMix(&reopened, kSvBatchBounceMix, std::move(destination)));
        list.runAllCalculations();
        ASSERT_EQ(list.batchElems()[0]->result(), kSvBatchOk);
    }
    SF_INFO outInfo, sourceInfo;
    const std::vector<float> bounced = ReadLeft(out, outInfo);
    const std::vector<float> original = ReadLeft(source, sourceInfo);
    ASSERT_GE(outInfo.frames, sourceInfo.frames);
    EXPECT_NEAR(1200.0 * std::log2(CrossingFrequency(original, 88200, 132300) / sharp), 0.0, 1.0)
        << "the source is the sharp tone";
    EXPECT_NEAR(1200.0 * std::log2(CrossingFrequency(bounced, 88200, 132300) / 440.0), 0.0, 8.0);
    // Without compensation the first 2048 frames would be the lead's silence.
    EXPECT_GT(Rms(bounced, 200, 2000), 0.5 * Rms(original, 200, 2000));
}

}  // namespace
