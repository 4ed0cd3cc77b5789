// The grid: its settings, lines and labels as stored, where captions and
// labels are placed (read from a font that records where it draws), and
// the backgrounds, frames and lines in the pixels of an image.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/images/image.h"
#include "toolkit/views/drawing/grid.h"

namespace {

using Point = GGeoPoint<float>;
using Rect = GGeoRect<float>;

constexpr GRGB kPlotColour(255, 20, 30, 40);
constexpr GRGB kFrameColour(255, 200, 0, 0);
constexpr GRGB kMarginColour(255, 0, 90, 0);
constexpr GRGB kOuterColour(255, 0, 0, 250);
constexpr GRGB kLineColour(255, 250, 250, 0);
constexpr GRGB kTextColour(255, 1, 2, 3);

// A font that measures nothing, so that the port hands it the aligned point
// of an empty extent: the centre of the rectangle, or its right middle.
class RecordingFont : public GPortFont {
public:
    struct Drawn {
        Point origin;
        std::string text;
        GRGB colour;
        float size;
    };
    void ApplyTextColour(const GRGB& c) override { colour_ = c; }
    void ApplyTextSize(float s) override { size_ = s; }
    bool MeasureText(const std::string&, float, Point& extent) override {
        extent = {0, 0};
        return true;
    }
    bool HasSystemHandle() const override { return false; }
    void DrawText(GPort&, const Point& origin, const std::string& text) override {
        drawn.push_back({origin, text, colour_, size_});
    }
    void ReleaseFont() override {}
    std::vector<Drawn> drawn;

private:
    GRGB colour_;
    float size_ = 0;
};

RecordingFont gFont;
constexpr long kFontId = 5;
GPortFont* LookUp(long id) { return id == kFontId ? &gFont : nullptr; }

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFont = RecordingFont();
        GSetPortFontLookup(LookUp);
        savedText_ = gDefaultText;
        gDefaultText.SetFont(kFontId);
    }
    void TearDown() override {
        GSetPortFontLookup(nullptr);
        gDefaultText = savedText_;
    }

    GIText savedText_;
};

struct Canvas {
    explicit Canvas(long width = 120, long height = 100)
        : image(GImage::CreateBlank(width, height, kPixelFormatARGB)), port(GPort::CreateForImage(image)) {}
    GRGB At(long x, long y) const {
        GRGB c;
        image->GetPixel(x, y, c);
        return c;
    }
    // The columns (or rows) where the pixels across the middle are not empty.
    std::vector<long> PaintedColumns(long y) const {
        std::vector<long> out;
        for (long x = 0; x < image->GetWidth(); ++x)
            if (At(x, y).a != 0) out.push_back(x);
        return out;
    }
    GRP<GImage> image;
    GRP<GPort> port;
};

TEST_F(GridTest, SettingsHaveTheirDefaultsAndIgnoreIndicesPastTheirEnd) {
    GGrid grid;
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(grid.GetColor(i), GRGB(0, 0, 0, 0));
    EXPECT_EQ(grid.GetFontSize(0), 11);
    EXPECT_EQ(grid.GetFontSize(1), 9);
    EXPECT_EQ(grid.GetFontSize(2), 11);
    EXPECT_EQ(grid.GetLabelOffset(0), Point(10, 10));
    EXPECT_EQ(grid.GetLabelOffset(1), Point(10, 10));
    EXPECT_EQ(grid.GetOption(0), 0u);
    EXPECT_EQ(grid.GetOption(1), 0u);
    EXPECT_EQ(grid.GetFrameRect(), Rect(0, 0, 100, 100));
    EXPECT_EQ(grid.GetPlotRect(), Rect(0, 0, 100, 100));

    grid.SetColor(4, kPlotColour);
    grid.SetFontSize(3, 20);
    grid.SetLabelOffset(2, {1, 1});
    grid.SetOption(2, 1);
    EXPECT_THROW(grid.GetColor(4), std::out_of_range);
    EXPECT_THROW(grid.GetFontSize(3), std::out_of_range);
    EXPECT_THROW(grid.GetLabelOffset(2), std::out_of_range);
    EXPECT_THROW(grid.GetOption(2), std::out_of_range);

    grid.SetColorNamed(GGrid::kPlotFrame, 2);
    EXPECT_EQ(grid.GetColor(GGrid::kPlotFrame), GetNamedColour(2));
    grid.SetLineTypeNamed(1, 3, 2);

    const GGrid sized(Rect(5, 6, 70, 80));
    EXPECT_EQ(sized.GetFrameRect(), Rect(5, 6, 70, 80));
    EXPECT_EQ(sized.GetPlotRect(), Rect(5, 6, 70, 80));
    EXPECT_EQ(sized.GetPlotOrigin(), Point(5, 6));
}

TEST_F(GridTest, LinesAndLabelsAreStoredAsGiven) {
    GGrid grid;
    grid.AddHorizontalLineFromBottom(1, 0.25f);
    grid.AddVerticalLine(2, 0.4f);
    EXPECT_FLOAT_EQ(grid.GetHorizontalLines().at(0).position, 0.75f);
    EXPECT_EQ(grid.GetVerticalLines().at(0).kind.kind, 2);

    const std::string twenty = "abcdefghijklmnopqrst";
    const std::string accented = std::string(15, 'x') + "\xC3\xA9";  // 15 bytes and a two-byte letter
    const struct {
        const char* name;
        int32_t kind;
        bool fromBottom;
        float fraction;
        std::string text;
        bool stored;
        float position;
        std::string storedText;
    } cases[] = {
        {"from the bottom", 16, true, 0.25f, "x", true, 0.75f, "x"},
        {"cut to 16", 1, false, 0.5f, twenty, true, 0.5f, twenty.substr(0, 16)},
        {"never half a letter", 1, false, 0.5f, accented, true, 0.5f, std::string(15, 'x')},
        {"kind 0", 0, false, 0.1f, "a", true, 0.1f, "a"},
        {"kind 64", 64, false, 0.1f, "a", true, 0.1f, "a"},
        {"kind 65", 65, false, 0.1f, "a", false, 0, ""},
        {"kind -1", -1, false, 0.1f, "a", false, 0, ""},
        {"kind 4096", 4096, false, 0.1f, "a", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.ClearLabels();
        const bool stored = c.fromBottom ? grid.AddLabelFromBottom(c.kind, c.fraction, c.text)
                                         : grid.AddLabel(c.kind, c.fraction, c.text);
        EXPECT_EQ(stored, c.stored);
        ASSERT_EQ(grid.GetLabels().size(), c.stored ? 1u : 0u);
        if (!c.stored) continue;
        EXPECT_FLOAT_EQ(grid.GetLabels()[0].position, c.position);
        EXPECT_EQ(grid.GetLabels()[0].text, c.storedText);
        EXPECT_EQ(grid.GetLabels()[0].kind.kind, c.kind);
    }

    grid.ClearLabels();
    EXPECT_TRUE(grid.AddLabel(16, 0.5f, -12L));
    EXPECT_TRUE(grid.AddLabelFromBottom(16, 0.25f, 2000L));
    EXPECT_EQ(grid.GetLabels()[0].text, "-12");
    EXPECT_EQ(grid.GetLabels()[1].text, "2000");
    EXPECT_FLOAT_EQ(grid.GetLabels()[1].position, 0.75f);

    EXPECT_FALSE(grid.SetLabelType(65, kTextColour, "dB", 1, -1, -1));
    EXPECT_FALSE(grid.SetLabelTypeNamed(-3, 1, "dB", 1));
    EXPECT_EQ(grid.FindLabelType(65), nullptr);
}

// Only shown types (state 3) count: for the kinds in use and for the
// question whether a kind has labels.
TEST_F(GridTest, LabelKindsInUseFollowTheirTypesState) {
    GGrid grid;
    grid.SetLabelType(1, kTextColour, "Hz", 0, -1, -1);
    grid.SetLabelType(16, kTextColour, "dB", 0, -1, -1);
    grid.SetLabelType(64, kTextColour, "dB", 0, -1, -1);
    grid.SetLabelType(32, kTextColour, "dB", 0, -1, -1);
    grid.ShowLabelType(64, false);
    for (int32_t kind : {1, 2, 16, 64}) grid.AddLabel(kind, 0.5f, "1");

    EXPECT_EQ(grid.GetUsedLabelKinds(), 1 | 16);
    EXPECT_TRUE(grid.HasLabelsOfKind(16));
    EXPECT_FALSE(grid.HasLabelsOfKind(64)) << "hidden type";
    EXPECT_FALSE(grid.HasLabelsOfKind(2)) << "no type";
    EXPECT_FALSE(grid.HasLabelsOfKind(32)) << "no labels";
    EXPECT_FALSE(grid.IsLabelTypeShown(64));
    grid.ShowLabelType(64, true);
    EXPECT_TRUE(grid.HasLabelsOfKind(64));
    EXPECT_EQ(grid.GetUsedLabelKinds(), 1 | 16 | 64);
    grid.ShowLabelType(8, true);
    EXPECT_EQ(grid.FindLabelType(8), nullptr);
    grid.SetLabelTypeColour(1, kLineColour);
    EXPECT_EQ(grid.FindLabelType(1)->colour, kLineColour);

    grid.RemoveYLabels();
    ASSERT_EQ(grid.GetLabels().size(), 2u);
    EXPECT_EQ(grid.GetLabels()[0].kind.kind, 1);
    EXPECT_EQ(grid.GetLabels()[1].kind.kind, 2);
    grid.AddLabel(32, 0.1f, "3");
    grid.RemoveXLabels();
    ASSERT_EQ(grid.GetLabels().size(), 1u);
    EXPECT_EQ(grid.GetLabels()[0].kind.kind, 32);
    grid.RemoveLabelsOfKind(32);
    EXPECT_TRUE(grid.GetLabels().empty());
}

// End-side captions of kinds 1 and 4 on a plot 20 high with s = 11: the
// kind-4 rectangle (H - 19 to H - 8) meets the kind-1 one (8 to 19), so the
// later one, an x kind, moves left by its 3 characters x 11. A y-kind
// caption instead pushes the one it meets.
TEST_F(GridTest, OverlappingCaptionsGiveWay) {
    GGrid grid(Rect(0, 0, 200, 20));
    grid.GIText::SetSize(11);
    grid.SetLabelType(1, kTextColour, "Hz", GGrid::kCaptionAtEnd, -1, -1);
    grid.SetLabelType(4, kLineColour, "kHz", GGrid::kCaptionAtEnd, -1, -1);
    grid.AddLabel(1, 0.5f, "1");
    grid.AddLabel(4, 0.5f, "1");
    const float W = 200, H = 20, s = 11;
    const float c1 = 0.5f * 2 * s, c4 = 0.5f * 3 * s;
    std::vector<GGrid::TDrawUnit> units = grid.LayoutCaptions(W, H);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].rect, Rect(W - (c1 + 8), 8, W - 8, s + 8));
    EXPECT_EQ(units[1].rect, Rect(W - (c4 + 8) - 3 * s, H - (s + 8), W - 8 - 3 * s, H - 8));
    EXPECT_EQ(units[1].text, "kHz");
    EXPECT_EQ(units[1].colour, kLineColour);

    GGrid pushing(Rect(0, 0, 200, 100));
    pushing.GIText::SetSize(11);
    pushing.SetLabelType(1, kTextColour, "Hz", GGrid::kCaptionAtStart, -1, -1);
    pushing.SetLabelType(16, kTextColour, "dB", GGrid::kCaptionAtEnd, -1, -1);
    pushing.AddLabel(1, 0.5f, "1");
    pushing.AddLabel(16, 0.5f, "1");
    units = pushing.LayoutCaptions(200, 100);
    ASSERT_EQ(units.size(), 2u);
    // Both start at (8, 8); the kind-1 caption is pushed right by 2 x 11.
    EXPECT_EQ(units[0].rect, Rect(8 + 2 * s, 8, c1 + 8 + 2 * s, s + 8));
    EXPECT_EQ(units[1].rect, Rect(8, 8, c1 + 8, s + 8));

    // Hidden types and kinds that are not placed get no caption.
    pushing.ShowLabelType(16, false);
    pushing.SetLabelType(8, kTextColour, "x", 3, -1, -1);
    pushing.AddLabel(8, 0.5f, "1");
    EXPECT_EQ(pushing.LayoutCaptions(200, 100).size(), 1u);
}

// Labels beside the plot (30, 10)-(190, 90) of a 200 x 100 frame, s = 11,
// offsets (10, 10). Left labels share the width of their longest text and
// are right-aligned; bottom labels are centred under their line and kept
// one pixel inside the frame.
TEST_F(GridTest, LabelsArePlacedBesideTheirLinesInsideTheFrame) {
    GGrid grid(Rect(0, 0, 200, 100));
    grid.SetPlotRect({30, 10, 190, 90});
    grid.GIText::SetSize(11);
    grid.SetFontSize(0, 9);
    grid.SetLabelType(16, kTextColour, "", 0, -1, -1);
    grid.SetLabelType(4, kLineColour, "", 0, -1, -1);
    grid.SetLabelType(64, kLineColour, "", 0, -1, -1);
    grid.ShowLabelType(64, false);
    grid.AddLabel(16, 0.5f, "-12");
    grid.AddLabel(16, 0.75f, "0");
    grid.AddLabel(4, 0.5f, "1k");
    grid.AddLabel(64, 0.5f, "hidden");
    grid.AddLabel(2, 0.5f, "typeless");

    Canvas canvas(200, 100);
    grid.Draw(canvas.port.Get());
    EXPECT_EQ(canvas.port->GetOrigin(), Point(30, 10)) << "the origin is left at the plot's corner";
    ASSERT_EQ(gFont.drawn.size(), 3u);

    const float s = 11, W = 160, H = 80;
    // Kind 16, 3 characters wide: right edge at -10, centred on d.
    EXPECT_EQ(gFont.drawn[0].text, "-12");
    EXPECT_EQ(gFont.drawn[0].origin, Point(-10, H * 0.5f));
    EXPECT_EQ(gFont.drawn[0].colour, kTextColour);
    EXPECT_EQ(gFont.drawn[0].size, 9);
    EXPECT_EQ(gFont.drawn[1].origin, Point(-10, H * 0.75f));
    // Kind 4: (d - t/2, H + 10, d + t, H + 10 + s) with t = s x 2 x 0.5,
    // moved up by what passes the frame's height less one.
    const float t = s * 2 * 0.5f, d = W * 0.5f;
    Rect below(d - t / 2, H + 10, d + t, H + 10 + s);
    const float excess = 10 + below.bottom + 1 - 100;
    below = {below.left, below.top - excess, below.right, below.bottom - excess};
    EXPECT_EQ(gFont.drawn[2].text, "1k");
    EXPECT_EQ(gFont.drawn[2].origin, Point((below.left + below.right) / 2, (below.top + below.bottom) / 2));
    EXPECT_EQ(gFont.drawn[2].colour, kLineColour);
}

// A left label at the top of a plot that starts at the frame's top would
// begin 2.75 above it; it is moved down to start at port y = 1.
TEST_F(GridTest, ALabelAboveTheFrameIsMovedDownToIt) {
    GGrid grid(Rect(0, 0, 200, 100));
    grid.SetPlotRect({40, 0, 200, 100});
    grid.GIText::SetSize(11);
    grid.SetLabelType(16, kTextColour, "", 0, 2, -1);
    grid.AddLabel(16, 0, "0");
    GGrid::TLabel label = grid.GetLabels()[0];
    Rect rect;
    ASSERT_TRUE(grid.LabelRect(label, 2, rect));
    EXPECT_FLOAT_EQ(rect.top, 1);
    EXPECT_FLOAT_EQ(rect.bottom, 1 + 11 * 0.5f);
    EXPECT_FLOAT_EQ(rect.right, -10);
    EXPECT_FLOAT_EQ(rect.left, -(11 * 2 * 0.5f + 10));
    label.kind.kind = 8;
    EXPECT_FALSE(grid.LabelRect(label, 2, rect));
}

TEST_F(GridTest, TheDefaultGridLeavesTheImageEmpty) {
    GGrid grid(Rect(0, 0, 120, 100));
    grid.SetPlotRect({10, 10, 110, 90});
    grid.SetLineType(1, GRGB(0, 0, 0, 0), 1);
    grid.AddVerticalLine(1, 0.5f);
    Canvas canvas;
    grid.Draw(canvas.port.Get());
    for (long y = 0; y < 100; ++y) ASSERT_TRUE(canvas.PaintedColumns(y).empty()) << y;
}

// Plot, margin and both frames in their colours: a rectangular plot frame
// on the plot's edge, a rounded outer frame that leaves the corner pixel.
TEST_F(GridTest, BackgroundsAndFramesTakeTheirColours) {
    GGrid grid(Rect(0, 0, 120, 100));
    grid.SetPlotRect({10, 10, 110, 90});
    grid.SetColor(GGrid::kPlotBackground, kPlotColour);
    grid.SetColor(GGrid::kPlotFrame, kFrameColour);
    grid.SetColor(GGrid::kMargin, kMarginColour);
    grid.SetColor(GGrid::kOuterFrame, kOuterColour);
    grid.SetOption(1, GGrid::kRectangleFrame);
    grid.SetOption(0, GGrid::kRoundedFrame);
    Canvas canvas;
    grid.Draw(canvas.port.Get());
    EXPECT_EQ(canvas.At(60, 50), kPlotColour);
    EXPECT_EQ(canvas.At(5, 50), kMarginColour);
    EXPECT_EQ(canvas.At(60, 95), kMarginColour);
    EXPECT_EQ(canvas.At(115, 50), kMarginColour);
    EXPECT_EQ(canvas.At(10, 50), kFrameColour);
    EXPECT_EQ(canvas.At(60, 0), kOuterColour);
    EXPECT_EQ(canvas.At(0, 50), kOuterColour);
    EXPECT_NE(canvas.At(0, 0), kOuterColour) << "the rounded frame misses the corner";
}

// A plot 100 wide with a rounded frame: lines at 5 and 95 pixels are
// skipped, the one at 10 drawn straight down the plot in one column.
TEST_F(GridTest, ARoundedPlotFrameKeepsLinesOffItsEdges) {
    GGrid grid(Rect(0, 0, 120, 100));
    grid.SetPlotRect({10, 20, 110, 80});
    grid.SetOption(1, GGrid::kRoundedFrame);
    grid.SetLineType(1, kLineColour, 1);
    for (float f : {0.05f, 0.1f, 0.95f}) grid.AddVerticalLine(1, f);
    Canvas canvas;
    grid.Draw(canvas.port.Get());
    EXPECT_EQ(canvas.PaintedColumns(50), std::vector<long>{20});
    for (long y = 20; y < 80; ++y) EXPECT_EQ(canvas.At(20, y), kLineColour) << y;
    EXPECT_EQ(canvas.At(20, 19).a, 0);
    EXPECT_EQ(canvas.At(20, 80).a, 0);
}

// Width 1: one column in the full colour, through the port's line. Width
// 1.5 at x = 60: a stroked band from 59.25 to 60.75, three quarters of two
// columns. Width 3 across at y = 30: a full row either side of 30 and half
// rows beyond.
TEST_F(GridTest, LinesWiderThanOnePixelAreStrokedAsPaths) {
    GGrid grid(Rect(0, 0, 120, 100));
    grid.SetPlotRect({0, 0, 100, 60});
    grid.SetLineType(1, kLineColour, 1.0f);
    grid.SetLineType(2, kLineColour, 1.5f);
    grid.SetLineType(3, kLineColour, 3.0f);
    grid.AddVerticalLine(1, 0.3f);
    grid.AddVerticalLine(2, 0.6f);
    grid.AddHorizontalLineFromBottom(3, 0.5f);
    grid.AddVerticalLine(9, 0.8f);  // no type: not drawn
    Canvas canvas;
    grid.Draw(canvas.port.Get());

    EXPECT_EQ(canvas.PaintedColumns(10), (std::vector<long>{30, 59, 60}));
    EXPECT_EQ(canvas.At(30, 10), kLineColour);
    for (long x : {59L, 60L}) {
        const GRGB c = canvas.At(x, 10);
        EXPECT_NEAR(c.a, 0.75 * 255, 3) << x;
        // Pixels are kept premultiplied by their alpha.
        EXPECT_NEAR(c.r, kLineColour.r * c.a / 255.0, 2) << x;
    }
    for (long y : {29L, 30L}) EXPECT_EQ(canvas.At(10, y), kLineColour) << y;
    for (long y : {28L, 31L}) EXPECT_NEAR(canvas.At(10, y).a, 0.5 * 255, 3) << y;
    EXPECT_EQ(canvas.At(10, 27).a, 0);
    EXPECT_EQ(canvas.At(10, 32).a, 0);
}

// A view draws with the port's origin at its own corner: the grid's lines,
// frames and backgrounds land where they land at origin (0, 0), moved by it.
TEST_F(GridTest, AGridDrawnAtAnOriginLandsMovedByIt) {
    auto draw = [](Canvas& canvas, const Point& origin) {
        GGrid grid(Rect(0, 0, 120, 100));
        grid.SetPlotRect({10, 10, 110, 90});
        grid.SetColor(GGrid::kPlotBackground, kPlotColour);
        grid.SetColor(GGrid::kPlotFrame, kFrameColour);
        grid.SetOption(1, GGrid::kRectangleFrame);
        grid.SetLineType(1, kLineColour, 1.0f);
        grid.SetLineType(2, kLineColour, 3.0f);
        grid.AddVerticalLine(1, 0.3f);
        grid.AddHorizontalLineFromBottom(2, 0.5f);
        canvas.port->SetOrigin(origin);
        grid.Draw(canvas.port.Get());
    };
    Canvas atCorner(200, 160), moved(200, 160);
    draw(atCorner, Point(0, 0));
    draw(moved, Point(40, 30));
    for (long y = 0; y < 100; ++y)
        for (long x = 0; x < 120; ++x) ASSERT_EQ(moved.At(x + 40, y + 30), atCorner.At(x, y)) << x << ", " << y;
}

}  // namespace
