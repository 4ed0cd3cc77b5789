// A ready-made fader and slider in a real host view drawn off screen,
// driven with Qt's mouse events. The builders keep their widgets in the
// caller's control table and report to the caller's listener, so each
// gesture is checked on the value that reaches that listener and on the
// widget the table keeps.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/change_message.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace factory_test;

constexpr const char* kProgram = "toolkit_editors_factory_gui_tests";
constexpr int kWidth = 400, kHeight = 300;
constexpr GRGB kBackground{255, 40, 44, 52};
constexpr GRGB kThumb{255, 235, 235, 235};
constexpr GRGB kTrack{255, 90, 96, 110};

enum Id : long { kFader = 1, kSlider, kSliderLabel, kTableSize };

// Where the built controls sit in the editor.
constexpr int kFaderX = 40, kFaderY = 40;    // 56 x 158, track x 12, y 145 (bottom) to 12
constexpr int kSliderX = 160, kSliderY = 60;  // 144 x 25, track 12..131 at y 12

// The caller's side: hears the built widgets and keeps the last value each
// id reported.
class CTableListener : public GListener {
public:
    void Message(GChangeMessage& message) override {
        if (message.GetId() < 0) return;
        last[message.GetId()] = {message.GetValueId(), message.GetValue()};
        ++messages;
    }
    struct TReport {
        long valueId = -1;
        long value = 0;
    };
    std::map<long, TReport> last;
    long messages = 0;
};

class BuilderSliderGui : public FactoryEditorGui {
protected:
    void SetUp() override {
        FactoryEditorGui::SetUp();
        // The value label's text needs the program's own fonts.
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
        Filled("fx_test_background", kWidth, kHeight, kBackground);
        Filled("fx_thumb_08_00", 24, 24, kThumb);
        Filled("fx_vert_03_00", 24, 158, kTrack);
        Filled("fx_thumb_01_00", 24, 24, kThumb);
        Filled("fx_horiz_01_00", 144, 25, kTrack);
        ASSERT_EQ(shell_.Init(), 0);
        shell_.build = [this](CFactoryTestShell& shell, GView*) { Build(shell); };
        shell_.GetController(kGain)->SetStep(120, kReasonUser, nullptr);
        shell_.GetController(kGain)->SetDefault(3.0f, nullptr);
        shell_.GetController(kPan)->SetStep(50, kReasonUser, nullptr);
        ASSERT_NO_FATAL_FAILURE(ShowEditor(kWidth, kHeight));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(5, 5), kBackground); }, 3000));
    }
    void TearDown() override {
        CloseWindow();
        GFont::ShutdownFonts();
        FactoryEditorGui::TearDown();
    }

    void Build(CFactoryTestShell& shell) {
        GView* background = shell.CreateBackground("fx_test_background", 1, 0, 0);
        GCreate factory(&shell, background, GRGB(255, 133, 210, 245), 9.0f, 4, false, true);
        table_.assign(kTableSize, nullptr);
        fader_ = GCreate::BuildFader2(factory, {&listener_, background, &table_, kFaderX, kFaderY, 0}, kGain, kFader);
        slider_ = GCreate::BuildSlider1(factory, {&listener_, background, &table_, kSliderX, kSliderY, 0}, kPan, kSlider,
                                        kSliderLabel, {kSliderX + 90, kSliderY - 13});
    }

    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    QColor PixelAt(int x, int y) { return Shot().pixelColor(x, y); }
    long Step(long parameter) { return shell_.GetController(parameter)->GetStep(); }
    QPoint Thumb(GSliderLinear& slider, int x, int y) const {
        const GGeoPoint<float> at = slider.GetValuePos(0);
        return QPoint(x + int(std::lround(at.x)), y + int(std::lround(at.y)));
    }
    // A press, eight drag steps and a release, with the keys held throughout.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget_, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, keys, to);
    }

    CTableListener listener_;
    GStartupFonts fonts_;
    GCreate::ControlTable table_;
    GFXSliderLinearText* fader_ = nullptr;
    GFXSliderLinear* slider_ = nullptr;
};

TEST_F(BuilderSliderGui, DraggingTheFaderReachesTheCallersTable) {
    const QPoint thumb = Thumb(*fader_, kFaderX, kFaderY);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(thumb.x(), thumb.y()), kThumb); }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "builder-sliders");
    ASSERT_EQ(table_[kFader], fader_);
    ASSERT_EQ(fader_->GetValue(0), 120);

    // 40 px up a track of 145 - 12 = 133 px over 240 steps.
    Drag(thumb, thumb + QPoint(0, -40));
    const long up = 120 + std::lround(40.0 * 240.0 / 133.0);
    EXPECT_NEAR(listener_.last[kFader].value, up, 1);
    EXPECT_EQ(listener_.last[kFader].valueId, 0);
    EXPECT_EQ(table_[kFader]->GetValue(0), listener_.last[kFader].value);

    // Down again by more than it went up: below where it started.
    const QPoint raised = Thumb(*fader_, kFaderX, kFaderY);
    Drag(raised, raised + QPoint(0, 60));
    EXPECT_NEAR(listener_.last[kFader].value, up - std::lround(60.0 * 240.0 / 133.0), 1);
    EXPECT_LT(listener_.last[kFader].value, 120);
    EXPECT_EQ(table_[kFader]->GetValue(0), listener_.last[kFader].value);
    // The shell's own table does not hold it, so its parameter stays.
    EXPECT_EQ(shell_.GetControl(kFader), nullptr);
    EXPECT_EQ(Step(kGain), 120);
}

TEST_F(BuilderSliderGui, CtrlClickOnTheSliderSetsThePointersValue) {
    const QPoint thumb = Thumb(*slider_, kSliderX, kSliderY);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(thumb.x(), thumb.y()), kThumb); }, 3000));
    Drag(thumb, thumb + QPoint(30, 0));
    EXPECT_GT(listener_.last[kSlider].value, 50);
    EXPECT_EQ(table_[kSlider]->GetValue(0), listener_.last[kSlider].value);

    // With Ctrl the value goes to the pointer: t along the track 12..131
    // of a parameter with 200 steps.
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::ControlModifier, QPoint(kSliderX + 40, kSliderY + 12));
    const double t = (40.0 - 12.0) / (131.0 - 12.0);
    EXPECT_NEAR(listener_.last[kSlider].value, std::floor(200 * t + 0.5), 1.0);
    EXPECT_EQ(table_[kSlider]->GetValue(0), listener_.last[kSlider].value);
    // The value label above the slider shows the parameter it is bound to.
    ASSERT_NE(table_[kSliderLabel], nullptr);
    EXPECT_EQ(table_[kSliderLabel]->GetFrame(), (GView::Rect{kSliderX + 90, kSliderY - 13, kSliderX + 140, kSliderY - 1}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage shot = Shot();
            for (int y = kSliderY - 13; y < kSliderY - 1; ++y)
                for (int x = kSliderX + 90; x < kSliderX + 140; ++x)
                    if (!Is(shot.pixelColor(x, y), kBackground)) return true;
            return false;
        },
        3000));
    guitest::saveScreenshot(widget_, kProgram, "builder-slider-label");
}

}  // namespace
