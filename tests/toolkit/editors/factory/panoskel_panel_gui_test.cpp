// The multi-display meter's surround panel and the balance bar in an editor
// on an off-screen window: the layout picture 20 right and 18 down with
// the editor's picture round it, the balance vector's ring centred on the
// vector's point, a pair in full agreement as its balance marker, a pair
// in full disagreement in the outer colour, and the bar's needle picture
// at its value over the bar picture; and the line display's line where
// its unit-square points put it, nothing drawn under it.

#include <QImage>
#include <QTest>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/image_correlation_meter.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"
#include "toolkit/shape-graph/controls/graph_control.h"
#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/shapes/custom_line.h"
#include "toolkit/views/controls/image_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace factory_test;

// The test shell's editor is 400 x 300.
constexpr int kWidth = 400, kHeight = 300;
constexpr int kPanelX = 10, kPanelY = 4, kBarX = 296, kBarY = 20, kBarWidth = 100;
constexpr int kLinesX = 296, kLinesY = 60, kLinesWidth = 100, kLinesHeight = 80;
constexpr GRGB kBackground{255, 40, 44, 52};
constexpr GRGB kPicture{255, 20, 24, 30};
constexpr GRGB kRing{255, 70, 110, 150};
constexpr GRGB kMarker{255, 59, 188, 244};
constexpr GRGB kDisagree{255, 255, 3, 0};
constexpr GRGB kBar{255, 90, 90, 90};
constexpr GRGB kNeedle{255, 240, 220, 60};
constexpr GRGB kLine{255, 97, 167, 213};

class PanoskelPanelGui : public FactoryEditorGui {
protected:
    void SetUp() override {
        FactoryEditorGui::SetUp();
        Filled("fx_test_background", kWidth, kHeight, kBackground);
        Filled("uv_ruk5_graph_panoskel_51", 245, 252, kPicture);
        Filled("uv_ruk5_graph_panoskel_01", 152, 152, kRing);
        ASSERT_EQ(shell_.Init(), 0);
        shell_.build = [this](CFactoryTestShell& shell, GView*) {
            GView* background = shell.CreateBackground("fx_test_background", 1, 0, 0);
            GFXCreate factory(&shell);
            factory.SetParent(background);
            const long pairs[] = {1, 4, 5, 6, 3, 2};
            panel_ = factory.CreatePanoskelPanel(20, kPanelX, kPanelY, 29, 6, pairs);
            bar_ = factory.CreateBalanceBar(21, kBarX, kBarY, kBarWidth, 10);
            bar_->SetImage(GImageCorrelationMeter::kBarImage, Filled("fx_test_balance_bar", kBarWidth, 10, kBar), 0);
            bar_->SetImage(GImageCorrelationMeter::kNeedleImage, Filled("fx_test_balance_needle", 4, 10, kNeedle),
                           0);
            bar_->SetImageOffset(GImageCorrelationMeter::kNeedleImage, {-2, 0});
            bar_->SetMarkers(0);
            lines_ = factory.CreateMultiLineDisplay(22, 0, kLinesX, kLinesY, kLinesWidth, kLinesHeight);
        };
        ASSERT_NO_FATAL_FAILURE(ShowEditor(kWidth, kHeight));
    }
    // A thin anti-aliased line covers its pixels in part: the farthest
    // from a colour within a pixel of the point.
    static int FarDistance(const QImage& shot, const QPoint& at, const GRGB& g) {
        int farthest = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                farthest = std::max(farthest, Distance(shot.pixelColor(at + QPoint(dx, dy)), g));
        return farthest;
    }
    static QPoint InPanel(double x, double y) {
        return QPoint(kPanelX + int(std::lround(x)), kPanelY + int(std::lround(y)));
    }

    GFXMultiBalanceCorrelationMeter* panel_ = nullptr;
    GImageCorrelationMeter* bar_ = nullptr;
    ZUZControl* lines_ = nullptr;
};

TEST_F(PanoskelPanelGui, PictureRingPairsAndNeedleShowWhereTheyBelong) {
    panel_->SetPairBalance(1, 0.0f);
    panel_->SetPairCorrelation(1, 1.0f);
    panel_->SetPairCorrelation(4, -1.0f);
    // A quarter of the 113-pixel radius straight up from (154, 140).
    panel_->SetBalanceVector(0.25f, 90.0f);
    panel_->Invalidate();
    bar_->SetCorrelation(0.5f, true);

    const double ringY = 140 - 0.25 * 113;
    const QPoint ringInside = InPanel(154 - 69, ringY - 62);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Distance(Shot().pixelColor(ringInside), kRing) < 10; }, 3000));
    const QImage shot = Shot();
    // The 152-pixel ring is centred on the vector's point: 76 either side.
    EXPECT_LT(Distance(shot.pixelColor(InPanel(154 - 69, ringY + 70)), kRing), 10);
    EXPECT_LT(Distance(shot.pixelColor(InPanel(154 - 69, ringY - 80)), kPicture), 10);
    EXPECT_LT(Distance(shot.pixelColor(InPanel(154 - 69, ringY + 80)), kPicture), 10);
    // The picture starts 20 right and 18 down; the editor's shows round it.
    EXPECT_LT(Distance(shot.pixelColor(InPanel(22, 60)), kPicture), 10);
    EXPECT_LT(Distance(shot.pixelColor(InPanel(17, 60)), kBackground), 10);
    EXPECT_LT(Distance(shot.pixelColor(InPanel(60, 16)), kBackground), 10);
    EXPECT_LT(Distance(shot.pixelColor(InPanel(60, 20)), kPicture), 10);

    // Pair 1 runs (61, 127)-(244, 127): centred and agreeing, its marker
    // in the middle. Pair 4 runs (61, 252)-(244, 255): disagreeing, the
    // outer colour a quarter along.
    EXPECT_LT(Distance(shot.pixelColor(InPanel((61 + 244) / 2.0, 127)), kMarker), 40);
    EXPECT_LT(Distance(shot.pixelColor(InPanel(61 + 0.25 * 183, 252 + 0.25 * 3)), kDisagree), 40);

    // The 100-pixel bar at +0.5: the needle's middle at x 75.
    EXPECT_LT(Distance(shot.pixelColor(kBarX + 74, kBarY + 5), kNeedle), 10);
    EXPECT_LT(Distance(shot.pixelColor(kBarX + 20, kBarY + 5), kBar), 10);
    EXPECT_LT(Distance(shot.pixelColor(kBarX + 80, kBarY + 5), kBar), 10);
    guitest::saveScreenshot(widget_, "toolkit_editors_factory_gui_tests", "panoskel-panel");
}

// A line from the bottom left to the top right of the value square, then
// across at a quarter of the height: y grows upwards, 1 at the top.
TEST_F(PanoskelPanelGui, TheLineDisplayDrawsItsLineInTheUnitSquare) {
    EXPECT_EQ(shell_.GetControl(22), lines_);
    EXPECT_EQ(lines_->GetFrame(), GView::Rect(kLinesX, kLinesY, kLinesX + kLinesWidth, kLinesY + kLinesHeight));
    const GRP<ZUZCoordSystem> system = lines_->GetCoordSystem(0);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetName(), ": CoordSystem[Default]");
    EXPECT_NEAR(system->XCoToPx(1.0), kLinesWidth, 1e-3);
    EXPECT_NEAR(system->YCoToPx(1.0), 0.0, 1e-3);
    EXPECT_NEAR(system->YCoToPx(0.0), kLinesHeight, 1e-3);
    auto* line = dynamic_cast<ZUZShCustomLine_XY*>(lines_->FindChildById(1).Get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(), "MultiLineDisplay: Line");
    EXPECT_TRUE(line->IsFillShown());
    EXPECT_EQ(line->GetLineInfo(ZUZShCustomLine_XY::kPartLine, 0).GetLineWidth(), 1.5f);
    const double x[] = {0.0, 0.5, 1.0}, y[] = {0.0, 0.25, 0.25};
    ASSERT_TRUE(line->SetPoints(3, x, y));
    // As an owner does: the area goes on the control's redraw list.
    lines_->InvalidatePxRect({0, 0, float(kLinesWidth), float(kLinesHeight)}, 0);
    lines_->InvalidateLocalRect(lines_->GetGraphRect());
    // The 1.5-pixel line along y 60 covers three quarters of rows 59 and
    // 60: the line's colour three quarters over the editor's.
    const auto mix = [](int line, int under) { return int(std::lround(0.75 * line + 0.25 * under)); };
    const GRGB covered{255, uint8_t(mix(kLine.r, kBackground.r)), uint8_t(mix(kLine.g, kBackground.g)),
                       uint8_t(mix(kLine.b, kBackground.b))};
    const QPoint flat(kLinesX + 75, kLinesY + 60);
    const bool drawn = QTest::qWaitFor([&] { return Distance(Shot().pixelColor(flat), covered) < 6; }, 3000);
    guitest::saveScreenshot(widget_, "toolkit_editors_factory_gui_tests", "multi-line-display");
    ASSERT_TRUE(drawn);
    const QImage shot = Shot();
    EXPECT_LT(Distance(shot.pixelColor(flat - QPoint(0, 1)), covered), 6);
    EXPECT_LT(Distance(shot.pixelColor(flat - QPoint(0, 2)), kBackground), 6);
    EXPECT_LT(Distance(shot.pixelColor(flat + QPoint(0, 1)), kBackground), 6);
    // On the rising part, x 0.25 and y 0.125 at 25 and 70 px, some pixel
    // next to the point is at least half line (the line lies 341 colour
    // steps from the editor's picture), ten pixels above none is.
    const QPoint rising(kLinesX + 25, kLinesY + 70);
    EXPECT_GT(FarDistance(shot, rising, kBackground), 170);
    EXPECT_LT(FarDistance(shot, rising - QPoint(0, 10), kBackground), 6);
    // Above the line and inside the closed area the editor shows through.
    EXPECT_LT(Distance(shot.pixelColor(kLinesX + 75, kLinesY + 20), kBackground), 10);
    EXPECT_LT(Distance(shot.pixelColor(kLinesX + 75, kLinesY + 70), kBackground), 10);
}

}  // namespace
