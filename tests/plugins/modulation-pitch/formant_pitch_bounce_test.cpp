// Larynthe on a document's mix, made through the program's registration and
// the real built-in loader, set to transpose by +12: the document is stored
// as its dictionary, read back and bounced by the batch runner. A tone made
// by sox must come out an octave up as an independent detector hears it,
// and the engine's latency must be compensated: the bounce starts with the
// voice, not with the latency's silence.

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
#include "plugins/modulation-pitch/formant_pitch_shell.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/plugins/modulation-pitch/heard_pitch.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kLarynthe = CFormantPitchShell::kPlugInId;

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

double Rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t t = from; t < to; ++t) sum += double(x[t]) * x[t];
    return std::sqrt(sum / double(to - from));
}

class VoiceTransformerBounce : public batch_test::BatchDocTest {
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

TEST_F(VoiceTransformerBounce, AToneOnTheMixComesOutAnOctaveUpWithItsLatencyCompensated) {
    bool listed = false;
    for (int32_t i = 0; i < SvEngine_GetCatalogueCount(); ++i) {
        SKestinDescriptor* entry = SvEngine_GetCatalogueEntry(i);
        if (KestinGetDescriptorUniqueID(entry) != kLarynthe) continue;
        listed = true;
        EXPECT_TRUE(KestinDescriptorHasEditor(entry)) << "its own editor";
    }
    EXPECT_TRUE(listed) << "the voice transformer is in the catalogue";

    // A voice-like tone: a sawtooth's harmonics, softened above 1.5 kHz.
    const fs::path source = dir_ / "voice.wav";
    ASSERT_EQ(std::system(("sox -n -r 44100 -b 16 -c 2 '" + source.string() +
                           "' synth 3 sawtooth 220 lowpass 1500 vol 0.4 2>/dev/null").c_str()),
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
    const SvPiID piId{kLarynthe, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto transformer = SvPluginInstance::piWithID(&piId, &mixChain);
    ASSERT_NE(transformer, nullptr);
    // The engine lists only the filled slots of the table: find by name.
    auto parameter = [&](const std::string& name) -> SKestinParameter* {
        for (int32_t i = 0; i < KestinGetParameterCount(transformer->kestinPlugin()); ++i) {
            SKestinParameter* p = KestinGetPluginParameter(transformer->kestinPlugin(), i);
            if (KestinGetParameterCFName(p) == name) return p;
        }
        ADD_FAILURE() << name;
        return nullptr;
    };
    // The host sets steps: step 36 of the Pitch menu is +12 semitones.
    SKestinParameter* pitch = parameter("Pitch");
    ASSERT_NE(pitch, nullptr);
    ASSERT_STREQ(KestinGetParameterText(pitch, 36), "+12");
    ASSERT_TRUE(KestinSetParameterValue(pitch, 36));
    ASSERT_TRUE(mixChain.addPluginAtEnd(std::move(transformer)));

    const auto stored = doc.docDataSaverDict(false);
    ASSERT_TRUE(stored.has_value());
    SvDocData reopened;
    bool problem = false;
    ASSERT_TRUE(reopened.setDataWithDocDict(&*stored, &problem));
    EXPECT_FALSE(problem);
    ASSERT_EQ(SvPluginChainRegistry::shared().mixChain(reopened).instances().size(), 1u);

    const fs::path out = outDir / "octave.wav";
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
    const std::vector<float> body(bounced.begin(), bounced.begin() + sourceInfo.frames);
    EXPECT_NEAR(HeardPitch(original, 44100.0f), 220.0, 2.2) << "the source is the plain tone";
    EXPECT_NEAR(HeardPitch(body, 44100.0f), 440.0, 4.4);
    // The latency at 44.1 kHz is 4527 frames (a twentieth of a second, 2,
    // 4096 less half of 4096 - 512, and a control step of 16): uncompensated,
    // the bounce would begin with that much silence.
    EXPECT_GT(Rms(bounced, 1000, 4000), 0.3 * Rms(original, 1000, 4000));
}

}  // namespace
