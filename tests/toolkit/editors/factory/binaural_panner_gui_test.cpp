// The standard factory's two binaural pictures in an editor shown in a real
// host view off screen: the front-view panner and the perspective ring,
// both following the source's turn from their bound parameters. The thumb
// must sit where the listener's head is drawn, out at the sphere's radius
// in the direction of the turn.

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using namespace factory_test;

constexpr const char* kProgram = "toolkit_editors_factory_gui_tests";
constexpr int kWidth = 400, kHeight = 300;
constexpr int kPannerX = 20, kPannerY = 20, kRingX = 200, kRingY = 20;
constexpr long kPannerId = 20, kRingId = 21;
constexpr GRGB kBackground{255, 40, 44, 52};
constexpr GRGB kRing{255, 200, 200, 200};
constexpr GRGB kThumb{255, 240, 140, 20};
constexpr double kDegree = M_PI / 180;
// Where the pictures put the head and how far out the unit sphere reaches.
constexpr double kPannerCentreX = 57, kPannerCentreY = 49, kPannerRadius = 43;
constexpr double kRingCentreX = 58, kRingCentreY = 43, kRingRadius = 40;
constexpr double kEye = 8;

// Parameters: the turn in degrees is "Pan" (-100..100, one step a
// degree), the ring's distance "High" (0..100 %), its tilt in degrees the
// long-named one (0..100).
constexpr long kTurn = kPan, kDistance = kHigh, kTilt = kLongName;

void Paint(GImage& image, long x, long y, GRGB colour) {
    uint8_t* p = image.GetPtr(x, y);
    p[0] = colour.a;
    p[1] = colour.r;
    p[2] = colour.g;
    p[3] = colour.b;
}

// The panner's background: a two-pixel ring of the sphere's radius round
// its anchor, transparent elsewhere, so that a thumb behind it shows.
void CacheSphere() {
    GRP<GImage> image = CacheImage("uv_bp_graph_01", 113, 92);
    for (long y = 0; y < 92; ++y)
        for (long x = 0; x < 113; ++x) {
            const double r = std::hypot(x + 0.5 - 58, y + 0.5 - 47);
            Paint(*image, x, y, std::fabs(r - kPannerRadius) <= 1 ? kRing : GRGB(0, 0, 0, 0));
        }
}

void CacheThumb() {
    GRP<GImage> image = CacheImage("uv_bp_thumb_01", 16, 16);
    for (long y = 0; y < 16; ++y)
        for (long x = 0; x < 16; ++x)
            Paint(*image, x, y, std::hypot(x + 0.5 - 8, y + 0.5 - 8) <= 6 ? kThumb : GRGB(0, 0, 0, 0));
}

class BinauralPannerGui : public FactoryEditorGui {
protected:
    void SetUp() override {
        FactoryEditorGui::SetUp();
        UseStartupDrawingDefaults();
        Filled("fx_test_background", kWidth, kHeight, kBackground);
        CacheSphere();
        CacheThumb();
        ASSERT_EQ(shell_.Init(), 0);
        shell_.build = [](CFactoryTestShell& shell, GView*) {
            GView* background = shell.CreateBackground("fx_test_background", 1, 0, 0);
            GFXCreate factory(&shell);
            factory.SetParent(background);
            factory.CreateBinauralPannerGraph(kPannerId, kTurn, 0, kPannerX, kPannerY);
            factory.CreateBinauralVavoraGraph(kRingId, kDistance, kTurn, 0, kTilt, 0, kRingX, kRingY);
        };
        shell_.GetController(kDistance)->SetStep(100, kReasonUser, nullptr);
        ASSERT_NO_FATAL_FAILURE(ShowEditor(kWidth, kHeight));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Is(Shot().pixelColor(5, 5), kBackground); }, 3000));
    }

    // The turn in degrees, shown once the editor has drawn it.
    void Turn(long degrees) {
        shell_.GetController(kTurn)->SetStep(degrees + 100, kReasonUser, nullptr);
        shell_.UpdateControls();
    }
    bool ThumbAt(QPoint p) {
        return QTest::qWaitFor([&] { return Is(Shot().pixelColor(p), kThumb); }, 2000);
    }

    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    // Front view at elevation 0: the source lies sin(turn) radii to the
    // right of the head.
    static QPoint PannerThumb(double degrees) {
        return QPoint(kPannerX + int(std::lround(kPannerCentreX + kPannerRadius * std::sin(degrees * kDegree))),
                      kPannerY + int(kPannerCentreY));
    }
    // The ring untilted: the source at (sin t, 0, -cos t) seen from the eye
    // at depth 8 on the plane of the head.
    static QPoint RingThumb(double degrees) {
        const double t = degrees * kDegree;
        const double x = kEye * std::sin(t) / (kEye + std::cos(t));
        return QPoint(kRingX + int(std::lround(kRingCentreX + kRingRadius * x)), kRingY + int(kRingCentreY));
    }
};

TEST_F(BinauralPannerGui, TheThumbsFollowTheTurnAroundTheHead) {
    for (long degrees : {0L, 45L, 90L, -90L}) {
        SCOPED_TRACE(degrees);
        Turn(degrees);
        EXPECT_TRUE(ThumbAt(PannerThumb(degrees))) << "front view";
        EXPECT_TRUE(ThumbAt(RingThumb(degrees))) << "ring";
        EXPECT_FALSE(Is(Shot().pixelColor(kPannerX + 2, kPannerY + 2), kThumb)) << "nothing in the corner";
        guitest::saveScreenshot(widget_, kProgram, "binaural-panners-turn-" + std::to_string(degrees));
    }
}

// Untilted, the ring is seen edge-on: no disc, and its front half is a
// darker line along the head's row, either side of the thumb.
TEST_F(BinauralPannerGui, SeenEdgeOnTheRingIsALineThroughTheHead) {
    Turn(90);
    ASSERT_TRUE(ThumbAt(RingThumb(90)));
    const QImage shot = Shot();
    const int lightness = QColor(kBackground.r, kBackground.g, kBackground.b).lightness();
    const int row = kRingY + int(kRingCentreY);
    for (int dx : {-30, -10, 15}) {
        SCOPED_TRACE(dx);
        const int x = kRingX + int(kRingCentreX) + dx;
        // The line's one pixel may straddle two rows.
        EXPECT_LT(std::min(shot.pixelColor(x, row - 1).lightness(), shot.pixelColor(x, row).lightness()), lightness)
            << "half ring on the head's row";
        EXPECT_TRUE(Is(shot.pixelColor(x, row - 8), kBackground)) << "no disc above it";
        EXPECT_TRUE(Is(shot.pixelColor(x, row + 8), kBackground)) << "no disc below it";
    }
}

// Tilted, the ring shows its disc and spokes; a tilt towards the viewer
// puts the ring's first point above the head and the thumb on top.
TEST_F(BinauralPannerGui, ATiltedRingShowsItsDiscWithTheThumbOnTop) {
    shell_.GetController(kTilt)->SetStep(30, kReasonUser, nullptr);
    Turn(90);
    // Ring point 8 (a quarter turn) lies on the tilt's axis: it stays at
    // the right edge, on the head's line.
    ASSERT_TRUE(ThumbAt(RingThumb(90)));
    guitest::saveScreenshot(widget_, kProgram, "binaural-ring-tilted");
    // Inside the ring, between two spokes, the disc darkens the background.
    const QImage shot = Shot();
    const QColor inside = shot.pixelColor(kRingX + int(kRingCentreX) - 20, kRingY + int(kRingCentreY) - 4);
    EXPECT_LT(inside.lightness(), QColor(kBackground.r, kBackground.g, kBackground.b).lightness());
}

}  // namespace
