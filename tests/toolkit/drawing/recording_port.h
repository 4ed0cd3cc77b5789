#pragma once
// A port that keeps every pixel put through it, in port coordinates, with
// the colour and the blend mode it came with; for tests of the shapes.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

struct PutPixel {
    long x, y;
    GRGB colour;
    GMode mode;
    bool line;
};

class RecordingPort : public GPort {
public:
    RecordingPort(float width = 100, float height = 100) { SetClipRect({0, 0, width, height}); }

    void DrawImage(GImage* image, long x, long y, long, long, long w, long h) override {
        images.push_back({x, y, w, h});
        if (image) lastImageSize = {image->GetWidth(), image->GetHeight()};
    }
    void DrawDrawable(GImage*, float) override { ++drawables; }
    GRP<GImage> CopyImage(const GGeoRect<float>&) override { return GRP<GImage>(); }
    void PutFillPixel(long x, long y, const GRGB* colour) override {
        pixels.push_back({x, y, *colour, GetFillMode(), false});
    }
    void PutLinePixel(long x, long y, const GRGB* colour) override {
        pixels.push_back({x, y, *colour, GetLineMode(), true});
    }
    void DrawSystemText(long x, long y, const char* text) override { systemText.push_back({x, y, text}); }
    GGeoPoint<float> GetSize() const override { return {0, 0}; }

    std::set<std::pair<long, long>> Positions() const {
        std::set<std::pair<long, long>> out;
        for (const PutPixel& p : pixels) out.insert({p.x, p.y});
        return out;
    }
    // How often each position was put.
    std::map<std::pair<long, long>, int> Counts() const {
        std::map<std::pair<long, long>, int> out;
        for (const PutPixel& p : pixels) ++out[{p.x, p.y}];
        return out;
    }

    struct Blit {
        long x, y, w, h;
    };
    struct Text {
        long x, y;
        std::string text;
    };
    std::vector<PutPixel> pixels;
    std::vector<Blit> images;
    std::vector<Text> systemText;
    std::pair<long, long> lastImageSize{0, 0};
    int drawables = 0;
};

inline std::set<std::pair<long, long>> RectPixels(long x0, long y0, long x1, long y1) {
    std::set<std::pair<long, long>> out;
    for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x) out.insert({x, y});
    return out;
}
