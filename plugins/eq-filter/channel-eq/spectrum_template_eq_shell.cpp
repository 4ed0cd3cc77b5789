#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/channel-eq/button_sets_menu_dependency.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr long kInChannelsDiffer = -1002;
constexpr long kSurroundLayout = 4;
constexpr float kLFEAngle = 360.0f;
constexpr unsigned long kLoadChanged = 8;
constexpr uint32_t kHiddenFlags = kCtrlHidden;

// Engine parameter for each controller that passes its value on, 0 for
// the others.
constexpr long kEngineParameter[CSpectrumTemplateEQShell::kControllerCount] = {
    0, 1, 2, 0, 0, 9, 4, 8, 0, 6, 10, 0, 0, 17, 18, 0, 3, 0, 0, 11, 0, 12, 13, 15, 14, 0, 0, 0, 0, 0, 0, 0, 0,
};

const char* const kLinkTexts[] = {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
const char* const kSmoothingTexts[] = {"0.0", "0.5", "1.0", "2.0", "3.0", "4.0", "6.0", "9.0", "12.0", "18.0", "24.0"};
constexpr float kSmoothingValues[] = {0, 0.5f, 1, 2, 3, 4, 6, 9, 12, 18, 24};

// Mouse editing: a click on the filter curve gives the narrowest band, one
// this far away or more the broadest.
constexpr float kCurveTolerance = 0.02f;
constexpr float kFarFromCurve = 0.35f;
constexpr float kBroadQ = 0.3f;
constexpr float kQSpan = 9.7f;
constexpr float kModifyGainLimit = 24.0f;
}  // namespace

// Applies on the main thread what the idle thread raised.
class CSpectrumTemplateEQShell::CIdlePulse : public GTimerMixin {
public:
    explicit CIdlePulse(CSpectrumTemplateEQShell& shell) : GTimerMixin(kIntervalMs, true), shell_(shell) {}
    void OnTimer() override { shell_.ApplyIdleResults(); }

private:
    static constexpr int32_t kIntervalMs = 50;
    CSpectrumTemplateEQShell& shell_;
};

CSpectrumTemplateEQShell::CSpectrumTemplateEQShell() : CEditorShellBasis("Kopira", "Kopira", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "EQ");
    pulse_ = std::make_unique<CIdlePulse>(*this);
    CountInstance(true);
}

CSpectrumTemplateEQShell::~CSpectrumTemplateEQShell() {
    pulse_.reset();
    // The dependencies watch controllers: they go first.
    ClearDependencies();
    for (auto& controller : controllers_) controller.reset();
    dsp_.reset();
    CountInstance(false);
}

CPlugInShell* CSpectrumTemplateEQShell::Create(int32_t) { return new CSpectrumTemplateEQShell; }

TConfigurationTable CSpectrumTemplateEQShell::GetConfigurations() { return kConfigurationSetG; }

CCTRLController* CSpectrumTemplateEQShell::GetController(long index) {
    if (static_cast<unsigned long>(index) >= static_cast<unsigned long>(kControllerCount)) return nullptr;
    return controllers_[index].get();
}

CDataExchange* CSpectrumTemplateEQShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

long CSpectrumTemplateEQShell::GetDelaySamples() { return dsp_ ? dsp_->GetLatency() : 0; }

void CSpectrumTemplateEQShell::SetValue(long index, float value, long reason) {
    if (CCTRLController* controller = GetController(index)) controller->SetValue(value, reason, nullptr);
}

CCTRLMenu* CSpectrumTemplateEQShell::Menu(long index) { return dynamic_cast<CCTRLMenu*>(GetController(index)); }

void CSpectrumTemplateEQShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(GCheckAlloc(controller));
    controllers_[index]->SetIndex(index);
}

long CSpectrumTemplateEQShell::ProcessBuffers(TBufferList& list) {
    if (!dsp_) return 0;
    // The engine looks for side-chain inputs after the main ones. This
    // plug-in has no side-chain bus, so the host hands over the main inputs
    // only: the engine is given a list whose side-chain entries are empty
    // rather than reading past the host's.
    float* inputs[2 * kMaxChannels] = {};
    const long channels = std::clamp(channels_, 0L, kMaxChannels);
    if (list.inputs)
        for (long c = 0; c < channels; ++c) inputs[c] = list.inputs[c];
    TBufferList own{list.blockPosition, list.frameCount, list.inputs ? inputs : nullptr, list.outputs};
    return dsp_->ProcessBlock(own);
}

void CSpectrumTemplateEQShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

float CSpectrumTemplateEQShell::GetPerformance() {
    const bool active = Value(kTemplateLearn) != 0.0f || Value(kCurrentLearn) != 0.0f || Value(kAnalyzer) != 0.0f;
    if (GetOutputChannels(0) == 2) return !active ? 2.0f : Value(kMatch) != 0.0f ? 8.0f : 6.0f;
    return active ? 4.0f : 1.0f;
}

long CSpectrumTemplateEQShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kControlIds);
    const long inputs = GetInputChannels(0), outputs = GetOutputChannels(0);
    if (inputs != outputs) return kInChannelsDiffer;
    if (outputs < 1 || outputs > kMaxChannels) return kInChannelsDiffer;
    channels_ = outputs;
    const float rate = GetEngineSampleRate();
    dsp_ = std::make_unique<CSpectrumTemplateEQDSP>(rate, channels_, this, 512, 12.0f, 20.0f, 100, 0.0f, 0.0f, 0);
    if (GetOutputLayout(0) > kSurroundLayout) {
        for (long c = 0; c < channels_; ++c) {
            const float angle = GetHost() ? GetHost()->GetChannelPosition(GetOutputLayout(0), c)
                                          : CHost::kNoChannelPosition;
            lfe_[c] = angle > kLFEAngle;
            dsp_->SetLFEChannel(c, lfe_[c]);
        }
    }
    // The engine's filters ring out after the input stops; the delay is
    // reported apart, through GetDelaySamples.
    SetTailLength(dsp_->GetTailLength());
    filterCurves_.assign(static_cast<size_t>(channels_), std::vector<float>(kCurveBufferPoints, 0.0f));
    MakeControllers(channels_);
    MakeDependencies();
    restoring_ = true;
    ResetParameters(0);
    restoring_ = false;
    return 0;
}

void CSpectrumTemplateEQShell::MakeControllers(long channels) {
    const bool surround = GetOutputLayout(0) > kSurroundLayout;
    auto menu = [&](long index, const char* name, const char* shortName, long entries, unsigned long flags,
                    bool ownsTexts = false) {
        auto* m = new CCTRLMenu(name, shortName, "", entries, this, flags, ownsTexts);
        Put(index, m);
        return m;
    };
    auto onOff = [&](long index, const char* name, const char* shortName, long flags) {
        Put(index, new CCTRLMenuOnOff(name, shortName, this, flags));
    };
    auto hide = [&](long index) { GetController(index)->AddStateFlags(kHiddenFlags); };

    onOff(kAnalyzer, "Analyzer", "Analyzer", 0);
    Put(kAnalyzerTop, new CCTRLLinear("Analyzer Top", "Analyzer Top", "dB", 20.0f, -40.0f, 12, this, 1, "%f", 0));
    auto* position = menu(kAnalyzerPosition, "Analyzer Position", "Analyzer Pos", 2, 2);
    position->SetEntry(0, "Pre", 0.0f);
    position->SetEntry(1, "Post", 1.0f);
    auto* viewChannels = menu(kViewChannels, "View Channels", "View Channels", channels == 1 ? 1 : 2, 0x10);
    if (channels == 1) {
        viewChannels->SetEntry(0, "Mono", 0.0f);
    } else {
        viewChannels->SetEntry(0, channels == 2 ? "LR Max" : "Cha Max", 0.0f);
        viewChannels->SetEntry(1, channels == 2 ? "L&R" : "All Cha", 1.0f);
    }
    auto* phase = menu(kPhase, "Phase", "Phase", 2, 0x12);
    phase->SetEntry(0, "Linear", 0.0f);
    phase->SetEntry(1, "Minimal", 1.0f);
    // Not a deferred controller: the framework runs deferred changes on the
    // audio thread, and a phase change designs new filters under the
    // engine's lock. It takes effect on the thread that makes it.
    auto* action = menu(kAction, "Action", "Action", 3, 6);
    action->SetEntry(0, "do nothing", 0.0f);
    action->SetEntry(1, "Learn Template", 1.0f);
    action->SetEntry(2, "Learn Current", 2.0f);
    onOff(kTemplateLearn, "Template Learn", "TmplLrn", 0);
    onOff(kCurrentLearn, "Current Material Learn", "CurrLrn", 0);
    onOff(kMatch, "Match", "Match", 0);
    auto* link = menu(kChannelLink, "Channel Link", "ChLink", 11, 0);
    for (long i = 0; i < 11; ++i) link->SetEntry(i, kLinkTexts[i], static_cast<float>(i) * 0.1f);
    if (surround)
        Put(kLFEHandling, new CCTRLMenuToggle("LFE Handling", "LFE", this, "Process", 0.0f, "Bypass", 1.0f, 0x50));
    Put(kApplyAmount, new CCTRLLinear("Apply Amount", "Amount", "%", -100.0f, 200.0f, 300, this, 1, "%.0f", 0));
    auto* smoothing = menu(kSmoothing, "Smoothing", "Smoothing", 11, 0);
    for (long i = 0; i < 11; ++i) smoothing->SetEntry(i, kSmoothingTexts[i], kSmoothingValues[i]);
    auto* view = menu(kView, "View", "View", 4, 0x16);
    view->SetEntry(0, "Automatic", "Auto", -1.0f);
    view->SetEntry(1, "Template", "Templ", 1.0f);
    view->SetEntry(2, "Current Material", "Current", 2.0f);
    view->SetEntry(3, "Filter", "Filter", 3.0f);
    onOff(kUseModify, "Use Modify", "Modify", 0x10);

    auto* select = menu(kSelectChannel, "Select Channel", "Select Channel", channels <= 2 ? (channels == 1 ? 1 : 3)
                                                                                          : channels + 1,
                        0x10, channels > 2);
    if (channels == 1) {
        select->SetEntry(0, "Mono", -1.0f);
    } else if (channels == 2) {
        select->SetEntry(0, "L&R", -1.0f);
        select->SetEntry(1, "L", 0.0f);
        select->SetEntry(2, "R", 1.0f);
    } else {
        select->SetEntry(0, "All", -1.0f);
        for (long c = 0; c < channels; ++c) {
            char name[16];
            std::snprintf(name, sizeof name, "Ch %ld", c + 1);
            select->SetEntry(c + 1, name, static_cast<float>(c));
        }
    }
    if (channels > 2) {
        onOff(kSelectAllChannels, "Select All Channels", "Sel All", 0);
        hide(kSelectAllChannels);
    }

    auto* modifyAction = menu(kModifyAction, "Modify Action", "Modify Action", 4, 6);
    modifyAction->SetEntry(0, "do nothing", 0.0f);
    modifyAction->SetEntry(1, "Start", 1.0f);
    modifyAction->SetEntry(2, "Stop", 2.0f);
    modifyAction->SetEntry(3, "Cancel", 3.0f);
    Put(kModifyFrequency, new CCTRLLog("Modify Frequency", "Modify Frq", "Hz", 20.0f, 20000.0f, 479, this, 0,
                                       "r#3.2f", 2));
    Put(kModifyGain, new CCTRLLinear("Modify Gain", "Modify Gn", "dB", -24.0f, 24.0f, 480, this, 1, "%.1f", 0));
    auto* q = new CCTRLPoly("Modify Q", "Modify Q", "", 0.0f, 10.0f, 2, 127, this, 0, "#3.2f", 2, 0.0f);
    q->SetSpecial(0.0f, "gain only");
    Put(kModifyQ, q);
    Put(kModifyGainOffset,
        new CCTRLLinear("Modify Gain Offset", "GnOffs", "dB", -30.0f, 30.0f, 600, this, 1, "%.1f", 0));
    onOff(kMouseButton, "Mouse Button", "Button", 0);
    Put(kMouseRelX, new CCTRLLinear("Mouse RelX", "RelX", "", 0.0f, 1.0f, 1000, this, 0, "%.3f", 0));
    Put(kMouseRelYGain, new CCTRLLinear("Mouse RelY Gain", "RelYGn", "", -1.0f, 1.0f, 2000, this, 0, "%.3f", 0));
    Put(kMouseRelYQ, new CCTRLLinear("Mouse RelY Q", "RelYQ", "", -1.0f, 1.0f, 2000, this, 0, "%.3f", 0));
    Put(kMouseAbsYStart,
        new CCTRLLinear("Mouse AbsNmY Start", "AbsYS", "", 0.0f, 1.0f, 1000, this, 0, "%.3f", 0));
    // The editor's private channel to the view: never in host lists.
    for (long i = kModifyAction; i <= kMouseAbsYStart; ++i) hide(i);

    auto contextMenu = [&](long index, const char* name, const char* const texts[5]) {
        auto* m = menu(index, name, name, 6, 0x16);
        for (long i = 0; i < 5; ++i) m->SetEntry(i, texts[i], static_cast<float>(i + 1));
        m->SetEntry(5, "", 0.0f);
        m->EnableEntryByValue(static_cast<float>(kPaste), false);
    };
    const char* const templateTexts[5] = {"Clear Template Spectrum", "Copy Template Spectrum",
                                          "Paste Template Spectrum", "Load Template Spectrum from setting file...",
                                          "Generate Template Spectrum from audio file..."};
    const char* const currentTexts[5] = {"Clear Current Material Spectrum", "Copy Current Spectrum",
                                         "Paste Current Spectrum",
                                         "Load Current Material Spectrum from setting file...",
                                         "Generate Current Material Spectrum from audio file..."};
    contextMenu(kTemplateMenu, "Template Context Menu", templateTexts);
    contextMenu(kCurrentMenu, "Current Material Context Menu", currentTexts);

    onOff(kFadeExtremes, "Fade Extremes", "BPC-Test", 0x40);
    Put(kFadeLow, new CCTRLLog("Fade Extremes LF", "Fade LF", "Hz", 20.0f, 20000.0f, 479, this, 0, "r#3.2f", 2));
    Put(kFadeHigh, new CCTRLLog("Fade Extremes HF", "Fade HF", "Hz", 20.0f, 20000.0f, 479, this, 0, "r#3.2f", 2));

    SetDefaults({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 100.0, 1.0, 4.0, 0.0, -1.0, 0.0, 100.0, 10000.0, 0.0, 0.0, 0.0,
                 0.0, -1.0, 0.0, 0.0, 1000.0, 0.0, 0.707, 0.0, 0.0, 0.0, -1.0, -1.0, 0.0, 0.0, 0.0});
}

void CSpectrumTemplateEQShell::MakeDependencies() {
    AddDependency(new CDEPKeepOrder(this, kFadeLow, kFadeHigh));
    auto* learn = new CDEPMenuToRadioButton(this, kAction, 0.0f);
    AddDependency(learn);
    learn->AddButton(kTemplateLearn, 1.0f);
    learn->AddButton(kCurrentLearn, 2.0f);
    auto* matchEndsLearning = new CDEPButtonOnSetsMenu(this, kAction, 0.0f);
    AddDependency(matchEndsLearning);
    matchEndsLearning->AddButton(kMatch, 1.0f);
    auto* learnShowsAutomatic = new CDEPButtonOnSetsMenu(this, kView, -1.0f);
    AddDependency(learnShowsAutomatic);
    learnShowsAutomatic->AddButton(kTemplateLearn, 1.0f);
    learnShowsAutomatic->AddButton(kCurrentLearn, 1.0f);
    auto* matchShowsAutomatic = new CDEPButtonOnSetsMenu(this, kView, -1.0f);
    AddDependency(matchShowsAutomatic);
    matchShowsAutomatic->AddButton(kMatch, 1.0f);
    AddDependency(new CDEPMomentary(this, kTemplateMenu, 0.0f, false));
    AddDependency(new CDEPMomentary(this, kCurrentMenu, 0.0f, false));
    if (GetController(kSelectAllChannels)) {
        auto* selectAll = new CDEPButtonOnSetsMenu(this, kSelectChannel, -1.0f);
        AddDependency(selectAll);
        selectAll->AddButton(kSelectAllChannels, 1.0f);
        AddDependency(new CDEPMomentary(this, kSelectAllChannels, 0.0f, false));
    }
}

// ---- Controller changes ----

void CSpectrumTemplateEQShell::ParameterChanged(long index) {
    if (!dsp_ || index <= 0 || index >= kControllerCount || !GetController(index)) return;
    const float v = Value(index);
    switch (index) {
        case kViewChannels: refreshChannels_ = true; UpdateLevelGridMode(index); return;
        case kAnalyzerTop: topLevel_ = v; refreshTop_ = true; EditorParameterHook(index); return;
        case kChannelLink: refreshLink_ = true; dsp_->SetParameter(CSpectrumTemplateEQDSP::kChannelLink, v); return;
        case kFadeExtremes:
            dsp_->SetParameter(CSpectrumTemplateEQDSP::kFadeExtremes, v);
            UpdateLevelGridMode(index);
            return;
        case kLFEHandling: LFEHandlingChanged(v); return;
        case kModifyGainOffset:
            if (restoring_) return;
            SetValue(kModifyQ, 0.0f, kReasonUser);
            SetValue(kModifyGain, v, kReasonUser);
            return;
        case kMouseButton: MouseButtonChanged(v); return;
        case kMouseRelX: MouseRelXChanged(v); return;
        case kMouseRelYGain: MouseRelYGainChanged(v); return;
        case kMouseRelYQ: MouseRelYQChanged(v); return;
        case kMouseAbsYStart: MouseAbsYStartChanged(v); return;
        case kTemplateMenu: ContextCommand(0, static_cast<long>(v)); return;
        case kCurrentMenu: ContextCommand(1, static_cast<long>(v)); return;
        default: break;
    }
    if (kEngineParameter[index] != 0) dsp_->SetParameter(kEngineParameter[index], v);
    if (index == kView)
        EditorParameterHook(index);
    else if (index == kMatch || index == kTemplateLearn || index == kCurrentLearn || index == kSelectChannel ||
             index == kAction)
        UpdateLevelGridMode(index);
    if (index == kPhase) {
        // Linear phase delays by half the filter length, minimal phase not:
        // the host hears of the new delay.
        SetLatency(dsp_->GetLatency());
        CallHostCallback();
    }
    if (index == kAnalyzer || index == kMatch || index == kTemplateLearn || index == kCurrentLearn)
        PerformanceChanged(kLoadChanged);
    if (index == kAnalyzer || index == kModifyAction) EditorParameterHook(index);
}

// Which spectrum the level grid and mouse editing refer to: the one the
// View names, or in Automatic the one being learned, else the filter while
// matching.
long CSpectrumTemplateEQShell::ChooseLevelGridMode() {
    const long view = static_cast<long>(Value(kView));
    if (view != kViewAutomatic) return view;
    const long action = static_cast<long>(Value(kAction));
    if (action == 1 || action == 2) return action;
    if (action != 0) return -1;
    if (Value(kMatch) != 0.0f) return kViewFilter;
    return levelGridMode_ == -1 ? kViewFilter : levelGridMode_;
}

// The layers are chosen anew when the mode changes, and when Fade Extremes
// switches the curtains.
void CSpectrumTemplateEQShell::UpdateLevelGridMode(long index) {
    const long mode = ChooseLevelGridMode();
    const bool rechoose = mode != levelGridMode_ || index == kFadeExtremes;
    levelGridMode_ = mode;
    if (!view_) return;
    if (rechoose) ShowModeLayers(mode);
    BuildLevelGrid();
    ShowChannelCurves();
    if (refreshChannels_) RefreshCurves();
}

void CSpectrumTemplateEQShell::LFEHandlingChanged(float value) {
    dsp_->SetParameter(CSpectrumTemplateEQDSP::kLFEBypass, value);
    CCTRLMenu* select = Menu(kSelectChannel);
    if (!select) return;
    for (long c = 0; c < channels_; ++c) select->EnableEntryByValue(static_cast<float>(c), !(lfe_[c] && value != 0.0f));
}

// ---- Mouse editing in the filter view ----

void CSpectrumTemplateEQShell::MouseButtonChanged(float value) {
    if (Value(kApplyAmount) == 0.0f || levelGridMode_ != kViewFilter) return;
    if (value == 0.0f && Value(kModifyAction) == CSpectrumTemplateEQDSP::kModifyStart) {
        SetValue(kModifyAction, CSpectrumTemplateEQDSP::kModifyStop, kReasonUser);
        SetValue(kModifyGainOffset, 0.0f, kReasonUser);
        SetValue(kModifyQ, 0.0f, kReasonUser);
        SetValue(kModifyGain, 0.0f, kReasonUser);
        SetValue(kMouseAbsYStart, 0.0f, kReasonSilent);
    } else if (value == 1.0f) {
        SetValue(kModifyAction, CSpectrumTemplateEQDSP::kModifyStart, kReasonUser);
    }
}

void CSpectrumTemplateEQShell::MouseRelXChanged(float x) {
    if (filterCurvePoints_ <= 0) return;
    SetValue(kModifyFrequency, dsp_->PositionToFrequency(x), kReasonUser);
    mouseBin_ = std::clamp(static_cast<long>(static_cast<float>(filterCurvePoints_) * x), 0L, filterCurvePoints_ - 1);
}

void CSpectrumTemplateEQShell::MouseRelYGainChanged(float y) {
    if (filterCurvePoints_ <= 0) return;
    SetValue(kModifyGain, std::clamp(0.5f * kLevelRange * y, -kModifyGainLimit, kModifyGainLimit), kReasonUser);
}

void CSpectrumTemplateEQShell::MouseAbsYStartChanged(float y) {
    if (filterCurvePoints_ <= 0 || curveLayout_ == 0) return;
    auto distance = [&](long buffer) {
        return std::fabs(y - 0.5f - filterCurves_[buffer][mouseBin_]) - kCurveTolerance;
    };
    const long selected = static_cast<long>(Value(kSelectChannel));
    float d;
    if (curveLayout_ == -1) {
        d = distance(0);
    } else if (selected >= 0 && selected < channels_) {
        d = distance(selected);
    } else {
        d = distance(0);
        for (long c = 1; c < channels_; ++c) d = std::min(d, distance(c));
    }
    const float t = d < 0.0f ? 1.0f : d > kFarFromCurve ? 0.0f : 1.0f - d / kFarFromCurve;
    SetValue(kModifyQ, kQSpan * t * t * t * t + kBroadQ, kReasonUser);
    mouseStartStep_ = std::max(0L, GetController(kModifyQ)->GetCurrentStep());
}

void CSpectrumTemplateEQShell::MouseRelYQChanged(float y) {
    if (filterCurvePoints_ <= 0) return;
    CCTRLController* q = GetController(kModifyQ);
    long broad = 0;
    q->ValueToStep(kBroadQ, &broad);
    const long top = q->GetStepCount();
    const long step = static_cast<long>(static_cast<float>(top - broad) * y) + mouseStartStep_;
    q->SetStep(std::clamp(step, broad, top), kReasonUser, nullptr);
}

void CSpectrumTemplateEQShell::SetFilterCurves(const float* const* curves, long channels, long points, bool linked) {
    const long n = std::clamp(points, 0L, kCurveBufferPoints);
    const long rows = linked ? 1 : std::min(channels, channels_);
    for (long c = 0; c < rows && curves; ++c)
        for (long i = 0; i < n; ++i) filterCurves_[c][i] = std::clamp(curves[c][i], -0.5f, 0.5f);
    filterCurvePoints_ = curves ? n : 0;
    curveLayout_ = linked ? -1 : rows;
}
