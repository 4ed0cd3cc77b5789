// The standard factory's surround panner in an editor shown in a real host
// view off screen: the centre thumb dragged with the mouse moves the bound
// distance and direction parameters, a Ctrl drag turns the source on its
// circle, an Alt-click on it puts the source, spread and diversity back to
// their defaults, a spread thumb's drag widens the spread, a speaker button
// switches its bit, and the picture shows the sector and the arcs; at the
// parameters' defaults the panner matches its kept picture.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "tests/toolkit/golden_png.h"
#include "tests/toolkit/golden_shot.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/controls/surround_pan_thumbs.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace factory_test;

constexpr const char* kProgram = "toolkit_editors_factory_gui_tests";
constexpr int kWidth = 400, kHeight = 300;
constexpr int kPanX = 20, kPanY = 20, kCentre = 124;
// Parameter controls start at id 7.
constexpr long kPanId = 20;
constexpr GRGB kBackground{255, 40, 44, 52};
constexpr GRGB kSpeaker{255, 120, 130, 140};
constexpr double kDegree = M_PI / 180;

// Parameters: distance 0..100 steps over 0..88 pixels, direction 200
// steps (100 is the front), spread 100 steps, diversity 7 steps.
constexpr long kRadius = kHigh, kAngle = kPan, kSpread = kLongName, kDiversity = kSeven;

// A round picture: a disc of the colour, transparent around.
void CacheDisc(const char* name, long width, long height, GRGB colour) {
    GRP<GImage> image = CacheImage(name, width, height);
    const double cx = width / 2.0, cy = height / 2.0, r = std::min(width, height) / 2.0;
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            uint8_t* p = image->GetPtr(x, y);
            const bool inside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r;
            p[0] = inside ? colour.a : 0;
            p[1] = inside ? colour.r : 0;
            p[2] = inside ? colour.g : 0;
            p[3] = inside ? colour.b : 0;
        }
}

class PannerGui : public FactoryEditorGui {
protected:
    void SetUp() override {
        FactoryEditorGui::SetUp();
        UseStartupDrawingDefaults();
        Filled("fx_test_background", kWidth, kHeight, kBackground);
        CacheDisc("uv_sp_thumb_c", 16, 16, GRGB(255, 240, 240, 240));
        CacheDisc("uv_sp_thumb_l", 16, 14, GRGB(255, 60, 130, 220));
        CacheDisc("uv_sp_thumb_r", 16, 14, GRGB(255, 66, 194, 196));
        for (const char* speaker : {"uv_sp_button_speaker01", "uv_sp_button_speaker04", "uv_sp_button_speaker16",
                                    "uv_sp_button_speaker08", "uv_sp_button_speaker12"})
            Filled(speaker, 14, 14, kSpeaker, 6, 1);
        ASSERT_EQ(shell_.Init(), 0);
        shell_.build = [this](CFactoryTestShell& shell, GView*) { Build(shell); };
        // The source 44 pixels out at the front, spread 45 degrees either
        // side, diversity 180 / 7 degrees.
        shell_.GetController(kRadius)->SetStep(50, kReasonUser, nullptr);
        shell_.GetController(kAngle)->SetStep(100, kReasonUser, nullptr);
        shell_.GetController(kSpread)->SetStep(75, kReasonUser, nullptr);
        shell_.GetController(kDiversity)->SetStep(1, kReasonUser, nullptr);
        ASSERT_NO_FATAL_FAILURE(ShowEditor(kWidth, kHeight));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(5, 5), kBackground); }, 3000));
    }

    void Build(CFactoryTestShell& shell) {
        GView* background = shell.CreateBackground("fx_test_background", 1, 0, 0);
        GFXCreate factory(&shell);
        factory.SetParent(background);
        const float speakers[] = {0, 30, -30, 110, -110};
        pan_ = factory.CreateSurroundPanGraph(kPanId, kRadius, kAngle, kSpread, kDiversity, 0, 0, 0, kGain, 0,
                                              speakers, 5, true, kPanX, kPanY);
    }

    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    QColor PixelAt(int x, int y) { return Shot().pixelColor(x, y); }
    long Step(long parameter) { return shell_.GetController(parameter)->GetStep(); }
    long DefaultStep(long parameter) { return shell_.GetParameterDefaultStep(parameter); }
    // The window pixel of a field point at a distance and direction.
    static QPoint At(double radius, double degrees) {
        return QPoint(kPanX + kCentre + int(std::lround(radius * std::cos(degrees * kDegree))),
                      kPanY + kCentre - int(std::lround(radius * std::sin(degrees * kDegree))));
    }
    // A hover, a press, eight drag steps and a release, the keys held
    // throughout.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseMove(widget_, from);
        QTest::mousePress(widget_, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, keys, to);
    }

    ZUZCtSurroundPan* pan_ = nullptr;
};

// Distance steps of 0.88 pixels, direction steps of 1.8 degrees.
long RadiusStep(double pixels) { return std::lround(pixels / 88 * 100); }
long AngleStep(double degrees) { return std::lround((270 - degrees) / 360 * 200); }

TEST_F(PannerGui, DraggingTheCentreThumbMovesTheSource) {
    ASSERT_NE(pan_, nullptr);
    // Free: distance and direction follow the mouse.
    Drag(At(44, 90), At(60, 0));
    EXPECT_NEAR(Step(kRadius), RadiusStep(60), 1);
    EXPECT_NEAR(Step(kAngle), AngleStep(0), 1);
    // Ctrl: the distance stays, the source turns on its circle.
    const long radius = Step(kRadius);
    Drag(At(radius * 0.88, 0), At(80, 90), Qt::ControlModifier);
    EXPECT_EQ(Step(kRadius), radius);
    EXPECT_NEAR(Step(kAngle), AngleStep(90), 1);
    // Ctrl+Alt: the direction stays; dragged past the centre the source
    // turns to the rear instead of passing through.
    Drag(At(radius * 0.88, 90), At(30, 270), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NEAR(Step(kAngle), AngleStep(270), 1);
    EXPECT_NEAR(Step(kRadius), RadiusStep(30), 1);
}

// Alt alone on the centre thumb is a reset, not a press that moves it: the
// distance, direction, spread and diversity go back to their parameters'
// defaults wherever the drag left them.
TEST_F(PannerGui, AnAltClickOnTheCentreThumbPutsTheSourceBack) {
    ASSERT_NE(pan_, nullptr);
    Drag(At(44, 90), At(60, 30));
    const long radius = Step(kRadius), angle = Step(kAngle);
    ASSERT_NE(radius, DefaultStep(kRadius));
    ASSERT_NE(angle, DefaultStep(kAngle));
    ASSERT_NE(Step(kSpread), DefaultStep(kSpread));
    ASSERT_NE(Step(kDiversity), DefaultStep(kDiversity));

    QTest::mouseMove(widget_, At(radius * 0.88, 270 - angle * 1.8));
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::AltModifier, At(radius * 0.88, 270 - angle * 1.8));
    for (long parameter : {kRadius, kAngle, kSpread, kDiversity}) {
        SCOPED_TRACE(parameter);
        EXPECT_EQ(Step(parameter), DefaultStep(parameter));
    }
    EXPECT_EQ(Step(kGain), 0) << "no speaker switched";
}

TEST_F(PannerGui, ASpreadThumbWidensTheSpreadAndASpeakerButtonSwitchesItsBit) {
    ASSERT_NE(pan_, nullptr);
    // The left spread thumb at 135 degrees, dragged to 170 at the same
    // distance: the spread grows from 45 to 80 degrees, c = 80 / 180 + 0.5.
    Drag(At(44, 135), At(44, 170));
    EXPECT_NEAR(Step(kSpread), std::lround((80.0 / 180 + 0.5) * 100), 1);
    EXPECT_NEAR(Step(kAngle), AngleStep(90), 0) << "the source stays";

    // Speaker 30 degrees, the second of the list, sits at (186, 46) in the
    // editor: a click switches bit 1 on, a second one off again.
    ASSERT_EQ(Step(kGain), 0);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(186 + 7, 46 + 7));
    EXPECT_EQ(Step(kGain), 2);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(186 + 7, 46 + 7));
    EXPECT_EQ(Step(kGain), 0);
}

// While Ctrl is held over the centre thumb the circle of its distance is
// the guide; the sector is gone.
TEST_F(PannerGui, ACtrlDragShowsTheCircleOfTheDistance) {
    ASSERT_NE(pan_, nullptr);
    const QPoint thumb = At(44, 90);
    QTest::mouseMove(widget_, thumb);
    QTest::mousePress(widget_, Qt::LeftButton, Qt::ControlModifier, thumb);
    const QPointF to = At(44, 60);
    QMouseEvent drag(QEvent::MouseMove, to, widget_->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::ControlModifier);
    QApplication::sendEvent(widget_, &drag);
    QTest::qWait(100);
    const QImage shot = Shot();
    guitest::saveScreenshot(widget_, kProgram, "surround-panner-ctrl-drag");
    QTest::mouseRelease(widget_, Qt::LeftButton, Qt::ControlModifier, to.toPoint());
    const auto darker = [&](QPoint p) { return shot.pixelColor(p).lightness() < QColor(40, 44, 52).lightness(); };
    EXPECT_TRUE(darker(At(44, 200))) << "on the circle";
    EXPECT_TRUE(darker(At(44, 300))) << "on the circle";
    EXPECT_FALSE(darker(At(25, 90))) << "no sector";
    EXPECT_NEAR(Step(kAngle), AngleStep(60), 1);
    EXPECT_EQ(Step(kRadius), 50);
}

TEST_F(PannerGui, ThePictureShowsTheSectorTheArcsAndTheThumbs) {
    ASSERT_NE(pan_, nullptr);
    QTest::qWait(100);
    const QImage shot = Shot();
    guitest::saveScreenshot(widget_, kProgram, "surround-panner");
    const auto darker = [&](QPoint p) { return shot.pixelColor(p).lightness() < QColor(40, 44, 52).lightness(); };
    EXPECT_TRUE(darker(At(25, 90))) << "inside the sector";
    EXPECT_TRUE(Is(shot.pixelColor(At(25, 270)), kBackground)) << "behind the centre";
    EXPECT_FALSE(Is(shot.pixelColor(At(100, 45)), kBackground)) << "the right arc";
    EXPECT_FALSE(Is(shot.pixelColor(At(103, 135)), kBackground)) << "the left arc";
    EXPECT_TRUE(Is(shot.pixelColor(At(44, 90)), GRGB(255, 240, 240, 240))) << "the centre thumb";
}

// Every parameter at its default, the editor is drawn twice alike and
// matches its kept picture, compared by colour.
TEST_F(PannerGui, AtItsDefaultsThePannerMatchesItsPictureAndDrawsTheSameTwice) {
    ASSERT_NE(pan_, nullptr);
    for (long parameter : {kRadius, kAngle, kSpread, kDiversity, long(kGain)})
        shell_.GetController(parameter)->SetStep(DefaultStep(parameter), kReasonUser, nullptr);
    shell_.UpdateControls();
    // The pointer rests on bare background, so that nothing of the panner
    // shows a hovered look left over from wherever it was.
    QTest::mouseMove(widget_, QPoint(kWidth - 5, kHeight - 5));
    // The centre thumb goes where the default distance and direction put it.
    const QPoint thumb = At(DefaultStep(kRadius) * 0.88, 270 - DefaultStep(kAngle) * 1.8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(thumb.x(), thumb.y()), GRGB(255, 240, 240, 240)); }, 3000));
    QTest::qWait(100);
    const QImage first = Shot();
    guitest::saveScreenshot(widget_, kProgram, "surround-panner-defaults");

    const std::string golden =
        std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/editors/factory/data/surround_panner_defaults.png";
    if (std::getenv("SENVOLA_UPDATE_GOLDEN")) {
        const QImage rgba = first.convertToFormat(QImage::Format_RGBA8888);
        golden_png::WritePng(golden, std::vector<uint8_t>(rgba.constBits(), rgba.constBits() + rgba.sizeInBytes()),
                             rgba.width(), rgba.height());
    }
    EXPECT_EQ(golden_shot::PixelsDifferingFromPicture(first, golden), 0) << golden;

    // Drawn again whole, the picture is the same.
    shell_.GetRootView()->Invalidate();
    QTest::qWait(100);
    EXPECT_TRUE(Shot() == first);
}

}  // namespace
