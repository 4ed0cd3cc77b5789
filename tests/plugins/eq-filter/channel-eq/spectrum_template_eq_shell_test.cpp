// Kopira's shell: identity and layouts, its controllers and their
// couplings, the setting with its spectrum chunks (round trips, damaged
// chunks refused with the spectra kept, setting files), the shared
// clipboard, file analysis started from the host's dialog or a drop, the
// idle requests applied on the main thread, and mouse editing.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/setting_data.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "plugins/eq-filter/channel-eq/spectrum_snapshot.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

namespace fs = std::filesystem;
using Shell = CSpectrumTemplateEQShell;
using Engine = CSpectrumTemplateEQDSP;

// A host whose file dialog answers with a prepared file.
class DialogHost : public CTestHost {
public:
    int32_t RunFileDialog(long, long, const char* prompt, int32_t, int32_t, fs::path* file) override {
        prompts.push_back(prompt ? prompt : "");
        if (answer.empty()) return 0;
        *file = answer;
        return 1;
    }
    fs::path answer;
    std::vector<std::string> prompts;
};

// A shell whose only configuration takes mono and gives stereo.
class MismatchedShell : public Shell {
public:
    TConfigurationTable GetConfigurations() override { return kConfigurationSetD; }
};

class KopiraShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({{nullptr, CMultiBandEQShell::kPlugInId, 0},
                               {nullptr, CLinearPhaseMultiBandEQShell::kPlugInId, 0},
                               {nullptr, Shell::kPlugInId, 0}});
        ASSERT_TRUE(RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory));
        dir = fs::temp_directory_path() / ("kopira-shell-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        CPlugTab::ReplaceRows({});
        fs::remove_all(dir);
    }

    std::unique_ptr<Shell> Start(long channels = 2, float rate = 44100.0f) {
        std::unique_ptr<Shell> shell(dynamic_cast<Shell*>(CPlugTab::CreateByID(Shell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(rate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        EXPECT_EQ(shell.ExportSetting(record.data()), static_cast<long>(record.size()));
        return record;
    }

    // Per-channel levels on the engine's grid, different per channel.
    static std::vector<std::vector<float>> Levels(const Engine& e, long channels, float base) {
        std::vector<std::vector<float>> v(channels, std::vector<float>(e.LevelPoints()));
        for (long c = 0; c < channels; ++c)
            for (long i = 0; i < e.LevelPoints(); ++i) v[c][i] = base - 0.05f * i + 2.5f * c;
        return v;
    }
    static void Stage(Engine& e, long which, const std::vector<std::vector<float>>& levels) {
        std::vector<const float*> rows;
        for (const auto& r : levels) rows.push_back(r.data());
        ASSERT_GT(e.SetSpectrum(which, static_cast<long>(levels.size()), e.LevelPoints(), e.LevelFrequencies(),
                                rows.data()),
                  0);
        e.Update();
    }
    static std::vector<std::vector<float>> Spectrum(Engine& e, long which) {
        std::unique_ptr<CSpectrumSnapshot> s(e.CopySpectrum(which, true));
        std::vector<std::vector<float>> v;
        for (long c = 0; s && c < s->Channels(); ++c) v.emplace_back(s->Levels(c), s->Levels(c) + s->Points());
        return v;
    }
    static CCTRLMenu& Menu(Shell& shell, long index) { return *dynamic_cast<CCTRLMenu*>(shell.GetController(index)); }
    static bool EntryEnabled(Shell& shell, long index, float value) {
        CCTRLMenu& m = Menu(shell, index);
        long step = 0;
        return m.ValueToStep(value, &step) && m.IsStepEnabled(step);
    }
    fs::path WriteSine(const std::string& name, long channels, long frames, float rate = 44100.0f) {
        const fs::path path = dir / name;
        SF_INFO info{};
        info.samplerate = static_cast<int>(rate);
        info.channels = static_cast<int>(channels);
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(f, nullptr);
        std::vector<float> data(static_cast<size_t>(frames * channels));
        for (long t = 0; t < frames; ++t)
            for (long c = 0; c < channels; ++c)
                data[t * channels + c] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * (c + 1) * t / rate));
        sf_writef_float(f, data.data(), frames);
        sf_close(f);
        return path;
    }
    // Idle steps on the idle thread's entry, each followed by the main
    // thread's pulse, until the analysis ends.
    static void RunAnalysis(Shell& shell) {
        for (int i = 0; i < 200 && (shell.GetEngine()->FileAnalysisRunning() || shell.IsBusy()); ++i) {
            shell.Idle();
            shell.ApplyIdleResults();
        }
    }

    DialogHost host;
    fs::path dir;
};

TEST_F(KopiraShellTest, IdentityLayoutsAndTheRefusedMismatch) {
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Kopira");
    EXPECT_STREQ(shell->GetCategory(), "EQ");
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetControllerCount(), 33);
    EXPECT_EQ(shell->GetEditorSize().width, 567);
    EXPECT_EQ(shell->GetEditorSize().height, 302);
    const long layouts[] = {1, 2, 3, 4, 5, 6, 8, 7};
    ASSERT_EQ(shell->GetConfigurationCount(), 8);
    for (long c = 0; c < 8; ++c) {
        EXPECT_EQ(shell->GetInputBusLayout(c, 0), layouts[c]);
        EXPECT_EQ(shell->GetOutputBusLayout(c, 0), layouts[c]);
    }
    ASSERT_NE(FindShellConstants(Shell::kPlugInId), nullptr);
    EXPECT_EQ(FindShellConstants(Shell::kPlugInId)->controllerCount, 33);

    // The delay is the engine's, reported apart from its ring-out: linear
    // phase (the default) adds half the filter's length to minimal phase.
    EXPECT_EQ(shell->GetDelaySamples(), shell->GetEngine()->GetLatency());
    EXPECT_EQ(shell->GetLatency(), shell->GetDelaySamples());
    EXPECT_EQ(shell->GetTailLength(), shell->GetEngine()->GetTailLength());
    const long linear = shell->GetDelaySamples();
    host.notifications.clear();
    shell->SetParameter(Shell::kPhase, 1.0f);
    EXPECT_FALSE(shell->GetController(Shell::kPhase)->IsDeferredUpdate()) << "the audio thread would apply it";
    EXPECT_LT(shell->GetDelaySamples(), linear);
    EXPECT_EQ(shell->GetLatency(), shell->GetDelaySamples());
    EXPECT_FALSE(host.notifications.empty());

    MismatchedShell mismatched;
    mismatched.SetSampleRate(44100.0f);
    mismatched.SetHost(&host);
    ASSERT_TRUE(mismatched.SelectConfiguration(mismatched.FindConfiguration(1, 2)));
    EXPECT_EQ(mismatched.Init(), -1002);
    EXPECT_EQ(mismatched.GetEngine(), nullptr);
}

TEST_F(KopiraShellTest, ControllersFollowTheChannelCount) {
    struct Case {
        long channels;
        std::vector<const char*> selectTexts;
        bool lfe, selectAll;
    };
    // 5.1: the host's table puts the LFE on channel 6.
    host.channelPosition = [](long layout, long c) {
        const float angles[] = {-30, 30, -110, 110, 0, 1000};
        return layout == 5 && c < 6 ? angles[c] : CHost::kNoChannelPosition;
    };
    for (const Case& k : {Case{1, {"Mono"}, false, false}, Case{2, {"L&R", "L", "R"}, false, false},
                          Case{6, {"All", "Ch 1", "Ch 2", "Ch 3", "Ch 4", "Ch 5", "Ch 6"}, true, true}}) {
        SCOPED_TRACE(k.channels);
        auto shell = Start(k.channels);
        CCTRLMenu& select = Menu(*shell, Shell::kSelectChannel);
        ASSERT_EQ(select.GetEntryCount(), static_cast<long>(k.selectTexts.size()));
        for (long i = 0; i < select.GetEntryCount(); ++i) EXPECT_STREQ(select.GetEntryText(i), k.selectTexts[i]);
        EXPECT_EQ(shell->GetController(Shell::kLFEHandling) != nullptr, k.lfe);
        EXPECT_EQ(shell->GetController(Shell::kSelectAllChannels) != nullptr, k.selectAll);
        EXPECT_EQ(Menu(*shell, Shell::kViewChannels).GetEntryCount(), k.channels == 1 ? 1 : 2);
        if (!k.lfe) continue;
        EXPECT_TRUE(shell->IsLFEChannel(5));
        EXPECT_FALSE(shell->IsLFEChannel(4));
        shell->SetParameter(Shell::kLFEHandling, 1.0f);
        EXPECT_FALSE(EntryEnabled(*shell, Shell::kSelectChannel, 5.0f));
        EXPECT_TRUE(EntryEnabled(*shell, Shell::kSelectChannel, 4.0f));
        shell->SetParameter(Shell::kLFEHandling, 0.0f);
        EXPECT_TRUE(EntryEnabled(*shell, Shell::kSelectChannel, 5.0f));
        // "Select All Channels" selects "All" and springs back.
        shell->SetParameter(Shell::kSelectChannel, 2.0f);
        shell->SetParameter(Shell::kSelectAllChannels, 1.0f);
        EXPECT_EQ(shell->GetController(Shell::kSelectChannel)->GetValue(), -1.0f);
        EXPECT_EQ(shell->GetController(Shell::kSelectAllChannels)->GetValue(), 0.0f);
    }
}

TEST_F(KopiraShellTest, DefaultsRangesAndHiddenControllers) {
    auto shell = Start();
    const std::pair<long, float> defaults[] = {
        {Shell::kAnalyzer, 0}, {Shell::kAnalyzerTop, 0}, {Shell::kPhase, 0}, {Shell::kApplyAmount, 100},
        {Shell::kChannelLink, 1}, {Shell::kSmoothing, 4}, {Shell::kView, -1}, {Shell::kFadeLow, 100},
        {Shell::kFadeHigh, 10000}, {Shell::kSelectChannel, -1}, {Shell::kModifyFrequency, 1000},
        {Shell::kMouseRelYGain, -1}, {Shell::kMouseRelYQ, -1}, {Shell::kTemplateMenu, 0}};
    for (auto [index, value] : defaults)
        EXPECT_NEAR(shell->GetController(index)->GetValue(), value, std::fabs(value) * 0.01f) << index;
    EXPECT_NEAR(shell->GetController(Shell::kModifyQ)->GetValue(), 0.707f, 0.05f);
    // Analyzer Top runs from +20 dB down to -40 dB in 5 dB steps.
    CCTRLController* top = shell->GetController(Shell::kAnalyzerTop);
    float value = 0;
    ASSERT_TRUE(top->StepToValue(0, &value));
    EXPECT_EQ(value, 20.0f);
    ASSERT_TRUE(top->StepToValue(12, &value));
    EXPECT_EQ(value, -40.0f);
    for (long i = Shell::kModifyAction; i <= Shell::kMouseAbsYStart; ++i) EXPECT_TRUE(shell->GetController(i)->IsHidden()) << i;
    for (long i = 1; i <= Shell::kFadeHigh; ++i) EXPECT_FALSE(shell->GetController(i)->IsHidden()) << i;
    // Paste starts disabled in both context menus.
    EXPECT_FALSE(EntryEnabled(*shell, Shell::kTemplateMenu, 3.0f));
    EXPECT_FALSE(EntryEnabled(*shell, Shell::kCurrentMenu, 3.0f));
    EXPECT_TRUE(EntryEnabled(*shell, Shell::kTemplateMenu, 2.0f));
}

TEST_F(KopiraShellTest, CouplingsBetweenControllers) {
    auto shell = Start();
    CCTRLController* low = shell->GetController(Shell::kFadeLow);
    CCTRLController* high = shell->GetController(Shell::kFadeHigh);
    low->SetValue(15000.0f, kReasonUser, nullptr);
    EXPECT_EQ(high->GetStep(), low->GetStep());
    high->SetValue(50.0f, kReasonUser, nullptr);
    EXPECT_EQ(low->GetStep(), high->GetStep());

    // Learning shows View Automatic; Match ends the learning.
    shell->SetParameter(Shell::kView, 2.0f);
    shell->SetParameter(Shell::kTemplateLearn, 1.0f);
    EXPECT_EQ(shell->GetController(Shell::kAction)->GetValue(), 1.0f);
    EXPECT_EQ(shell->GetController(Shell::kView)->GetValue(), -1.0f);
    shell->SetParameter(Shell::kView, 2.0f);
    shell->SetParameter(Shell::kMatch, 1.0f);
    EXPECT_EQ(shell->GetController(Shell::kAction)->GetValue(), 0.0f);
    EXPECT_EQ(shell->GetController(Shell::kTemplateLearn)->GetValue(), 0.0f);
    EXPECT_EQ(shell->GetController(Shell::kView)->GetValue(), -1.0f);
    EXPECT_EQ(shell->GetLevelGridMode(), Shell::kViewFilter);

    // Modify Gain Offset becomes a broadband gain.
    shell->SetParameter(Shell::kModifyGainOffset, 6.0f);
    EXPECT_EQ(shell->GetController(Shell::kModifyQ)->GetValue(), 0.0f);
    EXPECT_EQ(shell->GetController(Shell::kModifyGain)->GetValue(), 6.0f);
}

TEST_F(KopiraShellTest, LoadFollowsLearningAndMatch) {
    auto stereo = Start(2);
    EXPECT_EQ(stereo->GetPerformance(), 2.0f);
    stereo->SetParameter(Shell::kAnalyzer, 1.0f);
    EXPECT_EQ(stereo->GetPerformance(), 6.0f);
    stereo->SetParameter(Shell::kMatch, 1.0f);
    EXPECT_EQ(stereo->GetPerformance(), 8.0f);
    auto mono = Start(1);
    EXPECT_EQ(mono->GetPerformance(), 1.0f);
    mono->SetParameter(Shell::kCurrentLearn, 1.0f);
    EXPECT_EQ(mono->GetPerformance(), 4.0f);
}

// ---- Settings ----

TEST_F(KopiraShellTest, TheSettingLayout) {
    auto shell = Start();
    std::vector<unsigned char> record = Export(*shell);
    ASSERT_EQ(record.size(), 88u);
    const TSettingHeader h = ReadSettingHeader(record.data());
    EXPECT_EQ(h.totalLength, 88u);
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.count, 16);
    EXPECT_EQ(h.makerCode, MakeFourCharCode('B', 'R', 'S', 'T'));
    EXPECT_EQ(h.tag, MakeFourCharCode('P', 'P', 'S', 'T'));
    EXPECT_EQ(h.plugInId, 246);
    float amount;
    std::memcpy(&amount, record.data() + 24 + 4 * Shell::kApplyAmount, 4);
    EXPECT_EQ(amount, 100.0f);

    // A stereo template: one chunk of 16 + 4 x points x (2 + 1) bytes.
    Engine& e = *shell->GetEngine();
    Stage(e, Engine::kTemplate, Levels(e, 2, -20.0f));
    record = Export(*shell);
    const long points = e.LevelPoints();
    ASSERT_EQ(static_cast<long>(record.size()), 88 + 16 + 4 * points * 3);
    uint32_t words[4];
    std::memcpy(words, record.data() + 88, sizeof words);
    EXPECT_EQ(words[0], MakeFourCharCode('T', 'M', 'M', 'S'));
    EXPECT_EQ(static_cast<long>(words[1]), 16 + 4 * points * 3);
    EXPECT_EQ(words[2], 2u);
    EXPECT_EQ(static_cast<long>(words[3]), points);
    float second;
    std::memcpy(&second, record.data() + 88 + 16 + 4, 4);
    EXPECT_FLOAT_EQ(second, 20.0f);
    float rightFirst;
    std::memcpy(&rightFirst, record.data() + 88 + 16 + 4 * points * 2, 4);
    EXPECT_FLOAT_EQ(rightFirst, -20.0f + 2.5f);
}

TEST_F(KopiraShellTest, AStereoTemplateAndTheValuesRoundTrip) {
    auto shell = Start();
    Engine& e = *shell->GetEngine();
    const auto templ = Levels(e, 2, -18.0f), current = Levels(e, 2, -30.0f);
    Stage(e, Engine::kTemplate, templ);
    Stage(e, Engine::kCurrent, current);
    shell->SetParameter(Shell::kApplyAmount, 60.0f);
    shell->SetParameter(Shell::kSmoothing, 9.0f);
    shell->SetParameter(Shell::kFadeExtremes, 1.0f);
    const std::vector<unsigned char> record = Export(*shell);

    auto other = Start();
    ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_EQ(Spectrum(*other->GetEngine(), Engine::kTemplate), templ);
    EXPECT_EQ(Spectrum(*other->GetEngine(), Engine::kCurrent), current);
    EXPECT_EQ(other->GetController(Shell::kApplyAmount)->GetValue(), 60.0f);
    EXPECT_EQ(other->GetController(Shell::kSmoothing)->GetValue(), 9.0f);
    EXPECT_EQ(other->GetController(Shell::kFadeExtremes)->GetValue(), 1.0f);
    // The re-export holds the same chunks, then the modify set that the
    // import cleared (it had none).
    const std::vector<unsigned char> again = Export(*other);
    ASSERT_EQ(again.size(), record.size() + 16 + 4 * e.LevelPoints() * 3);
    EXPECT_TRUE(std::equal(record.begin() + 4, record.end(), again.begin() + 4));

    // A setting without chunks clears the spectra it replaces.
    auto plain = Start();
    const std::vector<unsigned char> empty = Export(*plain);
    ASSERT_TRUE(other->ImportSetting(empty.data(), static_cast<long>(empty.size()), 0));
    EXPECT_EQ(Spectrum(*other->GetEngine(), Engine::kTemplate)[1], std::vector<float>(e.LevelPoints(), 0.0f));
}

TEST_F(KopiraShellTest, DamagedChunksAreRefusedAndTheSpectraKept) {
    auto source = Start();
    Engine& se = *source->GetEngine();
    Stage(se, Engine::kTemplate, Levels(se, 2, -10.0f));
    const std::vector<unsigned char> good = Export(*source);
    const long points = se.LevelPoints();
    const size_t chunk = 88;
    auto put = [](std::vector<unsigned char>& r, size_t at, uint32_t v) { std::memcpy(r.data() + at, &v, 4); };
    auto putFloat = [](std::vector<unsigned char>& r, size_t at, float v) { std::memcpy(r.data() + at, &v, 4); };
    auto setTotal = [&](std::vector<unsigned char>& r) { put(r, 0, static_cast<uint32_t>(r.size())); };

    struct Damage {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> apply;
    };
    const Damage damages[] = {
        {"chunk size one word too large", [&](auto& r) { put(r, chunk + 4, 16 + 4 * points * 3 + 4); r.resize(r.size() + 4); setTotal(r); }},
        {"chunk size past the bytes left", [&](auto& r) { r.resize(r.size() - 8); setTotal(r); }},
        {"no channels", [&](auto& r) { put(r, chunk + 8, 0); }},
        {"seventeen channels", [&](auto& r) { put(r, chunk + 8, 17); }},
        {"one channel in a stereo-sized chunk", [&](auto& r) { put(r, chunk + 8, 1); }},
        {"more points than the engine has",
         [&](auto& r) {
             put(r, chunk + 4, 16 + 4 * (points + 1) * 3);
             put(r, chunk + 12, static_cast<uint32_t>(points + 1));
             r.resize(r.size() + 12);
             setTotal(r);
         }},
        {"a level that is no number", [&](auto& r) { putFloat(r, chunk + 16 + 4 * points + 40, NAN); }},
        {"a grid 5 % off", [&](auto& r) { for (long i = 1; i < points; ++i) putFloat(r, chunk + 16 + 4 * i, 1.05f * 20.0f * std::pow(10.0f, (i - 1) / 100.0f)); }},
        {"a value count beyond the record", [&](auto& r) { put(r, 8, 100000); }},
        {"a chunk size that is no whole word", [&](auto& r) { put(r, chunk + 4, 16 + 4 * points * 3 - 2); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        auto shell = Start();
        Engine& e = *shell->GetEngine();
        const auto kept = Levels(e, 2, -40.0f);
        Stage(e, Engine::kTemplate, kept);
        shell->SetParameter(Shell::kApplyAmount, 30.0f);
        std::vector<unsigned char> record = good;
        d.apply(record);
        EXPECT_FALSE(shell->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
        EXPECT_EQ(Spectrum(e, Engine::kTemplate), kept);
        EXPECT_EQ(shell->GetController(Shell::kApplyAmount)->GetValue(), 30.0f);
    }
}

TEST_F(KopiraShellTest, ASettingFileLoadsOnlyTheChosenSpectrum) {
    auto source = Start();
    Engine& se = *source->GetEngine();
    const auto fromFile = Levels(se, 2, -12.0f);
    Stage(se, Engine::kTemplate, fromFile);
    Stage(se, Engine::kCurrent, Levels(se, 2, -50.0f));
    source->SetParameter(Shell::kApplyAmount, 10.0f);
    std::vector<unsigned char> record = Export(*source);
    const fs::path file = dir / "spectrum.pst";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(record.data()),
                                                static_cast<std::streamsize>(record.size()));

    auto shell = Start();
    Engine& e = *shell->GetEngine();
    const auto current = Levels(e, 2, -33.0f);
    Stage(e, Engine::kCurrent, current);
    shell->SetParameter(Shell::kApplyAmount, 70.0f);
    host.answer = file;
    shell->SetParameter(Shell::kTemplateMenu, 4.0f);
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0], "Load spectrum from setting file");
    EXPECT_EQ(Spectrum(e, Engine::kTemplate), fromFile);
    EXPECT_EQ(Spectrum(e, Engine::kCurrent), current);
    EXPECT_EQ(shell->GetController(Shell::kApplyAmount)->GetValue(), 70.0f);
    EXPECT_EQ(shell->GetController(Shell::kView)->GetValue(), 1.0f);
    EXPECT_EQ(shell->GetController(Shell::kTemplateMenu)->GetValue(), 0.0f);

    // The same record in the other byte order reads the same.
    std::vector<unsigned char> swapped(record.size());
    SwapSettingHeaderBytes(swapped.data(), record.data());
    SwapSettingWords(swapped.data() + 24, record.data() + 24, static_cast<long>(record.size() - 24) / 4);
    const fs::path foreign = dir / "foreign.pst";
    std::ofstream(foreign, std::ios::binary).write(reinterpret_cast<const char*>(swapped.data()),
                                                   static_cast<std::streamsize>(swapped.size()));
    auto other = Start();
    EXPECT_TRUE(other->ReadSpectrumSettingFile(foreign, 1));
    EXPECT_EQ(Spectrum(*other->GetEngine(), Engine::kCurrent), Levels(se, 2, -50.0f));

    // Missing, cut and oversized files load nothing.
    EXPECT_FALSE(other->ReadSpectrumSettingFile(dir / "missing.pst", 0));
    record.resize(record.size() - 4);
    std::ofstream(dir / "cut.pst", std::ios::binary).write(reinterpret_cast<const char*>(record.data()),
                                                           static_cast<std::streamsize>(record.size()));
    EXPECT_FALSE(other->ReadSpectrumSettingFile(dir / "cut.pst", 0));
    {
        std::ofstream big(dir / "big.pst", std::ios::binary);
        big.seekp(Shell::kMaxSettingFileBytes);
        big.put('\0');
    }
    EXPECT_FALSE(other->ReadSpectrumSettingFile(dir / "big.pst", 0));
    // Cancelling the dialog changes nothing.
    host.answer.clear();
    EXPECT_FALSE(shell->LoadSpectrumFromSettingFile(1));
    EXPECT_EQ(Spectrum(e, Engine::kCurrent), current);
}

// ---- Clipboard, files and idle ----

TEST_F(KopiraShellTest, TheClipboardIsSharedByAllInstancesAndDiesWithTheLast) {
    ASSERT_EQ(Shell::InstanceCount(), 0);
    {
        auto a = Start();
        auto b = Start();
        Engine& ea = *a->GetEngine();
        const auto templ = Levels(ea, 2, -15.0f);
        Stage(ea, Engine::kTemplate, templ);
        // Paste with nothing copied does nothing.
        b->SetParameter(Shell::kCurrentMenu, 3.0f);
        EXPECT_EQ(Spectrum(*b->GetEngine(), Engine::kCurrent)[0], std::vector<float>(ea.LevelPoints(), 0.0f));

        a->SetParameter(Shell::kTemplateMenu, 2.0f);
        EXPECT_TRUE(Shell::ClipboardHoldsSpectrum());
        EXPECT_FALSE(EntryEnabled(*b, Shell::kCurrentMenu, 3.0f));
        b->Idle();
        b->ApplyIdleResults();
        EXPECT_TRUE(EntryEnabled(*b, Shell::kCurrentMenu, 3.0f));
        EXPECT_TRUE(EntryEnabled(*b, Shell::kTemplateMenu, 3.0f));
        b->SetParameter(Shell::kCurrentMenu, 3.0f);
        EXPECT_EQ(Spectrum(*b->GetEngine(), Engine::kCurrent), templ);

        // Clear empties the set.
        a->SetParameter(Shell::kTemplateMenu, 1.0f);
        EXPECT_EQ(Spectrum(ea, Engine::kTemplate)[0], std::vector<float>(ea.LevelPoints(), 0.0f));
    }
    EXPECT_EQ(Shell::InstanceCount(), 0);
    EXPECT_FALSE(Shell::ClipboardHoldsSpectrum());
}

TEST_F(KopiraShellTest, AnAudioFileIsAnalysedInIdleStepsWhileTheControlsAreLocked) {
    auto shell = Start();
    host.answer = WriteSine("tone.wav", 2, 300000);
    shell->SetParameter(Shell::kCurrentMenu, 5.0f);
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0], "Load audio file");
    EXPECT_EQ(shell->GetStatusText(), "Analyzing 'tone.wav' ...");
    EXPECT_EQ(shell->GetController(Shell::kView)->GetValue(), 2.0f);
    shell->Idle();
    EXPECT_FALSE(shell->IsBusy());  // nothing changes off the main thread
    shell->ApplyIdleResults();
    EXPECT_TRUE(shell->IsBusy());
    EXPECT_FALSE(EntryEnabled(*shell, Shell::kAction, 1.0f));
    EXPECT_FALSE(EntryEnabled(*shell, Shell::kTemplateMenu, 5.0f));
    RunAnalysis(*shell);
    EXPECT_FALSE(shell->IsBusy());
    EXPECT_TRUE(EntryEnabled(*shell, Shell::kAction, 1.0f));
    EXPECT_TRUE(EntryEnabled(*shell, Shell::kTemplateMenu, 5.0f));
    EXPECT_FALSE(EntryEnabled(*shell, Shell::kTemplateMenu, 3.0f));  // nothing to paste
    // The right channel's tone is twice the left's.
    const auto current = Spectrum(*shell->GetEngine(), Engine::kCurrent);
    ASSERT_EQ(current.size(), 2u);
    const float* f = shell->GetEngine()->LevelFrequencies();
    long at440 = 1, at880 = 1;
    for (long i = 1; i < shell->GetEngine()->LevelPoints(); ++i) {
        if (std::fabs(f[i] - 440.0f) < std::fabs(f[at440] - 440.0f)) at440 = i;
        if (std::fabs(f[i] - 880.0f) < std::fabs(f[at880] - 880.0f)) at880 = i;
    }
    EXPECT_GT(current[0][at440], current[0][at880] + 20.0f);
    EXPECT_GT(current[1][at880], current[1][at440] + 20.0f);

    // A cancelled dialog and an unreadable file start nothing.
    host.answer.clear();
    EXPECT_FALSE(shell->LoadAudioFile(0, 1));
    host.answer = dir / "missing.wav";
    EXPECT_FALSE(shell->LoadAudioFile(0, 1));
    shell->Idle();
    shell->ApplyIdleResults();
    EXPECT_FALSE(shell->IsBusy());
}

TEST_F(KopiraShellTest, OnlyDroppedFileURLsStartAnAnalysis) {
    auto shell = Start();
    const fs::path file = WriteSine("a dropped tone.wav", 1, 20000);
    EXPECT_EQ(shell->Drop(31, "file://" + file.string()), 0);
    EXPECT_EQ(shell->Drop(33, "http://example.invalid/a.wav"), 1);
    EXPECT_EQ(shell->Drop(33, file.string()), 1);
    EXPECT_FALSE(shell->GetEngine()->FileAnalysisRunning());
    std::string url = "file://" + (dir / "a%20dropped%20tone.wav").string() + "\nfile:///elsewhere.wav";
    EXPECT_EQ(shell->Drop(34, url), 1);
    EXPECT_TRUE(shell->GetEngine()->FileAnalysisRunning());
    EXPECT_EQ(shell->GetController(Shell::kView)->GetValue(), 2.0f);
    RunAnalysis(*shell);
    EXPECT_GT(Spectrum(*shell->GetEngine(), Engine::kCurrent)[0][100], -200.0f);
}

TEST_F(KopiraShellTest, ANewMatchResetsTheAmountButASettingDoesNot) {
    auto shell = Start();
    Engine& e = *shell->GetEngine();
    shell->SetParameter(Shell::kMatch, 1.0f);
    shell->SetParameter(Shell::kApplyAmount, 40.0f);
    Stage(e, Engine::kTemplate, Levels(e, 2, -20.0f));
    shell->Idle();
    EXPECT_EQ(shell->GetController(Shell::kApplyAmount)->GetValue(), 40.0f);
    shell->ApplyIdleResults();
    EXPECT_EQ(shell->GetController(Shell::kApplyAmount)->GetValue(), 100.0f);
    EXPECT_EQ(shell->GetController(Shell::kView)->GetValue(), -1.0f);

    shell->SetParameter(Shell::kApplyAmount, 40.0f);
    auto source = Start();
    Stage(*source->GetEngine(), Engine::kCurrent, Levels(e, 2, -25.0f));
    source->SetParameter(Shell::kMatch, 1.0f);
    source->SetParameter(Shell::kApplyAmount, 40.0f);
    const std::vector<unsigned char> record = Export(*source);
    ASSERT_TRUE(shell->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    shell->Idle();
    shell->ApplyIdleResults();
    EXPECT_EQ(shell->GetController(Shell::kApplyAmount)->GetValue(), 40.0f);
}

// ---- Mouse editing ----

TEST_F(KopiraShellTest, DraggingInTheFilterViewDrawsAModifyBand) {
    auto shell = Start(1);
    shell->SetParameter(Shell::kView, 3.0f);
    // Mouse editing needs the displayed filter curve: flat here.
    std::vector<float> flat(300, 0.0f);
    const float* rows[1] = {flat.data()};
    shell->SetParameter(Shell::kMouseButton, 1.0f);
    EXPECT_EQ(shell->GetController(Shell::kModifyAction)->GetValue(), 1.0f);
    shell->SetParameter(Shell::kMouseRelX, 0.5f);
    EXPECT_EQ(shell->GetController(Shell::kModifyFrequency)->GetValue(), 1000.0f);  // no curve yet
    shell->SetFilterCurves(rows, 1, 300, false);
    shell->SetParameter(Shell::kMouseRelX, 0.6f);
    const float hz = shell->GetEngine()->PositionToFrequency(0.6f);
    EXPECT_NEAR(shell->GetController(Shell::kModifyFrequency)->GetValue(), hz, hz * 0.01f);

    struct Click {
        float y, q;
    };
    // On the curve (the middle of the view) the band is narrowest; 0.37 of
    // the view or more away it is broadest; in between Q = 9.7 t^4 + 0.3.
    const float t = 1.0f - (0.2f - 0.02f) / 0.35f;
    for (const Click& c : {Click{0.5f, 10.0f}, Click{0.5f + 0.37f, 0.3f}, Click{0.02f, 0.3f},
                           Click{0.7f, 9.7f * t * t * t * t + 0.3f}}) {
        shell->SetParameter(Shell::kMouseAbsYStart, c.y);
        EXPECT_NEAR(shell->GetController(Shell::kModifyQ)->GetValue(), c.q, 0.1f) << c.y;
    }
    shell->SetParameter(Shell::kMouseRelYGain, 0.5f);
    EXPECT_NEAR(shell->GetController(Shell::kModifyGain)->GetValue(), 15.0f, 0.05f);
    shell->SetParameter(Shell::kMouseRelYGain, 1.0f);
    EXPECT_NEAR(shell->GetController(Shell::kModifyGain)->GetValue(), 24.0f, 0.05f);
    EXPECT_TRUE(shell->GetEngine()->ModifyPreviewRunning());

    shell->SetParameter(Shell::kMouseButton, 0.0f);
    EXPECT_EQ(shell->GetController(Shell::kModifyAction)->GetValue(), 2.0f);
    EXPECT_EQ(shell->GetController(Shell::kModifyGain)->GetValue(), 0.0f);
    EXPECT_EQ(shell->GetController(Shell::kModifyQ)->GetValue(), 0.0f);
    EXPECT_EQ(shell->GetController(Shell::kModifyGainOffset)->GetValue(), 0.0f);
    EXPECT_FALSE(shell->GetEngine()->ModifyPreviewRunning());
    EXPECT_TRUE(shell->GetEngine()->ModifyPresent());

    // Outside the filter view the mouse edits nothing.
    shell->SetParameter(Shell::kView, 1.0f);
    shell->SetParameter(Shell::kMouseButton, 1.0f);
    EXPECT_EQ(shell->GetController(Shell::kModifyAction)->GetValue(), 2.0f);
}

// What an analysis of DC learns in its empty bands (about -382 dB) comes
// back from the shell's own setting; a level that only a damaged power
// gives (+385 dB) does not.
TEST_F(KopiraShellTest, SilentBandsOfALearnedSpectrumComeBackFromTheSetting) {
    auto shell = Start();
    Engine& e = *shell->GetEngine();
    auto silent = Levels(e, 2, -20.0f);
    for (auto& channel : silent)
        for (size_t i = channel.size() / 2; i < channel.size(); ++i) channel[i] = -382.3f;
    Stage(e, Engine::kTemplate, silent);
    const std::vector<unsigned char> record = Export(*shell);
    auto other = Start();
    ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_EQ(Spectrum(*other->GetEngine(), Engine::kTemplate), silent);

    std::vector<std::vector<float>> damaged = silent;
    damaged[1][3] = 385.0f;
    std::vector<const float*> rows{damaged[0].data(), damaged[1].data()};
    EXPECT_EQ(e.SetSpectrum(Engine::kTemplate, 2, e.LevelPoints(), e.LevelFrequencies(), rows.data()), 0);
}

// ---- Threads ----

// The host's idle thread steps a file analysis and raises requests, the
// audio thread processes, and the main thread works the controllers,
// context menus and the requests, all at once (meant for ThreadSanitizer).
class KopiraShellConcurrency : public KopiraShellTest {};

TEST_F(KopiraShellConcurrency, IdleAudioAndMainThreadsShareTheShell) {
    auto shell = Start();
    host.answer = WriteSine("busy.wav", 2, 200000);
    std::atomic<bool> stop{false}, finite{true};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        std::vector<float> a(256, 0.25f), b(256, -0.25f), o1(256), o2(256);
        int32_t position = 0;
        while (!stop.load()) {
            float* ins[] = {a.data(), b.data()};
            float* outs[] = {o1.data(), o2.data()};
            TBufferList list{position, 256, ins, outs};
            shell->Process(list);
            for (float x : o1) finite = finite && std::isfinite(x);
            position += 256;
            blocks.fetch_add(1);
        }
    });
    std::thread idle([&] {
        while (!stop.load()) shell->Idle();
    });
    std::mt19937 random(11);
    for (int round = 0; round < 150; ++round) {
        switch (random() % 6) {
            case 0: shell->SetParameter(Shell::kAction, float(random() % 3)); break;
            case 1: shell->SetParameter(Shell::kMatch, float(random() % 2)); break;
            case 2: shell->SetParameter(Shell::kTemplateMenu, float(1 + random() % 3)); break;
            case 3: shell->SetParameter(Shell::kCurrentMenu, random() % 2 ? 5.0f : 2.0f); break;
            case 4: shell->SetParameter(Shell::kApplyAmount, float(random() % 200)); break;
            default: {
                std::vector<unsigned char> record(static_cast<size_t>(shell->ExportSetting(nullptr)));
                shell->ExportSetting(record.data());
                EXPECT_TRUE(shell->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
                break;
            }
        }
        shell->ApplyIdleResults();
    }
    const long seen = blocks.load();
    while (blocks.load() < seen + 20) std::this_thread::yield();
    stop = true;
    audio.join();
    idle.join();
    EXPECT_TRUE(finite.load());
}

}  // namespace
