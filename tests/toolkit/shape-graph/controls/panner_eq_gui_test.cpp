// The surround panner and the eight-band channel EQ graph in a real host
// view on an off-screen window, used with Qt's test events as a user uses
// them. Panner: a press on the field moves the source there, a Ctrl drag
// turns it on its circle (the distance stays), a Ctrl+Alt drag moves it on
// its line through the centre (the direction stays), an Alt-click resets it;
// the kept picture matches, and the graph leaves nothing behind. EQ: hovering
// a band's handle makes it the action band, draws its curve fully and dims
// the others, leaving clears it.

#include <QApplication>
#include <QTest>

#include <algorithm>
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
#include "toolkit/shape-graph/controls/channel_eq_graph.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/controls/surround_pan_models.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/values/point_handlers.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace appkit = platform::appkit;

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr int kMargin = 10, kSide = 249, kCentre = 124;
constexpr GRGB kSourceFill(255, 230, 120, 30), kSpreadFill(255, 40, 110, 210), kWhite(255, 255, 255, 255);

class CountedThumb : public ZUZShPoint_XY {
public:
    inline static int alive = 0;
    CountedThumb(const std::string& name, ZUZObject* parent, long key, const GRP<ZUZValue>& radius,
                 const GRP<ZUZValue>& direction)
        : ZUZShPoint_XY(name, parent, 0, key, radius, direction) {
        ++alive;
        SetValueHandler(0, ZUZVhPosition2D_RA::Create(radius, direction));
        SetRadius(6);
    }
    ~CountedThumb() override { --alive; }
};

GView::TInfo WindowInfo(int width, int height) {
    GView::TInfo info;
    info.Set(0, 0, 0, width, height, true, true, true, true, false, false);
    return info;
}

// The surround editor's panner: angle 0..3600 (reset: the front), radius
// 0..880 (reset 0), spread 0..1000 (reset 750: the spread thumbs 45 degrees
// either side of the source) and diversity.
struct PannerScene {
    GBaseView root{WindowInfo(kSide + 2 * kMargin, kSide + 2 * kMargin)};
    ZUZCtSurroundPan* pan = nullptr;
    GRP<ZUZVmRational> linear;
    GRP<ZUZVaRational> angle, radius, spreadL, spreadR;

    PannerScene() {
        new CLoggingView(&root, 9, {0, 0, kSide + 2 * kMargin, kSide + 2 * kMargin}, nullptr, "background", kWhite);
        pan = new ZUZCtSurroundPan(&root, 5, {kMargin, kMargin, kMargin + kSide, kMargin + kSide},
                                   "GraphSurroundPan");
        AddValue(1, 3600, 1800);
        AddValue(2, 880, 0);
        AddValue(3, 1000, 750);
        AddValue(4, 1000, 0);
        pan->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("pan", {0, 0, kSide, kSide}, {0, 0, kSide, kSide},
                                                               {-124, 124, 125, -125}, {false, true}));
        pan->SetActiveCoordSystem(0);
        linear = ZUZVmRational::Create(pan, 0, 1);
        angle = ZUZVaRational::Create("Angle", 90, 1, kReadWrite, linear, 360, 270, -90, true, -1);
        radius = ZUZVaRational::Create("Radius", 0, 2, kReadWrite, linear, 175, 0, 88, false, -1);
        spreadL = Spread(-90, 1);
        spreadR = Spread(90, -1);
        auto* centre = new CountedThumb("PointC", pan, 0, Held(radius), Held(angle));
        auto* left = new CountedThumb("PointL", pan, 1, Held(radius), Held(spreadL));
        auto* right = new CountedThumb("PointR", pan, 2, Held(radius), Held(spreadR));
        for (long state : {ZUZAppeareance::kKeyEnabled, ZUZAppeareance::kKeyTouched, ZUZAppeareance::kKeyClicked}) {
            centre->SetFillColor(kSourceFill, 1, state);
            left->SetFillColor(kSpreadFill, 1, state);
            right->SetFillColor(kSpreadFill, 1, state);
        }
        root.Open(true, true, true);
        pan->Synchronize();
    }
    static GRP<ZUZValue> Held(const GRP<ZUZVaRational>& v) { return GRP<ZUZValue>(v.Get()); }
    GRP<ZUZVaRational> Spread(double offset, double scale) {
        const GRP<ZUZVmRational> model = ZUZVmSrndPan::Create(pan, offset, scale);
        GRP<ZUZVaRational> value = ZUZVaRational::Create("Spread", 0, 3, kReadWrite, model, 180, -8.988465674311579e307,
                                                         8.988465674311579e307, false, -1);
        auto* relative = static_cast<ZUZVmRelativ*>(model.Get());
        relative->AddRefValue(0, Held(angle));
        relative->AddRefValue(1, Held(value));
        return value;
    }
    void AddValue(long id, long max, long reset) {
        pan->SetValueObject(GValue::Create("", "", 0, 0, max, 1), id);
        pan->SetResetValue(reset, id);
        pan->SetValue(reset, false, false, true, id, 1);
    }
    // Value point (x, y) in the window.
    static QPoint At(double x, double y) {
        return QPoint(kMargin + kCentre + int(std::lround(x)), kMargin + kCentre - int(std::lround(y)));
    }
};

class PannerEqGui : public guitest::GuiTest {
protected:
    static QColor PixelAt(appkit::Window& window, QPoint p) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(p);
    }
    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    static void Move(QWidget* widget, QPoint to, Qt::KeyboardModifiers keys) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::NoButton, keys);
        QApplication::sendEvent(widget, &move);
    }
    // A drag with the keys held from the hover before the press on.
    static void DragTo(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        Move(widget, from, keys);
        QTest::mousePress(widget, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget, &drag);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, keys, to);
    }
    static long Differing(const QImage& shot, const std::string& goldenName) {
        std::vector<uint8_t> expected;
        long width = 0, height = 0;
        const std::string golden =
            std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/shape-graph/controls/data/" + goldenName;
        if (!golden_png::ReadPng(golden, expected, width, height) || width != shot.width() ||
            height != shot.height())
            return -1;
        long differing = 0;
        for (int row = 0; row < shot.height(); ++row)
            for (int col = 0; col < shot.width(); ++col) {
                const uint8_t* got = shot.constScanLine(row) + col * 4;
                const uint8_t* want = expected.data() + (size_t(row) * size_t(width) + size_t(col)) * 4;
                if (!std::equal(got, got + 3, want)) ++differing;
            }
        return differing;
    }
};

TEST_F(PannerEqGui, PannerPressCtrlDragCtrlAltDragAndAltClick) {
    const int thumbsBefore = CountedThumb::alive;
    {
        PannerScene s;
        appkit::Window window({kSide + 2 * kMargin, kSide + 2 * kMargin}, appkit::WindowStyle::titled);
        auto* host = window.contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(
            appkit::Rect{{0, 0}, {kSide + 2 * kMargin, kSide + 2 * kMargin}}));
        s.root.AttachToHost(host);
        window.orderFront();
        QWidget* widget = appkit::widgetOf(*host);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, PannerScene::At(0, 0)), kSpreadFill); }, 2000))
            << "all three thumbs start in the centre, the spread thumbs on top";

        // A press on the field 50 px right of the centre: the source jumps
        // there (radius 50, angle 0, three quarters up the angle's range).
        QTest::mouseClick(widget, Qt::LeftButton, {}, PannerScene::At(50, 0));
        EXPECT_NEAR(s.radius->GetValue(), 50, 0.1);
        EXPECT_NEAR(s.pan->GetNormValue(1), 0.75, 1e-3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, PannerScene::At(50, 0)), kSourceFill); }, 2000));
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "panner-press");

        // Ctrl: on the circle. Dragged straight up, the source turns towards
        // the front and keeps its distance.
        DragTo(widget, PannerScene::At(50, 0), PannerScene::At(50, 50), Qt::ControlModifier);
        EXPECT_NEAR(s.radius->GetValue(), 50, 0.1) << "the distance is locked";
        EXPECT_NEAR(s.angle->GetValue(), 45, 0.5);
        EXPECT_EQ(s.pan->GetActionMode(), ZUZCtSurroundPan::kModeRadiusFixed);
        EXPECT_EQ(s.radius->GetFlags(), kReadWrite) << "released after the drag";
        const QPoint turned = PannerScene::At(50 * std::cos(M_PI / 4), 50 * std::sin(M_PI / 4));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, turned), kSourceFill); }, 2000));
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "panner-ctrl-drag");

        // Ctrl+Alt: on the line. Dragged towards the centre, the source comes
        // closer in the same direction.
        DragTo(widget, turned, PannerScene::At(20, 20), Qt::ControlModifier | Qt::AltModifier);
        EXPECT_NEAR(s.angle->GetValue(), 45, 0.5) << "the direction is locked";
        EXPECT_LT(s.radius->GetValue(), 40);
        EXPECT_EQ(s.pan->GetActionMode(), ZUZCtSurroundPan::kModeAngleFixed);
        const double r = s.radius->GetValue();
        const QPoint closer = PannerScene::At(r * std::cos(M_PI / 4), r * std::sin(M_PI / 4));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, closer), kSourceFill); }, 2000));
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "panner-ctrl-alt-drag");

        // Alt-click anywhere on the field: the source back to the front, at
        // the centre.
        Move(widget, PannerScene::At(-30, 30), Qt::AltModifier);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::AltModifier, PannerScene::At(-30, 30));
        EXPECT_EQ(s.pan->GetValue(1), 1800);
        EXPECT_EQ(s.pan->GetValue(2), 0);
        EXPECT_NEAR(s.radius->GetValue(), 0, 1e-9);
        // All three back in the centre, the source last dragged and so in front.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, PannerScene::At(0, 0)), kSourceFill); }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.pan->GetDirtyList().Next().IsEmpty(); }, 2000));
        QTest::qWait(50);
        const QImage shot = appkit::widgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "panner-end");
        EXPECT_EQ(Differing(shot, "panner_end.png"), 0);
        s.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
    }
    EXPECT_EQ(CountedThumb::alive, thumbsBefore) << "the thumbs went with their panner";
}

// The eight-band graph as the channel EQ editor lays it out: 442 x 178, the
// grid from (35, 5) to (407, 173), dark side strips, eight bell curves the
// "plug-in" computed and a handle on each peak.
constexpr int kEqW = 442, kEqH = 178;
constexpr GGeoRect<float> kEqGrid{35, 5, 407, 173};
constexpr GRGB kCurve(255, 20, 90, 200), kHandle(255, 240, 150, 20), kStrip(255, 38, 46, 57);

struct EqScene {
    GBaseView root{WindowInfo(kEqW + 2 * kMargin, kEqH + 2 * kMargin)};
    ZUZGraphChannelEQ* eq = nullptr;
    GRP<ZUZVmRational> linear;
    GRP<ZUZToGrid> grid;
    std::vector<GRP<ZUZValue>> values;

    EqScene() {
        new CLoggingView(&root, 9, {0, 0, kEqW + 2 * kMargin, kEqH + 2 * kMargin}, nullptr, "background", kWhite);
        eq = new ZUZGraphChannelEQ(&root, 5, {kMargin, kMargin, kMargin + kEqW, kMargin + kEqH}, "GraphChannelEQ");
        AddValue(2, 8, 0);
        AddValue(5, 200, 100);
        AddValue(7, 1, 0);
        const auto system = ZUZCoordSystem::CreateFromRects("eq", {0, 0, kEqW, kEqH}, kEqGrid, {0, 1, 1, 0},
                                                            {false, true});
        eq->SetCoordSystem(0, system);
        eq->SetActiveCoordSystem(0);
        eq->SetFillColor(kStrip, ZUZGraphChannelEQ::kStyleStrip, 0);
        grid = ZUZToGrid::Create("grid", eq);
        grid->SetCoordSystem(system);
        grid->SetGridRect(kEqGrid);
        // A frame only: the page shows through the grid area.
        grid->SetFillColor(GRGB(0, 0, 0, 0), 1, 0);
        grid->SetLineColor(GRGB(255, 150, 150, 160), 1, 0);
        grid->SetLineWidth(1, 1, 0);
        eq->AddGridTool(0, GRP<ZUZTool>(grid.Get()), 0);
        linear = ZUZVmRational::Create(eq, 0, 1);
        for (long k = 0; k < 8; ++k) AddBand(k);
        root.Open(true, true, true);
        eq->Synchronize();
    }
    static double Centre(long k) { return 0.1 + 0.1 * k; }
    static double Bell(long k, double x) { return 0.5 + 0.25 * std::exp(-std::pow((x - Centre(k)) / 0.04, 2)); }
    void AddValue(long id, long max, long value) {
        eq->SetValueObject(GValue::Create("", "", 0, 0, max, 1), id);
        eq->SetValue(value, false, false, true, id, 1);
    }
    void AddBand(long k) {
        AddValue(8 + k, 1, 1);
        auto* line = new ZUZShCustomLine_XYFGQ("Line", eq, 0, 2 + k);
        values.push_back(GRP<ZUZValue>(
            ZUZVaRational::Create("", Centre(k), 20 + k, kReadWrite, linear, 1, 0, 1, false, -1).Get()));
        values.push_back(GRP<ZUZValue>(ZUZVaRational::Create("", 0.75, 42 + k, kReadWrite, linear, 1, 0, 1, false, -1).Get()));
        auto* point = new ZUZShPoint_XY("Point" + std::to_string(k + 1), eq, 0, 10 + k, values[values.size() - 2],
                                        values.back());
        point->SetRadius(5);
        GILine curveLine;
        curveLine.SetColor(kCurve);
        curveLine.SetWidth(2);
        line->SetLineInfo(curveLine, ZUZCtMultiBandEQ::kStyleReference, 0);
        GIFill none;
        none.SetColor(GRGB(0, 0, 0, 0));
        line->SetFillInfo(none, ZUZCtMultiBandEQ::kStyleReference, 0);
        GIFill handleFill;
        handleFill.SetColor(kHandle);
        point->SetFillInfo(handleFill, ZUZCtMultiBandEQ::kStyleReference, 0);
        GILine noLine;
        noLine.SetWidth(0);
        point->SetLineInfo(noLine, ZUZCtMultiBandEQ::kStyleReference, 0);
        std::vector<float> xs, ys;
        for (int i = 0; i <= 240; ++i) {
            xs.push_back(float(-0.1 + 1.2 * i / 240));
            ys.push_back(float(Bell(k, xs.back())));
        }
        eq->AddBand(k, GRP<ZUZShCustomLine_XYFGQ>(line), GRP<ZUZShPoint_XY>(point), 8 + k);
        eq->SetBandPoints(k, long(xs.size()), xs.data(), ys.data());
    }
    // Value point (x, y) in the window.
    static QPoint At(double x, double y) {
        return QPoint(kMargin + int(std::lround(kEqGrid.left + x * (kEqGrid.right - kEqGrid.left))),
                      kMargin + int(std::lround(kEqGrid.top + (1 - y) * (kEqGrid.bottom - kEqGrid.top))));
    }
};

// The darkest pixel around p: the line's own colour where it is drawn.
int Darkest(const QImage& shot, QPoint p) {
    int darkest = 255 * 3;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = shot.pixelColor(p + QPoint(dx, dy));
            darkest = std::min(darkest, c.red() + c.green() + c.blue());
        }
    return darkest;
}

TEST_F(PannerEqGui, EightBandGraphHoverEmphasisStripDragAndLeave) {
    EqScene s;
    appkit::Window window({kEqW + 2 * kMargin, kEqH + 2 * kMargin}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(
        appkit::Rect{{0, 0}, {kEqW + 2 * kMargin, kEqH + 2 * kMargin}}));
    s.root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, QPoint(kMargin + 5, kMargin + 80)), kStrip); }, 2000))
        << "the left strip";

    // Hover just beside band 4's handle: it becomes the action band.
    const QPoint handle = EqScene::At(EqScene::Centre(3), 0.75);
    Move(widget, handle + QPoint(2, 0), {});
    EXPECT_EQ(s.eq->GetValue(2), 4);
    EXPECT_EQ(s.eq->GetActionBandID(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, handle), kHandle); }, 2000)) << "its handle shows";
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.eq->GetDirtyList().Next().IsEmpty(); }, 2000));
    QTest::qWait(50);
    const QImage hover = appkit::widgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "eq-hover");
    // On each curve's flank: the action band's curve in its full colour, the
    // others at a fifth of it over the white page.
    const auto flank = [](long k) { return EqScene::At(EqScene::Centre(k) + 0.04, EqScene::Bell(k, EqScene::Centre(k) + 0.04)); };
    const int full = kCurve.r + kCurve.g + kCurve.b;
    EXPECT_LE(Darkest(hover, flank(3)), full + 30);
    for (long k : {0L, 5L, 7L}) EXPECT_GT(Darkest(hover, flank(k)), full + 200) << "band " << k + 1 << " dimmed";
    EXPECT_EQ(Differing(hover, "channel_eq_hover.png"), 0);

    // A Shift drag in the left strip: 100 px up moves the display range by
    // 0.3 of that over the control's height.
    const long start = s.eq->GetValue(5);
    DragTo(widget, QPoint(kMargin + 10, kMargin + 150), QPoint(kMargin + 10, kMargin + 50), Qt::ShiftModifier);
    EXPECT_EQ(s.eq->GetValue(5), start + long(std::floor(200.0 * 30 / kEqH + 0.5)));

    // Leaving the graph clears the action band and hides the bands.
    Move(widget, EqScene::At(0.9, 0.3), {});
    Move(widget, QPoint(kEqW + kMargin + 5, kMargin + 80), {});
    EXPECT_EQ(s.eq->GetValue(2), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.eq->GetDirtyList().Next().IsEmpty(); }, 2000));
    for (long k = 0; k < 8; ++k) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Darkest(appkit::widgetOf(window)->grab().toImage(), flank(k)) > full + 400; }, 2000))
            << "band " << k + 1 << " still drawn";
    }
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", "eq-left");
    s.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
