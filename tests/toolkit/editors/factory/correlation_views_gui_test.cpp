// The factory's correlation views in an editor on an off-screen window: the
// 5.1 surround display shows a pair in full agreement as its balance
// marker alone, a pair in full disagreement in the outer colour and the
// balance vector's dot where its magnitude and angle put it; the thin
// correlation bar shows its needle over the editor's picture.

#include <QImage>
#include <QTest>
#include <unistd.h>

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
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"
#include "toolkit/editors/meters/surround_pair_kinds.h"
#include "toolkit/views/controls/image_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace factory_test;
using namespace surround_pairs;

constexpr int kWidth = 400, kHeight = 300;
constexpr int kSurroundX = 10, kSurroundY = 4, kBarX = 20, kBarY = 292;
constexpr GRGB kBackground{255, 40, 44, 52};
constexpr GRGB kDisplay{255, 20, 24, 30};
constexpr GRGB kDot{255, 250, 220, 60};
constexpr GRGB kWhite{255, 255, 255, 255};
constexpr GRGB kDisagree{255, 230, 60, 40};
constexpr GRGB kNeedle{255, 100, 150, 200};

class CorrelationViewsGui : public FactoryEditorGui {
protected:
    void SetUp() override {
        FactoryEditorGui::SetUp();
        Filled("fx_test_background", kWidth, kHeight, kBackground);
        Filled("uv_ruk5_graph_panoskel_balance", 284, 284, kDisplay);
        Filled("uv_ruk5_dot_panoskel", 11, 11, kDot);
        ASSERT_EQ(shell_.Init(), 0);
        shell_.build = [this](CFactoryTestShell& shell, GView*) {
            GView* background = shell.CreateBackground("fx_test_background", 1, 0, 0);
            GFXCreate factory(&shell);
            factory.SetParent(background);
            const long kinds[] = {1, 4, 5, 6, 3, 2};
            surround_ = factory.CreateSurroundCorrelationMeter(20, kSurroundX, kSurroundY, 29, 6, kinds);
            bar_ = factory.CreateCorrelationBar2(21, kBarX, kBarY);
        };
        ASSERT_NO_FATAL_FAILURE(ShowEditor(kWidth, kHeight));
    }
    // A point of the surround display in the window, a fraction t along
    // the line from one speaker to another.
    QPoint Along(long from, long to, float t) const {
        const GGeoPoint<float> p = surround_->GetChannel(from), q = surround_->GetChannel(to);
        return QPoint(kSurroundX + int(std::lround(p.x + t * (q.x - p.x))),
                      kSurroundY + int(std::lround(p.y + t * (q.y - p.y))));
    }

    GFXMultiBalanceCorrelationMeter* surround_ = nullptr;
    GCorrelationMeterGradientBar* bar_ = nullptr;
};

TEST_F(CorrelationViewsGui, PairsDotAndNeedleShowWhereTheirValuesPutThem) {
    // Front pair in full agreement, centred: only its balance marker, at
    // the middle of the line. Surround pair in full disagreement: the
    // outer colour over the line. Left-centre pair half agreeing.
    surround_->SetPairBalance(1, 0.0f);
    surround_->SetPairCorrelation(1, 1.0f);
    surround_->SetPairCorrelation(4, -1.0f);
    surround_->SetPairCorrelation(5, 0.5f);
    // Half the radius straight up from the centre (90 degrees).
    surround_->SetBalanceVector(0.5f, 90.0f);
    surround_->Invalidate();
    bar_->SetCorrelation(0.5f, true);

    const GGeoPoint<float> centre = surround_->GetCentre();
    const QPoint dot(kSurroundX + int(centre.x), kSurroundY + int(std::lround(centre.y - 0.5f * surround_->GetRadius())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Distance(Shot().pixelColor(dot), kDot) < 20; }, 3000));
    const QImage shot = Shot();
    // The 11-pixel dot is centred on its point.
    EXPECT_LT(Distance(shot.pixelColor(dot + QPoint(-4, -4)), kDot), 20);
    EXPECT_GT(Distance(shot.pixelColor(dot + QPoint(7, 7)), kDot), 100);
    EXPECT_LT(Distance(shot.pixelColor(Along(kFrontLeft, kFrontRight, 0.5f)), kWhite), 60);
    // A quarter along the front line lies outside the marker: no correlation
    // drawing there but the plain axis, darker than the marker.
    EXPECT_GT(Distance(shot.pixelColor(Along(kFrontLeft, kFrontRight, 0.25f)), kWhite), 300);
    EXPECT_LT(Distance(shot.pixelColor(Along(kLeftSurround, kRightSurround, 0.25f)), kDisagree), 60);
    EXPECT_LT(Distance(shot.pixelColor(Along(kLeftSurround, kRightSurround, 0.75f)), kDisagree), 60);
    // Away from every line the display's picture shows.
    EXPECT_LT(Distance(shot.pixelColor(kSurroundX + 60, kSurroundY + 200), kDisplay), 10);

    // The 302-pixel bar at +0.5: its needle at x 226.5, clear gradient
    // elsewhere so the editor's picture shows through.
    EXPECT_LT(Distance(shot.pixelColor(kBarX + 224, kBarY + 3), kNeedle), 60);
    EXPECT_LT(Distance(shot.pixelColor(kBarX + 50, kBarY + 3), kBackground), 10);
    guitest::saveScreenshot(widget_, "toolkit_editors_factory_gui_tests", "correlation-views");
}

}  // namespace
