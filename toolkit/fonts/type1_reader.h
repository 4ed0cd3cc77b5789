#pragma once
// The reader behind GFontType1: the unwrapped font program, its tokenizer,
// the dictionary pass that takes names, metrics, the encoding, Subrs and
// CharStrings, and the charstring interpreter that turns the charstrings
// into glyph paths. One reader serves one reading of one font; the font
// keeps it until every glyph has been built.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/fonts/type1_names.h"

class GFontType1;
class GType1Glyph;

class GType1Reader {
public:
    enum Token {
        kEnd, kUnknownWord, kName, kString, kNumber,
        // keywords that the passes act on; every other keyword is kKeyword
        kKeyword, kAscender, kCapHeight, kCharStrings, kCopyright, kDescender, kEncoding, kEndKernPairs,
        kFamilyName, kFontBBox, kFontName, kFullName, kItalicAngle, kNotice, kRD, kND, kNP, kStandardEncoding,
        kStartKernData, kStartKernPairs, kSubrs, kUniqueID, kWeight, kXHeight, kDup, kEndWord, kFalse, kTrue,
        kIsFixedPitch, kLenIV, kReadonly, kVersion, kDef, kKPX,
    };

    GType1Reader(GFontType1& font, std::vector<uint8_t> program);

    // The dictionary pass; false on a malformed program.
    bool ReadDictionary();
    // Marks the glyphs that have a charstring; false without CharStrings.
    bool MarkGlyphs();
    // Builds the glyphs not built yet, in code order, up to and including
    // code: the interpreter's state carries from one glyph to the next, so
    // glyphs are always built in the same order, however they are asked for.
    void BuildGlyphsThrough(int code);
    bool AllGlyphsBuilt() const { return nextCode_ > 255; }
    bool DictionaryHasHeights() const { return ascender_ != 0 && descender_ != 0; }
    int32_t XHeight() const { return xHeight_; }
    int32_t Ascender() const { return ascender_; }
    int32_t Descender() const { return descender_; }
    int32_t CapHeight() const { return capHeight_; }

    // Exposed for the tests of the tokenizer.
    Token Next();
    double Number() const { return number_; }
    const std::string& Text() const { return text_; }

private:
    // A charstring or subroutine, decrypted when first run.
    struct Entry {
        uint32_t offset = 0;
        uint32_t length = 0;
        bool present = false;
        bool decrypted = false;
    };

    bool NextNumber(double& value);
    bool NextInt(int32_t& value);
    bool NextString(std::string& value);
    bool ReadEncoding();
    bool ReadSubrs();
    bool ReadCharStrings();
    bool ReadKerning();
    // After "RD": the entry's bytes start behind the single space, left
    // encrypted until the entry is run; false when they do not fit the data.
    bool TakeBinary(int32_t length, Entry& entry);
    void SkipTo(size_t position) { pos_ = position; }

    // ---- charstrings ----
    void Interpret(Entry& entry, GType1Glyph& glyph, int depth);
    void Command(int op, GType1Glyph& glyph, int depth);
    void MoveBy(float dx, float dy, GType1Glyph& glyph);
    void SetWidth(float sbx, float sby, float wx, GType1Glyph& glyph);
    void CallSubr(GType1Glyph& glyph, int depth);
    void Accent(GType1Glyph& glyph, int depth);

    GFontType1& font_;
    std::vector<uint8_t> data_;
    size_t pos_ = 0;
    double number_ = 0;
    std::string text_;
    GType1NameTable names_;

    int32_t lenIV_ = 4;
    int32_t ascender_ = 0, descender_ = 0, xHeight_ = 0, capHeight_ = 0;
    float boxLeft_ = 0, boxTop_ = 0;
    bool flex_ = false;
    bool copyrightSeen_ = false;
    std::string notice_;
    std::vector<Entry> subrs_;
    std::vector<Entry> charStrings_;
    int nextCode_ = 32;  // the first glyph not built yet

    // Interpreter state; the width and open-subpath flags carry over from
    // one glyph to the next as the charstrings leave them.
    std::vector<int32_t> stack_;
    float x_ = 0, y_ = 0;
    float startX_ = 0, startY_ = 0;
    bool open_ = false;
    bool widthSet_ = false;
    bool inAccent_ = false;
    bool flexOpen_ = false;
    float flexX_ = 0, flexY_ = 0;
    std::vector<std::pair<float, float>> flexPoints_;
};
