// The built-in glyph-name table and its look-ups.

#include "toolkit/fonts/type1_names.h"

#include <algorithm>

namespace {

struct BuiltInRow {
    const char* name;
    int32_t standardCode;
};

// Row k serves toolkit code k; rows without a name serve no glyph.
const BuiltInRow kBuiltInRows[256] = {
    {"Eth", -1},
    {"eth ", -1},
    {"Scaron", -1},
    {"scaron", -1},
    {"Thorn", -1},
    {"thorn", -1},
    {"Zcaron", -1},
    {"zcaron", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"space", 32},
    {"exclam", 33},
    {"quotedbl", 34},
    {"numbersign", 35},
    {"dollar", 36},
    {"percent", 37},
    {"ampersand", 38},
    {"quoteright", 39},
    {"parenleft", 40},
    {"parenright", 41},
    {"asterisk", 42},
    {"plus", 43},
    {"comma", 44},
    {"hyphen", 45},
    {"period", 46},
    {"slash", 47},
    {"zero", 48},
    {"one", 49},
    {"two", 50},
    {"three", 51},
    {"four", 52},
    {"five", 53},
    {"six", 54},
    {"seven", 55},
    {"eight", 56},
    {"nine", 57},
    {"colon", 58},
    {"semicolon", 59},
    {"less", 60},
    {"equal", 61},
    {"greater", 62},
    {"question", 63},
    {"at", 64},
    {"A", 65},
    {"B", 66},
    {"C", 67},
    {"D", 68},
    {"E", 69},
    {"F", 70},
    {"G", 71},
    {"H", 72},
    {"I", 73},
    {"J", 74},
    {"K", 75},
    {"L", 76},
    {"M", 77},
    {"N", 78},
    {"O", 79},
    {"P", 80},
    {"Q", 81},
    {"R", 82},
    {"S", 83},
    {"T", 84},
    {"U", 85},
    {"V", 86},
    {"W", 87},
    {"X", 88},
    {"Y", 89},
    {"Z", 90},
    {"bracketleft", 91},
    {"backslash", 92},
    {"bracketright", 93},
    {"asciicircum", 94},
    {"underscore", 95},
    {"quoteleft", 96},
    {"a", 97},
    {"b", 98},
    {"c", 99},
    {"d", 100},
    {"e", 101},
    {"f", 102},
    {"g", 103},
    {"h", 104},
    {"i", 105},
    {"j", 106},
    {"k", 107},
    {"l", 108},
    {"m", 109},
    {"n", 110},
    {"o", 111},
    {"p", 112},
    {"q", 113},
    {"r", 114},
    {"s", 115},
    {"t", 116},
    {"u", 117},
    {"v", 118},
    {"w", 119},
    {"x", 120},
    {"y", 121},
    {"z", 122},
    {"braceleft", 123},
    {"bar", 124},
    {"braceright", 125},
    {"asciitilde", 126},
    {"", -1},
    {"Ccedilla", -1},
    {"udieresis", -1},
    {"eacute", -1},
    {"acircumflex", -1},
    {"adieresis", -1},
    {"agrave", -1},
    {"aring", -1},
    {"ccedilla", -1},
    {"ecircumflex", -1},
    {"edieresis", -1},
    {"egrave", -1},
    {"idieresis", -1},
    {"icircumflex", -1},
    {"igrave", -1},
    {"Adieresis", -1},
    {"Aring", -1},
    {"Eacute", -1},
    {"ae", 241},
    {"AE", 225},
    {"ocircumflex", -1},
    {"odieresis", -1},
    {"ograve", -1},
    {"ucircumflex", -1},
    {"ugrave", -1},
    {"ydieresis", -1},
    {"Odieresis", -1},
    {"Udieresis", -1},
    {"cent", 162},
    {"sterling", 163},
    {"yen", 165},
    {"germandbls", 251},
    {"florin", 166},
    {"aacute", -1},
    {"iacute", -1},
    {"oacute", -1},
    {"uacute", -1},
    {"ntilde", -1},
    {"Ntilde", -1},
    {"ordfeminine", 227},
    {"ordmasculine", 235},
    {"questiondown", 191},
    {"daggerdbl", 179},
    {"logicalnot", -1},
    {"onehalf", -1},
    {"onequarter", -1},
    {"exclamdown", 161},
    {"guillemotleft", 171},
    {"guillemotright", 187},
    {"atilde", -1},
    {"otilde", -1},
    {"Oslash", 233},
    {"oslash", 249},
    {"oe", 250},
    {"OE", 234},
    {"Agrave", -1},
    {"Atilde", -1},
    {"Otilde", -1},
    {"dieresis", 200},
    {"acute", 194},
    {"dagger", 178},
    {"paragraph", 182},
    {"copyright", -1},
    {"registered", -1},
    {"trademark", -1},
    {"quotesingle", 169},
    {"quotedblleft", 170},
    {"guilsinglleft", 172},
    {"guilsinglright", 173},
    {"periodcentered", 180},
    {"quotesinglbase", 184},
    {"quotedblbase", 185},
    {"quotedblright", 186},
    {"Aacute", -1},
    {"Acircumflex", -1},
    {"Ecircumflex", -1},
    {"Edieresis", -1},
    {"Egrave", -1},
    {"Iacute", -1},
    {"Icircumflex", -1},
    {"Idieresis", -1},
    {"Igrave", -1},
    {"Oacute", -1},
    {"Ocircumflex", -1},
    {"Ograve", -1},
    {"Uacute", -1},
    {"Ucircumflex", -1},
    {"Ugrave", -1},
    {"Yacute", -1},
    {"yacute", -1},
    {"Ydieresis", -1},
    {"grave", 193},
    {"tilde", 196},
    {"", -1},
    {"section", 167},
    {"circumflex", 195},
    {"breve", 198},
    {"cedilla", 203},
    {"hungarumlaut", 205},
    {"ogonek", 206},
    {"caron", 207},
    {"Lslash", 232},
    {"dotlessi", 245},
    {"mu", -1},
    {"lslash", 248},
    {"fi", 174},
    {"fl", 175},
    {"currency", 168},
    {"degree", -1},
    {"onesuperior", -1},
    {"twosuperior", -1},
    {"threesuperior", -1},
    {"threequarters", -1},
    {"equivalence", -1},
    {"plusminus", -1},
    {"ellipsis", 188},
    {"perthousand", 189},
    {"multiply", -1},
    {"fraction", 164},
    {"divide", -1},
    {"approxeqal", -1},
    {"ring", 202},
    {"bullet", 183},
    {"dotaccent", 199},
    {"brokenbar", -1},
    {"minus", -1},
    {"endash", 177},
    {"emdash", 208},
    {"macron", 197},
};

bool ByName(const GType1NameRow& a, const GType1NameRow& b) { return a.name < b.name; }

// Every font reading starts from this table: it is sorted once.
const std::vector<GType1NameRow>& SortedBuiltInRows() {
    static const std::vector<GType1NameRow> rows = [] {
        std::vector<GType1NameRow> built;
        built.reserve(256);
        for (int32_t code = 0; code < 256; ++code)
            built.push_back({kBuiltInRows[code].name, kBuiltInRows[code].standardCode, code});
        std::stable_sort(built.begin(), built.end(), ByName);
        return built;
    }();
    return rows;
}

}  // namespace

void GType1NameTable::Reset() { rows_ = SortedBuiltInRows(); }

const char* GType1NameTable::BuiltInName(int32_t toolkitCode) {
    return toolkitCode >= 0 && toolkitCode < 256 ? kBuiltInRows[toolkitCode].name : "";
}

void GType1NameTable::ClearNames() {
    for (GType1NameRow& row : rows_) row.name.clear();
}

bool GType1NameTable::Rename(int32_t standardCode, const std::string& name) {
    for (GType1NameRow& row : rows_)
        if (row.standardCode == standardCode) {
            row.name = name;
            return true;
        }
    return false;
}

void GType1NameTable::Sort() { std::stable_sort(rows_.begin(), rows_.end(), ByName); }

int32_t GType1NameTable::Find(const std::string& name) const {
    if (name.empty()) return -1;
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), name,
                                        [](const GType1NameRow& row, const std::string& key) { return row.name < key; });
    return found != rows_.end() && found->name == name ? found->toolkitCode : -1;
}

int32_t GType1NameTable::CodeForStandard(int32_t standardCode) const {
    for (const GType1NameRow& row : rows_)
        if (row.standardCode == standardCode) return row.toolkitCode;
    return 0;
}

std::string GType1NameTable::NameOf(int32_t toolkitCode) const {
    for (const GType1NameRow& row : rows_)
        if (row.toolkitCode == toolkitCode) return row.name;
    return {};
}
