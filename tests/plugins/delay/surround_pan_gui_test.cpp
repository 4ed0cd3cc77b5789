// The multi-tap editor's surround panner on its bundled pictures in a real
// host view off screen: dragging the centre point moves the bound distance
// and direction parameters; the speaker buttons show the layout.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugins/delay/multitap/editor/surround_pan_graph_builder.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/shape-graph/shapes/button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace factory_test;

constexpr const char* kProgram = "plugins_delay_gui_tests";
constexpr int kWidth = 120, kHeight = 100;
constexpr int kPanX = 30, kPanY = 20, kCentre = 30;
constexpr long kPanId = 20;
constexpr GRGB kBackground{255, 58, 70, 86};
constexpr double kDegree = M_PI / 180;
// Distance 100 steps over 0..25 pixels, direction 200 steps from 270
// down to -90 degrees, spread 100 steps.
constexpr long kRadius = kHigh, kAngle = kPan, kSpread = kLongName, kDiversity = kSeven;

long RadiusStep(double pixels) { return std::lround(pixels / 25 * 100); }
long AngleStep(double degrees) { return std::lround((270 - degrees) / 360 * 200); }

class MultiTapSurroundPanGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        GSetResourceFolderForTesting(SENVOLA_BUNDLE_DIR);
        StartToolkit(home_);
        GRP<GImage> background = CacheImage("mt_test_background", kWidth, kHeight);
        for (long y = 0; y < kHeight; ++y)
            for (long x = 0; x < kWidth; ++x) {
                uint8_t* p = background->GetPtr(x, y);
                p[0] = kBackground.a, p[1] = kBackground.r, p[2] = kBackground.g, p[3] = kBackground.b;
            }
        ASSERT_EQ(shell_.Init(), 0);
        shell_.build = [this](CFactoryTestShell& shell, GView*) {
            GView* root = shell.CreateBackground("mt_test_background", 1, 0, 0);
            GFXCreate factory(&shell);
            factory.SetParent(root);
            const float speakers[] = {-30, 30, 0, 60, -110, 110};
            pan_ = multitap::CreateSurroundPanGraph(factory, kPanId, kRadius, kAngle, kSpread, kDiversity, speakers,
                                                    6, true, kPanX, kPanY);
        };
        window_ =
            std::make_unique<appkit::Window>(appkit::Size{kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        // The source 20 pixels out at the front, its spread points at the
        // sides, clear of the centre point.
        shell_.GetController(kRadius)->SetStep(80, kReasonUser, nullptr);
        shell_.GetController(kAngle)->SetStep(100, kReasonUser, nullptr);
        shell_.GetController(kSpread)->SetStep(100, kReasonUser, nullptr);
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shot().pixelColor(5, 5) == QColor(58, 70, 86); }, 3000));
    }
    void TearDown() override {
        shell_.CloseEditor();
        window_.reset();
        StopToolkit(home_);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    long Step(long parameter) { return shell_.GetController(parameter)->GetStep(); }
    static QPoint At(double radius, double degrees) {
        return QPoint(kPanX + kCentre + int(std::lround(radius * std::cos(degrees * kDegree))),
                      kPanY + kCentre - int(std::lround(radius * std::sin(degrees * kDegree))));
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mouseMove(widget_, from);
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    }
    void SaveLook(const std::string& name) {
        QTest::qWait(50);
        guitest::saveScreenshot(widget_, kProgram, name);
        // The field five times as large, to look at.
        Shot().copy(0, 0, kWidth, kHeight).scaled(kWidth * 5, kHeight * 5).save(
            QString::fromStdString((guitest::outputFolder(kProgram) / (name + "-x5.png")).string()));
    }

    fs::path home_ = fs::temp_directory_path() / ("mt-panner-gui-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    ZUZCtSurroundPan* pan_ = nullptr;
};

TEST_F(MultiTapSurroundPanGui, DraggingTheCentrePointMovesDistanceAndDirection) {
    ASSERT_NE(pan_, nullptr);
    SaveLook("multitap-surround-panner");
    // The centre point's picture sits on the source.
    EXPECT_NE(Shot().pixelColor(At(20, 90)), QColor(58, 70, 86));
    Drag(At(20, 90), At(24, 45));
    EXPECT_NEAR(Step(kRadius), RadiusStep(24), 3);
    EXPECT_NEAR(Step(kAngle), AngleStep(45), 2);
    EXPECT_EQ(Step(kSpread), 100) << "the spread stays";
    SaveLook("multitap-surround-panner-dragged");
    EXPECT_NE(Shot().pixelColor(At(24, 45)), QColor(58, 70, 86));
}

// The speakers' switches are bound to no parameter: the buttons show the
// output layout, all on, and a click neither switches them nor moves the
// source.
TEST_F(MultiTapSurroundPanGui, SpeakerButtonsShowTheLayoutAndStayOn) {
    ASSERT_NE(pan_, nullptr);
    // The -30 degree speaker, first of the layout, at (15, 5) in the field:
    // frame 19 of the strip, clear of the points' catch boxes.
    auto* button = dynamic_cast<ZUZShButton_S*>(pan_->FindChildById(19).Get());
    ASSERT_NE(button, nullptr);
    EXPECT_NE(Shot().pixelColor(kPanX + 15 + 4, kPanY + 5 + 4), QColor(58, 70, 86)) << "its picture is drawn";
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(kPanX + 15 + 4, kPanY + 5 + 4));
    EXPECT_TRUE(button->IsOn());
    EXPECT_EQ(Step(kRadius), 80);
    EXPECT_EQ(Step(kAngle), 100);
}

}  // namespace
