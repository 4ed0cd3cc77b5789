#include "plugins/reverb/adsr_reverb_shell.h"

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/reverb/reverb_shell_support.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/special/fx_graph_envelope.h"

namespace {

constexpr GRGB kOutlineFill{0x47, 0xF5, 0xD2, 0x85};

constexpr double kDefaults[CAdsrReverbShell::kParameterCount] = {0, 50, 0, 10, 10, 10, 100, 10, 20, 50, 500, 0, 5000, 100};

}  // namespace

CAdsrReverbShell::CAdsrReverbShell() : CEditorShellBasis("Kolvan", nullptr, nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, reverb::kCategory);
}

CAdsrReverbShell::~CAdsrReverbShell() = default;

CPlugInShell* CAdsrReverbShell::Create(int32_t) { return new CAdsrReverbShell; }

TConfigurationTable CAdsrReverbShell::GetConfigurations() { return kConfigurationSetB; }

long CAdsrReverbShell::InitPlugIn() {
    SetEditorSize(679, 261, kControlCount);
    engine_ = std::make_unique<CAdsrReverbDSP>(GetEngineSampleRate(), reverb::EngineInputs(*this),
                                              reverb::EngineOutputs(*this));
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLFloat("Dry Signal Delay", "DryDel", "ms", 0.0f, 500.0f, 5000.0f, 50, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Predelay", "PreDel", "ms", 10.0f, 1000.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Attack", "Attack", "ms", 10.0f, 1000.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Decay", "Decay", "ms", 10.0f, 1000.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Sustain", "Sus", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Hold", "Hold", "ms", 10.0f, 1000.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Release", "Rel", "ms", 10.0f, 1000.0f, 99, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Density", "Densty", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog("Crossover", "Xover", "Hz", 100.0f, 1000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLFloat("Low Freq Level", "LowLvl", "dB", -100.0f, -20.0f, 12.0f, 40, 104, this, 1, "%f", 0));
    AddController(new CCTRLLog("Tipsel", "HiCut", "Hz", 1000.0f, 12000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLLinear("Spread", "Spread", "%", 0.0f, 200.0f, 100, this, 0, "%f", 0));
    IndexControllers();
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    UpdateLatency();
    // The engine starts with the defaults before the first block.
    AllParametersChanged(0);
    return 0;
}

long CAdsrReverbShell::ProcessBuffers(TBufferList& list) { return engine_ ? engine_->ProcessBlock(list) : 0; }

void CAdsrReverbShell::ResetDSP() {
    if (engine_) engine_->Reset();
}

float CAdsrReverbShell::GetPerformance() {
    const float density = reportedDensity_.load(std::memory_order_relaxed);
    return (0.05f * density + 2.0f) * static_cast<float>(reverb::EngineOutputs(*this)) + 1.0f;
}

long CAdsrReverbShell::GetDelaySamples() { return GetLatency(); }

void CAdsrReverbShell::ParameterChanged(long index) {
    if (index == kDryDelay) UpdateLatency();
}

// The host delays everything else by the dry delay, so the dry signal stays
// in time while the reverb arrives up to five seconds early against it.
void CAdsrReverbShell::UpdateLatency() {
    SetLatency(CAdsrReverbDSP::DryDelaySamples(Value(kDryDelay), GetEngineSampleRate()));
}

void CAdsrReverbShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!engine_) return;
    auto value = [this](long index) { return Value(index); };
    CAdsrReverbDSP::Parameters p;
    p.dry = 100.0f - value(kMix);
    p.dryDelayMs = value(kDryDelay);
    p.wet = value(kMix);
    p.preDelayMs = value(kPreDelay);
    p.attackMs = value(kAttack);
    p.decayMs = value(kDecay);
    p.sustain = value(kSustain);
    p.holdMs = value(kHold);
    p.releaseMs = value(kRelease);
    p.density = value(kDensity);
    p.crossoverHz = value(kCrossover);
    p.lowLevelDb = value(kLowLevel);
    p.highCutHz = value(kHighCut);
    p.spread = value(kSpread);
    p.sampleRate = GetEngineSampleRate();
    engine_->SetParameters(p);
    if (p.density != reportedDensity_.load(std::memory_order_relaxed)) {
        PerformanceChanged(reverb::kPerformanceDensity);
        reportedDensity_.store(p.density, std::memory_order_relaxed);
    }
    SetTailLength(reverb::TailForHost(engine_->GetTailLength()));
}

void CAdsrReverbShell::BuildEditor() {
    GImageView* background = CreateBackground("uv_fx_back_kolvan", 1, 0, 0);
    if (!background) return;
    GFXCreate factory(this, background, reverb::kEditorTextColour, reverb::kEditorTextSize, reverb::kEditorTextStyle,
                      true, true);
    factory.CreateHorizontalSlider(kDryDelaySlider, kDryDelayValue, kDryDelay, 12, 15);
    factory.CreateKnob(kPreDelayKnob, kPreDelayValue, kPreDelay, 10, 163);
    factory.CreateKnob(kAttackKnob, kAttackValue, kAttack, 82, 163);
    factory.CreateKnob(kDecayKnob, kDecayValue, kDecay, 154, 163);
    factory.CreateKnob(kSustainKnob, kSustainValue, kSustain, 226, 163);
    factory.CreateKnob(kHoldKnob, kHoldValue, kHold, 298, 163);
    factory.CreateKnob(kReleaseKnob, kReleaseValue, kRelease, 370, 163);
    factory.CreateHorizontalSlider(kDensitySlider, kDensityValue, kDensity, 452, 16);
    factory.CreateHorizontalSlider(kSpreadSlider, kSpreadValue, kSpread, 452, 59);
    factory.CreateHorizontalSlider(kHighCutSlider, kHighCutValue, kHighCut, 452, 109);
    factory.CreateHorizontalSlider(kCrossoverSlider, kCrossoverValue, kCrossover, 452, 159);
    factory.CreateHorizontalSlider(kLowLevelSlider, kLowLevelValue, kLowLevel, 452, 202);
    factory.CreateVerticalFader(kMixFader, kMixValue, kMix, 617, 56);
    GFXGraphEnvelope* graph =
        factory.CreateEnvelopeGraph(kEnvelopeGraph, 9, 55, kGraphWidth, kGraphHeight, "uv_fx_graph_kolvan");
    graph->AddPath();
    graph->SetDrawableLineColor(0, reverb::kEditorTextColour);
    graph->SetDrawableLineWidth(0, 2.0f);
    // The outline's inside in the text colour, mostly transparent.
    if (GDrawable* outline = graph->GetDrawable(0)) outline->GIFill::SetColor(kOutlineFill);
}

// Looked up in the control table each time: the editor may be torn down
// and built again while the shell lives.
GFXGraphEnvelope* CAdsrReverbShell::GetEnvelopeGraph() const {
    return HasControlTable() ? dynamic_cast<GFXGraphEnvelope*>(GetControl(kEnvelopeGraph)) : nullptr;
}

void CAdsrReverbShell::EditorOpened() { envelopeRedrawPending_ = true; }

void CAdsrReverbShell::ControlsUpdated(long index, long) {
    if (index >= kPreDelay && index <= kRelease) envelopeRedrawPending_ = true;
}

void CAdsrReverbShell::IdleHook() {
    if (!envelopeRedrawPending_) return;
    envelopeRedrawPending_ = false;
    RedrawEnvelope();
}

CAdsrReverbShell::Outline CAdsrReverbShell::ComputeOutline(long graphHeight) {
    auto value = [this](long index) { return Value(index); };
    const float pre = value(kPreDelay), attack = value(kAttack), decay = value(kDecay);
    const float hold = value(kHold), release = value(kRelease), sustain = value(kSustain);
    Outline o{};
    o.floor = static_cast<long>(graphHeight - 8);
    constexpr long kTop = 10;
    o.sustainY = static_cast<long>((o.floor - kTop) * (1.0f - 0.01f * sustain)) + kTop;
    const float total = pre + attack + decay + hold + release;
    const float scale = total > 0.0f ? 400.0f / total : 0.0f;
    o.x[0] = static_cast<long>(pre * scale);
    o.x[1] = o.x[0] + static_cast<long>(attack * scale);
    o.x[2] = o.x[1] + static_cast<long>(decay * scale);
    o.x[3] = o.x[2] + static_cast<long>(hold * scale);
    o.x[4] = o.x[3] + static_cast<long>(release * scale);
    return o;
}

// The envelope as a closed outline: from the floor at the pre-delay up to
// full level, down to the sustain level, along it for the hold, down to
// the floor at the end of the release, and closed along the bottom.
void CAdsrReverbShell::RedrawEnvelope() {
    GFXGraphEnvelope* graph = GetEnvelopeGraph();
    if (!graph) return;
    const Outline o = ComputeOutline(static_cast<long>(graph->GetFrame().Height()));
    const auto f = [](long v) { return static_cast<float>(v); };
    constexpr float kBottom = 100.0f;
    graph->ClearPath(0);
    graph->AddMoveTo(0, f(o.x[0]), kBottom);
    graph->AddLineTo(0, f(o.x[0]), f(o.floor));
    graph->AddLineTo(0, f(o.x[1]), 10.0f);
    graph->AddLineTo(0, f(o.x[2]), f(o.sustainY));
    graph->AddLineTo(0, f(o.x[3]), f(o.sustainY));
    graph->AddLineTo(0, f(o.x[4]), f(o.floor));
    graph->AddLineTo(0, f(o.x[4]), kBottom);
    graph->AddLineTo(0, f(o.x[0]), kBottom);
    graph->Invalidate();
}
