// A three-band multiband graph in a real host view on an off-screen window,
// dragged with Qt's test events as a user drags it: a band's top edge
// raises its level, a crossover dragged past the next one pushes it along,
// and the window shows the new layout. With the program's own fonts the
// band labels show under the graph.

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "tests/toolkit/views/special/startup_fonts_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/views/special/fx_graph_mb.h"

namespace {

namespace appkit = platform::appkit;

constexpr int kLeft = 10, kTop = 10;  // the graph in the window
constexpr int kWidth = 300, kHeight = 200;
constexpr float kGraphHeight = 170;  // the labels go below it
constexpr GRGB kWhite(255, 255, 255, 255);

// Draws each character of a label as a small block of its colour, so that
// the labels show without a font file.
class BlockFont : public GPortFont {
public:
    void ApplyTextColour(const GRGB& c) override { colour_ = c; }
    void ApplyTextSize(float) override {}
    bool MeasureText(const std::string& text, float, GGeoPoint<float>& extent) override {
        extent = {6.0f * static_cast<float>(text.size()), 9};
        return true;
    }
    bool HasSystemHandle() const override { return false; }
    void DrawText(GPort& port, const GGeoPoint<float>& origin, const std::string& text) override {
        port.GIFill::SetColor(colour_);
        port.GIFill::SetGradient(GRP<GGradient>());
        for (size_t i = 0; i < text.size(); ++i) {
            const float x = origin.x + 6.0f * static_cast<float>(i);
            if (text[i] != '.') port.FillRect({x, origin.y, x + 4, origin.y + 7});
        }
    }
    void ReleaseFont() override {}

private:
    GRGB colour_;
};

BlockFont gFont;

constexpr GRGB kFrameGrey(255, 90, 90, 90);

// The overlay: clear inside, a grey frame one pixel wide round the graph.
GRP<GImage> FramePicture() {
    GRP<GImage> picture = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
    picture->Fill(GRGB(0, 0, 0, 0));
    const GMode copy(kModeSrc, 255);
    for (long x = 0; x < kWidth; ++x) {
        picture->SetPixel(x, 0, kFrameGrey, copy);
        picture->SetPixel(x, kHeight - 1, kFrameGrey, copy);
    }
    for (long y = 0; y < kHeight; ++y) {
        picture->SetPixel(0, y, kFrameGrey, copy);
        picture->SetPixel(kWidth - 1, y, kFrameGrey, copy);
    }
    picture->SetName("fx_graph_mb_gui_frame");
    return picture;
}

// Puts `root` in a host view that fills `window` and brings the window to
// the front.
appkit::ToolkitHostView* ShowInWindow(GBaseView& root, appkit::Window& window) {
    auto* view = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth + 20, kHeight + 20}}));
    root.AttachToHost(view);
    window.orderFront();
    return view;
}

// The block font answers for the standard bitmap font, the labels' font.
long gBitmapFontId = 0;
GPortFont* LookUp(long id) { return id != 0 && id == gBitmapFontId ? &gFont : nullptr; }

class FxGraphMBGuiTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        startup_ = std::make_unique<StartupFontsForATest>();
        gBitmapFontId = startup_->fonts.bitmap;
        GSetPortFontLookup(LookUp);
    }
    void TearDown() override { startup_.reset(); }
    std::unique_ptr<StartupFontsForATest> startup_;
    static QColor PixelAt(appkit::Window& window, int x, int y) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(x, y);
    }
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
};

TEST_F(FxGraphMBGuiTest, DraggingABandAndACrossoverReshapesTheGraph) {
    GView::TInfo info;
    info.Set(0, 0, 0, kWidth + 20, kHeight + 20, true, true, true, true, false, false);
    GBaseView root(info);
    const GRP<GImage> overlay = FramePicture();
    new CLoggingView(&root, 9, {0, 0, kWidth + 20, kHeight + 20}, nullptr, "background", kWhite);
    GView::TInfo graphInfo;
    graphInfo.Set(5, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
    auto* graph = new GFXGraphMB(&root, graphInfo, 7);
    graph->SetGraphRect({0, 0, kWidth, kGraphHeight});
    for (long id = 0; id < 6; ++id) graph->SetValueRange(0, 0, 100, id);
    const long start[] = {80, 50, 30, 0, 25, 50};
    for (long id = 0; id < 6; ++id) graph->SetValue(start[id], false, false, false, id, 0);
    graph->SetBandCount(3);
    graph->SetImage(0, overlay, 0);
    graph->SetBandShape(0, 0.3f, 0.6f, 0.8f, 0.9f, 0.9f, 0.6f);
    graph->SetBandShape(1, 0.2f, 0.5f, 0.8f, 0.3f, 0.9f, 0.3f);
    graph->SetBandShape(2, 0.2f, 0.4f, 0.7f, 0.1f, 0.2f, 0.8f);
    root.Open(true, true, true);

    appkit::Window window({kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
    appkit::ToolkitHostView* view = ShowInWindow(root, window);
    QWidget* widget = appkit::widgetOf(*view);
    // The background gradient is pale blue in the top left corner; the
    // overlay frames the graph in grey.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, kLeft + 3, kTop + 3).blue() > 200; }, 2000));
    EXPECT_EQ(PixelAt(window, kLeft + kWidth - 1, kTop + 100), QColor(kFrameGrey.r, kFrameGrey.g, kFrameGrey.b));
    EXPECT_EQ(PixelAt(window, kLeft - 2, kTop + 5), QColor(255, 255, 255));
    // Band 0 (active) is framed in white along its top at 150 - 150 * 0.8
    // = 30, drawn at strength 200 over the curve's last sample there.
    const QColor topEdge = PixelAt(window, kLeft + 40, kTop + 30);
    EXPECT_GT(std::min({topEdge.red(), topEdge.green(), topEdge.blue()}), 220);
    EXPECT_LT(PixelAt(window, kLeft + 40, kTop + 29).green(), 200) << "above the band: the background";
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_fx_graph_mb_gui_tests", "multiband-start");

    // Band 1's top (150 - 75 = 75) pressed 5 pixels inside and dragged 45
    // pixels up: its top at 30, 150 - 150 n = 30, n = 0.8.
    const float band1Left = graph->GetBand(1).rect.left;
    DragTo(widget, QPoint(kLeft + static_cast<int>(band1Left) + 40, kTop + 80),
           QPoint(kLeft + static_cast<int>(band1Left) + 40, kTop + 35));
    root.RunUpdate();
    EXPECT_EQ(graph->GetValue(1), 80);
    EXPECT_EQ(graph->GetActiveBand(), 1);

    // Crossover 4 (at 1 + 0.25 * 297 = 75.25) dragged to x = 240: 80 of
    // 0..100, past crossover 5, which it takes along.
    DragTo(widget, QPoint(kLeft + 75, kTop + 100), QPoint(kLeft + 240, kTop + 100));
    root.RunUpdate();
    EXPECT_EQ(graph->GetValue(4), 80);
    EXPECT_EQ(graph->GetValue(5), 80);
    const float edge = 1 + 0.8f * (kWidth - 3);
    EXPECT_FLOAT_EQ(graph->GetBand(0).rect.right, edge);
    EXPECT_FLOAT_EQ(graph->GetBand(1).rect.left, edge);
    // Band 0 now reaches past x = 200: its curve's colour shows there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int y = kTop + 31; y < kTop + static_cast<int>(kGraphHeight); ++y)
                if (PixelAt(window, kLeft + 200, y).green() > 200) return true;
            return false;
        },
        2000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_fx_graph_mb_gui_tests", "multiband-dragged");

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

// The program's start-up fonts themselves, in place of the block font.
class FxGraphMBStartupFontsTest : public guitest::GuiTest {
protected:
    StartupFontsForATest startup_;
};

TEST_F(FxGraphMBStartupFontsTest, WithTheStartupFontsTheBandLabelsShowUnderTheGraph) {
    ASSERT_TRUE(startup_.started);
    ASSERT_NE(startup_.fonts.bitmap, 0);
    constexpr float kGraphBottom = 150;
    GView::TInfo info;
    info.Set(0, 0, 0, kWidth + 20, kHeight + 20, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, kWidth + 20, kHeight + 20}, nullptr, "background", kWhite);
    GView::TInfo graphInfo;
    graphInfo.Set(5, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
    auto* graph = new GFXGraphMB(&root, graphInfo, 7);
    graph->SetGraphRect({0, 0, kWidth, kGraphBottom});
    for (long id = 0; id < 5; ++id) graph->SetValueRange(0, 0, 100, id);
    graph->SetValue(80, false, false, false, 0, 0);
    graph->SetValue(40, false, false, false, 1, 0);
    graph->SetValue(50, false, false, false, 4, 0);
    graph->SetBandCount(2);
    root.Open(true, true, true);

    appkit::Window window({kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
    ShowInWindow(root, window);
    // Below the graph there is only the black of the drawing cache and the
    // labels: band 0's at the left in its pale green, band 1's at the right
    // in its pale blue.
    const int labelTop = kTop + static_cast<int>(kGraphBottom) + 14;
    const auto lit = [&](const QImage& shot, int left, int right, auto inColour) {
        int count = 0;
        for (int y = labelTop - 2; y < kTop + kHeight; ++y)
            for (int x = kLeft + left; x < kLeft + right; ++x) count += inColour(shot.pixelColor(x, y));
        return count;
    };
    const auto band0 = [](const QColor& c) { return c.green() > 120 && c.red() < c.green() && c.blue() < c.green(); };
    const auto band1 = [](const QColor& c) { return c.blue() > 120 && c.red() < c.blue() && c.green() < c.blue(); };
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = appkit::widgetOf(window)->grab().toImage();
            return lit(shot, 0, kWidth / 2, band0) > 10;
        },
        2000));
    EXPECT_GT(lit(shot, 0, kWidth / 2, band0), 10) << "band 0's label is missing";
    EXPECT_GT(lit(shot, kWidth / 2, kWidth, band1), 10) << "band 1's label is missing";
    EXPECT_EQ(lit(shot, kWidth / 2, kWidth, band0), 0) << "band 0's label only on the left";
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_fx_graph_mb_gui_tests", "multiband-labels");
    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
