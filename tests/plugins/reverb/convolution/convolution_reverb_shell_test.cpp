#include "plugins/reverb/convolution/convolution_reverb_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "tests/plugin-framework/test_host.h"

namespace fs = std::filesystem;

namespace {

// A host whose file dialog answers with a chosen file, or is cancelled.
struct LocatingHost : CTestHost {
    fs::path answer;
    std::vector<std::string> prompts;
    std::vector<fs::path> revealed;
    bool RevealFile(const fs::path& file) override {
        revealed.push_back(file);
        return true;
    }
    int32_t RunFileDialog(long, long, const char* prompt, int32_t, int32_t, fs::path* file) override {
        prompts.push_back(prompt ? prompt : "");
        if (answer.empty()) return 0;
        *file = answer;
        return 1;
    }
};

class ConvolutionReverbShell : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CConvolutionReverbShell> Start(float rate = 44100.0f, long inputs = 2, long outputs = 2) {
        CPlugTab::ReplaceRows({{nullptr, 231, 0}});
        EXPECT_TRUE(RegisterConvolutionReverbPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CConvolutionReverbShell> shell(static_cast<CConvolutionReverbShell*>(CPlugTab::CreateByID(231)));
        if (!shell) return shell;
        shell->SetSampleRate(rate);
        shell->SetMaxBlockSize(512);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(inputs, outputs)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static float Get(CPlugInShell& shell, long index) { return shell.GetController(index)->GetValue(); }

    static std::vector<unsigned char> Exported(CPlugInShell& shell) {
        std::vector<unsigned char> setting(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(setting.data());
        return setting;
    }

    // Idles until the response is built and handed over.
    static void Built(CConvolutionReverbShell& shell, long loads = 1) {
        for (int i = 0; i < 500 && shell.GetDSP()->LoadCount() < loads; ++i) {
            shell.Idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        shell.GetDSP()->WaitForLoader();
        ASSERT_GE(shell.GetDSP()->LoadCount(), loads);
        shell.Idle();
    }

    static std::vector<std::vector<float>> Render(CPlugInShell& shell, size_t n) {
        std::vector<std::vector<float>> ins(2, std::vector<float>(n, 0.0f)), outs(2, std::vector<float>(n, 0.0f));
        ins[0][0] = 1.0f;
        ins[1][0] = 0.5f;
        for (size_t at = 0; at < n; at += 512) {
            const long frames = long(std::min<size_t>(512, n - at));
            float* in[2] = {ins[0].data() + at, ins[1].data() + at};
            float* out[2] = {outs[0].data() + at, outs[1].data() + at};
            TBufferList list{int32_t(at), int32_t(frames), in, out};
            shell.Process(list);
        }
        return outs;
    }

    template <typename T>
    static T At(const std::vector<unsigned char>& bytes, long offset) {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    template <typename T>
    static void Put(std::vector<unsigned char>& bytes, long offset, T value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }

    LocatingHost host;
};

TEST_F(ConvolutionReverbShell, NewInstanceIsSynthesizedWithTheSampledSetStored) {
    auto shell = Start();
    ASSERT_TRUE(shell);
    EXPECT_STREQ(shell->GetLongName(), "Cavelle");
    EXPECT_EQ(shell->GetControllerCount(), 85);
    EXPECT_EQ(shell->GetIRType(), CConvolutionReverbShell::kSynthesized);
    EXPECT_NEAR(Get(*shell, 4), 2.3f, 0.01f);
    EXPECT_NEAR(Get(*shell, 3), 12.0f, 1e-4);
    EXPECT_EQ(Get(*shell, 35), 1.0f);
    EXPECT_EQ(Get(*shell, 2), -25.0f);
    EXPECT_EQ(shell->StoredValue(4), 100.0f);
    EXPECT_EQ(shell->StoredValue(3), 0.0f);
    EXPECT_EQ(shell->StoredValue(35), 0.0f);
    EXPECT_EQ(shell->StoredValue(76), 0.0f);
    for (long empty : {0L, 36L, 50L, 56L, 84L, 85L, -1L}) EXPECT_EQ(shell->GetController(empty), nullptr) << empty;
    // The direct out's lowest step is "mute".
    shell->GetController(1)->SetValue(-100.0f, kReasonUser, nullptr);
    char text[32];
    shell->GetController(1)->GetValueAsString(text, sizeof text);
    EXPECT_STREQ(text, "mute");
}

TEST_F(ConvolutionReverbShell, HighRatesConvolveAtADividedRate) {
    struct Case { float rate; float divider, preserve; } cases[] = {
        {44100, 1, 0}, {88200, 2, 1}, {96000, 2, 1}, {176400, 4, 1}, {192000, 4, 1}};
    for (const auto& c : cases) {
        auto shell = Start(c.rate);
        EXPECT_EQ(Get(*shell, 7), c.divider) << c.rate;
        EXPECT_EQ(Get(*shell, 8), c.preserve) << c.rate;
        CPlugTab::ReplaceRows({});
    }
}

TEST_F(ConvolutionReverbShell, PerformanceFollowsTheResponseLength) {
    auto shell = Start();
    EXPECT_NEAR(shell->GetPerformance(), 2 * (2.75 * 2.3 + 3.0 / 2), 1e-3);
}

// The reverb sounds once its response is built, the tail is reported apart
// from the latency, and a setting rebuilds the same synthesized response in
// a new instance.
TEST_F(ConvolutionReverbShell, SettingRoundTripRebuildsTheSameSynthesizedResponse) {
    auto first = Start();
    first->GetController(59)->SetValue(1.0f, kReasonUser, nullptr);  // a new variation
    first->GetController(2)->SetValue(-6.0f, kReasonUser, nullptr);
    Built(*first, 1);
    EXPECT_GT(first->GetDSP()->GetIRLength(), long(2.3 * 44100));
    EXPECT_EQ(first->GetLatency(), 0);
    first->Reset();
    const auto expected = Render(*first, 44100);
    double energy = 0.0;
    for (size_t n = 200; n < expected[0].size(); ++n) energy += double(expected[0][n]) * expected[0][n];
    EXPECT_GT(energy, 1e-4);

    const auto setting = Exported(*first);
    auto second = Start();
    ASSERT_TRUE(second->ImportSetting(setting.data(), long(setting.size()), 0));
    EXPECT_EQ(second->GetDSP()->GetVariation(), first->GetDSP()->GetVariation());
    Built(*second, 1);
    second->Reset();
    const auto actual = Render(*second, 44100);
    for (int c = 0; c < 2; ++c)
        for (size_t n = 0; n < actual[c].size(); ++n) ASSERT_FLOAT_EQ(actual[c][n], expected[c][n]) << c << " " << n;
}

TEST_F(ConvolutionReverbShell, SettingBytesFollowTheLayout) {
    auto shell = Start();
    shell->GetController(3)->SetValue(50.0f, kReasonUser, nullptr);
    shell->GetController(69)->SetValue(1000.0f, kReasonUser, nullptr);
    const auto bytes = Exported(*shell);
    ASSERT_EQ(bytes.size(), 2000u);
    EXPECT_EQ(At<uint32_t>(bytes, 0), 2000u);
    EXPECT_EQ(At<int16_t>(bytes, 4), 3);
    EXPECT_EQ(At<int32_t>(bytes, 8), 85);
    EXPECT_EQ(std::memcmp(bytes.data() + 16, "TSPP", 4), 0);  // 'PPST' in this machine's order
    EXPECT_EQ(At<int32_t>(bytes, 20), 231);
    EXPECT_EQ(At<int16_t>(bytes, 24), -32767);
    EXPECT_EQ(At<int32_t>(bytes, 96), 1);
    EXPECT_EQ(At<float>(bytes, 100 + 4 * 3), 50.0f);
    EXPECT_EQ(At<float>(bytes, 328 + 4 * 4), 100.0f);  // stored sampled length
    EXPECT_NEAR(At<float>(bytes, 1580 + 4 * 69), 1000.0f, 1.0f);
    EXPECT_EQ(At<float>(bytes, 1664 + 4 * 76), 0.0f);
    for (long b = 552; b < 1832; ++b) ASSERT_EQ(bytes[b], 0) << b;
}

TEST_F(ConvolutionReverbShell, OlderAndDamagedSettings) {
    auto shell = Start();
    const auto fresh = Exported(*shell);

    auto v1 = fresh;
    Put<int16_t>(v1, 4, 1);
    Put<float>(v1, 100 + 4 * 3, -30.0f);  // these versions kept the start position here
    ASSERT_TRUE(shell->ImportSetting(v1.data(), long(v1.size()), 0));
    EXPECT_EQ(Get(*shell, 3), 0.0f);
    EXPECT_EQ(Get(*shell, 49), -30.0f);

    // Version 0 kept no stored set: the other type's defaults are stored.
    auto v0 = fresh;
    Put<int16_t>(v0, 4, 0);
    Put<float>(v0, 328 + 4 * 4, 55.0f);
    ASSERT_TRUE(shell->ImportSetting(v0.data(), long(v0.size()), 0));
    EXPECT_EQ(shell->StoredValue(4), 100.0f);

    shell->GetController(45)->SetValue(10.0f, kReasonUser, nullptr);
    shell->GetController(70)->SetValue(5.0f, kReasonUser, nullptr);
    auto counted = fresh;
    Put<int32_t>(counted, 8, 40);
    Put<int16_t>(counted, 4, 2);
    Put<float>(counted, 100 + 4 * 45, 33.0f);  // beyond the count: not read
    ASSERT_TRUE(shell->ImportSetting(counted.data(), long(counted.size()), 0));
    EXPECT_EQ(Get(*shell, 45), 88.0f);
    EXPECT_NEAR(Get(*shell, 70), 0.7f, 0.05f);

    const auto before = Exported(*shell);
    for (long size : {0L, 23L, 100L, 1999L}) {
        std::vector<unsigned char> cut(fresh.begin(), fresh.begin() + size);
        if (size >= 4) Put<uint32_t>(cut, 0, uint32_t(size));
        EXPECT_FALSE(shell->ImportSetting(cut.data(), size, 0)) << size;
    }
    auto otherPlugIn = fresh;
    Put<int32_t>(otherPlugIn, 20, 150);
    EXPECT_FALSE(shell->ImportSetting(otherPlugIn.data(), long(otherPlugIn.size()), 0));
    EXPECT_EQ(Exported(*shell), before);
}

TEST_F(ConvolutionReverbShell, ForeignByteOrderReadsTheSameValues) {
    auto shell = Start();
    shell->GetController(3)->SetValue(40.0f, kReasonUser, nullptr);
    shell->GetController(72)->SetValue(3000.0f, kReasonUser, nullptr);
    const auto native = Exported(*shell);
    auto foreign = native;
    auto swap = [&](long offset, long bytes) { std::reverse(foreign.begin() + offset, foreign.begin() + offset + bytes); };
    for (long offset : {0L, 8L, 12L, 16L, 20L}) swap(offset, 4);
    swap(4, 2);
    foreign[6] = 1;
    swap(24, 2);
    swap(26, 4);
    for (long offset = 96; offset < 552; offset += 4) swap(offset, 4);
    for (long offset = 1832; offset < 2000; offset += 4) swap(offset, 4);
    auto other = Start();
    ASSERT_TRUE(other->ImportSetting(foreign.data(), long(foreign.size()), 0));
    EXPECT_EQ(Get(*other, 3), 40.0f);
    EXPECT_EQ(Get(*other, 72), Get(*shell, 72));
}

// A setting whose response file is gone falls back to the synthesized
// response and the set stored for it; a file that is there is used.
TEST_F(ConvolutionReverbShell, SampledSettingFindsItsFileOrFallsBack) {
    const fs::path dir = fs::temp_directory_path() / ("senvola-cavelle-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "plate.wav";
    {
        // A 16-bit mono WAVE of 100 frames of a decaying click.
        std::ofstream out(file, std::ios::binary);
        auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        put32(36 + 200);
        out.write("WAVEfmt ", 8);
        put32(16);
        put16(1);
        put16(1);
        put32(44100);
        put32(88200);
        put16(2);
        put16(16);
        out.write("data", 4);
        put32(200);
        for (int n = 0; n < 100; ++n) put16(uint16_t(int16_t(16000 * std::exp(-n / 20.0))));
    }
    auto shell = Start();
    ASSERT_TRUE(shell->SetIRFile(file));
    EXPECT_EQ(shell->GetIRType(), CConvolutionReverbShell::kSampled);
    EXPECT_EQ(Get(*shell, 4), 100.0f);  // the sampled set came in
    Built(*shell, 1);
    EXPECT_EQ(shell->GetDSP()->FileChannels(), 1);
    shell->GetController(3)->SetValue(20.0f, kReasonUser, nullptr);
    const auto setting = Exported(*shell);
    EXPECT_EQ(At<int32_t>(setting, 96), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(setting.data() + 1576), file.c_str());

    // "Show in File Manager" hands the response file to the host.
    shell->GetController(57)->SetValue(float(CConvolutionReverbShell::kShowInFileManager), kReasonUser, nullptr);
    ASSERT_EQ(host.revealed.size(), 1u);
    EXPECT_EQ(host.revealed[0], file);

    auto reopened = Start();
    ASSERT_TRUE(reopened->ImportSetting(setting.data(), long(setting.size()), 0));
    EXPECT_EQ(reopened->GetIRType(), CConvolutionReverbShell::kSampled);
    EXPECT_EQ(reopened->GetIRPath(), file.string());
    EXPECT_EQ(Get(*reopened, 3), 20.0f);

    // Moved away: the user is asked, and points at the new place.
    const fs::path moved = fs::temp_directory_path() / ("senvola-cavelle-moved-" + std::to_string(::getpid()) + ".wav");
    fs::copy_file(file, moved, fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
    host.answer = moved;
    auto located = Start();
    ASSERT_TRUE(located->ImportSetting(setting.data(), long(setting.size()), 0));
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0], "Please locate");
    EXPECT_EQ(located->GetIRType(), CConvolutionReverbShell::kSampled);
    EXPECT_EQ(located->GetIRPath(), moved.string());
    fs::remove(moved);

    // Not found and the dialog cancelled: the synthesized response.
    host.answer.clear();
    auto orphan = Start();
    ASSERT_TRUE(orphan->ImportSetting(setting.data(), long(setting.size()), 0));
    EXPECT_EQ(orphan->GetIRType(), CConvolutionReverbShell::kSynthesized);
    EXPECT_EQ(Get(*orphan, 3), 12.0f);            // the stored synthesized pre-delay
    EXPECT_EQ(orphan->StoredValue(3), 20.0f);     // the sampled one waits
    EXPECT_EQ(orphan->GetDSP()->GetIRSource(), 1);
}

TEST_F(ConvolutionReverbShell, LatencyCompensationIsReportedAsDelay) {
    auto shell = Start();
    shell->GetController(5)->SetValue(1.0f, kReasonUser, nullptr);
    EXPECT_EQ(shell->GetDelaySamples(), 128);
    EXPECT_EQ(shell->GetLatency(), 128);
}

// The EQ curves' 200 points lie 3 / 199 decades apart from 20 Hz, so the
// last one is 20 kHz itself.
TEST(ConvolutionReverbEQCurves, PointsRunFromTwentyHertzToTwentyKilohertz) {
    for (long i : {0L, 1L, 100L, 198L, 199L}) {
        const double expected = 20.0 * std::pow(10.0, 3.0 * double(i) / 199.0);
        EXPECT_NEAR(CConvolutionReverbShell::EQCurveFrequency(i), expected, expected * 1e-5) << i;
    }
}

// A 16-bit mono WAVE header claiming `frames` frames at `rate` Hz, with
// that many frames behind it (a click, then silence).
void WriteWave(const fs::path& file, uint32_t rate, uint32_t frames) {
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    put32(36 + 2 * frames);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(2 * frames);
    std::vector<int16_t> samples(frames, 0);
    samples[0] = 16000;
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(2 * frames));
}

std::string FileUrl(const fs::path& file) { return "file://" + file.string(); }

class ConvolutionReverbFiles : public ConvolutionReverbShell {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        fs::remove_all(dir);
        ConvolutionReverbShell::TearDown();
    }
    fs::path dir = fs::temp_directory_path() / ("senvola-cavelle-files-" + std::to_string(::getpid()));
};

// A dropped response starts afresh: "reverb out" and every parameter up
// to 55 return to their sampled defaults; the direct level and the EQ
// and output values (63 and above) stay.
TEST_F(ConvolutionReverbFiles, ADroppedFileResetsTheResponseParameters) {
    WriteWave(dir / "first.wav", 44100, 100);
    WriteWave(dir / "hall.WAV", 44100, 100);
    auto shell = Start();
    ASSERT_TRUE(shell->SetIRFile(dir / "first.wav"));
    struct Change { long index; float value, dropped; } changes[] = {
        {1, -10.0f, -10.0f}, {2, -5.0f, -25.0f}, {3, 50.0f, 0.0f}, {4, 40.0f, 100.0f}, {10, 40.0f, 100.0f},
        {16, 0.5f, 1.0f}, {35, 1.0f, 0.0f}, {49, -3.0f, 0.0f}, {63, 0.0f, 0.0f}, {76, 40.0f, 40.0f}};
    for (const Change& c : changes) shell->GetController(c.index)->SetValue(c.value, kReasonUser, nullptr);
    ASSERT_TRUE(shell->TakeDroppedFile(FileUrl(dir / "hall.WAV")));
    EXPECT_EQ(shell->GetIRPath(), (dir / "hall.WAV").string());
    EXPECT_EQ(shell->GetIRType(), CConvolutionReverbShell::kSampled);
    for (const Change& c : changes) EXPECT_NEAR(Get(*shell, c.index), c.dropped, 1e-4) << c.index;
}

// "Load IR & Init" resets the same parameters; "Load IR" keeps them.
TEST_F(ConvolutionReverbFiles, LoadAndInitResetsWhileLoadKeeps) {
    WriteWave(dir / "chosen.wav", 44100, 100);
    host.answer = dir / "chosen.wav";
    for (long action : {long(CConvolutionReverbShell::kLoad), long(CConvolutionReverbShell::kLoadAndInit)}) {
        auto shell = Start();
        ASSERT_TRUE(shell->SetIRFile(dir / "chosen.wav"));
        shell->GetController(2)->SetValue(-5.0f, kReasonUser, nullptr);
        shell->GetController(3)->SetValue(50.0f, kReasonUser, nullptr);
        shell->GetController(57)->SetValue(float(action), kReasonUser, nullptr);
        const bool init = action == CConvolutionReverbShell::kLoadAndInit;
        EXPECT_EQ(Get(*shell, 2), init ? -25.0f : -5.0f) << action;
        EXPECT_EQ(Get(*shell, 3), init ? 0.0f : 50.0f) << action;
        CPlugTab::ReplaceRows({});
    }
}

// Responses the reverb cannot play are refused from their header, before
// a sample is read, with a reason; nothing changes. A response of the
// longest length the controls address still loads.
TEST_F(ConvolutionReverbFiles, UnplayableResponsesAreRefusedWithTheirReason) {
    struct Case { const char* name; uint32_t rate, frames; const char* reason; } refused[] = {
        {"twenty.wav", 20, 20000, "20 Hz"},            // 40 KB claiming 1000 s
        {"one.wav", 1, 20000, "1 Hz"},
        {"giga.wav", 2000000000u, 20000, "2000000000 Hz"},
        {"long.wav", 8000, 8000 * 101, "101.0 s"},      // a valid rate, 101 s
    };
    auto shell = Start();
    for (const Case& c : refused) {
        WriteWave(dir / c.name, c.rate, c.frames);
        EXPECT_FALSE(shell->TakeDroppedFile(FileUrl(dir / c.name))) << c.name;
        EXPECT_NE(shell->GetRefusal().find(c.reason), std::string::npos) << c.name << ": " << shell->GetRefusal();
        EXPECT_TRUE(shell->GetIRPath().empty()) << c.name;
        EXPECT_EQ(shell->GetIRType(), CConvolutionReverbShell::kSynthesized) << c.name;
    }
    // Chosen in the file dialog: refused the same way.
    host.answer = dir / "twenty.wav";
    shell->GetController(57)->SetValue(float(CConvolutionReverbShell::kLoad), kReasonUser, nullptr);
    EXPECT_NE(shell->GetRefusal().find("20 Hz"), std::string::npos) << shell->GetRefusal();
    EXPECT_TRUE(shell->GetIRPath().empty());
    WriteWave(dir / "longest.wav", 8000, 8000 * 100);
    EXPECT_TRUE(shell->TakeDroppedFile(FileUrl(dir / "longest.wav"))) << shell->GetRefusal();
    EXPECT_TRUE(shell->GetRefusal().empty());
    EXPECT_EQ(shell->GetIRPath(), (dir / "longest.wav").string());
}

// The tail is the response's length; the convolution's block delay is
// added only while it is not reported as latency.
TEST_F(ConvolutionReverbFiles, TheTailCarriesTheBlockDelayOnlyWhileItIsNotCompensated) {
    WriteWave(dir / "second.wav", 44100, 44100);
    auto shell = Start();
    ASSERT_TRUE(shell->SetIRFile(dir / "second.wav"));
    Built(*shell, 1);
    const long response = 44100;  // the whole file at its own rate
    EXPECT_EQ(shell->GetTailLength(), response + 128) << "compensation off";
    shell->GetController(5)->SetValue(1.0f, kReasonUser, nullptr);
    shell->Idle();
    EXPECT_EQ(shell->GetLatency(), 128);
    EXPECT_EQ(shell->GetTailLength(), response) << "compensation on";
}

}  // namespace
