#include "app/window/wave/wave_images.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xff000000;
constexpr uint32_t kWhite = 0xffffffff;

uint32_t argb(int r, int g, int b, int a = 255) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

// A pixel picture being drawn.
class Picture {
public:
    Picture(int width, int height) {
        m_image.width = width;
        m_image.height = height;
        m_image.pixels.assign(static_cast<size_t>(width) * height, kClear);
    }
    void set(int x, int y, uint32_t color) {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) return;
        m_image.pixels[static_cast<size_t>(y) * m_image.width + x] = color;
    }
    uint32_t get(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) return kClear;
        return m_image.pixels[static_cast<size_t>(y) * m_image.width + x];
    }
    void fill(int x, int y, int width, int height, uint32_t color) {
        for (int j = y; j < y + height; ++j)
            for (int i = x; i < x + width; ++i) set(i, j, color);
    }
    void line(int x0, int y0, int x1, int y1, uint32_t color) {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(x0, y0, color);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A white rim around every black pixel, so that the shape shows on dark
    // and on light backgrounds alike.
    void outline() {
        Picture copy = *this;
        for (int y = 0; y < m_image.height; ++y)
            for (int x = 0; x < m_image.width; ++x) {
                if (copy.get(x, y) != kClear) continue;
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i)
                        if (copy.get(x + i, y + j) == kBlack) set(x, y, kWhite);
            }
    }
    SvWaveImage take() { return std::move(m_image); }

private:
    SvWaveImage m_image;
};

// The ordinary pointer with its tip at (1, 1).
void drawArrow(Picture& p) {
    for (int row = 0; row < 10; ++row) p.line(1, 1 + row, 1 + row * 6 / 10, 1 + row, kBlack);
    p.line(1, 1, 1, 11, kBlack);
    p.line(2, 10, 3, 13, kBlack);
}

// A sign in the lower right corner of a pointer that tells what it does.
void drawBadge(Picture& p, std::string_view kind, bool pressed) {
    const uint32_t ink = kBlack;
    if (kind == "regionMove") {
        p.fill(8, 9, 7, 5, ink);
        if (!pressed) p.fill(9, 10, 5, 3, kClear);
    } else if (kind == "trackMarker" || kind == "markerAuto") {
        p.line(9, 7, 9, 15, ink);
        p.fill(10, 7, 5, 4, ink);
        if (kind == "markerAuto") p.set(12, 13, ink);
        if (pressed) p.fill(10, 11, 5, 1, ink);
    } else if (kind == "trackPause") {
        p.line(8, 8, 8, 14, ink);
        p.line(8, 14, 14, 14, ink);
        p.line(14, 8, 14, 14, ink);
        if (pressed) p.line(9, 11, 13, 11, ink);
    } else if (kind == "fadeBoundAuto" || kind == "fadePoint" || kind == "fadeCurve") {
        if (kind == "fadeCurve") {
            p.line(8, 15, 11, 11, ink);
            p.line(11, 11, 15, 9, ink);
        } else {
            p.line(8, 15, 15, 8, ink);
        }
        if (kind == "fadePoint") p.fill(10, 10, 3, 3, ink);
        if (kind == "fadeBoundAuto") p.line(8, 8, 8, 15, ink);
        if (pressed) p.fill(13, 13, 3, 3, ink);
    }
}

// Symbols centred on (8, 8).
void drawCentred(Picture& p, std::string_view kind, bool pressed) {
    const uint32_t ink = kBlack;
    if (kind == "trimAtBegin" || kind == "trimAtEnd") {
        const bool begin = kind == "trimAtBegin";
        p.line(8, 2, 8, 14, ink);
        const int dir = begin ? 1 : -1;
        p.line(8, 8, 8 + dir * 6, 8, ink);
        p.line(8 + dir * 6, 8, 8 + dir * 3, 5, ink);
        p.line(8 + dir * 6, 8, 8 + dir * 3, 11, ink);
        p.line(8, 2, 8 - dir * 3, 2, ink);
        p.line(8, 14, 8 - dir * 3, 14, ink);
        if (pressed) p.line(7, 2, 7, 14, ink);
    } else if (kind == "fadeBound" || kind == "resizeLeft" || kind == "resizeRight" || kind == "navigateLeft" ||
               kind == "navigateRight") {
        const bool both = kind == "fadeBound";
        const bool left = kind == "resizeLeft" || kind == "navigateLeft";
        p.line(2, 8, 14, 8, ink);
        if (both || left) {
            p.line(2, 8, 5, 5, ink);
            p.line(2, 8, 5, 11, ink);
        }
        if (both || !left) {
            p.line(14, 8, 11, 5, ink);
            p.line(14, 8, 11, 11, ink);
        }
        if (kind != "navigateLeft" && kind != "navigateRight") p.line(8, 3, 8, 13, ink);
        if (pressed) p.line(7, 3, 7, 13, ink);
    } else if (kind == "regionGain") {
        p.line(8, 2, 8, 14, ink);
        p.line(8, 2, 5, 5, ink);
        p.line(8, 2, 11, 5, ink);
        p.line(8, 14, 5, 11, ink);
        p.line(8, 14, 11, 11, ink);
        p.line(3, 8, 13, 8, ink);
        if (pressed) p.line(9, 2, 9, 14, ink);
    } else if (kind == "indicatorMove") {
        p.line(8, 1, 8, 15, ink);
        p.line(1, 8, 15, 8, ink);
        for (int i = 1; i <= 3; ++i) {
            p.line(8 - i, 1 + i, 8 + i, 1 + i, ink);
            p.line(8 - i, 15 - i, 8 + i, 15 - i, ink);
            p.line(1 + i, 8 - i, 1 + i, 8 + i, ink);
            p.line(15 - i, 8 - i, 15 - i, 8 + i, ink);
        }
        if (pressed) p.fill(7, 7, 3, 3, ink);
    } else if (kind == "crosshair") {
        p.line(8, 1, 8, 15, ink);
        p.line(1, 8, 15, 8, ink);
    }
}

SvWaveImage makeCursor(std::string_view kind) {
    bool pressed = false;
    if (!kind.empty() && (kind.back() == '0' || kind.back() == '1')) {
        pressed = kind.back() == '1';
        kind.remove_suffix(1);
    }
    Picture p(16, 16);
    if (kind == "playOnWave" || kind == "background") {
        // A small pointer with its tip at (4, 2).
        for (int row = 0; row < 8; ++row) p.line(4, 2 + row, 4 + row * 5 / 8, 2 + row, kBlack);
        if (kind == "playOnWave") p.line(4, 11, 9, 11, kBlack);
    } else if (kind.starts_with("insert")) {
        // A flag whose pole ends at the hot spot: (8, 13) for the upper bar,
        // (8, 2) for the lower one.
        const bool top = kind.back() == 'T';
        const bool track = kind.find("Track") != std::string_view::npos;
        const int poleEnd = top ? 13 : 2;
        const int poleStart = top ? 2 : 13;
        p.line(8, poleStart, 8, poleEnd, kBlack);
        const int flagTop = top ? 2 : 9;
        p.fill(9, flagTop, 5, 5, kBlack);
        if (!track) p.fill(10, flagTop + 1, 3, 3, kClear);
        p.line(4, poleEnd, 12, poleEnd, kBlack);
    } else if (kind == "cutRegion") {
        p.line(3, 1, 3, 15, kBlack);
        p.line(4, 4, 8, 1, kBlack);
        p.line(4, 4, 8, 7, kBlack);
        p.fill(8, 0, 2, 2, kBlack);
        p.fill(8, 7, 2, 2, kBlack);
    } else if (kind == "regionMove" || kind == "trackMarker" || kind == "markerAuto" || kind == "trackPause" ||
               kind == "fadeBoundAuto" || kind == "fadePoint" || kind == "fadeCurve") {
        drawArrow(p);
        drawBadge(p, kind, pressed);
    } else {
        drawCentred(p, kind, pressed);
    }
    p.outline();
    return p.take();
}

// Handles on the fade and gain line and on the time bar.
SvWaveImage makePoint(std::string_view kind) {
    bool lit = false;
    if (!kind.empty() && (kind.back() == '0' || kind.back() == '1')) {
        lit = kind.back() == '1';
        kind.remove_suffix(1);
    }
    const uint32_t face = lit ? argb(255, 214, 64) : argb(240, 240, 240);
    if (kind == "fadeBound") {
        Picture p(7, 7);
        p.fill(0, 0, 7, 7, kBlack);
        p.fill(1, 1, 5, 5, face);
        return p.take();
    }
    if (kind.starts_with("fadeCurve")) {
        // A bar along the handle's hit area: left, right or top of its point.
        const char side = kind.back();
        if (side == 'T') {
            Picture p(3, 9);
            p.fill(0, 0, 3, 9, kBlack);
            p.fill(1, 1, 1, 7, face);
            return p.take();
        }
        Picture p(9, 3);
        p.fill(0, 0, 9, 3, kBlack);
        p.fill(1, 1, 7, 1, face);
        return p.take();
    }
    if (kind == "playCursor" || kind == "playCursorSmall") {
        // A triangle pointing down at the cursor line.
        const int width = kind == "playCursor" ? 9 : 7;
        const int height = (width + 1) / 2;
        Picture p(width, height);
        for (int row = 0; row < height; ++row) p.fill(row, row, width - 2 * row, 1, kBlack);
        return p.take();
    }
    if (kind == "playLoopL" || kind == "playLoopR") {
        // A bracket that opens towards the range.
        const bool left = kind == "playLoopL";
        Picture p(9, 16);
        const uint32_t ink = lit ? argb(40, 40, 40) : argb(70, 78, 96);
        const int pole = left ? 6 : 2;
        p.fill(pole, 0, 1, 16, ink);
        for (int row = 0; row < 6; ++row) {
            const int len = 6 - row;
            if (left)
                p.fill(pole - len, 5 + row, len, 1, ink);
            else
                p.fill(pole + 1, 5 + row, len, 1, ink);
        }
        return p.take();
    }
    return {};
}

// A flag of a marker, 13 wide and 15 high, its pole in column 6; down flags
// hang from the marker bar towards the lanes below, up flags stand above
// the lanes.
SvWaveImage makeMarkerFlag(std::string_view kind, bool up, bool selected) {
    Picture p(13, 15);
    const uint32_t pole = argb(30, 30, 30);
    const uint32_t cloth = kind == "index" ? (selected ? argb(255, 168, 60) : argb(196, 120, 40))
                                           : (selected ? argb(190, 120, 255) : argb(110, 50, 150));
    p.fill(6, 0, 1, 15, pole);
    const int clothTop = up ? 7 : 0;
    if (kind == "left") {
        p.fill(0, clothTop, 6, 8, cloth);
    } else if (kind == "right") {
        p.fill(7, clothTop, 6, 8, cloth);
    } else {
        p.fill(7, clothTop, 6, 8, cloth);
        if (kind == "index") p.fill(9, clothTop + 2, 2, 4, argb(255, 255, 255, selected ? 255 : 160));
    }
    if (selected) {
        p.fill(kind == "left" ? 0 : 7, up ? 14 : 0, 6, 1, kWhite);
    }
    return p.take();
}

SvWaveImage makeIndicatorPiece(std::string_view piece) {
    // 9 thick: an outer dark rim, a red band and an inner dark rim.
    const bool horizontal = piece == "TM" || piece == "BM";
    const bool vertical = piece == "ML" || piece == "MR";
    const int width = horizontal ? 60 : 9;
    const int height = vertical ? 60 : 9;
    Picture p(width, height);
    const uint32_t rim = argb(60, 10, 0);
    const uint32_t band = argb(220, 24, 8);
    const uint32_t light = argb(255, 120, 96);
    // Distance of a pixel from the frame's outside along each axis.
    const bool top = piece[0] == 'T';
    const bool left = piece[1] == 'L' || piece == "ML";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int depth = 99;
            if (!vertical) depth = std::min(depth, top ? y : height - 1 - y);
            if (!horizontal) depth = std::min(depth, left ? x : width - 1 - x);
            uint32_t color = kClear;
            if (depth == 0 || depth == 8) color = rim;
            else if (depth == 1) color = light;
            else if (depth < 8) color = band;
            p.set(x, y, color);
        }
    return p.take();
}

}  // namespace

SvWaveImage SvWaveImages_Make(const std::string& name) {
    std::string_view n(name);
    if (n.starts_with("cursor_")) return makeCursor(n.substr(7));
    if (n.starts_with("point_")) return makePoint(n.substr(6));
    if (n == "playCursor" || n == "playCursorSmall" || n.starts_with("playLoop")) return makePoint(n);
    if (n.starts_with("Marker_")) {
        n.remove_prefix(7);
        const size_t cut = n.find('_');
        if (cut == std::string_view::npos) return {};
        const std::string_view kind = n.substr(0, cut);
        const std::string_view rest = n.substr(cut + 1);
        const bool up = rest.starts_with("up");
        const bool selected = rest.ends_with("_sel");
        return makeMarkerFlag(kind, up, selected);
    }
    if (n.starts_with("Indicator_") && n.size() == 12) return makeIndicatorPiece(n.substr(10));
    if (n.starts_with("general_")) return makeCursor(n.substr(8));
    return {};
}
