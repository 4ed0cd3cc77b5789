// One scene through every drawing path the toolkit has without fonts (spans,
// rectangles, plain and smooth lines, ellipses, rounded and shaded frames,
// gradients of every kind, filled and outlined polygons, images blended in
// several modes and a layer of images) compared pixel for pixel with a
// picture kept beside the test.
//
// data/golden_scene.png was written once from this test's own output (the
// picture the test leaves in the build folder as golden_scene_actual.png),
// after that output had been inspected by eye, and has not been touched
// since. Any change to the drawing that moves a pixel shows up here; when a
// change is meant, inspect the new picture by eye before replacing the file.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/image_layer.h"
#include "toolkit/drawing/image_port.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/images/image.h"
#include "tests/toolkit/golden_png.h"

namespace {

using PointF = GGeoPoint<float>;
constexpr long kSize = 256;

// A filled and outlined polygon: its edges go to the rasteriser.
class Polygon : public GDrawable {
public:
    std::vector<std::vector<PointF>> contours;  // a fill pass over all of them
    std::vector<std::vector<PointF>> strokes;   // an outline pass
    bool DrawContents(GDrawablePort*) override {
        GRasterizer r;
        SetRasterizer(&r);
        if (r.Begin(this)) {
            Feed(contours);
            if (IsFillOn()) r.RenderFill(this);
        }
        if (!strokes.empty() && r.Begin(this)) {
            Feed(strokes);
            r.RenderLine(this);
        }
        SetRasterizer(nullptr);
        return true;
    }
    void ComputeBounds() override {
        GGeoRect<float> box(1e9f, 1e9f, -1e9f, -1e9f);
        for (const auto& c : contours)
            for (const PointF& p : c) {
                box.left = std::min(box.left, p.x);
                box.top = std::min(box.top, p.y);
                box.right = std::max(box.right, p.x);
                box.bottom = std::max(box.bottom, p.y);
            }
        SetLocalBounds(box);
    }

private:
    void Feed(const std::vector<std::vector<PointF>>& outlines) {
        for (const auto& o : outlines)
            for (size_t i = 0; i < o.size(); ++i) AddEdge(o[i], o[(i + 1) % o.size()]);
    }
};

std::vector<PointF> Circle(float cx, float cy, float r, int n, bool reverse = false) {
    std::vector<PointF> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (reverse ? n - i : i) / n;
        out.push_back({cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
    }
    return out;
}

std::vector<PointF> Star(float cx, float cy, float r) {
    std::vector<PointF> out;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        out.push_back({cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
    }
    return out;
}

GRP<GGradient> TwoStops(const GRGB& a, const GRGB& b, uint32_t kind) {
    GRP<GGradient> g = GGradient::Create();
    g->SetStop(a, 0, 0);
    g->SetStop(b, 1, 1);
    g->SetType(kind);
    return g;
}

void DrawGradients(GPort& port) {
    const GRGB navy(255, 20, 30, 120), gold(255, 250, 200, 40), teal(255, 0, 160, 150), rose(255, 230, 60, 110);
    struct Tile {
        uint32_t kind;
        GRGB a, b;
    };
    const Tile tiles[] = {{kGradientHorizontal, navy, gold}, {kGradientVertical, teal, rose},
                          {kGradientBox, rose, navy},       {kGradientDiagonal, gold, teal},
                          {kGradientAntiDiagonal, navy, rose}, {kGradientLinearMirrored, teal, gold}};
    for (int i = 0; i < 6; ++i) {
        GRP<GGradient> g = TwoStops(tiles[i].a, tiles[i].b, tiles[i].kind);
        const float x = 4.0f + 42.0f * static_cast<float>(i);
        if (tiles[i].kind == kGradientLinearMirrored) {
            g->SetGeometry(kGradientLinearMirrored, {x + 20, 4}, {x + 39, 20});
            g->SetSpread(2);
        }
        g->SetStop(GRGB(255, 255, 255, 255), 2, 1);
        g->SetStop(tiles[i].b, 1, 0.6f);
        g->SetInterpolation(i % 5);
        port.GIFill::SetGradient(g);
        port.FillRect({x, 4, x + 37, 40});
    }
    GRP<GGradient> radial = TwoStops(GRGB(255, 255, 250, 200), GRGB(255, 90, 0, 40), kGradientRadial);
    radial->SetGeometry(kGradientRadial, {228, 70}, {228, 94});
    radial->SetSpread(1);
    port.GIFill::SetGradient(radial);
    port.FillRect({204, 46, 252, 94});
    port.GIFill::SetGradient(GRP<GGradient>());
}

void DrawLinesAndShapes(GPort& port) {
    port.GILine::SetColor(GRGB(255, 200, 30, 30));
    for (int i = 0; i <= 8; ++i) port.DrawLine(8, 50, 8 + 10.0f * i, 120, false);
    port.GILine::SetColor(GRGB(255, 20, 20, 160));
    for (int i = 0; i <= 8; ++i) port.DrawLine(110, 50, 110 - 10.0f * i, 120.5f - 3.3f * i, true);
    port.GILine::SetColor(GRGB(180, 0, 120, 0));
    port.DrawLine(120.5f, 48.25f, 196.75f, 118.5f, true);
    port.DrawLine(196, 52, 124.5f, 60.75f, true);
    port.DrawLine(150, 125, 150, 125, true);

    port.GILine::SetColor(GRGB(255, 0, 0, 0));
    port.FrameRect({120, 66, 190, 120});
    port.GILine::SetColor(GRGB(255, 120, 0, 160));
    port.DrawEllipse({155, 93}, 30, 20);
    port.DrawEllipse({155, 93}, 8, 8);
    port.GIFill::SetColor(GRGB(140, 0, 140, 220));
    port.FillRect({130, 86, 148, 100});
    {
        GPortSaver saver(&port);
        port.FrameRectDarkLight({204, 100, 252, 130});
        port.FrameRoundRectLightDark({208, 104, 248, 126}, 5, 5);
    }
    port.GILine::SetColor(GRGB(255, 30, 90, 30));
    port.FrameRoundRect({200, 134, 252, 170}, 8, 8);
    port.GILine::SetGradient(TwoStops(GRGB(255, 255, 0, 0), GRGB(255, 0, 0, 255), kGradientHorizontal));
    port.FrameRect({204, 138, 248, 166});
    port.GILine::SetGradient(GRP<GGradient>());
    port.DrawHLineLightDark(204, 248, 152);
    port.DrawHLineDarkLight(204, 248, 158);
}

void DrawPolygons(GPort& port) {
    Polygon star;
    star.contours = {Star(40, 165, 34)};
    star.GIFill::SetColor(GRGB(255, 240, 170, 0));
    star.strokes = {Circle(40, 165, 36, 48), Circle(40, 165, 34.5f, 48, true)};
    star.GILine::SetColor(GRGB(255, 90, 50, 0));
    star.GILine::SetWidth(1);
    star.DrawInPort(&port);

    Polygon triangle;
    triangle.contours = {{{85, 200}, {150, 132}, {175, 215}}};
    GRP<GGradient> g = TwoStops(GRGB(255, 0, 90, 200), GRGB(255, 255, 120, 0), kGradientDiagonal);
    g->SetRect({0, 0, 90, 83});
    triangle.GIFill::SetGradient(g);
    triangle.DrawInPort(&port);

    Polygon ring;
    ring.contours = {Circle(120, 175, 30, 64), Circle(120, 175, 18, 64, true)};
    ring.GIFill::SetColor(GRGB(150, 200, 0, 90));
    ring.DrawInPort(&port);

    Polygon thin;
    thin.contours = {{{180.25f, 180.5f}, {196.75f, 176.0f}, {190.5f, 196.25f}}};
    thin.GIFill::SetColor(GRGB(255, 0, 0, 0));
    thin.GIText::SetFont(1);
    thin.GIText::SetSize(10);  // the small-text coverage curve
    thin.DrawInPort(&port);
}

GRP<GImage> Disc(long size, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(size, size, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    Polygon disc;
    disc.contours = {Circle(size / 2.0f, size / 2.0f, size / 2.0f - 1, 40)};
    disc.GIFill::SetColor(colour);
    disc.GIFill::SetMode(GMode(kModeSrc, kChannelsAll, 255));
    disc.DrawInPort(port.Get());
    return image;
}

void DrawImages(GPort& port) {
    const uint32_t modes[] = {kModeSrcOver, kModeMultiply, kModeScreen, kModeDifference};
    for (int i = 0; i < 4; ++i) {
        GRP<GImage> disc = Disc(36, GRGB(255, 40, 180, 250));
        disc->SetFillMode(GMode(modes[i], kChannelsAll, i == 0 ? 160 : 255));
        disc->SetPosition(8.0f + 44.0f * static_cast<float>(i), 212);
        port.DrawDrawable(disc.Get(), 1.0f);
    }
    GImageLayer layer;
    GRP<GImage> back = Disc(30, GRGB(255, 250, 80, 40)), front = Disc(20, GRGB(200, 40, 40, 220));
    front->SetPosition(12, 10);
    layer.Infos().push_back(GImageInfo(back));
    GImageInfo info(front);
    info.rect = {12, 10, 32, 30};
    layer.Infos().push_back(info);
    layer.GIFill::SetNoFill();
    layer.MarkBoundsDirty();
    port.SetOrigin({190, 216});
    layer.DrawInPort(&port);
    port.SetOrigin({0, 0});
}

GRP<GImage> RenderScene() {
    GRP<GImage> image = GImage::CreateBlank(kSize, kSize, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    port->Clear(GRGB(255, 244, 242, 236));
    DrawGradients(*port);
    DrawLinesAndShapes(*port);
    DrawPolygons(*port);
    DrawImages(*port);
    return image;
}

using golden_png::ReadPng;
using golden_png::ToRGBA;
using golden_png::WritePng;

TEST(GoldenScene, MatchesTheKeptPicturePixelForPixel) {
    GRP<GImage> scene = RenderScene();
    ASSERT_TRUE(scene);
    const std::vector<uint8_t> actual = ToRGBA(*scene);
    WritePng(std::string(SENVOLA_BINARY_DIR) + "/golden_scene_actual.png", actual, kSize, kSize);

    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    ASSERT_TRUE(ReadPng(std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/drawing/data/golden_scene.png", expected,
                        width, height));
    ASSERT_EQ(width, kSize);
    ASSERT_EQ(height, kSize);
    long differing = 0, first = -1;
    for (size_t i = 0; i < actual.size(); i += 4) {
        if (std::equal(actual.begin() + i, actual.begin() + i + 4, expected.begin() + i)) continue;
        if (first < 0) first = static_cast<long>(i / 4);
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "first at x " << first % kSize << ", y " << first / kSize;
}

}  // namespace
