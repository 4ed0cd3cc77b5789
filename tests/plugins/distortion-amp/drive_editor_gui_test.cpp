// Brutzel's and Krazzel's editor on its generated artwork in a real host
// view drawn off screen: the faders and the knob sit where the layout puts
// them and reach their own parameters under a real mouse drag, and the
// plane picture follows Drive and Tone, redrawn once at the next idle after
// a shown change.

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "plugins/distortion-amp/drive_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr const char* kProgram = "plugins_distortion_amp_gui_tests";
using C = CDriveShellBase::Control;
using P = CDriveShellBase::Parameter;

// What tells the two editors apart, from their layouts and controller ranges.
struct TOverdrive {
    using Shell = COverdriveShell;
    static constexpr const char* kName = "brutzel";
    static constexpr modulation_gui::TEditorLook kLook{270, 187, "uv_fx_back_brutzel", {8, 100}};
    static constexpr long kDriveX = 25, kOutputX = 197, kToneKnob = C::kOverdriveToneKnob;
    static constexpr int kPictureY = 14, kPictureSize = 64;
    static constexpr double kDriveMaxDb = 24, kDriveSteps = 96;
    static constexpr double kDriveSwing = 0.7, kLightBase = 0.88, kLightSwing = 0.28;
};
struct TDistortion {
    using Shell = CDistortionShell;
    static constexpr const char* kName = "krazzel";
    static constexpr modulation_gui::TEditorLook kLook{270, 191, "uv_fx_back_krazzel", {8, 100}};
    static constexpr long kDriveX = 27, kOutputX = 195, kToneKnob = C::kDistortionToneKnob;
    static constexpr int kPictureY = 15, kPictureSize = 63;
    static constexpr double kDriveMaxDb = 50, kDriveSteps = 100;
    static constexpr double kDriveSwing = 0.72, kLightBase = 0.92, kLightSwing = 0.32;
};

constexpr double kToneSteps = 119;
constexpr int kToneX = 99, kToneY = 92;

// The Tone scale's step nearest a frequency: 20 Hz to 20 kHz in 119
// logarithmic steps whose values keep two significant digits.
double ToneStep(double hz) {
    auto stepValue = [](int k) {
        const double v = 20 * std::pow(1000.0, k / kToneSteps);
        const double unit = std::pow(10.0, std::floor(std::log10(v)) - 1);
        return std::round(v / unit) * unit;
    };
    int best = 0;
    for (int k = 1; k <= int(kToneSteps); ++k)
        if (std::fabs(stepValue(k) - hz) < std::fabs(stepValue(best) - hz)) best = k;
    return best;
}

template <class Face>
class DriveEditorGui : public modulation_gui::EditorGui<typename Face::Shell> {
protected:
    using Base = modulation_gui::EditorGui<typename Face::Shell>;
    QRect PictureRect() const { return QRect(103, Face::kPictureY, Face::kPictureSize, Face::kPictureSize); }
    GImgPlane* Plane() {
        GView* view = nullptr;
        if (!this->shell_.GetRootView()->FindViewById(C::kPicture, view)) return nullptr;
        auto* picture = dynamic_cast<GFXTalvenor*>(view);
        return picture ? picture->GetPlaneSetPair().GetKey(0).GetPlane(0) : nullptr;
    }
    bool PictureStale() { return (this->shell_.GetStateFlags() & CDriveShellBase::kPictureStale) != 0; }
    // The picture's animated parameters for a drive and tone step, from the
    // editor's formulas.
    void ExpectPlaneAt(double driveStep, double toneStep) {
        const double dr = driveStep / Face::kDriveSteps, tn = toneStep / kToneSteps;
        GImgPlane* plane = Plane();
        ASSERT_NE(plane, nullptr);
        EXPECT_NEAR(plane->GetParam(52), Face::kDriveSwing * dr, 1e-5);
        EXPECT_NEAR(plane->GetParam(2), 0.4 - 0.12 * dr, 1e-5);
        EXPECT_NEAR(plane->GetParam(50), 1 - tn, 1e-5);
        EXPECT_NEAR(plane->GetParam(9), 300 * tn - 55, 1e-3);
        EXPECT_NEAR(plane->GetParam(46), Face::kLightBase - Face::kLightSwing * tn, 1e-5);
    }
};

using Faces = ::testing::Types<TOverdrive, TDistortion>;
TYPED_TEST_SUITE(DriveEditorGui, Faces);

TYPED_TEST(DriveEditorGui, ControlsSitWhereTheLayoutPutsThem) {
    using F = TypeParam;
    this->Open(2, 2, F::kLook);
    guitest::saveScreenshot(this->widget_, kProgram, F::kName);
    struct Row {
        long id;
        long left, top;
    };
    // Faders lie 12 pixels right of their layout point, their value fields
    // under them; the knob's field lies 10 right and 71 down. Framed value
    // fields stand one pixel up and left of their point.
    const Row rows[] = {{C::kDriveFader, F::kDriveX + 12, 29},   {C::kDriveField, F::kDriveX - 1, 29 + 123},
                        {C::kOutputFader, F::kOutputX + 12, 29},  {C::kOutputField, F::kOutputX - 1, 29 + 123},
                        {F::kToneKnob, kToneX, kToneY},           {C::kToneField, kToneX + 9, kToneY + 70}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        GControl* control = this->shell_.GetControl(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(long(control->GetFrame().left), row.left);
        EXPECT_EQ(long(control->GetFrame().top), row.top);
    }
    // The other tone id is unused; the picture is not a control.
    const long otherKnob = F::kToneKnob == C::kOverdriveToneKnob ? C::kDistortionToneKnob : C::kOverdriveToneKnob;
    EXPECT_EQ(this->shell_.GetControl(otherKnob), nullptr);
    EXPECT_EQ(this->shell_.GetControl(C::kPicture), nullptr);
    // The picture: one plane on the dark picture ground, its fixed shape
    // parameters as the factory sets them.
    GView* view = nullptr;
    ASSERT_TRUE(this->shell_.GetRootView()->FindViewById(C::kPicture, view));
    auto* talvenor = dynamic_cast<GFXTalvenor*>(view);
    ASSERT_NE(talvenor, nullptr);
    EXPECT_EQ(long(view->GetFrame().left), 103);
    EXPECT_EQ(long(view->GetFrame().top), F::kPictureY);
    EXPECT_EQ(long(view->GetFrame().right - view->GetFrame().left), F::kPictureSize);
    EXPECT_EQ(talvenor->GetBackgroundColour(), GRGB(255, 38, 46, 57));
    GImgPlaneSet& key = talvenor->GetPlaneSetPair().GetKey(0);
    EXPECT_EQ(key.GetWidth(), 63u);
    ASSERT_EQ(key.GetPlaneCount(), 1);
    EXPECT_STREQ(key.GetPlane(0)->GetName(), "Plane 0");
    const std::pair<int, float> fixed[] = {{0, 1.0f}, {1, 0.09f}, {3, 1.0f}, {4, -1.0f}, {20, 1.0f}, {22, 1.0f}};
    for (const auto& [index, value] : fixed) EXPECT_FLOAT_EQ(key.GetPlane(0)->GetParam(index), value) << index;
    // Drawn at once: many more colours than the overlay on a flat ground.
    std::set<QRgb> colours;
    const QImage picture = this->Shot().copy(this->PictureRect());
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
    EXPECT_GE(colours.size(), 40u);
}

TYPED_TEST(DriveEditorGui, EachControlMovesOnlyItsOwnParameter) {
    using F = TypeParam;
    this->Open(1, 1, F::kLook);
    struct Row {
        const char* name;
        long parameter;
        QPoint from, to;
    };
    // A drag up from a fader's centre raises it; a clockwise turn along the
    // knob's ring raises Tone.
    auto centre = [&](long id) {
        const auto r = this->shell_.GetControl(id)->GetFrame();
        return QPoint(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    };
    const QPoint knob(kToneX + 36, kToneY + 36);
    const Row rows[] = {
        {"Drive fader", P::kDrive, centre(C::kDriveFader), centre(C::kDriveFader) + QPoint(0, -40)},
        {"Output fader", P::kOutput, centre(C::kOutputFader), centre(C::kOutputFader) + QPoint(0, -40)},
        {"Tone knob", P::kTone, knob + QPoint(0, -24), knob + QPoint(24, -4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float before[P::kParameterCount] = {};
        for (long i = P::kDrive; i < P::kParameterCount; ++i) before[i] = this->Value(i);
        this->Drag(row.from, row.to);
        EXPECT_GT(this->Value(row.parameter), before[row.parameter]);
        for (long i = P::kDrive; i < P::kParameterCount; ++i)
            if (i != row.parameter) EXPECT_EQ(this->Value(i), before[i]) << "parameter " << i;
    }
    guitest::saveScreenshot(this->widget_, kProgram, std::string(F::kName) + "-moved");
}

TYPED_TEST(DriveEditorGui, PictureFollowsDriveAndTone) {
    using F = TypeParam;
    this->Open(2, 2, F::kLook);
    // At the defaults: Drive 6 dB and Tone 1000 Hz.
    const double toneStep = ToneStep(1000);
    this->ExpectPlaneAt(6 / F::kDriveMaxDb * F::kDriveSteps, toneStep);
    EXPECT_FALSE(this->PictureStale());

    const QImage before = this->Shot().copy(this->PictureRect());
    this->shell_.SetParameter(P::kDrive, float(F::kDriveMaxDb));
    this->shell_.UpdateControls();
    EXPECT_TRUE(this->PictureStale()) << "a shown Drive change marks the picture";
    this->shell_.EditorIdle();
    EXPECT_FALSE(this->PictureStale()) << "one idle draws it";
    this->ExpectPlaneAt(F::kDriveSteps, toneStep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->Shot().copy(this->PictureRect()) != before; }, 3000));
    guitest::saveScreenshot(this->widget_, kProgram, std::string(F::kName) + "-full-drive");

    this->shell_.SetParameter(P::kTone, 20.0f);
    this->shell_.SetParameter(P::kDrive, 0.0f);
    this->shell_.EditorIdle();
    this->ExpectPlaneAt(0, 0);
    // Output redraws the picture too, with nothing else changed.
    this->shell_.SetParameter(P::kOutput, 12.0f);
    this->shell_.UpdateControls();
    EXPECT_TRUE(this->PictureStale());
    this->shell_.EditorIdle();
    EXPECT_FALSE(this->PictureStale());
    this->ExpectPlaneAt(0, 0);
}

}  // namespace
