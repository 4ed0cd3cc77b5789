#include "plugin-framework/c_locale_numbers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches the calling thread to the C locale for the lifetime of the guard.
class CLocaleScope {
public:
    CLocaleScope() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
    ~CLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

bool IsFlagOrWidth(char c) {
    return std::strchr("-+ #0123456789.", c) != nullptr && c != '\0';
}

}  // namespace

int FormatNumberC(char* text, size_t size, const char* format, double value) {
    CLocaleScope scope;
    return std::snprintf(text, size, format, value);
}

float ParseFloatC(const char* text, char** end) {
    if (CLocale()) return strtof_l(text, end, CLocale());
    return std::strtof(text, end);
}

bool IsSingleFloatFormat(const char* format) {
    if (format == nullptr) return false;
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (IsFlagOrWidth(*p)) ++p;
        if (*p == '\0' || std::strchr("fFeEgG", *p) == nullptr) return false;
        ++conversions;
    }
    return conversions == 1;
}

long CopyText(char* text, long size, const char* source) {
    if (text == nullptr || size <= 0) return 0;
    long n = 0;
    if (source) {
        while (n < size - 1 && source[n] != '\0') {
            text[n] = source[n];
            ++n;
        }
    }
    text[n] = '\0';
    return n;
}
