// Cavelle beside its LV2 peers, each in a mix chain that the engine
// bounces offline, all on one generated stereo response of 3 s at the
// bounce's rate (decaying noise, written by this program), so that no side
// resamples it. The peers are "IR" (ir.lv2), bounced by turns with Cavelle
// at the same settings, and "x42 - IR Convolver Stereo"; the figure is CPU
// time per stereo second of audio, and Cavelle should need at most its
// peers'.
//
// The x42 convolver is given the response by restoring its state. ir.lv2
// takes a response from its own editor or from a saved session: three of
// its control ports carry a number that its key file (".ir_save" in the
// home folder, read when its library loads) maps to the file's path. The
// bench gives it a home folder of its own with such a key file.
// A peer that is not installed is reported as skipped.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

constexpr int kResponseRate = kRate;
constexpr long kResponseFrames = 3 * kResponseRate;

const std::filesystem::path& Folder() {
    static const bench_support::TempFolder folder("senvola-cavelle-bench");
    return folder.Path();
}

// The response, made once: each channel its own decaying noise.
std::filesystem::path Response() {
    static const std::filesystem::path path = [] {
        const auto p = Folder() / "response.wav";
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

// Whether the last Cavelle made has built its response and has nothing
// left to do, waiting at most a minute.
bool ResponseBuilt() {
    const CConvolutionReverbDSP* dsp = g_created->GetDSP();
    auto done = [dsp] { return dsp->LoadCount() >= 1 && dsp->PendingTasks() == 0 && !dsp->IsBuilding(); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
}

// Cavelle from the catalogue with the response's setting, once the
// engine's idle time has built the response on the reverb's loader and no
// task is left; null, with the reason, where that fails.
CZEPTPlugInProcessor* CavelleWithResponse(const char*& failure) {
    g_created = nullptr;
    CZEPTPlugInProcessor* p = BuiltIn(CConvolutionReverbShell::kPlugInId);
    if (!p || !g_created) {
        if (p) p->Release();
        failure = "the convolution reverb is not in the catalogue";
        return nullptr;
    }
    const auto setting = Setting();
    p->SetSettingData(setting.data(), int32_t(setting.size()));
    if (!ResponseBuilt()) {
        p->Release();
        failure = "the response was not built";
        return nullptr;
    }
    return p;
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
bool RingsWithTheResponse(au::Instance& unit) {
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

// Cavelle and the x42 convolver with the same response, by turns: direct
// signal and reverb both at 0 dB on each (the peer's dry level is -60 dB,
// off, by default), ours' other settings at their defaults. Both must
// change the signal.
void BM_CavelleBesideX42IRConvolverStereo(benchmark::State& state) {
    const std::string name = "x42 - IR Convolver Stereo";
    std::unique_ptr<CAudioUnitsDescriptor> keep;
    CZEPTPlugInProcessor* p = Peer(name, keep);
    auto* unitProcessor = dynamic_cast<CZEPTAudioUnitProcessor*>(p);
    if (!unitProcessor || !unitProcessor->NativeUnit()) {
        if (p) p->Release();
        return state.SkipWithError(("not installed: " + name).c_str());
    }
    au::Instance& unit = *unitProcessor->NativeUnit();
    if (unit.restoreStateText(ResponseState(Response())) != au::kNoError || !RingsWithTheResponse(unit)) {
        p->Release();
        return state.SkipWithError("the x42 convolver gave no sign of the response restored into its state");
    }
    const char* failure = nullptr;
    CZEPTPlugInProcessor* ours = CavelleWithResponse(failure);
    if (!ours) {
        p->Release();
        return state.SkipWithError(failure);
    }
    const std::string settings[] = {SetValueOf(ours, "direct out", 0.0f), SetValueOf(ours, "reverb out", 0.0f),
                                    SetPeerAtLeast(p, "Dry Signal Level", 0.0),
                                    SetPeerAtLeast(p, "Wet Signal Level", 0.0)};
    for (const std::string& s : settings)
        if (s.empty()) failure = "a setting is missing on one side";
    if (failure || !ResponseBuilt()) {
        ours->Release();
        p->Release();
        return state.SkipWithError(failure ? failure : "the response was not built again");
    }
    BounceBesidePeerChanging(state, {ours}, {p}, Material(),
                             "both the same 3 s stereo response; Cavelle: direct " + settings[0] + ", reverb " +
                                 settings[1] + ", the rest at defaults; x42: dry " + settings[2] + ", wet " +
                                 settings[3] + ", buffered convolution at its default");
}

// ir.lv2's key file, in a home folder of the bench's own, naming the
// response under key 1. The host holds the plug-in's key ports within
// 0..1 (they state no range), so the key is the one those ports can carry:
// the last at 1, the others at 0.
std::filesystem::path IRPeerHome() {
    static const std::filesystem::path home = [] {
        const auto folder = Folder() / "home";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / ".ir_save") << "[file-hashes]\n0000000000000001=" << Response().string() << "\n";
        return folder;
    }();
    return home;
}

constexpr int kTopStep = -1;

// Sets the peer's parameter of that name at that step (kTopStep: its
// last, which is its maximum); answers the text of the step taken, or ""
// when the peer has no such parameter.
std::string SetStep(CZEPTPlugInProcessor* p, const std::string& name, int step) {
    CZEPTFader* fader = FindFader(p, name);
    if (!fader) return "";
    fader->SetValue(step == kTopStep ? fader->GetMaximum() : step, true);
    char text[64] = {};
    fader->ValueText(text, sizeof text, fader->GetValue());
    return text;
}

// The text of the parameter's present value; "" when there is no such
// parameter. What each side reads at load time (length, pre-delay) is
// left at its default and read back.
std::string Reads(CZEPTPlugInProcessor* p, const std::string& name) {
    CZEPTFader* fader = FindFader(p, name);
    if (!fader) return "";
    char text[64] = {};
    fader->ValueText(text, sizeof text, fader->GetValue());
    return text;
}

// ir.lv2 with the response, found by the key in its home folder's key
// file, and set as BM_CavelleBesideIR says; made once and kept for the
// whole run. Its library reads the key file when it loads, which is when
// the first instance opens, and it cannot load into a process a second
// time (its start-up code registers its editor's GTK types anew and
// crashes), which a new instance after the last one was freed would make
// it do. Released before the bench's folder is removed.
class CIRPeer {
 public:
    static CIRPeer& Get() {
        static CIRPeer peer;
        return peer;
    }
    ~CIRPeer() {
        if (peer_) peer_->Release();
        peer_ = nullptr;
        keep_.reset();
    }
    // The peer with one more reference for the caller; null (with the
    // reason) where it is missing or gave no sign of the response.
    CZEPTPlugInProcessor* Take(const char*& failure) {
        failure = failure_;
        if (peer_) peer_->AddRef();
        return peer_;
    }
    // The texts of the settings taken: dry switch and gain, wet switch and
    // gain, autogain, length, predelay, stretch.
    const std::vector<std::string>& Settings() const { return settings_; }

 private:
    CIRPeer() {
        const char* home = std::getenv("HOME");
        const std::optional<std::string> ownHome = home ? std::optional<std::string>(home) : std::nullopt;
        setenv("HOME", IRPeerHome().c_str(), 1);
        peer_ = Peer("IR", keep_);
        if (ownHome) setenv("HOME", ownHome->c_str(), 1);
        else unsetenv("HOME");
        auto* unitProcessor = dynamic_cast<CZEPTAudioUnitProcessor*>(peer_);
        if (!unitProcessor || !unitProcessor->NativeUnit()) {
            Drop("not installed: IR (ir.lv2)");
            return;
        }
        settings_ = {SetStep(peer_, "Dry", kTopStep),          SetPeerAtLeast(peer_, "Dry gain", 0.0),
                     SetStep(peer_, "Wet", kTopStep),          SetPeerAtLeast(peer_, "Wet gain", -20.0),
                     SetStep(peer_, "Autogain", 0),            Reads(peer_, "Length"),
                     Reads(peer_, "Predelay"),                 Reads(peer_, "Stretch")};
        const bool complete = std::none_of(settings_.begin(), settings_.end(), [](auto& s) { return s.empty(); });
        if (!complete) Drop("a setting is missing on ir.lv2");
        else if (SetStep(peer_, "FileHash2", kTopStep).empty() || !RingsWithTheResponse(*unitProcessor->NativeUnit()))
            Drop("ir.lv2 gave no sign of the response its key file names");
    }
    void Drop(const char* failure) {
        failure_ = failure;
        if (peer_) peer_->Release();
        peer_ = nullptr;
    }

    std::unique_ptr<CAudioUnitsDescriptor> keep_;
    CZEPTPlugInProcessor* peer_ = nullptr;
    const char* failure_ = nullptr;
    std::vector<std::string> settings_;
};

// Cavelle and ir.lv2 by turns on the same response at the same settings:
// direct signal at 0 dB, reverb at -20 dB without either side's level
// compensation (Cavelle's "rev vol comp", ir.lv2's "Autogain"), the whole
// 3 s response on each channel (left input to left output, right to
// right), no pre-delay, and no latency reported (Cavelle's reverb runs
// 128 frames behind its direct signal, latency compensation off; ir.lv2
// convolves in the host's 512-frame blocks). Both must change the signal.
void BM_CavelleBesideIR(benchmark::State& state) {
    const char* failure = nullptr;
    CZEPTPlugInProcessor* peer = CIRPeer::Get().Take(failure);
    if (!peer) return state.SkipWithError(failure);
    CZEPTPlugInProcessor* ours = CavelleWithResponse(failure);
    if (!ours) {
        peer->Release();
        return state.SkipWithError(failure);
    }
    const std::string ourSettings[] = {
        SetValueOf(ours, "direct out", 0.0f),  SetValueOf(ours, "reverb out", -20.0f),
        SetValueOf(ours, "rev vol comp", 0.0f), Reads(ours, "length"),
        Reads(ours, "pre-delay"),               Reads(ours, "latency compensation")};
    for (const std::string& s : ourSettings)
        if (s.empty()) failure = "a setting is missing on Cavelle";
    if (failure || !ResponseBuilt()) {
        ours->Release();
        peer->Release();
        return state.SkipWithError(failure ? failure : "the response was not built again");
    }
    const std::vector<std::string>& peerSettings = CIRPeer::Get().Settings();
    BounceBesidePeerChanging(state, {ours}, {peer}, Material(),
                             "Cavelle: direct " + ourSettings[0] + ", reverb " + ourSettings[1] + ", vol comp " +
                                 ourSettings[2] + ", length " + ourSettings[3] + ", pre-delay " + ourSettings[4] +
                                 ", latency compensation " + ourSettings[5] + "; ir.lv2: dry " + peerSettings[0] +
                                 " " + peerSettings[1] + ", wet " + peerSettings[2] + " " + peerSettings[3] +
                                 ", autogain " + peerSettings[4] + ", length " + peerSettings[5] + ", predelay " +
                                 peerSettings[6] + ", stretch " + peerSettings[7]);
}

BENCHMARK(BM_CavelleBesideX42IRConvolverStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();
BENCHMARK(BM_CavelleBesideIR)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
