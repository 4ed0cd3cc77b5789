// Knickel's editor on its generated artwork in a real host view drawn off
// screen: each knob, fader and slider reaches its own parameter under a
// real mouse drag, the Monitor button switches the monitor, and the plane
// picture is drawn and changes shape when Cutoff, Resonance or
// Max. Modulation moves, but not when Mix does.

#include <cmath>
#include <numbers>
#include <set>

#include "plugins/distortion-amp/phase_mod_distort_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr const char* kProgram = "plugins_distortion_amp_gui_tests";
using P = CPhaseModDistortShell::Parameter;
using C = CPhaseModDistortShell::Control;
// (150, 12) is background: between the Monitor button and the Mix fader,
// above the picture.
constexpr modulation_gui::TEditorLook kLook{280, 274, "uv_fx_back_knickel", {150, 12}};
// The picture at (97, 43), 102 x 102.
const QRect kPicture(97, 43, 102, 102);

class KnickelEditorGui : public modulation_gui::EditorGui<CPhaseModDistortShell> {
protected:
    QPoint CentreOf(long control) {
        GControl* c = shell_.GetControl(control);
        if (!c) return {};
        const auto r = c->GetFrame();
        return QPoint(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    }
    QImage Picture() {
        shell_.EditorIdle();
        return Shot().copy(kPicture);
    }
};

int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST_F(KnickelEditorGui, EachControlMovesOnlyItsOwnParameter) {
    Open(2, 2, kLook);
    guitest::saveScreenshot(widget_, kProgram, "knickel");
    struct Row {
        const char* name;
        long control, parameter;
        QPoint drag;  // from the control's centre
        int direction;  // +1: the value rises, -1: it falls
    };
    // Cutoff and Resonance start low enough to rise and Mix at its top.
    const Row rows[] = {
        {"Cutoff knob", C::kCutoffKnob, P::kCutoff, {0, -60}, +1},
        {"Resonance knob", C::kResonanceKnob, P::kResonance, {0, -60}, +1},
        {"Mix fader", C::kMixFader, P::kMix, {0, 60}, -1},
        {"Max. Modulation slider", C::kMaxModulationSlider, P::kMaxModulation, {50, 0}, +1},
        {"Intensity slider", C::kIntensitySlider, P::kIntensity, {-40, 0}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<float> before;
        for (long index = P::kMix; index < P::kParameterCount; ++index) before.push_back(Value(index));
        const QPoint centre = CentreOf(row.control);
        ASSERT_FALSE(centre.isNull());
        Drag(centre, centre + row.drag);
        const float moved = Value(row.parameter) - before[row.parameter - P::kMix];
        EXPECT_GT(moved * row.direction, 0.0f);
        for (long index = P::kMix; index < P::kParameterCount; ++index)
            if (index != row.parameter) EXPECT_EQ(Value(index), before[index - P::kMix]) << "parameter " << index;
    }
    guitest::saveScreenshot(widget_, kProgram, "knickel-moved");
}

TEST_F(KnickelEditorGui, MonitorButtonSwitchesTheMonitor) {
    Open(1, 1, kLook);
    EXPECT_EQ(Value(P::kMonitor), 0.0f);
    const QPoint button = CentreOf(C::kMonitorButton);
    ASSERT_FALSE(button.isNull());
    QTest::mouseClick(widget_, Qt::LeftButton, {}, button);
    EXPECT_EQ(Value(P::kMonitor), 1.0f);
    guitest::saveScreenshot(widget_, kProgram, "knickel-monitor");
    QTest::mouseClick(widget_, Qt::LeftButton, {}, button);
    EXPECT_EQ(Value(P::kMonitor), 0.0f);
    EXPECT_EQ(Value(P::kPhaseReverse), 0.0f) << "Phase Reverse has no control";
}

TEST_F(KnickelEditorGui, PictureFollowsItsThreeSettingsOnly) {
    Open(2, 2, kLook);
    // The first picture is there as soon as the editor has opened: a lit,
    // shaded plane on its ground, far more colours than the overlay's grid
    // on a flat fill.
    const QImage first = Shot().copy(kPicture);
    EXPECT_GE(DistinctColours(first), 100);
    QImage shown = Picture();
    // Mix is not part of the picture.
    const QPoint mix = CentreOf(C::kMixFader);
    Drag(mix, mix + QPoint(0, 60));
    EXPECT_EQ(Picture(), shown) << "Mix moved the picture";
    // Each of the three settings, set by the host as a loaded setting would,
    // reshapes it.
    const struct {
        long parameter;
        float value;
    } changes[] = {{P::kCutoff, 200.0f}, {P::kResonance, 90.0f}, {P::kMaxModulation, 80.0f}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.parameter);
        shell_.SetParameter(change.parameter, change.value);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Picture() != shown; }, 3000));
        shown = Picture();
    }
    guitest::saveScreenshot(widget_, kProgram, "knickel-reshaped");
}

// The factory's picture: one plane "Plane 0" of 80 pixels in the editors'
// blue on a dark ground, centred in its 102-pixel view, lit from above
// (90 degrees) at 45 degrees, left out of the control table.
TEST_F(KnickelEditorGui, PictureIsOneLitPlaneOnItsGround) {
    Open(2, 2, kLook);
    GView* view = nullptr;
    ASSERT_TRUE(shell_.GetRootView()->FindViewById(C::kPicture, view));
    auto* picture = dynamic_cast<GFXTalvenor*>(view);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(shell_.GetControl(C::kPicture), nullptr);
    EXPECT_EQ(picture->GetBackgroundColour(), GRGB(255, 38, 46, 57));
    GImgPlaneSet& key = picture->GetPlaneSetPair().GetKey(0);
    EXPECT_EQ(key.GetWidth(), 80u);
    ASSERT_EQ(key.GetPlaneCount(), 1);
    const GImgPlane* plane = key.GetPlane(0);
    EXPECT_STREQ(plane->GetName(), "Plane 0");
    EXPECT_EQ(plane->GetColor(), GRGB(255, 133, 210, 245));
    for (const auto& [index, value] : {std::pair{0, 3.0f}, {9, 95.0f}, {35, 0.26f}})
        EXPECT_FLOAT_EQ(plane->GetParam(index), value) << index;
    EXPECT_NEAR(key.Effect().angle, std::numbers::pi / 2, 1e-5);
    EXPECT_NEAR(key.Effect().elevation, std::numbers::pi / 4, 1e-5);
    // The settings' shapes at the defaults: Cutoff 4000 Hz is step 77 of
    // 119 on its logarithmic scale, Resonance 0, Max. Modulation 10 % is
    // step sqrt(0.1) x 100 (rounded) of its square law.
    const double cutoffStep = std::round(119 * std::log(4000.0 / 20) / std::log(1000.0));
    const double modulationStep = std::round(100 * std::sqrt(0.1));
    EXPECT_NEAR(plane->GetParam(45), 0.5 * cutoffStep / 119, 1e-5);
    EXPECT_NEAR(plane->GetParam(15), -0.24, 1e-5);
    EXPECT_NEAR(plane->GetParam(16), 0.54 * modulationStep / 100 + 0.2, 1e-5);
}

}  // namespace
