#include "plugins/delay/multitap/multi_tap_delay_shell.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "plugin-framework/controller.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/gain_db_controller.h"
#include "plugin-framework/host.h"
#include "plugin-framework/grid_position_controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/multi_tap_dependencies.h"
#include "plugin-framework/multi_tap_layout.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/setting_data.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/delay/multitap/editor/multi_tap_delay_editor.h"
#include "toolkit/views/controls/sync_control_value.h"

namespace {

using multitap::BlockController;
using multitap::kBlockCount;
using multitap::kEditBlock;
using multitap::kTapCount;

constexpr long kGlobalValueCount = 13;  // controllers 3 .. 15
constexpr long kFirstGlobalValue = 3;
constexpr long kValuesOffset = kSettingHeaderSize;
constexpr long kInfoSize = 24;
constexpr long kTapChunkSize = 88;
constexpr long kTapValueCount = 20;  // offsets 1 .. 20
constexpr long kFixedSettingSize = kValuesOffset + 4 * kGlobalValueCount + kInfoSize;  // 100
constexpr uint32_t kInfoTag = MakeFourCharCode('I', 'n', 'f', 'o');
constexpr long kTapDependentGlobals[] = {6, 7, 12, 13, 14, 15};
constexpr long kEmptyOffsets[] = {10, 11, 13, 21, 22, 23, 24};
// The same offsets as bits: every controller lookup asks for them.
constexpr uint32_t kEmptyOffsetBits = [] {
    uint32_t bits = 0;
    for (long offset : kEmptyOffsets) bits |= uint32_t{1} << offset;
    return bits;
}();
constexpr double kDefaultPanRadius = 70.0;
constexpr long kFirstBalanceRadius = 33;

uint32_t TapTag(long tap) { return MakeFourCharCode('T', 'a', 'p', char('A' + tap)); }

struct TGrid {
    const char* text;
    int a, b;
};
constexpr TGrid kGrids[] = {{"1/4", 2, 2},   {"1/6", 2, 3},   {"1/8", 4, 2},   {"1/12", 4, 3},
                            {"1/16", 8, 2},  {"1/24", 8, 3},  {"1/32", 16, 2}, {"1/48", 16, 3},
                            {"1/64", 32, 2}, {"1/96", 32, 3}, {"1/128", 64, 2}};

// Per-tap names ("Tap Time A" .. and the edit block's "Tap Time"), made once
// and shared by every instance: controllers keep the pointers, and a deque
// never moves the names it already holds.
const char* TapName(const char* base, long block) {
    static std::deque<std::string>* names = new std::deque<std::string>;
    static std::mutex* guard = new std::mutex;
    std::lock_guard<std::mutex> lock(*guard);
    const std::string name = block == kEditBlock ? std::string(base) : std::string(base) + " " + char('A' + block);
    for (const std::string& known : *names)
        if (known == name) return known.c_str();
    names->push_back(name);
    return names->back().c_str();
}

bool IsTapDependent(long index) {
    return std::find(std::begin(kTapDependentGlobals), std::end(kTapDependentGlobals), index) !=
           std::end(kTapDependentGlobals);
}

float ReadFloat(const unsigned char* at) {
    float v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

uint32_t ReadWord(const unsigned char* at) {
    uint32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

}  // namespace

CMultiTapDelayShell::CMultiTapDelayShell(CTapRecorder::Clock clock)
    : CEditorShellBasis("Tappolin", "Tappoln", nullptr, 0), clock_(std::move(clock)) {
    SetPlugInInfo(kPlugInId, 1, "Delay");
    SetEditorSize(733, 383, multitap::kControlCount);
}

CMultiTapDelayShell::~CMultiTapDelayShell() = default;

CPlugInShell* CMultiTapDelayShell::Create(int32_t) { return new CMultiTapDelayShell; }

// Mono, stereo or surround in to as many or more outputs.
TConfigurationTable CMultiTapDelayShell::GetConfigurations() { return kConfigurationSetH3; }

bool CMultiTapDelayShell::IsGap(long index) const {
    if (index <= 0 || index >= kControllerCount) return true;
    if ((index >= 18 && index <= 23) || index == 705) return true;
    if (index == kDiversity) return !HasDiversity();
    if (index >= 25 && index < 700) {
        const long offset = (index - 25) % 25;
        return (kEmptyOffsetBits >> offset) & 1u;
    }
    return false;
}

CCTRLController* CMultiTapDelayShell::GetController(long index) {
    return IsGap(index) ? nullptr : CEditorShellBasis::GetController(index);
}

long CMultiTapDelayShell::Step(long index) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetStep() : 0;
}

// A tap's level and the feedback amount: "mute" (-100 dB), then 2 dB steps
// from -62 to -40, 1 dB to -20, 0.5 dB to -6 and 0.2 dB up to +6.
CCTRLController* CMultiTapDelayShell::TapLevelController(const char* name, const char* shortName) {
    return new CCTRLGainDB(name, shortName, -100.0f, -62.0f, -40.0f, -20.0f, -6.0f, 6.0f, 6.0f, this);
}

// The dry and wet levels: "mute" (-100 dB), then 2 dB steps from -64 to
// -40, 1 dB to -20, 0.5 dB to -10 and 0.2 dB up to 0.
CCTRLController* CMultiTapDelayShell::MixLevelController(const char* name, const char* shortName) {
    return new CCTRLGainDB(name, shortName, -100.0f, -64.0f, -40.0f, -20.0f, -10.0f, 0.0f, 0.0f, this);
}

void CMultiTapDelayShell::MakeGlobalControllers() {
    auto hidden = [](CCTRLController* c) {
        c->AddStateFlags(kCtrlHidden);
        return c;
    };
    auto tapMenu = [&](const char* name, const char* shortName, long entries) {
        auto* menu = new CCTRLMenu(name, shortName, "", entries, this, 0, false);
        for (long t = 0; t < kTapCount; ++t) menu->SetEntry(t, CDEPTapOrdering::GetTapLabel(t), float(t));
        if (entries > kTapCount) menu->SetEntry(kTapCount, "-", -1.0f);
        return menu;
    };
    AddController(new CCTRLMenuToggle("Tap Record", "TapRec", this, "tap", "tap", 0));       // 1
    AddController(new CCTRLMenuToggle("Last Tap", "LastTap", this, "last", "last", 0));      // 2
    AddController(hidden(new CCTRLMenuOnOff("Sync To Tempo", "Sync", this, 0)));            // 3
    auto* grid = new CCTRLMenu("Grid", nullptr, "", 11, this, 0, false);                   // 4
    for (long i = 0; i < 11; ++i) grid->SetEntry(i, kGrids[i].text, 1.0f / float(kGrids[i].a * kGrids[i].b));
    AddController(hidden(grid));
    AddController(hidden(new CCTRLLinear("Swing", nullptr, "%", 33.0f, 99.0f, 66, this, 0, "%f", 0)));  // 5
    AddController(new CCTRLMenuOnOff("Feedback Enable", "FB Enable", this, 0));                      // 6
    AddController(tapMenu("Feedback Tap", "FB Tap", kTapCount));                                        // 7
    // Levels step finer towards the top; the lowest step is "mute".
    AddController(TapLevelController("Feedback Amount", "Feedback"));                                // 8
    AddController(MixLevelController("Dry Signal", "Dry"));                                           // 9
    AddController(MixLevelController("Wet Signal", "Wet"));                                           // 10
    auto* param = new CCTRLMenu("Tap Param", "Param", "", 5, this, 0, false);  // 11
    const char* params[] = {"Level", "Pan", "Cutoff", "Resonance", "Pitch"};
    for (long i = 0; i < 5; ++i) param->SetEntry(i, params[i], float(i));
    if (GetOutputChannels(0) == 1) param->EnableEntry(1, false);
    AddController(hidden(param));
    AddController(hidden(tapMenu("Displayed Tap", nullptr, kTapCount + 1)));                          // 12
    AddController(hidden(new CCTRLMenuOnOff("AutoZoom", nullptr, this, 0)));                        // 13
    AddController(hidden(new CCTRLLinear("Graphical Display left", nullptr, "", 0.0f, 10000.0f, 10000, this, 0,
                                         "%5.2f", 0)));                                             // 14
    AddController(hidden(new CCTRLLinear("Graphical Zoom", nullptr, "", 1.0f, 10.0f, 9000, this, 0, "%5.2f", 0)));
    AddController(tapMenu("Tap By Name", "TapName", kTapCount));                                      // 16
    AddController(tapMenu("Tap By Time", "TapTime", kTapCount));                                      // 17
    for (long i = 18; i <= 23; ++i) AddController(new CCTRLController("", this));
    AddController(new CCTRLController("tap data", this));                                           // 24
}

void CMultiTapDelayShell::MakeTapControllers() {
    const long outputs = GetOutputChannels(0);
    const long inputs = GetInputChannels(0);
    for (long block = 0; block < kBlockCount; ++block) {
        auto name = [&](const char* base) { return TapName(base, block); };
        auto hideIf = [](CCTRLController* c, bool hide) {
            if (hide) c->AddStateFlags(kCtrlHidden);
            return c;
        };
        auto gap = [&] { AddController(new CCTRLController("", this)); };
        AddController(hideIf(new CCTRLMenuOnOff(name("Tap Use"), nullptr, this, 0), true));                       // 0
        AddController(new CCTRLLinear(name("Tap Time"), nullptr, "ms", 5.0f, 10000.0f, 99950, this, 0, "%5.1f", 0));  // 1
        AddController(hideIf(new CCTRLGridPos(name("Tap Grid Position"), nullptr, "", 0.0f, 5329.0f, 5329, this, {}),
                             true));                                                                                // 2
        AddController(TapLevelController(name("Tap Level"), nullptr));                                            // 3
        AddController(new CCTRLMenuToggle(name("Tap Mute"), nullptr, this, "active", "muted", 0));                  // 4
        auto* amount = new CCTRLLinear(name("Pan Amount"), nullptr, "%", -100.0f, 100.0f, 200, this, 0, "%.0f", 0);
        amount->SetSpecial(0.0f, "center");
        AddController(hideIf(amount, outputs != 2));                                                                // 5
        AddController(hideIf(new CCTRLLinear(name("Pan Breitan"), name("Pan Spread"), "%", -100.0f, 100.0f, 200, this, 0,
                                             "%.0f", 0),
                             !(inputs == 2 && outputs == 2)));                                                      // 6
        // The surround placements: a direction and a balance radius for
        // surround input, an angle and a diversity radius for mono or stereo.
        const bool balance = inputs > 2;
        auto* direction = new CCTRLLinear(name(balance ? "Pan Direction" : "Pan Angle"), nullptr, "deg", -180.0f,
                                          180.0f, 360, this, 0, "%.0f", 0);
        direction->SetSpecial(0.0f, "center");
        AddController(hideIf(direction, outputs <= 2));                                                             // 7
        AddController(hideIf(new CCTRLLinear(name("Pan Breitan"), name("Pan Spread"), "deg", -180.0f, 180.0f, 360, this,
                                             0, "%.0f", 0),
                             !(inputs == 2 && outputs > 2)));                                                       // 8
        auto* radius = new CCTRLLinear(name(balance ? "Pan Radius (Amount)" : "Pan Radius (Diversity)"),
                                       name(balance ? "Pan Rad (Amount)" : "Pan Rad (Divers)"), "%", 0.0f, 100.0f, 100,
                                       this, 0, "%.0f", 0);
        radius->AddStateFlags(outputs > 2 ? kCtrlEngineReported : kCtrlHidden);
        AddController(radius);                                                                                      // 9
        if (block == kEditBlock && HasDiversity())
            AddController(new CCTRLLinear("Diversity", "Divers", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));  // 685
        else
            gap();                                                                                                  // 10
        gap();                                                                                                      // 11
        AddController(hideIf(new CCTRLMenuOnOff(name("Pan Flip Left/Right"), name("Pan Flip"), this, 0), outputs < 2));  // 12
        gap();                                                                                                      // 13
        // The filters' open ends read as what they let through.
        auto* highPass = new CCTRLLog(name("Filter HighPass Freq"), name("Flt HPFreq"), "Hz", 19.711f, 20000.0f, 480,
                                      this, 0, "r#3.2f", 2);
        highPass->SetSpecial(19.711f, "0Hz");
        AddController(highPass);                                                                                    // 14
        auto* lowPass = new CCTRLLog(name("Filter LowPass Freq"), name("Flt LPFreq"), "Hz", 20.0f, 20290.0f, 480, this,
                                     0, "r#3.2f", 2);
        lowPass->SetSpecial(20290.0f, "22000Hz");
        AddController(lowPass);                                                                                     // 15
        AddController(new CCTRLMenuOnOff(name("Filter Enable"), nullptr, this, 0));                                 // 16
        AddController(new CCTRLLinear(name("Filter Resonance"), name("Flt Reso"), "%", 0.0f, 100.0f, 100, this, 0,
                                      "%3.0f", 0));                                                                 // 17
        AddController(new CCTRLMenuToggle(name("Filter Slope"), name("Flt Slp"), this, "6dB", "12dB", 0));          // 18
        AddController(new CCTRLLinear(name("Pitch Transpose"), name("Pitch Trsp"), "semi", -12.5f, 12.5f, 2500, this, 0,
                                      "%4.2f", 0));                                                                 // 19
        AddController(new CCTRLMenuOnOff(name("Pitch Enable"), nullptr, this, 0));                                  // 20
        for (long offset = 21; offset < 25; ++offset) gap();
    }
    for (const char* name : {"SelectedTaps", "Taps To Copy", "Taps To Paste"}) {
        // A word of tap bits: whole numbers, and no automatic decimals, whose
        // search would format each of the 67 million steps.
        auto* selection = new CCTRLLinear(name, nullptr, "", 0.0f, 67108863.0f, 67108863, this, 0, "%.0f", 0);
        selection->AddStateFlags(kCtrlHidden);
        AddController(selection);  // 700 .. 702
    }
    auto* action = new CCTRLMenu("CopyPasteAction", "CpPst", "", 10, this, 0, false);  // 703
    const char* actions[] = {"Copy", "Paste", "-", "Reset", "-", "2 x delay time", "1/2 x delay time", "-", "Delete", ""};
    for (long i = 0; i < 10; ++i) action->SetEntry(i, actions[i], float(i));
    action->EnableEntry(kPaste, false);
    action->AddStateFlags(kCtrlHidden);
    AddController(action);
    auto* which = new CCTRLMenu("CopyPasteWhich", "CpSelect", "", kTapCount + 1, this, 0, false);  // 704
    for (long t = 0; t < kTapCount; ++t) which->SetEntry(t, CDEPTapOrdering::GetTapLabel(t), float(t));
    which->SetEntry(kTapCount, "-", -1.0f);
    which->AddStateFlags(kCtrlHidden);
    AddController(which);
    AddController(new CCTRLController("", this));  // 705
    auto* coarse = new CCTRLLinear("Coarse Pitch", "CrsPitch", "s", -12.0f, 12.0f, 24, this, 0, "%.0f", 0);
    coarse->SetSpecial(0.0f, "0");
    AddController(coarse);
    AddController(new CCTRLLinear("Fine Pitch", "FinePitch", "c", -50.0f, 50.0f, 100, this, 0, "%.0f", 0));
    AddController(new CCTRLLinear("MetrumHi", nullptr, "", 0.0f, 99.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("MetrumLo", nullptr, "", 0.0f, 99.0f, 99, this, 0, "%f", 0));
}

std::pair<long, long> CMultiTapDelayShell::GetGridPair() {
    const long entry = std::clamp(Step(multitap::kGridValue), 0L, static_cast<long>(std::size(kGrids)) - 1);
    return {kGrids[entry].a, kGrids[entry].b};
}

void CMultiTapDelayShell::MakeDependencies() {
    AddDependency(new CDEPMomentary(this, multitap::kTapRecord, 0.0f, false));
    AddDependency(new CDEPMomentary(this, multitap::kLastTap, 0.0f, false));
    // A new grid may come on any thread; the editor's idle pass redraws.
    quantize_ = new CDEPTapQuantize(this, [this] { gridChanged_ = true; });
    AddDependency(quantize_);
    quantize_->SetWholeNoteDuration(240000.0 / (GetTempo() > 0.0f ? GetTempo() : 120.0f));
    ordering_ = new CDEPTapOrdering(this, [this] { return recorder_ && recorder_->IsRecording(); });
    ordering_->SetTailSource([this] { return fx_ ? static_cast<long>(fx_->GetTail()) : 0L; });
    AddDependency(ordering_);
    AddDependency(new CDEPLinkValues(this, multitap::kDisplayedTap, multitap::kTapByNameMenu, false));
    AddDependency(new CDEPLinkValues(this, multitap::kDisplayedTap, multitap::kTapByTimeMenu, false));
    for (long offset = 0; offset < 25; ++offset) {
        CCTRLController* proxy = GetController(BlockController(kEditBlock, offset));
        // The radius is marked for the engine only, but the surround panner
        // edits it for the displayed tap.
        const bool shownRadius = offset == 9 && GetOutputChannels(0) > 2;
        if (!proxy || offset == 10 || ((proxy->GetStateFlags() & kCtrlEngineReported) && !shownRadius)) continue;
        AddDependency(new CDEPTapVoiceSelect(this, BlockController(kEditBlock, offset), BlockController(0, offset)));
    }
    AddDependency(new CDEPPitchCoarseFine(this));
    for (long tap = 0; tap < kTapCount; ++tap) {
        AddDependency(new CDEPEnableOnEdit(this, TapIndex(tap, 20), 0, 1, {TapIndex(tap, 19)}));
        AddDependency(new CDEPEnableOnEdit(this, TapIndex(tap, 16), 0, 1,
                                           {TapIndex(tap, 14), TapIndex(tap, 15), TapIndex(tap, 17), TapIndex(tap, 18)}));
        // A balance starts without a direction: the first edit of the
        // direction gives it a third of the radius, so that it is heard.
        if (GetInputChannels(0) > 2 && GetOutputChannels(0) > 2)
            AddDependency(new CDEPEnableOnEdit(this, TapIndex(tap, 9), 0, kFirstBalanceRadius, {TapIndex(tap, 7)}));
    }
    if (HasDiversity()) AddDependency(new CDEPMirrorSteps(this, BlockController(kEditBlock, 9), kDiversity));
}

bool CMultiTapDelayShell::HasDiversity() const { return GetInputChannels(0) <= 2 && GetOutputChannels(0) > 2; }

// Outputs beyond stereo are placed by the host's speaker angles of the
// output layout, one per channel.
void CMultiTapDelayShell::ReadSpeakerAngles() {
    speakerAngles_.clear();
    const long layout = GetOutputLayout(0);
    if (layout == 1 || layout == 2) return;
    const long channels = GetOutputChannels(0);
    for (long channel = 0; channel < channels; ++channel)
        speakerAngles_.push_back(GetHost() ? GetHost()->GetChannelPosition(layout, channel) : CHost::kNoChannelPosition);
}

long CMultiTapDelayShell::InitPlugIn() {
    const float rate = GetEngineSampleRate();
    ReadSpeakerAngles();
    fx_ = std::make_unique<CMultiTapDelayFX>(rate, std::max(1L, GetInputChannels(0)), std::max(1L, GetOutputChannels(0)),
                                             this, HasSpeakerAngles() ? speakerAngles_.data() : nullptr);
    recorder_ = std::make_unique<CTapRecorder>(this, clock_);
    MakeGlobalControllers();
    MakeTapControllers();
    IndexControllers();

    std::vector<double> defaults(kControllerCount, 0.0);
    defaults[4] = 0.0625;
    defaults[5] = 50.0;
    defaults[7] = -1.0;
    defaults[kFeedbackAmount] = -6.0;
    defaults[12] = -1.0;
    defaults[13] = 1.0;
    defaults[14] = 1.0;
    defaults[15] = 1.0;
    defaults[16] = defaults[17] = -1.0;
    defaults[kCopyPasteAction] = kNoAction;
    defaults[kCopyPasteWhich] = -1.0;
    defaults[708] = defaults[709] = 4.0;
    for (long block = 0; block < kBlockCount; ++block) {
        defaults[size_t(BlockController(block, 1))] = 1000.0;
        defaults[size_t(BlockController(block, 2))] = 8.0;
        defaults[size_t(BlockController(block, 6))] = 100.0;
        defaults[size_t(BlockController(block, 8))] = 90.0;
        // A balance starts without a direction; a pan with little diversity.
        defaults[size_t(BlockController(block, 9))] = GetInputChannels(0) > 2 ? 0.0 : kDefaultPanRadius;
        defaults[size_t(BlockController(block, 14))] = 19.711;
        defaults[size_t(BlockController(block, 15))] = 20290.0;
        defaults[size_t(BlockController(block, 17))] = 5.0;
    }
    defaults[kDiversity] = 100.0 - kDefaultPanRadius;
    SetDefaults(kControllerCount, defaults.data());
    MakeDependencies();
    ResetParameters(0);
    // A new instance has one tap: A at 1000 ms.
    GetController(TapIndex(0, 0))->SetStep(1, kReasonRestore, nullptr);
    panFlags_ = {false, false, !HasSpeakerAngles(), HasSpeakerAngles()};
    AllParametersChanged(0);
    fx_->Reset();
    initialised_ = true;
    return 0;
}

long CMultiTapDelayShell::ProcessBuffers(TBufferList& list) {
    if (!fx_) return 0;
    // The grid follows the tempo, but moving it changes controllers: that is
    // left to the idle thread.
    const float tempo = GetTempo();
    if (tempo > 0.0f && tempo != lastTempo_) {
        lastTempo_ = tempo;
        pendingWholeNoteMs_.store(240000.0 / tempo, std::memory_order_relaxed);
    }
    return fx_->ProcessBlock(list);
}

void CMultiTapDelayShell::Idle() {
    if (recorder_) recorder_->Idle();
    if (!quantize_) return;
    double wholeNote = pendingWholeNoteMs_.exchange(0.0, std::memory_order_relaxed);
    // Without processing the tempo still reaches the grid.
    if (wholeNote <= 0.0 && fx_ && fx_->GetSecondsSinceTimeStamp() > 0.5f && GetTempo() > 0.0f)
        wholeNote = 240000.0 / GetTempo();
    if (wholeNote > 0.0 && wholeNote != quantize_->GetWholeNoteMs()) quantize_->SetWholeNoteDuration(wholeNote);
}

void CMultiTapDelayShell::ResetDSP() {
    if (fx_) fx_->Reset();
}

CDataExchange* CMultiTapDelayShell::GetDSPObject() {
    return fx_ ? static_cast<CDataExchange*>(fx_.get()) : CPlugInShell::GetDSPObject();
}

void CMultiTapDelayShell::AllParametersChanged(long reason) {
    if (!fx_) return;
    CPlugInShell::AllParametersChanged(reason);
    for (long tap = 0; tap < kTapCount; ++tap) fx_->UpdateTapParameters(tap);
    for (long index = multitap::kFeedbackSwitch; index <= kWetSignal; ++index) fx_->UpdateGlobalParameter(index);
    SetTailLength(fx_->GetTail());
}

// Which kind of pan an edit touched, kept in the setting so that a load into
// the other kind of layout knows whether to convert.
void CMultiTapDelayShell::NotePanEdit(long offset) {
    const bool surround = HasSpeakerAngles();
    if ((offset == 5 || offset == 6) && !surround) panFlags_[kStereoPansEdited] = true;
    if (offset >= 7 && offset <= 9 && surround) panFlags_[kSurroundPansEdited] = true;
    if (offset == 12) panFlags_[surround ? kSurroundPansEdited : kStereoPansEdited] = true;
}

void CMultiTapDelayShell::ParameterChanged(long index) {
    if (!fx_) return;
    ApplyParameter(index);
    // The engine keeps the delay running for as long as its echoes last.
    SetTailLength(fx_->GetTail());
}

void CMultiTapDelayShell::ApplyParameter(long index) {
    if (index == multitap::kTapRecord) {
        if (Value(index) > 0.0f) recorder_->RecordPressed();
    } else if (index == multitap::kLastTap) {
        if (Value(index) > 0.0f) recorder_->LastTapPressed();
    } else if (index == multitap::kFeedbackSwitch) {
        recorder_->FeedbackChanged();
        fx_->UpdateGlobalParameter(index);
    } else if (index >= 25 && index < BlockController(kEditBlock, 0)) {
        const long offset = (index - 25) % 25;
        if (offset == 2 || offset == 10) return;
        NotePanEdit(offset);
        fx_->UpdateTapParameter((index - 25) / 25, offset);
    } else if (index == kTapsToPaste) {
        PasteBySelection();
    } else if (index == kCopyPasteAction) {
        if (initialised_) RunCopyPasteAction();
    } else {
        fx_->UpdateGlobalParameter(index);
    }
}

std::vector<long> CMultiTapDelayShell::DecodeSelection(long bits) const {
    std::vector<long> taps;
    for (long t = 0; t < kTapCount; ++t) {
        if (!(bits & (1L << t))) continue;
        // Ordered by the taps' time order; equal ranks keep tap order.
        const long rank = ordering_ ? ordering_->GetRank(t) : t;
        auto at = std::find_if(taps.begin(), taps.end(),
                               [&](long other) { return (ordering_ ? ordering_->GetRank(other) : other) > rank; });
        taps.insert(at, t);
    }
    return taps;
}

void CMultiTapDelayShell::PasteBySelection() {
    const long source = Step(kTapsToCopy), destination = Step(kTapsToPaste);
    if (source < 1 || destination < 1) return;
    const std::vector<long> from = DecodeSelection(source), to = DecodeSelection(destination);
    for (size_t i = 0; i < std::min(from.size(), to.size()); ++i)
        for (long offset : kSoundOffsets)
            GetController(TapIndex(to[i], offset))->SetStep(Step(TapIndex(from[i], offset)), kReasonSpringBack, nullptr);
}

void CMultiTapDelayShell::RunCopyPasteAction() {
    const long action = Step(kCopyPasteAction);
    const long which = std::max(0L, long(std::lround(Value(kCopyPasteWhich))));
    auto finish = [&] { GetController(kCopyPasteAction)->SetStep(kNoAction, kReasonInternal, nullptr); };
    if (action == kNoAction) return;
    if (which > 25 || action > kDelete) return finish();
    const long selected = Step(kSelectedTaps);
    const std::vector<long> targets = (selected & (1L << which)) ? DecodeSelection(selected) : std::vector<long>{which};
    switch (action) {
    case kCopy:
        copyBuffer_.clear();
        for (long tap : targets)
            for (long offset : kSoundOffsets) copyBuffer_.push_back(Step(TapIndex(tap, offset)));
        copiedTaps_ = long(targets.size());
        static_cast<CCTRLMenu*>(GetController(kCopyPasteAction))->EnableEntry(kPaste, true);
        break;
    case kPaste:
        if (copiedTaps_ <= 0) break;
        // The graphs must not spread one pasted tap to the other selected
        // taps; their editor pass holds the sync off while it shows these.
        selectionSyncHoldRequested_ = true;
        for (size_t k = 0; k < targets.size(); ++k) {
            const size_t source = (k % size_t(copiedTaps_)) * kSoundParameterCount;
            for (size_t p = 0; p < kSoundParameterCount; ++p)
                GetController(TapIndex(targets[k], kSoundOffsets[p]))
                    ->SetStep(copyBuffer_[source + p], kReasonSpringBack, nullptr);
        }
        break;
    case kResetSound:
        for (long tap : targets)
            for (long offset : kSoundOffsets) {
                CCTRLController* c = GetController(TapIndex(tap, offset));
                c->SetValue(c->GetDefault(), kReasonRestore, nullptr);
            }
        break;
    case kDoubleTime:
    case kHalveTime: {
        const bool synced = Step(multitap::kQuantizeSwitch) > 0;
        for (long tap : targets) {
            if (synced) {
                CCTRLController* position = GetController(TapIndex(tap, 2));
                const long step = position->GetStep();
                position->SetStep(std::max(1L, action == kDoubleTime ? step * 2 : step / 2), kReasonUser, nullptr);
            } else {
                CCTRLController* time = GetController(TapIndex(tap, 1));
                time->SetValue(time->GetValue() * (action == kDoubleTime ? 2.0f : 0.5f), kReasonUser, nullptr);
            }
        }
        break;
    }
    case kDelete:
        for (long tap : targets)
            for (long offset = 0; offset < 25; ++offset) {
                CCTRLController* c = GetController(TapIndex(tap, offset));
                if (c && c->GetStepCount() > 0) c->SetValue(c->GetDefault(), kReasonSpringBack, nullptr);
            }
        break;
    default:
        break;
    }
    finish();
}

long CMultiTapDelayShell::GetSetting(void* buffer) {
    if (buffer == nullptr) {
        usedTaps_.clear();
        for (long t = 0; t < kTapCount; ++t)
            if (Step(TapIndex(t, 0)) > 0) usedTaps_.push_back(t);
        return kFixedSettingSize + kTapChunkSize * long(usedTaps_.size());
    }
    // The taps of the last size query, so that the record fits the buffer
    // the caller made for it.
    const long size = kFixedSettingSize + kTapChunkSize * long(usedTaps_.size());
    auto* record = static_cast<unsigned char*>(buffer);
    std::memset(record, 0, size_t(size));
    TSettingHeader header{};
    header.totalLength = uint32_t(size);
    header.version = kSettingVersion;
    header.count = kGlobalValueCount;
    header.makerCode = kSettingMakerCode;
    header.tag = kSettingTag;
    header.plugInId = kPlugInId;
    WriteSettingHeader(record, header);
    for (long i = 0; i < kGlobalValueCount; ++i) {
        const float value = Value(kFirstGlobalValue + i);
        std::memcpy(record + kValuesOffset + 4 * i, &value, sizeof value);
    }
    const long chunkStart = kValuesOffset + 4 * kGlobalValueCount;
    TSettingChunkWriter writer(record + chunkStart, size - chunkStart);
    writer.BeginChunk(kInfoTag, kInfoSize);
    for (bool flag : panFlags_) writer.WriteLong(flag ? 1 : 0);
    for (long tap : usedTaps_) {
        writer.BeginChunk(TapTag(tap), kTapChunkSize);
        for (long offset = 1; offset <= kTapValueCount; ++offset) writer.WriteFloat(Value(TapIndex(tap, offset)));
    }
    return size;
}

void CMultiTapDelayShell::ReadTapChunk(long tap, const unsigned char* values, long count, const TTapReading& how) {
    for (long offset = 1; offset <= kTapValueCount; ++offset) {
        CCTRLController* c = GetController(TapIndex(tap, offset));
        if (!c) continue;
        if (offset > count) {
            c->SetValue(c->GetDefault(), kReasonRestore, nullptr);
            continue;
        }
        // Time and grid position describe the same thing: the one in use wins.
        if ((offset == 1 && how.synced) || (offset == 2 && !how.synced)) continue;
        // Pans made for the other kind of layout are converted afterwards.
        if ((offset == 5 || offset == 6) && how.skipStereo) continue;
        if (offset >= 7 && offset <= 9 && how.skipSurround) continue;
        c->SetValue(ReadFloat(values + 4 * (offset - 1)), kReasonRestore, nullptr);
    }
    ConvertPans(tap, how.skipStereo, how.skipSurround);
}

// A stereo pan becomes a direction a quarter of the circle wide and a spread
// of up to half of it; a surround direction becomes the stereo amount of its
// front half, a rear direction mirrored forward with its sides swapped.
void CMultiTapDelayShell::ConvertPans(long tap, bool skipStereo, bool skipSurround) {
    auto set = [&](long offset, double value) {
        if (CCTRLController* c = GetController(TapIndex(tap, offset))) c->SetValue(float(value), kReasonRestore, nullptr);
    };
    if (skipSurround) {
        const double amount = Value(TapIndex(tap, 5)), spread = Value(TapIndex(tap, 6));
        set(7, amount * 0.45);
        set(8, spread * 1.8);
        if (GetInputChannels(0) > 2) set(9, std::fabs(amount) * 0.5 + (100.0 - std::fabs(spread)) * 0.4);
        else if (CCTRLController* radius = GetController(TapIndex(tap, 9))) set(9, radius->GetDefault());
    }
    if (skipStereo) {
        const double angle = Value(TapIndex(tap, 7)), spread = Value(TapIndex(tap, 8));
        constexpr double kPerDegree = 2.2222223, kFullSide = 100.00001;
        double amount;
        if (std::fabs(angle) < 45.0) amount = angle * kPerDegree;
        else if (angle >= 45.0 && angle < 135.0) amount = kFullSide;
        else if (angle <= -45.0 && angle > -135.0) amount = -kFullSide;
        else if (angle >= 135.0) amount = (180.0 - angle) * kPerDegree;
        else amount = (-180.0 - angle) * kPerDegree;
        set(5, amount);
        set(6, spread * 0.5555556 * (std::fabs(angle) > 90.0 ? -1.0 : 1.0));
    }
}

// A setting with taps refits an open editor's view when automatic zoom is
// on; flag 2 without flag 1 turns automatic zoom on first. The requests
// are served by the editor's next idle pass.
void CMultiTapDelayShell::RequestEditorRefit(long flags) {
    CCTRLController* autoZoom = GetController(multitap::kAutoZoom);
    if ((flags & 2) && !(flags & 1) && autoZoom) autoZoom->SetStep(1, kReasonRestore, nullptr);
    if (autoZoom && autoZoom->GetStep() > 0) zoomToFitRequested_ = true;
    viewCheckRequested_ = true;
    overlapRefreshRequested_ = true;
}

bool CMultiTapDelayShell::SetSetting(const void* data, long size, long flags) {
    if (!fx_ || data == nullptr || size < kSettingHeaderSize) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    if (header.version > kSettingVersion || header.tag != kSettingTag || header.plugInId != kPlugInId) return false;
    // Check everything before changing anything: a damaged record leaves the
    // current setting as it was.
    const long count = header.count;
    if (count < 0 || count > (size - kSettingHeaderSize) / 4) return false;
    const unsigned char* area = record + kValuesOffset + 4 * count;
    const long areaSize = size - kValuesOffset - 4 * count;
    if (!SettingChunksAreSound(area, areaSize)) return false;

    const long kept = std::min(count, kGlobalValueCount);
    auto applyGlobals = [&](bool tapDependent) {
        for (long i = 0; i < kept; ++i) {
            const long index = kFirstGlobalValue + i;
            CCTRLController* c = GetController(index);
            if (!c || IsTapDependent(index) != tapDependent) continue;
            float value = ReadFloat(record + kValuesOffset + 4 * i);
            if (index == 11 && value == 1.0f && GetOutputChannels(0) == 1) value = 0.0f;
            c->SetValue(value, kReasonRestore, nullptr);
        }
        if (tapDependent)
            for (long index = kFirstGlobalValue + kept; index < kFirstGlobalValue + kGlobalValueCount; ++index)
                ResetParameters(index);
    };
    applyGlobals(false);
    if (areaSize > 0) {
        TSettingChunkReader reader(area, areaSize, false);
        const void* chunk = nullptr;
        unsigned long chunkSize = 0;
        if (reader.FindChunk(kInfoTag, &chunk, &chunkSize) && chunkSize >= kChunkHeaderSize + 4 * 4)
            for (size_t i = 0; i < 4; ++i) panFlags_[i] = ReadWord(static_cast<const unsigned char*>(chunk) + 4 * i) != 0;
        else panFlags_ = {true, false, true, false};  // an older setting, made in stereo
        // Only the pans of this kind of layout count as edited here; the
        // other kind is read when it is valid, else converted.
        const size_t keptFlag = HasSpeakerAngles() ? kSurroundPansEdited : kStereoPansEdited;
        const bool keptEdited = panFlags_[keptFlag];
        TTapReading how;
        how.skipSurround = HasSpeakerAngles() && !panFlags_[kSurroundPansValid];
        how.skipStereo = !HasSpeakerAngles() && !panFlags_[kStereoPansValid];
        how.synced = Step(multitap::kQuantizeSwitch) > 0;
        for (long tap = 0; tap < kTapCount; ++tap) {
            reader.Rewind();
            const bool found = reader.FindChunk(TapTag(tap), &chunk, &chunkSize);
            if (found)
                ReadTapChunk(tap, static_cast<const unsigned char*>(chunk),
                             std::min<long>((long(chunkSize) - kChunkHeaderSize) / 4, kTapValueCount), how);
            GetController(TapIndex(tap, 0))->SetStep(found ? 1 : 0, kReasonRestore, nullptr);
        }
        panFlags_[keptFlag] = keptEdited;
        if (how.skipStereo) panFlags_[kStereoPansValid] = true;
        if (how.skipSurround) panFlags_[kSurroundPansValid] = true;
    } else {
        for (long tap = 0; tap < kTapCount; ++tap) GetController(TapIndex(tap, 0))->SetStep(0, kReasonRestore, nullptr);
    }
    applyGlobals(true);
    if (areaSize > 0) RequestEditorRefit(flags);
    if (flags & 1) {
        panFlags_[kStereoPansEdited] = panFlags_[kSurroundPansEdited] = false;
        panFlags_[HasSpeakerAngles() ? kStereoPansValid : kSurroundPansValid] = false;
    }
    AllParametersChanged(kReasonRestore);
    CountChange();
    return true;
}
