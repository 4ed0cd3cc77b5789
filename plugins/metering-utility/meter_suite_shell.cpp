#include "plugins/metering-utility/meter_suite_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/setting_data.h"
#include "plugin-framework/shell_constants.h"

namespace {

constexpr long kRefused = -1001;
constexpr long kStereoLayout = 2;
constexpr long kEditorControls = 70;
constexpr unsigned long kInfoOwnEditor = 1;
constexpr unsigned long kAnalyzerMenuFlags = 6;
constexpr unsigned long kPerformanceReason = 8;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kFallMs = 1500.0f;
constexpr float kNoHoldMs = 1.0f;
// Gonio channels of a shown pair sit left and right of the vertical.
constexpr float kGonioLeftDeg = -45.0f, kGonioRightDeg = 45.0f;
constexpr float kLfeAngle = 360.0f;

std::atomic<long> gInstances{0};

struct TEditorLayout {
    long layout, width, height;
};
constexpr TEditorLayout kEditorSizes[] = {
    {2, 533, 291}, {3, 592, 348}, {4, 592, 348}, {5, 635, 348}, {6, 655, 348}, {7, 676, 348}, {8, 676, 348},
};

// The host's short names of its channel roles.
const char* const kRoleNames[] = {"L", "R", "Lm", "Rm", "Ls", "Rs", "Cs", "C", "LFE", "Lc", "Rc"};

struct TEntry {
    const char* text;
    const char* shortText;
    float value;
};

CCTRLMenu* Menu(const char* name, const char* shortName, std::initializer_list<TEntry> entries, CPlugInShell* shell,
                unsigned long flags, float defaultValue) {
    auto* menu = new CCTRLMenu(name, shortName, "", static_cast<long>(entries.size()), shell, flags, false);
    long i = 0;
    for (const TEntry& e : entries) menu->SetEntry(i++, e.text, e.shortText, e.value);
    menu->SetDefault(defaultValue, nullptr);
    return menu;
}

float SlotValue(const unsigned char* record, long slot) {
    float value;
    std::memcpy(&value, record + kSettingHeaderSize + 4 * slot, sizeof value);
    return value;
}

}  // namespace

CMeterSuiteShell::CMeterSuiteShell() : CEditorShellBasis("Panoskel", "Panoskl", nullptr, 0) {
    for (auto& gonio : gonioAngles_) std::fill(std::begin(gonio), std::end(gonio), std::nanf(""));
    SetPlugInInfo(kPlugInId, kInfoOwnEditor, "Metering");
    gInstances.fetch_add(1);
}

CMeterSuiteShell::~CMeterSuiteShell() { gInstances.fetch_sub(1); }

CPlugInShell* CMeterSuiteShell::Create(int32_t) { return new CMeterSuiteShell; }

long CMeterSuiteShell::InstanceCount() { return gInstances.load(); }

TConfigurationTable CMeterSuiteShell::GetConfigurations() { return kConfigurationSetG2; }

CCTRLController* CMeterSuiteShell::GetController(long index) {
    return index >= 0 && index < kControllerCount ? controllers_[index].get() : nullptr;
}

CDataExchange* CMeterSuiteShell::GetDSPObject() {
    return wrapper_ ? static_cast<CDataExchange*>(wrapper_.get()) : CPlugInShell::GetDSPObject();
}

void CMeterSuiteShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(controller);
    controller->SetIndex(index);
}

float CMeterSuiteShell::GetPerformance() {
    if (!IsAnalyzerShown()) return 3.0f;
    return Value(kAnalyzerInputMode) == 3.0f ? 9.0f : 7.0f;
}

std::vector<float> CMeterSuiteShell::ChannelAngles() const {
    std::vector<float> angles(static_cast<size_t>(channels_), CHost::kNoChannelPosition);
    for (long c = 0; c < channels_; ++c)
        if (GetHost()) angles[c] = GetHost()->GetChannelPosition(GetInputLayout(0), c);
    return angles;
}

std::string CMeterSuiteShell::ChannelName(long channel) const {
    const int32_t role = GetHost() ? GetHost()->GetChannelRole(GetInputLayout(0), channel) : -1;
    if (role >= 0 && role < static_cast<int32_t>(std::size(kRoleNames))) return kRoleNames[role];
    char name[16];
    std::snprintf(name, sizeof name, "Ch %ld", channel + 1);
    return name;
}

void CMeterSuiteShell::BuildPairs(long channels) {
    if (!surround_) {
        pairs_ = BuildStereoPair();
        return;
    }
    angles_ = ChannelAngles();
    channelNames_.clear();
    for (long c = 0; c < channels; ++c) channelNames_.push_back(ChannelName(c));
    pairs_ = BuildSurroundPairs(angles_, channelNames_);
    for (long c = 0; c < channels && c < 8; ++c) {
        const float radians = angles_[c] * kDegreesToRadians;
        const bool placed = radians >= -kTwoPi && radians <= kTwoPi;
        sin_[c] = placed ? std::sin(radians) : 0.0f;
        cos_[c] = placed ? std::cos(radians) : 0.0f;
    }
}

long CMeterSuiteShell::InitPlugIn() {
    const long layout = GetInputLayout(0);
    for (const TEditorLayout& size : kEditorSizes)
        if (size.layout == layout) SetEditorSize(size.width, size.height, kEditorControls);
    surround_ = layout != kStereoLayout;
    channels_ = GetInputChannels(0);
    if (channels_ != GetOutputChannels(0) || channels_ < 2 || channels_ > TMeterPairTable::kMaxChannels)
        return kRefused;

    channelOrder_ = GetChannelOrder(layout);
    BuildPairs(channels_);
    const float rate = GetEngineSampleRate();
    // A wrapper that cannot be made leaves the shell without one: Init
    // fails and the host never runs it.
    // A host without speaker angles leaves a surround input with one pair
    // or none; the correlation takes a single pair only on stereo, so it
    // gets a second, empty one that is never measured.
    const long measuredPairs = surround_ ? std::max(pairs_.count, 2L) : pairs_.count;
    auto wrapper = std::make_unique<CMultiMeterWrapper>(rate, channels_, measuredPairs, pairs_.symmetricCount == 2);
    for (long p = 0; p < pairs_.count; ++p)
        wrapper->Correlation().SetPair(p, pairs_.pairs[p].first, pairs_.pairs[p].second);
    wrapper_ = std::move(wrapper);

    BuildControllers(channels_);
    ResetParameters(0);
    return 0;
}

void CMeterSuiteShell::BuildControllers(long channels) {
    if (surround_)
        Put(kDisplaySelect, Menu("Display Select", "Select",
                                 {{"MB Analyzer", "MB Analyzer", 0}, {"Goniometer", "Goniometer", 1},
                                  {"Correlation/Balance", "Correlation/Balance", 2}},
                                 this, 0, 0));
    else
        Put(kDisplaySelect, Menu("Display Select", "Select",
                                 {{"MB Analyzer", "MB Analyzer", 0}, {"Goniometer", "Goniometer", 1}}, this, 0, 0));
    if (surround_)
        Put(kAnalyzerInputMode, Menu("Analyzer Input Mode", "Analyzer In",
                                     {{"Mono Sum", "Mono", 2}, {"Channel max", "Cha max", 3}}, this,
                                     kAnalyzerMenuFlags, 2));
    else
        Put(kAnalyzerInputMode, Menu("Analyzer Input Mode", "Analyzer In",
                                     {{"Left only", "Left", 0}, {"Right only", "Right", 1}, {"Mono Sum", "Mono", 2},
                                      {"L/R max", "L/R max", 3}},
                                     this, kAnalyzerMenuFlags, 2));
    Put(kAnalyzerBarMode, Menu("Analyzer Bar Mode", "Bar Mode",
                               {{"RMS slow", "RMS slow", 0}, {"RMS fast", "RMS fast", 1}, {"Peak", "Peak", 2}}, this,
                               kAnalyzerMenuFlags, 2));
    auto* top = new CCTRLLinear("Analyzer Top", "Analyzer Top", "dB", -40.0f, 20.0f, 12, this, 1, "%f", 0);
    top->SetDefault(5.0f, nullptr);
    Put(kAnalyzerTop, top);
    auto* range = new CCTRLLinear("Analyzer Range", "Analyzer Range", "dB", 20.0f, 80.0f, 12, this, 1, "%f", 0);
    range->SetDefault(60.0f, nullptr);
    Put(kAnalyzerRange, range);
    auto* brightness = new CCTRLLinear("Gonio Brightness", "Gonio Bright", "%", 10.0f, 100.0f, 9, this, 0, "%f", 0);
    brightness->SetDefault(80.0f, nullptr);
    brightness->AddStateFlags(kCtrlHidden);
    Put(kGonioBrightness, brightness);
    auto* decay = new CCTRLPoly("Gonio Decay", "Gonio Decay", "ms", 10.0f, 1000.0f, 2, 99, this, 0, "#3.1f", 2, 0.0f);
    decay->SetDefault(500.0f, nullptr);
    Put(kGonioDecay, decay);
    auto* autoGain = new CCTRLLinear("Gonio AutoGain", "Gonio AutoGain", "%", 0.0f, 100.0f, 10, this, 0, "%f", 0);
    autoGain->SetSpecial(0.0f, "Off");
    autoGain->SetDefault(50.0f, nullptr);
    Put(kGonioAutoGain, autoGain);
    Put(kPeakHold, new CCTRLMenuOnOff("Peak Hold", "Peak Hold", this, 0));
    Put(kPeakHoldTime, Menu("Peak Hold Time", "Hold Time",
                            {{"2 s", "2 s", 2}, {"4 s", "4 s", 4}, {"6 s", "6 s", 6}, {"infinite", "infinite", -1}},
                            this, 0, 2));
    if (surround_) BuildGonioModeMenu();
    if (surround_) {
        const unsigned long flags = kCtrlQuietHostCode | (pairs_.lfeChannel < 0 ? kCtrlEngineReported : 0u);
        Put(kLfeCorrelation,
            Menu("LFE Correlation", "LFE Corr", {{"Center", "C", 1}, {"LCR", "LCR", 2}, {"Sum", "Sum", 3}}, this,
                 flags, 1));
        for (long i = 0; i < channels && i < static_cast<long>(channelOrder_.size()); ++i) {
            auto* channel = new CCTRLMenuOnOff(channelNames_[channelOrder_[i]].c_str(), nullptr, this, 0);
            channel->AddStateFlags(kCtrlQuietHostCode);
            channel->SetDefault(1.0f, nullptr);
            Put(kFirstChannel + i, channel);
        }
    }
}

// Offered only when the goniometer has two or three mirrored pairs to show.
void CMeterSuiteShell::BuildGonioModeMenu() {
    const long symmetric = pairs_.symmetricCount;
    if (symmetric != 2 && symmetric != 3) return;
    auto* mode = new CCTRLMenu("Goniometer Mode", "Gonio Mode", "", 3, this, 0, true);
    mode->SetEntry(0, pairs_.pairs[0].name, pairs_.pairs[0].name, 1.0f);
    mode->SetEntry(1, pairs_.pairs[1].name, pairs_.pairs[1].name, 2.0f);
    if (symmetric == 2)
        mode->SetEntry(2, "Both", "Both", static_cast<float>(kGonioBoth));
    else
        mode->SetEntry(2, pairs_.pairs[2].name, pairs_.pairs[2].name, 3.0f);
    mode->SetDefault(1.0f, nullptr);
    Put(kGonioMode, mode);
}

// ---- Parameter changes ----

void CMeterSuiteShell::ParameterChanged(long index) {
    if (!wrapper_) return;
    const float v = Value(index);
    switch (index) {
        case kDisplaySelect: SelectDisplay(static_cast<long>(v)); break;
        case kAnalyzerInputMode:
            if (v >= 0.0f && v <= 3.0f) wrapper_->Analyzer().SetInputMode(static_cast<long>(v));
            break;
        case kAnalyzerBarMode:
            rmsDisplay_ = v != 2.0f;
            if (rmsDisplay_) wrapper_->Analyzer().SetIntegration(static_cast<long>(v));
            break;
        case kAnalyzerTop: analyzerTop_ = v; break;
        case kAnalyzerRange: analyzerRange_ = v; break;
        case kGonioAutoGain:
            wrapper_->Gonio1().SetAutoGain(v * 0.01f);
            if (wrapper_->Gonio2()) wrapper_->Gonio2()->SetAutoGain(v * 0.01f);
            break;
        case kPeakHold:
            peakHold_.store(v != 0.0f);
            ApplyHoldTimes();
            wrapper_->Correlation().ResetHolds();
            break;
        case kPeakHoldTime:
            infiniteHold_.store(v < 0.0f);
            wrapper_->Analyzer().ResetHolds();
            wrapper_->Levels().ResetHold(-1);
            wrapper_->Correlation().ResetHolds();
            ApplyHoldTimes();
            break;
        case kGonioMode: ApplyGonioMode(static_cast<long>(v)); break;
        case kLfeCorrelation: ApplyLfeCorrelation(static_cast<long>(v)); break;
        default:
            if (index >= kFirstChannel && index - kFirstChannel < static_cast<long>(channelOrder_.size()))
                wrapper_->Analyzer().SetChannelEnabled(channelOrder_[index - kFirstChannel], v != 0.0f);
            break;
    }
    if (index == kDisplaySelect || index == kAnalyzerInputMode) PerformanceChanged(kPerformanceReason);
}

void CMeterSuiteShell::SelectDisplay(long display) {
    const bool analyzer = display == kAnalyzer, gonio = display == kGoniometer;
    const bool correlation = display == kCorrelationBalance;
    const bool lfe = (correlation && GetController(kLfeCorrelation) != nullptr) || !surround_;
    const bool changed = analyzer != IsAnalyzerShown() || gonio != IsGonioShown() ||
                         correlation != correlationShown_ || lfe != lfeCorrelationShown_;
    analyzerShown_.store(analyzer);
    gonioShown_.store(gonio);
    correlationShown_ = correlation;
    lfeCorrelationShown_ = lfe;
    if (!changed) return;
    wrapper_->Analyzer().Reset();
    wrapper_->Gonio1().Reset();
    if (wrapper_->Gonio2()) wrapper_->Gonio2()->Reset();
    if (surround_) wrapper_->Correlation().ResetAll();
}

// With peak hold the correlation holds for the chosen time (for ever when
// it is negative) and falls slowly; without it the holds follow at once.
void CMeterSuiteShell::ApplyHoldTimes() {
    const bool hold = peakHold_.load();
    wrapper_->Correlation().SetHoldTime(hold ? Value(kPeakHoldTime) * 1000.0f : kNoHoldMs);
    wrapper_->Correlation().SetFallTime(hold ? kFallMs : kNoHoldMs);
}

void CMeterSuiteShell::SetGonioAngle(long gonio, long channel, float degrees) {
    CGonioMeterDSP* meter = gonio == 0 ? &wrapper_->Gonio1() : wrapper_->Gonio2();
    if (!meter || channel < 0 || channel >= 8 || gonioAngles_[gonio][channel] == degrees) return;
    gonioAngles_[gonio][channel] = degrees;
    meter->SetChannelAngle(channel, degrees);
}

void CMeterSuiteShell::ShowPair(long gonio, long pair) {
    CGonioMeterDSP* meter = gonio == 0 ? &wrapper_->Gonio1() : wrapper_->Gonio2();
    if (!meter) return;
    meter->SetChannelActive(-1, false);
    if (pair < 0 || pair >= pairs_.count) return;
    const TMeterPair& p = pairs_.pairs[pair];
    SetGonioAngle(gonio, p.first, kGonioLeftDeg);
    meter->SetChannelActive(p.first, true);
    SetGonioAngle(gonio, p.second, kGonioRightDeg);
    meter->SetChannelActive(p.second, true);
}

void CMeterSuiteShell::ApplyGonioMode(long mode) {
    if (!surround_ || mode == gonioMode_.load()) return;
    gonioMode_.store(mode);
    if (IsGonioShown()) {
        wrapper_->Gonio1().Reset();
        if (wrapper_->Gonio2()) wrapper_->Gonio2()->Reset();
    }
    if (mode >= 1 && mode <= 3) ShowPair(0, mode - 1);
    if (mode == kGonioBoth) {
        ShowPair(0, 0);
        ShowPair(1, 1);
    }
}

// Which channels make the sum the LFE is measured against.
void CMeterSuiteShell::ApplyLfeCorrelation(long mode) {
    if (!surround_) return;
    for (long c = 0; c < channels_; ++c) {
        const float a = angles_[c];
        bool member = false;
        if (mode == 1) member = a == 0.0f;
        if (mode == 2) member = a == 0.0f || (std::fabs(a) > 25.0f && std::fabs(a) < 50.0f);
        if (mode == 3) member = c != pairs_.lfeChannel;
        wrapper_->Correlation().SetSumMember(c, member);
    }
}

// A setting is taken whole or not at all: every value it holds for one of
// this instance's controllers must be one the controller can take.
bool CMeterSuiteShell::SetSetting(const void* data, long size, long flags) {
    if (data == nullptr || size < kSettingHeaderSize) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const long count = ReadSettingHeader(record).count;
    if (count < 0 || count > (size - kSettingHeaderSize) / 4) return false;
    for (long i = 1; i < std::min<long>(count, kControllerCount); ++i) {
        CCTRLController* controller = GetController(i);
        long step = 0;
        const float value = SlotValue(record, i);
        if (controller && (!std::isfinite(value) || !controller->ValueToStep(value, &step))) return false;
    }
    return CEditorShellBasis::SetSetting(data, size, flags);
}

// ---- Processing ----

bool CMeterSuiteShell::IsMetering() const {
    return (infiniteHold_.load(std::memory_order_relaxed) && peakHold_.load(std::memory_order_relaxed)) ||
           wrapper_->IsEditorOpen();
}

long CMeterSuiteShell::ProcessBuffers(TBufferList& list) {
    if (!wrapper_) return 0;
    if (!IsMetering()) {
        for (long c = 0; c < channels_; ++c)
            if (list.inputs[c] && list.outputs[c] && list.inputs[c] != list.outputs[c])
                std::memmove(list.outputs[c], list.inputs[c], sizeof(float) * std::max(0, list.frameCount));
        return list.frameCount;
    }
    // The level meter copies the block through; the others read the copy.
    wrapper_->Levels().ProcessBlock(list);
    TBufferList copy = list;
    copy.inputs = list.outputs;
    if (IsAnalyzerShown()) wrapper_->Analyzer().ProcessBlock(copy);
    if (IsGonioShown()) {
        wrapper_->Gonio1().ProcessBlock(copy);
        if (wrapper_->Gonio2() && gonioMode_.load(std::memory_order_relaxed) == kGonioBoth)
            wrapper_->Gonio2()->ProcessBlock(copy);
    }
    wrapper_->Correlation().ProcessBlock(copy);
    wrapper_->GetData(CMultiMeterWrapper::kTakeFreshDataAndSet, 4, 0, false);
    wrapper_->GetData(CMultiMeterWrapper::kStampTime, 4, 0, false);
    return list.frameCount;
}

void CMeterSuiteShell::ResetDSP() {
    if (!wrapper_) return;
    wrapper_->Analyzer().Reset();
    wrapper_->Gonio1().Reset();
    if (wrapper_->Gonio2()) wrapper_->Gonio2()->Reset();
    wrapper_->Correlation().ResetAll();
    wrapper_->Levels().ResetAll();
}

