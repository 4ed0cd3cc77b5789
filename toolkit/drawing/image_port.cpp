#include "toolkit/drawing/image_port.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/images/source_over_row.h"

namespace {

// The modes whose row form is the pixel form exactly and depends on nothing
// but the pixel and the colour.
bool FillsRowsAtOnce(const GMode& mode) {
    return (mode.mode == kModeNormal || mode.mode == kModeSrcOver) && mode.channels == kChannelsAll;
}

// Src into the alpha channel alone sets each pixel's alpha to the colour's
// and keeps its colour, whatever the opacity: the pixel form exactly. Knobs
// clear the unlit part of their value arcs this way.
bool SetsAlphaAtOnce(const GMode& mode) { return mode.mode == kModeSrc && mode.channels == kChannelsAlpha; }

void SetAlpha(GRGB* pixels, long count, uint8_t alpha) {
    for (long i = 0; i < count; ++i) pixels[i].a = alpha;
}

// One colour along a run. The compiler stores a four-byte struct a pixel at
// a time; as a word it goes four pixels a store. A run of four or more ends
// with a store that overlaps the one before it rather than a pixel at a
// time: a meter's bars are rows of a few pixels.
void FillPixels(GRGB* pixels, long count, const GRGB& colour) {
    uint32_t word = 0;
    std::memcpy(&word, &colour, sizeof word);
    long i = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(word));
        for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
        if (i < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + count - 4), four);
        return;
    }
#endif
    for (; i < count; ++i) std::memcpy(pixels + i, &word, sizeof word);
}

constexpr long kShortRun = 16, kCopiesChunk = 64;

// The weight of a colour under a mode, as the Normal blend finds it.
int ColourWeight(const GRGB& colour, const GMode& mode) { return (mode.opacity * (colour.a + 1)) >> 8; }

// A colour mixed into a run under a weight of 1 to 254. Short runs, such
// as the rasteriser's edges, mix pixel by pixel; long ones go to the row
// blend over a run of copies of the colour.
void MixColour(GRGB* pixels, long count, const GRGB& colour, const GMode& mode, int weight, const GRGB* copies,
               long chunk) {
    if (count < kShortRun) {
        for (long i = 0; i < count; ++i) GSourceOverPixel(pixels[i], colour, weight);
        return;
    }
    for (long done = 0; done < count; done += chunk) {
        const int n = static_cast<int>(std::min(chunk, count - done));
        GSourceOverRow(pixels + done, pixels + done, copies, n, mode.opacity, kChannelsAll);
    }
}

// Source over for one colour along a row. The weight decides as the Normal
// blend does: nothing below 1, the colour itself at 255 (only an opaque
// colour at full opacity gets there), a mix otherwise.
void SourceOverColour(GRGB* pixels, long count, const GRGB& colour, const GMode& mode) {
    const int weight = ColourWeight(colour, mode);
    if (weight == 0) return;
    if (weight == 255) {
        FillPixels(pixels, count, colour);
        return;
    }
    GRGB copies[kCopiesChunk];
    // A short run mixes pixel by pixel and never reads the copies.
    if (count >= kShortRun) std::fill_n(copies, std::min(kCopiesChunk, count), colour);
    MixColour(pixels, count, colour, mode, weight, copies, kCopiesChunk);
}

// The same for a rectangle of rows `step` bytes apart: the weight and the
// run of copies are found once for all of them.
void SourceOverColourRows(uint8_t* first, std::ptrdiff_t step, long count, long rows, const GRGB& colour,
                          const GMode& mode) {
    const int weight = ColourWeight(colour, mode);
    if (weight == 0) return;
    if (weight == 255) {
        for (long r = 0; r < rows; ++r, first += step) FillPixels(reinterpret_cast<GRGB*>(first), count, colour);
        return;
    }
    GRGB copies[kCopiesChunk];
    if (count >= kShortRun) std::fill_n(copies, std::min(kCopiesChunk, count), colour);
    for (long r = 0; r < rows; ++r, first += step)
        MixColour(reinterpret_cast<GRGB*>(first), count, colour, mode, weight, copies, kCopiesChunk);
}

}  // namespace

GImagePort::GImagePort(GImage* image) : image_(image) {}
GImagePort::GImagePort(const GRP<GImage>& image) : image_(image) {}

GRP<GPort> GPort::CreateForImage(const GRP<GImage>& image) {
    GRP<GPort> port(new GImagePort(image));
    const float width = image ? static_cast<float>(image->GetWidth()) : 0;
    const float height = image ? static_cast<float>(image->GetHeight()) : 0;
    port->SetOrigin({0, 0});
    port->SetClipRect({0, 0, width, height});
    return port;
}

void GImagePort::DrawImage(GImage* image, long x, long y, long sx, long sy, long w, long h) {
    if (!image || !image_) return;
    long ox, oy;
    GetOrigin(ox, oy);
    image->Blit(image_, x + ox, y + oy, sx, sy, w, h);
}

void GImagePort::DrawDrawable(GImage* image, float) {
    if (!image || !image_) return;
    long ox, oy;
    GetOrigin(ox, oy);
    const GGeoPoint<float> at = image->GetPosition();
    image->SetPosition(at.x + static_cast<float>(ox), at.y + static_cast<float>(oy));
    image->DrawInto(image_);
    image->SetPosition(at.x, at.y);
}

GGeoRect<long> GImagePort::ImageArea(const GGeoRect<float>& rect) const {
    long ox, oy;
    GetOrigin(ox, oy);
    return GGeoRect<long>(static_cast<long>(rect.left) + ox, static_cast<long>(rect.top) + oy,
                          static_cast<long>(rect.right) + ox, static_cast<long>(rect.bottom) + oy);
}

bool GImagePort::CanCopyImage(const GGeoRect<float>& rect) {
    if (!image_) return false;
    if (rect.IsEmpty()) return true;
    GGeoRect<long> overlap;
    return GGeoRect<long>::Intersect(overlap, ImageArea(rect),
                                     GGeoRect<long>(0, 0, image_->GetWidth(), image_->GetHeight()));
}

GRP<GImage> GImagePort::CopyImage(const GGeoRect<float>& rect) {
    if (!GImagePort::CanCopyImage(rect)) return GRP<GImage>();
    if (rect.IsEmpty()) {
        GRP<GImage> copy = GImage::CreateBlank(image_->GetWidth(), image_->GetHeight(), image_->GetFormat());
        if (copy) copy->Copy(*image_);
        return copy;
    }
    long ox, oy;
    GetOrigin(ox, oy);
    const GGeoRect<long> r = ImageArea(rect);
    GRP<GImage> copy = GImage::CreateBlank(r.Width(), r.Height(), image_->GetFormat());
    if (!copy) return copy;
    const GGeoPoint<float> at = image_->GetPosition();
    image_->SetPosition(static_cast<float>(-ox), static_cast<float>(-oy));
    image_->DrawInto(copy);
    image_->SetPosition(at.x, at.y);
    return copy;
}

void GImagePort::PutFillPixel(long x, long y, const GRGB* colour) {
    if (!image_ || !colour) return;
    long ox, oy;
    GetOrigin(ox, oy);
    image_->SetPixel(x + ox, y + oy, *colour, GetFillMode());
}

void GImagePort::PutLinePixel(long x, long y, const GRGB* colour) {
    if (!image_ || !colour) return;
    long ox, oy;
    GetOrigin(ox, oy);
    image_->SetPixel(x + ox, y + oy, *colour, GetLineMode());
}

bool GImagePort::PutFillSpan(long x, long y, long count, const GRGB& colour) {
    return PutSpan(x, y, count, colour, GetFillMode());
}

bool GImagePort::PutLineSpan(long x, long y, long count, const GRGB& colour) {
    return PutSpan(x, y, count, colour, GetLineMode());
}

// Clipped to the image as the pixel calls are, which drop what falls outside.
bool GImagePort::PutSpan(long x, long y, long count, const GRGB& colour, const GMode& mode) {
    if (!image_ || image_->GetFormat() != kPixelFormatARGB) return false;
    const bool alphaOnly = SetsAlphaAtOnce(mode);
    if (!alphaOnly && !FillsRowsAtOnce(mode)) return false;
    long ox, oy;
    GetOrigin(ox, oy);
    const long row = y + oy, first = std::max(x + ox, 0L);
    const long end = std::min(x + ox + count, static_cast<long>(image_->GetWidth()));
    if (row < 0 || row >= image_->GetHeight() || first >= end) return true;
    uint8_t* start = image_->GetPtr(first, row);
    if (start == nullptr) return true;
    if (alphaOnly)
        SetAlpha(reinterpret_cast<GRGB*>(start), end - first, colour.a);
    else
        SourceOverColour(reinterpret_cast<GRGB*>(start), end - first, colour, mode);
    return true;
}

bool GImagePort::PutFillRows(long x, long y, long count, long rows, const GRGB& colour) {
    // The first row asks the span itself, so that a port that refuses spans
    // refuses whole rows too and keeps its pixel path.
    if (rows <= 0) return true;
    if (!PutFillSpan(x, y, count, colour)) return false;
    long ox, oy;
    GetOrigin(ox, oy);
    const long first = std::max(x + ox, 0L), end = std::min(x + ox + count, static_cast<long>(image_->GetWidth()));
    if (first >= end) return true;
    const long fromRow = std::max(y + oy + 1, 0L);
    const long toRow = std::min(y + oy + rows, static_cast<long>(image_->GetHeight()));
    if (fromRow >= toRow) return true;
    uint8_t* start = image_->GetPtr(first, fromRow);
    if (!start) return true;
    // Rows by their step rather than a look-up each; bottom-up images step
    // backwards.
    const uint8_t* next = toRow - fromRow > 1 ? image_->GetPtr(first, fromRow + 1) : nullptr;
    const std::ptrdiff_t step = next ? next - start : 0;
    const GMode& mode = GetFillMode();
    if (SetsAlphaAtOnce(mode)) {
        // Only the alpha, as the first row took it.
        for (long row = fromRow; row < toRow; ++row, start += step)
            SetAlpha(reinterpret_cast<GRGB*>(start), end - first, colour.a);
        return true;
    }
    SourceOverColourRows(start, step, end - first, toRow - fromRow, colour, mode);
    return true;
}

// The same weight that SourceOverColour and the Normal blend find nothing
// to do at; a pixel's colour is never heavier than the colour it scales.
bool GImagePort::LeavesPixelsAlone(const GRGB& colour, bool line) const {
    const GMode& mode = line ? GetLineMode() : GetFillMode();
    if (!image_ || image_->GetFormat() != kPixelFormatARGB || !FillsRowsAtOnce(mode)) return false;
    return ((mode.opacity * (colour.a + 1)) >> 8) == 0;
}

GGeoPoint<float> GImagePort::GetSize() const {
    if (!image_) return {0, 0};
    return {static_cast<float>(image_->GetWidth()), static_cast<float>(image_->GetHeight())};
}

void GImagePort::GetPixel(long x, long y, GRGB& colour) const {
    if (!image_) return;
    long ox, oy;
    GetOrigin(ox, oy);
    image_->GetPixel(x + ox, y + oy, colour);
}

bool GImagePort::SetImageCopy(const GRP<GImage>& source) {
    image_.Reset();
    if (image_ || !source) return false;
    GRP<GImage> copy = GImage::CreateLike(source);
    if (!copy) return false;
    copy->Copy(*source);
    image_ = copy;
    flag_ = true;
    return true;
}
