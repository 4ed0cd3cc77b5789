// Bitmap fonts: their stream record, size selection, drawing and measuring.

#include "toolkit/fonts/font_bitmap.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"

namespace {

// Values from a font record can be anything; conversions to integers are
// clamped, and what is not a number becomes 0.
long ToLong(double value) {
    if (!(value == value)) return 0;
    return static_cast<long>(std::clamp(value, -1e9, 1e9));
}

int32_t RoundedKey(float size) { return static_cast<int32_t>(ToLong(std::floor(double(size) + 0.5))); }

bool Drawable(unsigned char code) { return code < 128; }

void ReadGlyph(GStream& stream, GFontBitmap::Glyph& glyph) {
    glyph.leftBearing = GReadFloat32(stream);
    glyph.width = GReadFloat32(stream);
    glyph.rightBearing = GReadFloat32(stream);
    glyph.strip.left = GReadFloat32(stream);
    glyph.strip.top = GReadFloat32(stream);
    glyph.strip.right = GReadFloat32(stream);
    glyph.strip.bottom = GReadFloat32(stream);
}

void WriteGlyph(GStream& stream, const GFontBitmap::Glyph& glyph) {
    for (float value : {glyph.leftBearing, glyph.width, glyph.rightBearing, glyph.strip.left, glyph.strip.top,
                        glyph.strip.right, glyph.strip.bottom})
        GWriteFloat32(stream, value);
}

}  // namespace

bool GFontBitmap::OnCreate(GStream& stream) {
    ReadHeader(stream);
    ReadRecord(stream);
    return true;
}

void GFontBitmap::ReadRecord(GStream& stream) {
    GThrowIf(static_cast<uint32_t>(GReadInt32(stream)) != kRecordTag);
    GThrowIf(GReadInt32(stream) != kRecordVersion);
    const int32_t count = GReadInt32(stream);
    GThrowIf(count < 0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t key = GReadInt32(stream);
        Size size;
        for (float& metric : size.metrics) metric = GReadFloat32(stream);
        const int32_t first = GReadInt32(stream);
        const int32_t end = GReadInt32(stream);
        GThrowIf(first < 0 || first >= 256 || end > 256);
        for (int32_t code = first; code < end; ++code) ReadGlyph(stream, size.glyphs[code]);
        size.strip = GImage::CreateMask(1, 1, kPixelFormatGray);
        GThrowIf(!size.strip);
        stream >> *size.strip;
        sizes_.emplace(key, size);  // a size already present stays as it is
    }
}

void GFontBitmap::Write(GStream& stream) const {
    WriteHeader(stream);
    GWriteInt32(stream, static_cast<int32_t>(kRecordTag));
    GWriteInt32(stream, kRecordVersion);
    GWriteInt32(stream, static_cast<int32_t>(sizes_.size()));
    for (const auto& [key, size] : sizes_) {
        GWriteInt32(stream, key);
        for (float metric : size.metrics) GWriteFloat32(stream, metric);
        GWriteInt32(stream, 0);
        GWriteInt32(stream, 256);
        for (const Glyph& glyph : size.glyphs) WriteGlyph(stream, glyph);
        if (size.strip) stream << *size.strip;
        else stream << *GImage::CreateMask(1, 1, kPixelFormatGray);
    }
}

bool GFontBitmap::OnResize() {
    const int32_t key = RoundedKey(GetTextSize());
    if (sizes_.count(key) || sizes_.empty()) return true;
    if (sortedSizes_.empty())
        for (const auto& entry : sizes_) sortedSizes_.push_back(entry.first);
    int32_t chosen = sortedSizes_.front();
    if (key >= sortedSizes_.back()) {
        chosen = sortedSizes_.back();
    } else if (key > sortedSizes_.front()) {
        for (int32_t candidate : sortedSizes_)
            if (candidate < key) chosen = candidate;
    }
    GIText::SetSize(static_cast<float>(chosen));
    return true;
}

const GFontBitmap::Size* GFontBitmap::SizeFor(float size) const {
    // The largest size present from the rounded size down to 1.
    auto found = sizes_.upper_bound(RoundedKey(size));
    if (found == sizes_.begin()) return nullptr;
    --found;
    if (found->first < 1) return nullptr;
    const GImage* strip = found->second.strip.Get();
    if (!strip || strip->GetWidth() == 0 || strip->GetHeight() == 0) return nullptr;
    return &found->second;
}

void GFontBitmap::Draw(GPort* port, const GGeoPoint<float>& origin, const char* text) {
    if (!port || !text || !*text) return;
    const Size* size = SizeFor(GetTextSize());
    if (!size) return;
    size->strip->SetKeyColour(GetTextColor());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    float pen = origin.x;
    if (Drawable(bytes[0])) pen += size->glyphs[bytes[0]].leftBearing;
    for (const unsigned char* c = bytes; *c; ++c) {
        if (!Drawable(*c)) continue;
        const Glyph& glyph = size->glyphs[*c];
        port->DrawImage(size->strip.Get(), ToLong(pen + glyph.leftBearing), ToLong(origin.y), ToLong(glyph.strip.left),
                        ToLong(glyph.strip.top), ToLong(double(glyph.strip.right) - glyph.strip.left),
                        ToLong(double(glyph.strip.bottom) - glyph.strip.top));
        pen += glyph.Advance();
    }
}

bool GFontBitmap::GetTextExtend(const char* text, GGeoPoint<float>& extent, float size) {
    if (!text || !*text) return false;
    const Size* chosen = SizeFor(size != 0 ? size : GetTextSize());
    if (!chosen) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    extent = {0, 0};
    if (Drawable(bytes[0])) extent.x += chosen->glyphs[bytes[0]].leftBearing;
    for (const unsigned char* c = bytes; *c; ++c) {
        if (!Drawable(*c)) continue;
        const Glyph& glyph = chosen->glyphs[*c];
        extent.x += glyph.Advance();
        extent.y = std::max(extent.y, glyph.strip.bottom);
    }
    return true;
}
