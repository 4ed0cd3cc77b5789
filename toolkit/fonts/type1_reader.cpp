// Reading a Type 1 font program: the tokenizer and the dictionary pass with
// its readers of the encoding, the Subrs, the CharStrings and kerning.

#include "toolkit/fonts/type1_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "toolkit/fonts/type1_font.h"

namespace {

using Token = GType1Reader::Token;

struct Keyword {
    const char* text;
    Token token;
};

// Sorted by byte value for the binary search.
constexpr Keyword kKeywords[] = {
    {"-|", GType1Reader::kRD},
    {"AdobeStandardEncoding", GType1Reader::kStandardEncoding},
    {"Ascender", GType1Reader::kAscender},
    {"BlueFuzz", GType1Reader::kKeyword},
    {"BlueScale", GType1Reader::kKeyword},
    {"BlueShift", GType1Reader::kKeyword},
    {"BlueValues", GType1Reader::kKeyword},
    {"CapHeight", GType1Reader::kCapHeight},
    {"CharStrings", GType1Reader::kCharStrings},
    {"Copyright", GType1Reader::kCopyright},
    {"Descender", GType1Reader::kDescender},
    {"Encoding", GType1Reader::kEncoding},
    {"EncodingScheme", GType1Reader::kKeyword},
    {"EndCharMetrics", GType1Reader::kKeyword},
    {"EndKernData", GType1Reader::kKeyword},
    {"EndKernPairs", GType1Reader::kEndKernPairs},
    {"FID", GType1Reader::kKeyword},
    {"FamilyBlues", GType1Reader::kKeyword},
    {"FamilyName", GType1Reader::kFamilyName},
    {"FamilyOtherBlues", GType1Reader::kKeyword},
    {"FontBBox", GType1Reader::kFontBBox},
    {"FontMatrix", GType1Reader::kKeyword},
    {"FontName", GType1Reader::kFontName},
    {"FontType", GType1Reader::kKeyword},
    {"ForceBold", GType1Reader::kKeyword},
    {"FullName", GType1Reader::kFullName},
    {"ItalicAngle", GType1Reader::kItalicAngle},
    {"KP", GType1Reader::kKeyword},
    {"KPX", GType1Reader::kKPX},
    {"LanguageGroup", GType1Reader::kKeyword},
    {"Metrics", GType1Reader::kKeyword},
    {"MinFeature", GType1Reader::kKeyword},
    {"ND", GType1Reader::kND},
    {"NP", GType1Reader::kNP},
    {"Notice", GType1Reader::kNotice},
    {"OtherBlues", GType1Reader::kKeyword},
    {"PaintTyp", GType1Reader::kKeyword},
    {"Private", GType1Reader::kKeyword},
    {"RD", GType1Reader::kRD},
    {"RndStemUp", GType1Reader::kKeyword},
    {"StandardEncoding", GType1Reader::kStandardEncoding},
    {"StartCharMetrics", GType1Reader::kKeyword},
    {"StartKernData", GType1Reader::kStartKernData},
    {"StartKernPairs", GType1Reader::kStartKernPairs},
    {"StdHW", GType1Reader::kKeyword},
    {"StdVW", GType1Reader::kKeyword},
    {"StemSnapH", GType1Reader::kKeyword},
    {"StemSnapV", GType1Reader::kKeyword},
    {"StrokeWidth", GType1Reader::kKeyword},
    {"Subrs", GType1Reader::kSubrs},
    {"UnderlinePosition", GType1Reader::kKeyword},
    {"UnderlineThickness", GType1Reader::kKeyword},
    {"UniqueID", GType1Reader::kUniqueID},
    {"Weight", GType1Reader::kWeight},
    {"XHeight", GType1Reader::kXHeight},
    {"def", GType1Reader::kDef},
    {"definefont", GType1Reader::kKeyword},
    {"dup", GType1Reader::kDup},
    {"eexec", GType1Reader::kKeyword},
    {"end", GType1Reader::kEndWord},
    {"false", GType1Reader::kFalse},
    {"isFixedPitch", GType1Reader::kIsFixedPitch},
    {"lenIV", GType1Reader::kLenIV},
    {"noaccess", GType1Reader::kKeyword},
    {"password", GType1Reader::kKeyword},
    {"put", GType1Reader::kKeyword},
    {"readonly", GType1Reader::kReadonly},
    {"true", GType1Reader::kTrue},
    {"version", GType1Reader::kVersion},
    {"|", GType1Reader::kNP},
    {"|-", GType1Reader::kND},
};
static_assert(sizeof(kKeywords) / sizeof(kKeywords[0]) == 71);

constexpr size_t kMaxTokenLength = 64000;

bool KeywordLess(const Keyword& k, const std::string& text) { return std::strcmp(k.text, text.c_str()) < 0; }

bool LookUpKeyword(const std::string& text, Token& token) {
    const auto* end = std::end(kKeywords);
    const auto* found = std::lower_bound(std::begin(kKeywords), end, text, KeywordLess);
    if (found == end || text != found->text) return false;
    token = found->token;
    return true;
}

bool IsSkipped(uint8_t c) { return c <= 32 || c >= 127 || c == ',' || c == ':' || c == ';'; }

bool IsNameByte(uint8_t c) {
    return c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == ':' || c == ';' ||
           (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || c == '|';
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int DigitValue(uint8_t c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Numbers from a damaged program can be anything; integers are clamped.
int32_t ToInt(double value) {
    if (!std::isfinite(value)) return 0;
    value = std::trunc(value);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

GType1Reader::GType1Reader(GFontType1& font, std::vector<uint8_t> program)
    : font_(font), data_(std::move(program)) {}

// ---- Tokenizer ----

GType1Reader::Token GType1Reader::Next() {
    const size_t size = data_.size();
    while (pos_ < size) {
        const uint8_t c = data_[pos_];
        if (c == '%') {
            while (pos_ < size && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
            continue;
        }
        if (IsSkipped(c)) {
            ++pos_;
            continue;
        }
        if (c == '(') {
            text_.clear();
            ++pos_;
            while (pos_ < size && data_[pos_] != ')') {
                if (data_[pos_] == '(') {
                    // One level of nesting stays in the text.
                    while (pos_ < size && data_[pos_] != ')') text_.push_back(static_cast<char>(data_[pos_++]));
                    text_.push_back(')');
                    if (pos_ < size) ++pos_;
                    continue;
                }
                text_.push_back(static_cast<char>(data_[pos_++]));
                if (text_.size() > kMaxTokenLength) return kEnd;
            }
            if (text_.size() > kMaxTokenLength) return kEnd;
            if (pos_ < size) ++pos_;
            return kString;
        }
        if (IsDigit(c) || (c == '-' && !(pos_ + 1 < size && data_[pos_ + 1] == '|'))) {
            // Radix forms 8#17 and 16#1F; everything else through strtod.
            size_t p = pos_;
            int base = 0;
            while (p < size && IsDigit(data_[p]) && base < 100) base = base * 10 + (data_[p++] - '0');
            if (p < size && data_[p] == '#' && (base == 8 || base == 16) && p > pos_) {
                ++p;
                double value = 0;
                while (p < size && DigitValue(data_[p]) < base) value = value * base + DigitValue(data_[p++]);
                while (p < size && data_[p] >= '!' && data_[p] <= '~') ++p;
                number_ = value;
                pos_ = p;
                return kNumber;
            }
            char buffer[64];
            size_t n = 0;
            for (p = pos_; p < size && n + 1 < sizeof buffer; ++p) {
                const uint8_t d = data_[p];
                if (!(IsDigit(d) || d == '.' || d == '-' || d == '+' || d == 'e' || d == 'E')) break;
                buffer[n++] = static_cast<char>(d);
            }
            buffer[n] = 0;
            char* end = nullptr;
            const double value = std::strtod(buffer, &end);
            if (end == buffer) {
                ++pos_;
                continue;
            }
            number_ = value;
            pos_ += static_cast<size_t>(end - buffer);
            return kNumber;
        }
        const bool literal = c == '/';
        size_t p = pos_ + (literal ? 1 : 0);
        const size_t start = p;
        while (p < size && IsNameByte(data_[p])) ++p;
        if (p - start > kMaxTokenLength) return kEnd;
        if (!literal && p == start) {
            ++pos_;  // "[", "{" and the like
            continue;
        }
        text_.assign(reinterpret_cast<const char*>(data_.data() + start), p - start);
        pos_ = p;
        Token keyword;
        if (LookUpKeyword(text_, keyword)) return keyword;
        return literal ? kName : kUnknownWord;
    }
    return kEnd;
}

bool GType1Reader::NextNumber(double& value) {
    if (Next() != kNumber) return false;
    value = number_;
    return true;
}

bool GType1Reader::NextInt(int32_t& value) {
    double number;
    if (!NextNumber(number)) return false;
    value = ToInt(number);
    return true;
}

bool GType1Reader::NextString(std::string& value) {
    if (Next() != kString) return false;
    value = text_;
    return true;
}

// ---- Dictionary pass ----

bool GType1Reader::ReadDictionary() {
    for (;;) {
        if (pos_ >= data_.size()) break;
        const Token token = Next();
        switch (token) {
            case kEnd:
                if (pos_ < data_.size()) return false;  // a token too long
                break;
            case kAscender: if (!NextInt(ascender_)) return false; break;
            case kCapHeight: if (!NextInt(capHeight_)) return false; break;
            case kDescender: if (!NextInt(descender_)) return false; break;
            case kXHeight: if (!NextInt(xHeight_)) return false; break;
            case kCharStrings: if (!ReadCharStrings()) return false; break;
            case kCopyright: {
                std::string text;
                if (!NextString(text)) return false;
                if (!copyrightSeen_ && text.size() > 1) font_.copyright_ = text;
                copyrightSeen_ = true;
                break;
            }
            case kEncoding: if (!ReadEncoding()) return false; break;
            case kFamilyName: if (!NextString(font_.familyName_)) return false; break;
            case kFullName: if (!NextString(font_.fullName_)) return false; break;
            case kNotice: if (!NextString(notice_)) return false; break;
            case kVersion: if (!NextString(font_.version_)) return false; break;
            case kWeight: if (!NextString(font_.weight_)) return false; break;
            case kFontName:
                // Fonts end with "dup /FontName get exch definefont": only a
                // name that follows is the font's name.
                if (Next() == kName) font_.fontName_ = text_;
                break;
            case kFontBBox: {
                int32_t box[4];
                for (int32_t& value : box)
                    if (!NextInt(value)) return false;
                boxLeft_ = std::fabs(static_cast<float>(box[0]));
                boxTop_ = std::fabs(static_cast<float>(box[3]));
                break;
            }
            case kIsFixedPitch: {
                const Token value = Next();
                if (value == kTrue) font_.fixedPitch_ = true;
                else if (value == kFalse) font_.fixedPitch_ = false;
                break;
            }
            case kItalicAngle: {
                double angle;
                if (!NextNumber(angle)) return false;
                font_.italicAngle_ = static_cast<float>(angle);
                break;
            }
            case kLenIV:
                if (!NextInt(lenIV_)) return false;
                lenIV_ = std::clamp<int32_t>(lenIV_, 0, 1 << 20);
                break;
            case kStartKernData:
            case kStartKernPairs: if (!ReadKerning()) return false; break;
            case kSubrs: if (!ReadSubrs()) return false; break;
            case kUniqueID: if (!NextInt(font_.uniqueId_)) return false; break;
            default: break;
        }
    }
    static const char* const kVendors[][2] = {{"Linotype", "Linotype Corp."},
                                              {"Monotype", "Monotype Corp."},
                                              {"URW", "URW"},
                                              {"Compugraphic", "Compugraphic Corp."},
                                              {"Bitstream", "Bitstream Corp."}};
    for (const auto& vendor : kVendors)
        if (notice_.find(vendor[0]) != std::string::npos) {
            font_.vendor_ = vendor[1];
            break;
        }
    font_.maker_ = "Adobe Systems Inc.";
    font_.format_ = "Postcript Type I Font";
    font_.metrics_.boxLeft = boxLeft_;
    font_.metrics_.boxTop = boxTop_;
    return true;
}

bool GType1Reader::ReadEncoding() {
    names_.Reset();
    const Token first = Next();
    if (first != kNumber) return true;  // StandardEncoding, or anything else: the built-in names stay
    const int32_t count = std::min<int32_t>(ToInt(number_), 256);
    names_.ClearNames();
    int32_t done = 0;
    while (done < count && pos_ < data_.size()) {
        const Token token = Next();
        if (token == kReadonly || token == kDef) break;
        if (token != kDup) continue;
        int32_t code;
        if (!NextInt(code) || Next() != kName) return false;
        names_.Rename(code, text_);
        Next();  // put
        ++done;
    }
    names_.Sort();
    return true;
}

bool GType1Reader::TakeBinary(int32_t length, Entry& entry) {
    // The single space behind the RD token.
    const size_t start = pos_ + 1;
    if (length < 0 || start > data_.size() || static_cast<size_t>(length) > data_.size() - start) return false;
    entry.offset = static_cast<uint32_t>(start);
    entry.length = static_cast<uint32_t>(length);
    entry.present = true;
    entry.decrypted = false;
    pos_ = start + static_cast<size_t>(length);
    return true;
}

bool GType1Reader::ReadSubrs() {
    subrs_.clear();
    const size_t before = pos_;
    if (Next() != kNumber) {
        pos_ = before;
        return true;
    }
    const double declared = number_;
    if (declared < 0) return false;
    if (declared > 65535) return false;  // more than any font has; refused rather than allocated
    const int32_t count = ToInt(declared);
    if (count == 0) return true;
    subrs_.assign(static_cast<size_t>(count) + 1, Entry{});
    font_.subrCount_ = count;
    for (;;) {
        Token token = Next();
        while (token != kDup && token != kEndWord && token != kND && token != kEnd) token = Next();
        if (token != kDup) break;
        int32_t index, length;
        if (!NextInt(index) || index < 0 || index > count) return false;
        if (!NextInt(length) || Next() != kRD) return false;
        if (!TakeBinary(length, subrs_[static_cast<size_t>(index)])) return false;
    }
    flex_ = count >= 3 && subrs_[1].length == static_cast<uint32_t>(lenIV_ + 5) &&
            subrs_[2].length == static_cast<uint32_t>(lenIV_ + 5) &&
            subrs_[3].length == static_cast<uint32_t>(lenIV_ + 1);
    return true;
}

bool GType1Reader::ReadCharStrings() {
    if (!charStrings_.empty()) {
        double ignored;
        if (!NextNumber(ignored)) return false;
    }
    charStrings_.assign(256, Entry{});
    font_.charStringCount_ = 0;
    for (;;) {
        const Token token = Next();
        if (token == kEndWord || token == kEnd) break;
        if (token != kName) continue;
        const int32_t code = names_.Find(text_);
        int32_t length;
        if (!NextInt(length) || Next() != kRD) return false;
        Entry entry;
        if (!TakeBinary(length, entry)) return false;
        if (code < 0) continue;  // a glyph the toolkit has no code for
        if (!charStrings_[static_cast<size_t>(code)].present) ++font_.charStringCount_;
        charStrings_[static_cast<size_t>(code)] = entry;
    }
    return true;
}

bool GType1Reader::ReadKerning() {
    for (;;) {
        const Token token = Next();
        if (token == kEndKernPairs || token == kEnd) return true;
    }
}
