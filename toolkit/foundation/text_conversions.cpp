#include "toolkit/foundation/text_conversions.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string GStrFormat(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Bounded: a text that would overflow the buffer is cut, never written past it.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string GLongToString(long value) { return GStrFormat("%ld", value); }
std::string GLongLongToString(int64_t value) { return GStrFormat("%lld", static_cast<long long>(value)); }

std::string GFloatToString(float value, int decimals) {
    if (decimals <= 0) return GStrFormat("%f", static_cast<double>(value));
    decimals = std::min(decimals, 9);
    std::string text = GStrFormat("%.9f", static_cast<double>(value));
    text.resize(text.size() - static_cast<size_t>(9 - decimals));
    size_t point = text.find('.');
    if (point == std::string::npos) point = text.size();
    // Counting from the point leftward, a separator follows every third
    // character that has another one (digit or sign) further left.
    std::string grouped;
    grouped.reserve(text.size() + point / 3);
    for (size_t i = 0; i < point; ++i) {
        const size_t fromPoint = point - i;
        if (i > 0 && fromPoint % 3 == 0) grouped.push_back(',');
        grouped.push_back(text[i]);
    }
    grouped.append(text, point, std::string::npos);
    return grouped;
}

long GStringToLong(const std::string& text) {
    long value = 0;
    if (text.empty() || std::sscanf(text.c_str(), "%ld", &value) != 1) return 0;
    return value;
}

float GStringToFloat(const std::string& text) {
    float value = 0;
    if (text.empty() || std::sscanf(text.c_str(), "%f", &value) != 1) return 0;
    return value;
}

int64_t GStringToLongLong(const std::string& text) {
    long long value = 0;
    if (text.empty() || std::sscanf(text.c_str(), "%lld", &value) != 1) return 0;
    return value;
}

std::string GPStringToString(const unsigned char* pascal) {
    if (pascal == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

int GStringToPString(const std::string& text, unsigned char* out, int maximum) {
    const int count = static_cast<int>(std::min<size_t>({text.size(), static_cast<size_t>(std::max(maximum, 0)), 255}));
    std::memcpy(out + 1, text.data(), static_cast<size_t>(count));
    out[0] = static_cast<unsigned char>(count);
    return count;
}

namespace {

unsigned char gTempPStrings[8][256];
int gTempPStringIndex = 0;

const unsigned char* ToTemp(const char* text, size_t length) {
    gTempPStringIndex = (gTempPStringIndex + 1) % 8;
    unsigned char* buffer = gTempPStrings[gTempPStringIndex];
    const size_t count = std::min<size_t>(length, 255);
    std::memcpy(buffer + 1, text, count);
    buffer[0] = static_cast<unsigned char>(count);
    return buffer;
}

}  // namespace

const unsigned char* GCStringToTempPString(const char* text) {
    if (text == nullptr) return nullptr;
    return ToTemp(text, std::strlen(text));
}

const unsigned char* GStringToTempPString(const std::string& text) { return ToTemp(text.data(), text.size()); }

char* GStrReverse(char* text) {
    if (text == nullptr || *text == '\0') return text;
    std::reverse(text, text + std::strlen(text));
    return text;
}

std::string GStrCopy(const std::string& text) { return std::string(text.data(), text.size()); }
void GStrUnshare(std::string& text) { text = std::string(text.data(), text.size()); }

std::string GTypographicQuotes(const std::string& text) {
    std::string out = text;
    bool opening = true;
    for (char& c : out) {
        if (c == '"') {
            c = static_cast<char>(opening ? 210 : 211);
            opening = !opening;
        } else if (c == '\'') {
            c = static_cast<char>(213);
        } else if (c == '\n') {
            c = '\r';
        }
    }
    return out;
}

namespace {

// Matches one bracket class at p (just after "["); sets p past the "]".
// Returns 1 on a match, 4 on no match, 6 when the class is malformed.
int MatchClass(const char*& p, unsigned char c) {
    bool negate = false;
    if (*p == '!' || *p == '^') {
        negate = true;
        ++p;
    }
    if (*p == ']') return kGlobMalformed;
    bool found = false;
    while (*p != ']') {
        if (*p == '\0') return kGlobMalformed;
        unsigned char low = static_cast<unsigned char>(*p);
        if (low == '\\') {
            ++p;
            if (*p == '\0') return kGlobMalformed;
            low = static_cast<unsigned char>(*p);
        }
        ++p;
        unsigned char high = low;
        if (*p == '-' && p[1] != ']' && p[1] != '\0') {
            ++p;
            high = static_cast<unsigned char>(*p);
            if (high == '\\') {
                ++p;
                if (*p == '\0') return kGlobMalformed;
                high = static_cast<unsigned char>(*p);
            }
            ++p;
        }
        if (low > high) std::swap(low, high);
        if (c >= low && c <= high) found = true;
    }
    ++p;
    return found != negate ? kGlobMatch : kGlobClassMismatch;
}

// Checks that a class starting just after "[" is well formed.
bool ClassIsWellFormed(const char* p) {
    if (*p == '!' || *p == '^') ++p;
    if (*p == ']') return false;
    while (*p != ']') {
        if (*p == '\0') return false;
        if (*p == '\\') {
            ++p;
            if (*p == '\0') return false;
        }
        ++p;
    }
    return true;
}

int Match(const char* p, const char* t) {
    for (;;) {
        if (*p == '\0') return *t == '\0' ? kGlobMatch : kGlobPatternEnded;
        if (*t == '\0' && *p != '*') return kGlobTextEnded;
        if (*t == '\0') return p[1] == '\0' ? kGlobMatch : kGlobTextEnded;
        switch (*p) {
        case '?':
            ++p;
            ++t;
            break;
        case '\\':
            if (p[1] == '\0') return kGlobMalformed;
            if (p[1] != *t) return kGlobLiteralMismatch;
            p += 2;
            ++t;
            break;
        case '[': {
            ++p;
            const int r = MatchClass(p, static_cast<unsigned char>(*t));
            if (r != kGlobMatch) return r;
            ++t;
            break;
        }
        case '*': {
            while (*p == '*' || *p == '?') {
                if (*p == '?') {
                    if (*t == '\0') return kGlobTextEnded;
                    ++t;
                }
                ++p;
            }
            if (*p == '\0') return kGlobMatch;
            char next = *p;
            if (next == '\\') {
                if (p[1] == '\0') return kGlobMalformed;
                next = p[1];
            } else if (next == '[' && !ClassIsWellFormed(p + 1)) {
                return kGlobMalformed;
            }
            const bool anyPosition = *p == '[';
            for (; *t != '\0'; ++t) {
                if (!anyPosition && *t != next) continue;
                const int r = Match(p, t);
                if (r == kGlobMatch || r == kGlobMalformed) return r;
            }
            return kGlobTextEnded;
        }
        default:
            if (*p != *t) return kGlobLiteralMismatch;
            ++p;
            ++t;
            break;
        }
    }
}

}  // namespace

int GGlobMatch(const char* pattern, const char* text) {
    if (pattern == nullptr || text == nullptr) return kGlobMalformed;
    return Match(pattern, text);
}

bool GGlobMatches(const std::string& pattern, const std::string& text) {
    return GGlobMatch(pattern.c_str(), text.c_str()) == kGlobMatch;
}
