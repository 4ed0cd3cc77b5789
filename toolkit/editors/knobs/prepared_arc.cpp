#include "toolkit/editors/knobs/prepared_arc.h"

#include <algorithm>
#include <cstring>

#include "toolkit/images/source_over_row.h"

namespace {

// Shorter runs of opaque or transparent pixels go with the blended pixels
// round them: a call per run would cost more than blending them.
constexpr int32_t kShortestCopy = 8;
constexpr int32_t kShortestSkip = 4;

}  // namespace

bool GFXPreparedArc::Prepare(const GImage& arc, bool knownSame) {
    if (knownSame && width_ == arc.GetWidth() && height_ == arc.GetHeight() && width_ > 0) return true;
    if (SameBytes(arc)) return true;
    const long width = arc.GetWidth(), height = arc.GetHeight();
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(GRGB);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    source_.resize(count * sizeof(GRGB));
    pixels_.assign(count, GRGB(0, 0, 0, 0));
    spans_.clear();
    rowSpans_.assign(static_cast<size_t>(height) + 1, 0);
    width_ = width;
    height_ = height;
    sourceBottomUp_ = arc.RowsBottomUp();
    for (long y = 0; y < height; ++y) {
        const uint8_t* row = arc.GetPtr(0, y);
        if (row == nullptr) {
            Clear();
            return false;
        }
        std::memcpy(source_.data() + SourceRowOffset(y), row, rowBytes);
        GRGB* prepared = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // Drawing into a cleared copy changes translucent pixels (their
        // colour is weighted by their alpha once more): the copy's pixels
        // are kept, not the picture's.
        GSourceOverRow(prepared, prepared, reinterpret_cast<const GRGB*>(row), static_cast<int>(width), 255,
                       kChannelsAll);
        CutRowIntoSpans(y);
    }
    return true;
}

bool GFXPreparedArc::SameBytes(const GImage& picture) const {
    const long width = picture.GetWidth(), height = picture.GetHeight();
    if (width != width_ || height != height_ || width <= 0 || height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(GRGB);
    // Rows without padding are one block, its rows in the order they were
    // kept when the picture stores them alike (a platform picture bottom
    // up), compared in one go: a drag step asks this of the whole picture.
    const bool bottomUp = picture.RowsBottomUp();
    const uint8_t* lowest = picture.GetPtr(0, bottomUp ? height - 1 : 0);
    if (lowest != nullptr && bottomUp == sourceBottomUp_ && static_cast<size_t>(picture.GetRowBytes()) == rowBytes)
        return std::memcmp(lowest, source_.data(), rowBytes * static_cast<size_t>(height)) == 0;
    for (long y = 0; y < height; ++y) {
        const uint8_t* row = picture.GetPtr(0, y);
        if (row == nullptr || std::memcmp(row, source_.data() + SourceRowOffset(y), rowBytes) != 0) return false;
    }
    return true;
}

void GFXPreparedArc::Clear() {
    source_.clear();
    pixels_.clear();
    spans_.clear();
    rowSpans_.clear();
    width_ = height_ = 0;
}

// A pixel of alpha 0 blends with weight 0 and leaves what is under it; one
// of alpha 255 with weight 255, which mixes every channel to its own value.
void GFXPreparedArc::CutRowIntoSpans(long y) {
    const GRGB* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    const size_t first = spans_.size();
    auto blendOf = [](const GRGB& pixel) {
        return pixel.a == 0 ? Blend::kNone : pixel.a == 255 ? Blend::kCopy : Blend::kMix;
    };
    for (int32_t x = 0; x < width_;) {
        const Blend blend = blendOf(row[x]);
        int32_t end = x + 1;
        while (end < width_ && blendOf(row[end]) == blend) ++end;
        const int32_t shortest = blend == Blend::kCopy ? kShortestCopy : kShortestSkip;
        const Blend kept = blend != Blend::kMix && end - x < shortest ? Blend::kMix : blend;
        if (spans_.size() > first && spans_.back().blend == kept && kept == Blend::kMix) spans_.back().end = end;
        else spans_.push_back({x, end, kept});
        x = end;
    }
    rowSpans_[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(spans_.size());
}

void GFXPreparedArc::DrawRowPart(GImage& canvas, long y, long from, long to, long dx, long dy) const {
    if (to <= from || y < 0 || y >= height_) return;
    // Pixel x of the copy goes onto row[x - from].
    GRGB* const row = reinterpret_cast<GRGB*>(canvas.GetPtr(from + dx, y + dy));
    if (row == nullptr) return;
    const GRGB* arc = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    const Span* span = spans_.data() + rowSpans_[static_cast<size_t>(y)];
    const Span* last = spans_.data() + rowSpans_[static_cast<size_t>(y) + 1];
    for (; span != last && span->x < to; ++span) {
        const long x = std::max<long>(span->x, from), end = std::min<long>(span->end, to);
        if (x >= end || span->blend == Blend::kNone) continue;
        GRGB* const out = row + (x - from);
        if (span->blend == Blend::kCopy)
            std::memcpy(out, arc + x, static_cast<size_t>(end - x) * sizeof(GRGB));
        else
            GSourceOverRow(out, out, arc + x, static_cast<int>(end - x), 255, kChannelsAll);
    }
}
