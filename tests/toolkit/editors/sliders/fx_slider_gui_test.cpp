// The effect sliders of one editor in a real host view on an off-screen
// window, used as a user uses them with Qt's test events: a fader dragged
// with Shift moves finely and a Ctrl press makes it jump under the pointer,
// a range slider's span dragged as a whole keeps its width and shows both
// values in its tooltip, a mirrored slider's thumb pulled outward takes the
// other thumb along. Each slider kind is also rendered by two editors built
// alike, which must agree with each other and with the kept picture
// (data/<kind>.png); the renders and the screens after the drags are left
// in the test-output folder.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/golden_png.h"
#include "toolkit/drawing/port.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear2.h"
#include "toolkit/editors/sliders/fx_slider_linear3.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
using Point = GGeoPoint<float>;

constexpr int kEditorWidth = 360, kEditorHeight = 200;
constexpr const char* kProgram = "toolkit_fx_slider_gui_tests";

constexpr GRGB kPanel(255, 38, 42, 52);
constexpr GRGB kFaderThumb(255, 235, 140, 40), kFaderBar(255, 250, 200, 60), kTrack(255, 90, 96, 110);
constexpr GRGB kLowThumb(255, 60, 200, 120), kHighThumb(255, 40, 170, 200), kSpan(255, 80, 150, 110);
constexpr GRGB kMirrorThumbs[] = {GRGB(255, 170, 90, 220), GRGB(255, 220, 90, 170)};
constexpr GRGB kMirrorLine(255, 200, 170, 240);
constexpr GRGB kStackThumbs[] = {GRGB(255, 240, 80, 80), GRGB(255, 240, 200, 80), GRGB(255, 90, 200, 240)};
constexpr GRGB kStackBars[] = {GRGB(255, 160, 60, 60), GRGB(255, 160, 140, 60), GRGB(255, 60, 130, 160)};
constexpr GRGB kText(255, 20, 20, 20), kTextBox(255, 225, 230, 235);

QColor Q(const GRGB& c) { return QColor(c.r, c.g, c.b); }

class CPanel : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kPanel);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// A flat thumb with a darker edge and see-through corners.
GRP<GImage> Thumb(long width, long height, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    const GRGB edge(255, colour.r / 2, colour.g / 2, colour.b / 2);
    const GMode copy(kModeSrc, 255);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const bool onEdge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
            image->SetPixel(x, y, corner ? GRGB(0, 0, 0, 0) : onEdge ? edge : colour, copy);
        }
    return image;
}

// A picture of the given size, see-through but for the rows top..bottom.
GRP<GImage> Band(long width, long height, long top, long bottom, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    for (long y = top; y <= bottom; ++y)
        for (long x = 0; x < width; ++x) image->SetPixel(x, y, colour, GMode(kModeSrc, 255));
    return image;
}

// The editor: a fader, a range slider, a mirrored slider and a slider with
// three thumbs stacked down the left; a vertical two-thumb slider and a
// text slider on the right.
struct Editor {
    std::unique_ptr<GBaseView> root;
    GFXSliderLinear* fader;
    GFXSliderDoubleLinear* range;
    GFXSliderMirrorLinear* mirror;
    GFXSliderLinear3* three;
    GFXSliderLinear2* two;
    GFXSliderLinearText* text;

    explicit Editor(long font) {
        GView::TInfo info;
        info.Set(0, 0, 0, kEditorWidth, kEditorHeight, true, true, true, true, false, false);
        root = std::make_unique<GBaseView>(info);
        new CPanel(root.get(), 9, GGeoRect<float>(0, 0, kEditorWidth, kEditorHeight));
        MakeFader();
        MakeRange();
        MakeMirror();
        MakeThree();
        MakeTwo();
        MakeText(font);
        root->Open(true, true, true);
    }
    ~Editor() { root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr)); }

    // At (20, 20), 220 x 20: 0..1000 over local x 10..210 at 500.
    void MakeFader() {
        fader = new GFXSliderLinear(root.get(), Frame(1, 20, 20, 220, 20), 11, {10, 10}, {210, 10});
        fader->SetValueRange(500, 0, 1000, 0);
        fader->SetImage(GFXSliderLinear::kThumbImage, Thumb(10, 16, kFaderThumb), 0);
        fader->SetImage(GFXSliderLinear::kBarImage, Band(220, 20, 8, 11, kFaderBar), 0);
        fader->SetImage(GFXSliderLinear::kRestImage, Band(220, 20, 9, 10, kTrack), 0);
        fader->SetThumbOffset({5, 8}, 0);
    }
    // At (20, 60), 220 x 20: both ends 0..100 over local x 10..210, at 20 and 50.
    void MakeRange() {
        range = new GFXSliderDoubleLinear(root.get(), Frame(2, 20, 60, 220, 20), 12);
        for (long id : {0L, 1L}) {
            range->AddGeometrie({10, 10}, {210, 10}, {4, 8}, id);
            range->SetValueRange(0, 0, 100, id);
            range->SetImage(id, Thumb(8, 16, id == 0 ? kLowThumb : kHighThumb), 0);
        }
        range->SetImage(GFXSliderDoubleLinear::kBarImage, Band(220, 20, 7, 12, kSpan), 0);
        range->SetValue(50, false, false, false, 1, GControl::kMouseEdit);
        range->SetValue(20, false, false, false, 0, GControl::kMouseEdit);
        range->SetValueTextAndUnit("20", " ms", 0);
        range->SetValueTextAndUnit("50", " ms", 1);
    }
    // At (20, 100), 220 x 20: from the middle (110, 10) out to x 10 and 210, at 40.
    void MakeMirror() {
        mirror = new GFXSliderMirrorLinear(root.get(), Frame(3, 20, 100, 220, 20), 13, {10, 10}, {210, 10});
        for (long id : {0L, 1L}) {
            mirror->SetValueRange(40, 0, 100, id);
            mirror->SetThumbOffset({4, 8}, id);
            mirror->SetImage(id, Thumb(8, 16, kMirrorThumbs[id]), 0);
        }
        GILine line;
        line.SetColor(kMirrorLine);
        line.SetWidth(2);
        for (long state : {0L, 1L, 2L}) mirror->SetLineInfo(line, state);
    }
    // At (20, 140), 220 x 40: tracks on rows 8, 20 and 32 over x 10..210, at 80, 50 and 20.
    void MakeThree() {
        three = new GFXSliderLinear3(root.get(), Frame(4, 20, 140, 220, 40), 14);
        const long start[] = {80, 50, 20};
        for (long id = 0; id < 3; ++id) {
            const float y = 8.0f + 12 * id;
            three->AddGeometrie({10, y}, {210, y}, {4, 5}, id);
            three->SetValueRange(0, 0, 100, id);
            three->SetImage(id, Thumb(8, 10, kStackThumbs[id]), 0);
            three->SetImage(three->GetBarImageId(id), Band(220, 4, 0, 3, kStackBars[id]), 0);
            three->SetImage(three->GetRestImageId(id), Band(220, 40, long(y) - 1, long(y), kTrack), 0);
        }
        for (long id = 0; id < 3; ++id) three->SetValue(start[id], false, false, false, id, GControl::kMouseEdit);
    }
    // At (256, 20), 30 x 160: upward tracks on x 8 and 22 from y 150 to 10, at 70 and 40.
    void MakeTwo() {
        two = new GFXSliderLinear2(root.get(), Frame(5, 256, 20, 30, 160), 15);
        const long start[] = {70, 40};
        for (long id = 0; id < 2; ++id) {
            const float x = 8.0f + 14 * id;
            two->AddGeometrie({x, 150}, {x, 10}, {6, 4}, id);
            two->SetValueRange(0, 0, 100, id);
            two->SetImage(id, Thumb(12, 8, kStackThumbs[id]), 0);
            two->SetImage(two->GetBarImageId(id), Band(4, 160, 0, 159, kStackBars[id]), 0);
            two->SetImage(two->GetRestImageId(id), Band(2, 160, 0, 159, kTrack), 0);
        }
        for (long id = 0; id < 2; ++id) two->SetValue(start[id], false, false, false, id, GControl::kMouseEdit);
    }
    // At (296, 20), 56 x 160: an upward track on x 10 from y 150 to 10, at
    // 42, its value box 8 pixels right of the value.
    void MakeText(long font) {
        text = new GFXSliderLinearText(root.get(), Frame(6, 296, 20, 56, 160), 16, {10, 150}, {10, 10}, {8, -6});
        text->SetValueRange(42, 0, 100, 0);
        text->SetImage(GFXSliderLinearText::kThumbImage, Thumb(14, 6, kFaderThumb), 0);
        text->SetImage(GFXSliderLinearText::kBarImage, Band(8, 160, 0, 159, kFaderBar), 0);
        text->SetThumbOffset({7, 3}, 0);
        text->SetValueTextAndUnit("42", "%", 0);
        text->SetTextFont(font, 0, 0);
        text->SetTextSize(9, 0, 0);
        text->SetTextColor(kText, 0, 0);
        text->SetTextColor2(kTextBox, 0, 0);
        text->SetTextStyle(0, 0, 0);
    }
};

// An editor shown in a host view of its own window.
struct Shown {
    Editor editor;
    std::unique_ptr<appkit::Window> window;
    appkit::ToolkitHostView* view = nullptr;
    QWidget* widget = nullptr;

    explicit Shown(long font) : editor(font) {
        window = std::make_unique<appkit::Window>(appkit::Size{kEditorWidth, kEditorHeight},
                                                  appkit::WindowStyle::titled);
        view = window->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kEditorWidth, kEditorHeight}}));
        editor.root->AttachToHost(view);
        window->orderFront();
        widget = appkit::widgetOf(*view);
    }
    QImage Grab(const QRect& area) const {
        return widget->grab(area).toImage().convertToFormat(QImage::Format_RGBA8888);
    }
    bool ShowsAt(int x, int y, const GRGB& colour) const {
        return QTest::qWaitFor([&] { return widget->grab().toImage().pixelColor(x, y) == Q(colour); }, 3000);
    }
};

class FXSliderHostViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
        shown_ = std::make_unique<Shown>(fonts_.bitmap);
        widget_ = shown_->widget;
        GControl::SetCurrentHotSpot({0, 0});
    }
    void TearDown() override {
        shown_.reset();
        GFont::ShutdownFonts();
    }

    Editor& editor() { return shown_->editor; }
    bool ShowsAt(int x, int y, const GRGB& colour) const { return shown_->ShowsAt(x, y, colour); }
    void Press(int x, int y, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget_, Qt::LeftButton, keys, QPoint(x, y));
    }
    void Move(int x, int y, Qt::KeyboardModifiers keys = {}) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(x, y), widget_->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, keys);
        QApplication::sendEvent(widget_, &drag);
    }
    void Release(int x, int y, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseRelease(widget_, Qt::LeftButton, keys, QPoint(x, y));
    }
    void Screenshot(const std::string& name) {
        guitest::saveScreenshot(appkit::widgetOf(*shown_->window), kProgram, name);
    }

    GStartupFonts fonts_;
    std::unique_ptr<Shown> shown_;
    QWidget* widget_ = nullptr;
};

// The fader's track runs over window x 30..230 on row 30: value v of 1000
// sits at x 30 + v / 5.
TEST_F(FXSliderHostViewTest, AShiftDragMovesTheFaderFinelyAndACtrlPressJumpsUnderThePointer) {
    ASSERT_TRUE(ShowsAt(130, 30, kFaderThumb));
    EXPECT_TRUE(ShowsAt(100, 29, kFaderBar));
    EXPECT_TRUE(ShowsAt(180, 29, kTrack));

    // Shift: a step per three pixels where the track has more steps than pixels.
    Press(130, 30);
    Move(160, 30, Qt::ShiftModifier);
    EXPECT_EQ(editor().fader->GetValue(0), 510);
    Release(160, 30, Qt::ShiftModifier);

    // Without shift each pixel is five steps; a press beside the thumb
    // grabs the value where it is.
    Press(200, 34);
    EXPECT_EQ(editor().fader->GetValue(0), 510) << "no jump on the press";
    Move(190, 34);
    EXPECT_EQ(editor().fader->GetValue(0), 460);
    Release(190, 34);

    // Ctrl: the value jumps to the pointer, a quarter along the track.
    Press(80, 34, Qt::ControlModifier);
    EXPECT_EQ(editor().fader->GetValue(0), 250);
    Release(80, 34, Qt::ControlModifier);
    ASSERT_TRUE(ShowsAt(80, 30, kFaderThumb));
    EXPECT_TRUE(ShowsAt(100, 29, kTrack)) << "the rest of the track beyond the value";
    EXPECT_TRUE(ShowsAt(60, 29, kFaderBar));
    Screenshot("fader-after-ctrl-press");
}

// The range slider's thumbs sit at window x 30 + 2v on row 70: 20 at 70, 50 at 130.
TEST_F(FXSliderHostViewTest, TheRangeSlidersSpanDraggedAsAWholeKeepsItsWidthAndStopsAtTheEnd) {
    ASSERT_TRUE(ShowsAt(70, 70, kLowThumb));
    EXPECT_TRUE(ShowsAt(130, 70, kHighThumb));
    EXPECT_TRUE(ShowsAt(100, 70, kSpan));

    Press(100, 74);  // the span's middle, centre 35
    EXPECT_EQ(editor().range->GetClickHotSpot(), (GControl::GHotSpot{3, 0}));
    EXPECT_EQ(editor().range->GetToolTipText(0), "50 ms\n20 ms");
    Move(140, 74);
    EXPECT_EQ(editor().range->GetValue(0), 40);
    EXPECT_EQ(editor().range->GetValue(1), 70);
    ASSERT_TRUE(ShowsAt(110, 70, kLowThumb)) << "drawn during the drag";
    EXPECT_TRUE(ShowsAt(170, 70, kHighThumb));
    Move(260, 74);  // far past the end
    EXPECT_EQ(editor().range->GetValue(0), 70);
    EXPECT_EQ(editor().range->GetValue(1), 100);
    Screenshot("range-span-at-the-end");
    Release(260, 74);
    EXPECT_EQ(editor().range->GetToolTipText(0), "20 ms");
}

// The mirrored thumbs sit at window x 130 -/+ v on row 110.
TEST_F(FXSliderHostViewTest, AMirroredThumbPulledOutwardTakesTheOtherAlong) {
    ASSERT_TRUE(ShowsAt(90, 110, kMirrorThumbs[0]));
    EXPECT_TRUE(ShowsAt(170, 110, kMirrorThumbs[1]));
    Press(170, 110);
    EXPECT_EQ(editor().mirror->GetClickHotSpot(), (GControl::GHotSpot{1, 1}));
    Move(200, 110);
    Release(200, 110);
    EXPECT_EQ(editor().mirror->GetValue(0), 70);
    EXPECT_EQ(editor().mirror->GetValue(1), 70);
    ASSERT_TRUE(ShowsAt(60, 110, kMirrorThumbs[0]));
    EXPECT_TRUE(ShowsAt(200, 110, kMirrorThumbs[1]));
    Screenshot("mirror-pulled-out");
}

// Each kind, rendered by two editors built alike, gives the same picture,
// and that picture is the kept one.
TEST_F(FXSliderHostViewTest, EachSliderKindRendersTwiceAlikeAndAsKept) {
    Shown second(fonts_.bitmap);
    struct Kind {
        const char* name;
        GView* (*view)(Editor&);
    };
    const Kind kinds[] = {
        {"fader", [](Editor& e) -> GView* { return e.fader; }},
        {"range", [](Editor& e) -> GView* { return e.range; }},
        {"mirror", [](Editor& e) -> GView* { return e.mirror; }},
        {"three-thumbs", [](Editor& e) -> GView* { return e.three; }},
        {"two-thumbs", [](Editor& e) -> GView* { return e.two; }},
        {"text", [](Editor& e) -> GView* { return e.text; }},
    };
    // Let both windows draw before grabbing.
    ASSERT_TRUE(ShowsAt(130, 30, kFaderThumb));
    ASSERT_TRUE(second.ShowsAt(130, 30, kFaderThumb));
    for (const Kind& kind : kinds) {
        const GGeoRect<float> frame = kind.view(editor())->GetFrame();
        const QRect area(int(frame.left), int(frame.top), int(frame.Width()), int(frame.Height()));
        const QImage first = shown_->Grab(area), again = second.Grab(area);
        const std::filesystem::path render = guitest::outputFolder(kProgram) / (std::string(kind.name) + ".png");
        first.save(QString::fromStdString(render.string()));
        EXPECT_EQ(first, again) << kind.name << ": two renders differ";

        std::vector<uint8_t> kept;
        long width = 0, height = 0;
        const std::string golden =
            std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/editors/sliders/data/" + kind.name + ".png";
        if (!golden_png::ReadPng(golden, kept, width, height)) {
            ADD_FAILURE() << "no kept picture " << golden << "; this render is in the test-output folder";
            continue;
        }
        if (width != first.width() || height != first.height()) {
            ADD_FAILURE() << kind.name << ": the kept picture has another size";
            continue;
        }
        long differing = 0;
        for (int row = 0; row < first.height(); ++row)
            for (int col = 0; col < first.width(); ++col) {
                const uint8_t* got = first.constScanLine(row) + col * 4;
                const uint8_t* want = kept.data() + (size_t(row) * size_t(width) + size_t(col)) * 4;
                if (!std::equal(got, got + 3, want)) ++differing;
            }
        EXPECT_EQ(differing, 0) << kind.name;
    }
}

}  // namespace
