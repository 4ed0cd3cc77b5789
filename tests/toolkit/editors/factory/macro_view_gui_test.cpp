// An easy view shown in a real host view off screen: its frame, a slider
// row, a menu row and a radio row, driven with Qt's mouse events; each
// gesture is checked on the parameter it moves, and the page's picture is
// checked against the kept one.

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
#include "tests/toolkit/golden_shot.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/factory/macro_view_create.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace factory_test;

constexpr const char* kProgram = "toolkit_editors_factory_gui_tests";
constexpr int kWidth = 400, kHeight = 300;
constexpr GRGB kBackground{255, 40, 44, 52};
constexpr GRGB kFrame{255, 60, 66, 78};
constexpr GRGB kFrameEnds{255, 80, 88, 100};
constexpr GRGB kTrack{255, 90, 96, 110};
constexpr GRGB kThumb{255, 235, 235, 235};
constexpr GRGB kPlate{255, 30, 38, 48};
constexpr GRGB kButtonColour{255, 200, 140, 40};

// Rows as a shell places them: x 10, one below the other from y 15; ids
// below 7 are the shell's own.
enum Id : long { kSliderRow = 20, kMenuRow = 28, kRadioRow = 30, kFrameIds = 0 };
constexpr int kRowX = 10, kSliderY = 15, kMenuY = 64, kRadioY = 113;

void CachePageImages() {
    Filled("fx_back_easyview", kWidth, kHeight, kBackground);
    Filled("fx_frame_easy_top", 380, 5, kFrameEnds);
    Filled("fx_frame_easy_mid", 380, 49, kFrame);
    Filled("fx_frame_easy_bottom", 380, 5, kFrameEnds);
    Filled("fx_back_easyview_horiz", 120, 8, kTrack);
    Filled("fx_back_easyview_edit", 66, 16, kPlate);
    Filled("fx_back_easyview_menu", 148, 25, kPlate);
    Filled("fx_thumb_01_00", 23, 23, kThumb);
    Filled("fx_button_01", 16, 16, kButtonColour);
}

class MacroViewGui : public FactoryEditorGui {
protected:
    void SetUp() override {
        FactoryEditorGui::SetUp();
        // The page's texts need the program's own fonts.
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
        CachePageImages();
        ASSERT_EQ(shell_.Init(), 0);
        shell_.build = [this](CFactoryTestShell& shell, GView*) { Build(shell); };
        shell_.GetController(kGain)->SetStep(120, kReasonUser, nullptr);
        shell_.GetController(kGain)->SetDefault(3.0f, nullptr);
        ASSERT_NO_FATAL_FAILURE(ShowEditor(kWidth, kHeight));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(5, 5), kBackground); }, 3000));
    }
    void TearDown() override {
        CloseWindow();
        GFont::ShutdownFonts();
        FactoryEditorGui::TearDown();
    }

    void Build(CFactoryTestShell& shell) {
        GMacroViewCreate factory(&shell);
        factory.SetParent(shell.CreateBackground("fx_back_easyview", 1, 0, 0));
        factory.CreateFrame(kFrameIds);
        slider_ = factory.CreateSliderRow(kSliderRow, kGain, kRowX, kSliderY, "-12 dB", "+12 dB", false);
        menu_ = factory.CreateMenuRow(kMenuRow, kShape, kRowX, kMenuY);
        group_ = factory.CreateButtonRow(kRadioRow, kChoice, kRowX, kRadioY);
    }

    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    QColor PixelAt(int x, int y) { return Shot().pixelColor(x, y); }
    long Step(long parameter) { return shell_.GetController(parameter)->GetStep(); }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    }
    // The slider sits at (x + 102, y + 10) of its row.
    QPoint SliderThumb() const {
        const GGeoPoint<float> at = slider_->GetValuePos(0);
        return QPoint(kRowX + 102 + int(std::lround(at.x)), kSliderY + 10 + int(std::lround(at.y)));
    }
    // Radio button i of the three-step row, stacked 22 pixels apart.
    static QPoint RadioButton(int i) { return QPoint(kRowX + 100 + 8, kRadioY + 7 + 22 * i + 8); }

    GStartupFonts fonts_;
    GFXSliderLinear* slider_ = nullptr;
    GPopUpMenu* menu_ = nullptr;
    GControlGroup* group_ = nullptr;
};

TEST_F(MacroViewGui, SliderRowDragsAndResetsWithAlt) {
    const QPoint thumb = SliderThumb();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(thumb.x(), thumb.y()), kThumb); }, 3000));
    Drag(thumb, thumb + QPoint(30, 0));
    EXPECT_GT(Step(kGain), 120);
    EXPECT_EQ(slider_->GetValue(0), Step(kGain));
    // The value field shows the new value.
    EXPECT_EQ(shell_.GetControl(kSliderRow + 2)->GetValue(0), Step(kGain));

    // Alt-click goes back to the default, +3 dB: step (3 + 12) / 0.1.
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::AltModifier, SliderThumb());
    EXPECT_EQ(Step(kGain), 150);
}

TEST_F(MacroViewGui, RadioRowSetsItsParameter) {
    EXPECT_EQ(Step(kChoice), 0);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, RadioButton(2));
    EXPECT_EQ(Step(kChoice), 2);
    std::vector<long> values;
    for (long i = 0; i < 3; ++i) values.push_back(shell_.GetControl(kRadioRow + 2 + 2 * i)->GetValue(0));
    EXPECT_EQ(values, (std::vector<long>{-1, -1, 2}));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, RadioButton(1));
    EXPECT_EQ(Step(kChoice), 1);
    // A click on a caption changes nothing.
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(kRowX + 40, kRadioY + 17));
    EXPECT_EQ(Step(kChoice), 1);
}

TEST_F(MacroViewGui, ThePageDrawsItsGoldenPicture) {
    const QPoint thumb = SliderThumb();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(thumb.x(), thumb.y()), kThumb); }, 3000));
    QTest::qWait(100);
    const QImage shot = Shot();
    guitest::saveScreenshot(widget_, kProgram, "easy-view");
    // The frame: the top piece at y 10, a middle piece between the rows and
    // the bottom piece 15 above the foot.
    EXPECT_TRUE(Is(shot.pixelColor(385, 12), kFrameEnds));
    EXPECT_TRUE(Is(shot.pixelColor(385, 100), kFrame));
    EXPECT_TRUE(Is(shot.pixelColor(385, kHeight - 13), kFrameEnds));
    EXPECT_TRUE(Is(shot.pixelColor(5, 5), kBackground));
    // The value field's plate and the menu's.
    EXPECT_TRUE(Is(shot.pixelColor(kRowX + 31, kSliderY + 17), kPlate));
    EXPECT_TRUE(Is(shot.pixelColor(kRowX + 106, kMenuY + 11), kPlate));

    const std::string golden = std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/editors/factory/data/easy_view.png";
    EXPECT_EQ(golden_shot::PixelsDifferingFromPicture(shot, golden), 0) << golden;
}

}  // namespace
