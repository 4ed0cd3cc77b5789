#include "app/window/wave/wave_resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "app/window/wave/wave_images.h"

namespace {

struct CursorSpec {
    const char* name;
    double hotX;
    double hotY;
};

constexpr std::array<CursorSpec, kSvCursor_Count> kCursorSpecs{{
    {"cursor_regionMove0", 1, 1},     {"cursor_regionMove1", 1, 1},     {"cursor_trackMarker0", 1, 1},
    {"cursor_trackMarker1", 1, 1},    {"cursor_markerAuto0", 1, 1},     {"cursor_markerAuto1", 1, 1},
    {"cursor_trackPause0", 1, 1},     {"cursor_trackPause1", 1, 1},     {"cursor_trimAtBegin0", 8, 8},
    {"cursor_trimAtBegin1", 8, 8},    {"cursor_trimAtEnd0", 8, 8},      {"cursor_trimAtEnd1", 8, 8},
    {"cursor_fadeBound0", 8, 8},      {"cursor_fadeBound1", 8, 8},      {"cursor_fadeBoundAuto0", 1, 1},
    {"cursor_fadeBoundAuto1", 1, 1},  {"cursor_fadePoint0", 1, 1},      {"cursor_fadePoint1", 1, 1},
    {"cursor_fadeCurve0", 1, 1},      {"cursor_fadeCurve1", 1, 1},      {"cursor_regionGain0", 8, 8},
    {"cursor_regionGain1", 8, 8},     {"cursor_playOnWave", 4, 2},      {"cursor_insertTrackT", 8, 13},
    {"cursor_insertIndexT", 8, 13},   {"cursor_insertTrackB", 8, 2},    {"cursor_insertIndexB", 8, 2},
    {"cursor_cutRegion", 3, 1},       {"cursor_background", 4, 2},      {"cursor_indicatorMove0", 8, 8},
    {"cursor_indicatorMove1", 8, 8},  {"general_crosshair", 8, 8},      {"general_resizeLeft", 8, 8},
    {"general_resizeRight", 8, 8},    {"general_navigateLeft", 8, 8},   {"general_navigateRight", 8, 8},
}};

struct PointSpec {
    const char* name;
    SvRect hit;
};

constexpr SvRect hit(double x, double y, double w, double h) { return SvRect{{x, y}, {w, h}}; }

constexpr std::array<PointSpec, kSvPoint_Count> kPointSpecs{{
    {"point_fadeBound0", hit(-3, -3, 7, 7)},   {"point_fadeBound1", hit(-3, -3, 7, 7)},
    {"point_fadeCurveAL0", hit(-7, -1, 9, 3)}, {"point_fadeCurveAL1", hit(-7, -1, 9, 3)},
    {"point_fadeCurveAR0", hit(-1, -1, 9, 3)}, {"point_fadeCurveAR1", hit(-1, -1, 9, 3)},
    {"point_fadeCurveAT0", hit(-1, -7, 3, 9)}, {"point_fadeCurveAT1", hit(-1, -7, 3, 9)},
    {"point_fadeCurveBL0", hit(-7, -1, 9, 3)}, {"point_fadeCurveBL1", hit(-7, -1, 9, 3)},
    {"point_fadeCurveBR0", hit(-1, -1, 9, 3)}, {"point_fadeCurveBR1", hit(-1, -1, 9, 3)},
    {"point_fadeCurveBT0", hit(-1, -7, 3, 9)}, {"point_fadeCurveBT1", hit(-1, -7, 3, 9)},
    {"playCursor", hit(0, 0, 0, 0)},           {"playCursorSmall", hit(0, 0, 0, 0)},
    {"playLoopL0", hit(-8, -8, 11, 17)},       {"playLoopL1", hit(-8, -8, 11, 17)},
    {"playLoopR0", hit(-2, -8, 11, 17)},       {"playLoopR1", hit(-2, -8, 11, 17)},
}};

constexpr double kHitMargin = 2;

// Built on first use and kept: the table of every cursor.
const std::array<SvWaveCursor, kSvCursor_Count>& cursorTable() {
    static const auto table = [] {
        std::array<SvWaveCursor, kSvCursor_Count> built;
        for (int i = 0; i < kSvCursor_Count; ++i) {
            built[i].entry = i;
            built[i].name = kCursorSpecs[i].name;
            built[i].image = SvWaveImages_Make(built[i].name);
            built[i].hotSpot = {kCursorSpecs[i].hotX, kCursorSpecs[i].hotY};
        }
        return built;
    }();
    return table;
}

struct PointImage {
    std::string name;
    SvWaveImage image;
    SvRect hitRect;
};

const std::array<PointImage, kSvPoint_Count>& pointTable() {
    static const auto table = [] {
        std::array<PointImage, kSvPoint_Count> built;
        for (int i = 0; i < kSvPoint_Count; ++i) {
            built[i].name = kPointSpecs[i].name;
            built[i].image = SvWaveImages_Make(built[i].name);
            built[i].hitRect = SvRect_Inset(kPointSpecs[i].hit, kHitMargin, kHitMargin);
        }
        return built;
    }();
    return table;
}

constexpr const char* kMarkerKinds[] = {"left", "right", "index", "track"};

std::string markerImageName(int kind, bool up, bool selected) {
    return std::string("Marker_") + kMarkerKinds[kind] + (up ? "_up" : "_down") + (selected ? "_sel" : "");
}

struct MarkerImage {
    std::string name;
    SvWaveImage image;
};

// Sets of four in the order left, right, index, track; set = up * 2 + selected.
const std::array<std::array<MarkerImage, 4>, 4>& markerTable() {
    static const auto table = [] {
        std::array<std::array<MarkerImage, 4>, 4> built;
        for (int set = 0; set < 4; ++set)
            for (int kind = 0; kind < 4; ++kind) {
                built[set][kind].name = markerImageName(kind, set / 2 == 1, set % 2 == 1);
                built[set][kind].image = SvWaveImages_Make(built[set][kind].name);
            }
        return built;
    }();
    return table;
}

constexpr const char* kIndicatorNames[] = {"Indicator_TL", "Indicator_TM", "Indicator_TR", "Indicator_ML",
                                           "Indicator_MR", "Indicator_BL", "Indicator_BM", "Indicator_BR"};

const std::array<SvWaveImage, 8>& indicatorTable() {
    static const auto table = [] {
        std::array<SvWaveImage, 8> built;
        for (int i = 0; i < 8; ++i) built[i] = SvWaveImages_Make(kIndicatorNames[i]);
        return built;
    }();
    return table;
}

struct CursorState {
    SvCursorSink sink;
    int current = -1;
    int pushed = 0;
};

CursorState& cursorState() {
    static CursorState state;
    return state;
}

// Draws an image by its lower-left corner, as the views place pictures.
void drawAtLowerLeft(SvWaveCanvas& canvas, const SvWaveImage& image, double x, double bottom) {
    canvas.drawImage(image, {x, bottom - image.height});
}

}  // namespace

const SvWaveCursor* SvCursor_Get(int entry) {
    if (entry < 0 || entry >= kSvCursor_Count) return nullptr;
    return &cursorTable()[entry];
}

void SvCursor_Push(int entry) {
    const SvWaveCursor* cursor = SvCursor_Get(entry);
    if (cursor == nullptr) return;
    CursorState& state = cursorState();
    state.current = entry;
    ++state.pushed;
    if (state.sink.push) state.sink.push(*cursor);
}

void SvCursor_Set(int entry) {
    const SvWaveCursor* cursor = SvCursor_Get(entry);
    if (cursor == nullptr) return;
    CursorState& state = cursorState();
    state.current = entry;
    if (state.sink.set) state.sink.set(*cursor);
}

void SvCursor_Pop() {
    CursorState& state = cursorState();
    if (state.pushed <= 0) return;
    --state.pushed;
    if (state.sink.pop) state.sink.pop();
}

void SvCursor_PopAll() {
    CursorState& state = cursorState();
    for (; state.pushed > 0; --state.pushed)
        if (state.sink.pop) state.sink.pop();
}

int SvCursor_EntryNamed(const std::string& name) {
    for (int i = 0; i < kSvCursor_Count; ++i)
        if (name == kCursorSpecs[i].name) return i;
    return -1;
}

const SvWaveCursor* SvCursor_IndicatorMove(bool dragging) {
    return SvCursor_Get(dragging ? kSvCursor_IndicatorMove1 : kSvCursor_IndicatorMove0);
}
const SvWaveCursor* SvCursor_Crosshair() { return SvCursor_Get(kSvCursor_Crosshair); }
const SvWaveCursor* SvCursor_Resize(bool right) {
    return SvCursor_Get(right ? kSvCursor_ResizeRight : kSvCursor_ResizeLeft);
}

void SvCursor_SetSink(SvCursorSink sink) { cursorState().sink = std::move(sink); }
int SvCursor_Current() { return cursorState().current; }
int SvCursor_PushedCount() { return cursorState().pushed; }

const SvWaveImage& SvPointImage_Image(int entry) {
    static const SvWaveImage none;
    if (entry < 0 || entry >= kSvPoint_Count) return none;
    return pointTable()[entry].image;
}

const std::string& SvPointImage_Name(int entry) {
    static const std::string none;
    if (entry < 0 || entry >= kSvPoint_Count) return none;
    return pointTable()[entry].name;
}

void SvPointImage_Draw(SvWaveCanvas& canvas, int entry, const SvPoint& p) {
    const SvWaveImage& image = SvPointImage_Image(entry);
    if (image.isNull()) return;
    const double x = p.x - std::floor(image.width * 0.5);
    const double bottom = p.y + std::ceil(image.height * 0.5);
    drawAtLowerLeft(canvas, image, x, bottom);
}

SvRect SvPointImage_HitRect(int entry, const SvPoint& p) {
    if (entry < 0 || entry >= kSvPoint_Count) return {};
    SvRect rect = pointTable()[entry].hitRect;
    rect.origin.x += p.x;
    rect.origin.y += p.y;
    return rect;
}

const SvWaveImage* SvMarkerImage_Get(int kind, bool up, bool selected) {
    if (kind < 0 || kind > 3) return nullptr;
    const SvWaveImage& image = markerTable()[(up ? 2 : 0) + (selected ? 1 : 0)][kind].image;
    return image.isNull() ? nullptr : &image;
}

const std::string& SvMarkerImage_Name(int kind, bool up, bool selected) {
    static const std::string none;
    if (kind < 0 || kind > 3) return none;
    return markerTable()[(up ? 2 : 0) + (selected ? 1 : 0)][kind].name;
}

namespace {

void drawFlag(SvWaveCanvas& canvas, int kind, bool up, bool selected, double x, double y) {
    const SvWaveImage* image = SvMarkerImage_Get(kind, up, selected);
    if (image == nullptr) return;
    drawAtLowerLeft(canvas, *image, x - 6, up ? y + 3 : y - 1);
}

}  // namespace

void SvMarkerImage_DrawTrack(SvWaveCanvas& canvas, bool up, bool selected, double x, double y) {
    drawFlag(canvas, kSvMarkerTrack, up, selected, x, y);
}

void SvMarkerImage_DrawIndex(SvWaveCanvas& canvas, bool up, bool selected, double x, double y) {
    drawFlag(canvas, kSvMarkerIndex, up, selected, x, y);
}

void SvMarkerImage_DrawPause(SvWaveCanvas& canvas, bool up, bool selected, double xp, double x, double y) {
    drawFlag(canvas, kSvMarkerLeft, up, selected, xp, y);
    drawFlag(canvas, kSvMarkerRight, up, selected, x, y);
}

const SvWaveImage& SvIndicator_Image(int piece) {
    static const SvWaveImage none;
    if (piece < 0 || piece > 7) return none;
    return indicatorTable()[piece];
}

void SvIndicator_DrawFrame(SvWaveCanvas& canvas, double x, double y, double width, double height) {
    constexpr double t = kSvIndicatorThickness;
    constexpr double piece = kSvIndicatorPieceLength;
    const auto& images = indicatorTable();
    drawAtLowerLeft(canvas, images[kSvIndTL], x, y + t);
    drawAtLowerLeft(canvas, images[kSvIndBL], x, y + height);
    drawAtLowerLeft(canvas, images[kSvIndTR], x + width - t, y + t);
    drawAtLowerLeft(canvas, images[kSvIndBR], x + width - t, y + height);
    // Top and bottom edges, left to right.
    for (double from = x + t; from < x + width - t; from += piece) {
        const double length = std::min(piece, x + width - t - from);
        canvas.drawImage(images[kSvIndTM], SvRect_Make(0, 0, length, t), {from, y});
        canvas.drawImage(images[kSvIndBM], SvRect_Make(0, 0, length, t), {from, y + height - t});
    }
    // Left and right edges, each piece's lower edge at the end of its stretch.
    for (double from = y + t; from < y + height - t; from += piece) {
        const double length = std::min(piece, y + height - t - from);
        canvas.drawImage(images[kSvIndML], SvRect_Make(0, 0, t, length), {x, from});
        canvas.drawImage(images[kSvIndMR], SvRect_Make(0, 0, t, length), {x + width - t, from});
    }
}

SvRect SvWave_FillEdgeLines(SvWaveCanvas& canvas, SvRect rect, const SvEdge* edges, const SvColor* colors, int count,
                            const double* thickness) {
    for (int i = 0; i < count; ++i) {
        const double amount = thickness != nullptr ? thickness[i] : 1.0;
        SvRect slice = rect;
        switch (edges[i]) {
            case SvEdge::top: {
                const double cut = std::clamp(amount, 0.0, std::max(0.0, rect.size.height));
                slice.size.height = cut;
                rect.origin.y += cut;
                rect.size.height -= cut;
                break;
            }
            case SvEdge::bottom: {
                const double cut = std::clamp(amount, 0.0, std::max(0.0, rect.size.height));
                slice.origin.y = rect.bottom() - cut;
                slice.size.height = cut;
                rect.size.height -= cut;
                break;
            }
            case SvEdge::left: {
                const double cut = std::clamp(amount, 0.0, std::max(0.0, rect.size.width));
                slice.size.width = cut;
                rect.origin.x += cut;
                rect.size.width -= cut;
                break;
            }
            case SvEdge::right: {
                const double cut = std::clamp(amount, 0.0, std::max(0.0, rect.size.width));
                slice.origin.x = rect.right() - cut;
                slice.size.width = cut;
                rect.size.width -= cut;
                break;
            }
        }
        if (!SvRect_IsEmpty(slice)) canvas.fillRect(slice, colors[i]);
    }
    return rect;
}
