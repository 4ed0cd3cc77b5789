// Cavelle beside its LV2 peers, each alone in a mix chain that the engine
// bounces offline, all on one generated stereo response of 3 s at
// 48 kHz (decaying noise, written by this program). The peers are "IR"
// (ir.lv2) and "x42 - IR Convolver Stereo"; the figure is CPU time per
// stereo second of audio, and Cavelle should need at most its peers'.
//
// The x42 convolver is given the response by restoring its state. ir.lv2
// takes a response only through its own editor (it has no state, worker or
// atom port), so it runs without one: its figure is labelled so and is no
// fair comparison.
// A peer that is not installed is reported as skipped.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/temp_folder.h"
#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_processor.h"
#include "plugin-framework/host.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"

namespace {

namespace au = platform::audiounit;
using namespace chain_bench;

constexpr int kResponseRate = 48000;
constexpr long kResponseFrames = 3 * kResponseRate;

// The response, made once: each channel its own decaying noise.
std::filesystem::path Response() {
    static const std::filesystem::path path = [] {
        static const bench_support::TempFolder folder("senvola-cavelle-bench");
        const auto p = folder.Path() / "response.wav";
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        std::vector<float> frames(2 * kResponseFrames);
        for (long n = 0; n < kResponseFrames; ++n)
            for (int c = 0; c < 2; ++c) frames[2 * n + c] = 0.3f * noise(rng) * std::exp(-6.9f * n / kResponseFrames);
        SF_INFO info{};
        info.samplerate = kResponseRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        if (SNDFILE* file = sf_open(p.c_str(), SFM_WRITE, &info)) {
            sf_writef_float(file, frames.data(), kResponseFrames);
            sf_close(file);
        }
        return p;
    }();
    return path;
}

CConvolutionReverbShell* g_created = nullptr;
CPlugInShell* CreateAndRemember(int32_t variant) {
    auto* shell = static_cast<CConvolutionReverbShell*>(CConvolutionReverbShell::Create(variant));
    g_created = shell;
    return shell;
}

const bool kBuiltInOnly = [] {
    SetCatalogueSources(kBuiltInPlugIns);
    RegisterConvolutionReverbPlugIns(&CPlugTab::RegisterFactory);
    CPlugTab::RegisterFactory(CConvolutionReverbShell::kPlugInId, 0, &CreateAndRemember);
    return true;
}();

struct SilentHost : CHost {
    void Notify(long, long) override {}
    void GetTempoInfo(long, long, int32_t*) override {}
};

// A stereo Cavelle's setting on the response, wet and dry at 0 dB.
std::vector<unsigned char> Setting() {
    SilentHost host;
    CConvolutionReverbShell shell;
    shell.SetSampleRate(float(kRate));
    shell.SetMaxBlockSize(512);
    shell.SetHost(&host);
    shell.SelectConfiguration(shell.FindConfiguration(2, 2));
    shell.Init();
    shell.SetIRFile(Response());
    std::vector<unsigned char> setting(size_t(shell.ExportSetting(nullptr)));
    shell.ExportSetting(setting.data());
    return setting;
}

void BM_Cavelle(benchmark::State& state) {
    g_created = nullptr;
    CZEPTPlugInProcessor* p = BuiltIn(CConvolutionReverbShell::kPlugInId);
    if (!p || !g_created) {
        state.SkipWithError("the convolution reverb is not in the catalogue");
        return;
    }
    const auto setting = Setting();
    p->SetSettingData(setting.data(), int32_t(setting.size()));
    // The engine's idle time builds the response on the reverb's loader.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (g_created->GetDSP()->LoadCount() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (g_created->GetDSP()->LoadCount() < 1) {
        state.SkipWithError("the response was not built");
        return;
    }
    BounceThrough(state, {p}, Material());
}

// The x42 convolver's state with the response file as its impulse
// response. Its patch message for the file is no use here: the plug-in's
// run() hands the path on to its worker, whose work refuses it (returns an
// error without opening the file), while a restored state loads it.
std::string ResponseState(const std::filesystem::path& file) {
    return "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
           "<urn:senvola:plug-in-state> a <http://lv2plug.in/ns/ext/presets#Preset> ;\n"
           "  lv2:appliesTo <http://gareus.org/oss/lv2/zeroconvolv#CfgStereo> ;\n"
           "  state:state [ <http://gareus.org/oss/lv2/zeroconvolv#ir> <file://" +
           file.string() + "> ] .\n";
}

// Plays an impulse through the unit until it rings on for more than half
// a second (the response has been loaded), at most 10 s.
bool LoadedAfterRestore(au::Instance& unit) {
    constexpr uint32_t kBlock = 512;
    std::vector<float> l(kBlock), r(kBlock), ol(kBlock), orr(kBlock);
    const float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {ol.data(), orr.data()};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        double late = 0.0;
        for (int block = 0; block < 100; ++block) {
            std::fill(l.begin(), l.end(), 0.0f);
            if (block == 0) l[0] = 1.0f;
            unit.render(ins, outs, kBlock);
            if (block >= 50)
                for (uint32_t j = 0; j < kBlock; ++j) late += double(ol[j]) * ol[j] + double(orr[j]) * orr[j];
        }
        unit.takeAtoms([](void*, uint32_t, const void*, uint32_t) {}, nullptr);
        if (late > 1e-10) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void BM_PeerX42IRConvolverStereo(benchmark::State& state) {
    const std::string name = "x42 - IR Convolver Stereo";
    std::unique_ptr<CAudioUnitsDescriptor> keep;
    CZEPTPlugInProcessor* p = Peer(name, keep);
    auto* unitProcessor = dynamic_cast<CZEPTAudioUnitProcessor*>(p);
    if (!unitProcessor || !unitProcessor->NativeUnit()) {
        state.SkipWithError(("not installed: " + name).c_str());
        return;
    }
    au::Instance& unit = *unitProcessor->NativeUnit();
    if (unit.restoreStateText(ResponseState(Response())) != au::kNoError || !LoadedAfterRestore(unit)) {
        state.SkipWithError("the x42 convolver gave no sign of the response restored into its state");
        return;
    }
    BounceThrough(state, {p}, Material());
}

void BM_PeerIR(benchmark::State& state) {
    std::unique_ptr<CAudioUnitsDescriptor> keep;
    CZEPTPlugInProcessor* p = Peer("IR", keep);
    if (!p) {
        state.SkipWithError("not installed: IR");
        return;
    }
    state.SetLabel("no response loaded: ir.lv2 takes files only through its own editor");
    BounceThrough(state, {p}, Material());
}

BENCHMARK(BM_Cavelle)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerX42IRConvolverStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerIR)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
