// Vultarin's amp face on its generated artwork in a real host view drawn
// off screen: controls where the layout puts them, real drags and clicks
// that reach the shell's parameters, and the microphone pictures and the
// effect sections dimmed while their setting is off.

#include <set>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/distortion-amp/guitar_amp_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"

namespace {

constexpr const char* kProgram = "plugins_distortion_amp_gui_tests";
using S = CGuitarAmpModelShell;
using C = CGuitarAmpModelShell::Control;
// (620, 20) is background: right of the Master knob, above the pictures.
constexpr modulation_gui::TEditorLook kLook{640, 335, "fx_back_amp", {620, 20}};

class VultarinEditorGui : public modulation_gui::EditorGui<CGuitarAmpModelShell> {
protected:
    QPoint CentreOf(long id) {
        const auto r = shell_.GetControl(id)->GetFrame();
        return QPoint(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    }
    void Click(long id) {
        const QPoint at = CentreOf(id);
        QTest::mouseClick(widget_, Qt::LeftButton, {}, at);
    }
    // Through the host, as automation would; the editor shows it at the
    // next refresh.
    void SetAndShow(long index, float value) {
        shell_.SetParameter(index, value);
        shell_.UpdateControls();
    }
    bool Enabled(long id) { return shell_.GetControl(id)->IsEnabled(); }
};

TEST_F(VultarinEditorGui, ControlsSitWhereTheLayoutPutsThem) {
    Open(1, 1, kLook);
    guitest::saveScreenshot(widget_, kProgram, "vultarin");
    struct Row {
        long id, left, top;
    };
    const Row rows[] = {
        {C::kGainKnob, 113, 47},      {C::kMasterKnob, 526, 47},    {C::kLowKnob, 206, 77},
        {C::kMidKnob, 285, 95},       {C::kHighKnob, 361, 95},      {C::kPresenceKnob, 440, 77},
        {C::kAmpMenu, 167, 18},       {C::kEqModelMenu, 287, 41},   {C::kSpeakerMenu, 402, 18},
        {C::kLinkEqButton, 251, 44},  {C::kLinkSpeakerButton, 326, 21},
        {C::kMicrophoneTypePicture, 495, 132}, {C::kCondenserButton, 489, 253}, {C::kDynamicButton, 570, 253},
        {C::kMicrophonePositionPicture, 43, 132}, {C::kCenteredButton, 38, 253}, {C::kOffCenterButton, 119, 253},
        {C::kFxButton, 258, 216},     {C::kSyncLamp, 401, 201},     {C::kFxModeMenu, 298, 160},
        {C::kFxDepthKnob, 295, 183},  {C::kFxSpeedKnob, 353, 183},  {C::kFxSpeedLabel, 392, 185},
        {C::kReverbButton, 258, 277}, {C::kReverbModeMenu, 335, 258}, {C::kReverbLevelKnob, 295, 249},
        {C::kOutputFader, 241, 305},  {C::kOutputLabel, 399, 307},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        GControl* control = shell_.GetControl(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(long(control->GetFrame().left), row.left);
        EXPECT_EQ(long(control->GetFrame().top), row.top);
    }
}

TEST_F(VultarinEditorGui, DragsAndClicksReachTheirParameters) {
    Open(1, 1, kLook);
    // A drag up from a knob's centre raises it.
    const struct {
        const char* name;
        long id, parameter;
    } knobs[] = {{"Gain", C::kGainKnob, S::kGain}, {"Mid", C::kMidKnob, S::kMid},
                 {"Reverb Level", C::kReverbLevelKnob, S::kReverbLevel}};
    SetAndShow(S::kReverbEnable, 1.0f);
    for (const auto& knob : knobs) {
        SCOPED_TRACE(knob.name);
        const float before = Value(knob.parameter);
        Drag(CentreOf(knob.id), CentreOf(knob.id) + QPoint(0, -30));
        EXPECT_GT(Value(knob.parameter), before);
    }
    // Switches turn their setting on; a picker button picks its entry.
    const float linkEq = Value(S::kLinkEq);
    Click(C::kLinkEqButton);
    EXPECT_NE(Value(S::kLinkEq), linkEq);
    Click(C::kFxButton);
    EXPECT_EQ(Value(S::kFxEnable), 1.0f);
    shell_.UpdateControls();
    Click(C::kSyncLamp);
    EXPECT_EQ(Value(S::kFxSyncMode), 1.0f) << "the speed follows the tempo";
    SetAndShow(S::kSpeaker, 18.0f);
    Click(C::kDynamicButton);
    EXPECT_EQ(Value(S::kMicrophoneType), 1.0f) << "dynamic";
    Click(C::kCondenserButton);
    EXPECT_EQ(Value(S::kMicrophoneType), 2.0f) << "condenser";
    // The spot right of the output fader's middle puts it back to 0 dB.
    SetAndShow(S::kOutputGain, -30.0f);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(359, 321));
    EXPECT_EQ(Value(S::kOutputGain), 0.0f);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "vultarin-clicked");
}

// The refresh of one control switches the related controls; opening the
// editor runs it for all four settings. Only the direct outputs (DI-Box,
// the analog simulation) have no microphone: choosing one makes both
// microphone menus "undefined".
TEST_F(VultarinEditorGui, SettingsSwitchTheirControlsDisplayStates) {
    Open(1, 1, kLook);
    const std::vector<long> fx{C::kFxModeMenu, C::kFxDepthKnob, C::kFxSpeedKnob, C::kFxSpeedLabel, C::kSyncLamp};
    const std::vector<long> reverb{C::kReverbModeMenu, C::kReverbLevelKnob};
    const std::vector<long> microphone{C::kMicrophoneTypePicture, C::kMicrophonePositionPicture};
    // At the defaults both effects are off; the default speaker has
    // microphones, so the menus moved off "undefined" before the editor opened.
    for (const auto* ids : {&fx, &reverb})
        for (long id : *ids) EXPECT_FALSE(Enabled(id)) << "control " << id;
    for (long id : microphone) EXPECT_TRUE(Enabled(id)) << "control " << id;
    guitest::saveScreenshot(widget_, kProgram, "vultarin-effects-off");

    constexpr float kDirect = 11, kAnalog = 7, kCabinet = 18;
    const struct {
        long parameter;
        float value;
        const std::vector<long>* controls;
        bool on;
    } cases[] = {
        {S::kFxEnable, 1, &fx, true},
        {S::kFxEnable, 0, &fx, false},
        {S::kReverbEnable, 1, &reverb, true},
        {S::kReverbEnable, 0, &reverb, false},
        {S::kSpeaker, kDirect, &microphone, false},
        {S::kSpeaker, kCabinet, &microphone, true},
        {S::kMicrophoneType, 2, &microphone, true},
        {S::kMicrophonePosition, 2, &microphone, true},
        {S::kSpeaker, kAnalog, &microphone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.parameter << " = " << c.value);
        SetAndShow(c.parameter, c.value);
        ASSERT_EQ(Value(c.parameter), c.value);
        for (long id : *c.controls) EXPECT_EQ(Enabled(id), c.on) << "control " << id;
        EXPECT_TRUE(Enabled(C::kGainKnob)) << "other controls keep their state";
    }
    // The direct output left both menus at "undefined" (value 0).
    EXPECT_EQ(Value(S::kMicrophoneType), 0.0f);
    EXPECT_EQ(Value(S::kMicrophonePosition), 0.0f);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "vultarin-direct-out");

    for (long index : {S::kFxEnable, S::kReverbEnable}) SetAndShow(index, 1.0f);
    SetAndShow(S::kSpeaker, kCabinet);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "vultarin-all-on");
    for (const auto* ids : {&fx, &reverb, &microphone})
        for (long id : *ids) EXPECT_TRUE(Enabled(id)) << "control " << id;
}

// Rokvana, the easy face a host gets with the host flag set: the model menu
// and the seven knobs as rows of the easy view.
constexpr modulation_gui::TEditorLook kEasyLook{290, 390, "fx_back_easyview", {5, 5}};

class RokvanaEditorGui : public VultarinEditorGui {};

TEST_F(RokvanaEditorGui, RowsSitWhereTheEasyLayoutPutsThemAndASliderDragReachesGain) {
    shell_.SetHostFlag(true);
    Open(1, 1, kEasyLook);
    guitest::saveScreenshot(widget_, kProgram, "rokvana");
    struct Row { long id, left, top; };
    // Rows at x 10 from y 15: the menu 105 px in and 10 down, each slider
    // 102 px in and 10 down, the knob rows 45 px apart.
    const Row rows[] = {{S::kModelRow, 115, 25}, {S::kFirstKnobRow, 112, 65},
                        {S::kFirstKnobRow + 5 * S::kKnobRowStride, 112, 290}, {S::kOutputRow, 112, 335},
                        {S::kOutputZeroLabel, 193, 357}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        GControl* control = shell_.GetControl(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(long(control->GetFrame().left), row.left);
        EXPECT_EQ(long(control->GetFrame().top), row.top);
    }
    // Every row's caption names its parameter (id + 7 of a slider row).
    struct Caption { long id; const char* text; };
    for (const Caption c : {Caption{S::kModelRow + 1, "Model"}, Caption{S::kFirstKnobRow + 7, "Pre Gain"},
                            Caption{S::kFirstKnobRow + S::kKnobRowStride + 7, "Low"},
                            Caption{S::kOutputRow + 7, "Output Level"}})
        EXPECT_EQ(shell_.GetControl(c.id)->GetValueText(0), c.text) << c.id;
    // The Gain slider's thumb sits half way along its track (9..130 px) at
    // the default 5; dragging it 40 px to the right raises Gain.
    const QPoint thumb(112 + 9 + 60, 65 + 12);
    Drag(thumb, thumb + QPoint(40, 0));
    EXPECT_GT(Value(S::kGain), 5.0f);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "rokvana-gain-raised");
}

}  // namespace
