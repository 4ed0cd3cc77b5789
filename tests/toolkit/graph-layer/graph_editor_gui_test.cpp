// A graph editor of two layers in a real host view on an off-screen window,
// used as a user uses it with Qt's test events: a grid, a line and a Bezier
// curve under a point bound to two values; the point lights up under the
// mouse, a drag lands it on the quantised values, the release sends them,
// an Alt-click asks for both values' reset, and the window matches the
// kept picture.

#include <QApplication>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/golden_png.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/shapes/bezier_shape.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/synth-editor/stereo_delay_view.h"
#include "toolkit/graph-layer/values/value_mapper.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

namespace appkit = platform::appkit;

constexpr int kLeft = 10, kTop = 10, kWidth = 240, kHeight = 140;
constexpr long kSenderId = 21;
constexpr GRGB kPointFill(255, 240, 120, 40), kPointHover(255, 40, 160, 40), kPointSelected(255, 200, 60, 160);

GAGVsPoint* Fixed(GAGLayer* layer, long id, double x, double y, float radius) {
    return GAGVsPoint::Create(layer, id, GAGVsPoint::Binding(), radius, x, y);
}

// Layer 1 (pass 0): a grid, a line and a Bezier curve on fixed points.
// Layer 2 (pass 4): one point bound to values 0 (x) and 1 (y), 0..10 each.
class CGraphEditor : public GAGLayerView {
public:
    CGraphEditor(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 2) {}
    GAGVsPoint* point = nullptr;

protected:
    void BuildLayers() override {
        SetPressTolerance(2);
        SetHoverTolerance(6);
        const GAGLayer::PxRect all{0, 0, kWidth, kHeight};
        GAGLayer* back = NewLayer(1, all, all, {0, 0});
        back->SetDrawPass(0);
        back->GILine::SetColor(GRGB(255, 40, 60, 160));
        back->SetCachingMode(3);
        GAGAsGrid* grid = GAGAsGrid::Create(back, 10);
        grid->SetAllLineColors(GRGB(255, 215, 215, 225));
        grid->SetLineColor(GRGB(255, 120, 120, 140), 0, 3);
        GAGAsLine* line = GAGAsLine::Create(back, 11, false);
        line->AppendPoint(Fixed(back, 1, 0.1, 0.2, 0));
        line->AppendPoint(Fixed(back, 2, 0.9, 0.2, 0));
        GAGAsBezier* curve = GAGAsBezier::Create(back, 12, Fixed(back, 3, 0.1, 0.5, 3), Fixed(back, 4, 0.9, 0.5, 3),
                                                 Fixed(back, 5, 0.3, 0.95, 3), Fixed(back, 6, 0.7, 0.95, 3));
        curve->SetFillMode(0);

        GAGLayer* front = NewLayer(2, all, all, {0, 0});
        front->GILine::SetColor(GRGB(255, 120, 40, 20));
        front->GIFill::SetColor(kPointFill);
        front->SetColor5(kPointHover);
        front->SetColor6(kPointHover);
        front->SetColor7(kPointSelected);
        GAGVsPoint::Binding binding;
        binding.idX = 0;
        binding.idY = 1;
        binding.mapperX = binding.mapperY = linear_.Get();
        point = GAGVsPoint::Create(front, 20, binding, 6, 0.5, 0.5);
        RefreshValues(false);
    }

private:
    GRP<GAGVmLinear> linear_{new GAGVmLinear};
};

struct MessageLog : GListener {
    std::vector<std::string> log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

class GraphEditorGui : public guitest::GuiTest {
protected:
    static QColor PixelAt(appkit::Window& window, int x, int y) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(x, y);
    }
    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    static void DragTo(QWidget* widget, QPoint from, QPoint to) {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(widget, &drag);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }
    static bool Contains(const std::vector<std::string>& log, const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
};

TEST_F(GraphEditorGui, HoverDragReleaseAndAltClickOnABoundPoint) {
    GView::TInfo info;
    info.Set(0, 0, 0, kWidth + 20, kHeight + 20, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, kWidth + 20, kHeight + 20}, nullptr, "background", GRGB(255, 255, 255, 255));
    GView::TInfo editorInfo;
    editorInfo.Set(kSenderId, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
    auto* editor = new CGraphEditor(&root, editorInfo);
    editor->SetValueRange(5, 0, 10, 0);
    editor->SetValueRange(5, 0, 10, 1);
    MessageLog messages;
    editor->AddListener(&messages);
    root.Open(true, true, true);

    appkit::Window window({kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth + 20, kHeight + 20}}));
    root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);
    ASSERT_NE(editor->point, nullptr);

    // Values 5 of 0..10: the point in the middle of the plot.
    const QPoint centre(kLeft + kWidth / 2, kTop + kHeight / 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, centre.x(), centre.y()), kPointFill); }, 2000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_gui_tests", "graph-start");

    QTest::mouseMove(widget, centre);
    root.RunUpdate();
    EXPECT_TRUE(editor->point->IsHoveredArea());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, centre.x(), centre.y()), kPointHover); }, 2000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_gui_tests", "graph-hover");

    // 57 pixels right and 30 up: x (120 + 57) / 240 and y (70 + 30) / 140 of
    // the range 0..10, truncated.
    messages.log.clear();
    DragTo(widget, centre, centre + QPoint(57, -30));
    root.RunUpdate();
    const long x = long(std::trunc(float(120 + 57) / 240 * 10)), y = long(std::trunc(float(70 + 30) / 140 * 10));
    EXPECT_EQ(editor->GetValue(0), x);
    EXPECT_EQ(editor->GetValue(1), y);
    EXPECT_EQ(editor->point->GetValueXY(), (GGeoPoint<double>{double(x / 10.0f), double(y / 10.0f)}));
    ASSERT_FALSE(messages.log.empty());
    EXPECT_EQ(messages.log.front(), "-12:21:0");
    EXPECT_TRUE(Contains(messages.log, "21:0:" + std::to_string(x)));
    EXPECT_TRUE(Contains(messages.log, "21:1:" + std::to_string(y)));
    EXPECT_EQ(messages.log.back(), "-13:21:1");

    // The point now sits on the quantised values.
    const QPoint moved(kLeft + int(std::lround(x / 10.0 * kWidth)), kTop + int(std::lround((1 - y / 10.0) * kHeight)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Is(PixelAt(window, centre.x(), centre.y()), kPointFill); }, 2000));
    messages.log.clear();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::AltModifier, moved);
    root.RunUpdate();
    EXPECT_EQ(messages.log, (std::vector<std::string>{"-12:21:0", "-17:21:0", "-13:21:0", "-12:21:1", "-17:21:1",
                                                      "-13:21:1"}));
    EXPECT_EQ(editor->GetValue(0), x) << "a reset request leaves the value to its owner";
    // The drag's click selected the point (the layer allows selection); the
    // Alt-click took the press, and left the point pressed no longer.
    EXPECT_TRUE(editor->point->IsSelected());
    EXPECT_FALSE(editor->point->IsPressed());

    QTest::mouseMove(widget, QPoint(kLeft + 5, kTop + kHeight - 5));
    root.RunUpdate();
    // Under the mouse it showed the hover colours; away from it, selected.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, moved.x(), moved.y()), kPointSelected); }, 2000));
    QTest::qWait(50);
    QImage shot = appkit::widgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_gui_tests", "graph-moved");
    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    ASSERT_TRUE(golden_png::ReadPng(std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/graph-layer/data/graph_editor.png",
                                    expected, width, height));
    ASSERT_EQ(width, shot.width());
    ASSERT_EQ(height, shot.height());
    long differing = 0;
    for (int row = 0; row < shot.height(); ++row)
        for (int col = 0; col < shot.width(); ++col) {
            const uint8_t* got = shot.constScanLine(row) + col * 4;
            const uint8_t* want = expected.data() + (size_t(row) * size_t(width) + size_t(col)) * 4;
            if (!std::equal(got, got + 3, want)) ++differing;
        }
    EXPECT_EQ(differing, 0);

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

// One layer whose point names its two values in a tip while it is
// pressed; nothing in the editor chooses a font.
class CTipEditor : public GAGLayerView {
public:
    CTipEditor(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 2) {}
    GAGVsPoint* point = nullptr;

protected:
    void BuildLayers() override {
        const GAGLayer::PxRect all{0, 0, kWidth, kHeight};
        GAGLayer* layer = NewLayer(1, all, all, {0, 0});
        GAGVsPoint::Binding binding;
        binding.idX = 0;
        binding.idY = 1;
        binding.mapperX = binding.mapperY = linear_.Get();
        point = GAGVsPoint::Create(layer, 20, binding, 6, 0.5, 0.5);
        point->SetLabelX("Time");
        point->SetLabelY("Level");
        RefreshValues(false);
    }

private:
    GRP<GAGVmLinear> linear_{new GAGVmLinear};
};

// The program's start-up fonts for one test. They set the drawing
// defaults too; the other pictures of this program are of the defaults as
// they were, so those come back at the end.
struct StartupFontsForATest {
    GILine line = gDefaultLine;
    GIFill fill = gDefaultFill;
    GIText text = gDefaultText;
    bool started = false;
    StartupFontsForATest() {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        GStartupFonts fonts;
        started = GRegisterStartupFonts(fonts);
    }
    ~StartupFontsForATest() {
        GFont::ShutdownFonts();
        gDefaultLine = line;
        gDefaultFill = fill;
        gDefaultText = text;
    }
};

TEST_F(GraphEditorGui, WithTheDefaultFontsAPressedPointShowsItsValueTip) {
    StartupFontsForATest fonts;
    ASSERT_TRUE(fonts.started);
    GView::TInfo info;
    info.Set(0, 0, 0, kWidth + 20, kHeight + 20, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, kWidth + 20, kHeight + 20}, nullptr, "background", GRGB(255, 90, 90, 110));
    GView::TInfo editorInfo;
    editorInfo.Set(kSenderId, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
    auto* editor = new CTipEditor(&root, editorInfo);
    editor->SetValueRange(5, 0, 10, 0);
    editor->SetValueRange(5, 0, 10, 1);
    editor->SetValueTextAndUnit("250", " ms", 0);
    editor->SetValueTextAndUnit("-6", " dB", 1);
    root.Open(true, true, true);
    appkit::Window window({kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth + 20, kHeight + 20}}));
    root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);
    ASSERT_NE(editor->point, nullptr);
    EXPECT_EQ(editor->point->GetTextFont(), GStandardFontId(kStandardOutlineFont));

    // Pressed and held: the tip's box, framed in black, stands above and
    // to the right of the point, 1.5 radii away.
    const QPoint centre(kLeft + kWidth / 2, kTop + kHeight / 2);
    QTest::mouseMove(widget, centre);
    QTest::mousePress(widget, Qt::LeftButton, {}, centre);
    root.RunUpdate();
    const QPoint frameLeft = centre + QPoint(9 - 1, -9 - 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, frameLeft.x(), frameLeft.y()), GRGB(255, 0, 0, 0)); },
                                2000));
    // Somewhere in the box a letter is drawn in the text colour, black.
    const QImage shot = appkit::widgetOf(window)->grab().toImage();
    int dark = 0;
    for (int y = centre.y() - 40; y < centre.y() - 10; ++y)
        for (int x = centre.x() + 10; x < centre.x() + 90; ++x) dark += shot.pixelColor(x, y).lightness() < 60;
    EXPECT_GT(dark, 20);
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_gui_tests", "graph-value-tip");
    QTest::mouseRelease(widget, Qt::LeftButton, {}, centre);
    root.RunUpdate();
    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

TEST_F(GraphEditorGui, TheStereoDelayPadNamesBothValuesInItsBoxesWithTheStandardFonts) {
    // Nothing but the start-up fonts: the boxes' text takes the standard
    // outline font, whatever id the font cache gave it.
    StartupFontsForATest fonts;
    ASSERT_TRUE(fonts.started);
    constexpr int kPadWidth = 100, kPadHeight = 70, kSide = kPadWidth + 2 * kLeft;
    const GRGB background(255, 20, 24, 30);
    GView::TInfo info;
    info.Set(0, 0, 0, kSide, kPadHeight + 2 * kTop, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, kSide, kPadHeight + 2 * kTop}, nullptr, "background", background);
    GView::TInfo padInfo;
    padInfo.Set(kSenderId, kLeft, kTop, kPadWidth, kPadHeight, true, true, false, false, false, false);
    auto* pad = new GAGKessaStereoDelayView(&root, padInfo);
    pad->SetValueRange(45, 0, 90, 0);
    pad->SetValueRange(30, 0, 60, 1);
    pad->SetValueTextAndUnit("120", " ms", 0);
    pad->SetValueTextAndUnit("35", " %", 1);
    root.Open(true, true, true);
    appkit::Window window({kSide, kPadHeight + 2 * kTop}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kSide, kPadHeight + 2 * kTop}}));
    root.AttachToHost(host);
    window.orderFront();
    pad->RefreshValues(false);
    QWidget* widget = appkit::widgetOf(*host);

    // The diamond sits on the values (45, 30) of the plot (5, 5)-(95, 65).
    const QPoint point(kLeft + 5 + 45, kTop + 65 - 30);
    QTest::mouseMove(widget, point);
    QTest::mousePress(widget, Qt::LeftButton, {}, point);
    root.RunUpdate();
    ASSERT_EQ(pad->GetShownXId(), 0);
    // Box fill: the box colour (100, 190, 202) at alpha 30 over the
    // background; the text is the same colour at alpha 200, far lighter.
    const auto over = [&](int alpha, int colour, int under) { return (colour * alpha + under * (255 - alpha)) / 255; };
    const int fillGreen = over(30, 190, background.g), textGreen = over(200, 190, background.g);
    const auto lettersIn = [&](const QImage& shot, int left, int top, int right, int bottom) {
        int lit = 0;
        for (int y = kTop + top; y < kTop + bottom; ++y)
            for (int x = kLeft + left; x < kLeft + right; ++x)
                lit += shot.pixelColor(x, y).green() > (fillGreen + textGreen) / 2;
        return lit;
    };
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = appkit::widgetOf(window)->grab().toImage();
            return lettersIn(shot, 29, 49, 52, 63) > 10;
        },
        2000));
    // The value boxes: x (29, 49)-(52, 63) and y (7, 24)-(30, 38).
    EXPECT_GT(lettersIn(shot, 29, 49, 52, 63), 10) << "value 0's box has no text";
    EXPECT_GT(lettersIn(shot, 7, 24, 30, 38), 10) << "value 1's box has no text";
    // The fill is there too: a box's corner is the faint fill over the
    // background.
    const QColor corner = shot.pixelColor(kLeft + 29, kTop + 62);
    EXPECT_NEAR(corner.green(), fillGreen, 3);
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_gui_tests", "stereo-delay-value-boxes");
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
    root.RunUpdate();
    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
