// The font base: default attributes, the two setters that keep a font's
// size and colour in step with its attributes, and the font header record.

#include "toolkit/fonts/font.h"

#include <new>

#include "toolkit/drawing/attribute_stream.h"
#include "toolkit/fonts/font_bitmap.h"
#include "toolkit/fonts/type1_font.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"

GFont::GFont() {
    GILine::Assign(gDefaultLine);
    GILine::SetWidth(0);
    GIFill::Assign(gDefaultFill);
    GIText::Assign(gDefaultText);
    GIText::SetColor(GRGB(255, 0, 0, 0));
    GIText::SetSize(0);
    GIText::SetFont(0);
}

GFont* GFont::Create(long kind) {
    switch (kind) {
        case kKindType1: return new (std::nothrow) GFontType1;
        case kKindBitmap: return new (std::nothrow) GFontBitmap;
        default: return nullptr;
    }
}

void GFont::SetSize(float size) {
    GIText::SetSize(size);
    OnResize();
}

void GFont::SetColor(const GRGB& colour) {
    GIText::SetColor(colour);
    GIFill::SetColor(colour);
}

void GFont::WriteHeader(GStream& stream) const {
    stream << static_cast<const GAttribute&>(*this);
    GWriteRecordHeader(stream, kTag, kVersion);
}

void GFont::ReadHeader(GStream& stream) {
    GAttribute attributes;
    stream >> attributes;
    GThrowIf(GReadRecordHeader(stream, kTag) != kVersion);
    GAttribute::operator=(attributes);
}
