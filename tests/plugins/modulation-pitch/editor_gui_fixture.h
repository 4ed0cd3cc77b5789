#pragma once
// A modulation plug-in's editor on its generated artwork, in a real host
// view drawn off screen, with the program's own fonts: opened for one
// channel layout, driven by real mouse events and read back through the
// shell's parameters and screenshots.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"

namespace modulation_gui {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
constexpr const char* kProgram = "plugins_modulation_gui_tests";

struct TEditorLook {
    long width, height;
    const char* background;
    QPoint bare;  // a point of the background where no control lies
};

template <class Shell>
class EditorGui : public guitest::GuiTest {
protected:
    void Open(long inputs, long outputs, const TEditorLook& look) {
        ASSERT_TRUE(editor_test::StartToolkit(home_));
        // The value fields' texts need the program's own fonts.
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(inputs, outputs)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{look.width + 20, look.height + 20},
                                                   appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == look.width && widget_->height() == look.height; },
                                    3000));
        // The generated background, as Qt's own decoder reads its bytes,
        // shows where no control lies.
        const std::vector<uint8_t> png = editor_test::BundledPng(look.background);
        QImage background;
        ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return Shot().pixelColor(look.bare) == background.pixelColor(look.bare);
        }, 3000));
    }
    void TearDown() override {
        shell_.CloseEditor();
        window_.reset();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    float Value(long index) {
        float v = 0;
        shell_.GetParameter(index, &v);
        return v;
    }
    // A press, eight drag steps and a release.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    }
    // The factory's standard knob at (x, y): a clockwise drag along the
    // ring, 20 to 28 pixels around its centre (36, 36).
    void TurnKnobUp(long x, long y) {
        const QPoint centre(static_cast<int>(x) + 36, static_cast<int>(y) + 36);
        Drag(centre + QPoint(0, -24), centre + QPoint(24, -4));
    }

    fs::path home_ = fs::temp_directory_path() / ("modulation-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    Shell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    GStartupFonts fonts_;
};

}  // namespace modulation_gui
