// Snabbel's editor on its generated artwork in a real host view drawn off
// screen: each slider, fader and knob reaches its own parameter under a
// real mouse drag, and the plane picture is drawn at once and changes when
// any of the six settings it shows moves, but not with the input and output
// gains, which have no control here.

#include <cmath>
#include <numbers>
#include <set>

#include "plugins/distortion-amp/clip_drive_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr const char* kProgram = "plugins_distortion_amp_gui_tests";
using P = CClipDriveShell::Parameter;
using C = CClipDriveShell::Control;
// (440, 215) is background: below the shelf's gain knob, right of the
// Symmetry slider.
constexpr modulation_gui::TEditorLook kLook{458, 227, "uv_fx_back_snabbel", {440, 215}};
// The picture at (75, 73), 86 x 86.
const QRect kPicture(75, 73, 86, 86);

class SnabbelEditorGui : public modulation_gui::EditorGui<CClipDriveShell> {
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
    GFXTalvenor* PlanePicture() {
        GView* view = nullptr;
        if (!shell_.GetRootView()->FindViewById(C::kPicture, view)) return nullptr;
        return dynamic_cast<GFXTalvenor*>(view);
    }
};

int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST_F(SnabbelEditorGui, EachControlMovesOnlyItsOwnParameter) {
    Open(2, 2, kLook);
    guitest::saveScreenshot(widget_, kProgram, "snabbel");
    struct Row {
        const char* name;
        long control, parameter;
        QPoint drag;    // from the control's centre
        int direction;  // +1: the value rises, -1: it falls
    };
    const Row rows[] = {
        {"Drive slider", C::kDriveSlider, P::kDrive, {40, 0}, +1},
        {"Symmetry slider", C::kSymmetrySlider, P::kSymmetry, {-40, 0}, -1},
        {"Tone fader", C::kToneFader, P::kTone, {0, -40}, +1},
        {"Clip Filter fader", C::kClipFilterFader, P::kClipFilter, {0, 40}, -1},
        {"Mix fader", C::kMixFader, P::kMix, {0, -40}, +1},
        {"LP Filter knob", C::kLpFilterKnob, P::kLpFilter, {0, -60}, +1},
        {"HiShelving Freqency knob", C::kShelfFrequencyKnob, P::kShelfFrequency, {0, 60}, -1},
        {"HiShelving Gain knob", C::kShelfGainKnob, P::kShelfGain, {0, -60}, +1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<float> before;
        for (long index = P::kDrive; index < P::kParameterCount; ++index) before.push_back(Value(index));
        const QPoint centre = CentreOf(row.control);
        ASSERT_FALSE(centre.isNull());
        Drag(centre, centre + row.drag);
        const float moved = Value(row.parameter) - before[row.parameter - P::kDrive];
        EXPECT_GT(moved * row.direction, 0.0f);
        for (long index = P::kDrive; index < P::kParameterCount; ++index)
            if (index != row.parameter) EXPECT_EQ(Value(index), before[index - P::kDrive]) << "parameter " << index;
    }
    guitest::saveScreenshot(widget_, kProgram, "snabbel-moved");
}

TEST_F(SnabbelEditorGui, PictureFollowsItsSixSettingsOnly) {
    Open(2, 2, kLook);
    // Drawn as soon as the editor has opened: far more colours than the
    // overlay's grid on a flat ground.
    EXPECT_GE(DistinctColours(Shot().copy(kPicture)), 100);
    QImage shown = Picture();
    shell_.SetParameter(P::kInputGain, 12.0f);
    shell_.SetParameter(P::kOutputGain, -12.0f);
    shell_.SetParameter(P::kShelfGain, 9.0f);
    EXPECT_EQ(Picture(), shown) << "a gain moved the picture";
    const struct {
        long parameter;
        float value;
    } changes[] = {{P::kDrive, 30.0f}, {P::kTone, 5000.0f}, {P::kSymmetry, 80.0f},
                   {P::kMix, 100.0f}, {P::kClipFilter, 200.0f}, {P::kLpFilter, 8000.0f}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.parameter);
        shell_.SetParameter(change.parameter, change.value);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Picture() != shown; }, 3000));
        shown = Picture();
    }
    guitest::saveScreenshot(widget_, kProgram, "snabbel-reshaped");
}

// The picture's plane, ground and light: at the defaults Drive 6 dB is step
// 12 of 100 and Symmetry 0 % step 50 of 100; Mix 50 % (step 50) sets the
// light's intensity, LP Filter 720 Hz (its step on the logarithmic scale)
// its angle.
TEST_F(SnabbelEditorGui, PictureStartsFromTheDefaults) {
    Open(1, 1, kLook);
    GFXTalvenor* picture = PlanePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(shell_.GetControl(C::kPicture), nullptr);
    EXPECT_EQ(picture->GetBackgroundColour(), GRGB(0, 38, 46, 57));
    GImgPlaneSet& key = picture->GetPlaneSetPair().GetKey(0);
    EXPECT_EQ(key.GetWidth(), 60u);
    ASSERT_EQ(key.GetPlaneCount(), 1);
    const GImgPlane* plane = key.GetPlane(0);
    EXPECT_STREQ(plane->GetName(), "Plane 0");
    EXPECT_EQ(plane->GetColor(), GRGB(255, 133, 210, 245));
    const double drive = 12.0 / 100, symmetry = 50.0 / 100, mix = 50.0 / 100;
    const double lpFilter = std::round(119 * std::log(720.0 / 20) / std::log(1000.0)) / 119;
    EXPECT_NEAR(plane->GetParam(50), 1 - drive, 1e-5);
    EXPECT_NEAR(plane->GetParam(9), 300 * drive - 55, 1e-4);
    EXPECT_NEAR(plane->GetParam(15), -symmetry, 1e-5);
    EXPECT_NEAR(plane->GetParam(0), 3.0, 1e-6) << "the factory's own parameters stay";
    const double degree = std::numbers::pi / 180;
    EXPECT_NEAR(key.Effect().angle, ((1 - lpFilter) * 320 - 70) * degree, 1e-4);
    EXPECT_NEAR(key.Effect().elevation, 45 * degree, 1e-5);
    EXPECT_FLOAT_EQ(key.Effect().depth, 82.0f);
    EXPECT_NEAR(key.Effect().intensity, 1.4 * mix + 1.4, 1e-5);
    EXPECT_NEAR(key.Effect().ambient, 0.3, 1e-6);
}

}  // namespace
