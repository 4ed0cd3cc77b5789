#pragma once
// A metering plug-in's editor in a real host view of a titled window drawn
// off screen, on the program's artwork and fonts. The test makes and starts
// the shell; the editor then opens in a window 20 pixels larger than it
// each way.

#include <QImage>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugin-framework/editor/editor_shell.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"

namespace metering_gui {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;

constexpr const char* kProgram = "plugins_metering_gui_tests";

template <class Shell, class Host = CTestHost>
class EditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The readouts' texts need the program's own fonts.
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
    }
    void TearDown() override {
        if (shell_) shell_->CloseEditor();
        shell_.reset();
        window_.reset();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    // A new shell at `rate` (with blocks of at most `maxBlock` frames when
    // that is not 0) that talks to the test's host.
    void MakeShell(float rate, long maxBlock = 0) {
        shell_ = std::make_unique<Shell>();
        shell_->SetSampleRate(rate);
        if (maxBlock > 0) shell_->SetMaxBlockSize(maxBlock);
        shell_->SetHost(&host_);
    }

    // Opens the started shell's editor in a new window.
    void OpenEditor() {
        const TEditorSize size = shell_->GetEditorSize();
        window_ = std::make_unique<appkit::Window>(appkit::Size{double(size.width + 20), double(size.height + 20)},
                                                   appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_->OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    fs::path home_ = fs::temp_directory_path() / ("metering-editor-gui-" + std::to_string(::getpid()));
    GStartupFonts fonts_;
    Host host_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
};

}  // namespace metering_gui
