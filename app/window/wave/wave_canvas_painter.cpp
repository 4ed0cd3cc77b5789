#include "app/window/wave/wave_canvas_painter.h"

#include "app/window/wave/wave_resources.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

using platform::appkit::Image;
using platform::appkit::Point;

// The wave drawing strokes about the exact coordinates it gives (a 1-pixel
// line through pixel column x runs at x + 0.5); the window layer moves
// lines of odd width half a pixel onto pixel centres itself.
Point pixelOf(const SvPoint& p, double width) {
    const double shift = static_cast<int>(width) % 2 == 1 ? 0.5 : 0.0;
    return {p.x - shift, p.y - shift};
}

}  // namespace

const Image& SvWaveImage_WindowImage(const SvWaveImage& image, const SvRect& source) {
    using Key = std::tuple<const SvWaveImage*, int, int, int, int>;
    static std::map<Key, Image> cache;
    const int x0 = std::max(0, static_cast<int>(source.left()));
    const int y0 = std::max(0, static_cast<int>(source.top()));
    const int width = std::min(image.width - x0, static_cast<int>(std::ceil(source.size.width)));
    const int height = std::min(image.height - y0, static_cast<int>(std::ceil(source.size.height)));
    const Key key{&image, x0, y0, width, height};
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    std::vector<unsigned char> rgba(static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = image.at(x0 + x, y0 + y);
            unsigned char* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            out[0] = static_cast<unsigned char>(pixel >> 16);
            out[1] = static_cast<unsigned char>(pixel >> 8);
            out[2] = static_cast<unsigned char>(pixel);
            out[3] = static_cast<unsigned char>(pixel >> 24);
        }
    return cache.emplace(key, Image::fromRGBA(width, height, rgba.data(), static_cast<size_t>(width) * 4))
        .first->second;
}

SvPainterCanvas::SvPainterCanvas(platform::appkit::Painter& painter) : m_painter(painter) {}

void SvPainterCanvas::fillRect(const SvRect& rect, const SvColor& color) {
    const double x0 = std::round(rect.left());
    const double y0 = std::round(rect.top());
    const double x1 = std::round(rect.right());
    const double y1 = std::round(rect.bottom());
    if (x1 > x0 && y1 > y0) m_painter.fillRect(SvRect_Make(x0, y0, x1 - x0, y1 - y0), color);
}

void SvPainterCanvas::strokePath(const SvWavePath& path, const SvColor& color, double width) {
    const double lineWidth = width <= 0 ? 1.0 : width;
    std::vector<Point> segments;
    std::vector<Point> figure;
    for (const std::vector<Point>& line : path.polylines) {
        if (line.size() == 2) {
            segments.push_back(pixelOf(line[0], lineWidth));
            segments.push_back(pixelOf(line[1], lineWidth));
        } else if (line.size() > 2) {
            figure.clear();
            for (const Point& p : line) figure.push_back(pixelOf(p, lineWidth));
            m_painter.strokePolyline(figure, color, lineWidth);
        }
    }
    if (!segments.empty()) m_painter.strokeSegments(segments, color, lineWidth);
}

void SvPainterCanvas::drawImage(const SvWaveImage& image, const SvRect& source, const SvPoint& topLeft) {
    if (image.isNull()) return;
    const Image& part = SvWaveImage_WindowImage(image, source);
    if (part.isNull()) return;
    const platform::appkit::Size size = part.size();
    m_painter.drawImage(part, SvRect_Make(std::round(topLeft.x), std::round(topLeft.y), size.width, size.height));
}

void SvPainterCanvas::drawText(const std::string& text, const SvPoint& topLeft, const SvFont& font,
                               const SvColor& color, double maxX) {
    const platform::appkit::Size size = m_painter.measureText(text, 100000, font);
    const double width = maxX > topLeft.x ? maxX - topLeft.x : size.width + 2;
    m_painter.drawTextLine(text, SvRect_Make(std::round(topLeft.x), std::round(topLeft.y), width, size.height), font,
                           color);
}

double SvPainterCanvas::textWidth(const std::string& text, const SvFont& font) {
    return m_painter.measureText(text, 100000, font).width;
}

void SvPainterCanvas::pushClip(const SvRect& rect) { m_painter.pushClip(rect); }
void SvPainterCanvas::popClip() { m_painter.popClip(); }

namespace {
const void* g_cursorOwner = nullptr;
}  // namespace

void SvCursor_ReleaseWindowCursors(const void* owner) {
    if (owner != g_cursorOwner) return;
    g_cursorOwner = nullptr;
    SvCursor_SetSink({});
}

void SvCursor_UseWindowCursors(const void* owner, std::function<void(const platform::appkit::Cursor&)> setViewCursor) {
    g_cursorOwner = owner;
    auto toCursor = [](const SvWaveCursor& cursor) {
        return platform::appkit::Cursor::fromImage(
            SvWaveImage_WindowImage(cursor.image, SvRect_Make(0, 0, cursor.image.width, cursor.image.height)),
            cursor.hotSpot);
    };
    SvCursor_SetSink({[toCursor](const SvWaveCursor& cursor) { toCursor(cursor).push(); },
                      [toCursor, setViewCursor](const SvWaveCursor& cursor) {
                          if (setViewCursor) setViewCursor(toCursor(cursor));
                      },
                      [] { platform::appkit::Cursor::pop(); }});
}
