// The images the effect editors' standard controls name, as the toolkit
// finds them: every name resolves at the size its control needs, thumbs are
// opaque where the controls hit-test them, value bars cover their tracks and
// knob rings lie between the knobs' hit radii. The sizes and points below
// come from the controls' geometry (track points, thumb offsets, centres and
// radii), not from the manifest.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/resource-bundles/bundle_images_fixture.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/image.h"

namespace {

struct Size {
    const char* name;
    int width, height;  // one tile
    int columns, rows;
};

// A thumb's cap is centred on its thumb offset, so a thumb is twice its
// offset (11.5 gives 23 pixels, 12 gives 24); the text faders' thumbs reach
// only to their value text, the point pot's dot is three pixels. Value fields are as large as their boxes, pop-up fields as the widest
// field that shows them, bars and rings as the control that clips them,
// meter bars as their meter.
const Size kSizes[] = {
    {"uv_fx_button_49", 50, 14, 1, 1},     {"uv_fx_button_50", 54, 14, 1, 1},
    {"uv_fx_button_51", 38, 14, 1, 1},     {"uv_fx_button_52", 69, 14, 1, 1},
    {"fx_button_14", 80, 16, 1, 1},        {"fx_button_amp03", 89, 18, 1, 1},
    {"fx_button_amp04", 110, 22, 1, 1},    {"uv_fx_button_09", 12, 12, 1, 2},  // off and on for values 0 and 1
    {"uv_fx_graph_horiz", 130, 25, 1, 1},  {"uv_fx_graph_vert", 25, 13, 1, 1},
    {"fx_thumb_01_00", 23, 23, 36, 1},  // a knob's thumb: one frame per 10 degrees
    {"fx_thumb_02_00", 23, 23, 1, 1},      {"fx_thumb_03_00", 23, 24, 1, 1},
    {"fx_thumb_04_00", 23, 30, 1, 1},      {"fx_thumb_05_00", 20, 24, 1, 1},
    {"fx_thumb_06_00", 56, 24, 1, 1},      {"fx_thumb_07_00", 20, 24, 1, 1},
    {"fx_thumb_08_00", 56, 24, 1, 1},      {"fx_thumb_09_00", 23, 23, 1, 1},
    {"fx_thumb_10_00", 23, 23, 1, 1},      {"fx_thumb_11_00", 24, 22, 1, 1},
    {"fx_thumb_12_00", 24, 22, 1, 1},      {"fx_thumb_amp01", 20, 14, 1, 1},
    {"fx_thumb_amp02", 3, 3, 1, 1},        {"uv_fx_thumb_01_a", 24, 24, 1, 1},
    {"uv_fx_thumb_01_b", 24, 24, 1, 1},    {"uv_sp_thumb_01", 16, 12, 1, 1},
    {"sp_thumb_01", 14, 12, 1, 1},         {"fx_horiz_01_00", 144, 25, 1, 1},
    {"fx_horiz_02_00", 144, 25, 1, 1},     {"fx_horiz_03_00", 144, 25, 1, 1},
    {"fx_horiz_04_00", 165, 25, 1, 1},     {"fx_horiz_07_00", 165, 25, 1, 1},
    {"fx_vert_01_00", 25, 123, 1, 1},      {"fx_vert_02_00", 25, 108, 1, 1},
    {"fx_vert_03_00", 9, 139, 1, 1},       {"fx_vert_06_00", 25, 122, 1, 1},
    {"uv_fx_horiz_01_00", 144, 25, 1, 1},  {"uv_fx_horiz_04_00", 275, 10, 1, 1},
    {"uv_fx_vert_01_00", 25, 124, 1, 1},   {"uv_fx_vert_03_00", 25, 144, 1, 1},
    {"uv_sp_horiz_02", 123, 10, 1, 1},     {"uv_sp_horiz_01", 191, 11, 1, 1},
    {"sp_body_01", 194, 16, 1, 1},         {"uv_sp_body_01", 191, 11, 1, 1},
    {"fx_rad_01_00", 74, 73, 1, 1},        {"fx_rad_02_00", 64, 64, 1, 1},
    {"fx_rad_03_00", 74, 73, 1, 1},        {"uv_fx_rad_01_00", 74, 73, 1, 1},
    {"uv_fx_rad_04_00", 107, 107, 1, 1},   {"uv_fx_rad_05_00", 107, 107, 1, 1},
    {"uv_fx_rad_06_00", 74, 73, 1, 1},     {"uv_fx_rad_07_00", 74, 73, 1, 1},
    {"uv_fx_rad_08_00", 74, 73, 1, 1},     {"uv_fx_horiz_05_00", 217, 10, 1, 1},
    {"uv_fx_vert_05_00", 6, 131, 1, 1},    {"uv_fx_graph_brutzel", 63, 63, 1, 1},
    {"uv_bp_thumb_01", 16, 16, 1, 1},  // anchored at (8, 8), its centre
    {"uv_fx_button_47_00", 6, 4, 1, 1},    {"uv_fx_button_48_00", 6, 4, 1, 1},
    // Graph overlays lie over the whole graph view, as large as it is.
    {"uv_fx_graph_kolvan", 434, 96, 1, 1}, {"uv_fx_graph_breitan", 274, 151, 1, 1},
};

GRP<GImage> Load(const char* name) {
    GRP<GImage> image;
    EXPECT_NO_THROW(image = GImage::Create(name)) << name;
    return image;
}

// The alpha the controls' hit tests read: tile-relative, of the given tile.
int AlphaAt(GImage& image, long x, long y, long column = 0) {
    if (image.GetTilingKind() == kTilingTiled && !image.SelectTile(column, 0)) return -1;
    uint8_t alpha = 0;
    return image.GetAPixel(x, y, alpha) ? alpha : -1;
}

TEST_F(BundleImages, EffectEditorImagesResolveAtTheSizeOfTheirControls) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        const GRP<GImage> image = Load(s.name);
        ASSERT_TRUE(image);
        if (s.columns * s.rows > 1) {
            ASSERT_EQ(image->GetTilingKind(), kTilingTiled);
            EXPECT_EQ(image->GetTileColumns(), s.columns);
            EXPECT_EQ(image->GetTileRows(), s.rows);
            EXPECT_EQ(image->GetTileWidth(), s.width);
            EXPECT_EQ(image->GetTileHeight(), s.height);
        } else {
            EXPECT_NE(image->GetTilingKind(), kTilingTiled);
            EXPECT_EQ(image->GetWidth(), s.width);
            EXPECT_EQ(image->GetHeight(), s.height);
        }
    }
}

TEST_F(BundleImages, AMissingEffectEditorNameIsAnErrorNotABlank) {
    EXPECT_THROW(GImage::Create("fx_thumb_99_00"), GResException);
}

// A press on the value position reads the thumb at its thumb offset: it
// must be opaque there (alpha above 191) in every frame, and a thumb in a
// larger tile must leave the tile's corners clear so that a press beside
// the cap falls through to the slider's own hit test.
TEST_F(BundleImages, ThumbsAreOpaqueAtTheirOffsetAndClearBesideTheCap) {
    struct Thumb {
        const char* name;
        float offsetX, offsetY;
        bool capInLargerTile;
    };
    const Thumb thumbs[] = {
        {"fx_thumb_01_00", 11.5f, 11.5f, true},  {"fx_thumb_02_00", 11.5f, 11.5f, true},
        {"fx_thumb_03_00", 11.5f, 12, true},     {"fx_thumb_04_00", 11.5f, 15, true},
        {"fx_thumb_05_00", 15, 12, true},        {"fx_thumb_06_00", 40, 12, true},
        {"fx_thumb_07_00", 15, 12, true},        {"fx_thumb_08_00", 40, 12, true},
        {"fx_thumb_09_00", 11.5f, 11.5f, true},  {"fx_thumb_10_00", 11.5f, 11.5f, true},
        {"fx_thumb_11_00", 12, 11, true},        {"fx_thumb_12_00", 12, 11, true},
        {"fx_thumb_amp01", 10, 7, true},         {"fx_thumb_amp02", 1, 1, false},
        {"uv_fx_thumb_01_a", 12, 12, true},      {"uv_fx_thumb_01_b", 12, 12, true},
        {"uv_sp_thumb_01", 8, 6, true},          {"uv_sp_thumb_01", 8, 5, true},
        {"sp_thumb_01", 7, 6, true},
    };
    for (const Thumb& t : thumbs) {
        SCOPED_TRACE(t.name);
        const GRP<GImage> image = Load(t.name);
        ASSERT_TRUE(image);
        const long w = image->GetTileWidth() > 0 ? image->GetTileWidth() : image->GetWidth();
        const long h = image->GetTileHeight() > 0 ? image->GetTileHeight() : image->GetHeight();
        const long frames = image->GetTilingKind() == kTilingTiled ? image->GetTileColumns() : 1;
        for (long frame = 0; frame < frames; ++frame) {
            EXPECT_GT(AlphaAt(*image, static_cast<long>(t.offsetX), static_cast<long>(t.offsetY), frame), 191)
                << "frame " << frame;
            if (!t.capInLargerTile) continue;
            for (const auto& [x, y] : {std::pair{0L, 0L}, {w - 1, 0L}, {0L, h - 1}, {w - 1, h - 1}})
                EXPECT_LT(AlphaAt(*image, x, y, frame), 192) << "corner " << x << ", " << y << " of frame " << frame;
        }
    }
}

// A text fader draws its value text in a 33 x 12 box at the value position
// plus its text offset, after the thumb; the thumb's cap must stay out of
// that box. In thumb coordinates the box lies at thumb offset + text offset.
TEST_F(BundleImages, FaderThumbsLeaveTheirValueTextClear) {
    struct Fader {
        const char* thumb;
        float offsetX, offsetY, textX, textY;
    };
    const Fader faders[] = {
        {"fx_thumb_08_00", 40, 12, -39, -4},  // the standard fader
        {"fx_thumb_06_00", 40, 12, -39, -5},
        {"fx_thumb_07_00", 15, 12, 5, -4},    // the narrow fader, text on the right
        {"fx_thumb_05_00", 15, 12, 5, -4},
    };
    for (const Fader& f : faders) {
        SCOPED_TRACE(f.thumb);
        const GRP<GImage> image = Load(f.thumb);
        ASSERT_TRUE(image);
        const long left = static_cast<long>(f.offsetX + f.textX), top = static_cast<long>(f.offsetY + f.textY);
        long covered = 0;
        for (long y = std::max(0L, top); y < std::min<long>(top + 12, image->GetHeight()); ++y)
            for (long x = std::max(0L, left); x < std::min<long>(left + 33, image->GetWidth()); ++x)
                covered += AlphaAt(*image, x, y) != 0;
        EXPECT_EQ(covered, 0);
    }
}

// The sliders draw their bar image at their top left corner (the text fader
// at its track end less (4, 4)) and clip it to the span between origin and
// value, so every pixel of every track that shows the image must be lit,
// and the image's corners, away from the track, left clear.
TEST_F(BundleImages, ValueBarsCoverEveryTrackThatShowsThem) {
    struct Track {
        const char* name;
        float x0, y0, x1, y1;
    };
    const Track tracks[] = {
        {"fx_horiz_01_00", 12, 12, 132, 12},     // the plain sliders; a two-value slider centres it on its thumb
        {"fx_horiz_02_00", 12, 12, 132, 12},     // the two-value slider's rest bar, centred on its thumb
        {"fx_horiz_03_00", 12, 12, 131, 12},     // mirror slider from (12, 12) to (131, 12)
        {"fx_horiz_03_00", 8, 11, 134, 11},      // coloured mirror slider
        {"fx_horiz_04_00", 12, 12, 153, 12},     // the 165-pixel slider, 12 pixels from either end
        {"fx_horiz_07_00", 12, 12, 153, 12},
        {"fx_vert_01_00", 12, 88, 12, 12},       // small vertical fader
        {"fx_vert_01_00", 12, 110, 12, 11},      // vertical range fader
        {"fx_vert_02_00", 12, 96, 12, 12},
        {"fx_vert_03_00", 39 - 35, 143 - 9, 39 - 35, 13 - 9},  // text fader, track end (39, 13)
        {"fx_vert_06_00", 12, 110, 12, 12},
        {"uv_fx_horiz_01_00", 12, 12, 131, 12},
        {"uv_fx_horiz_04_00", 7, 5, 266, 5},
        {"uv_fx_vert_01_00", 12, 111, 12, 12},
        {"uv_fx_vert_01_00", 12, 110, 12, 11},
        {"uv_fx_vert_03_00", 12, 130, 12, 12},
        {"uv_sp_horiz_02", 8, 6, 115, 6},
        {"uv_sp_horiz_01", 76, 6, 183, 6},
    };
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.name);
        const GRP<GImage> image = Load(t.name);
        ASSERT_TRUE(image);
        const bool horizontal = t.y0 == t.y1;
        const long from = static_cast<long>(std::min(horizontal ? t.x0 : t.y0, horizontal ? t.x1 : t.y1));
        const long to = static_cast<long>(std::max(horizontal ? t.x0 : t.y0, horizontal ? t.x1 : t.y1));
        const long cross = static_cast<long>(horizontal ? t.y0 : t.x0);
        for (long along = from; along <= to; ++along) {
            const long x = horizontal ? along : cross, y = horizontal ? cross : along;
            ASSERT_GT(AlphaAt(*image, x, y), 191) << "track pixel " << x << ", " << y;
        }
        EXPECT_EQ(AlphaAt(*image, 0, 0), 0);
        EXPECT_EQ(AlphaAt(*image, image->GetWidth() - 1, image->GetHeight() - 1), 0);
    }
}

// Meter bars are revealed up to the hold and value fields show text over
// their image: both must be opaque over their whole extent.
TEST_F(BundleImages, MeterBarsAndFieldsFillTheirWholeExtent) {
    for (const char* name : {"uv_fx_horiz_05_00", "uv_fx_vert_05_00", "uv_fx_button_49", "uv_fx_button_50",
                             "uv_fx_button_51", "uv_fx_button_52", "fx_button_14", "fx_button_amp03",
                             "fx_button_amp04"}) {
        SCOPED_TRACE(name);
        const GRP<GImage> image = Load(name);
        ASSERT_TRUE(image);
        long clear = 0;
        for (long y = 0; y < image->GetHeight(); ++y)
            for (long x = 0; x < image->GetWidth(); ++x) clear += AlphaAt(*image, x, y) != 255;
        EXPECT_EQ(clear, 0);
    }
}

// A knob shows its ring only between the start and the value angle and
// hides the rest with a pie through the centre, so the ring must lie where
// the knob's ring hit area is and the centre must hold nothing to be cut.
TEST_F(BundleImages, KnobRingsLieBetweenTheHitRadiiWithAClearCentre) {
    struct Ring {
        const char* name;
        float cx, cy, innerHit, outerHit;
    };
    const Ring rings[] = {
        {"uv_fx_rad_01_00", 36, 36, 20, 28}, {"uv_fx_rad_06_00", 36, 36, 20, 28},
        {"uv_fx_rad_07_00", 36, 36, 20, 28}, {"uv_fx_rad_08_00", 36, 36, 20, 28},
        {"uv_fx_rad_04_00", 54, 54, 18, 26}, {"uv_fx_rad_05_00", 54, 54, 38, 46},
        // The standard knobs keep the default hit radii: the thumb's radius
        // (24 or 20) less 7 and plus 5.
        {"fx_rad_01_00", 35, 35, 24 - 7, 24 + 5}, {"fx_rad_03_00", 35, 35, 24 - 7, 24 + 5},
        {"fx_rad_02_00", 31, 31, 20 - 7, 20 + 5},
    };
    for (const Ring& r : rings) {
        SCOPED_TRACE(r.name);
        const GRP<GImage> image = Load(r.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(AlphaAt(*image, static_cast<long>(r.cx), static_cast<long>(r.cy)), 0);
        const double radius = (r.innerHit + r.outerHit) / 2;
        for (int step = 0; step < 16; ++step) {
            const double a = step * M_PI / 8;
            const long x = std::lround(r.cx + radius * std::cos(a)), y = std::lround(r.cy - radius * std::sin(a));
            EXPECT_GT(AlphaAt(*image, x, y), 191) << "at " << step * 22.5 << " degrees";
        }
    }
}

// The step matrix's arrows must point the way their button moves the value:
// the up arrow's tip is at the top edge, the down arrow's at the bottom, so
// the wide base is opaque and the corners beside the tip are clear. The
// panner thumb is opaque at its anchor and clear in its corners.
TEST_F(BundleImages, StepArrowsPointTheirWayAndThePannerThumbSitsOnItsAnchor) {
    struct Probe {
        const char* name;
        long x, y;
        bool opaque;
    };
    const Probe probes[] = {
        {"uv_fx_button_47_00", 2, 3, true},  {"uv_fx_button_47_00", 3, 3, true},
        {"uv_fx_button_47_00", 0, 0, false}, {"uv_fx_button_47_00", 5, 0, false},
        {"uv_fx_button_48_00", 2, 0, true},  {"uv_fx_button_48_00", 3, 0, true},
        {"uv_fx_button_48_00", 0, 3, false}, {"uv_fx_button_48_00", 5, 3, false},
        {"uv_bp_thumb_01", 8, 8, true},      {"uv_bp_thumb_01", 7, 7, true},
        {"uv_bp_thumb_01", 0, 0, false},     {"uv_bp_thumb_01", 15, 15, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        const GRP<GImage> image = Load(p.name);
        ASSERT_TRUE(image);
        const int alpha = AlphaAt(*image, p.x, p.y);
        if (p.opaque) EXPECT_GT(alpha, 191);
        else EXPECT_LT(alpha, 64);
    }
}

TEST_F(BundleImages, TheActivityLampIsDarkOffAndLitOn) {
    const GRP<GImage> lamp = Load("uv_fx_button_09");
    ASSERT_TRUE(lamp);
    auto luma = [&](long row) {
        GGeoRect<long> tile;
        EXPECT_TRUE(lamp->GetTileRect(0, row, tile));
        GRGB c;
        lamp->GetPixel((tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2, c);
        return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    };
    EXPECT_GT(luma(1), luma(0) + 60);
}

// The tempo readout's characters lie in its 84 x 28 frame at fixed places:
// large ones at x 0, 23 and 46 from the top edge, the point's top left at
// (67, 25) and the one small decimal at (73, 9). Each image must fit its
// place without covering a neighbour or leaving the frame (which segments
// they light is checked with every segment character).
struct ReadoutLayout {
    static constexpr int kWidth = 84, kHeight = 28;
    static constexpr int kPitch = 23, kUnitsX = 46;
    static constexpr int kPointX = 67, kPointY = 25;
    static constexpr int kDecimalX = 73, kDecimalY = 9;
};

TEST_F(BundleImages, TempoReadoutCharactersFitTheirPlaces) {
    using L = ReadoutLayout;
    int largeWidth = 0;
    for (const char* c = "-0123456789"; *c; ++c) {
        const std::string name = *c == '-' ? "fx_digit_bpmminus" : std::string("fx_digit_bpm") + *c;
        for (const bool small : {false, true}) {
            SCOPED_TRACE(name + (small ? "s" : ""));
            const GRP<GImage> image = Load((name + (small ? "s" : "")).c_str());
            ASSERT_TRUE(image);
            const int w = image->GetWidth(), h = image->GetHeight();
            if (small) {
                EXPECT_LE(L::kDecimalX + w, L::kWidth);
                EXPECT_LE(L::kDecimalY + h, L::kHeight);
                // Not much smaller than the corner it has.
                EXPECT_GE(L::kDecimalX + w, L::kWidth - 1);
                EXPECT_GE(L::kDecimalY + h, L::kHeight - 1);
            } else {
                // A place each, with the frame's full height.
                EXPECT_LT(w, L::kPitch);
                EXPECT_GE(w, L::kPitch - 3);
                EXPECT_EQ(h, L::kHeight);
                largeWidth = w;
            }
        }
    }
    const GRP<GImage> point = Load("fx_digit_bpmdot");
    ASSERT_TRUE(point);
    // Between the units and the decimal, inside the frame.
    EXPECT_GE(L::kPointX, L::kUnitsX + largeWidth);
    EXPECT_LE(L::kPointX + point->GetWidth(), L::kDecimalX);
    EXPECT_LE(L::kPointY + point->GetHeight(), L::kHeight);
}

// Every effect-editor image twice its size on an editor-dark ground, kept
// as the test's artefact to be looked at.
TEST_F(BundleImages, EffectEditorContactSheet) {
    constexpr int kZoom = 2, kGap = 8, kWidth = 1400;
    const GRGB ground(255, 42, 50, 60);
    struct Placed {
        GRP<GImage> image;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Size& s : kSizes) {
        GRP<GImage> image = Load(s.name);
        ASSERT_TRUE(image);
        const int w = std::min(image->GetWidth() * kZoom, kWidth - 2 * kGap), h = image->GetHeight() * kZoom;
        if (x + w > kWidth - kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({image, x, y});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    const int height = y + rowHeight + kGap;
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = ground.r, rgba[i + 1] = ground.g, rgba[i + 2] = ground.b;
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    long drawn = 0;
    for (const Placed& p : placed)
        for (int iy = 0; iy < p.image->GetHeight() * kZoom; ++iy)
            for (int ix = 0; ix < p.image->GetWidth() * kZoom && p.x + ix < kWidth; ++ix) {
                GRGB c;
                p.image->GetPixel(ix / kZoom, iy / kZoom, c);
                uint8_t* d = &rgba[(static_cast<size_t>(p.y + iy) * kWidth + p.x + ix) * 4];
                const uint8_t source[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((source[k] * c.a + d[k] * (255 - c.a)) / 255);
                if (c.a > 0) ++drawn;
            }
    EXPECT_GT(drawn, 0);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = kWidth;
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    const std::string sheet = std::string(SENVOLA_BINARY_DIR) + "/effect_editor_images_sheet.png";
    ASSERT_TRUE(png_image_write_to_file(&png, sheet.c_str(), 0, rgba.data(), 0, nullptr)) << sheet;
}

}  // namespace
