#pragma once
// A reverb editor as a user meets it: the shell initialised for one
// channel configuration, its editor opened in a real host view drawn off
// screen on the bundled artwork, with helpers to find a slider's thumb,
// drag with the mouse and tell a drawn picture from a blank one.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "toolkit/foundation/resources.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"

namespace reverb_gui {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;

template <typename Shell, int kWidth, int kHeight, int kOutputs = 2>
class ReverbEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        fs::create_directories(home_);
        ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        GSetResourceFolderForTesting(SENVOLA_BUNDLE_DIR);
        GMain::Instance()->Stop();
        ASSERT_TRUE(GMain::Instance()->Start(GInitInfo(nullptr, "Senvola", nullptr)));
        // The program registers its own fonts when it starts the toolkit;
        // without them the value fields draw no text.
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
        GImage::EnableCache();

        shell_.SetSampleRate(44100.0f);
        shell_.SetMaxBlockSize(512);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(kOutputs, kOutputs)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == kWidth && widget_->height() == kHeight; }, 3000));
    }
    void TearDown() override {
        shell_.CloseEditor();
        shell_.CloseEditor();
        window_.reset();
        GImage::ShutdownCache();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The picture is the artwork with controls on it, not a blank window:
    // a row across the controls passes plate, rings, bars and fields.
    bool Drawn(int row) {
        shell_.EditorIdle();
        auto coloursAcross = [&] {
            const QImage shot = Shot();
            int changes = 0;
            for (int x = 3; x < kWidth; x += 3)
                if (shot.pixelColor(x, row) != shot.pixelColor(x - 3, row)) ++changes;
            return changes;
        };
        return QTest::qWaitFor([&] { return coloursAcross() > 6; }, 3000);
    }
    // The window point of a slider's thumb.
    QPoint Thumb(long id) {
        auto* slider = dynamic_cast<GFXSliderLinear*>(shell_.GetControl(static_cast<unsigned long>(id)));
        EXPECT_NE(slider, nullptr) << id;
        if (!slider) return {};
        GView::Point at = slider->GetValuePos(0);
        slider->LocalToWindow(at);
        return QPoint(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    }

    fs::path home_ = fs::temp_directory_path() / ("reverb-editor-gui-" + std::to_string(::getpid()));
    GStartupFonts fonts_;
    CTestHost host_;
    Shell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
};

}  // namespace reverb_gui
