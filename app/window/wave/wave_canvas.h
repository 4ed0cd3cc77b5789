#pragma once
// What the wave views draw on: filled rectangles, stroked paths, small
// pictures and text lines, in flipped view coordinates (y grows downwards).
// The views hand their window painter in through an adapter; tests and
// benchmarks draw into a recording or counting canvas instead.

#include <cstdint>
#include <string>
#include <vector>

#include "app/window/wave/wave_path.h"
#include "platform/appkit/geometry.h"

using SvPoint = platform::appkit::Point;
using SvSize = platform::appkit::Size;
using SvRect = platform::appkit::Rect;
using SvColor = platform::appkit::Color;
using SvFont = platform::appkit::Font;

inline SvRect SvRect_Make(double x, double y, double width, double height) {
    return SvRect{{x, y}, {width, height}};
}
bool SvRect_IsEmpty(const SvRect& rect);
bool SvRect_Intersects(const SvRect& a, const SvRect& b);
bool SvRect_ContainsPoint(const SvRect& rect, const SvPoint& point);
SvRect SvRect_Intersection(const SvRect& a, const SvRect& b);
// The rectangle grown by dx on the left and right and dy on the top and
// bottom (shrunk for negative values).
SvRect SvRect_Inset(const SvRect& rect, double dx, double dy);

// A colour from components on the 0..255 scale; alpha stays on 0..1.
SvColor SvColor_RGB255(double red, double green, double blue, double alpha = 1.0);

// A closed rounded rectangle with corner radius `radius`.
void SvWavePath_AppendRoundedRect(SvWavePath& path, const SvRect& rect, double radius);
// A closed plain rectangle.
void SvWavePath_AppendRect(SvWavePath& path, const SvRect& rect);
// A polyline of its own: a move to (x0, y0) and a line to (x1, y1).
inline void SvWavePath_AddSegment(SvWavePath& path, double x0, double y0, double x1, double y1) {
    path.moveTo({x0, y0});
    path.lineTo({x1, y1});
}

// A small picture drawn in code: straight (not premultiplied) RGBA pixels,
// row by row from the top, 0xAARRGGBB in each word.
struct SvWaveImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool isNull() const { return width <= 0 || height <= 0; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class SvWaveCanvas {
public:
    virtual ~SvWaveCanvas() = default;
    // Source-over: a colour with alpha below 1 blends with what is there.
    virtual void fillRect(const SvRect& rect, const SvColor& color) = 0;
    // Stroked with `width` pixels; a width of 0 is the thinnest line.
    virtual void strokePath(const SvWavePath& path, const SvColor& color, double width) = 0;
    // The part `source` of the image (image pixels, top-left origin) with its
    // top-left corner at `topLeft`, source-over.
    virtual void drawImage(const SvWaveImage& image, const SvRect& source, const SvPoint& topLeft) = 0;
    // One line of text with its top-left corner at `topLeft`; cut off at
    // `maxX` when maxX is above topLeft.x.
    virtual void drawText(const std::string& text, const SvPoint& topLeft, const SvFont& font,
                          const SvColor& color, double maxX) = 0;
    virtual double textWidth(const std::string& text, const SvFont& font) = 0;
    // Drawing after this stays inside the rectangle (and inside any clip
    // pushed before) until the matching popClip.
    virtual void pushClip(const SvRect& rect) = 0;
    virtual void popClip() = 0;

    // A 1-pixel-thick line from x0 to x1 filling row y (a filled rectangle).
    void fillHorizontalLine(double x0, double x1, double y, const SvColor& color);
    // The whole image with its top-left corner at `topLeft`.
    void drawImage(const SvWaveImage& image, const SvPoint& topLeft);
};

// Saves the clip on construction, restores on destruction.
class SvWaveClipScope {
public:
    SvWaveClipScope(SvWaveCanvas& canvas, const SvRect& rect) : m_canvas(canvas) { canvas.pushClip(rect); }
    ~SvWaveClipScope() { m_canvas.popClip(); }
    SvWaveClipScope(const SvWaveClipScope&) = delete;
    SvWaveClipScope& operator=(const SvWaveClipScope&) = delete;

private:
    SvWaveCanvas& m_canvas;
};
