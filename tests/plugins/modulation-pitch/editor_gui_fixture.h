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

#include <cstdlib>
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
#include "toolkit/views/controls/control.h"
#include "toolkit/views/drawing/text_info_mixin.h"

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
        // The value fields' texts need the program's own fonts.
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(inputs, outputs)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{double(look.width + 20), double(look.height + 20)},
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
    // A control's frame in the editor.
    QRect FrameOf(long id) {
        const GView::Rect frame = shell_.GetControl(id)->GetFrame();
        return QRect(QPoint(int(frame.left), int(frame.top)), QPoint(int(frame.right) - 1, int(frame.bottom) - 1));
    }
    // The pixels of `box` where two pictures differ plainly.
    static int Differing(const QImage& a, const QImage& b, const QRect& box) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                count += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                             std::abs(p.blue() - q.blue()) > 60;
            }
        return count;
    }
    // The text control `id` as it is drawn, as it would be in the start-up
    // bitmap font, and hidden (what lies under it); it comes back as it was.
    struct TTextShots {
        QImage asDrawn, inBitmapFont, hidden;
        // Its letters: the pixels of `box` that stand out from what lies
        // under the text.
        int Letters(const QImage& shot, const QRect& box) const { return Differing(shot, hidden, box); }
        // Letters on the box's outermost columns and rows: where a text
        // cut off at its box shows.
        struct TEdges {
            int left, right, top, bottom;
        };
        TEdges AtTheEdges(const QRect& box) const {
            return {Letters(asDrawn, {box.left(), box.top(), 1, box.height()}),
                    Letters(asDrawn, {box.right(), box.top(), 1, box.height()}),
                    Letters(asDrawn, {box.left(), box.top(), box.width(), 1}),
                    Letters(asDrawn, {box.left(), box.bottom(), box.width(), 1})};
        }
    };
    TTextShots ShotsOfText(long id) {
        GControl* control = shell_.GetControl(id);
        auto* text = dynamic_cast<GTextInfoMixin*>(control);
        if (!text) return {};
        const QRect box = FrameOf(id);
        TTextShots shots{Shot(), {}, {}};
        const auto changed = [&](QImage& into) {
            QTest::qWaitFor([&] {
                shell_.EditorIdle();
                into = Shot();
                return Differing(into, shots.asDrawn, box) > 0;
            }, 1000);
        };
        const long font = text->GetTextInfo(0, 0).GetTextFont();
        text->SetTextFont(fonts_.bitmap, 0, 0);
        control->Invalidate();
        changed(shots.inBitmapFont);
        text->SetTextFont(font, 0, 0);
        control->Hide(true);
        changed(shots.hidden);
        control->Show(true);
        shell_.EditorIdle();
        return shots;
    }
    // The text control `id` in `box`, checked to show letters in its own
    // font that differ from the start-up bitmap font's.
    TTextShots ShotsOfOwnFontText(long id, const QRect& box) {
        TTextShots shots = ShotsOfText(id);
        EXPECT_GT(shots.Letters(shots.asDrawn, box), 6) << "no letters";
        EXPECT_GT(shots.Letters(shots.inBitmapFont, box), 6) << "the bitmap font draws nothing here";
        EXPECT_GT(Differing(shots.asDrawn, shots.inBitmapFont, box), 6) << "drawn as the bitmap font draws it";
        return shots;
    }
    // A box of the editor four times as large, to look at letters.
    void SaveEnlarged(const QImage& shot, const QRect& box, const std::string& name) {
        shot.copy(box).scaled(box.size() * 4).save(
            QString::fromStdString((guitest::outputFolder(kProgram) / (name + ".png")).string()));
    }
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
