#pragma once
// A dynamics plug-in made from the built-in plug-in table as the program
// registers the family, started at 44.1 kHz (in stereo unless the test
// says otherwise), with its editor open
// in a real host view drawn off screen on the program's artwork and fonts;
// and the gestures a user makes on it.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugin-framework/controller.h"
#include "plugins/dynamics/dynamics_family.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/views/controls/slider_linear.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/control.h"

namespace dynamics_editor_test {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;

constexpr const char* kProgram = "plugins_dynamics_editor_gui_tests";

template <typename Shell>
class EditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The value fields' texts need the program's own fonts.
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, 194, 0},
                               {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0},
                               {nullptr, 156, 0}, {nullptr, 176, 0}, {nullptr, 160, 0}});
        ASSERT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        shell_.reset(dynamic_cast<Shell*>(CPlugTab::CreateByID(Shell::kPlugInId)));
        ASSERT_NE(shell_, nullptr);
        shell_->SetSampleRate(44100.0f);
        shell_->SetHost(&host_);
        ASSERT_TRUE(shell_->SelectConfiguration(shell_->FindConfiguration(channels_, channels_)));
        ASSERT_EQ(shell_->Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{Shell::kEditorWidth + 20, Shell::kEditorHeight + 20},
                                                   appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        Open();
    }
    void TearDown() override {
        if (shell_) {
            shell_->CloseEditor();
            shell_->CloseEditor();
        }
        shell_.reset();
        window_.reset();
        CPlugTab::ReplaceRows({});
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    void Open() {
        ASSERT_EQ(shell_->OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Once the editor has drawn, its picture kept as the test's artefact.
    void SaveScreenshot(const char* name) {
        QTest::qWait(200);
        guitest::saveScreenshot(widget_, kProgram, name);
    }
    CCTRLController& Controller(long index) { return *shell_->GetController(index); }
    GControl* Control(long id) { return shell_->GetControl(id); }
    // Where the control lies in the editor.
    QPoint Origin(long id) {
        const auto frame = Control(id)->GetFrame();
        return QPoint(int(frame.left), int(frame.top));
    }
    // Controls are found in the table, other views (click areas) in the tree.
    QPoint Centre(long id) {
        GView* view = Control(id);
        if (!view) shell_->GetRootView()->FindViewById(id, view);
        const auto frame = view->GetFrame();
        return QPoint(int(frame.left + frame.Width() / 2), int(frame.top + frame.Height() / 2));
    }
    // The thumb of a linear slider or fader (a mirrored slider's thumbs are
    // its values 0 and 1).
    QPoint Thumb(long id, long thumb = 0) {
        auto* slider = dynamic_cast<GSliderLinear*>(Control(id));
        const GGeoPoint<float> at = slider->GetValuePos(thumb);
        return Origin(id) + QPoint(int(std::lround(at.x)), int(std::lround(at.y)));
    }
    // A press, eight moves and a release.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    }
    void Click(long id) { QTest::mouseClick(widget_, Qt::LeftButton, {}, Centre(id)); }
    // Blocks of a square wave at `level` on every input, side chains too.
    void Play(float level, int blocks) {
        constexpr long kFrames = 256;
        std::vector<std::vector<float>> ins(4, std::vector<float>(kFrames));
        for (auto& channel : ins)
            for (long i = 0; i < kFrames; ++i) channel[i] = (i / 32) % 2 ? level : -level;
        std::vector<std::vector<float>> outs(2, std::vector<float>(kFrames));
        std::vector<float*> inPtrs, outPtrs;
        for (auto& v : ins) inPtrs.push_back(v.data());
        for (auto& v : outs) outPtrs.push_back(v.data());
        for (int b = 0; b < blocks; ++b) {
            TBufferList list{0, static_cast<int32_t>(kFrames), inPtrs.data(), outPtrs.data()};
            shell_->Process(list);
        }
    }

    // The last output frame of steady blocks of `left` and `right` on the
    // main inputs; a side chain carries the same signal, as when it is fed
    // from the track itself.
    std::array<float, 2> Steady(float left, float right, int blocks = 4) {
        constexpr long kFrames = 1024;
        std::vector<float> l(kFrames, left), r(kFrames, right), outLeft(kFrames), outRight(kFrames);
        float* ins[] = {l.data(), r.data(), l.data(), r.data()};
        float* outs[] = {outLeft.data(), outRight.data()};
        for (int block = 0; block < blocks; ++block) {
            TBufferList list{0, static_cast<int32_t>(kFrames), ins, outs};
            shell_->Process(list);
        }
        return {outLeft.back(), outRight.back()};
    }

    // The shell's input and output channels, before SetUp.
    long channels_ = 2;
    fs::path home_ = fs::temp_directory_path() / ("dynamics-editor-" + std::to_string(::getpid()));
    GStartupFonts fonts_;
    CTestHost host_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
};

}  // namespace dynamics_editor_test
