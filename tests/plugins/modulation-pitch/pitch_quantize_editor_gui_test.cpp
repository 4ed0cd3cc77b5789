// Intonara's editor: clicks on the keyboard's Use keys make a user scale,
// the Bypass lamps and the mode buttons reach their parameters, the
// Reference field follows Use Global Tuning, and a sung note lights its key
// and moves the cents meter. Kantile, the easy face a host gets with the
// host flag set: a row for each main parameter, bound to it, and a slider
// drag and button clicks that reach their parameters.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/pitch_quantize_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/light_button.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/drawing/text_info_mixin.h"

namespace {

using modulation_gui::kProgram;
using Shell = CPitchQuantizeShell;
using P = CPitchQuantizeShell::Parameter;
constexpr modulation_gui::TEditorLook kLook{570, 269, "zell_back_autocor", {540, 60}};
constexpr int kA = 9;

// The keys' left edges; white keys are 32 x 60, black ones 18 x 40, both
// from y = 96.
constexpr int kKeyX[12] = {147, 164, 180, 198, 214, 247, 264, 280, 298, 314, 332, 348};
constexpr bool kWhite[12] = {true, false, true, false, true, true, false, true, false, true, false, true};

class IntonaraEditorGui : public modulation_gui::EditorGui<Shell> {
protected:
    void Click(QPoint at) { QTest::mouseClick(widget_, Qt::LeftButton, {}, at); }
    // Low on a white key, high on a black one, clear of the neighbours.
    void ClickKey(int p) { Click(QPoint(kKeyX[p] + (kWhite[p] ? 16 : 9), 96 + (kWhite[p] ? 48 : 20))); }
    // The Bypass lamps (14 x 12): below the white keys, above the black.
    void ClickLamp(int p) { Click(QPoint(kKeyX[p] + 7, (kWhite[p] ? 203 : 72) + 6)); }
    GControl* Control(long id) { return shell_.GetControl(id); }
    bool KeyShowsUse(int p) {
        GControl* key = Control(Shell::kFirstUseKey + p);
        return key->GetValue(0) == key->GetMaxValue(0);
    }
    bool Lit(int p) {
        return dynamic_cast<GLightButton*>(Control(Shell::kFirstUseKey + p))->IsLightOn();
    }
    // A second of a sine at `hz` through the shell, block by block.
    void Sing(double hz) {
        constexpr long kBlock = 512;
        std::vector<float> in(kBlock), out(kBlock);
        for (long at = 0; at < 44100; at += kBlock) {
            for (long i = 0; i < kBlock; ++i)
                in[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * (at + i) / 44100.0));
            float* ins[] = {in.data()};
            float* outs[] = {out.data()};
            TBufferList list{0, static_cast<int32_t>(kBlock), ins, outs};
            shell_.Process(list);
        }
    }
};

TEST_F(IntonaraEditorGui, KeyboardClicksMakeAUserScaleAndTheButtonsReachTheirParameters) {
    Open(1, 1, kLook);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "intonara-defaults");
    for (int p = 0; p < 12; ++p) {
        EXPECT_TRUE(KeyShowsUse(p)) << "chromatic: every key in use";
        EXPECT_FALSE(Lit(p)) << "nothing sung yet";
    }

    ClickKey(4);  // E
    ClickKey(1);  // C#
    EXPECT_EQ(Value(P::kUseC + 4), 0.0f);
    EXPECT_EQ(Value(P::kUseC + 1), 0.0f);
    EXPECT_EQ(Value(P::kScaleType), 0.0f) << "hand-made keys are the user scale";
    EXPECT_EQ(shell_.GetUserScale()[4], 0.0f);
    EXPECT_EQ(shell_.GetUserScale()[0], 1.0f);

    // A chord chosen by the host redraws the keys: C E G on root "none".
    shell_.SetParameterStep(P::kScaleType, 7, kReasonUser);
    shell_.EditorIdle();
    for (int p = 0; p < 12; ++p) EXPECT_EQ(KeyShowsUse(p), p == 0 || p == 4 || p == 7) << p;
    // One more click on a key goes back to a user scale with that key.
    ClickKey(kA);
    EXPECT_EQ(Value(P::kScaleType), 0.0f);
    EXPECT_EQ(Value(P::kUseC + kA), 1.0f);

    ClickLamp(2);  // D, a white key
    ClickLamp(6);  // F#, a black key
    EXPECT_EQ(Value(P::kBypassC + 2), 1.0f);
    EXPECT_EQ(Value(P::kBypassC + 6), 1.0f);
    EXPECT_EQ(Value(P::kBypassC + 3), 0.0f);
    Click(QPoint(22 + 15, 147 + 7));  // "low"
    EXPECT_EQ(Value(P::kPitchRange), 1.0f);
    Click(QPoint(314 + 10, 180 + 6));  // "show output"
    EXPECT_EQ(Value(P::kDisplayPitch), 1.0f);
    Click(QPoint(96 + 20, 134 + 8));  // Bypass all
    EXPECT_EQ(Value(P::kBypassAll), 1.0f);
    // The mark beside the Detune slider sets it to the middle of its span.
    shell_.SetParameter(P::kDetune, 30.0f);
    shell_.EditorIdle();
    EXPECT_EQ(Control(Shell::kDetuneSlider)->GetValue(0), 80);
    Click(QPoint(525 + 5, 140 + 6));
    EXPECT_EQ(Value(P::kDetune), 0.0f);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "intonara-user-scale");
}

TEST_F(IntonaraEditorGui, TheReferenceFieldIsTypedOnlyWithoutGlobalTuning) {
    Open(1, 1, kLook);
    shell_.EditorIdle();
    EXPECT_FALSE(Control(Shell::kReferenceText)->IsEnabled()) << "the host's tuning is followed by default";
    Click(QPoint(32 + 18, 63 + 8));
    EXPECT_EQ(Value(P::kGlobalTuning), 0.0f);
    shell_.EditorIdle();
    EXPECT_TRUE(Control(Shell::kReferenceText)->IsEnabled());
    shell_.SetParameter(P::kReference, -20.0f);
    shell_.EditorIdle();
    EXPECT_EQ(Value(P::kReference), -20.0f) << "typed by hand while the host's tuning is not followed";
    Click(QPoint(32 + 18, 63 + 8));
    shell_.EditorIdle();
    EXPECT_FALSE(Control(Shell::kReferenceText)->IsEnabled());
    EXPECT_EQ(Value(P::kReference), 0.0f) << "the test host keeps standard pitch";
}

TEST_F(IntonaraEditorGui, ASungSharpALightsItsKeyAndTheMeterLeansRight) {
    Open(1, 1, kLook);
    // The editor refreshes on its pulse as well; the detector needs a little
    // voiced sound before it names a note.
    const double sharpA = 440.0 * std::exp2(30.0 / 1200.0);
    for (int round = 0; round < 6; ++round) {
        Sing(sharpA);
        shell_.EditorIdle();
        QTest::qWait(150);
    }
    Sing(sharpA);
    shell_.EditorIdle();
    EXPECT_TRUE(Lit(kA)) << "key " << Shell::kFirstUseKey + kA;
    for (int p = 0; p < 12; ++p)
        if (p != kA) EXPECT_FALSE(Lit(p)) << p;
    EXPECT_NEAR(shell_.GetDisplay().ShownDeviation(), 30, 3);
    EXPECT_FALSE(Control(Shell::kLowArrow)->GetVisibility() == 2 || Control(Shell::kHighArrow)->GetVisibility() == 2);
    // The needle glides: right of the centre but short of the deviation.
    const long needle = Control(Shell::kCentreMeter)->GetValue(0);
    EXPECT_GT(needle, 105);
    EXPECT_LT(needle, 130);
    guitest::saveScreenshot(widget_, kProgram, "intonara-sharp-a");

    // A click on the meter restarts the needle from the centre (a pulse
    // may move it a hair since).
    const float before = shell_.GetDisplay().Smoothed();
    ASSERT_GT(before, 6.0f);
    Click(QPoint(162 + 100, 245 + 3));
    EXPECT_LT(shell_.GetDisplay().Smoothed(), 3.0f);

    // A reset of the DSP darkens the keyboard at the next refresh.
    shell_.ResetDSP();
    shell_.EditorIdle();
    EXPECT_FALSE(Lit(kA));
    EXPECT_EQ(shell_.GetDisplay().ShownNote(), -1);
}

// The value labels and the two fields are written in the standard outline
// font, not in the bitmap font the program starts its texts with, and are
// not cut off at their boxes' sides or top. (The 11-point letters stand on
// the box's last row; only their lower fringe falls under it.)
TEST_F(IntonaraEditorGui, TheLabelsAndFieldsAreWrittenInTheOutlineFont) {
    Open(1, 1, kLook);
    shell_.EditorIdle();
    const long outline = GStandardFontId(kStandardOutlineFont);
    ASSERT_NE(outline, 0);
    ASSERT_NE(outline, fonts_.bitmap);
    struct TText {
        long id;
        const char* name;
        QRect box;  // where the editor's layout puts it
        bool leftAligned;  // the fields' text starts at the box's left
    };
    const TText texts[] = {
        {Shell::kResponseText, "response", {453, 214, 35, 12}, false},
        {Shell::kDetuneText, "detune", {502, 214, 32, 12}, false},
        {Shell::kReferenceText, "reference", {24, 214, 32, 12}, false},
        {Shell::kRootField, "root", {173, 28, 45, 12}, true},
        {Shell::kScaleField, "scale", {243, 28, 109, 12}, true},
    };
    guitest::saveScreenshot(widget_, kProgram, "intonara-outline-font");
    for (const TText& t : texts) {
        SCOPED_TRACE(t.name);
        auto* text = dynamic_cast<GTextInfoMixin*>(Control(t.id));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetTextInfo(0, 0).GetTextFont(), outline);
        ASSERT_EQ(FrameOf(t.id), t.box);
        const TTextShots shots = ShotsOfOwnFontText(t.id, t.box);
        const auto edges = shots.AtTheEdges(t.box);
        // A letter's tip may touch a side; a letter cut there crosses it.
        if (!t.leftAligned) EXPECT_LE(edges.left, 2) << "cut off at the left";
        EXPECT_LE(edges.right, 2) << "cut off at the right";
        EXPECT_EQ(edges.top, 0) << "cut off at the top";
        SaveEnlarged(shots.asDrawn, t.box, std::string("intonara-") + t.name + "-outline");
        SaveEnlarged(shots.inBitmapFont, t.box, std::string("intonara-") + t.name + "-bitmap");
    }
}

// A field's outline letters reach a little below its 12-pixel box (see
// above): a new value's redraw must put back, there too, what a full
// redraw of the editor would show, both where the old text's descender lay
// ("maj chord" to "user scale") and where the new one's falls (back).
TEST_F(IntonaraEditorGui, AScaleFieldChangedByItsParameterLooksAsAFullRedrawDrawsIt) {
    Open(1, 1, kLook);
    // A user scale of the chord's own keys: the keyboard then stays as it
    // is, and the field alone is redrawn.
    for (int p = 0; p < 12; ++p)
        if (p != 0 && p != 4 && p != 7) shell_.SetParameter(P::kUseC + p, 0.0f);
    shell_.EditorIdle();
    const QRect box = FrameOf(Shell::kScaleField);
    // The box and the two rows under it, where the descenders fall.
    const QRect fringe(box.left(), box.top(), box.width(), box.height() + 4);
    const QRect under(box.left(), box.bottom() + 1, box.width(), 3);
    struct TChange {
        long from, to;
        const char* shownAfter;
    };
    const TChange changes[] = {{7, 0, "user scale"}, {0, 7, "maj chord"}};
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.shownAfter);
        shell_.SetParameterStep(P::kScaleType, change.from, kReasonUser);
        shell_.EditorIdle();
        ASSERT_TRUE(shell_.GetRootView()->RedrawAll());
        const QImage before = Shot();
        shell_.SetParameterStep(P::kScaleType, change.to, kReasonUser);
        QImage redrawn;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            redrawn = Shot();
            return Differing(redrawn, before, box) > 0;
        }, 3000)) << "the field was not redrawn";
        ASSERT_EQ(Control(Shell::kScaleField)->GetValueText(0), change.shownAfter);
        for (int p = 0; p < 12; ++p) ASSERT_EQ(KeyShowsUse(p), p == 0 || p == 4 || p == 7) << p;
        ASSERT_TRUE(shell_.GetRootView()->RedrawAll());
        const QImage full = Shot();
        ASSERT_EQ(redrawn.size(), full.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (redrawn.pixel(x, y) != full.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << "first at (" << first.x() << ", " << first.y() << ")";
        // The "j" of one of the two texts shows under the box.
        EXPECT_GT(Differing(full, before, under), 0) << "no descender under the box";
        SaveEnlarged(redrawn, fringe, std::string("intonara-scale-redrawn-") + change.shownAfter);
        SaveEnlarged(full, fringe, std::string("intonara-scale-full-") + change.shownAfter);
    }
}

// Kantile: 3 slider rows of 45 pixels, 3 menu rows of 40 and 2 button rows
// of 30 from y 15, and 20 pixels below the last.
constexpr modulation_gui::TEditorLook kEasyLook{290, 15 + 3 * 45 + 3 * 40 + 2 * 30 + 20, "fx_back_easyview",
                                                {5, 5}};

class KantileEditorGui : public IntonaraEditorGui {
protected:
    void OpenEasy() {
        shell_.SetHostFlag(true);
        Open(1, 1, kEasyLook);
        shell_.EditorIdle();
    }
    const Shell::TEasyRow& RowOf(long parameter) {
        for (const Shell::TEasyRow& row : shell_.GetEasyRows())
            if (row.parameter == parameter) return row;
        ADD_FAILURE() << "no row for " << parameter;
        return shell_.GetEasyRows().front();
    }
    // The button for `step` of a two-button row: 16 x 16 at x 110 + 60 step,
    // 7 below the row's top.
    void ClickStep(long parameter, int step) { Click(QPoint(110 + 60 * step + 8, int(RowOf(parameter).y) + 7 + 8)); }
};

TEST_F(KantileEditorGui, EveryRowShowsItsParameterUnderItsName) {
    OpenEasy();
    guitest::saveScreenshot(widget_, kProgram, "kantile");
    ASSERT_EQ(shell_.GetEasyRows().size(), 8u);
    using Kind = Shell::EasyRowKind;
    for (const Shell::TEasyRow& row : shell_.GetEasyRows()) {
        SCOPED_TRACE(row.parameter);
        GControl* main = Control(row.firstId);
        ASSERT_NE(main, nullptr);
        switch (row.kind) {
        case Kind::kSlider: EXPECT_NE(dynamic_cast<GFXSliderLinear*>(main), nullptr); break;
        case Kind::kMenu: EXPECT_NE(dynamic_cast<GPopUpMenu*>(main), nullptr); break;
        case Kind::kButtons: EXPECT_NE(dynamic_cast<GControlGroup*>(main), nullptr); break;
        }
        const std::vector<long> values = main->GetValueIds();
        ASSERT_FALSE(values.empty());
        const GRP<GValue> value = main->GetValueObject(values.front());
        ASSERT_TRUE(value);
        EXPECT_EQ(value->GetParameterId(), row.parameter);
        // The row opens on the parameter's step: a menu on its entry, a
        // pair of buttons with the step's button on and the other off.
        const long step = shell_.GetParameterStep(row.parameter);
        if (row.kind == Kind::kMenu) {
            char text[64] = {};
            shell_.GetParameterStepText(row.parameter, text, sizeof text, step);
            EXPECT_EQ(main->GetValueText(0), text);
        }
        if (row.kind == Kind::kButtons) {
            for (long b = 0; b < 2; ++b)
                EXPECT_EQ(Control(row.firstId + 2 + 2 * b)->GetValue(0), b == step ? b : -1) << "button " << b;
        }
        // A slider row's caption is 7 past its first id, the others' 1; a
        // name too long for it gives way to the short name.
        char name[64] = {};
        shell_.GetParameterName(row.parameter, name, sizeof name);
        GControl* caption = Control(row.firstId + (row.kind == Kind::kSlider ? 7 : 1));
        ASSERT_NE(caption, nullptr);
        const std::string shown = caption->GetValueText(0);
        EXPECT_EQ(shown, row.parameter == P::kGlobalTuning ? std::string("GlobTune") : std::string(name));
        // Rows lie at x 10, inside the editor.
        EXPECT_EQ(long(caption->GetFrame().left), 10);
        EXPECT_LE(long(caption->GetFrame().bottom), kEasyLook.height - 15);
    }
    EXPECT_EQ(Control(RowOf(P::kScaleType).firstId)->GetValueText(0), "chromatic");
    EXPECT_EQ(Control(RowOf(P::kPitchRange).firstId)->GetValueText(0), "normal");
}

TEST_F(KantileEditorGui, ASliderDragAndButtonClicksReachTheirParameters) {
    OpenEasy();
    // Detune's thumb sits half way along its track (9..130 px of the slider
    // at x 112) at the default 0 ct; dragging it 40 px right raises it.
    const long top = RowOf(P::kDetune).y + 10;
    const QPoint thumb(112 + 9 + 60, int(top) + 12);
    ASSERT_EQ(Value(P::kDetune), 0.0f);
    Drag(thumb, thumb + QPoint(40, 0));
    EXPECT_GT(Value(P::kDetune), 20.0f);
    EXPECT_LT(Value(P::kDetune), 50.0f);

    ClickStep(P::kBypassAll, 1);
    EXPECT_EQ(Value(P::kBypassAll), 1.0f);

    // The Reference row takes the mouse only while the host's tuning is
    // not followed.
    const long reference = RowOf(P::kReference).firstId;
    EXPECT_FALSE(Control(reference)->IsEnabled());
    ClickStep(P::kGlobalTuning, 0);
    EXPECT_EQ(Value(P::kGlobalTuning), 0.0f);
    shell_.EditorIdle();
    EXPECT_TRUE(Control(reference)->IsEnabled());
    EXPECT_TRUE(Control(reference + 2)->IsEnabled()) << "its value field";
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "kantile-changed");
}

}  // namespace
