// A tick redraws only the bands of a meter where its bars ended and its
// markers lay before and after: the screen must still show what drawing
// the whole editor afresh shows. Each kind of meter runs through the same
// ticks (up, down, past the threshold, to the top, to zero, holds that
// hold and then fall) in two editors built alike: the first is only ever
// ticked, the second is drawn whole for every comparison.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "tests/toolkit/editors/meters/meter_fixture.h"
#include "tests/toolkit/images/top_down_copy.h"
#include "toolkit/drawing/port.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_fill_bar.h"
#include "toolkit/editors/meters/level_meter_gradient_bar.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/editors/meters/level_meter_line_bar.h"
#include "toolkit/editors/meters/level_meter_multi_bar.h"

namespace {

using namespace metertest;
using Rect = GView::Rect;

constexpr long kX = 13, kY = 9;

// Every pixel different from its neighbours, opaque or not, so that a
// pixel put back from the wrong place or left stale shows.
GRP<GImage> Pattern(long width, long height, int salt, bool opaque) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const int v = int(x * 37 + y * 101 + salt);
            const uint8_t alpha = opaque ? 255 : uint8_t(120 + v % 120);
            image->SetPixel(x, y, GRGB(alpha, uint8_t(v), uint8_t(v * 3), uint8_t(v * 7)), GMode(kModeSrc, 255));
        }
    return image;
}

class CPatternView : public GView {
public:
    CPatternView(GView* parent, const Rect& frame, bool opaque)
        : GView(parent, 98, frame), picture_(Pattern(long(frame.Width()), long(frame.Height()), 11, opaque)) {}
    void Draw(GPort* port) override {
        port->DrawImage(picture_.Get(), 0, 0, 0, 0, picture_->GetWidth(), picture_->GetHeight());
    }

private:
    GRP<GImage> picture_;
};

bool SamePixels(const GImage& a, const GImage& b, std::string& where) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) {
        where = "sizes differ";
        return false;
    }
    for (long y = 0; y < a.GetHeight(); ++y)
        for (long x = 0; x < a.GetWidth(); ++x) {
            GRGB pa, pb;
            a.GetPixel(x, y, pa);
            b.GetPixel(x, y, pb);
            if (!(pa == pb)) {
                where = "first difference at " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(pa.a) + "/" + std::to_string(pa.r) + "/" + std::to_string(pa.g) + "/" +
                        std::to_string(pa.b) + " vs " + std::to_string(pb.a) + "/" + std::to_string(pb.r) + "/" +
                        std::to_string(pb.g) + "/" + std::to_string(pb.b);
                return false;
            }
        }
    return true;
}

// The same settings for every kind: a threshold, colours for every part,
// holds that hold for 60 ms and then fall, and markers at the second hold.
void Configure(GLevelMeterBar& meter) {
    meter.SetThreshold(0.7f);
    meter.SetLevelColor(GRGB(255, 20, 90, 200));
    meter.SetLevelColor2(GRGB(255, 210, 40, 10));
    meter.SetLevelColor3(GRGB(255, 250, 250, 0));
    meter.SetLevelColor4(GRGB(200, 0, 0, 0));
    meter.SetShowHold(true);
    meter.SetShowHold2(1, true);
    meter.SetHoldActive(true);
    meter.SetHold2Active(true);
    meter.SetHoldTime(60);
    meter.SetHold2Time(60);
    meter.SetHoldFallRate(400.0f);
    meter.SetHold2FallRate(250.0f);
    meter.SetHold2Width(1, 2.0f);
}

struct Kind {
    const char* name;
    bool opaqueBackground;
    std::function<GLevelMeterBar*(GView* root, const GView::TInfo& info, long width, long height)> make;
    long width, height;
    // Whether its ticks may redraw bands; the others are redrawn whole.
    bool bands;
    // Where it lies in the 120 x 80 editor; past the edge, the screen cuts it.
    long x = kX, y = kY;
    // Settings over the shared ones, such as colours of its own.
    void (*adjust)(GLevelMeterBar&) = nullptr;
};

// Colours that blend with what lies under them (a weight just short of the
// whole and one near half): a pixel they cover must still have had its
// background put back.
constexpr GRGB kAlmostOpaque(254, 20, 90, 200), kHalfSeen(128, 210, 40, 10);

// A level's four colours made wholly transparent (another red, green and
// blue than any set, so that the setters store them).
void ClearColours(GLevelMeterBar& meter, long level) {
    const GRGB clear(0, 9, 9, 9);
    meter.SetLevelColor(level, clear);
    meter.SetLevelColor2(level, clear);
    meter.SetLevelColor3(level, clear);
    meter.SetLevelColor4(level, clear);
}

// Both levels' colours transparent and level 0's marker shown: an image
// meter shows its picture alone.
void PictureOnly(GLevelMeterBar& meter) {
    ClearColours(meter, 0);
    ClearColours(meter, 1);
    meter.SetShowHold2(0, true);
}

// Level 0's marker, 2 wide, falls far faster than its hold.
void MarkerFallsFast(GLevelMeterBar& meter) {
    meter.SetHold2Width(0, 2.0f);
    meter.SetHoldFallRate(0, 20.0f);
    meter.SetHold2FallRate(0, 3000.0f);
}

template <typename Meter>
Meter* WithPicture(Meter* meter, long width, long height, bool opaque = true) {
    meter->SetImage(GLevelMeterImageBar::kBarImage, Pattern(width, height, 5, opaque), 0);
    return meter;
}

GLevelMeterBar* VerticalBar(GView* parent, const GView::TInfo& info, long, long) {
    return new GLevelMeterBar(parent, info, 2, 0, true, 0);
}
GLevelMeterBar* HorizontalBar(GView* parent, const GView::TInfo& info, long, long) {
    return new GLevelMeterBar(parent, info, 2, 0, false, 0);
}
GLevelMeterBar* VerticalImageBar(GView* parent, const GView::TInfo& info, long width, long height) {
    return WithPicture(new GLevelMeterImageBar(parent, info, 2, 0, true, 0), width, height);
}
GLevelMeterBar* HorizontalImageBar(GView* parent, const GView::TInfo& info, long width, long height) {
    return WithPicture(new GLevelMeterImageBar(parent, info, 2, 0, false, 0), width, height);
}

const Kind kKinds[] = {
    {"vertical bar", true, [](GView* p, const GView::TInfo& i, long, long) {
         return new GLevelMeterBar(p, i, 2, 0, true, 0);
     }, 7, 61, true},
    {"horizontal bar", true, [](GView* p, const GView::TInfo& i, long, long) {
         return new GLevelMeterBar(p, i, 2, 0, false, 0);
     }, 83, 9, true},
    {"reversed vertical bar", true, [](GView* p, const GView::TInfo& i, long, long) {
         auto* meter = new GLevelMeterBar(p, i, 2, 0, true, 0);
         meter->SetReversed(true);
         return meter;
     }, 7, 61, true},
    {"reversed horizontal bar", true, [](GView* p, const GView::TInfo& i, long, long) {
         auto* meter = new GLevelMeterBar(p, i, 2, 0, false, 0);
         meter->SetReversed(true);
         return meter;
     }, 83, 9, true},
    {"highlighted vertical bar", true, [](GView* p, const GView::TInfo& i, long, long) {
         auto* meter = new GLevelMeterBar(p, i, 2, 0, true, 0);
         meter->SetLevelHighlight(0, 60);
         return meter;
     }, 9, 61, true},
    {"highlighted horizontal bar in a meter rectangle", true, [](GView* p, const GView::TInfo& i, long, long) {
         auto* meter = new GLevelMeterBar(p, i, 2, 0, false, 0);
         meter->SetLevelHighlight(0, 60);
         meter->SetMeterRect(3, 1, 80, 10);
         return meter;
     }, 83, 11, true},
    {"bar over a translucent background", false, [](GView* p, const GView::TInfo& i, long, long) {
         return new GLevelMeterBar(p, i, 2, 0, true, 0);
     }, 7, 61, true},
    {"horizontal image bar", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         return WithPicture(new GLevelMeterImageBar(p, i, 2, 0, false, 0), w, h);
     }, 83, 9, true},
    {"image bar over a translucent background", false, [](GView* p, const GView::TInfo& i, long w, long h) {
         return WithPicture(new GLevelMeterImageBar(p, i, 2, 0, false, 0), w, h);
     }, 83, 9, true},
    {"vertical image bar, highlighted", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = WithPicture(new GLevelMeterImageBar(p, i, 2, 0, true, 0), w, h);
         meter->SetLevelHighlight(0, 80);
         return meter;
     }, 9, 61, true},
    // Rows around the widths the copies and fills take in one move.
    {"vertical bar 3 wide", true, VerticalBar, 3, 61, true},
    {"vertical bar 4 wide", true, VerticalBar, 4, 61, true},
    {"vertical bar 12 wide", true, VerticalBar, 12, 61, true},
    {"vertical bar 16 wide", true, VerticalBar, 16, 61, true},
    {"vertical bar 17 wide", true, VerticalBar, 17, 61, true},
    // A meter the screen cuts is never drawn whole on the screen, so its
    // ticks redraw it whole; they must still cut it where the screen ends.
    {"vertical bar past the right and bottom edges", true, VerticalBar, 9, 61, false, 115, 30},
    {"horizontal bar past the left and top edges", true, HorizontalBar, 83, 9, false, -20, -4},
    {"vertical image bar", true, VerticalImageBar, 9, 61, true},
    {"vertical image bar past the bottom edge", true, VerticalImageBar, 9, 61, false, 40, 30},
    {"horizontal image bar past the right edge", true, HorizontalImageBar, 83, 9, false, 60, 70},
    // Opaque but for one pixel at the bar's start, which shows when the
    // levels fall to zero: the parts without it may be copied, the part
    // with it must be blended.
    {"image bar with one translucent pixel in its picture", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = new GLevelMeterImageBar(p, i, 2, 0, false, 0);
         GRP<GImage> picture = Pattern(w, h, 5, true);
         picture->SetPixel(0, h / 2, GRGB(90, 30, 80, 20), GMode(kModeSrc, 255));
         meter->SetImage(GLevelMeterImageBar::kBarImage, picture, 0);
         return meter;
     }, 83, 9, true},
    {"image bar with a translucent picture", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         return WithPicture(new GLevelMeterImageBar(p, i, 2, 0, false, 0), w, h, false);
     }, 83, 9, true},
    {"image bar whose picture is put in Src", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = new GLevelMeterImageBar(p, i, 2, 0, false, 0);
         GRP<GImage> picture = Pattern(w, h, 5, false);
         picture->SetFillMode(GMode(kModeSrc, 255));
         meter->SetImage(GLevelMeterImageBar::kBarImage, picture, 0);
         return meter;
     }, 83, 9, true},
    {"image bar in a meter rectangle, its second level highlighted", true,
     [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = WithPicture(new GLevelMeterImageBar(p, i, 2, 0, true, 0), w, h);
         meter->SetMeterRect(2, 3, 8, 58);
         meter->SetLevelHighlight(1, 70);
         return meter;
     }, 9, 61, true},
    // Plain and image bars that go straight into the screen image: a hidden
    // level (the image bar still draws it), a meter rectangle off the
    // frame's corner.
    {"vertical bar, its second level hidden", true, [](GView* p, const GView::TInfo& i, long, long) {
         auto* meter = new GLevelMeterBar(p, i, 2, 0, true, 0);
         meter->SetLevelVisible(1, false);
         return meter;
     }, 9, 61, true},
    {"horizontal image bar, its second level hidden", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = WithPicture(new GLevelMeterImageBar(p, i, 2, 0, false, 0), w, h);
         meter->SetLevelVisible(1, false);
         return meter;
     }, 83, 9, true},
    {"horizontal bar in a meter rectangle", true, [](GView* p, const GView::TInfo& i, long, long) {
         auto* meter = new GLevelMeterBar(p, i, 2, 0, false, 0);
         meter->SetMeterRect(3, 1, 80, 10);
         return meter;
     }, 83, 11, true},
    {"vertical image bar in a meter rectangle", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = WithPicture(new GLevelMeterImageBar(p, i, 2, 0, true, 0), w, h);
         meter->SetMeterRect(2, 3, 8, 58);
         return meter;
     }, 9, 61, true},
    // Level parts that blend with what lies under them, or leave part of
    // the band to the background: the background under them must have been
    // put back first.
    {"vertical bar, level 0 almost opaque below the threshold", true, VerticalBar, 7, 61, true, kX, kY,
     [](GLevelMeterBar& m) { m.SetLevelColor(0, kAlmostOpaque); }},
    {"vertical bar, level 1 half seen beyond the threshold", true, VerticalBar, 7, 61, true, kX, kY,
     [](GLevelMeterBar& m) { m.SetLevelColor2(1, kHalfSeen); }},
    {"horizontal bar, both levels translucent", true, HorizontalBar, 83, 9, true, kX, kY,
     [](GLevelMeterBar& m) {
         m.SetLevelColor(kAlmostOpaque);
         m.SetLevelColor2(kHalfSeen);
     }},
    {"reversed vertical bar, level 0 translucent", true, VerticalBar, 7, 61, true, kX, kY,
     [](GLevelMeterBar& m) {
         m.SetReversed(true);
         m.SetLevelColor(0, kHalfSeen);
     }},
    {"reversed horizontal bar, level 1 translucent beyond the threshold", true, HorizontalBar, 83, 9, true, kX, kY,
     [](GLevelMeterBar& m) {
         m.SetReversed(true);
         m.SetLevelColor2(1, kAlmostOpaque);
     }},
    // Level 0's marker alone, above level 1's bar while both rise: two
    // opaque parts with the background between them, in the band.
    {"vertical bar, level 0's marker alone above level 1's bar", true, VerticalBar, 7, 61, true, kX, kY,
     [](GLevelMeterBar& m) {
         m.SetShowHold(0, false);
         m.SetShowHold2(0, true);
     }},
    {"vertical bar in a meter rectangle", true, VerticalBar, 9, 61, true, kX, kY,
     [](GLevelMeterBar& m) { m.SetMeterRect(2, 3, 8, 58); }},
    {"vertical bar in a meter rectangle as wide as the frame", true, VerticalBar, 9, 61, true, kX, kY,
     [](GLevelMeterBar& m) { m.SetMeterRect(0, 4, 9, 57); }},
    {"vertical image bar with a translucent picture", true,
     [](GView* p, const GView::TInfo& i, long w, long h) {
         return WithPicture(new GLevelMeterImageBar(p, i, 2, 0, true, 0), w, h, false);
     }, 9, 61, true},
    {"reversed horizontal image bar", true, HorizontalImageBar, 83, 9, true, kX, kY,
     [](GLevelMeterBar& m) { m.SetReversed(true); }},
    {"reversed vertical image bar, level 0's colours translucent", true, VerticalImageBar, 9, 61, true, kX, kY,
     [](GLevelMeterBar& m) {
         m.SetReversed(true);
         m.SetLevelColor(0, kHalfSeen);
     }},
    {"horizontal image bar with opaque colours of level 0 over its picture", true, HorizontalImageBar, 83, 9, true,
     kX, kY, [](GLevelMeterBar& m) { m.SetLevelColor(0, GRGB(255, 90, 10, 60)); }},
    // Level 0's own marker over the picture alone, as an image meter starts
    // (every colour part wholly transparent, or the parts would hide the
    // picture): it sits on the hold while the levels rise, side by side
    // with the revealed bar, and falls into the bar when its hold falls
    // faster. Translucent pixels there must still be blended, once.
    {"horizontal image bar, level 0's marker shown", true, HorizontalImageBar, 83, 9, true, kX, kY, PictureOnly},
    {"vertical image bar, level 0's marker 3 wide", true, VerticalImageBar, 9, 61, true, kX, kY,
     [](GLevelMeterBar& m) {
         PictureOnly(m);
         m.SetHold2Width(0, 3.0f);
     }},
    {"reversed horizontal image bar, level 0's marker shown", true, HorizontalImageBar, 83, 9, true, kX, kY,
     [](GLevelMeterBar& m) {
         m.SetReversed(true);
         PictureOnly(m);
     }},
    {"image bar with a translucent picture, level 0's marker shown", true,
     [](GView* p, const GView::TInfo& i, long w, long h) {
         return WithPicture(new GLevelMeterImageBar(p, i, 2, 0, false, 0), w, h, false);
     }, 83, 9, true, kX, kY, PictureOnly},
    // The second tick's level 0.6 puts the hold at column 49 (83 x 0.6 =
    // 49.8): the bar ends before it, the marker covers it.
    {"image bar opaque but for one pixel under level 0's marker", true,
     [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = new GLevelMeterImageBar(p, i, 2, 0, false, 0);
         GRP<GImage> picture = Pattern(w, h, 5, true);
         picture->SetPixel(49, h / 2, GRGB(90, 30, 80, 20), GMode(kModeSrc, 255));
         meter->SetImage(GLevelMeterImageBar::kBarImage, picture, 0);
         return meter;
     }, 83, 9, true, kX, kY, PictureOnly},
    {"image bar whose level 0's marker falls into its bar", true, HorizontalImageBar, 83, 9, true, kX, kY,
     [](GLevelMeterBar& m) {
         PictureOnly(m);
         MarkerFallsFast(m);
     }},
    {"translucent image bar whose level 0's marker falls into its bar", true,
     [](GView* p, const GView::TInfo& i, long w, long h) {
         return WithPicture(new GLevelMeterImageBar(p, i, 2, 0, false, 0), w, h, false);
     }, 83, 9, true, kX, kY, [](GLevelMeterBar& m) {
         PictureOnly(m);
         MarkerFallsFast(m);
     }},
    {"image bar whose opaque picture is blended at half weight", true,
     [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = new GLevelMeterImageBar(p, i, 2, 0, false, 0);
         GRP<GImage> picture = Pattern(w, h, 5, true);
         picture->SetFillMode(GMode(kModeSrcOver, 128));
         meter->SetImage(GLevelMeterImageBar::kBarImage, picture, 0);
         return meter;
     }, 83, 9, true, kX, kY, PictureOnly},
    // Colour parts that show beside ones that change no pixel: the levels
    // must still be drawn.
    {"image bar, level 0's colours transparent and level 1's shown", true, HorizontalImageBar, 83, 9, true, kX, kY,
     [](GLevelMeterBar& m) {
         m.SetShowHold2(0, true);
         ClearColours(m, 0);
     }},
    {"image bar showing no colour but level 0's marker beyond the threshold", true, HorizontalImageBar, 83, 9, true,
     kX, kY, [](GLevelMeterBar& m) {
         PictureOnly(m);
         m.SetLevelColor4(0, GRGB(255, 0, 200, 0));
     }},
    // Colour parts wholly transparent, as an image meter's start: none of
    // the levels places a part, or only the second one does.
    {"horizontal image bar with wholly transparent colour parts", true, HorizontalImageBar, 83, 9, true, kX, kY,
     [](GLevelMeterBar& m) {
         ClearColours(m, 0);
         ClearColours(m, 1);
     }},
    {"vertical image bar whose second level alone shows its colours", true, VerticalImageBar, 9, 61, true, kX, kY,
     [](GLevelMeterBar& m) {
         ClearColours(m, 0);
         ClearColours(m, 1);
         m.SetLevelColor(1, GRGB(255, 90, 10, 60));
         m.SetLevelColor2(1, kHalfSeen);
         m.SetLevelColor3(1, GRGB(255, 250, 250, 0));
     }},
    {"gradient bar", true, [](GView* p, const GView::TInfo& i, long, long) {
         return new GLevelMeterGradientBar(p, i, 2, 0, true, 0);
     }, 9, 61, true},
    {"line bar", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = WithPicture(new GLevelMeterLineBar(p, i, 2, 0, true, 1), w, h);
         meter->SetValueRange(0, 0, 1, 0);
         meter->line.SetColor(GRGB(255, 250, 0, 250));
         meter->line.SetWidth(1);
         meter->lineValue = 0.5f;
         meter->SetValue(1, false, false, false, 0, 0);
         return meter;
     }, 9, 61, false},
    {"fill bar", true, [](GView* p, const GView::TInfo& i, long w, long h) {
         auto* meter = WithPicture(new GLevelMeterFillBar(p, i, 2, 0, true), w, h);
         meter->fill.SetColor(GRGB(255, 255, 0, 0));
         meter->fillRect = GView::Rect(kX, kY + 20, kX + 4, kY + 24);
         meter->showFill = true;
         return meter;
     }, 9, 61, false},
    {"multi bar", true, [](GView* p, const GView::TInfo& i, long, long) {
         return new GLevelMeterMultiBar(p, i, 2, 0, true, 0);
     }, 13, 61, false},
};

struct TickedEditor {
    Editor editor{120, 80};
    GLevelMeterBar* meter;
    explicit TickedEditor(const Kind& kind) {
        new CPatternView(&editor.root, {0, 0, 120, 80}, kind.opaqueBackground);
        meter = kind.make(&editor.root, Info(5, kind.x, kind.y, kind.width, kind.height), kind.width, kind.height);
        Configure(*meter);
        if (kind.adjust) kind.adjust(*meter);
        editor.Open();
        DrawAfresh();
    }
    // The whole editor drawn again, as after views were added to it.
    void DrawAfresh() {
        editor.root.RedrawAll();
        editor.root.RunUpdate();
    }
};

// A change made to a scene between ticks, named for the test's trace.
template <class Scene>
struct TSceneChange {
    const char* name;
    std::function<void(Scene&)> change;
};

// One tick: new values for both levels, or the clock moving on so that
// holds fall.
struct Tick {
    float level0, level1;  // below 0: unchanged
    int advanceMs;
};

const Tick kTicks[] = {
    {0.5f, 0.4f, 0},    {0.6f, 0.45f, 0},  // up a little: the bands are narrow
    {0.9f, 0.8f, 0},                       // past the threshold
    {1.0f, 1.0f, 0},                       // to the top
    {0.3f, 0.2f, 0},                       // down: the holds stay up
    {-1, -1, 30},       {-1, -1, 30},  {-1, -1, 30}, {-1, -1, 30}, {-1, -1, 30},  // and fall
    {0.0f, 0.0f, 0},    {-1, -1, 30},  {-1, -1, 30}, {-1, -1, 30}, {-1, -1, 30}, {-1, -1, 30},
    {-1, -1, 30},       {-1, -1, 30},                                           // to zero
    {0.75f, 0.1f, 0},   {0.05f, 0.95f, 0}, {0.05f, 0.95f, 0},                   // far apart, then no change
    {0.66f, 0.74f, 0},  {0.74f, 0.66f, 0}, {0.5f, 0.72f, 0},                    // crossing at the threshold
    {0.9f, 0.2f, 0},    {-1, -1, 70},      {0.92f, 0.21f, 0},                   // one grows as the other falls
};

TEST(LevelMeterBandTick, EveryTickShowsWhatAFullRedrawShows) {
    SteppedClock clock;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TickedEditor ticked(kind), reference(kind);
        // The part of the meter on the screen: a whole redraw covers just that.
        Rect frame;
        ASSERT_TRUE(Rect::Intersect(frame, ticked.meter->GetFrame(), ticked.editor.root.GetFrame()));
        bool drewABand = false;
        for (size_t t = 0; t < std::size(kTicks); ++t) {
            SCOPED_TRACE("tick " + std::to_string(t));
            const Tick& tick = kTicks[t];
            for (GLevelMeterBar* meter : {ticked.meter, reference.meter}) {
                if (tick.level0 >= 0) meter->SetLevel(0, tick.level0, true);
                if (tick.level1 >= 0) meter->SetLevel(1, tick.level1, true);
            }
            if (tick.advanceMs > 0) clock.Advance(tick.advanceMs);
            ticked.editor.root.RunUpdate();
            for (const Rect& area : ticked.editor.root.GetLastUpdateRects()) {
                EXPECT_TRUE(area.left >= frame.left && area.top >= frame.top && area.right <= frame.right &&
                            area.bottom <= frame.bottom)
                    << "a tick draws inside the meter";
                if (area != frame) drewABand = true;
            }
            GRP<GImage> expected = reference.editor.root.RenderToImage(kPixelFormatARGB);
            ASSERT_TRUE(expected);
            std::string where;
            ASSERT_TRUE(SamePixels(*ticked.editor.root.GetScreenImage(), *expected, where)) << where;
        }
        EXPECT_EQ(drewABand, kind.bands);
    }
}

// The straight drawing finds a pixel's address from the image's row 0 and
// the step to the next row down. The root's screen image is stored bottom
// up; an image stored top down must receive the same pixels from every kind
// that draws straight, meters the screen cuts included, and the drawing
// must change some.
TEST(LevelMeterBandTick, StraightDrawingPutsTheSamePixelsIntoImagesStoredEitherWay) {
    SteppedClock clock;
    int drawnStraight = 0;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TickedEditor ticked(kind);
        GLevelMeterBar& meter = *ticked.meter;
        // Level 0 past the threshold, level 1 below it, both holds and markers up.
        meter.SetLevel(0, 0.9f, true);
        meter.SetLevel(1, 0.45f, true);
        const GRP<GImage>& screen = ticked.editor.root.GetScreenImage();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->RowsBottomUp());
        const GRP<GImage> before = TopDownCopy(*screen);
        GRP<GImage> topDown = TopDownCopy(*screen);
        ASSERT_FALSE(topDown->RowsBottomUp());
        const GView::Point origin{0, 0};
        const Rect clip = meter.GetFrame();
        if (!meter.DrawAloneIntoImage(topDown, origin, clip)) continue;
        ASSERT_TRUE(meter.DrawAloneIntoImage(screen, origin, clip));
        ++drawnStraight;
        bool changed = false;
        for (long y = 0; y < screen->GetHeight(); ++y)
            for (long x = 0; x < screen->GetWidth(); ++x) {
                GRGB bottomUpPixel, topDownPixel, old;
                ASSERT_TRUE(screen->GetPixel(x, y, bottomUpPixel) && topDown->GetPixel(x, y, topDownPixel) &&
                            before->GetPixel(x, y, old));
                ASSERT_EQ(topDownPixel, bottomUpPixel) << x << "," << y;
                changed = changed || !(bottomUpPixel == old);
            }
        EXPECT_TRUE(changed);
    }
    EXPECT_GT(drawnStraight, 0);
}

// The ticked editor's screen against a whole redraw of the reference.
void ExpectSameAsWholeRedraw(TickedEditor& ticked, TickedEditor& reference) {
    GRP<GImage> expected = reference.editor.root.RenderToImage(kPixelFormatARGB);
    ASSERT_TRUE(expected);
    std::string where;
    EXPECT_TRUE(SamePixels(*ticked.editor.root.GetScreenImage(), *expected, where)) << where;
}

// A meter works out what a tick moved when the update comes, not when a
// level moves: a setting changed in between (setters do not redraw) must
// not leave the old setting showing outside the bands, then or at the
// ticks after.
TEST(LevelMeterBandTick, ASettingChangedAfterALevelMovedShowsWhole) {
    SteppedClock clock;
    const std::function<void(GLevelMeterBar&)> changes[] = {
        [](GLevelMeterBar& m) { m.SetLevelColor(GRGB(255, 0, 200, 40)); },
        [](GLevelMeterBar& m) { m.SetThreshold(0.2f); },
        [](GLevelMeterBar& m) { m.SetLevelHighlight(0, 90); },
        [](GLevelMeterBar& m) { m.SetShowHold2(1, false); },
        [](GLevelMeterBar& m) { m.SetRange(-0.25f, 1.5f); },
        // An empty range puts every end at the zero end of the scale.
        [](GLevelMeterBar& m) { m.SetRange(0.5f, 0.5f); },
        [](GLevelMeterBar& m) { m.SetReversed(true); },
        [](GLevelMeterBar& m) {
            const GView::Rect r = m.GetMeterRect();
            m.SetMeterRect(r.left + 1, r.top + 2, r.right - 2, r.bottom - 1);
        },
    };
    for (const Kind& kind : kKinds) {
        if (!kind.bands) continue;
        SCOPED_TRACE(kind.name);
        for (size_t c = 0; c < std::size(changes); ++c) {
            SCOPED_TRACE("change " + std::to_string(c));
            TickedEditor ticked(kind), reference(kind);
            for (GLevelMeterBar* meter : {ticked.meter, reference.meter}) {
                meter->SetLevel(0, 0.5f, true);
                meter->SetLevel(1, 0.4f, true);
            }
            ticked.editor.root.RunUpdate();
            for (GLevelMeterBar* meter : {ticked.meter, reference.meter}) {
                meter->SetLevel(0, 0.55f, true);
                changes[c](*meter);
            }
            ticked.editor.root.RunUpdate();
            ExpectSameAsWholeRedraw(ticked, reference);
            // And the ticks after it, drawn over the new settings.
            for (const float level : {0.3f, 0.8f}) {
                for (GLevelMeterBar* meter : {ticked.meter, reference.meter}) meter->SetLevel(0, level, true);
                ticked.editor.root.RunUpdate();
                ExpectSameAsWholeRedraw(ticked, reference);
            }
        }
    }
}

// Both levels of a meter move in one tick; between the two moves the
// meter's pending redraw is disturbed. The second move must still leave the
// meter marked for the band, with its root's update pending, so that the
// update draws what a whole redraw shows.
TEST(LevelMeterBandTick, ASecondLevelMovingAfterTheFirstWasDisturbedStillShows) {
    SteppedClock clock;
    const struct {
        const char* name;
        std::function<void(TickedEditor&)> between;
    } disturbances[] = {
        {"the root's pending update dropped", [](TickedEditor& e) { e.editor.root.ClearUpdatePending(); }},
        {"the meter invalidated whole", [](TickedEditor& e) { e.meter->Invalidate(); }},
        {"the meter's dirty mark cleared", [](TickedEditor& e) { e.meter->InvalidateRect(GView::Rect(), false); }},
    };
    for (const Kind& kind : kKinds) {
        if (!kind.bands) continue;
        SCOPED_TRACE(kind.name);
        for (const auto& disturbance : disturbances) {
            SCOPED_TRACE(disturbance.name);
            TickedEditor ticked(kind), reference(kind);
            for (const auto& [level0, level1] : {std::pair{0.6f, 0.5f}, std::pair{0.2f, 0.9f}}) {
                for (TickedEditor* e : {&ticked, &reference}) {
                    e->meter->SetLevel(0, level0, true);
                    if (e == &ticked) disturbance.between(*e);
                    e->meter->SetLevel(1, level1, true);
                }
                ticked.editor.root.RunUpdate();
                ExpectSameAsWholeRedraw(ticked, reference);
            }
        }
    }
}

// Two ticks, then `change` made to both editors and the ticked one updated
// (with `wholeRedraw`, the whole editor drawn afresh, so that no update
// gathers the views near the meters in between), then two more ticks, each
// compared with a whole redraw of the reference.
template <class Scene>
void TickAroundChange(Scene& ticked, Scene& reference, const std::function<void(Scene&)>& change,
                      bool wholeRedraw) {
    for (const float level : {0.9f, 0.2f}) {
        for (Scene* e : {&ticked, &reference}) e->meter->SetLevel(0, level, true);
        ticked.editor.root.RunUpdate();
    }
    for (Scene* e : {&ticked, &reference}) change(*e);
    if (wholeRedraw) ticked.editor.root.Invalidate();
    ticked.editor.root.RunUpdate();
    if (wholeRedraw) ExpectSameAsWholeRedraw(ticked, reference);
    for (const float level : {0.8f, 0.1f}) {
        for (Scene* e : {&ticked, &reference}) e->meter->SetLevel(0, level, true);
        ticked.editor.root.RunUpdate();
        ExpectSameAsWholeRedraw(ticked, reference);
    }
}

// A view drawn after the meters and over one of them keeps that meter from
// being drawn alone; the other meters of the same tick still are.
TEST(LevelMeterBandTick, AViewOverAMeterStaysOnTop) {
    SteppedClock clock;
    const Kind& kind = kKinds[0];
    struct TwoMeters : TickedEditor {
        GLevelMeterBar* second;
        explicit TwoMeters(const Kind& k) : TickedEditor(k) {
            second = k.make(&editor.root, Info(6, 60, kY, k.width, k.height), k.width, k.height);
            Configure(*second);
            // Drawn after both meters, over part of the first only.
            new CPatternView(&editor.root, {kX + 2, kY + 20, kX + 30, kY + 40}, true);
            DrawAfresh();
        }
    };
    TwoMeters ticked(kind), reference(kind);
    for (const float level : {0.9f, 0.2f, 0.6f}) {
        SCOPED_TRACE(level);
        for (TwoMeters* e : {&ticked, &reference}) {
            e->meter->SetLevel(0, level, true);
            e->second->SetLevel(0, level, true);
        }
        ticked.editor.root.RunUpdate();
        ExpectSameAsWholeRedraw(ticked, reference);
    }
}

// What lies over a meter may change between ticks. A meter found with
// nothing over it at one tick must be asked again once a view over it is
// shown, brought in front of it, moved onto it or made there, though the
// views that meet the meter are otherwise the same ones at the same places.
TEST(LevelMeterBandTick, AViewThatComesOverAMeterBetweenTicksStaysOnTop) {
    SteppedClock clock;
    const Kind& kind = kKinds[0];
    // Inside the meter's frame, so that the views meeting the dirty meter
    // are the ones meeting the view's own redraw.
    const Rect over(kX + 1, kY + 20, kX + 6, kY + 40);
    struct Scene : TickedEditor {
        CPatternView *hidden, *beneath, *aside;
        explicit Scene(const Kind& k, const Rect& over) : TickedEditor(k) {
            beneath = new CPatternView(&editor.root, over, true);
            meter->BringToFront();
            hidden = new CPatternView(&editor.root, over, true);
            hidden->Hide(false);
            aside = new CPatternView(&editor.root, {70, 50, 75, 70}, true);
            DrawAfresh();
        }
    };
    const TSceneChange<Scene> changes[] = {
        {"shown", [](Scene& s) { s.hidden->Show(true); }},
        {"brought to the front",
         [](Scene& s) {
             s.beneath->BringToFront();
             s.beneath->Invalidate();
         }},
        {"moved onto it", [&](Scene& s) { s.aside->MoveTo({over.left, over.top}, true); }},
        {"made over it", [&](Scene& s) { (new CPatternView(&s.editor.root, over, true))->Invalidate(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Scene ticked(kind, over), reference(kind, over);
        TickAroundChange(ticked, reference, change.change, false);
    }
}

// The root keeps the views that meet a tick's dirty meters from one update
// to the next while nothing it found them from has changed. A view that
// comes over a meter while no update gathers them (the whole editor drawn
// afresh instead), so that the next tick's dirty meters are the last
// tick's, must still keep the meter from being drawn alone: moved onto it,
// grown over it, shown, or shown with its parent.
TEST(LevelMeterBandTick, AViewThatComesOverAMeterWhileTheEditorIsRedrawnWholeStaysOnTop) {
    SteppedClock clock;
    const Kind& kind = kKinds[0];
    const Rect over(kX + 1, kY + 20, kX + 6, kY + 40);
    struct Scene : TickedEditor {
        CPatternView *hidden, *aside, *beside, *child;
        GView* hiddenParent;
        Scene(const Kind& k, const Rect& over) : TickedEditor(k) {
            hidden = new CPatternView(&editor.root, over, true);
            hidden->Hide(false);
            aside = new CPatternView(&editor.root, {70, 50, 75, 70}, true);
            // Left of the meter, up to its left edge.
            beside = new CPatternView(&editor.root, {over.left - 9, over.top, float(kX), over.bottom}, true);
            hiddenParent = new GView(&editor.root, 97, over);
            child = new CPatternView(hiddenParent, over, true);
            hiddenParent->Hide(false);
            DrawAfresh();
        }
    };
    const TSceneChange<Scene> changes[] = {
        {"moved onto it", [&](Scene& s) { s.aside->MoveTo({over.left, over.top}, false); }},
        {"grown over it",
         [](Scene& s) {
             const Rect& from = s.beside->GetFrame();
             s.beside->SetFrame({from.left, from.top, from.right + 4, from.bottom}, false);
         }},
        {"shown", [](Scene& s) { s.hidden->Show(false); }},
        {"shown with its parent", [](Scene& s) { s.hiddenParent->Show(false); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Scene ticked(kind, over), reference(kind, over);
        TickAroundChange(ticked, reference, change.change, true);
    }
}

}  // namespace
