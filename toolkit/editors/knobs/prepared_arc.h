#pragma once
// A knob's value-arc picture as a cleared copy holds it once the picture is
// drawn into it, kept with the bytes it was made from, and each row cut
// into spans by how its pixels blend: fully transparent ones change
// nothing under them and opaque ones replace what is under them, so only
// the rest is blended. A lit arc drawn from it gives the very bytes that
// blending the copy row by row would.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/images/image.h"
#include "toolkit/images/rgb.h"

class GFXPreparedArc {
public:
    // Makes the copy from the picture, unless it is already made from the
    // same bytes (`knownSame`: the caller has just compared them): a picture
    // may change in place, even during a drag. False when the picture's
    // rows cannot be read.
    bool Prepare(const GImage& picture, bool knownSame = false);

    // Source over of the copy's pixels from..to of row y onto the same
    // pixels of the canvas's row moved by (dx, dy) (ARGB, in its bounds).
    void DrawRowPart(GImage& canvas, long y, long from, long to, long dx = 0, long dy = 0) const;

    long Width() const { return width_; }
    // Whether the copy was made from the picture's very bytes.
    bool MadeFrom(const GImage& picture) const { return SameBytes(picture); }

private:
    enum class Blend : uint8_t { kNone, kCopy, kMix };
    struct Span {
        int32_t x, end;
        Blend blend;
    };

    bool SameBytes(const GImage& picture) const;
    void Clear();
    void CutRowIntoSpans(long y);
    // Where row y of the picture lies in source_.
    size_t SourceRowOffset(long y) const {
        return static_cast<size_t>(sourceBottomUp_ ? height_ - 1 - y : y) * static_cast<size_t>(width_) * sizeof(GRGB);
    }

    // The picture's rows in the order it stores them, so that a picture
    // stored in one block, top down or bottom up, is compared in one go.
    std::vector<uint8_t> source_;
    bool sourceBottomUp_ = false;
    std::vector<GRGB> pixels_;
    std::vector<Span> spans_;
    // Row y's spans are spans_[rowSpans_[y]] up to spans_[rowSpans_[y + 1]].
    std::vector<uint32_t> rowSpans_;
    long width_ = 0, height_ = 0;
};
