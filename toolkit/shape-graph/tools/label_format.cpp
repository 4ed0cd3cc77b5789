#include "toolkit/shape-graph/tools/label_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace ZUZ {

namespace {

struct Conversion {
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
    char kind = 0;  // 'd' or 'f'
    size_t end = 0;  // index after the conversion
};

// Up to two digits: widths and precisions beyond the label limit are
// refused rather than honoured.
bool ReadNumber(const std::string& text, size_t& at, int& number) {
    number = 0;
    int digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (++digits > 2) return false;
        number = number * 10 + (text[at] - '0');
        ++at;
    }
    return true;
}

std::optional<Conversion> ParseConversion(const std::string& text) {
    Conversion c;
    size_t at = 1;
    for (; at < text.size(); ++at) {
        const char flag = text[at];
        if (flag == '-') c.leftAlign = true;
        else if (flag == '+') c.plusSign = true;
        else if (flag == ' ') c.spaceSign = true;
        else if (flag == '0') c.zeroPad = true;
        else break;
    }
    if (!ReadNumber(text, at, c.width)) return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!ReadNumber(text, at, c.precision)) return std::nullopt;
    }
    if (at >= text.size()) return std::nullopt;
    const char kind = text[at];
    if (kind == 'd' || kind == 'i') c.kind = 'd';
    else if (kind == 'f' || kind == 'F') c.kind = 'f';
    else return std::nullopt;
    c.end = at + 1;
    return c;
}

// The text after the conversion: "%%" stands for "%", any other "%" makes
// the label unreadable.
std::optional<std::string> PlainTail(const std::string& text, size_t from) {
    std::string tail;
    for (size_t at = from; at < text.size(); ++at) {
        if (text[at] != '%') {
            tail += text[at];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '%') {
            tail += '%';
            ++at;
            continue;
        }
        return std::nullopt;
    }
    return tail;
}

// Truncated towards zero, held within the integers a label can show.
long long SaturatedInteger(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 9.2e18;
    if (value >= kLimit) return static_cast<long long>(kLimit);
    if (value <= -kLimit) return static_cast<long long>(-kLimit);
    return static_cast<long long>(value);
}

std::string Digits(const Conversion& c, double value) {
    char buffer[512];
    std::to_chars_result written;
    if (c.kind == 'd') {
        written = std::to_chars(buffer, buffer + sizeof buffer, SaturatedInteger(value));
    } else {
        // The value as the label has always shown it: in single precision.
        const double shown = static_cast<double>(static_cast<float>(value));
        written = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed,
                                c.precision < 0 ? 6 : c.precision);
    }
    if (written.ec != std::errc()) return {};
    return std::string(buffer, written.ptr);
}

std::string Padded(const Conversion& c, std::string number) {
    const bool negative = !number.empty() && number[0] == '-';
    std::string sign = negative ? "-" : c.plusSign ? "+" : c.spaceSign ? " " : "";
    if (negative) number.erase(0, 1);
    const bool finite = number.find_first_not_of("0123456789.") == std::string::npos;
    const size_t length = sign.size() + number.size();
    const size_t width = static_cast<size_t>(c.width);
    if (length >= width) return sign + number;
    const std::string fill(width - length, c.zeroPad && !c.leftAlign && finite ? '0' : ' ');
    if (c.leftAlign) return sign + number + fill;
    return c.zeroPad && finite ? sign + fill + number : fill + sign + number;
}

}  // namespace

std::string FormatLabel(const std::string& text, double value) {
    if (text.empty() || text[0] != '%') return text.substr(0, kLabelTextLimit);
    const std::optional<Conversion> conversion = ParseConversion(text);
    if (!conversion) return {};
    const std::optional<std::string> tail = PlainTail(text, conversion->end);
    if (!tail) return {};
    return (Padded(*conversion, Digits(*conversion, value)) + *tail).substr(0, kLabelTextLimit);
}

}  // namespace ZUZ
