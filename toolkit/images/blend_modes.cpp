#include "toolkit/images/blend_modes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "toolkit/images/mode_random.h"
#include "toolkit/images/source_over_row.h"

namespace {

enum class Layout { A, RGB, RGBA };

GModeTables gTables;
bool gModeTablesReady = false;
GModeRandom gModeRandom;

void SeedModeTables() {
    if (gModeTablesReady) return;
    gModeRandom.Seed(314159265);
    for (int32_t& seed : gTables.dissolveSeeds) seed = gModeRandom.Next();
    for (int i = 0; i < 4096; ++i) std::swap(gTables.dissolveSeeds[i], gTables.dissolveSeeds[i + gModeRandom.Next() % (4096 - i)]);
    for (double& v : gTables.jitterThreshold) v = (gModeRandom.Next() & 1023) / 1024.0;
    for (double& v : gTables.jitterOffset) v = (gModeRandom.Next() & 1023) / 1024.0;
    for (int32_t& v : gTables.jitterPerm) v = gModeRandom.Next() & 1023;
    gModeTablesReady = true;
}

inline uint8_t Mix(int weight, int over, int under) {
    return static_cast<uint8_t>((weight * (over + 1) + (255 - weight) * (under + 1)) >> 8);
}

// The Normal blend: source over destination weighted by opacity x source alpha.
template <Layout L>
void Normal(GRGB* o, const GRGB* d, const GRGB* s, int op) {
    const int e = op * (s->a + 1);
    const int b = e >> 8;
    if (b == 255) {
        if constexpr (L != Layout::A) { o->r = s->r; o->g = s->g; o->b = s->b; }
        if constexpr (L != Layout::RGB) o->a = 255;
        return;
    }
    if (e < 256) return;
    if constexpr (L != Layout::A) {
        o->r = Mix(b, s->r, d->r);
        o->g = Mix(b, s->g, d->g);
        o->b = Mix(b, s->b, d->b);
    }
    if constexpr (L != Layout::RGB) o->a = static_cast<uint8_t>(std::max<int>(d->a, b));
}

template <Layout L>
void Src(GRGB* o, const GRGB* d, const GRGB* s, int op) {
    if constexpr (L == Layout::A) {
        o->a = s->a;
    } else {
        if (op == 255) {
            o->r = s->r; o->g = s->g; o->b = s->b;
        } else {
            const int m = std::min<int>(op, s->a);
            o->r = Mix(m, s->r, d->r);
            o->g = Mix(m, s->g, d->g);
            o->b = Mix(m, s->b, d->b);
        }
        if constexpr (L == Layout::RGBA) o->a = s->a;
    }
}

template <Layout L>
void PorterDuff(uint32_t mode, GRGB* o, const GRGB* d, const GRGB* s, int op) {
    const int ed = (op * (d->a + 1)) >> 8;
    const int es = (op * (s->a + 1)) >> 8;
    if constexpr (L != Layout::A) {
        for (int k = 0; k < 3; ++k) {
            const int dc = d->Component(k), sc = s->Component(k);
            int v = 0;
            switch (mode) {
            case kModeDstOver: v = ((sc + 1) * (255 - ed) + ed * (dc + 1)) >> 8; break;
            case kModeSrcIn: v = (ed * (sc + 1)) >> 8; break;
            case kModeDstIn: v = (es * (dc + 1)) >> 8; break;
            default: v = ((255 - es) * (dc + 1)) >> 8; break;
            }
            o->Component(k) = static_cast<uint8_t>(v);
        }
    }
    if constexpr (L != Layout::RGB)
        o->a = mode == kModeDstOver ? std::max(s->a, d->a) : std::min(s->a, d->a);
}

int Overlay(int dc, int sc) {
    const int mu = (dc * sc) / 255;
    const int screen = 255 - ((255 - sc) * (255 - dc)) / 255;
    return ((255 - dc) * mu + dc * screen) / 255;
}

// The intermediate pixel of the composite modes, before the Normal blend.
template <uint32_t M>
GRGB CompositeSource(const GMode& mode, const GRGB& d, const GRGB& s, int op) {
    GRGB m = s;
    switch (M) {
    case kModeHue: case kModeSaturation: case kModeValue: case kModeColor: {
        int dh, dl, ds, sh, sl, ss;
        GRGB::ToHLS(d, dh, dl, ds);
        GRGB::ToHLS(s, sh, sl, ss);
        int h = dh, l = dl, sat = ds;
        if constexpr (M == kModeHue) h = sh;
        else if constexpr (M == kModeSaturation) sat = ss;
        else if constexpr (M == kModeValue) l = sl;
        else { h = sh; sat = ss; }
        m = GRGB::FromHLS(h, sat, l);
        m.a = s.a;
        return m;
    }
    default: break;
    }
    const bool redHigh = s.r >= 128;
    const GRGB* user = static_cast<const GRGB*>(mode.userData);
    for (int k = 0; k < 3; ++k) {
        const int dc = d.Component(k), sc = s.Component(k);
        int v = sc;
        switch (M) {
        case kModeMultiply: v = (dc * sc) >> 8; break;
        case kModeScreen: v = 255 - (((255 - dc) * (255 - sc)) >> 8); break;
        case kModeOverlay: v = Overlay(dc, sc); break;
        case kModeAddition: v = std::min(dc + sc, 255); break;
        case kModeSubtraction: v = std::max(dc - sc, 0); break;
        case kModeDifference: v = std::abs(dc - sc); break;
        case kModeDarken: v = std::min(dc, sc); break;
        case kModeLighten: v = std::max(dc, sc); break;
        case kModeSoftLight: v = redHigh ? std::max(dc - sc, 0) : std::min(dc + sc, 255); break;
        case kModeHardLight:
            v = (redHigh ? 255 - (((255 - dc) * (255 - sc)) >> 7) : (dc * sc) >> 7) & 0xFF;
            break;
        case kModeUserColor: v = std::min(sc + (user ? user->Component(k) : 0), 255); break;
        case kModeNot: v = sc == 0 ? 1 : 0; break;
        case kModeOr: v = dc | sc; break;
        case kModeSelect: v = op == 255 ? (sc * sc) >> 8 : (dc * sc) >> 8; break;
        case kModeSelect2:
            v = op == 255 ? 255 - (((255 - sc) * (255 - sc)) >> 8) : 255 - (((255 - dc) * (255 - sc)) >> 8);
            break;
        default: break;
        }
        m.Component(k) = static_cast<uint8_t>(v);
    }
    return m;
}

GRGB JitterSource(const GMode& mode, const GRGB& s, int x, int y) {
    GRGB m = s;
    const int amount = mode.jitter;
    if (amount == 0) {
        m.r &= 0xF8; m.g &= 0xF8; m.b &= 0xF8;
        return m;
    }
    const GModeTables& t = gTables;
    for (int k = 0; k < 3; ++k) {
        int v = m.Component(k);
        if (v > 247) continue;
        const int i1 = (x + 4 * y + t.jitterPerm[(x + k) & 1023]) & 1023;
        if ((v & 7) <= static_cast<int>(9.0 * t.jitterThreshold[i1])) v += 8;
        const int i2 = (y + 4 * x + t.jitterPerm[(y + k) & 1023]) & 1023;
        const int r = static_cast<int>(2.0 * amount * t.jitterOffset[i2] + 0.5) - amount;
        v += 8 * r;
        v = std::clamp(v, 0, 255) & 0xF8;
        m.Component(k) = static_cast<uint8_t>(v);
    }
    return m;
}

template <Layout L>
void Dissolve(GRGB* o, const GRGB* d, const GRGB* s, int op) {
    const int drawn = gModeRandom.Next() & 255;
    if constexpr (L != Layout::A) {
        const int b = op >= drawn ? s->a : 0;
        o->r = Mix(b, s->r, d->r);
        o->g = Mix(b, s->g, d->g);
        o->b = Mix(b, s->b, d->b);
    }
    if constexpr (L != Layout::RGB) o->a = std::max(s->a, d->a);
}

void CallBack(const GMode& mode, void* out, const void* dst, const void* src, int first, int second) {
    if (mode.callback == nullptr) return;
    GModeCallbackRecord record{&mode, 3, out, dst, src, first, second};
    mode.callback(mode.userData, &record);
}

template <uint32_t M, Layout L>
void BlendFixed(const GMode& mode, GRGB* o, const GRGB* d, const GRGB* s, int x, int y) {
    const int op = mode.opacity;
    switch (M) {
    case kModeSet:
        if constexpr (L != Layout::A) { o->r = 255; o->g = 255; o->b = 255; }
        if constexpr (L != Layout::RGB) o->a = static_cast<uint8_t>(op);
        return;
    case kModeSrc: Src<L>(o, d, s, op); return;
    case kModeSrcOver: case kModeNormal: Normal<L>(o, d, s, op); return;
    case kModeDstOver: case kModeSrcIn: case kModeDstIn: case kModeDstOut:
        PorterDuff<L>(M, o, d, s, op);
        return;
    case kModeUnused18: case kModeUnused19: return;
    case kModeXor: {
        const uint8_t alpha = s->a;
        o->r = d->r ^ s->r; o->g = d->g ^ s->g; o->b = d->b ^ s->b;
        o->a = alpha;
        return;
    }
    case kModeHighlight: {
        const uint8_t alpha = d->a;
        o->r = d->r ^ 0x85; o->g = d->g ^ 0x85; o->b = d->b ^ 0x85;
        o->a = alpha;
        return;
    }
    case kModeCallback: CallBack(mode, o, d, s, x, y); return;
    case kModeJitter: {
        const GRGB m = JitterSource(mode, *s, x, y);
        Normal<L>(o, d, &m, op);
        return;
    }
    case kModeDissolve: Dissolve<L>(o, d, s, op); return;
    default:
        const GRGB m = CompositeSource<M>(mode, *d, *s, op);
        Normal<L>(o, d, &m, op);
        return;
    }
}

using PixelFunction = void (*)(const GMode&, GRGB*, const GRGB*, const GRGB*, int, int);
using RowFunction = void (*)(const GMode&, GRGB*, const GRGB*, const GRGB*, int, int);

// One loop per mode and layout, so that no decision is left inside it.
constexpr uint8_t ChannelsOf(Layout layout) {
    return layout == Layout::A ? kChannelsAlpha : (layout == Layout::RGB ? kChannelsColour : kChannelsAll);
}

// The two blends that draw nearly every image take whole rows; their results
// are those of the pixel form.
template <uint32_t M, Layout L>
bool FastRow(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int count) {
    if constexpr (M == kModeSrcOver || M == kModeNormal) {
        GSourceOverRow(out, dst, src, count, mode.opacity, ChannelsOf(L));
        return true;
    }
    if constexpr (M == kModeSrc && L == Layout::RGBA) {
        if (mode.opacity != 255 || count <= 0) return false;
        std::memmove(out, src, static_cast<size_t>(count) * sizeof(GRGB));
        return true;
    }
    return false;
}

template <uint32_t M, Layout L>
void RowFixed(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int count, int y) {
    if (FastRow<M, L>(mode, out, dst, src, count)) return;
    for (int i = 0; i < count; ++i) {
        // The callback's first integer starts at the row length, as drawing
        // code has always received it.
        const int x = M == kModeCallback ? count + i : i;
        BlendFixed<M, L>(mode, out + i, dst + i, src + i, x, y);
    }
}

template <Layout L, uint32_t... M>
constexpr std::array<PixelFunction, kModeCount> PixelTable(std::integer_sequence<uint32_t, M...>) {
    return {&BlendFixed<M, L>...};
}
template <Layout L, uint32_t... M>
constexpr std::array<RowFunction, kModeCount> RowTable(std::integer_sequence<uint32_t, M...>) {
    return {&RowFixed<M, L>...};
}

template <Layout L>
const std::array<PixelFunction, kModeCount> kPixelFunctions = PixelTable<L>(std::make_integer_sequence<uint32_t, kModeCount>());
template <Layout L>
const std::array<RowFunction, kModeCount> kRowFunctions = RowTable<L>(std::make_integer_sequence<uint32_t, kModeCount>());

template <Layout L>
void BlendLayout(const GMode& mode, GRGB* o, const GRGB* d, const GRGB* s, int x, int y) {
    if (mode.mode < kModeCount) kPixelFunctions<L>[mode.mode](mode, o, d, s, x, y);
}

// Grey source g onto a 4-byte pixel, the SrcOver form.
void GrayOver(GRGB* o, const GRGB* d, int g, int op) {
    if (op == 255) { o->r = o->g = o->b = static_cast<uint8_t>(g); o->a = 255; return; }
    if (op == 0) return;
    o->r = Mix(op, g, d->r);
    o->g = Mix(op, g, d->g);
    o->b = Mix(op, g, d->b);
    o->a = static_cast<uint8_t>(std::max<int>(d->a, op));
}

void RgbaOverGray(uint8_t* o, const uint8_t* d, const GRGB& s, int op) {
    const int e = op * (s.a + 1);
    const int b = e >> 8;
    if (b == 255) { *o = static_cast<uint8_t>(GRGB::Luma(s)); return; }
    if (e < 256) return;
    *o = Mix(b, GRGB::Luma(s), *d);
}

void GrayResult(uint8_t* o, const uint8_t* d, int value, int op) {
    *o = op == 255 ? static_cast<uint8_t>(value) : Mix(op, value, *d);
}

}  // namespace

GMode::GMode() { SeedModeTables(); }
GMode::GMode(uint32_t modeNumber, uint8_t opacityValue) : mode(modeNumber), opacity(opacityValue) { SeedModeTables(); }
GMode::GMode(uint32_t modeNumber, uint8_t channelMask, uint8_t opacityValue)
    : mode(modeNumber), opacity(opacityValue), channels(channelMask) {
    SeedModeTables();
}

const GModeTables& GGetModeTables() {
    SeedModeTables();
    return gTables;
}

bool GMode::Begin(const GModeRect& rect) const {
    switch (mode) {
    case kModeUnused18: case kModeUnused19: case kModeUserColor: return false;
    case kModeCallback:
        if (callback) {
            GModeCallbackRecord record{this, 1, nullptr, nullptr, nullptr, rect.right - rect.left, rect.bottom - rect.top};
            callback(userData, &record);
        }
        return true;
    case kModeDissolve: {
        const int index = ((rect.top % 4096) + 4096) % 4096;
        gModeRandom.Seed(static_cast<uint32_t>(gTables.dissolveSeeds[index]));
        for (int32_t i = 0; i < rect.left; ++i) gModeRandom.Next();
        return true;
    }
    default: return true;
    }
}

void GMode::BeginRow(int32_t count, int32_t row) const {
    if (mode != kModeCallback || callback == nullptr) return;
    GModeCallbackRecord record{this, 2, nullptr, nullptr, nullptr, count, row};
    callback(userData, &record);
}

void BlendPixel(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int x, int y) {
    switch (mode.channels) {
    case kChannelsAlpha: BlendLayout<Layout::A>(mode, out, dst, src, x, y); break;
    case kChannelsAll: BlendLayout<Layout::RGBA>(mode, out, dst, src, x, y); break;
    case kChannelsColour: BlendLayout<Layout::RGB>(mode, out, dst, src, x, y); break;
    default: break;
    }
}

void BlendGrayToRgbaPixel(const GMode& mode, GRGB* out, const GRGB* dst, const uint8_t* src, int x, int y) {
    const int op = mode.opacity;
    const int g = *src;
    switch (mode.mode) {
    case kModeSet: out->r = out->g = out->b = 255; out->a = static_cast<uint8_t>(op); break;
    case kModeSrc:
        if (op == 255) { out->r = out->g = out->b = static_cast<uint8_t>(g); out->a = 255; }
        break;
    case kModeSrcOver: case kModeNormal: GrayOver(out, dst, g, op); break;
    case kModeMultiply: GrayOver(out, dst, (((dst->r + 2 * dst->g) / 3) * g) >> 8, op); break;
    case kModeDarken:
        GrayOver(out, dst, (std::min<int>(g, dst->r) + std::min<int>(g, dst->g) + std::min<int>(g, dst->b)) / 3, op);
        break;
    case kModeCallback: CallBack(mode, out, dst, src, x, y); break;
    default: break;
    }
}

void BlendRgbaToGrayPixel(const GMode& mode, uint8_t* out, const uint8_t* dst, const GRGB* src, int x, int y) {
    const int op = mode.opacity;
    switch (mode.mode) {
    case kModeSet: *out = static_cast<uint8_t>(op); break;
    case kModeSrc:
        if (op == 255) *out = static_cast<uint8_t>((src->r + src->g + src->b) / 3);
        break;
    case kModeSrcOver: case kModeNormal: RgbaOverGray(out, dst, *src, op); break;
    case kModeMultiply: {
        const int d = *dst;
        const GRGB m(src->a, static_cast<uint8_t>((src->r * d) >> 8), static_cast<uint8_t>((src->g * d) >> 8),
                     static_cast<uint8_t>((src->b * d) >> 8));
        RgbaOverGray(out, dst, m, op);
        break;
    }
    case kModeDarken: {
        const uint8_t m = static_cast<uint8_t>(std::min<int>(*dst, GRGB::Luma(*src)));
        RgbaOverGray(out, dst, GRGB(255, m, m, m), op);
        break;
    }
    case kModeCallback: CallBack(mode, out, dst, src, x, y); break;
    default: break;
    }
}

void BlendGrayPixel(const GMode& mode, uint8_t* out, const uint8_t* dst, const uint8_t* src, int x, int y) {
    const int op = mode.opacity;
    const int s = *src, d = *dst;
    switch (mode.mode) {
    case kModeSet: *out = static_cast<uint8_t>(op); break;
    case kModeSrc: if (op == 255) *out = static_cast<uint8_t>(s); break;
    case kModeSrcOver: case kModeNormal: GrayResult(out, dst, s, op); break;
    case kModeMultiply: GrayResult(out, dst, (d * s) >> 8, op); break;
    case kModeDarken: GrayResult(out, dst, std::min(d, s), op); break;
    case kModeLighten: GrayResult(out, dst, std::max(d, s), op); break;
    case kModeCallback: CallBack(mode, out, dst, src, x, y); break;
    default: break;
    }
}

namespace {

template <Layout L>
void RgbaRow(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int count, int y) {
    if (mode.mode < kModeCount) kRowFunctions<L>[mode.mode](mode, out, dst, src, count, y);
}

}  // namespace

void CompositeRgbaRow(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int count, int y) {
    switch (mode.channels) {
    case kChannelsAlpha: RgbaRow<Layout::A>(mode, out, dst, src, count, y); break;
    case kChannelsAll: RgbaRow<Layout::RGBA>(mode, out, dst, src, count, y); break;
    case kChannelsColour: RgbaRow<Layout::RGB>(mode, out, dst, src, count, y); break;
    default: break;
    }
}

void CompositeGrayToRgbaRow(const GMode& mode, GRGB* out, const GRGB* dst, const uint8_t* src, int count, int y) {
    for (int i = 0; i < count; ++i)
        BlendGrayToRgbaPixel(mode, out + i, dst + i, src + i, mode.mode == kModeCallback ? count + i : i, y);
}

void CompositeRgbaToGrayRow(const GMode& mode, uint8_t* out, const uint8_t* dst, const GRGB* src, int count, int y) {
    for (int i = 0; i < count; ++i)
        BlendRgbaToGrayPixel(mode, out + i, dst + i, src + i, mode.mode == kModeCallback ? count + i : i, y);
}

void CompositeGrayRow(const GMode& mode, uint8_t* out, const uint8_t* dst, const uint8_t* src, int count, int y) {
    for (int i = 0; i < count; ++i)
        BlendGrayPixel(mode, out + i, dst + i, src + i, mode.mode == kModeCallback ? count + i : i, y);
}

// ---- Named per-mode functions ----

namespace {

GMode WithOpacity(const GMode& mode, int opacity) {
    GMode copy = mode;
    copy.opacity = static_cast<uint8_t>(opacity);
    return copy;
}

}  // namespace

#define G_DEFINE_LAYOUT(Stem, Number, Suffix, Layout_)                                                          \
    void Stem##Suffix(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity) {            \
        BlendFixed<Number, Layout_>(WithOpacity(mode, opacity), out, dst, src, 0, 0);                          \
    }                                                                                                          \
    void Stem##Suffix(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int count) { \
        RowFixed<Number, Layout_>(WithOpacity(mode, opacity), out, dst, src, count, 0);                        \
    }
#define G_DEFINE_STEM(Stem, Number)                  \
    G_DEFINE_LAYOUT(Stem, Number, _RGB, Layout::RGB)   \
    G_DEFINE_LAYOUT(Stem, Number, _RGBA, Layout::RGBA) \
    G_DEFINE_LAYOUT(Stem, Number, _A, Layout::A)
G_BLEND_MODE_STEMS(G_DEFINE_STEM)
#undef G_DEFINE_STEM
#undef G_DEFINE_LAYOUT

#define G_DEFINE_JITTER(Suffix, Layout_)                                                                         \
    void Jitter##Suffix(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int x,     \
                        int y) {                                                                                \
        BlendFixed<kModeJitter, Layout_>(WithOpacity(mode, opacity), out, dst, src, x, y);                      \
    }                                                                                                           \
    void Jitter##Suffix(const GMode& mode, GRGB* out, const GRGB* dst, const GRGB* src, int opacity, int, int y, \
                        int count) {                                                                            \
        RowFixed<kModeJitter, Layout_>(WithOpacity(mode, opacity), out, dst, src, count, y);                    \
    }
G_DEFINE_JITTER(_RGB, Layout::RGB)
G_DEFINE_JITTER(_RGBA, Layout::RGBA)
G_DEFINE_JITTER(_A, Layout::A)
#undef G_DEFINE_JITTER
