#include "plugins/reverb/convolution/convolution_reverb_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "plugin-framework/gain_db_controller.h"
#include "plugin-framework/host.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/reverb/convolution/response_build.h"
#include "plugins/reverb/convolution/response_file_search.h"
#include "plugins/reverb/convolution/reverb_setting.h"
#include "plugins/reverb/convolution/value_mapper.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using S = CConvolutionReverbShell;
constexpr long kNoDSP = 71;

// The DSP parameter each shell parameter sends (71: none).
constexpr long kDSPIndex[S::kControllerCount] = {
    71, 0,  1,  2,  61, 4,  5,  7,  9,  58, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 71, 36, 37, 43, 44, 62, 63, 64,
    65, 66, 67, 68, 69, 3,  71, 71, 71, 71, 71, 71, 71, 71, 71, 60, 9,  71, 71, 38, 39, 40,
    41, 42, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 56, 55, 71, 71, 6,  57, 71};

// Defaults of the sampled and the synthesized type, by parameter.
struct Defaults {
    float sampled, synthesized;
};
constexpr Defaults kDefaults[S::kControllerCount] = {
    {0, 0}, {0, 0}, {-25, -25}, {0, 12}, {100, 2.3f}, {0, 0},  // 0..5
    {1, 1}, {1, 1}, {0, 0}, {0, 0}, {100, 10}, {0, 0},  // 6..11
    {0.03f, 0}, {1, 0.3f}, {0.07f, 0}, {1, 0.7f}, {1, 1}, {0.4f, 0.4f},  // 12..17
    {1, 0.6f}, {0.6f, 0.6f}, {1, 0.4f}, {100, 0}, {75, 75}, {0.1f, 0.1f},  // 18..23
    {0.025f, 0.025f}, {0.71f, 0.71f}, {0.075f, 0.075f}, {0.64f, 0.64f}, {60, 60}, {1, 1},  // 24..29
    {0.4f, 0.4f}, {0.4f, 0.4f}, {0.6f, 0.6f}, {0.35f, 0.35f}, {35, 35}, {0, 1},  // 30..35
    {0, 0}, {2, 2}, {0.6f, 0.6f}, {0, 0}, {200, 200}, {700, 700},  // 36..41
    {0.1f, 0.1f}, {1, 1}, {1, 1}, {88, 88}, {99.8f, 99.8f}, {2, 2},  // 42..47
    {0.544f, 0.544f}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},  // 48..53
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},  // 54..59
    {0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 0},  // 60..65
    {0, 0}, {0, 0}, {0, 0}, {500, 500}, {0.7f, 0.7f}, {0, 0},  // 66..71
    {2000, 2000}, {0.7f, 0.7f}, {0, 0}, {5000, 5000}, {0, 100}, {0, 0},  // 72..77
    {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {2, 2}, {0, 0},  // 78..83
    {0, 0},  // 84..84
};

bool InValueBlocks(long k) { return (k >= 1 && k < kFirstBlockEnd) || (k >= kSecondBlockStart && k < kSecondBlockEnd); }

// Host channel kinds and positions of the output layout; a host without
// a table for it gets the common order of the layout's channel count.
SOutputLayout OutputLayoutOf(CPlugInShell& shell, long outputs) {
    SOutputLayout layout;
    CHost* host = shell.GetHost();
    const long code = shell.GetOutputLayout(0);
    for (long k = 0; k < outputs; ++k) {
        const int32_t role = host ? host->GetChannelRole(code, k) : -1;
        const float position = host ? host->GetChannelPosition(code, k) : CHost::kNoChannelPosition;
        layout.kinds.push_back(role >= 0 && role <= 10 ? role : (k < 2 ? k : -1));
        // The reverb measures angles the other way round from the host.
        layout.positions.push_back(position == CHost::kNoChannelPosition ? 0.0f : -position);
    }
    return layout;
}

CCTRLController* Gain(const char* name, const char* shortName, CPlugInShell* shell) {
    return new CCTRLGainDB(name, shortName, -100.0f, -64.0f, -40.0f, -20.0f, -10.0f, 0.0f, 0.0f, shell);
}
CCTRLController* Lin(const char* name, const char* shortName, const char* unit, float min, float max, long steps,
                     CPlugInShell* shell) {
    return new CCTRLLinear(name, shortName, unit, min, max, steps, shell, 0, "%f", 0);
}
CCTRLController* Log(const char* name, const char* shortName, const char* unit, float min, float max, long steps,
                     CPlugInShell* shell) {
    return new CCTRLLog(name, shortName, unit, min, max, steps, shell, 0, "%f", -2);
}
struct Entry {
    const char* text;
    float value;
};
CCTRLController* Menu(const char* name, const char* shortName, const char* unit, std::initializer_list<Entry> entries,
                      CPlugInShell* shell, bool copyTexts = false) {
    auto* menu = new CCTRLMenu(name, shortName, unit, long(entries.size()), shell, 0, copyTexts);
    long i = 0;
    for (const Entry& e : entries) menu->SetEntry(i++, e.text, e.value);
    return menu;
}

}  // namespace

CConvolutionReverbShell::CConvolutionReverbShell() : CEditorShellBasis("Cavelle", "CavelleS", nullptr, 0) {
    // Info flag 1: an editor of its own.
    SetPlugInInfo(kPlugInId, 1, "Reverb");
}

CConvolutionReverbShell::~CConvolutionReverbShell() {
    // The controllers outlive this body (the base owns them): they must not
    // keep pointers to the mappers freed with it.
    for (long k = 0; k < kControllerCount; ++k)
        if (mappers_[k])
            if (CCTRLController* controller = CPlugInShell::GetController(k)) controller->SetFormatter(nullptr);
    dsp_.reset();
}

CPlugInShell* CConvolutionReverbShell::Create(int32_t) { return new CConvolutionReverbShell; }

TConfigurationTable CConvolutionReverbShell::GetConfigurations() { return kConfigurationSetH2; }

CCTRLController* CConvolutionReverbShell::GetController(long index) {
    if (index < 0 || index >= kControllerCount) return nullptr;
    // The empty slots hold placeholders that stand for no parameter.
    if (index == 36 || (index >= 50 && index <= 56) || index == 84) return nullptr;
    return CPlugInShell::GetController(index);
}

void CConvolutionReverbShell::CreateControllers() {
    char rates[4][16];
    const float rate = GetEngineSampleRate();
    for (int i = 0; i < 4; ++i) std::snprintf(rates[i], sizeof rates[i], "%ld", static_cast<long>(rate / float(1 << i)));
    auto gap = [&] { AddController(new CCTRLController("", this)); };
    const Entry onOff[] = {{"turn off", 0}, {"turn on", 1}};

    AddController(Gain("direct out", "Org", this));                                              // 1
    AddController(Gain("reverb out", "Reverb", this));                                           // 2
    AddController(Lin("pre-delay", "predly", "ms", 0, 200, 200, this));                          // 3
    AddController(new CCTRLFloat("length", "length", "s", 0.05f, 5.0f, 100.0f, 99, 194, this, 0, "%f", 0));  // 4
    AddController(Menu("latency compensation", "nolaty", "", {onOff[0], onOff[1]}, this));      // 5
    AddController(Lin("input crossfeed", "inXfed", "", 0, 1, 100, this));                        // 6
    AddController(Menu("sample rate", "SR", "Hz", {{rates[0], 1}, {rates[1], 2}, {rates[2], 4}, {rates[3], 8}}, this,
                       true));                                                                   // 7
    AddController(new CCTRLMenuOnOff("preserve length", "prelth", this, 0));                     // 8
    AddController(Menu("reverse ", "rever", "", {{"no", 0}, {"yes", 1}}, this));                  // 9
    AddController(Lin("init level", "inilev", "%", 0, 100, 100, this));                          // 10
    const char* volumeNames[10][2] = {{"attack time", "atttim"}, {"attack X1", "att X1"}, {"attack Y1", "att Y1"},
                                      {"attack X2", "att X2"},   {"attack Y2", "att Y2"}, {"decay time", "dectim"},
                                      {"decay X1", "dec X1"},    {"decay Y1", "dec Y1"},  {"decay X2", "dec X2"},
                                      {"decay Y2", "dec Y2"}};
    for (auto& n : volumeNames) AddController(Lin(n[0], n[1], "", 0, 1, 1000, this));              // 11..20
    AddController(Lin("end level", "endlev", "%", 0, 100, 100, this));                           // 21
    AddController(Lin("flt init level", "inilev", "", 0, 100, 100, this));                       // 22
    const char* attackNames[5][2] = {{"flt attack Time", "atttim"}, {"flt attack X1", "att X1"},
                                     {"flt attack Y1", "att Y1"},   {"flt attack X2", "att X2"},
                                     {"flt attack Y2", "att Y2"}};
    for (auto& n : attackNames) AddController(Lin(n[0], n[1], "", 0, 1, 1000, this));              // 23..27
    AddController(Lin("flt max level", "maxlev", "", 0, 100, 100, this));                        // 28
    const char* decayNames[5][2] = {{"flt decay time", "dectim"}, {"flt decay X1", "dec X1"},
                                    {"flt decay Y1", "dec Y1"},   {"flt decay X2", "dec X2"},
                                    {"flt decay Y2", "dec Y2"}};
    for (auto& n : decayNames) AddController(Lin(n[0], n[1], "", 0, 1, 1000, this));               // 29..33
    AddController(Lin("flt end level", "endlev", "", 0, 100, 100, this));                        // 34
    AddController(Menu("filter", "filter", "", {onOff[0], onOff[1]}, this));                     // 35
    gap();                                                                                       // 36
    AddController(Menu("flt mode", "fltMde", "", {{"LP 6dB", 2}, {"LP12dB", 1}, {"BP", 3}, {"HP", 4}}, this));  // 37
    AddController(Log("flt resonance", "fltres", "", 0.6f, 60, 100, this));                     // 38
    AddController(Lin("low shelv Gain", "LSGain", "dB", -24, 24, 72, this));                     // 39
    AddController(Log("low shelv Freq", "LSFreq", "Hz", 20, 20000, 100, this));                  // 40
    AddController(Log("Xover Freq", "LSFreq", "Hz", 200, 16000, 100, this));                     // 41
    AddController(Lin("stereo spread", "LSGain", "", 0, 1, 100, this));                          // 42
    AddController(Menu("vol decay mode", "vldecM", "", {{"Linear", 0}, {"exp", 1}}, this));      // 43
    AddController(Menu("rev vol comp", "revcmp", "", {onOff[0], onOff[1]}, this));               // 44
    AddController(Lin("init density", "initdens", "%", 0, 100, 100, this));                      // 45
    AddController(Lin("end density", "enddens", "%", 0, 100, 100, this));                        // 46
    AddController(Lin("refl shape", "rflshape", "%", 0, 100, 100, this));                        // 47
    AddController(Lin("ramp time", "rmptime", "", 0, 100, 100, this));                           // 48
    auto* start = new CCTRLMenu("Start position", "S P", "", 100, this, 0, true);                // 49
    for (long i = 0; i < 100; ++i) {
        char text[32];
        // Entry 0 reads "0.000 s", not the sign of a negative zero.
        std::snprintf(text, sizeof text, "%2.3f s", i == 0 ? 0.0 : -double(i));
        start->SetEntry(i, text, -float(i));
    }
    AddController(start);
    for (long k = 50; k <= 56; ++k) gap();                                                       // 50..56
    AddController(Menu("load IR", "load", "", {{"", 0}, {"Load IR", kLoad}, {"Load IR & Init", kLoadAndInit},
                                               {"Show in File Manager", kShowInFileManager}}, this));  // 57
    AddController(Menu("load IR again", "load", "", {{"--", 0}, {"Load again", 2}}, this));      // 58
    AddController(new CCTRLMenuToggle("create IR", "create", this, "keep", 0.0f, "create", 1.0f, 0));  // 59
    AddController(Menu("Decode IR", "Dec IR", "", {{"--", 0}, {"Decode IR", 1}}, this));         // 60
    AddController(Menu("reset env", "resenv", "", {{"--", 0}, {"last edited", 1}, {"all", 2}}, this));  // 61
    AddController(Menu("Envelope Mode", "EnvMde", "", {{"Volume Env", 0}, {"Filter Env", 1}, {"Density Env", 2},
                                                       {"EQ", 3}}, this));                      // 62
    AddController(new CCTRLMenuOnOff("EQ", "EQ", this, 0));                                      // 63
    AddController(new CCTRLMenuOnOff("low shelv", "LS", this, 0));                               // 64
    AddController(new CCTRLMenuOnOff("low mid", "LM", this, 0));                                 // 65
    AddController(new CCTRLMenuOnOff("hi mid", "HM", this, 0));                                  // 66
    AddController(new CCTRLMenuOnOff("high shelv", "HS", this, 0));                              // 67
    AddController(Lin("low mid Gain", "LPGain", "dB", -24, 24, 96, this));                       // 68
    AddController(Log("low mid Freq", "LPFreq", "Hz", 20, 20000, 119, this));                    // 69
    AddController(Log("low mid Q", "LPQ", "", 0.1f, 10, 30, this));                              // 70
    AddController(Lin("hi mid Gain", "HPGain", "dB", -24, 24, 96, this));                        // 71
    AddController(Log("hi mid Freq", "HPFreq", "Hz", 20, 20000, 119, this));                     // 72
    AddController(Log("hi mid Q", "HPQ", "", 0.1f, 10, 30, this));                               // 73
    AddController(Lin("hi shelv Gain", "HSGain", "dB", -24, 24, 96, this));                      // 74
    AddController(Log("hi shelv Freq", "HSFreq", "Hz", 20, 20000, 119, this));                   // 75
    AddController(Lin("Definition", "Def", "%", 0, 100, 100, this));                             // 76
    AddController(Lin("Definition Bal.", "Df Bal", "dB", -10, 10, 200, this));                   // 77
    AddController(Gain("Center Level", "C lev", this));                                          // 78
    AddController(Lin("Balance F/R", " Bal FR", "", 0, 1, 100, this));                           // 79
    AddController(Lin("low Shelf Y", "LS_Y", "dB", -24, 24, 48, this));                          // 80
    AddController(Lin("hi Shelf Y", "HS_Y", "dB", -24, 24, 48, this));                           // 81
    AddController(Menu("Process Mode", "PrcMde", "", {{"Multi Mono", 0}, {"True Multi", 2}}, this));  // 82
    AddController(Lin("LfeToReverb", "LfeRev", "", 0, 1, 100, this));                            // 83
    gap();                                                                                       // 84

    for (long k : {4L, 11L, 16L, 23L, 29L}) {
        CCTRLController* controller = CPlugInShell::GetController(k);
        mappers_[k] = std::make_unique<GVavoraValueMapper>(controller);
        controller->SetFormatter(mappers_[k].get());
    }
    const long configuration = GetSelectedConfiguration() >= 0 && GetConfigurations()[GetSelectedConfiguration()]
                                   ? GetConfigurations()[GetSelectedConfiguration()]->identifier
                                   : 0;
    const bool stereoOut = configuration == 6 || configuration == 7 || configuration == 9 || configuration == 10 ||
                           configuration == 12;
    for (long k = 1; k < kControllerCount; ++k) {
        CCTRLController* controller = GetController(k);
        if (!controller) continue;
        if (k != 1 && k != 2 && (k != 6 || !stereoOut)) controller->AddStateFlags(kCtrlQuietHostCode);
        if (k != 1 && k != 2 && k != 6 && k != 35 && k != 57) controller->AddStateFlags(kCtrlCompletingReason);
    }
}

long CConvolutionReverbShell::InitPlugIn() {
    SetEditorSize(740, 430, 154);
    const long inputs = std::max(1L, GetInputChannels(0)), outputs = std::max(1L, GetOutputChannels(0));
    const float rate = GetEngineSampleRate();
    const long maxBlock = GetMaxBlockSize() > 0 ? GetMaxBlockSize() : 4096;
    dsp_ = std::make_unique<CConvolutionReverbDSP>(maxBlock, rate, inputs, outputs, this, OutputLayoutOf(*this, outputs));
    dsp_->SetBuilder(&BuildConvolutionResponse);
    dsp_->AllocOverviews(400, 80);
    CreateControllers();
    IndexControllers();
    SetTypeDefaults(irType_);
    for (long k = kLoadIR; k <= kEnvelopeMode; ++k) GetController(k)->SetValue(0.0f, kReasonSilent, nullptr);
    for (long k = 1; k < kControllerCount; ++k)
        if (InValueBlocks(k)) ResetParameters(k);
    SetStoredDefaults(irType_);
    initialised_ = true;
    AdaptSampleRate();
    return 0;
}

void CConvolutionReverbShell::SetTypeDefaults(long type) {
    for (long k = 1; k < kControllerCount; ++k)
        if (CCTRLController* controller = GetController(k))
            controller->SetDefault(type == kSynthesized ? kDefaults[k].synthesized : kDefaults[k].sampled, nullptr);
}

void CConvolutionReverbShell::SetStoredDefaults(long type) {
    // The stored set belongs to the other type.
    const bool storedIsSampled = type != kSampled;
    for (long k = 1; k < kControllerCount; ++k)
        altValues_[k] = storedIsSampled ? kDefaults[k].sampled : kDefaults[k].synthesized;
    altValues_[kReverbOut] = -10.0f;
    altValues_[kLength] = storedIsSampled ? 100.0f : 3.0f;
    altValues_[11] = storedIsSampled ? 0.1f : 0.0f;
    altValues_[kDefinition] = storedIsSampled ? 0.0f : 100.0f;
    altValues_[kProcessMode] = 0.0f;
}

void CConvolutionReverbShell::AdaptSampleRate() {
    const float rate = GetSampleRate();
    if (rate < 88000.0f || Value(kSampleRate) != 1.0f || Value(kPreserveLength) != 0.0f) return;
    long divider = 1;
    while (rate / float(divider) >= 88000.0f) divider *= 2;
    SetValue(kSampleRate, float(divider), kReasonUser);
    SetValue(kPreserveLength, 1.0f, kReasonUser);
}

void CConvolutionReverbShell::SetValue(long index, float value, long reason) {
    if (CCTRLController* controller = GetController(index)) controller->SetValue(value, reason, nullptr);
}

long CConvolutionReverbShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CConvolutionReverbShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

long CConvolutionReverbShell::GetDelaySamples() { return dsp_ ? dsp_->GetDelaySamples() : 0; }

float CConvolutionReverbShell::GetPerformance() {
    const float d = std::max(1.0f, Value(kSampleRate));
    float length = Value(kLength);
    if (irType_ == kSampled) {
        const float s = Value(kStartPosition);
        const float f = s < 0.0f ? 1.0f + 0.01f * s : 1.0f;
        length = length * f * 0.01f * (dsp_ ? dsp_->FileSeconds() : 0.0f);
    }
    const float t = length / d;
    const float outputs = float(std::max(1L, GetOutputChannels(0)));
    return outputs * (2.75f * t + 3.0f / std::max(1.0f, std::floor(t)));
}

void CConvolutionReverbShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (dsp_) SetTailLength(dsp_->GetIRLength());
}

long CConvolutionReverbShell::SendToDSP(long index, float value) {
    if (!dsp_ || index == kNoDSP) return 0;
    std::lock_guard<std::mutex> lock(dspMutex_);
    return dsp_->SetParameter(index, value);
}

void CConvolutionReverbShell::ParameterChanged(long index) {
    CEditorShellBasis::ParameterChanged(index);
    if (!dsp_ || index <= 0 || index >= kControllerCount) return;
    float v = Value(index);
    switch (index) {
        case kLength:
            lengthFactor_ = irType_ == kSynthesized ? 1.0f : v * 0.01f;
            break;
        case kSampleRate:
            rateDivider_ = v;
            break;
        case kPreserveLength:
            preserveLength_ = v == 1.0f;
            break;
        case kFilter: case kFilterMode:
            if (index == kFilterMode && Value(kFilter) == 0.0f) return;
            v = Value(kFilter) * Value(kFilterMode);
            break;
        case kStartPosition:
            startFactor_ = (v + 100.0f) * 0.01f;
            break;
        case kLoadIR: case kLoadIRAgain:
            if (!readingSetting_ && v > 0.0f) RunLoadAction(index == kLoadIRAgain ? long(kLoadAgain) : long(v));
            return;
        case kCreateIR:
            if (v != 1.0f) return;
            SetIRType(kSynthesized);
            syncGraphs_ = true;
            v = 1.0f;
            break;
        case kDecodeIR:
            if (v != 0.0f) return;
            preserveLength_ = false;
            break;
        default: break;
    }
    // A filter change that changed nothing keeps the indication as it is.
    lastChangeBusy_ = SendToDSP(kDSPIndex[index], v) != 0 ? UpdateBusy() : true;
    if (index == kLatencyCompensation || index == kSampleRate) {
        SetLatency(dsp_->GetDelaySamples());
        // What the host compensates is no longer part of the tail.
        SetTailLength(dsp_->GetIRLength());
        CallHostCallback();
    }
    if (index == kSampleRate || index == kReverse || index == kLength) PerformanceChanged(8);
}

void CConvolutionReverbShell::SetIRType(long type) {
    if (type != kSampled && type != kSynthesized) return;
    if (type != irType_) {
        // The controllers take the stored set, the stored set the current values.
        for (long k = 1; k < kControllerCount; ++k) {
            if (!InValueBlocks(k)) continue;
            const float current = Value(k);
            SetValue(k, altValues_[k], kReasonUser);
            altValues_[k] = current;
        }
        irType_ = type;
        SetTypeDefaults(type);
    }
    if (dsp_) {
        std::lock_guard<std::mutex> lock(dspMutex_);
        dsp_->SetIRSource(type);
    }
    RefreshForIRType();
}

bool CConvolutionReverbShell::SetIRFile(const std::filesystem::path& file) {
    if (!AcceptableResponseFile(file, true)) return false;
    irPath_ = file.string();
    irName_ = file.stem().string();
    if (dsp_) {
        std::lock_guard<std::mutex> lock(dspMutex_);
        dsp_->SetIRFile(irPath_, true);
    }
    if (irType_ != kSampled) SetIRType(kSampled);
    return true;
}

// The last resort for a setting's response file: the user points at it.
std::optional<std::filesystem::path> CConvolutionReverbShell::AskUserToLocate(const std::string& name) {
    CHost* host = GetHost();
    if (!host || name.empty()) return std::nullopt;
    std::filesystem::path chosen = name;
    if (host->RunFileDialog(kLocateDialogId, 0, "Please locate", 0, 0, &chosen) == 0 || chosen.empty())
        return std::nullopt;
    return chosen;
}

// A fresh start for a new response: everything from "reverb out" to the
// last envelope and density value; the direct level and the EQ stay.
void CConvolutionReverbShell::ResetControllers() {
    for (long k = kReverbOut; k < kFirstBlockEnd; ++k)
        if (GetController(k)) ResetParameters(k);
    AdaptSampleRate();
    if (views_.envelope) reanchorPoints_ = true;
}

void CConvolutionReverbShell::RunLoadAction(long action) {
    if (action == kLoadAgain && !irPath_.empty()) {
        // Back to the file's response after a created one: the sampled set
        // of values returns and the engine rebuilds from the file (the type
        // switch tells it the source). A sampled response already in place
        // stays as it is.
        if (irType_ != kSampled) SetIRType(kSampled);
        // The response's times may differ: zooms follow it.
        syncGraphs_ = true;
        return;
    }
    // Without a file, "Load again" asks for one as "Load IR" does.
    if (action == kLoadAgain) action = kLoad;
    if (action == kShowInFileManager) {
        // The host asks the file manager over its bus; nothing here runs a
        // command, so the path cannot be taken for one.
        if (!irPath_.empty() && GetHost()) GetHost()->RevealFile(irPath_);
        return;
    }
    if (action != kLoad && action != kLoadAndInit) return;
    CHost* host = GetHost();
    std::filesystem::path chosen = irPath_;
    if (!host || host->RunFileDialog(0, 0, "Load Impulse Response", 0, 0, &chosen) == 0 || chosen.empty()) return;
    AcceptFile(chosen, action == kLoadAndInit);
}

bool CConvolutionReverbShell::ApplyWetOnly() {
    altValues_[kDirectOut] = -100.0f;
    SetValue(kDirectOut, -100.0f, kReasonUser);
    return true;
}

void CConvolutionReverbShell::Idle() {
    CEditorShellBasis::Idle();
    if (!initialised_) return;
    // A rebuild waits until the gesture that asks for it is over.
    if (HasRootView() && UpdateBusy()) return;
    if (readingSetting_ || !dsp_) return;
    for (long k : {long(kLoadIR), long(kLoadIRAgain), long(kCreateIR)})
        if (Value(k) > 0.0f) SetValue(k, 0.0f, kReasonCompleting);
    {
        std::lock_guard<std::mutex> lock(dspMutex_);
        dsp_->DoPendingTasks();
    }
    SetTailLength(dsp_->GetIRLength());
    if (dsp_->LoadCount() != lastLoadCount_) {
        // A finished build: the cost estimate follows the response's length.
        lastLoadCount_ = dsp_->LoadCount();
        PerformanceChanged(8);
        // The host's idle work runs on a thread of its own: the editor and
        // the controllers' texts take the new response at the editor's idle pass.
        responsePending_.store(true, std::memory_order_release);
    }
    // Without an editor only the controllers' display ranges and texts follow.
    if (!HasRootView() && responsePending_.exchange(false, std::memory_order_acq_rel)) ShowResponse();
    if (reapplySetting_) {
        reapplySetting_ = false;
        std::vector<uint8_t> buffer(kReverbSettingSize);
        GetSetting(buffer.data());
        SetSetting(buffer.data(), kReverbSettingSize, 0);
    }
}

void CConvolutionReverbShell::FinishPendingWork() {
    if (!initialised_ || !dsp_) return;
    Idle();
    {
        std::lock_guard<std::mutex> lock(dspMutex_);
        dsp_->FinishPendingTasks();
    }
    SetTailLength(dsp_->GetIRLength());
}

long CConvolutionReverbShell::GetSetting(void* buffer) {
    if (!buffer) return kReverbSettingSize;
    SReverbSetting setting;
    setting.subId = static_cast<uint8_t>(GetVariant() & 0x7F);
    {
        std::lock_guard<std::mutex> lock(dspMutex_);
        setting.source = dsp_ ? int32_t(dsp_->GetIRSource()) : int32_t(irType_);
        setting.seed = dsp_ ? int32_t(dsp_->GetVariation()) : 0;
    }
    for (long k = 1; k < kSecondBlockEnd; ++k) {
        if (!InValueBlocks(k)) continue;
        setting.values[k] = GetController(k) ? Value(k) : 0.0f;
        setting.stored[k] = altValues_[k];
    }
    if (!irPath_.empty()) {
        setting.volume = 0;
        const std::string name = std::filesystem::path(irPath_).filename().string();
        const size_t n = std::min<size_t>(name.size(), 63);
        setting.pascalName[0] = static_cast<uint8_t>(n);
        std::memcpy(setting.pascalName.data() + 1, name.data(), n);
        if (irPath_.size() < 255) setting.path = irPath_;
    }
    WriteReverbSetting(setting, static_cast<uint8_t*>(buffer));
    return kReverbSettingSize;
}

// The framework has turned the 24-byte header; the rest is turned here
// field by field, never beyond the given size.
void CConvolutionReverbShell::SwapSettingValues(void* dst, const void* src, long size) {
    auto* out = static_cast<uint8_t*>(dst);
    const auto* in = static_cast<const uint8_t*>(src);
    auto reversed = [&](long offset, long bytes) {
        if (offset + bytes > size) return;
        for (long b = 0; b < bytes; ++b) out[offset + b] = in[offset + bytes - 1 - b];
    };
    auto copied = [&](long offset, long bytes) {
        if (offset >= size) return;
        std::memcpy(out + offset, in + offset, static_cast<size_t>(std::min(bytes, size - offset)));
    };
    reversed(24, 2);
    reversed(26, 4);
    copied(30, 66);
    for (long offset = 96; offset < 552; offset += 4) reversed(offset, 4);
    copied(552, 1832 - 552);
    for (long offset = 1832; offset < kReverbSettingSize; offset += 4) reversed(offset, 4);
}

bool CConvolutionReverbShell::SetSetting(const void* data, long size, long) {
    const auto setting = ReadReverbSetting(data, size);
    if (!setting || !dsp_) return false;
    readingSetting_ = true;
    bool found = false;
    if (setting->source == 0 || !setting->path.empty()) {
        auto file = IsQuiet() ? std::optional<std::filesystem::path>(setting->path)
                              : LocateResponseFile(setting->path, setting->FileName(), ImpulseResponseFolders());
        if ((!file || file->empty()) && !IsQuiet()) file = AskUserToLocate(setting->FileName());
        if (file && !file->empty() && AcceptableResponseFile(*file, true)) {
            found = true;
            irPath_ = file->string();
            irName_ = file->stem().string();
            std::lock_guard<std::mutex> lock(dspMutex_);
            dsp_->SetIRFile(irPath_, false);
        }
    }
    const long n = setting->PresentValues();
    for (long k = n; k < kFirstBlockEnd; ++k) ResetParameters(k);
    if (!setting->HasSecondBlock())
        for (long k = kSecondBlockStart; k < kSecondBlockEnd; ++k) ResetParameters(k);
    {
        std::lock_guard<std::mutex> lock(dspMutex_);
        dsp_->SetVariation(static_cast<uint32_t>(setting->seed));
    }
    const long type = found ? (setting->source == 0 ? kSampled : kSynthesized) : kSynthesized;
    irType_ = type;
    SetTypeDefaults(type);
    auto apply = [&](long k, float value) {
        if (GetController(k) && std::isfinite(value)) SetValue(k, value, kReasonRestore);
    };
    if (found || setting->source == 1) {
        for (long k = 1; k < n; ++k) apply(k, setting->values[k]);
        if (setting->HasSecondBlock())
            for (long k = kSecondBlockStart; k < kSecondBlockEnd; ++k) apply(k, setting->values[k]);
        if (setting->version == 0) {
            SetStoredDefaults(type);
        } else {
            for (long k = 1; k < kFirstBlockEnd; ++k) altValues_[k] = setting->stored[k];
            if (setting->HasSecondBlock())
                for (long k = kSecondBlockStart; k < kSecondBlockEnd; ++k) altValues_[k] = setting->stored[k];
        }
    } else {
        // The file is gone: the synthesized set the setting stored comes in,
        // and the sampled values wait in the stored set.
        SetStoredDefaults(type);
        if (setting->version >= 1) {
            for (long k = 1; k < n; ++k) apply(k, setting->stored[k]);
            for (long k = 1; k < kFirstBlockEnd; ++k) altValues_[k] = setting->values[k];
        }
        if (setting->HasSecondBlock())
            for (long k = kSecondBlockStart; k < kSecondBlockEnd; ++k) {
                apply(k, setting->stored[k]);
                altValues_[k] = setting->values[k];
            }
    }
    {
        std::lock_guard<std::mutex> lock(dspMutex_);
        dsp_->SetIRSource(type);
    }
    readingSetting_ = false;
    SetBusy(false, false);
    AdaptSampleRate();
    return true;
}
