#pragma once
// The test shell's editor in a real host view on an off-screen window, the
// toolkit started from a scratch folder of the test process's own. A test
// caches its pictures and builds the shell in SetUp, then shows the editor.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/drawing/attributes.h"

namespace factory_test {

class FactoryEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartToolkit(home_);
    }
    void TearDown() override {
        CloseWindow();
        StopToolkit(home_);
        if (!saved_) return;
        gDefaultLine = saved_->line;
        gDefaultFill = saved_->fill;
        gDefaultText = saved_->text;
    }

    // Ports and unstyled parts start from the drawing defaults, which the
    // program sets once at start-up (a line of width 1, say, where a bare
    // style has width 0); the picture is of those, not of whatever an
    // earlier test of this process left. Put back at tear-down.
    void UseStartupDrawingDefaults() {
        saved_ = SavedDefaults{gDefaultLine, gDefaultFill, gDefaultText};
        GSetStartupDrawingDefaults(gDefaultText.GetTextFont());
    }

    // Puts a host view into a window a margin larger than the editor and
    // opens the shell's editor in it.
    void ShowEditor(int width, int height) {
        namespace appkit = platform::appkit;
        window_ = std::make_unique<appkit::Window>(appkit::Size{double(width + 20), double(height + 20)},
                                                   appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
    }
    // Closes the editor before its window goes; safe to call twice.
    void CloseWindow() {
        if (!window_) return;
        shell_.CloseEditor();
        window_.reset();
        view_ = nullptr;
        widget_ = nullptr;
    }

    QImage Shot() const { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static int Distance(const QColor& c, const GRGB& g) {
        return std::abs(c.red() - g.r) + std::abs(c.green() - g.g) + std::abs(c.blue() - g.b);
    }

    std::filesystem::path home_ =
        std::filesystem::temp_directory_path() / ("factory-editor-gui-" + std::to_string(::getpid()));
    CFactoryTestShell shell_;
    std::unique_ptr<platform::appkit::Window> window_;
    platform::appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;

private:
    struct SavedDefaults {
        GILine line;
        GIFill fill;
        GIText text;
    };
    std::optional<SavedDefaults> saved_;
};

}  // namespace factory_test
