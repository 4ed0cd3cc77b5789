// The multi-display meter's surround panel and the balance bar in an editor
// on an off-screen window: the layout picture 20 right and 18 down with
// the editor's picture round it, the balance vector's ring centred on the
// vector's point, a pair in full agreement as its balance marker, a pair
// in full disagreement in the outer colour, and the bar's needle picture
// at its value over the bar picture.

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
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/image_correlation_meter.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"
#include "toolkit/views/controls/image_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace factory_test;

// The test shell's editor is 400 x 300.
constexpr int kWidth = 400, kHeight = 300;
constexpr int kPanelX = 10, kPanelY = 4, kBarX = 296, kBarY = 20, kBarWidth = 100;
constexpr GRGB kBackground{255, 40, 44, 52};
constexpr GRGB kPicture{255, 20, 24, 30};
constexpr GRGB kRing{255, 70, 110, 150};
constexpr GRGB kMarker{255, 59, 188, 244};
constexpr GRGB kDisagree{255, 255, 3, 0};
constexpr GRGB kBar{255, 90, 90, 90};
constexpr GRGB kNeedle{255, 240, 220, 60};

GRP<GImage> Filled(const char* name, long width, long height, GRGB colour) {
    GRP<GImage> image = CacheImage(name, width, height);
    image->Fill(colour);
    return image;
}

class PanoskelPanelGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartToolkit(home_);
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
        };
        window_ = std::make_unique<appkit::Window>(appkit::Size{kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
    }
    void TearDown() override {
        shell_.CloseEditor();
        window_.reset();
        StopToolkit(home_);
    }
    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static int Distance(const QColor& c, const GRGB& g) {
        return std::abs(c.red() - g.r) + std::abs(c.green() - g.g) + std::abs(c.blue() - g.b);
    }
    static QPoint InPanel(double x, double y) {
        return QPoint(kPanelX + int(std::lround(x)), kPanelY + int(std::lround(y)));
    }

    fs::path home_ = fs::temp_directory_path() / ("panoskel-panel-gui-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    GFXMultiBalanceCorrelationMeter* panel_ = nullptr;
    GImageCorrelationMeter* bar_ = nullptr;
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

}  // namespace
