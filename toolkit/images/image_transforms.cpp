// Mirrors, flips and turns of an image, in place.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "toolkit/images/image.h"

void ReverseWords(uint32_t* words, long count) {
    for (long i = 0; i < count / 2; ++i) std::swap(words[i], words[count - 1 - i]);
}

void ReverseBytes(uint8_t* bytes, long count) {
    for (long i = 0; i < count / 2; ++i) std::swap(bytes[i], bytes[count - 1 - i]);
}

namespace {

// Reverses the pixels of one stored row.
void ReverseRow(uint8_t* row, long width, int bytesPerPixel) {
    if (bytesPerPixel == 4) {
        for (long i = 0; i < width / 2; ++i)
            std::swap_ranges(row + 4 * i, row + 4 * i + 4, row + 4 * (width - 1 - i));
    } else {
        ReverseBytes(row, width);
    }
}

}  // namespace

void GImage::Mirror() {
    if (data_ == nullptr || (bytesPerPixel_ != 1 && bytesPerPixel_ != 4)) return;
    for (long y = 0; y < height_; ++y) ReverseRow(GetPtr(0, y), width_, bytesPerPixel_);
}

void GImage::Flip() {
    if (data_ == nullptr || (bytesPerPixel_ != 1 && bytesPerPixel_ != 4)) return;
    for (long y = 0; y < height_ / 2; ++y) {
        uint8_t* top = data_ + static_cast<size_t>(y) * rowBytes_;
        uint8_t* bottom = data_ + static_cast<size_t>(height_ - 1 - y) * rowBytes_;
        std::swap_ranges(top, top + static_cast<size_t>(width_) * bytesPerPixel_, bottom);
    }
}

void GImage::ReversePixels() {
    // Other layouts have padding or one-byte pixels that a word swap would scramble.
    if (data_ == nullptr || bytesPerPixel_ != 4 || rowBytes_ != 4 * width_) return;
    const long pixels = static_cast<long>(width_) * height_;
    for (long i = 0; i < pixels / 2; ++i)
        std::swap_ranges(data_ + 4 * i, data_ + 4 * i + 4, data_ + 4 * (pixels - 1 - i));
}

void GImage::TakeTurned(const GImage& turned, bool keep) {
    if (keep) {
        // Row by row, so that an image stored top down takes a bottom-up turn upright.
        const long rows = std::min(height_, turned.height_);
        const size_t bytes = static_cast<size_t>(std::min(rowBytes_, turned.rowBytes_));
        for (long y = 0; y < rows; ++y) std::memcpy(GetPtr(0, y), turned.GetPtr(0, y), bytes);
        return;
    }
    const std::string name = GetName();
    const GMode fill = GetFillMode();
    const GGeoPoint<float> position = GetPosition();
    Copy(turned);
    GIName::SetName(name);
    GIFill::SetMode(fill);
    DoSetPosition(position);
}

namespace {

enum class Turn { Quarter, Half, ThreeQuarters };

void TurnInto(const GImage& source, GImage& turned, Turn turn) {
    const long width = source.GetWidth(), height = source.GetHeight();
    const uint8_t mask = source.GetBytesPerPixel() == 4 ? 15 : 16;
    std::vector<uint8_t> row(static_cast<size_t>(width) * source.GetBytesPerPixel());
    for (long r = 0; r < height; ++r) {
        source.GetChannelRow(0, r, row.data(), width, mask);
        if (turn != Turn::Quarter) ReverseRow(row.data(), width, source.GetBytesPerPixel());
        switch (turn) {
        case Turn::Quarter: turned.SetChannelColumn(turned.GetWidth() - 1 - r, 0, row.data(), width, mask); break;
        case Turn::Half: turned.SetChannelRow(0, height - 1 - r, row.data(), width, mask); break;
        case Turn::ThreeQuarters: turned.SetChannelColumn(r, 0, row.data(), width, mask); break;
        }
    }
}

}  // namespace

void GImage::Rotate90(bool keep) {
    if (data_ == nullptr) return;
    GRP<GImage> turned = keep ? CreateBlank(width_, height_, format_) : CreateBlank(height_, width_, format_);
    if (!turned) return;
    TurnInto(*this, *turned, Turn::Quarter);
    TakeTurned(*turned, keep);
}

void GImage::Rotate180(bool keep) {
    if (data_ == nullptr) return;
    GRP<GImage> turned = CreateBlank(width_, height_, format_);
    if (!turned) return;
    TurnInto(*this, *turned, Turn::Half);
    TakeTurned(*turned, keep);
}

void GImage::Rotate270(bool keep) {
    if (data_ == nullptr) return;
    GRP<GImage> turned = keep ? CreateBlank(width_, height_, format_) : CreateBlank(height_, width_, format_);
    if (!turned) return;
    TurnInto(*this, *turned, Turn::ThreeQuarters);
    TakeTurned(*turned, keep);
}

namespace {

constexpr float kFullTurn = 6.2831855f;

bool IsNoTurn(float angle) { return std::fabs(angle) < 1e-10f || angle == kFullTurn; }

}  // namespace

void GImage::RotateFree(const GGeoPoint<float>& centre, float angle, bool keep) {
    if (IsNoTurn(angle) || format_ != kPixelFormatARGB || data_ == nullptr) return;
    GMatrix3 m;
    m.SetRotation(angle, centre);
    const GMatrix3 inverse = m.GetInverse();

    GRP<GImage> turned;
    if (keep) {
        turned = CreateBlank(width_, height_, format_);
    } else {
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        GBoundRectF box;
        for (const GGeoPoint<float>& corner : {GGeoPoint<float>{w, 0}, GGeoPoint<float>{w, h},
                                               GGeoPoint<float>{0, h}, GGeoPoint<float>{0, 0}}) {
            const GGeoPoint<float> p = m.Transform(corner);
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
        GGeoRect<float> bounds(box.left, box.top, box.right, box.bottom);
        bounds.Resize(-2, -2);
        turned = CreateBlank(static_cast<long>(std::ceil(bounds.Width())), static_cast<long>(std::ceil(bounds.Height())),
                             format_);
    }
    if (!turned) return;

    const GRGB outside(0, keyColour_.r, keyColour_.g, keyColour_.b);
    for (long y = 0; y < turned->GetHeight(); ++y) {
        for (long x = 0; x < turned->GetWidth(); ++x) {
            const GGeoPoint<float> s = inverse.Transform({static_cast<float>(x), static_cast<float>(y)});
            const long gx = static_cast<long>(std::floor(s.x)), gy = static_cast<long>(std::floor(s.y));
            GRGB* out = reinterpret_cast<GRGB*>(turned->GetPtr(x, y));
            GRGB centrePixel;
            if (!GetPixel(gx, gy, centrePixel) || centrePixel.a == 0) {
                *out = outside;
                continue;
            }
            const float ox = s.x - static_cast<float>(gx) - 0.5f, oy = s.y - static_cast<float>(gy) - 0.5f;
            const float dx = std::fabs(ox), dy = std::fabs(oy);
            const long nx = ox < 0 ? gx - 1 : gx + 1, ny = oy < 0 ? gy - 1 : gy + 1;
            GRGB horizontal, vertical, diagonal;
            float wh = GetPixel(nx, gy, horizontal) ? dx * (1 - dy) : 0;
            float wv = GetPixel(gx, ny, vertical) ? (1 - dx) * dy : 0;
            const float wd = GetPixel(nx, ny, diagonal) ? 0.7f * dx * dy : 0;
            wh *= 0.7f;
            wv *= 0.7f;
            const float wc = 1 - wh - wv - wd;
            auto mix = [&](uint8_t GRGB::*channel) {
                const float sum = wc * float(centrePixel.*channel) + wh * float(horizontal.*channel) +
                                  wv * float(vertical.*channel) + wd * float(diagonal.*channel);
                return static_cast<uint8_t>(std::clamp(static_cast<int>(sum + 0.5f), 0, 255));
            };
            *out = GRGB(mix(&GRGB::a), mix(&GRGB::r), mix(&GRGB::g), mix(&GRGB::b));
        }
    }
    TakeTurned(*turned, keep);
}

void GImage::Rotate(const GGeoPoint<float>& centre, float angle, bool keep) {
    if (IsNoTurn(angle)) return;
    if (angle == 1.5707964f) Rotate90(keep);
    else if (angle == 3.1415927f) Rotate180(keep);
    else if (angle == 4.712389f) Rotate270(keep);
    else RotateFree(centre, angle, keep);
}

void GImage::RotateAboutCentre(float angle, bool keep) {
    Rotate({static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f}, angle, keep);
}
