// The multiband compressor's band graph in a real host view on an
// off-screen window, used as a user uses it with Qt's test events: a
// crossover dragged sideways, a band dragged up, an Alt-click that puts a
// crossover back to its default. The values are checked, and the editor is
// drawn twice alike and compared with its kept picture.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/golden_png.h"
#include "toolkit/editors/graphs/fx_graph_brenzara.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
using Band = GFXGraphBrenzara::TBand;

constexpr int kWidth = 499, kHeight = 169;
constexpr int kLeft = 20, kTop = 20;
constexpr float kGraphWidth = 459, kGraphHeight = 129;
constexpr GRGB kBack(255, 24, 28, 40);
constexpr GRGB kLine(255, 198, 198, 198);
constexpr GRGB kIdleFill(200, 54, 162, 220);
constexpr GRGB kActiveFill(255, 54, 162, 220);
constexpr GRGB kHandle(255, 250, 200, 60);
constexpr long kCrossovers[] = {250, 500, 750};
constexpr long kLevels[] = {70, 50, 52, 30};
constexpr float kMeters[] = {0.8f, 0.3f, 0.6f, 0.2f};

class CFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kBack);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

GRP<GImage> Square(long size, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(size, size, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

// The graph as the editor builds it: four bands over crossovers 4..6
// (0..1000) with levels 8..11 (0..100), tolerance 5, the handles 7 px
// squares anchored on their middle.
struct Editor {
    std::unique_ptr<GBaseView> root;
    GFXGraphBrenzara* graph;

    Editor() {
        GView::TInfo info;
        info.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
        root = std::make_unique<GBaseView>(info);
        new CFace(root.get(), 9, GGeoRect<float>(0, 0, kWidth, kHeight));
        GView::TInfo frame;
        frame.Set(1, kLeft, kTop, kGraphWidth, kGraphHeight, true, true, false, false, false, false);
        graph = new GFXGraphBrenzara(root.get(), frame, 11);
        for (long i = 0; i < 4; ++i) AddValue(i, 1, 1);
        for (long i = 0; i < 3; ++i) AddValue(4 + i, 1000, kCrossovers[i]);
        for (long i = 0; i < 4; ++i) AddValue(8 + i, 100, kLevels[i]);
        const long lefts[] = {-1, 4, 5, 6}, rights[] = {4, 5, 6, -1};
        for (long i = 0; i < 4; ++i) {
            Band band(graph, i, i + 8, lefts[i], rights[i], 0.5f);
            for (long part : {0L, 1L}) {
                band.SetLineWidth(1.0f, part, 0);
                band.SetLineColor(kLine, part, 0);
            }
            band.SetFillColor(kIdleFill, 0, 0);
            band.SetFillColor(kActiveFill, 0, 1);
            band.SetFillColor(kActiveFill, 0, 2);
            band.SetMeterValue(kMeters[i], false);
            band.SetMeterTiming(1000, 1000);
            graph->AddBand(band);
        }
        for (long id = 1; id <= 4; ++id) {
            graph->SetImage(id, Square(7, kHandle), 0);
            graph->SetImageOffset(id, {3, 3});
        }
        graph->SetTolerance(5.0f);
        graph->SetResetToDefaultEnabled(true);
        graph->SetResetValue(400, 5);
        root->Open(true, true, true);
    }
    void AddValue(long id, long max, long value) {
        graph->SetValueObject(GValue::Create("", "", 0, 0, max, 0), id);
        graph->SetValue(value, false, false, false, id, 0);
    }
    ~Editor() { root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr)); }
};

// Window points of graph positions.
QPoint At(float x, float y) { return QPoint(kLeft + int(std::lround(x)), kTop + int(std::lround(y))); }
float CrossoverX(long value) { return kGraphWidth * value / 1000.0f; }
float LevelY(long value) { return kGraphHeight * (1.0f - value / 100.0f); }

class FXBandGraphHostViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        window_ = std::make_unique<appkit::Window>(appkit::Size{kWidth, kHeight}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth, kHeight}}));
        editor_.root->AttachToHost(view_);
        window_->orderFront();
        widget_ = appkit::widgetOf(*view_);
        GControl::SetCurrentHotSpot({0, 0});
        // Band 0's meter reaches 80 percent: the window shows its bar.
        const QPoint bar = At(50, 40);
        ASSERT_TRUE(Shows(bar, Mixed(kIdleFill)));
    }

    QImage Grab() const { return widget_->grab().toImage().convertToFormat(QImage::Format_RGBA8888); }
    static QColor Mixed(const GRGB& over) {
        const double a = over.a / 255.0;
        auto mix = [a](int top, int under) { return int(std::lround(top * a + under * (1 - a))); };
        return QColor(mix(over.r, kBack.r), mix(over.g, kBack.g), mix(over.b, kBack.b));
    }
    bool Shows(QPoint at, const QColor& colour) const {
        return QTest::qWaitFor(
            [&] {
                const QColor got = Grab().pixelColor(at);
                return std::abs(got.red() - colour.red()) <= 2 && std::abs(got.green() - colour.green()) <= 2 &&
                       std::abs(got.blue() - colour.blue()) <= 2;
            },
            3000);
    }
    void Drag(QPoint from, const std::vector<QPoint>& through) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (const QPoint& at : through) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), widget_->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &move);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, through.back());
    }
    long Value(long id) const { return editor_.graph->GetValue(id); }

    Editor editor_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
};

// Whole window pixels: 46 of 459 pixels to the right is a little over a
// tenth of the crossover's range (500 + 100.2, truncated).
TEST_F(FXBandGraphHostViewTest, DraggingACrossoverMovesItAndTheBandsFollow) {
    const QPoint grab = At(CrossoverX(500), 10);
    Drag(grab, {grab + QPoint(20, 0), grab + QPoint(46, 0)});
    const float grabbed = float(grab.x() - kLeft) / kGraphWidth - 0.5f;
    const float now = float(grab.x() + 46 - kLeft) / kGraphWidth;
    EXPECT_EQ(Value(5), long(std::trunc((now - grabbed) * 1000)));
    EXPECT_EQ(Value(4), 250);
    EXPECT_EQ(Value(6), 750);
    // Band 2's bar (60 percent, above the middle) now starts right of the
    // moved crossover; band 1's (30 percent) lies below the middle.
    EXPECT_TRUE(Shows(At(CrossoverX(Value(5)) - 8, 55), QColor(kBack.r, kBack.g, kBack.b)));
    EXPECT_TRUE(Shows(At(CrossoverX(Value(5)) + 8, 55), Mixed(kIdleFill)));
}

// Pressed inside band 1 and pulled straight up: past the tolerance the
// press becomes a level drag; the crossovers stay.
TEST_F(FXBandGraphHostViewTest, ABandPulledUpRaisesItsLevel) {
    const QPoint press = At(170, 100);
    Drag(press, {press + QPoint(0, -3), press + QPoint(1, -12), press + QPoint(1, -26)});
    const float decided = 1.0f - float(press.y() - 12 - kTop) / kGraphHeight;
    const float released = 1.0f - float(press.y() - 26 - kTop) / kGraphHeight;
    EXPECT_EQ(Value(9), long(std::trunc((released - (decided - 0.5f)) * 100)));
    EXPECT_EQ(Value(4), 250);
    EXPECT_EQ(Value(5), 500);
}

TEST_F(FXBandGraphHostViewTest, AnAltClickPutsTheCrossoverBack) {
    const QPoint grab = At(CrossoverX(500), 10);
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::AltModifier, grab);
    EXPECT_EQ(Value(5), 400);
}

// After a session (crossover 5 dragged, band 3's level raised) with the
// pointer resting on crossover 4, the editor is drawn twice alike and
// matches its kept picture: bars from the middle, level lines, edges and
// the crossover's handle.
TEST_F(FXBandGraphHostViewTest, TheGraphMatchesItsPictureAndDrawsTheSameTwice) {
    const QPoint grab = At(CrossoverX(500), 10);
    Drag(grab, {grab + QPoint(30, 0)});
    const QPoint band3 = At(400, 110);
    Drag(band3, {band3 + QPoint(0, -10), band3 + QPoint(0, -30)});
    ASSERT_GT(Value(5), 500);
    ASSERT_GT(Value(11), 30);
    const QPoint hover = At(CrossoverX(250), 10);
    QTest::mouseMove(widget_, hover - QPoint(3, 0));
    QTest::mouseMove(widget_, hover);
    ASSERT_TRUE(Shows(At(CrossoverX(250) + 2, kGraphHeight / 2), QColor(kHandle.r, kHandle.g, kHandle.b)));

    const QImage first = Grab();
    editor_.root->RedrawAll();
    QTest::qWait(50);
    const QImage second = Grab();
    guitest::saveScreenshot(appkit::widgetOf(*window_), "toolkit_fx_graphs_gui_tests", "fx-band-graph");
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the second drawing differs from the first";

    const std::string golden =
        std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/editors/graphs/data/fx_band_graph.png";
    if (std::getenv("SENVOLA_UPDATE_GOLDEN")) {
        std::vector<uint8_t> rgba(second.constBits(), second.constBits() + second.sizeInBytes());
        golden_png::WritePng(golden, rgba, second.width(), second.height());
    }
    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    ASSERT_TRUE(golden_png::ReadPng(golden, expected, width, height)) << golden;
    ASSERT_EQ(width, second.width());
    ASSERT_EQ(height, second.height());
    long differing = 0;
    for (int row = 0; row < second.height(); ++row)
        for (int col = 0; col < second.width(); ++col) {
            const uint8_t* got = second.constScanLine(row) + col * 4;
            const uint8_t* want = expected.data() + (size_t(row) * size_t(width) + size_t(col)) * 4;
            if (!std::equal(got, got + 3, want)) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
