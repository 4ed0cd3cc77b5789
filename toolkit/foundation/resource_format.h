#pragma once
// A resource record: names a piece of built-in data (a PNG image, a font),
// says what kind it is and points at the bytes, which belong to the program
// or to the resource bundle that carries the record. Header-only, so that a
// resource bundle can build its records without linking the toolkit.

#include <cstdint>
#include <cstring>
#include <string>

constexpr uint32_t GFourCC(const char (&code)[5]) {
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
           uint32_t(uint8_t(code[3]));
}

class GResFormat {
public:
    GResFormat(uint32_t type, uint32_t subtype, int32_t value, const char* name, uint32_t checksum, uint32_t length,
               const void* data)
        : type_(type), subtype_(subtype), value_(value), name_(name ? name : ""), checksum_(checksum),
          length_(length), data_(static_cast<const uint8_t*>(data)) {}
    virtual ~GResFormat() = default;
    GResFormat(const GResFormat&) = delete;
    GResFormat& operator=(const GResFormat&) = delete;

    virtual uint32_t GetType() const { return type_; }
    virtual uint32_t GetSubType() const { return subtype_; }
    virtual int32_t GetValue() const { return value_; }
    virtual const char* GetName() const { return name_.c_str(); }
    virtual uint32_t GetChecksum() const { return checksum_; }
    virtual uint32_t GetLength() const { return length_; }
    virtual const uint8_t* GetData() const { return data_; }

    // All seven fields; data by address.
    bool operator==(const GResFormat& o) const {
        return type_ == o.type_ && subtype_ == o.subtype_ && value_ == o.value_ && name_ == o.name_ &&
               checksum_ == o.checksum_ && length_ == o.length_ && data_ == o.data_;
    }
    bool operator!=(const GResFormat& o) const { return !(*this == o); }

private:
    uint32_t type_;
    uint32_t subtype_;
    int32_t value_;
    std::string name_;
    uint32_t checksum_;
    uint32_t length_;
    const uint8_t* data_;
};

constexpr uint32_t kResTypeImage = GFourCC("imag");
constexpr uint32_t kResTypeFont = GFourCC("font");

template <uint32_t Type, uint32_t SubType>
class GResFormatOf : public GResFormat {
public:
    GResFormatOf(const char* name, uint32_t checksum, uint32_t length, const void* data)
        : GResFormat(Type, SubType, 0, name, checksum, length, data) {}
};

using GResFormatImagePNG = GResFormatOf<kResTypeImage, GFourCC("png ")>;
using GResFormatImageMultiPNG = GResFormatOf<kResTypeImage, GFourCC("mpng")>;
using GResFormatImageCOL = GResFormatOf<kResTypeImage, GFourCC("col ")>;
using GResFormatImageTIFF = GResFormatOf<kResTypeImage, GFourCC("tiff")>;
using GResFormatFontTYPE_1 = GResFormatOf<kResTypeFont, GFourCC("typ1")>;
using GResFormatFontBitmap = GResFormatOf<kResTypeFont, GFourCC("bitm")>;

// The function every resource bundle exports: non-zero when it knows the
// name, and then *record holds its record.
extern "C" {
using GGetRessourceFunction = int (*)(const char* name, const GResFormat** record);
}
constexpr const char* kBundleLookupSymbol = "GetRessource";
