#include "tools/bundle-images/artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/drawing/attributes.h"
#include "toolkit/images/image.h"
#include "toolkit/planes/plane_set.h"
#include "tools/bundle-images/control_art.h"
#include "tools/bundle-images/face_art.h"
#include "tools/bundle-images/paint.h"
#include "tools/bundle-images/shapes.h"
#include "tools/bundle-images/tap_art.h"

namespace bundle_art {

void Label(GPort& port, const Tile& tile, const Rect& r, const std::string& text, float size, const GRGB& colour,
           bool engraved) {
    if (text.empty() || text == "-") return;
    port.GIText::SetFont(tile.font);
    port.GIText::SetSize(size);
    port.GIText::SetAlignment(kAlignCentre);
    if (engraved) {
        port.GIText::SetColor(Shade(colour, 0.4));
        port.GIFill::SetColor(Shade(colour, 0.4));
        port.DrawText({r.left - 1, r.top - 1, r.right - 1, r.bottom - 1}, {0, 0}, text);
    }
    port.GIText::SetColor(colour);
    port.GIFill::SetColor(colour);
    port.DrawText(r, {0, 0}, text);
}

namespace {

// A vertical run from the top colour to the bottom one, a line at a time.
void FillShaded(GPort& port, const Rect& r, const GRGB& top, const GRGB& bottom) {
    const float h = std::max(1.0f, r.bottom - r.top);
    for (float y = r.top; y < r.bottom; ++y) {
        const double t = (y - r.top) / h;
        auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
        FillBox(port, {r.left, y, r.right, y + 1},
                GRGB(mix(top.a, bottom.a), mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)));
    }
}

// A round body lit from the upper left: rings from the rim inwards, each a
// little lighter, with the centre of light moved towards the light.
void ShadedDisc(GPort& port, float cx, float cy, float radius, const GRGB& base) {
    Fill(port, {Disc(cx, cy, radius)}, Shade(base, 0.45));
    constexpr int kRings = 8;
    for (int i = 0; i < kRings; ++i) {
        const float t = static_cast<float>(i) / kRings;
        const float r = (radius - 1) * (1 - t * 0.85f);
        const float shift = radius * 0.18f * t;
        Fill(port, {Disc(cx - shift, cy - shift, r)}, Shade(base, 0.8 + 0.55 * t));
    }
}

void DrawBackground(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB base = ParseColour(row.colour);
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    FillShaded(port, {0, 0, w, h}, Shade(base, 1.15), Shade(base, 0.8));
    Engrave(port, {0, 0, w, h}, Shade(base, 1.6));
    // One engraved panel with a narrow rim. The generator knows nothing of
    // an editor's layout, so it draws no title or divisions that controls
    // could cover or straddle: the plug-in window's title names the effect.
    const float gap = std::max(4.0f, std::min(w, h) / 40);
    const Rect panel{gap, gap, w - gap, h - gap};
    if (panel.right - panel.left >= 8 && panel.bottom - panel.top >= 8) {
        FillBox(port, panel, Shade(base, 0.9));
        Engrave(port, panel, base);
    }
}

// A knob body as a lit plane set: a round plate and a domed cap, lit from
// the upper left, with the soft shadow the lighting stage casts.
GRP<GImage> LitKnobBody(int width, int height, const GRGB& base) {
    using F = GImgFunctor;
    GImgPlaneSet set(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    set.Effect().shadowLength = std::max(1.0f, std::min(width, height) / 12.0f);
    set.Effect().shadowBlur = std::max(1.0f, std::min(width, height) / 10.0f);
    GImgPlane plate("plate");
    plate.SetParam(F::kSymmetry, 0);
    plate.SetParam(F::kInnerSize0, 0.36f);
    plate.SetParam(F::kInnerSize1, 0.36f);
    plate.SetParam(F::kBorderSize0, -0.3f);
    plate.SetParam(F::kBorderSize1, -0.3f);
    plate.SetParam(F::kHeight, 0.6f);
    plate.SetColor(Shade(base, 0.45));
    set.AddPlane(plate);
    GImgPlane cap("cap");
    cap.SetParam(F::kSymmetry, 0);
    cap.SetParam(F::kInnerSize0, 0.22f);
    cap.SetParam(F::kInnerSize1, 0.22f);
    cap.SetParam(F::kBorderSize0, 0.08f);
    cap.SetParam(F::kBorderSize1, 0.08f);
    cap.SetParam(F::kProfileType, 1);
    cap.SetParam(F::kProfilePar0, 0.4f);
    cap.SetParam(F::kHeight, 0.3f);
    cap.SetColor(Shade(base, 0.8));
    set.AddPlane(cap);
    if (!set.Render() || !set.GetResult()) return {};
    return set.GetResult();
}

void DrawKnob(GPort& port, const Tile& tile, bool pointer) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB base = ParseColour(row.colour);
    const float cx = row.width / 2.0f, cy = row.height / 2.0f;
    const float radius = std::min(cx, cy) - 1;
    // Every frame of a strip has the same body; it is lit once per image.
    static std::string litName;
    static GRP<GImage> lit;
    if (litName != row.name) {
        lit = LitKnobBody(row.width, row.height, pointer ? Shade(base, 0.7) : base);
        litName = row.name;
    }
    if (lit) port.DrawImage(lit.Get(), 0, 0, 0, 0, lit->GetWidth(), lit->GetHeight());
    else ShadedDisc(port, cx, cy, radius, base);
    if (!pointer) return;
    const double angle = KnobAngle(row, tile.column + tile.line * row.columns);
    Fill(port, {Bar(cx, cy, radius * 0.25f, radius * 0.8f, std::max(2.0f, radius / 7), angle)}, Shade(base, 1.5));
}

// A shaded rounded cap in the box with a grip line: across the middle for
// a cap that fills its tile (the older look), along the value axis for a
// cap placed in a larger tile, where the line marks the exact value.
void DrawCap(GPort& port, const Rect& b, const GRGB& base, bool filled) {
    const float w = b.right - b.left, h = b.bottom - b.top;
    const float radius = std::min(w, h) / 3;
    Fill(port, {RoundBox(b.left, b.top, b.right, b.bottom, radius)}, Shade(base, 0.45));
    Fill(port, {RoundBox(b.left + 0.8f, b.top + 0.8f, b.right - 0.8f, b.bottom - 0.8f, radius)}, base);
    Fill(port, {RoundBox(b.left + 1.5f, b.top + 1.5f, b.right - 1.5f, b.top + h / 2, std::min(w, h) / 4)},
         Shade(base, 1.35));
    if (h < 6 || w < 6) return;
    if (filled || w > h) {
        const float y = std::floor(b.top + h / 2);
        FillBox(port, {b.left + 2, y, b.right - 2, y + 1}, Shade(base, 0.5));
    } else {
        const float x = std::floor(b.left + w / 2);
        FillBox(port, {x, b.top + 2, x + 1, b.bottom - 2}, Shade(base, 0.5));
    }
}

// extra "-": the cap fills the tile; "left,top,right,bottom": the cap's box
// in a larger, otherwise transparent tile, so that only the cap is hit.
bool DrawThumb(GPort& port, const Tile& tile, std::string& error) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB base = ParseColour(row.colour);
    if (row.extra == "-") {
        DrawCap(port, {0, 0, static_cast<float>(row.width), static_cast<float>(row.height)}, base, true);
        return true;
    }
    const std::vector<double> box = bundle_manifest::Numbers(row.extra);
    if (box.size() != 4 || box[0] < 0 || box[1] < 0 || box[2] > row.width || box[3] > row.height ||
        box[2] - box[0] < 2 || box[3] - box[1] < 2) {
        error = "a thumb's box is left,top,right,bottom inside the tile";
        return false;
    }
    DrawCap(port, {static_cast<float>(box[0]), static_cast<float>(box[1]), static_cast<float>(box[2]),
                   static_cast<float>(box[3])},
            base, false);
    return true;
}

void DrawTrack(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB base = ParseColour(row.colour);
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    FillBox(port, {0, 0, w, h}, base);
    // The slot: recessed, dark, along the longer side.
    const bool vertical = h >= w;
    const float slot = std::max(2.0f, (vertical ? w : h) / 4);
    const Rect r = vertical ? Rect{w / 2 - slot / 2, 2, w / 2 + slot / 2, h - 2}
                            : Rect{2, h / 2 - slot / 2, w - 2, h / 2 + slot / 2};
    FillBox(port, r, Shade(base, 0.35));
    Engrave(port, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, base);
}

// One button look: a raised face (up) or a sunken one (down), and, where
// the image has several frames, frame `frame` of `frames` with its own lamp.
struct ButtonLook {
    GRGB base;
    bool down = false;
    int frame = -1;
    int frames = 0;
    bool glow = false;
};

void DrawButtonLook(GPort& port, const bundle_manifest::Row& row, const ButtonLook& look) {
    const GRGB base = look.base;
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    const float radius = std::min(w, h) / 4;
    Fill(port, {RoundBox(0, 0, w, h, radius)}, WithAlpha(Shade(base, 0.4), base.a));
    const Rect face{0.8f, 0.8f, w - 0.8f, h - 0.8f};
    Fill(port, {RoundBox(face.left, face.top, face.right, face.bottom, radius)}, look.down ? Shade(base, 0.75) : base);
    const float split = look.down ? h * 0.55f : h * 0.45f;
    Fill(port, {RoundBox(1.5f, look.down ? split : 1.5f, w - 1.5f, look.down ? h - 1.5f : split, radius)},
         look.down ? Shade(base, 0.9) : Shade(base, 1.3));
    if (look.frame < 0) return;
    const float lamp = std::max(1.5f, std::min(w, h) / 5);
    const double hue = static_cast<double>(look.frame) / std::max(1, look.frames);
    const GRGB lit(base.a, static_cast<uint8_t>(120 + 130 * hue), static_cast<uint8_t>(230 - 120 * hue), 90);
    if (look.glow) {
        // A lit button: a wide halo round a lamp grown to twice its size.
        Fill(port, {Disc(w / 2, h / 2, std::min(w, h) * 0.45f)}, WithAlpha(lit, 110));
        Fill(port, {Disc(w / 2, h / 2, lamp * 2)}, Shade(lit, 1.3));
        return;
    }
    Fill(port, {Disc(w / 2, h / 2, lamp)}, lit);
}

// The word a frame's face carries in place of its lamp: extra lists them
// as "frame=word,frame=word"; empty for a frame it leaves out. A curve's
// name stands for its picture (see face_art.h).
std::string FaceWord(const std::string& extra, int frame) {
    const std::string key = std::to_string(frame) + "=";
    for (const std::string& entry : bundle_manifest::Labels(extra))
        if (entry.compare(0, key.size(), key) == 0) return entry.substr(key.size());
    return {};
}

// Looks by column: up, hover, down, disabled; the grid row is the frame,
// each frame with its own lamp so that the frames tell apart, or with the
// word or curve the manifest gives it, so that the button says what it does.
void DrawButton(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    ButtonLook look{ParseColour(row.colour)};
    const int column = tile.column % 4;
    if (column == 1) look.base = Shade(look.base, 1.2);
    if (column == 3) look.base = WithAlpha(Shade(look.base, 1.4), 140);
    look.down = column == 2;
    if (row.rows > 1 || row.columns > 4) {
        look.frame = row.columns > 4 ? tile.column : tile.line;
        look.frames = row.columns > 4 ? row.columns : row.rows;
    }
    const std::string word = look.frame >= 0 ? FaceWord(row.extra, look.frame) : std::string();
    if (word.empty()) {
        DrawButtonLook(port, row, look);
        return;
    }
    look.frame = -1;
    DrawButtonLook(port, row, look);
    const float shift = column == 2 ? 1.0f : 0.0f;
    const GRGB ink = column == 3 ? WithAlpha(Shade(look.base, 1.6), 160) : Shade(look.base, 2.6);
    if (DrawFaceCurve(port, row, word, shift, ink)) return;
    Label(port, tile, {shift, shift, row.width + shift, row.height + shift}, word, 9, ink, false);
}

// A button with a light: the seven state images by column (off, pressed,
// on, dimmed off, dimmed on, lit off, lit on); the grid row is the frame.
void DrawLightButton(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    ButtonLook look{ParseColour(row.colour)};
    const int column = tile.column % 7;
    look.down = column == 2 || column == 4 || column == 6;
    if (column == 1) look.base = Shade(look.base, 1.2);
    if (column == 3 || column == 4) look.base = WithAlpha(Shade(look.base, 1.4), 140);
    look.glow = column >= 5;
    look.frame = tile.line;
    look.frames = row.rows;
    DrawButtonLook(port, row, look);
}

void DrawGraph(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB base = ParseColour(row.colour);
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    FillBox(port, {0, 0, w, h}, base);
    port.GILine::SetColor(Shade(base, 1.3));
    const float step = std::max(8.0f, std::min(w, h) / 6);
    for (float x = step; x < w - 1; x += step) port.DrawLine(x, 1, x, h - 2, false);
    for (float y = step; y < h - 1; y += step) port.DrawLine(1, y, w - 2, y, false);
    Engrave(port, {0, 0, w, h}, Shade(base, 1.8));
}

void DrawStrip(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB base = ParseColour(row.colour);
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    FillBox(port, {0, 0, w, h}, base);
    Engrave(port, {0, 0, w, h}, Shade(base, 1.8));
    const std::vector<std::string> labels = bundle_manifest::Labels(row.extra);
    const size_t index = static_cast<size_t>(tile.line * row.columns + tile.column);
    if (index < labels.size()) Label(port, tile, {0, 0, w, h}, labels[index], 9, Shade(base, 3.0), false);
}

void DrawPlate(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB base = ParseColour(row.colour);
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    FillShaded(port, {0, 0, w, h}, Shade(base, 1.2), Shade(base, 0.85));
    Engrave(port, {0, 0, w, h}, base);
    if (h >= 9) Label(port, tile, {0, 0, w, h}, row.extra, 9, Shade(base, 0.3), false);
}

// A level bar, dark at the bottom to lit at the top; rows are the levels.
// extra "plain" keeps the one colour over the whole length, for bars such as
// gain reduction that have no loud end.
void DrawMeter(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB base = ParseColour(row.colour);
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    FillBox(port, {0, 0, w, h}, Shade(base, 0.25));
    const bool vertical = h >= w;
    const float length = vertical ? h : w;
    const bool plain = row.extra == "plain";
    for (float p = 1; p + 2 <= length - 1; p += 3) {
        const double t = p / length;
        const GRGB c = plain ? base : t < 0.15 ? GRGB(255, 230, 60, 50) : t < 0.35 ? GRGB(255, 230, 200, 60) : base;
        FillBox(port, vertical ? Rect{1, p, w - 1, p + 2} : Rect{length - p - 2, 1, length - p, h - 1}, c);
    }
}

// One character of a seven-segment readout on a dark face: the segments a
// to g (top, upper right, lower right, bottom, lower left, upper left,
// middle) lit in the colour where the character needs them, the others
// faint so that the unlit figure eight shows as on a real display. extra is
// the character: a digit, "minus" or "dot" (a lit square at the bottom,
// centred across, so that a point tile as wide as the gap between two
// characters puts it midway).
void DrawSegment(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const GRGB lit = ParseColour(row.colour);
    const GRGB unlit = Shade(lit, 0.18);
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    FillBox(port, {0, 0, w, h}, GRGB(255, 12, 14, 18));
    const float t = std::max(2.0f, std::floor(w / 6)), mid = std::floor(h / 2);
    if (row.extra == "dot") {
        const float left = std::floor((w - t) / 2);
        FillBox(port, {left, h - t - 1, left + t, h - 1}, lit);
        return;
    }
    static const unsigned kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const std::string& c = row.extra;
    const bool digit = c.size() == 1 && c[0] >= '0' && c[0] <= '9';
    const unsigned segments = c == "minus" ? 0x40u : digit ? kDigits[c[0] - '0'] : 0u;
    const Rect boxes[7] = {{t + 1, 1, w - t - 1, 1 + t},          {w - t - 1, t + 1, w - 1, mid - 1},
                           {w - t - 1, mid + 1, w - 1, h - t - 1}, {t + 1, h - t - 1, w - t - 1, h - 1},
                           {1, mid + 1, 1 + t, h - t - 1},         {1, t + 1, 1 + t, mid - 1},
                           {t + 1, mid - t / 2, w - t - 1, mid - t / 2 + t}};
    for (unsigned i = 0; i < 7; ++i) FillBox(port, boxes[i], (segments >> i) & 1u ? lit : unlit);
}

}  // namespace

double KnobAngle(const bundle_manifest::Row& row, int frame) {
    double from = 0, to = 0;
    if (!bundle_manifest::ParseAngles(row.extra, from, to)) return 90;
    const int frames = row.Frames();
    return frames < 2 ? from : from + (to - from) * frame / (frames - 1);
}

bool DrawTile(GPort& port, const Tile& tile, std::string& error) {
    const std::string& kind = tile.row.kind;
    if (kind == "back") DrawBackground(port, tile);
    else if (kind == "knob") DrawKnob(port, tile, true);
    else if (kind == "body") DrawKnob(port, tile, false);
    else if (kind == "thumb") return DrawThumb(port, tile, error);
    else if (kind == "track") DrawTrack(port, tile);
    else if (kind == "button") DrawButton(port, tile);
    else if (kind == "lightbutton") DrawLightButton(port, tile);
    else if (kind == "graph") DrawGraph(port, tile);
    else if (kind == "strip") DrawStrip(port, tile);
    else if (kind == "plate") DrawPlate(port, tile);
    else if (kind == "meter") DrawMeter(port, tile);
    else if (kind == "segment") DrawSegment(port, tile);
    else if (IsControlPartKind(kind)) return DrawControlPart(port, tile, error);
    else if (IsTapLineKind(kind)) return DrawTapLinePart(port, tile, error);
    else {
        error = "unknown kind '" + kind + "'";
        return false;
    }
    return true;
}

}  // namespace bundle_art
