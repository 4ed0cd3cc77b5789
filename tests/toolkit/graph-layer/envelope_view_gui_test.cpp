// The envelope view in a real host view on an off-screen window, used as a
// user uses it with Qt's test events: a stage point lights up under the
// mouse, a drag on the curve edits the stage's curve (Ctrl: its variation),
// an Alt-click there asks for both resets, a drag on empty area zooms the
// time axis, and the window, drawn twice alike, matches the kept picture.

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/golden_png.h"
#include "tests/toolkit/graph-layer/envelope_values.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

namespace appkit = platform::appkit;

constexpr int kLeft = 10, kTop = 10, kWidth = 206, kHeight = 106, kWindowW = 330, kWindowH = 130;
constexpr long kSenderId = 21;

struct MessageLog : GListener {
    std::vector<std::string> log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

class EnvelopeViewGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
    }
    void TearDown() override { GFont::ShutdownFonts(); }

    // A point of the view (its own pixels) in the host widget.
    static QPoint At(double x, double y) { return QPoint(kLeft + int(x), kTop + int(y)); }
    static void DragTo(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget, &drag);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, keys, to);
    }
    static bool Contains(const std::vector<std::string>& log, const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    static QImage Shot(appkit::Window& window) {
        return appkit::widgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    }

    GStartupFonts fonts_;
};

TEST_F(EnvelopeViewGui, HoverCurveDragsAltClickAndZoomDrag) {
    GView::TInfo info;
    info.Set(0, 0, 0, kWindowW, kWindowH, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, float(kWindowW), float(kWindowH)}, nullptr, "background",
                     GRGB(255, 255, 255, 255));
    GView::TInfo editorInfo;
    editorInfo.Set(kSenderId, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
    auto* editor = new GAGKessaEnvelopeView(&root, editorInfo, 1000.0f, 125.0f);
    envelopetest::SetValues(*editor);
    editor->SetValueRange(20, 0, 100, 13);
    editor->SetValueRange(20, 0, 100, 14);
    editor->SetValueRange(1, 0, 4, 24);
    editor->SetValueRange(3, 0, 4, 25);
    editor->SetValueRange(4, 0, 4, 26);
    MessageLog messages;
    editor->AddListener(&messages);
    root.Open(true, true, true);
    // The owner's first selection, loop display and grid.
    for (long id : {1L, 25L, 26L, 27L}) editor->OnValueChanged(id, true);

    appkit::Window window({kWindowW, kWindowH}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWindowW, kWindowH}}));
    root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);
    GAGLayer* layer = editor->GetLayer(0);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(editor->GetCurrentLayer(), layer);

    // Stage 1's fill lies between its curve and the zero line (y 53 px).
    const QPoint filled = At(20, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shot(window).pixelColor(filled) != QColor(Qt::white); }, 3000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_envelope_gui_tests", "envelope-start");

    // Stage point 1 at (28, 3) px lights up under the mouse.
    QTest::mouseMove(widget, At(28, 3));
    root.RunUpdate();
    EXPECT_TRUE(layer->GetShape(20)->IsHoveredPart());
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_envelope_gui_tests", "envelope-hover");

    // Stage 2 runs from (28, 3) to (53, 53): 10 px up on it from 20 is 35.
    messages.log.clear();
    DragTo(widget, At(40.5, 28), At(40.5, 18));
    root.RunUpdate();
    EXPECT_EQ(editor->GetValue(13), 35);
    EXPECT_EQ(editor->GetValue(14), 20);
    EXPECT_TRUE(Contains(messages.log, "21:13:35"));
    // With Ctrl (the command key here) the same drag edits the variation.
    DragTo(widget, At(40.5, 28), At(40.5, 38), Qt::ControlModifier);
    root.RunUpdate();
    EXPECT_EQ(editor->GetValue(14), 5);
    EXPECT_EQ(editor->GetValue(13), 35);

    messages.log.clear();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::AltModifier, At(40.5, 28));
    root.RunUpdate();
    EXPECT_EQ(messages.log, (std::vector<std::string>{"-12:21:13", "-17:21:13", "-13:21:13", "-12:21:14",
                                                      "-17:21:14", "-13:21:14"}));

    // Empty area right of the last breakpoint: 100 px right doubles the zoom.
    DragTo(widget, At(120, 70), At(220, 70));
    root.RunUpdate();
    EXPECT_DOUBLE_EQ(layer->GetNmZoom().x, 2.0);
    EXPECT_EQ(editor->GetValue(0), 0);

    QTest::mouseMove(widget, QPoint(kWindowW - 5, kWindowH - 5));
    root.RunUpdate();
    QTest::qWait(50);
    const QImage first = Shot(window);
    editor->Invalidate();
    root.RunUpdate();
    QTest::qWait(50);
    const QImage second = Shot(window);
    EXPECT_EQ(first, second) << "the same state draws the same picture";
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_envelope_gui_tests", "envelope-zoomed");

    std::vector<uint8_t> actual(first.constBits(), first.constBits() + first.sizeInBytes());
    golden_png::WritePng(std::string(SENVOLA_BINARY_DIR) + "/envelope_view_actual.png", actual, first.width(),
                         first.height());
    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    ASSERT_TRUE(golden_png::ReadPng(std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/graph-layer/data/envelope_view.png",
                                    expected, width, height));
    ASSERT_EQ(width, first.width());
    ASSERT_EQ(height, first.height());
    long differing = 0;
    for (int row = 0; row < first.height(); ++row)
        for (int col = 0; col < first.width(); ++col) {
            const uint8_t* got = first.constScanLine(row) + col * 4;
            const uint8_t* want = expected.data() + (size_t(row) * size_t(width) + size_t(col)) * 4;
            if (!std::equal(got, got + 3, want)) ++differing;
        }
    EXPECT_EQ(differing, 0);

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
