// Type 1 fonts: unwrapping and decrypting a font program, running the
// reader's passes over it, the line metrics, and drawing and measuring text
// with the glyph paths.

#include "toolkit/fonts/type1_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "toolkit/fonts/type1_reader.h"
#include "toolkit/foundation/file_stream.h"
#include "toolkit/foundation/stream.h"

namespace {

constexpr size_t kSearchWindow = 4096;
constexpr uint8_t kSegmentMarker = 0x80;

uint32_t LittleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t Native32(const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// The binary segment layout of font files: segments are blanked in place,
// binary ones decrypted with the key starting afresh in each.
bool UnwrapSegments(std::vector<uint8_t>& data) {
    const size_t size = data.size();
    size_t pos = 0;
    while (pos < size) {
        if (size - pos < 2 || data[pos] != kSegmentMarker) return false;
        const uint8_t type = data[pos + 1];
        if (type == 3) {
            data[pos + 1] = 0;
            return true;
        }
        if ((type != 1 && type != 2) || size - pos < 6) return false;
        const uint32_t length = LittleEndian32(&data[pos + 2]);
        if (length > size - pos - 6 || size - pos - 6 - length < 2) return false;
        std::fill(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(pos) + 6, ' ');
        uint8_t* body = data.data() + pos + 6;
        if (type == 2) {
            GType1Decrypt(body, length, kType1EexecKey);
            std::fill(body, body + std::min<uint32_t>(length, 4), ' ');
        }
        pos += 6 + length;
    }
    return true;
}

// The record layout of font resources: headers removed, binary records
// decrypted with one key running across all of them. The records are read
// from where they lie and only the program is written.
bool UnwrapRecords(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(size);
    size_t pos = 0;
    uint16_t key = kType1EexecKey;
    bool firstBinary = true;
    while (size - pos >= 6) {
        const uint32_t length = Native32(data + pos);
        const uint8_t type = data[pos + 4];
        if (type != 1 && type != 2) return true;
        if (length < 2 || length - 2 > size - pos - 6) return false;
        const size_t start = out.size();
        out.insert(out.end(), data + pos + 6, data + pos + 6 + (length - 2));
        if (type == 2) {
            key = GType1Decrypt(out.data() + start, length - 2, key);
            if (firstBinary) std::fill(out.begin() + static_cast<long>(start),
                                       out.begin() + static_cast<long>(start + std::min<uint32_t>(length - 2, 4)), ' ');
            firstBinary = false;
        }
        pos += 4 + length;
    }
    return false;
}

bool ReadWhole(GStream& stream, std::vector<uint8_t>& bytes) {
    if (!stream.IsOpen() && !stream.Open()) return false;
    bytes.assign(stream.GetLength(), 0);
    uint32_t actual = 0;
    return bytes.empty() || (stream.ReadAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()), actual) &&
                             actual == bytes.size());
}

}  // namespace

uint16_t GType1Decrypt(uint8_t* data, size_t length, uint16_t key) {
    for (size_t i = 0; i < length; ++i) {
        const uint8_t cipher = data[i];
        data[i] = static_cast<uint8_t>(cipher ^ (key >> 8));
        key = static_cast<uint16_t>((cipher + key) * 52845u + 22719u);
    }
    return key;
}

GFontType1::GFontType1() { Reset(); }

GFontType1::~GFontType1() = default;

void GFontType1::Reset() {
    glyphSource_.reset();
    glyphCount_ = 256;
    designUnits_[0] = designUnits_[1] = 16384;
    scaleWord_ = 1.0f;
    for (int i = 0; i < kGlyphCount; ++i) {
        glyphs_[static_cast<size_t>(i)].Clear();
        glyphs_[static_cast<size_t>(i)].SetName(std::string(GType1NameTable::BuiltInName(i + kFirstCode)));
    }
    present_.fill(false);
    fontName_.clear();
    familyName_.clear();
    version_.clear();
    vendor_.clear();
    maker_.clear();
    format_.clear();
    weight_.clear();
    copyright_.clear();
    fullName_.clear();
    uniqueId_ = 0;
    italicAngle_ = 0;
    fixedPitch_ = false;
    charStringCount_ = subrCount_ = 0;
    metrics_ = Metrics();
    lineHeight_ = 0;
}

GType1Glyph* GFontType1::GetGlyph(int code) {
    if (code < kFirstCode || code > 255) return nullptr;
    if (glyphSource_) {
        glyphSource_->BuildGlyphsThrough(code);
        if (glyphSource_->AllGlyphsBuilt()) glyphSource_.reset();
    }
    return &glyphs_[static_cast<size_t>(code - kFirstCode)];
}

bool GFontType1::OnCreate(GStream& stream) {
    // A resource's bytes are in memory already: read there, not from a copy.
    if (typeid(stream) == typeid(GMemoryStream)) {
        const auto& memory = static_cast<const GMemoryStream&>(stream);
        return ReadProgram(static_cast<const uint8_t*>(memory.GetBuffer()), memory.GetLength());
    }
    std::vector<uint8_t> bytes;
    if (!ReadWhole(stream, bytes)) return false;
    return ReadProgram(bytes.data(), bytes.size());
}

bool GFontType1::LoadFromFile(const GFileRef& file) {
    GFileStream stream(file, kStreamRead);
    std::vector<uint8_t> bytes;
    if (!ReadWhole(stream, bytes)) return false;
    // The metrics of a companion file are not needed: everything comes from
    // the program itself.
    return ReadProgram(bytes.data(), bytes.size());
}

bool GFontType1::ReadProgram(const uint8_t* data, size_t length) {
    Reset();
    const size_t window = std::min(length, kSearchWindow);
    for (size_t at = 6; at + 1 < window; ++at) {
        if (data[at] != '%' || data[at + 1] != '!') continue;
        const bool segment = data[at - 5] == 1, record = data[at - 2] == 1;
        if (!segment && !record) continue;
        std::vector<uint8_t> program;
        bool unwrapped = false;
        if (data[at - 6] == kSegmentMarker && segment) {
            program.assign(data + at - 6, data + length);
            unwrapped = UnwrapSegments(program);
        } else if (record) {
            unwrapped = UnwrapRecords(data + at - 6, length - (at - 6), program);
        }
        if (!unwrapped) return false;
        if (!ReadWrapped(std::move(program))) {
            Reset();
            return false;
        }
        return true;
    }
    return false;
}

bool GFontType1::ReadWrapped(std::vector<uint8_t> program) {
    auto reader = std::make_unique<GType1Reader>(*this, std::move(program));
    if (!reader->ReadDictionary() || !reader->MarkGlyphs()) return false;
    metrics_.xHeight = static_cast<float>(reader->XHeight());
    metrics_.ascender = static_cast<float>(reader->Ascender());
    metrics_.descender = static_cast<float>(reader->Descender());
    metrics_.capHeight = static_cast<float>(reader->CapHeight());
    const bool dictionaryHasHeights = reader->DictionaryHasHeights();
    glyphSource_ = std::move(reader);
    ComputeMetrics(dictionaryHasHeights);
    // A font read before any size was given keeps the unit scale: it still
    // measures and draws in font units, and a size given to a measurement
    // scales by the line height.
    if (GetTextSize() > 0) {
        OnResize();
    } else {
        scale_ = 1.0f;
        inverseScale_ = 1.0f;
    }
    return true;
}

void GFontType1::ComputeMetrics(bool dictionaryHasHeights) {
    Metrics& m = metrics_;
    const float top = m.boxTop;
    if (!dictionaryHasHeights) {
        m.xHeight = HasGlyph('x') ? std::floor(top - GetGlyph('x')->GetBounds().top + 0.5f)
                                  : std::floor(2 * top / 3 + 0.5f);
        m.ascender = HasGlyph('l') ? std::floor(top - GetGlyph('l')->GetBounds().top + 0.5f)
                                   : std::floor(top / 3 + 0.5f);
        m.descender = HasGlyph('j') ? -std::floor(GetGlyph('j')->GetBounds().bottom - top + 0.5f)
                                    : -std::floor(top / 3 + 0.5f);
    }
    m.ascenderLine = top - m.ascender;
    m.ascenderLine16 = m.ascenderLine + 16;
    m.xHeightLine = std::max(top - m.xHeight, m.ascenderLine + 16);
    m.descenderLine = std::max(top - m.descender, top);
    m.descenderLine16 = m.descenderLine + 16;
    m.ascenderAboveLine = top - (m.ascenderLine + 16);
    m.xHeightAboveLine = top - m.xHeightLine;
    m.ascent = m.ascender;
    m.descent = std::max(-m.descender, 0.0f);
    lineHeight_ = m.descenderLine + 16 - m.ascenderLine;
}

bool GFontType1::OnResize() {
    // A font without line height cannot be scaled; it draws nothing.
    scale_ = lineHeight_ > 0 ? GetTextSize() / lineHeight_ : 0;
    inverseScale_ = scale_ > 0 ? 1 / scale_ : 0;
    return true;
}

void GFontType1::Draw(GPort* port, const GGeoPoint<float>& origin, const char* text) {
    if (!port || !text || !*text || !(scale_ > 1e-10f)) return;
    GGeoPoint<float> pen(origin.x * inverseScale_, origin.y * inverseScale_);
    const auto first = static_cast<signed char>(text[0]);
    if (first >= 33) pen.x -= GetGlyph(first)->GetPosition().x;
    for (const char* c = text; *c; ++c) {
        const auto code = static_cast<signed char>(*c);
        if (code < 32) continue;
        GType1Glyph& glyph = *GetGlyph(code);
        glyph.SetAttributes(*this);
        glyph.ResetTransform(false);
        GMatrix3 placement;
        placement.Translate(pen);
        placement.Scale(scale_, scale_);
        glyph.Transform(placement, true);
        glyph.DrawInPort(port);
        pen.x += glyph.Advance();
    }
}

bool GFontType1::GetTextExtend(const char* text, GGeoPoint<float>& extent, float size) {
    if (!text || !*text || !(scale_ > 1e-10f)) return false;
    float width = 0, height = lineHeight_;
    for (const char* c = text; *c; ++c) {
        const auto code = static_cast<signed char>(*c);
        if (code < 32) continue;
        GType1Glyph& glyph = *GetGlyph(code);
        width += glyph.Advance();
        if (!glyph.IsEmpty()) height = std::max(height, glyph.GetBounds().bottom);
    }
    const float factor = size == 0 ? scale_ : size / lineHeight_;
    extent = {width * factor, height * factor};
    return true;
}
