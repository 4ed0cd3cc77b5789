// The image port fills whole rows at once for plain colours in the Normal and
// SrcOver modes, and for Src into the alpha channel alone. Every drawing here goes once through that port and once
// through one that refuses every span, so that each pixel takes the blend
// modes' pixel path, and the two images must agree in every byte.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/images/top_down_copy.h"
#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/image_port.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/drawing/span_rows.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"

namespace {

using PointF = GGeoPoint<float>;
constexpr long kWidth = 53, kHeight = 37;  // odd sizes, so rows end in part blocks

// Takes the pixel path for everything, as a port without spans would.
class PixelByPixelPort : public GImagePort {
public:
    using GImagePort::GImagePort;
    bool PutFillSpan(long, long, long, const GRGB&) override { return false; }
    bool PutLineSpan(long, long, long, const GRGB&) override { return false; }
    bool GetSpanRows(bool, GSpanRows&) const override { return false; }
};

// The ordinary image port, counting the spans it filled at once and the
// times it handed its rows to the rasteriser.
class CountingPort : public GImagePort {
public:
    using GImagePort::GImagePort;
    bool GetSpanRows(bool line, GSpanRows& rows) const override {
        const bool handed = GImagePort::GetSpanRows(line, rows);
        spans += handed ? 1 : 0;
        return handed;
    }
    bool PutFillSpan(long x, long y, long count, const GRGB& colour) override {
        const bool done = GImagePort::PutFillSpan(x, y, count, colour);
        spans += done ? 1 : 0;
        return done;
    }
    bool PutLineSpan(long x, long y, long count, const GRGB& colour) override {
        const bool done = GImagePort::PutLineSpan(x, y, count, colour);
        spans += done ? 1 : 0;
        return done;
    }
    mutable int spans = 0;
};

// A background with every alpha and colour byte varying, so that a blend
// that reads the wrong pixel or keeps the wrong byte shows.
GRP<GImage> Background(int32_t format) {
    GRP<GImage> image = GImage::CreateBlank(kWidth, kHeight, format);
    for (long y = 0; y < kHeight; ++y)
        for (long x = 0; x < kWidth; ++x) {
            const auto v = [&](long k) { return static_cast<uint8_t>((x * 7 + y * 13 + k * 61) % 256); };
            image->SetPixel(x, y, GRGB(v(0), v(1), v(2), v(3)), GMode(kModeSrc, kChannelsAll, 255));
        }
    return image;
}

std::vector<uint8_t> Bytes(const GImage& image) {
    const long rowBytes = image.GetWidth() * (image.GetFormat() == kPixelFormatARGB ? 4 : 1);
    std::vector<uint8_t> out;
    for (long y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = image.GetPtr(0, y);
        out.insert(out.end(), row, row + rowBytes);
    }
    return out;
}

class Polygon : public GDrawable {
public:
    std::vector<PointF> outline;
    bool DrawContents(GDrawablePort*) override {
        GRasterizer r;
        SetRasterizer(&r);
        if (r.Begin(this)) {
            for (size_t i = 0; i < outline.size(); ++i) AddEdge(outline[i], outline[(i + 1) % outline.size()]);
            r.RenderFill(this);
        }
        SetRasterizer(nullptr);
        return true;
    }
    void ComputeBounds() override { SetLocalBounds({0, 0, kWidth, kHeight}); }
};

std::vector<PointF> Circle(float cx, float cy, float r, int n) {
    std::vector<PointF> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        out.push_back({cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
    }
    return out;
}

struct SpanCase {
    std::string name;
    std::function<void(GPort&)> draw;
    bool fast;  // whether the image port should take spans for it
    bool leavesImage = false;  // draws nothing visible, by the blend's rounding
};

const GRGB kOpaque(255, 200, 40, 90), kTranslucent(128, 10, 220, 160), kClearWhite(0, 255, 255, 255);

std::vector<SpanCase> Cases() {
    return {
        {"opaque rectangle inside", [](GPort& p) { p.GIFill::SetColor(kOpaque); p.FillRect({3, 4, 40, 30}); }, true},
        {"translucent rectangle", [](GPort& p) { p.GIFill::SetColor(kTranslucent); p.FillRect({1, 1, 50, 35}); },
         true},
        {"clear colour",
         [](GPort& p) { p.GIFill::SetColor(kClearWhite); p.FillRect({0, 0, kWidth, kHeight}); }, true, true},
        {"opaque colour at part opacity",
         [](GPort& p) {
             p.GIFill::SetColor(kOpaque);
             p.GIFill::SetMode(GMode(kModeNormal, kChannelsAll, 77));
             p.FillRect({2, 2, 45, 20});
         },
         true},
        {"zero opacity", [](GPort& p) {
             p.GIFill::SetColor(kOpaque);
             p.GIFill::SetOpacity(0);
             p.FillRect({2, 2, 45, 20});
         }, true, true},
        {"rectangle hanging over every edge",
         [](GPort& p) { p.GIFill::SetColor(kTranslucent); p.FillRect({-9, -5, kWidth + 7, kHeight + 3}); }, true},
        {"origin and fractional clip",
         [](GPort& p) {
             p.SetOrigin({5, -3});
             p.SetClipRect({4.5f, 2.25f, 31.75f, 29.5f});
             p.GIFill::SetColor(kOpaque);
             p.FillRect({-20, -20, 60, 60});
             p.GIFill::SetColor(kTranslucent);
             p.FillHLine(40, -10, 10);  // reversed ends
         },
         true},
        {"spans of one pixel and of none",
         [](GPort& p) {
             p.GIFill::SetColor(kTranslucent);
             p.FillHLine(7, 7, 3);
             p.FillHLine(kWidth - 1, kWidth + 5, 4);
             p.FillHLine(-6, -1, 5);
             p.FillHLine(3, 9, -1);
             p.FillHLine(3, 9, kHeight);
         },
         true},
        {"shaded lines at opacity 200",
         [](GPort& p) {
             p.DrawHLineLightDark(-3, 60, 5);
             p.DrawHLineDarkLight(10, 20, 30);
         },
         true},
        {"plain lines and frames",
         [](GPort& p) {
             p.GILine::SetColor(kTranslucent);
             p.DrawLine(-4, 6, 70, 6, false);
             p.DrawLine(48, 9, 2, 9, false);  // leftward
             p.GILine::SetColor(kOpaque);
             p.FrameRect({4, 12, 45, 33});
             p.DrawLine(3, 2, 30, 25, false);  // slanted: pixel by pixel
         },
         true},
        {"rasterised disc",
         [](GPort& p) {
             Polygon disc;
             disc.outline = Circle(26.3f, 18.6f, 15.2f, 48);
             disc.GIFill::SetColor(kTranslucent);
             p.GIFill::SetColor(kTranslucent);
             disc.DrawInPort(&p);
             Polygon edge;
             edge.outline = Circle(50.5f, 2.25f, 12, 32);  // reaches past the image
             edge.GIFill::SetColor(kOpaque);
             p.GIFill::SetColor(kOpaque);
             edge.DrawInPort(&p);
         },
         true},
        {"alpha channel alone, as a knob clears its arc",
         [](GPort& p) {
             Polygon pie;
             pie.outline = {{26, 18}, {70, -10}, {70, 50}, {10, 50}};  // reaches past the image
             for (const GMode& mode : {GMode(kModeSrc, kChannelsAlpha, 255), GMode(kModeSrc, kChannelsAlpha, 90)}) {
                 pie.GIFill::SetColor(mode.opacity == 255 ? GRGB(0, 0, 0, 255) : kTranslucent);
                 pie.GIFill::SetMode(mode);
                 p.GIFill::SetMode(mode);
                 pie.DrawInPort(&p);
                 pie.outline = Circle(20.5f, 20.25f, 9.5f, 24);
             }
         },
         true},
        {"rectangles into the alpha channel alone",
         [](GPort& p) {
             p.GIFill::SetMode(GMode(kModeSrc, kChannelsAlpha, 255));
             p.GIFill::SetColor(kTranslucent);
             p.FillRect({3, 2, 30, 20});
             p.GIFill::SetMode(GMode(kModeSrc, kChannelsAlpha, 90));
             p.GIFill::SetColor(kOpaque);
             p.FillRect({20, 10, 50, 35});
         },
         true},
        {"rasterised disc through an origin, partly off the image",
         [](GPort& p) {
             p.SetOrigin({-7, 4});
             Polygon disc;
             disc.outline = Circle(30.4f, 25.7f, 16.1f, 40);  // reaches past the bottom right
             disc.GIFill::SetColor(kTranslucent);
             p.GIFill::SetColor(kTranslucent);
             disc.DrawInPort(&p);
         },
         true},
        {"tall bars into the alpha channel alone",
         [](GPort& p) {
             for (const GMode& mode : {GMode(kModeSrc, kChannelsAlpha, 255), GMode(kModeSrc, kChannelsAlpha, 90)}) {
                 p.GIFill::SetColor(mode.opacity == 255 ? GRGB(0, 0, 0, 255) : kTranslucent);
                 p.GIFill::SetMode(mode);
                 p.FillRect({mode.opacity == 255 ? 4.0f : 20.0f, -3, mode.opacity == 255 ? 9.0f : 31.0f, kHeight + 2});
             }
         },
         true},
        {"narrow bars of many rows, clipped at top and bottom",
         [](GPort& p) {
             p.SetOrigin({3, -4});
             p.SetClipRect({0, 1.5f, kWidth, kHeight - 2});
             p.GIFill::SetColor(kOpaque);
             p.FillRect({2, -6, 8, kHeight + 9});
             p.GIFill::SetColor(kTranslucent);
             p.FillRect({12, 0, 13, kHeight});  // one pixel wide
             p.FillRect({30, 20, 22, 30});      // right before left
         },
         true},
        {"rectangle upside down or outside the clip",
         [](GPort& p) {
             p.GIFill::SetColor(kOpaque);
             p.FillRect({3, 20, 40, 10});
             p.SetClipRect({10, 10, 20, 20});
             p.FillRect({25, 2, 40, 30});
         },
         false, true},
        // The rest must fall back to the pixel path and come out the same.
        {"multiply mode",
         [](GPort& p) {
             p.GIFill::SetColor(kTranslucent);
             p.GIFill::SetMode(GMode(kModeMultiply, kChannelsAll, 255));
             p.FillRect({3, 3, 40, 30});
         },
         false},
        {"colour channels only",
         [](GPort& p) {
             p.GIFill::SetColor(kOpaque);
             p.GIFill::SetMode(GMode(kModeNormal, kChannelsColour, 255));
             p.FillRect({3, 3, 40, 30});
         },
         false},
        {"dissolve along a leftward line",
         [](GPort& p) {
             p.GILine::SetColor(kOpaque);
             // Dissolve draws from one shared generator: both ports start it alike.
             const GMode dissolve(kModeDissolve, kChannelsAll, 128);
             dissolve.Begin(GModeRect{});
             p.GILine::SetMode(dissolve);
             p.DrawLine(50, 7, 1, 7, false);
             p.DrawLine(1, 8, 50, 8, false);
         },
         false},
    };
}

TEST(ImagePortSpans, RowsFilledAtOnceMatchThePixelPathByteForByte) {
    for (const SpanCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        GRP<GImage> fastImage = Background(kPixelFormatARGB), slowImage = Background(kPixelFormatARGB);
        CountingPort fast(fastImage);
        PixelByPixelPort slow(slowImage);
        for (GPort* port : {static_cast<GPort*>(&fast), static_cast<GPort*>(&slow)}) {
            port->SetOrigin({0, 0});
            port->SetClipRect({0, 0, kWidth, kHeight});
            c.draw(*port);
        }
        EXPECT_EQ(fast.spans > 0, c.fast) << fast.spans << " spans";
        EXPECT_TRUE(Bytes(*fastImage) == Bytes(*slowImage));
        EXPECT_EQ(Bytes(*fastImage) == Bytes(*Background(kPixelFormatARGB)), c.leavesImage);
    }
}

// Every corner of the weight (opacity x alpha) over long and short rows,
// where the row blend and the pixel blend each take their turn.
TEST(ImagePortSpans, EveryWeightBlendsAsThePixelPath) {
    for (const int alpha : {0, 1, 2, 127, 128, 200, 254, 255}) {
        for (const int opacity : {0, 1, 2, 128, 200, 254, 255}) {
            SCOPED_TRACE("alpha " + std::to_string(alpha) + ", opacity " + std::to_string(opacity));
            GRP<GImage> fastImage = Background(kPixelFormatARGB), slowImage = Background(kPixelFormatARGB);
            CountingPort fast(fastImage);
            PixelByPixelPort slow(slowImage);
            for (GPort* port : {static_cast<GPort*>(&fast), static_cast<GPort*>(&slow)}) {
                port->SetOrigin({0, 0});
                port->SetClipRect({0, 0, kWidth, kHeight});
                port->GIFill::SetColor(GRGB(static_cast<uint8_t>(alpha), 90, 250, 3));
                port->GIFill::SetMode(GMode(alpha % 2 ? kModeNormal : kModeSrcOver, kChannelsAll,
                                            static_cast<uint8_t>(opacity)));
                for (long y = 0; y < kHeight; ++y) port->FillHLine(y % 5, kWidth - 1 - (y * 3) % kWidth, y);
            }
            EXPECT_EQ(fast.spans, kHeight);
            EXPECT_TRUE(Bytes(*fastImage) == Bytes(*slowImage));
        }
    }
}

// Rectangles of many rows go in one call that steps from row to row: every
// width around the four-pixel stores and the blocks of sixteen pixels,
// opaque and blended, on images stored top down and bottom up, clipped at
// the image's edges.
TEST(ImagePortSpans, RectanglesOfEveryWidthMatchThePixelPath) {
    for (const bool bottomUp : {false, true}) {
        for (const GRGB& colour : {kOpaque, kTranslucent}) {
            SCOPED_TRACE(std::string(bottomUp ? "bottom up" : "top down") + (colour.a == 255 ? ", opaque" : ", blended"));
            GRP<GImage> fastImage = Background(kPixelFormatARGB), slowImage = Background(kPixelFormatARGB);
            GRP<GImage> unchanged = Background(kPixelFormatARGB);
            if (!bottomUp) {
                fastImage = TopDownCopy(*fastImage);
                slowImage = TopDownCopy(*slowImage);
            }
            CountingPort fast(fastImage);
            PixelByPixelPort slow(slowImage);
            for (GPort* port : {static_cast<GPort*>(&fast), static_cast<GPort*>(&slow)}) {
                port->SetOrigin({0, 0});
                port->SetClipRect({0, 0, kWidth, kHeight});
                port->GIFill::SetColor(colour);
                for (long width = 1; width <= 37; ++width) {
                    const long x = (width * 11) % (kWidth - 5) - 3;
                    port->FillRect({float(x), float(width % 3 - 2), float(x + width), float(kHeight - width % 4 + 2)});
                }
            }
            EXPECT_GT(fast.spans, 0);
            EXPECT_TRUE(Bytes(*fastImage) == Bytes(*slowImage));
            EXPECT_FALSE(Bytes(*fastImage) == Bytes(*unchanged));
        }
    }
}

TEST(ImagePortSpans, GreyImagesKeepThePixelPath) {
    GRP<GImage> fastImage = Background(kPixelFormatGray), slowImage = Background(kPixelFormatGray);
    CountingPort fast(fastImage);
    PixelByPixelPort slow(slowImage);
    for (GPort* port : {static_cast<GPort*>(&fast), static_cast<GPort*>(&slow)}) {
        port->SetOrigin({0, 0});
        port->SetClipRect({0, 0, kWidth, kHeight});
        port->GIFill::SetColor(kTranslucent);
        port->FillRect({-2, 3, 40, 30});
    }
    EXPECT_EQ(fast.spans, 0);
    EXPECT_TRUE(Bytes(*fastImage) == Bytes(*slowImage));
}

// A port may answer that a colour leaves every pixel alone, so that paths
// skip finding their pixels; the answer must hold for the pixel path, and a
// mode that writes a clear colour (Src) or a grey image must never claim it.
TEST(ImagePortSpans, LeavingPixelsAloneAgreesWithTheBlend) {
    struct Case {
        const char* name;
        int32_t format;
        GMode mode;
        GRGB colour;
        bool alone;
    };
    const Case cases[] = {
        {"clear colour, Normal", kPixelFormatARGB, GMode(kModeNormal, kChannelsAll, 255), kClearWhite, true},
        {"clear colour, SrcOver", kPixelFormatARGB, GMode(kModeSrcOver, kChannelsAll, 255), kClearWhite, true},
        {"opaque colour at opacity 0", kPixelFormatARGB, GMode(kModeNormal, kChannelsAll, 0), kOpaque, true},
        {"alpha 1 at full opacity", kPixelFormatARGB, GMode(kModeNormal, kChannelsAll, 255), GRGB(1, 9, 9, 9), false},
        {"clear colour, Src", kPixelFormatARGB, GMode(kModeSrc, kChannelsAll, 255), kClearWhite, false},
        {"clear colour into the colour channels", kPixelFormatARGB, GMode(kModeNormal, kChannelsColour, 255),
         kClearWhite, false},
        {"clear colour on a grey image", kPixelFormatGray, GMode(kModeNormal, kChannelsAll, 255), kClearWhite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GRP<GImage> image = Background(c.format);
        const std::vector<uint8_t> before = Bytes(*image);
        PixelByPixelPort port(image);
        port.GIFill::SetMode(c.mode);
        EXPECT_EQ(port.LeavesPixelsAlone(c.colour, false), c.alone);
        port.GILine::SetMode(c.mode);
        EXPECT_EQ(port.LeavesPixelsAlone(c.colour, true), c.alone);
        if (!c.alone) continue;
        Polygon disc;
        disc.outline = Circle(26.3f, 18.6f, 15.2f, 48);
        disc.GIFill::SetColor(c.colour);
        disc.GIFill::SetMode(c.mode);
        disc.DrawInPort(&port);
        EXPECT_TRUE(Bytes(*image) == before);
    }
}

}  // namespace
