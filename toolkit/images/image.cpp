#include "toolkit/images/image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_set>
#include <vector>

#include "toolkit/drawing/drawable_port.h"
#include "toolkit/images/palette.h"
#include "toolkit/images/platform_image.h"

namespace {

// Anything larger cannot be described by the image's 32-bit lengths.
constexpr int64_t kMaxBufferLength = std::numeric_limits<int32_t>::max();

GImageResetObserver gResetObserver = nullptr;

}  // namespace

void GSetImageResetObserver(GImageResetObserver observer) { gResetObserver = observer; }

GImage::GImage() : blitter_(GBlitter::Create()) {
    GILine::SetWidth(0);
    GIFill::SetMode(GMode());
    GIFill::SetColor(kImageKeyColour);
    SetFlags(GetFlags() | 1u);
}

GImage::GImage(const GImage& other) : GImage() { Copy(other); }

GImage::~GImage() { ReleaseBuffer(); }

// ---- Factories ----

GRP<GImage> GImage::CreateFromTInfo(const TInfo& info) {
    long width = info.width, height = info.height;
    GImage* image = nullptr;
    if (info.format == kPixelFormatGray || info.format == kPixelFormatARGB) {
        image = new (std::nothrow) GImageCG;
    } else if (info.format == kPixelFormatFloat) {
        image = new (std::nothrow) GImage;
        width = std::labs(width);
        height = std::labs(height);
    }
    if (image == nullptr) return {};
    GRP<GImage> held(image);
    if (width < 0 || height < 0) return {};
    image->GIName::SetName(info.name);
    image->SetGeometry(info.format, width, height);
    if (static_cast<int64_t>(image->rowBytes_) * height > kMaxBufferLength ||
        static_cast<int64_t>(width) * image->bytesPerPixel_ > kMaxBufferLength - 3)
        return {};
    image->SetLocalBounds(GGeoRect<float>(0, 0, static_cast<float>(width), static_cast<float>(height)));
    const bool allocated = info.format == kPixelFormatFloat ? image->AllocatePixels() : image->AllocateFilled();
    if (!allocated) return {};
    return held;
}

GRP<GImage> GImage::CreateBlank(long width, long height, int32_t format) {
    TInfo info{static_cast<int32_t>(width), static_cast<int32_t>(height), format,
               "noname_" + std::to_string(width) + "_" + std::to_string(height)};
    return CreateFromTInfo(info);
}

GRP<GImage> GImage::CreateMask(long width, long height, int32_t format) {
    if (format != kPixelFormatGray) return {};
    TInfo info{static_cast<int32_t>(width), static_cast<int32_t>(height), format,
               "noname_mask_" + std::to_string(width) + "_" + std::to_string(height)};
    GRP<GImage> image = CreateFromTInfo(info);
    if (image) image->tiling_ = kTilingMask;
    return image;
}

GRP<GImage> GImage::CreateLike(const GRP<GImage>& source) {
    if (!source) return {};
    if (source->GetCGImage() != nullptr && source->format_ != kPixelFormatGray && source->format_ != kPixelFormatARGB)
        return {};
    return CreateFromTInfo({source->width_, source->height_, source->format_, "Copy of " + source->GetName()});
}

GRP<GImage> GImage::CreateFromRect(const GGeoRect<long>& rect, int32_t format) {
    if (rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0) return {};
    return CreateBlank(rect.right - rect.left, rect.bottom - rect.top, format);
}

GRP<GImage> GImage::CreateTiled(long columns, long rows, long tileWidth, long tileHeight, int32_t format) {
    if (columns <= 0 || rows <= 0 || tileWidth <= 0 || tileHeight <= 0) return {};
    const int64_t width = static_cast<int64_t>(columns) * tileWidth;
    const int64_t height = static_cast<int64_t>(rows) * tileHeight;
    if (width > kMaxBufferLength || height > kMaxBufferLength) return {};
    GRP<GImage> image = CreateBlank(static_cast<long>(width), static_cast<long>(height), format);
    if (image) image->SetTileGrid(columns, rows, tileWidth, tileHeight);
    return image;
}

GRP<GImage> GImage::CreateStorage(long width, long height, int32_t format) {
    if (width <= 0 || height <= 0) return {};
    GRP<GImage> image = CreateBlank(width, height, format);
    if (image) image->tiling_ = kTilingStorage;
    return image;
}

bool GImage::EnsureSize(GRP<GImage>& holder, const GGeoRect<long>& rect, int32_t format) {
    const long width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (!holder) {
        holder = CreateFromRect(rect, format);
    } else if (holder->width_ < width || holder->height_ < height) {
        holder = CreateBlank(std::max<long>(width, holder->width_), std::max<long>(height, holder->height_), format);
    }
    if (holder) holder->DoSetPosition({0, 0});
    return static_cast<bool>(holder);
}

// ---- Pixels and geometry ----

void GImage::SetGeometry(int32_t format, long width, long height) {
    format_ = format;
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    bitsPerPixel_ = format == kPixelFormatGray ? 8 : 32;
    bytesPerPixel_ = bitsPerPixel_ / 8;
    const int64_t pixelBytes = static_cast<int64_t>(width) * bytesPerPixel_;
    const int64_t rowBytes = (pixelBytes + 3) & ~int64_t{3};
    // Saturates rather than overflows: sizes read from a stream can be anything.
    const int64_t length = height != 0 && rowBytes > INT64_MAX / height ? INT64_MAX : rowBytes * height;
    rowBytes_ = static_cast<int32_t>(std::min(rowBytes, kMaxBufferLength));
    padding_ = static_cast<int32_t>(rowBytes - pixelBytes);
    bufferLength_ = static_cast<int32_t>(std::min(length, kMaxBufferLength));
    clip_ = GGeoRect<long>(0, 0, width, height);
}

void GImage::ClearGeometry() {
    format_ = kPixelFormatNone;
    tiling_ = kTilingPlain;
    bufferLength_ = width_ = height_ = 0;
    bytesPerPixel_ = bitsPerPixel_ = padding_ = rowBytes_ = 0;
    clip_ = GGeoRect<long>();
}

bool GImage::AllocatePixels() {
    ReleaseBuffer();
    uint8_t* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(bufferLength_)];
    if (buffer == nullptr) return false;
    std::memset(buffer, 0, static_cast<size_t>(bufferLength_));
    ownedBuffer_.reset(buffer);
    ownedLength_ = bufferLength_;
    data_ = buffer;
    return true;
}

bool GImage::AllocateFilled() {
    if (format_ == kPixelFormatGray || format_ == kPixelFormatARGB) return false;
    if (!AllocatePixels()) return false;
    std::memset(data_, 0xFF, static_cast<size_t>(bufferLength_));
    return true;
}

void GImage::FreePixels() { ReleaseBuffer(); }

void GImage::ReleaseBuffer() {
    ownedBuffer_.reset();
    ownedLength_ = 0;
    data_ = nullptr;
}

GGeoRect<float> GImage::GetRectF() const {
    return GGeoRect<float>(0, 0, static_cast<float>(width_), static_cast<float>(height_));
}

void GImage::ClipToImage(const GGeoRect<long>& rect) {
    GGeoRect<long>::Intersect(clip_, rect, GGeoRect<long>(0, 0, width_, height_));
}

bool GImage::GetPixel(long x, long y, GRGB& colour) const {
    const uint8_t* p = GetPtr(x, y);
    if (p == nullptr) return false;
    if (format_ == kPixelFormatARGB) {
        colour = GRGB(p[0], p[1], p[2], p[3]);
        return true;
    }
    if (format_ == kPixelFormatGray) {
        colour.r = colour.g = colour.b = p[0];
        return true;
    }
    return false;
}

bool GImage::GetAPixel(long x, long y, uint8_t& value) const {
    if (x < 0 || y < 0) return false;
    if (tiling_ == kTilingTiled) {
        if (x >= tileWidth_ || y >= tileHeight_) return false;
        x += (static_cast<long>(tileWidth_) + 1) * tileColumn_ + 1;
        y += (static_cast<long>(tileHeight_) + 1) * tileRow_ + 1;
    }
    const uint8_t* p = GetPtr(x, y);
    if (p == nullptr || (format_ != kPixelFormatARGB && format_ != kPixelFormatGray)) return false;
    value = p[0];
    return true;
}

void GImage::SetPixel(long x, long y, const GRGB& colour, const GMode& mode) {
    uint8_t* p = GetPtr(x, y);
    if (p == nullptr) return;
    if (format_ == kPixelFormatARGB) {
        GRGB* pixel = reinterpret_cast<GRGB*>(p);
        BlendPixel(mode, pixel, pixel, &colour, static_cast<int>(x), static_cast<int>(y));
    } else if (format_ == kPixelFormatGray) {
        BlendRgbaToGrayPixel(mode, p, p, &colour, static_cast<int>(x), static_cast<int>(y));
    }
}

void GImage::SetPixel(long x, long y, uint8_t value, const GMode& mode) {
    uint8_t* p = GetPtr(x, y);
    if (p == nullptr || format_ != kPixelFormatGray) return;
    BlendGrayPixel(mode, p, p, &value, static_cast<int>(x), static_cast<int>(y));
}

// ---- Tiles ----

void GImage::SetTileGrid(long columns, long rows, long tileWidth, long tileHeight) {
    tiling_ = kTilingTiled;
    tileColumns_ = static_cast<int32_t>(columns);
    tileRows_ = static_cast<int32_t>(rows);
    tileWidth_ = static_cast<int32_t>(tileWidth);
    tileHeight_ = static_cast<int32_t>(tileHeight);
    SelectTile(0, 0);
}

bool GImage::SelectTile(long column, long row) {
    if (tiling_ != kTilingTiled || tileColumns_ < 1 || tileRows_ < 1) return false;
    tileColumn_ = static_cast<int32_t>(std::clamp<long>(column, 0, tileColumns_ - 1));
    tileRow_ = static_cast<int32_t>(std::clamp<long>(row, 0, tileRows_ - 1));
    const long left = (static_cast<long>(tileWidth_) + 1) * tileColumn_ + 1;
    const long top = (static_cast<long>(tileHeight_) + 1) * tileRow_ + 1;
    GGeoRect<long>::Intersect(clip_, GGeoRect<long>(left, top, left + tileWidth_, top + tileHeight_),
                              GGeoRect<long>(0, 0, width_, height_));
    return true;
}

bool GImage::GetTileRect(long column, long row, GGeoRect<long>& rect) const {
    if (tiling_ != kTilingTiled || column < 0 || row < 0 || column >= tileColumns_ || row >= tileRows_) {
        rect = GGeoRect<long>();
        return false;
    }
    const long left = (static_cast<long>(tileWidth_) + 1) * column + 1;
    const long top = (static_cast<long>(tileHeight_) + 1) * row + 1;
    rect = GGeoRect<long>(left, top, left + tileWidth_, top + tileHeight_);
    return true;
}

void GImage::DoSetPosition(const GGeoPoint<float>& point) {
    const float right = point.x + static_cast<float>(width_), bottom = point.y + static_cast<float>(height_);
    SetLocalBounds(GGeoRect<float>(std::min(point.x, right), std::min(point.y, bottom), std::max(point.x, right),
                                   std::max(point.y, bottom)));
}

// ---- Whole image ----

// Every update pass clears its images, so this runs at memory speed: one row
// is filled pixel by pixel and the others are copies of it.
void GImage::FillAllChannels(const GRGB& colour) {
    if (width_ <= 0 || height_ <= 0) return;
    const size_t rowBytes = static_cast<size_t>(width_) * sizeof(GRGB);
    uint8_t* first = GetPtr(0, 0);
    if (first == nullptr) return;
    if (colour.a == colour.r && colour.r == colour.g && colour.g == colour.b) {
        // Rows without padding lie end to end: one call spares a start-up
        // per row.
        const size_t wholeBytes = rowBytes * static_cast<size_t>(height_);
        if (static_cast<size_t>(rowBytes_) == rowBytes && wholeBytes <= static_cast<size_t>(bufferLength_)) {
            std::memset(data_, colour.a, wholeBytes);
            return;
        }
        for (long y = 0; y < height_; ++y) std::memset(GetPtr(0, y), colour.a, rowBytes);
        return;
    }
    std::fill_n(reinterpret_cast<GRGB*>(first), width_, colour);
    for (long y = 1; y < height_; ++y) std::memcpy(GetPtr(0, y), first, rowBytes);
}

void GImage::Fill(const GRGB& colour, uint8_t channels) {
    if (data_ == nullptr) return;
    if (format_ == kPixelFormatFloat) {
        std::memset(data_, 0, static_cast<size_t>(bufferLength_));
    } else if (format_ == kPixelFormatARGB) {
        if (channels == kChannelsAll) {
            FillAllChannels(colour);
            return;
        }
        uint8_t value = 0;
        switch (channels) {
        case 1: value = colour.r; break;
        case 2: value = colour.g; break;
        case 4: value = colour.b; break;
        case 8: value = colour.a; break;
        default: return;
        }
        std::vector<uint8_t> row(static_cast<size_t>(width_), value);
        for (long y = 0; y < height_; ++y) SetChannelRow(0, y, row.data(), width_, channels);
    } else if (format_ == kPixelFormatGray && (channels == kChannelsAll || channels == 16)) {
        for (long y = 0; y < height_; ++y) std::memset(GetPtr(0, y), colour.r, static_cast<size_t>(width_));
    }
}

void GImage::ApplyColour(const GRGB& colour, const GMode& mode) {
    if (data_ == nullptr) return;
    if (format_ == kPixelFormatFloat) {
        std::memset(data_, 0, static_cast<size_t>(bufferLength_));
        return;
    }
    const uint8_t grey = static_cast<uint8_t>(GRGB::Luma(colour));
    for (long y = 0; y < height_; ++y) {
        for (long x = 0; x < width_; ++x) {
            uint8_t* p = GetPtr(x, y);
            if (format_ == kPixelFormatARGB) {
                GRGB* pixel = reinterpret_cast<GRGB*>(p);
                BlendPixel(mode, pixel, pixel, &colour, static_cast<int>(x), static_cast<int>(y));
            } else if (format_ == kPixelFormatGray) {
                BlendGrayPixel(mode, p, p, &grey, static_cast<int>(x), static_cast<int>(y));
            }
        }
    }
}

void GImage::CopyDrawablePart(const GImage& source) {
    GDrawable::operator=(source);
}

void GImage::Copy(const GImage& source) {
    if (&source == this || source.data_ == nullptr) return;
    CopyDrawablePart(source);
    const bool sameGeometry = width_ == source.width_ && height_ == source.height_ &&
                              bytesPerPixel_ == source.bytesPerPixel_ && bufferLength_ == source.bufferLength_ &&
                              format_ == source.format_ && padding_ == source.padding_ &&
                              rowBytes_ == source.rowBytes_;
    if (!sameGeometry || data_ == nullptr) {
        FreePixels();
        format_ = source.format_;
        width_ = source.width_;
        height_ = source.height_;
        bytesPerPixel_ = source.bytesPerPixel_;
        bitsPerPixel_ = source.bitsPerPixel_;
        bufferLength_ = source.bufferLength_;
        padding_ = source.padding_;
        rowBytes_ = source.rowBytes_;
        // A plain image's allocation slot refuses grey and colour pixels;
        // a copy of them still needs its buffer.
        if (!AllocateFilled() && !AllocatePixels()) {
            Reset();
            return;
        }
    }
    if (bottomUp_ == source.bottomUp_) {
        std::memcpy(data_, source.data_, static_cast<size_t>(bufferLength_));
    } else {
        // Rows stored in opposite orders: copy in picture order.
        for (long y = 0; y < height_; ++y) std::memcpy(GetPtr(0, y), source.GetPtr(0, y), static_cast<size_t>(rowBytes_));
    }
    tiling_ = source.tiling_;
    clip_ = source.clip_;
    keyColour_ = source.keyColour_;
    blitter_ = source.blitter_;
    tileColumn_ = source.tileColumn_;
    tileRow_ = source.tileRow_;
    tileColumns_ = source.tileColumns_;
    tileRows_ = source.tileRows_;
    tileWidth_ = source.tileWidth_;
    tileHeight_ = source.tileHeight_;
}

void GImage::Reset() {
    if (data_ != nullptr) FreePixels();
    ReleaseBuffer();
    ClearGeometry();
    SetFlags(0);
    keyColour_ = kImageKeyColour;
    tileColumn_ = tileRow_ = 0;
    tileColumns_ = tileRows_ = 1;
    tileWidth_ = tileHeight_ = 0;
    OnReset();
}

void GImage::OnReset() {
    if (gResetObserver == nullptr) return;
    gResetObserver(*this);
    ResetAttributes();
}

bool GImage::SameGeometry(const GImage& a, const GImage& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.bytesPerPixel_ == b.bytesPerPixel_;
}

bool GImage::SameKind(const GImage& a, const GImage& b) {
    return a.type_ == b.type_ && a.width_ == b.width_ && a.height_ == b.height_ && a.format_ == b.format_ &&
           a.tiling_ == b.tiling_;
}

double GImage::SumLuminance(const GGeoRect<long>& rect) const {
    GGeoRect<long> area;
    if (data_ == nullptr || !GGeoRect<long>::Intersect(area, rect, GGeoRect<long>(0, 0, width_, height_))) return 0;
    if (format_ == kPixelFormatFloat) {
        double sum = 0;
        for (long y = area.top; y < area.bottom; ++y) {
            for (long x = area.left; x < area.right; ++x) {
                float value;
                std::memcpy(&value, GetPtr(x, y), sizeof value);
                sum += value;
            }
        }
        return sum;
    }
    int64_t sum = 0;
    for (long y = area.top; y < area.bottom; ++y) {
        for (long x = area.left; x < area.right; ++x) {
            const uint8_t* p = GetPtr(x, y);
            if (format_ == kPixelFormatGray) sum += p[0];
            else if (format_ == kPixelFormatARGB) sum += 325 * p[1] + 525 * p[2] + 150 * p[3];
        }
    }
    return format_ == kPixelFormatARGB ? static_cast<double>(sum) / 1000.0 : static_cast<double>(sum);
}

long GImage::CountColours() const {
    if (data_ == nullptr) return 0;
    std::unordered_set<uint32_t> seen;
    for (long y = 0; y < height_; ++y) {
        for (long x = 0; x < width_; ++x) {
            const uint8_t* p = GetPtr(x, y);
            uint32_t value = 0;
            if (format_ == kPixelFormatGray) value = p[0];
            else if (format_ == kPixelFormatARGB) value = (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
            else std::memcpy(&value, p, sizeof value);
            seen.insert(value);
        }
    }
    return static_cast<long>(seen.size());
}

// ---- Drawing ----

bool GImage::DrawContents(GDrawablePort* port) {
    if (port == nullptr || tiling_ == kTilingStorage) return true;
    port->DrawDrawable(this, 1.0f);
    return true;
}

bool GImage::DrawInto(const GRP<GImage>& destination) {
    if (!blitter_ || tiling_ == kTilingStorage) return false;
    const GGeoPoint<float> at = GetPosition();
    if (tiling_ == kTilingTiled) {
        return blitter_->BlitRect(destination.Get(), this, GWholePixel(at.x), GWholePixel(at.y),
                                  (static_cast<long>(tileWidth_) + 1) * tileColumn_ + 1,
                                  (static_cast<long>(tileHeight_) + 1) * tileRow_ + 1, tileWidth_, tileHeight_);
    }
    return blitter_->BlitImage(destination.Get(), this, GWholePixel(at.x), GWholePixel(at.y),
                               GGeoRect<long>(0, 0, width_, height_));
}

bool GImage::Blit(const GRP<GImage>& destination, long x, long y, long sx, long sy, long w, long h) {
    if (!blitter_ || !destination || tiling_ == kTilingStorage) return false;
    return blitter_->BlitRect(destination.Get(), this, x, y, sx, sy, w, h);
}

// ---- Palettes ----

bool GImage::AddToPalette(GPalette& palette, const GImage& image) {
    if (image.format_ != kPixelFormatARGB || image.data_ == nullptr) return false;
    for (long y = 0; y < image.height_; ++y) {
        for (long x = 0; x < image.width_; ++x) {
            GRGB colour;
            image.GetPixel(x, y, colour);
            colour.a = 255;
            palette.AddColor(colour);
        }
    }
    return true;
}

GRP<GImage> GImage::Quantize(const GPalette& palette, const GImage& image) {
    if (image.format_ != kPixelFormatARGB || image.data_ == nullptr) return {};
    GRP<GImage> result = CreateBlank(image.width_, image.height_, kPixelFormatGray);
    if (!result) return {};
    const GPalette::COctNode* root = palette.Root();
    for (long y = 0; y < image.height_; ++y) {
        for (long x = 0; x < image.width_; ++x) {
            GRGB colour;
            image.GetPixel(x, y, colour);
            colour.a = 255;
            *result->GetPtr(x, y) = root != nullptr ? root->QuantizeColor(colour) : 0;
        }
    }
    return result;
}
