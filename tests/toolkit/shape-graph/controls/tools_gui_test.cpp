// The graph tools in a real host view on an off-screen window, used with
// Qt's test events as a user uses them: an image button lights when the
// mouse is over it and switches on and off with clicks; a value field
// drags its value at two pixels a unit and keeps one inline editor; a
// pop-up box opens a column under the held button and the release picks
// the item; the overview strip's selection, dragged, scrolls the graph and
// follows its coordinate system. A poly-line lights the segment under the
// mouse with its neighbours, and a drag of a segment moves its two vertices.

#include <QApplication>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/shape-graph/controls/graph_control.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/poly_line.h"
#include "toolkit/shape-graph/tools/image_button.h"
#include "toolkit/shape-graph/tools/overview_tool.h"
#include "toolkit/shape-graph/tools/popup_box.h"
#include "toolkit/shape-graph/tools/value_edit.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/views/controls/text_edit_attachment.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace appkit = platform::appkit;
using Rect = GGeoRect<float>;

constexpr int kLeft = 10, kTop = 10, kWidth = 240, kHeight = 140;
constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr GRGB kWhite(255, 255, 255, 255), kText(255, 40, 40, 60);
// The button's six frames: off, on, touched off, touched on, pressed off,
// pressed on.
constexpr GRGB kFrames[6] = {{255, 150, 150, 150}, {255, 40, 170, 60},  {255, 200, 200, 200},
                             {255, 90, 220, 110},  {255, 90, 90, 90},   {255, 20, 110, 40}};
constexpr long kButtonSide = 16;
// The box's items: group 1 holds 10, 11, 12; group 2 holds 20, 21.
constexpr long kCell = 16;
constexpr GRGB kItem10(255, 230, 80, 60), kItem11(255, 240, 180, 40), kItem12(255, 60, 120, 230),
    kItem20(255, 140, 60, 200), kItem21(255, 40, 200, 200);
constexpr GRGB kStripFill(255, 225, 230, 240), kStripFrame(255, 90, 100, 130), kShade(255, 165, 172, 190);
constexpr GRGB kFieldFill(255, 250, 245, 215), kFieldFrame(255, 160, 150, 110), kValueFill(255, 255, 255, 255);

GRP<GImage> ButtonStrip() {
    GRP<GImage> strip = GImage::CreateTiled(6, 1, kButtonSide, kButtonSide, kPixelFormatARGB);
    for (long frame = 0; frame < 6; ++frame) {
        GGeoRect<long> tile;
        strip->GetTileRect(frame, 0, tile);
        for (long y = tile.top; y < tile.bottom; ++y)
            for (long x = tile.left; x < tile.right; ++x) strip->SetPixel(x, y, kFrames[frame], GMode());
    }
    return strip;
}

GRP<GImage> Swatch(const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(kCell, kCell, kPixelFormatARGB);
    image->Fill(colour, kChannelsAll);
    return image;
}

struct Scene {
    GView::TInfo info = [] {
        GView::TInfo i;
        i.Set(0, 0, 0, kWidth + 20, kHeight + 20, true, true, true, true, false, false);
        return i;
    }();
    GBaseView root{info};
    ZUZControl* graph = nullptr;
    GRP<ZUZVmRational> linear;
    GRP<ZUZVmBitmap> bits;
    GRP<ZUZValue> on, gain, chosen, zoomX, scrollX;
    GRP<ZUZToButton> button;
    GRP<ZUZToEdit> field;
    GRP<ZUZToBox> box;
    GRP<ZUZToOverview> overview;
    long fontId = 0;

    Scene() {
        GFont::InitFonts();
        GRegisterBuiltInFonts();
        GFont::LoadFromResource("arial", fontId);
        new CLoggingView(&root, 9, {0, 0, kWidth + 20, kHeight + 20}, nullptr, "background", kWhite);
        graph = new ZUZControl(&root, 5, {kLeft, kTop, kLeft + kWidth, kTop + kHeight}, "Tools Graph");
        linear = ZUZVmRational::Create(graph, 0, 1);
        bits = ZUZVmBitmap::Create(graph);
        // Scroll over 0..1000 units; at zoom 1 the whole range fills the
        // graph's width.
        graph->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("Tools Graph: CoordSystem[Default]",
                                                                  {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight},
                                                                  {0, 100, 1000, 0}, {false, true}));
        graph->GetCoordSystem(0)->SetZoomReference(graph->GetCoordSystem(0)->GetScale());
        graph->SetPxRect({0, 0, kWidth, kHeight});
        on = GRP<ZUZValue>(ZUZVaBitmap::Create("", 0, 1, kReadWrite, bits, 1, 0, -1).Get());
        gain = Rational(2, 0, -50, 50);
        chosen = Rational(3, 10, -1, 30);
        zoomX = Rational(4, 2, 1, 8);
        scrollX = Rational(5, 0, 0, 1000);
        graph->GetCoordSystem(0)->BindZoomValues(zoomX, {});
        graph->GetCoordSystem(0)->BindScrollValues(scrollX, {});
        AddButton();
        AddField();
        AddBox();
        AddOverview();
        root.Open(true, true, true);
        graph->Synchronize();
        overview->UpdateSelection();
    }
    GRP<ZUZValue> Rational(long id, double start, double min, double max) {
        return GRP<ZUZValue>(
            ZUZVaRational::Create("", start, id, kReadWrite, linear, max - min, min, max, false, -1).Get());
    }
    void AddButton() {
        button = ZUZToButton::Create("Tools Graph: ToolButton", graph, on);
        button->SetImage(ZUZToButton::kImageButton, ButtonStrip(), 0);
        button->SetPxRect({0, 0, kButtonSide, kButtonSide});
        button->SetPxOffset({10, 10});
        graph->AddTool(ZUZObject::kToolDefault, 1, GRP<ZUZTool>(button.Get()), ZUZObject::kToolModeTop);
    }
    // "Gain:" and the value, dragged up and down at 2 px a unit.
    void AddField() {
        field = ZUZToEdit::Create("Tools Graph: ToolEdit", graph, gain, true);
        field->SetPxOffset({40, 8});
        field->SetPxRectHit({0, 0, 110, 20});
        field->SetPxRectName({0, 0, 45, 20});
        field->SetPxRectValue({45, 2, 108, 18});
        field->SetNameText("Gain");
        field->SetFormat("%.1f dB");
        field->SetScale(2.0);
        field->SetFillColor(kFieldFill, 1, 0);
        field->SetLineColor(kFieldFrame, 1, 0);
        field->SetLineWidth(1, 1, 0);
        field->SetFillColor(kFieldFill, 2, 0);
        field->SetFillColor(kValueFill, 3, 0);
        for (long style : {1, 2}) {
            field->SetTextFont(fontId, style, 0);
            field->SetTextSize(10, style, 0);
            field->SetTextColor(kText, style, 0);
        }
        field->SetTextStyle(kAlignCentre, 2, 0);
        graph->AddTool(ZUZObject::kToolDefault, 2, GRP<ZUZTool>(field.Get()), ZUZObject::kToolModeTop);
    }
    void AddBox() {
        box = ZUZToBox::Create("Tools Graph: ToolBox", graph, chosen);
        box->AddItem(1, 10, Swatch(kItem10), 0);
        box->AddItem(1, 11, Swatch(kItem11), 0);
        box->AddItem(1, 12, Swatch(kItem12), 0);
        box->AddItem(2, 20, Swatch(kItem20), 0);
        box->AddItem(2, 21, Swatch(kItem21), 0);
        box->MakeCurrent(1, 10);
        box->SetVisible(true, {170, 10});
        graph->AddTool(ZUZObject::kToolDefault, 3, GRP<ZUZTool>(box.Get()), ZUZObject::kToolModeTop);
    }
    // A strip of 200 x 20 px along the bottom; the body scrolls across.
    void AddOverview() {
        overview = ZUZToOverview::Create("Tools Graph: ToolOverview", graph, {}, zoomX, {}, scrollX, {});
        overview->SetPxOffset({20, 110});
        overview->SetPxRectArea({0, 0, 200, 20});
        overview->SetCornerSize(4);
        overview->SetBehavior(ZUZToOverview::kPartBody, ZUZToOverview::kScrollX, 0, 1e30f, 1e30f);
        overview->SetBehavior(ZUZToOverview::kPartRight, ZUZToOverview::kMoveRightEdge, 0, 1e30f, 1e30f);
        overview->SetObject(graph);
        overview->SetFillColor(kStripFill, 1, 0);
        overview->SetLineColor(kStripFrame, 1, 0);
        overview->SetLineWidth(1, 1, 0);
        overview->SetFillColor(kShade, 2, ZUZAppeareance::kKeyEnabled);
        overview->SetFillColor(GRGB(255, 250, 200, 90), 3, 0);
        graph->AddOverviewTool(4, GRP<ZUZTool>(overview.Get()), ZUZObject::kToolModeTop);
    }
    static QPoint At(float x, float y) { return QPoint(kLeft + int(x), kTop + int(y)); }
};

class ShapeGraphToolsGui : public guitest::GuiTest {
protected:
    static QColor PixelAt(appkit::Window& window, QPoint p) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(p);
    }
    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    // Once every area waiting to be redrawn is drawn.
    static void Shot(appkit::Window& window, ZUZControl* graph, const char* name) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return graph->GetDirtyList().Next().IsEmpty(); }, 2000));
        QTest::qWait(50);
        guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_shape_graph_gui_tests", name);
    }
    static void ExpectNear(const Rect& got, const Rect& want) {
        EXPECT_NEAR(got.left, want.left, 0.1);
        EXPECT_NEAR(got.top, want.top, 0.1);
        EXPECT_NEAR(got.right, want.right, 0.1);
        EXPECT_NEAR(got.bottom, want.bottom, 0.1);
    }
    // A box of two cells across with its top-left corner at (x, y); the
    // column under the mouse may be open downwards.
    static void ExpectCorner(const Rect& box, float x, float y) {
        EXPECT_NEAR(box.left, x, 0.1);
        EXPECT_NEAR(box.top, y, 0.1);
        EXPECT_NEAR(box.right, x + 2 * kCell, 0.1);
    }
    static void MoveHeld(QWidget* widget, QPoint to) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(widget, &drag);
    }
    static void DragTo(QWidget* widget, QPoint from, QPoint to) {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) MoveHeld(widget, from + (to - from) * step / 8);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }
};

TEST_F(ShapeGraphToolsGui, ButtonFieldBoxAndOverviewInAGraph) {
    Scene s;
    appkit::Window window({kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth + 20, kHeight + 20}}));
    s.root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);

    const QPoint button = Scene::At(18, 18);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, button), kFrames[0]); }, 2000));
    EXPECT_TRUE(Is(PixelAt(window, Scene::At(175, 15)), kItem10)) << "group 1 shows its current item";
    EXPECT_TRUE(Is(PixelAt(window, Scene::At(191, 15)), kItem20));
    Shot(window, s.graph, "tools-start");

    // Button: hover lights it, a click switches it on, the next off.
    QTest::mouseMove(widget, button);
    s.root.RunUpdate();
    EXPECT_TRUE(s.button->IsTouched());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, button), kFrames[2]); }, 2000));
    QTest::mouseClick(widget, Qt::LeftButton, {}, button);
    s.root.RunUpdate();
    EXPECT_TRUE(s.on->IsOn());
    EXPECT_EQ(s.graph->GetValue(1) & 1, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, button), kFrames[3]); }, 2000));
    Shot(window, s.graph, "tools-button-on");
    QTest::mouseClick(widget, Qt::LeftButton, {}, button);
    s.root.RunUpdate();
    EXPECT_FALSE(s.on->IsOn());

    // Field: 20 px up from the value text raises the gain by 10.
    const QPoint value = Scene::At(40 + 76, 8 + 10);
    QTest::mouseMove(widget, value);
    DragTo(widget, value, value + QPoint(0, -20));
    s.root.RunUpdate();
    EXPECT_NEAR(s.gain->GetValue(), 10, 0.02);
    EXPECT_EQ(s.field->GetValueText(), "10.0 dB");
    // The graph synchronised twice: still one inline editor over the text.
    s.graph->Synchronize();
    GTextEditAttachment* editor = s.field->GetInlineEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValueId(), 2);
    EXPECT_EQ(editor->GetEditRect(), Rect(85, 10, 148, 26));
    Shot(window, s.graph, "tools-field");

    // Box: held over group 1, the column opens; down to item 12 and let go.
    const QPoint cell = Scene::At(175, 15);
    QTest::mouseMove(widget, cell);
    s.root.RunUpdate();
    QTest::mousePress(widget, Qt::LeftButton, {}, cell);
    MoveHeld(widget, cell + QPoint(0, 2 * kCell));
    s.root.RunUpdate();
    EXPECT_EQ(s.box->GetHotItem(), 12);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, Scene::At(175, 15 + 2 * kCell)), kItem12); },
                                2000));
    Shot(window, s.graph, "tools-box-open");
    QTest::mouseRelease(widget, Qt::LeftButton, {}, cell + QPoint(0, 2 * kCell));
    s.root.RunUpdate();
    EXPECT_EQ(s.box->GetSelection(), 12);
    EXPECT_EQ(s.box->GetItemIdAt(1, 0), 12);
    EXPECT_FALSE(s.box->IsVisible());

    // Overview: the selection shows zoom 2 from 0; its body dragged 50 px
    // right scrolls the graph 250 units, and the selection follows.
    // Zoom 1..8 rides on control steps of 0.0007: within a tenth of a pixel.
    ExpectNear(s.overview->GetGeometry().selection, Rect(0, 0, 100, 20));
    const QPoint body = Scene::At(20 + 50, 110 + 10);
    QTest::mouseMove(widget, body);
    s.root.RunUpdate();
    DragTo(widget, body, body + QPoint(50, 0));
    s.root.RunUpdate();
    EXPECT_NEAR(s.scrollX->GetValue(), 250, 0.2);
    EXPECT_NEAR(s.graph->GetCoordSystem(0)->GetOrigin().x, 250, 0.2);
    ExpectNear(s.overview->GetGeometry().selection, Rect(50, 0, 150, 20));
    // The strip left of the selection is shaded, the selection is not.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return PixelAt(window, Scene::At(20 + 20, 120)) != PixelAt(window, Scene::At(20 + 100, 120)); },
        2000));
    QTest::mouseMove(widget, Scene::At(100, 80));
    s.root.RunUpdate();
    QTest::qWait(50);
    Shot(window, s.graph, "tools-end");
    s.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

// The box hidden and named the graph's default tool: a right press in an
// empty place pops it up with its corner at the press, a held press over a
// cell and the release choose an item, and a press that misses the box
// closes it without choosing.
TEST_F(ShapeGraphToolsGui, RightPressPopsTheBoxUpWhereTheButtonWentDown) {
    Scene s;
    s.box->SetVisible(false, ZUZ::PxPointZero);
    s.graph->SetDefaultToolId(3);
    appkit::Window window({kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth + 20, kHeight + 20}}));
    s.root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, Scene::At(18, 18)), kFrames[0]); }, 2000));
    EXPECT_TRUE(Is(PixelAt(window, Scene::At(175, 15)), kWhite)) << "hidden at first";

    const QPoint press = Scene::At(60, 50);
    QTest::mouseMove(widget, press);
    s.root.RunUpdate();
    QTest::mousePress(widget, Qt::RightButton, {}, press);
    QTest::mouseRelease(widget, Qt::RightButton, {}, press);
    s.root.RunUpdate();
    ASSERT_TRUE(s.box->IsVisible());
    ExpectCorner(s.box->GetPxRect(), 60, 50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, Scene::At(65, 55)), kItem10); }, 2000));
    EXPECT_TRUE(Is(PixelAt(window, Scene::At(60 + kCell + 5, 55)), kItem20));
    Shot(window, s.graph, "box-popped-up");

    // Held over group 2's cell, one cell down to item 21, let go there.
    const QPoint cell = Scene::At(60 + kCell + 5, 55);
    QTest::mouseMove(widget, cell);
    s.root.RunUpdate();
    QTest::mousePress(widget, Qt::LeftButton, {}, cell);
    MoveHeld(widget, cell + QPoint(0, kCell));
    s.root.RunUpdate();
    EXPECT_EQ(s.box->GetHotItem(), 21);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, cell + QPoint(0, kCell));
    s.root.RunUpdate();
    EXPECT_EQ(s.box->GetSelection(), 21);
    // The value rides on the control's steps.
    EXPECT_NEAR(s.chosen->GetValue(), 21, 0.01);
    EXPECT_FALSE(s.box->IsVisible());

    // Up again elsewhere; a left press beside it closes it, choosing nothing.
    const QPoint again = Scene::At(120, 60);
    QTest::mouseMove(widget, again);
    s.root.RunUpdate();
    QTest::mousePress(widget, Qt::RightButton, {}, again);
    QTest::mouseRelease(widget, Qt::RightButton, {}, again);
    s.root.RunUpdate();
    ASSERT_TRUE(s.box->IsVisible());
    ExpectCorner(s.box->GetPxRect(), 120, 60);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, Scene::At(140, 65)), kItem21); }, 2000))
        << "group 2 shows its new current item";
    const QPoint beside = Scene::At(200, 80);
    QTest::mouseMove(widget, beside);
    s.root.RunUpdate();
    QTest::mouseClick(widget, Qt::LeftButton, {}, beside);
    s.root.RunUpdate();
    EXPECT_FALSE(s.box->IsVisible());
    EXPECT_EQ(s.box->GetSelection(), 21);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, Scene::At(125, 65)), kWhite); }, 2000));
    Shot(window, s.graph, "box-closed");
    s.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

// A graph of 0..100 on both axes holding a poly-line through five vertices.
struct PolyScene {
    GView::TInfo info = [] {
        GView::TInfo i;
        i.Set(0, 0, 0, kWidth + 20, kHeight + 20, true, true, true, true, false, false);
        return i;
    }();
    GBaseView root{info};
    ZUZControl* graph = nullptr;
    GRP<ZUZVmRational> linear;
    ZUZShPolyLine_XY* line = nullptr;
    std::vector<GRP<ZUZValue>> values;

    PolyScene() {
        new CLoggingView(&root, 9, {0, 0, kWidth + 20, kHeight + 20}, nullptr, "background", kWhite);
        graph = new ZUZControl(&root, 5, {kLeft, kTop, kLeft + kWidth, kTop + kHeight}, "Poly Graph");
        linear = ZUZVmRational::Create(graph, 0, 1);
        graph->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("Poly Graph: CoordSystem[Default]",
                                                                  {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight},
                                                                  {0, 100, 100, 0}, {false, true}));
        graph->SetPxRect({0, 0, kWidth, kHeight});
        line = new ZUZShPolyLine_XY("Poly Graph: PolyLine", graph, 0, 1);
        const double points[][2] = {{10, 20}, {30, 70}, {50, 40}, {70, 80}, {90, 30}};
        for (const auto& p : points) {
            const GRP<ZUZValue> x = Value(p[0]), y = Value(p[1]);
            if (values.size() == 2) line->SetFirstLine(x, y);
            else line->AddLine(x, y);
        }
        line->SetLineWidth(3, 1, 0);
        line->SetLineColor(kLineBase, 1, 0);
        line->SetLineColor(kLineLit, 1, ZUZAppeareance::kKeyTouched);
        line->SetLineColor(kLineLit, 1, ZUZAppeareance::kKeyClicked);
        line->UpdateAllLines();
        line->UpdateValueRect();
        root.Open(true, true, true);
        graph->Synchronize();
    }
    GRP<ZUZValue> Value(double start) {
        const long id = long(values.size()) + 1;
        values.emplace_back(
            ZUZVaRational::Create("", start, id, kReadWrite, linear, 100, 0, 100, false, -1).Get());
        return values.back();
    }
    static constexpr GRGB kLineBase{255, 40, 80, 200};
    static constexpr GRGB kLineLit{255, 230, 60, 30};
    // Window pixels of a value point: 2.4 px a unit across, 1.4 up.
    static QPoint At(double x, double y) {
        return QPoint(kLeft + int(std::lround(x * 2.4)), kTop + int(std::lround((100 - y) * 1.4)));
    }
};

TEST_F(ShapeGraphToolsGui, PolyLineHighlightsAndDragsASegment) {
    PolyScene s;
    appkit::Window window({kWidth + 20, kHeight + 20}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth + 20, kHeight + 20}}));
    s.root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);

    // Midpoints of the four segments.
    const QPoint mid1 = PolyScene::At(20, 45), mid3 = PolyScene::At(60, 60), mid4 = PolyScene::At(80, 55);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, mid1), PolyScene::kLineBase); }, 2000));
    Shot(window, s.graph, "poly-start");

    // Hovering segment 3 lights segments 2, 3 and 4; segment 1 stays.
    QTest::mouseMove(widget, mid3);
    s.root.RunUpdate();
    EXPECT_EQ(s.line->GetHighlightedLine(), 3);
    EXPECT_TRUE(s.line->IsTouched());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, mid4), PolyScene::kLineLit); }, 2000));
    EXPECT_TRUE(Is(PixelAt(window, mid1), PolyScene::kLineBase));
    Shot(window, s.graph, "poly-hover");

    // Segment 3 dragged 24 px right and 14 px down: its vertices 2 and 3
    // move by (10, -10), the others stay.
    DragTo(widget, mid3, mid3 + QPoint(24, 14));
    s.root.RunUpdate();
    EXPECT_NEAR(s.values[4]->GetValue(), 60, 0.05);
    EXPECT_NEAR(s.values[5]->GetValue(), 30, 0.05);
    EXPECT_NEAR(s.values[6]->GetValue(), 80, 0.05);
    EXPECT_NEAR(s.values[7]->GetValue(), 70, 0.05);
    EXPECT_NEAR(s.values[2]->GetValue(), 30, 0.05);
    EXPECT_NEAR(s.values[8]->GetValue(), 90, 0.05);
    QTest::mouseMove(widget, PolyScene::At(50, 95));
    s.root.RunUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(window, PolyScene::At(70, 50)), PolyScene::kLineBase); },
                                2000))
        << "the moved segment is drawn where its vertices went";
    Shot(window, s.graph, "poly-end");

    // Without a chooser to pop up, a right press leaves the shape as it was:
    // no release would ever take its pressed state back.
    QTest::mouseMove(widget, mid1);
    s.root.RunUpdate();
    QTest::mouseClick(widget, Qt::RightButton, {}, mid1);
    s.root.RunUpdate();
    EXPECT_FALSE(s.line->IsClicked());
    s.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
