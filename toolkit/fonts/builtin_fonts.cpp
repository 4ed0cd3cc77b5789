#include "toolkit/fonts/builtin_fonts.h"

#include <cstdint>

#include "toolkit/foundation/resource_format.h"
#include "toolkit/foundation/resources.h"

// Made at build time by the embedding tool.
extern const uint8_t kBuiltInBitmapFontData[];
extern const uint32_t kBuiltInBitmapFontLength;
extern const uint32_t kBuiltInBitmapFontChecksum;
extern const uint8_t kBuiltInType1FontData[];
extern const uint32_t kBuiltInType1FontLength;
extern const uint32_t kBuiltInType1FontChecksum;

const GResFormat& GBuiltInBitmapFont() {
    static const GResFormatFontBitmap record("arial", kBuiltInBitmapFontChecksum, kBuiltInBitmapFontLength,
                                             kBuiltInBitmapFontData);
    return record;
}

const GResFormat& GBuiltInType1Font() {
    static const GResFormatFontTYPE_1 record("u004322t", kBuiltInType1FontChecksum, kBuiltInType1FontLength,
                                             kBuiltInType1FontData);
    return record;
}

void GRegisterBuiltInFonts() {
    for (const GResFormat* record : {&GBuiltInBitmapFont(), &GBuiltInType1Font()})
        GResIndex::Instance().Register(record->GetName(), record);
}
