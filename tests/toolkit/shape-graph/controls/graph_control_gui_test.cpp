// A shape graph in a real host view on an off-screen window, used as a user
// uses it with Qt's test events: a grid, two XY points (one drawn from an
// image) and an EQ band curve bound to control values, the grid with value
// labels and unit captions, a value tip and a zoom button tool. Hovering a
// point shows its arrows, a drag moves its values and shows their names and
// texts in the tip beside the point, the image point is hit on its opaque
// pixels, a Shift drag moves at half the mouse's speed, an Alt-click on the
// curve resets its gain alone; hovering the button shows its own cursor and
// clicking it zooms the graph out, which hides the labels that now collide;
// the redraw areas cover what changed, the window matches the kept picture,
// and the graph leaves nothing behind.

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
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/shape-graph/controls/graph_control.h"
#include "toolkit/shape-graph/shapes/band_curve.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/tools/grid_tool.h"
#include "toolkit/shape-graph/tools/mouse_shape_handler.h"
#include "toolkit/shape-graph/tools/value_tip.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

namespace appkit = platform::appkit;
using Rect = GGeoRect<float>;

constexpr int kLeft = 10, kTop = 10, kWidth = 240, kHeight = 140;
constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr GRGB kPointFill(255, 220, 60, 40), kArrowFill(255, 40, 90, 200), kCurveLine(255, 30, 150, 60);
constexpr GRGB kLabelText(255, 90, 90, 110), kButtonIdle(255, 120, 120, 220), kButtonHover(255, 60, 60, 180);
constexpr GRGB kImageFill(255, 40, 160, 90), kTipFill(255, 255, 250, 225), kTipFrame(255, 160, 150, 110);
// The tip of point a's values.
constexpr long kTipTag = 1;
// Point b's picture: a diamond of 15 x 15 pixels, its centre on the point.
constexpr long kDiamondSize = 15, kDiamondHalf = 7;
// The grid area leaves room for the labels on the left and at the bottom.
constexpr Rect kGridArea(20, 4, kWidth - 4, 128);

// Control pixels per value unit: the graph shows 0..100 on both axes.
constexpr double kPxPerX = kWidth / 100.0, kPxPerY = kHeight / 100.0;

class CountedPoint : public ZUZShPoint_XY {
public:
    inline static int alive = 0;
    CountedPoint(ZUZObject* parent, long id, const GRP<ZUZValue>& x, const GRP<ZUZValue>& y)
        : ZUZShPoint_XY("point", parent, 0, id, x, y) {
        ++alive;
    }
    ~CountedPoint() override { --alive; }
};

// Records every area handed to the dirty list, in local pixels. A release
// of a tool that lists the graph zooms its x axis out by four.
class CRecordingGraph : public ZUZControl {
public:
    using ZUZControl::ZUZControl;
    bool InvalidatePxRect(const Rect& rect, long level) override {
        areas.push_back(rect);
        return ZUZControl::InvalidatePxRect(rect, level);
    }
    bool OnZUZToolActionEnd(const GRP<ZUZTool>&, const ZUZTool::Pair&) override {
        const GRP<ZUZCoordSystem> system = ZUZObject::GetCoordSystem(0);
        const ZUZCoPointXY scale = system->GetScale();
        if (!system->SetScale(ZUZCoPointXY(scale.x / 4, scale.y))) return false;
        ++zooms;
        InvalidatePxRect(GetPxRect() | Synchronize(), 1);
        return true;
    }
    std::vector<Rect> areas;
    int zooms = 0;
};

// A button in the grid's top-left corner with a cursor of its own; its
// release tells the objects it lists.
class CZoomButton : public ZUZTool, public ZUZMouseShapePairHandler {
public:
    static constexpr long kPart = 0x10000001;
    static constexpr Rect kBox{26, 8, 42, 24};

    explicit CZoomButton(ZUZObject* owner) : ZUZTool("Test Graph: ToolZoom", owner) {}
    Pair HitTest(const ZUZPxPoint& p) override {
        const bool inside = kBox.left <= p.x && p.x < kBox.right && kBox.top <= p.y && p.y < kBox.bottom;
        // The control tracks presses on enabled values only: the button
        // names the control's own value 0, as empty graph space does.
        return inside ? Pair{kPart, 0} : Pair{};
    }
    Rect GetPxRect() const override { return kBox; }
    bool Draw(GPort& port, const Rect&) override {
        GPortSaver saver(&port);
        port.GIFill::SetColor(IsTouched() ? kButtonHover : kButtonIdle);
        port.FillRect(kBox);
        return true;
    }
    bool SetMouseShape(const Pair& hit, const GModifier&, bool) override {
        const TMouseShape* shape = GetMouseShape({static_cast<unsigned long>(hit.part), 0});
        ZUZGraphHost* control = GetOwner() ? GetOwner()->GetControl() : nullptr;
        return shape && control && control->ShowMouseShape(shape->image, shape->hotSpot);
    }
    // Leaving the button gives the arrow back.
    Rect OnZUZTouch(const Pair& hit, const ZUZPxPoint& p, long mode) override {
        ZUZGraphHost* control = GetOwner() ? GetOwner()->GetControl() : nullptr;
        if (mode == 2 && control) control->ShowMouseShape(GRP<GImage>(), {});
        return ZUZTool::OnZUZTouch(hit, p, mode);
    }
};

GRP<ZUZValue> Value(const GRP<ZUZVmRational>& model, long id, double start, long tag = -1) {
    return GRP<ZUZValue>(ZUZVaRational::Create("", start, id, kReadWrite, model, 100, 0, 100, false, tag).Get());
}

// Opaque inside |dx| + |dy| <= 7, clear outside, so its corners miss.
GRP<GImage> Diamond() {
    GRP<GImage> image = GImage::CreateBlank(kDiamondSize, kDiamondSize, kPixelFormatARGB);
    image->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
    for (long y = 0; y < kDiamondSize; ++y)
        for (long x = 0; x < kDiamondSize; ++x)
            if (std::abs(x - kDiamondHalf) + std::abs(y - kDiamondHalf) <= kDiamondHalf)
                image->SetPixel(x, y, kImageFill, GMode());
    return image;
}

struct Scene {
    GView::TInfo info = [] {
        GView::TInfo i;
        i.Set(0, 0, 0, kWidth + 20, kHeight + 20, true, true, true, true, false, false);
        return i;
    }();
    GBaseView root{info};
    CRecordingGraph* graph;
    GRP<ZUZVmRational> model;
    GRP<ZUZValue> ax, ay, bx, by, frequency, gain;
    CountedPoint* a = nullptr;
    CountedPoint* b = nullptr;
    ZUZShCustomLine_XYFGQ* curve = nullptr;
    GRP<ZUZToGrid> grid;
    GRP<CZoomButton> button;
    GRP<ZUZToTip> tip;
    GRP<GImage> cursor = GImage::CreateBlank(16, 16, kPixelFormatARGB);
    long fontId = 0;

    Scene() {
        GFont::InitFonts();
        GRegisterBuiltInFonts();
        GFont::LoadFromResource("arial", fontId);
        new CLoggingView(&root, 9, {0, 0, kWidth + 20, kHeight + 20}, nullptr, "background", GRGB(255, 255, 255, 255));
        graph = new CRecordingGraph(&root, 5, {kLeft, kTop, kLeft + kWidth, kTop + kHeight}, "Test Graph");
        model = ZUZVmRational::Create(graph, 0, 1);
        // Point a's control values carry the names its tip shows.
        graph->SetValueObject(GValue::Create("Pan", "", 0, 0, 10000, 1), 1);
        graph->SetValueObject(GValue::Create("Level", "", 0, 0, 10000, 1), 2);
        ax = Value(model, 1, 25, kTipTag), ay = Value(model, 2, 50, kTipTag);
        bx = Value(model, 3, 75), by = Value(model, 4, 50);
        frequency = Value(model, 5, 50), gain = Value(model, 6, 20);
        graph->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("Test Graph: CoordSystem[Default]",
                                                                  {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight},
                                                                  {0, 100, 100, 0}, {false, true}));
        graph->GetCoordSystem(0)->SetMinScale(ZUZCoPointXY(kPxPerX / 8, kPxPerY / 8));
        graph->SetPxRect({0, 0, kWidth, kHeight});
        AddGrid();
        AddButton();
        curve = new ZUZShCustomLine_XYFGQ("band", graph, 0, 1);
        curve->SetFGQValues(frequency, gain, {});
        // The curve's line is style 1 in every state.
        curve->SetLineColor(kCurveLine, 1, 0);
        curve->SetLineWidth(2, 1, 0);
        a = AddPoint(2, ax, ay);
        b = AddPoint(3, bx, by);
        b->SetImage(ZUZShPoint_XY::kImagePoint, Diamond(), 0);
        b->SetImageOffset(ZUZShPoint_XY::kImagePoint, {float(kDiamondHalf), float(kDiamondHalf)});
        AddTip();
        root.Open(true, true, true);
        graph->Synchronize();
        graph->SetResetValue(2000, 6);
        ShapeCurve();
    }
    // Lines every 10 units, the middle ones darker, inside a grey frame;
    // value labels below and left of the area, unit captions at two corners.
    void AddGrid() {
        grid = ZUZToGrid::Create("Test Graph: ToolGrid", graph);
        grid->SetGridRect(kGridArea);
        grid->SetCoordSystem(graph->GetCoordSystem(0));
        grid->SetLineColor(GRGB(255, 150, 150, 160), 1, 0);
        grid->SetLineWidth(1, 1, 0);
        grid->SetFillColor(GRGB(0, 0, 0, 0), 1, 0);
        for (long step = 1; step < 10; ++step) {
            for (long direction : {ZUZToGrid::kDirectionX, ZUZToGrid::kDirectionY}) {
                ZUZToGrid::TLine* line = grid->AddLine(direction, step, step * 10.0, step == 5 ? 0 : -10);
                line->SetLineColor(step == 5 ? GRGB(255, 190, 190, 200) : GRGB(255, 225, 225, 232), 0, 0);
                line->SetLineWidth(1, 0, 0);
                const bool x = direction == ZUZToGrid::kDirectionX;
                Style(*line->AddLabel(x ? ZUZToGrid::TLine::kLabelEnd : ZUZToGrid::TLine::kLabelStart, "%.0f"))
                    .SetOffset(x ? ZUZPxPoint(0, 6) : ZUZPxPoint(-10, 0));
            }
        }
        Style(*grid->AddUnit(1, "dB", 6, {-16, 10}, ZUZToGrid::TUnit::kArrowLeft, 3))
            .SetFillColor(kLabelText, ZUZToGrid::TUnit::kPartArrows, 0);
        Style(*grid->AddUnit(2, "Hz", 8, {-4, 6}, 0, 0));
        graph->AddGridTool(1, GRP<ZUZTool>(grid.Get()), 0);
    }
    ZUZToGrid::TLabel& Style(ZUZToGrid::TLabel& label) const {
        label.SetTextFont(fontId, 0, 0);
        label.SetTextSize(9, 0, 0);
        label.SetTextColor(kLabelText, 0, 0);
        label.SetFillColor(GRGB(0, 0, 0, 0), 0, 0);
        label.SetLineWidth(0, 0, 0);
        label.SetTextStyle(kAlignCentre, 0, 0);
        return label;
    }
    void AddTip() {
        tip = ZUZToTip::Create("Test Graph: ToolTip", graph, 96, 0);
        tip->SetTextFont(fontId, 0, 0);
        tip->SetTextSize(9, 0, 0);
        tip->SetTextColor(kLabelText, 0, 0);
        tip->SetFillColor(kTipFill, 0, 0);
        tip->SetLineColor(kTipFrame, 0, 0);
        tip->SetLineWidth(1, 0, 0);
        graph->AddTipTool(kTipTag, GRP<ZUZTool>(tip.Get()));
    }
    void AddButton() {
        button = GRP<CZoomButton>(new CZoomButton(graph));
        button->AddMouseShape({CZoomButton::kPart, 0}, cursor, {7, 7});
        button->SetObject(graph);
        graph->AddTool(ZUZObject::kToolDefault, 1, GRP<ZUZTool>(button.Get()), ZUZObject::kToolModeTop);
    }
    CountedPoint* AddPoint(long id, const GRP<ZUZValue>& x, const GRP<ZUZValue>& y) {
        auto* point = new CountedPoint(graph, id, x, y);
        point->SetPartMask(ZUZShPoint_XY::kPartPoint | ZUZShPoint_XY::kPartArrows);
        point->SetRadius(6);
        point->UpdateGeometry();
        for (long state : {ZUZAppeareance::kKeyEnabled, ZUZAppeareance::kKeyTouched, ZUZAppeareance::kKeyClicked}) {
            point->SetFillColor(kPointFill, 1, state);
            point->SetFillColor(kArrowFill, 2, state);
        }
        return point;
    }
    // The curve's owner computes it: a flat response at the gain with a
    // peak of 10 units over the frequency.
    void ShapeCurve() {
        std::vector<double> x, y;
        for (double at = 0; at <= 100; at += 2.5) {
            x.push_back(at);
            const double d = (at - frequency->GetValue()) / 10;
            y.push_back(gain->GetValue() + 10 / (1 + d * d));
        }
        const Rect before = curve->GetPxRect();
        curve->SetPoints(long(x.size()), x.data(), y.data());
        curve->UpdateValueRect();
        graph->InvalidatePxRect(before | curve->GetPxRect(), 1);
    }
    static QPoint At(double x, double y) {
        return QPoint(kLeft + int(std::lround(x * kPxPerX)), kTop + int(std::lround((100 - y) * kPxPerY)));
    }
};

class ShapeGraphGui : public guitest::GuiTest {
protected:
    static QColor PixelAt(appkit::Window& window, QPoint p) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(p);
    }
    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    static void DragTo(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget, &drag);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, keys, to);
    }
    static bool Covers(const std::vector<Rect>& areas, const Rect& r) {
        return std::any_of(areas.begin(), areas.end(), [&r](const Rect& area) {
            return area.left <= r.left && area.top <= r.top && r.right <= area.right && r.bottom <= area.bottom;
        });
    }
    // The point's circle in the graph's local pixels.
    static Rect Circle(double x, double y) {
        const float px = float(x * kPxPerX), py = float((100 - y) * kPxPerY);
        return Rect(px - 6, py - 6, px + 6, py + 6);
    }
};

TEST_F(ShapeGraphGui, HoverDragShiftDragAndAltClickOnBoundShapes) {
    const int pointsBefore = CountedPoint::alive;
    GRP<ZUZValue> keptGain;
    {
        Scene s;
        keptGain = s.gain;
        appkit::Window window({kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
        auto* host = window.contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth + 20, kHeight + 20}}));
        s.root.AttachToHost(host);
        window.orderFront();
        QWidget* widget = appkit::widgetOf(*host);

        const QPoint a = Scene::At(25, 50);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, a), kPointFill); }, 2000));
        EXPECT_TRUE(Is(PixelAt(window, Scene::At(75, 50)), kImageFill)) << "point b shows its picture";
        EXPECT_FALSE(s.tip->HasTips());
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "graph-start");

        // Hover: the point is touched and its arrows show; the area redrawn
        // covers the point.
        const QPoint leftArrow = a - QPoint(13, 0);
        EXPECT_FALSE(Is(PixelAt(window, leftArrow), kArrowFill));
        s.graph->areas.clear();
        QTest::mouseMove(widget, a);
        s.root.RunUpdate();
        EXPECT_TRUE(s.a->IsTouched());
        EXPECT_TRUE(Covers(s.graph->areas, Circle(25, 50)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, leftArrow), kArrowFill); }, 2000));
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "graph-hover");

        // A drag of 24 px right and 28 px up: +10 on x, +20 on y.
        s.graph->areas.clear();
        DragTo(widget, a, a + QPoint(24, -28));
        s.root.RunUpdate();
        EXPECT_NEAR(s.ax->GetValue(), 35, 1e-3);
        EXPECT_NEAR(s.ay->GetValue(), 70, 1e-3);
        EXPECT_EQ(s.graph->GetValue(1), 3500);
        EXPECT_EQ(s.graph->GetValue(2), 7000);
        EXPECT_TRUE(Covers(s.graph->areas, Circle(35, 70)));
        EXPECT_TRUE(Covers(s.graph->areas, Circle(25, 50)));

        // The drag named a's values in the tip, right of the point; with no
        // room above the point's arrows it turns below them. The box shows
        // with text in the point's colour.
        ASSERT_EQ(s.tip->CountTips(), 2u);
        const Rect tip = s.tip->GetPxRect();
        EXPECT_GE(tip.left, Circle(35, 70).right);
        EXPECT_GE(tip.top, Circle(35, 70).bottom);
        EXPECT_TRUE(Covers(s.graph->areas, tip));
        const auto tipPixels = [&](const GRGB& colour) {
            const QImage shot = appkit::widgetOf(window)->grab().toImage();
            int n = 0;
            for (int y = kTop + int(tip.top); y < kTop + int(tip.bottom); ++y)
                for (int x = kLeft + int(tip.left); x < kLeft + int(tip.right); ++x)
                    n += Is(shot.pixelColor(x, y), colour) ? 1 : 0;
            return n;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return tipPixels(kTipFill) > 200 && tipPixels(kPointFill) > 20; }, 2000));
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "graph-tip");

        // Point b is hit on its picture's opaque pixels only: a clear corner
        // of the diamond, inside the radius box, leaves it untouched.
        const QPoint b = Scene::At(75, 50);
        QTest::mouseMove(widget, b + QPoint(-6, -6));
        s.root.RunUpdate();
        EXPECT_FALSE(s.b->IsTouched());
        QTest::mouseMove(widget, b + QPoint(-3, -3));
        s.root.RunUpdate();
        EXPECT_TRUE(s.b->IsTouched());

        // Shift drags at half the mouse's speed: 48 px right move x by 10.
        QTest::mouseMove(widget, b);
        DragTo(widget, b, b + QPoint(48, 0), Qt::ShiftModifier);
        s.root.RunUpdate();
        EXPECT_NEAR(s.bx->GetValue(), 85, 1e-3);
        EXPECT_NEAR(s.by->GetValue(), 50, 1e-3);

        // The curve: a drag of 14 px up raises the gain by 10; an Alt-click
        // takes the gain alone back to its default.
        const QPoint peak = Scene::At(50, 30);
        QTest::mouseMove(widget, peak);
        DragTo(widget, peak, peak + QPoint(0, -14));
        s.root.RunUpdate();
        EXPECT_NEAR(s.gain->GetValue(), 30, 1e-3);
        EXPECT_NEAR(s.frequency->GetValue(), 50, 1e-3);
        s.ShapeCurve();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::AltModifier, Scene::At(50, 40));
        s.root.RunUpdate();
        EXPECT_NEAR(s.gain->GetValue(), 20, 1e-3);
        EXPECT_EQ(s.graph->GetValue(6), 2000);
        EXPECT_NEAR(s.frequency->GetValue(), 50, 1e-3);
        s.ShapeCurve();

        QTest::mouseMove(widget, QPoint(kLeft + 5, kTop + kHeight - 5));
        s.root.RunUpdate();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, Scene::At(35, 70)), kPointFill); }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.graph->GetDirtyList().Next().IsEmpty(); }, 2000));

        // The zoom button: hovering it lights it and shows its cursor with
        // its hot spot; leaving gives the arrow back.
        const QPoint button(kLeft + 34, kTop + 16);
        EXPECT_TRUE(Is(PixelAt(window, button), kButtonIdle));
        EXPECT_EQ(s.grid->GetLabelLevel(ZUZToGrid::kDirectionX), LONG_MIN) << "labels 24 px apart all show";
        s.graph->areas.clear();
        QTest::mouseMove(widget, button);
        s.root.RunUpdate();
        EXPECT_TRUE(s.button->IsTouched());
        EXPECT_TRUE(Covers(s.graph->areas, CZoomButton::kBox));
        EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(widget->cursor().hotSpot(), QPoint(7, 7));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, button), kButtonHover); }, 2000));
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "graph-button-hover");

        // A click zooms x out by four: the lines come 6 px apart, which
        // still clears twice the minimum distance, but their labels now
        // cover each other and only the middle line keeps its label.
        QTest::mouseClick(widget, Qt::LeftButton, {}, button);
        s.root.RunUpdate();
        EXPECT_EQ(s.graph->zooms, 1);
        EXPECT_FALSE(s.button->IsClicked());
        EXPECT_NEAR(s.graph->GetCoordSystem(0)->GetScale().x, kPxPerX / 4, 1e-9);
        EXPECT_EQ(s.grid->GetLineLevel(ZUZToGrid::kDirectionX), LONG_MIN);
        EXPECT_EQ(s.grid->GetLabelLevel(ZUZToGrid::kDirectionX), -9);
        EXPECT_EQ(s.grid->GetLabelLevel(ZUZToGrid::kDirectionY), LONG_MIN) << "the y axis kept its zoom";
        EXPECT_TRUE(Covers(s.graph->areas, Rect(0, 0, kWidth, kHeight)));
        QTest::mouseMove(widget, QPoint(kLeft + 200, kTop + 100));
        s.root.RunUpdate();
        EXPECT_FALSE(s.button->IsTouched());
        EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
        const double zoomedPxPerX = kPxPerX / 4;
        const QPoint movedA(kLeft + int(std::lround(35 * zoomedPxPerX)), Scene::At(35, 70).y());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, movedA), kPointFill); }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, button), kButtonIdle); }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.graph->GetDirtyList().Next().IsEmpty(); }, 2000));
        QTest::qWait(50);
        QImage shot = appkit::widgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "graph-end");
        std::vector<uint8_t> expected;
        long width = 0, height = 0;
        const std::string golden =
            std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/shape-graph/controls/data/graph_control.png";
        ASSERT_TRUE(golden_png::ReadPng(golden, expected, width, height));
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
        s.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
    }
    // The tree went with its control; only this test still holds the value.
    EXPECT_EQ(CountedPoint::alive, pointsBefore);
    EXPECT_EQ(keptGain->GetRefCount(), 1);
}

}  // namespace
