// Intonara's editor: the note grid as a one-octave keyboard (a row of
// lit Use keys, with a Bypass lamp on every key), the Root Note and
// Scale/Chord Type fields, the Response and Detune sliders, the reference
// tuning, and a live display of the detected note (its key lights up) and
// of its deviation on a centred cents meter with out-of-range arrows.

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "plugins/modulation-pitch/pitch_quantize_shell.h"
#include "toolkit/editors/factory/zell_create.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/light_button.h"

namespace {

using Shell = CPitchQuantizeShell;

constexpr const char* kBackground = "zell_back_autocor";
constexpr float kTextSize = 11.0f;
constexpr long kFactoryStyle = 4;
constexpr long kFieldStyle = 5;
constexpr long kDsp = 2;
constexpr long kUseKeyRow = 96;
constexpr long kWhiteBypassRow = 203, kBlackBypassRow = 72;

// One key of the keyboard: its x, its Use key picture and frame, and
// whether it is a white key (its Bypass lamp sits low).
struct TKey {
    long x;
    const char* image;
    long frame;
    bool white;
};
constexpr TKey kKeys[Shell::kPitchClasses] = {
    {147, "zell_button_12", 0, true},  {164, "zell_button_14", 0, false}, {180, "zell_button_13", 0, true},
    {198, "zell_button_14", 1, false}, {214, "zell_button_12", 1, true},  {247, "zell_button_12", 2, true},
    {264, "zell_button_14", 2, false}, {280, "zell_button_13", 1, true},  {298, "zell_button_14", 3, false},
    {314, "zell_button_13", 2, true},  {332, "zell_button_14", 4, false}, {348, "zell_button_12", 3, true},
};

// The display's widgets as the shell's control table holds them.
class TControlSink : public CPitchDisplay::Sink {
public:
    explicit TControlSink(Shell& shell) : shell_(shell) {}
    void SetKeyLight(int pitchClass, bool on) override {
        if (auto* key = dynamic_cast<GLightButton*>(shell_.GetControl(Shell::kFirstUseKey + pitchClass)))
            key->SetLight(on, true);
    }
    bool HasMeter() const override {
        return shell_.GetControl(Shell::kCentreMeter) && shell_.GetControl(Shell::kLowArrow) &&
               shell_.GetControl(Shell::kHighArrow);
    }
    void SetMeter(long value) override {
        if (GControl* meter = shell_.GetControl(Shell::kCentreMeter)) meter->SetValue(value, true, false, false, 0, 0);
    }
    void ShowArrows(bool low, bool high) override {
        ShowOrHide(Shell::kLowArrow, low);
        ShowOrHide(Shell::kHighArrow, high);
    }

private:
    void ShowOrHide(long id, bool show) {
        GControl* arrow = shell_.GetControl(id);
        if (!arrow) return;
        if (show) arrow->Show(true);
        else arrow->Hide(true);
    }
    Shell& shell_;
};

}  // namespace

void CPitchQuantizeShell::BuildEditor() {
    if (easy_) {
        BuildEasyEditor();
        return;
    }
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GZellCreate factory(this);
    factory.SetParent(background);
    // The labels and fields are in the standard outline font, under
    // whatever id the font cache gave it.
    factory.Text().SetFont(GStandardFontId(kStandardOutlineFont));
    factory.Text().SetSize(kTextSize);
    factory.Text().SetColor(GZellCreate::FamilyColour(0));
    factory.Text().SetAlignment(kFactoryStyle);

    factory.CreateVerticalLineSlider(kResponseSlider, kResponse, 464, 95, 0);
    factory.CreateLabel(kResponseText, kResponse, 453, 214, 35, 12, true);
    factory.CreateButton(kGlobalTuningButton, kGlobalTuning, 32, 63, "zell_button_01", 2, GButton::kToggle);
    GFXSliderLinear* detune = factory.CreateVerticalLineSlider(kDetuneSlider, kDetune, 512, 95, 2);
    // A mark beside the Detune slider that sets it to the middle of its span.
    if (detune)
        factory.CreateLinkedControl(kDetuneMark, kDetuneSlider, detune->GetValueRange(0) / 2, 525, 140, 10, 12,
                                    GButton::kMomentary);
    factory.Text().SetColor(GZellCreate::FamilyColour(2));
    factory.CreateLabel(kDetuneText, kDetune, 502, 214, 32, 12, true);
    factory.CreateLabel(kReferenceText, kReference, 24, 214, 32, 12, true);

    factory.Text().SetColor(GZellCreate::FamilyColour(1));
    factory.Text().SetAlignment(kFieldStyle);
    factory.CreateEditField2(kRootField, kRootNote, 173, 28, 45, 12);
    factory.CreateEditField2(kScaleField, kScaleType, 243, 28, 109, 12);
    factory.CreateButton(kRangeNormal, 0, 22, 108, "zell_button_10", 0, GButton::kToggle);
    factory.CreateButton(kRangeLow, 0, 22, 147, "zell_button_10", 1, GButton::kToggle);
    factory.CreateRemoteGroup(kRangeGroup, kPitchRange, {kRangeNormal, kRangeLow});
    BuildKeyboard(factory);
    factory.CreateButton(kShowInput, 0, 147, 180, "zell_button_17", 0, GButton::kToggle);
    factory.CreateButton(kShowOutput, 0, 314, 180, "zell_button_17", 1, GButton::kToggle);
    factory.CreateRemoteGroup(kDisplayGroup, kDisplayPitch, {kShowInput, kShowOutput});
    factory.CreateButton(kBypassAllButton, kBypassAll, 96, 134, "zell_button_18", 0, GButton::kToggle);

    // The cents meter: 0 to 200 with the centre at 100, bound to nothing.
    factory.CreateWideSlider(kCentreMeter, 0, 162, 245);
    factory.CreateButton(kLowArrow, 0, 152, 246, "zell_button_16", 0, GButton::kMomentary);
    factory.CreateButton(kHighArrow, 0, 366, 246, "zell_button_16", 1, GButton::kMomentary);
}

// The white keys first, then the black ones over their edges, then the
// Bypass lamps.
void CPitchQuantizeShell::BuildKeyboard(GZellCreate& factory) {
    for (bool white : {true, false})
        for (int p = 0; p < kPitchClasses; ++p) {
            const TKey& key = kKeys[p];
            if (key.white != white) continue;
            factory.CreateLightButton(kFirstUseKey + p, kUseC + p, key.x, kUseKeyRow, key.image, key.frame,
                                      GButton::kToggle);
        }
    for (int p = 0; p < kPitchClasses; ++p) {
        const TKey& key = kKeys[p];
        factory.CreateButton(kFirstBypassKey + p, kBypassC + p, key.x, key.white ? kWhiteBypassRow : kBlackBypassRow,
                             "zell_button_11", key.white ? 1 : 0, GButton::kToggle);
    }
}

void CPitchQuantizeShell::EditorOpened() {
    if (!easy_) {
        TControlSink sink(*this);
        display_.Forget(sink);
    }
    ShowReferenceState();
}

void CPitchQuantizeShell::ControlsUpdated(long index, long) {
    if (index != kGlobalTuning) return;
    ShowReferenceState();
    FollowHostTuning();
}

void CPitchQuantizeShell::ShowReferenceState() {
    const bool typed = Value(kGlobalTuning) <= 0.0f;
    for (long id : ReferenceControls()) {
        GControl* control = GetControl(id);
        if (!control) continue;
        if (typed) control->Enable(true);
        else control->Disable(true);
    }
}

void CPitchQuantizeShell::SwitchOffKeyLights() {
    TControlSink sink(*this);
    for (int p = 0; p < kPitchClasses; ++p) sink.SetKeyLight(p, false);
    display_.Forget(sink);
}

void CPitchQuantizeShell::OnControlMessage(GChangeMessage& message) {
    if (!easy_ && message.GetId() == kCentreMeter) display_.RestartSmoothing();
    CEditorShellBasis::OnControlMessage(message);
}

CPitchDisplay::TReading CPitchQuantizeShell::ReadPitch() {
    CPitchDisplay::TReading reading;
    reading.noPitch = (GetExchangeLong(CPitchQuantizeDSP::kEvents, 0, kDsp) & 1) != 0;
    if (!reading.noPitch) {
        const long id = Value(kDisplayPitch) > 0.0f ? CPitchQuantizeDSP::kTargetNote : CPitchQuantizeDSP::kNearestNote;
        const void* record = GetExchangeData(id, sizeof(int32_t) * CPitchQuantizeDSP::kRecordWords, 0, kDsp, false);
        if (record) {
            int32_t words[CPitchQuantizeDSP::kRecordWords];
            std::memcpy(words, record, sizeof words);
            reading.hasRecord = true;
            reading.pitchClass = words[CPitchQuantizeDSP::kRecordPitchClass];
            reading.cents = words[CPitchQuantizeDSP::kRecordCents];
        }
    }
    reading.secondsSinceBlock = GetExchangeFloat(CPitchQuantizeDSP::kSecondsSinceBlock, 0, kDsp);
    return reading;
}

void CPitchQuantizeShell::IdleHook() {
    FollowHostTuning();
    // The easy face has no keyboard and no meter to show the pitch on.
    if (easy_) return;
    if (keyLightsOut_.exchange(false, std::memory_order_relaxed)) SwitchOffKeyLights();
    TControlSink sink(*this);
    display_.Refresh(ReadPitch(), CPitchDisplay::ClockSeconds(), sink);
}
