#include "app/document/plist_forms.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "app/document/time_format.h"

namespace sv {
namespace {

// Reads the numbers of a "{a, b}" or "{{a, b}, {c, d}}" string in order.
std::vector<double> numbersIn(std::string_view text) {
    std::vector<double> numbers;
    std::string buffer(text);
    const char* cursor = buffer.c_str();
    while (*cursor != '\0') {
        if (std::isdigit(static_cast<unsigned char>(*cursor)) || *cursor == '-' || *cursor == '+' || *cursor == '.') {
            char* end = nullptr;
            const double value = std::strtod(cursor, &end);
            if (end == cursor) {
                ++cursor;
                continue;
            }
            numbers.push_back(std::isfinite(value) ? value : 0.0);
            cursor = end;
        } else {
            ++cursor;
        }
    }
    return numbers;
}

std::string number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

const PropertyList* lookup(const PropertyList& dict, std::string_view key, bool* found) {
    const PropertyList* value = dict.find(key);
    if (found != nullptr) *found = value != nullptr;
    return value;
}

bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string stringFromPoint(Point p) { return "{" + number(p.x) + ", " + number(p.y) + "}"; }
std::string stringFromSize(Size s) { return "{" + number(s.width) + ", " + number(s.height) + "}"; }
std::string stringFromRect(Rect r) { return "{" + stringFromPoint(r.origin) + ", " + stringFromSize(r.size) + "}"; }

Point pointFromString(std::string_view text) {
    const auto n = numbersIn(text);
    return n.size() >= 2 ? Point{n[0], n[1]} : Point{};
}
Size sizeFromString(std::string_view text) {
    const auto n = numbersIn(text);
    return n.size() >= 2 ? Size{n[0], n[1]} : Size{};
}
Rect rectFromString(std::string_view text) {
    const auto n = numbersIn(text);
    return n.size() >= 4 ? Rect{{n[0], n[1]}, {n[2], n[3]}} : Rect{};
}

Rect SvRectFromPoints(Point a, Point b) {
    return Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(a.x - b.x), std::fabs(a.y - b.y)}};
}

int64_t longLongValue(const PropertyList& value) {
    if (const auto* i = value.asInteger()) return *i;
    if (const auto* r = value.asReal()) {
        if (!std::isfinite(*r)) return 0;
        if (*r >= 9.2e18) return INT64_MAX;
        if (*r <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(*r);
    }
    if (const auto* b = value.asBoolean()) return *b ? 1 : 0;
    if (const auto* s = value.asString()) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

double doubleValue(const PropertyList& value) {
    if (const auto* i = value.asInteger()) return static_cast<double>(*i);
    if (const auto* r = value.asReal()) return *r;
    if (const auto* b = value.asBoolean()) return *b ? 1.0 : 0.0;
    if (const auto* s = value.asString()) return std::strtod(s->c_str(), nullptr);
    return 0.0;
}

bool boolValue(const PropertyList& value) {
    if (const auto* b = value.asBoolean()) return *b;
    if (const auto* s = value.asString()) {
        const char c = s->empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>((*s)[0])));
        return c == 'y' || c == 't' || (c >= '1' && c <= '9');
    }
    return doubleValue(value) != 0.0;
}

const PropertyList* getObject(const PropertyList& dict, std::string_view key, bool* found) {
    return lookup(dict, key, found);
}
const std::string* getString(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* value = lookup(dict, key, found);
    return value != nullptr ? value->asString() : nullptr;
}
const PlistData* getData(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* value = lookup(dict, key, found);
    return value != nullptr ? value->asData() : nullptr;
}
const PropertyList* getDict(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* value = lookup(dict, key, found);
    return value != nullptr && value->isDictionary() ? value : nullptr;
}
const PlistArray* getArray(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* value = lookup(dict, key, found);
    return value != nullptr ? value->asArray() : nullptr;
}
int64_t getFrames(const PropertyList& dict, std::string_view key, bool* found) {
    return std::clamp(getLongLong(dict, key, found), -kMaxDocumentFrames, kMaxDocumentFrames);
}
int32_t getLong(const PropertyList& dict, std::string_view key, bool* found) {
    return static_cast<int32_t>(getLongLong(dict, key, found));
}
int64_t getLongLong(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* value = lookup(dict, key, found);
    return value != nullptr ? longLongValue(*value) : 0;
}
double getDouble(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* value = lookup(dict, key, found);
    return value != nullptr ? doubleValue(*value) : 0.0;
}
float getFloat(const PropertyList& dict, std::string_view key, bool* found) {
    return static_cast<float>(getDouble(dict, key, found));
}
bool getBoolean(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* value = lookup(dict, key, found);
    return value != nullptr && boolValue(*value);
}
int getState(const PropertyList& dict, std::string_view key, bool* found) {
    return getBoolean(dict, key, found) ? 1 : 0;
}
Rect getRect(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* text = getString(dict, key, found);
    return text != nullptr ? rectFromString(*text) : Rect{};
}
Size getSize(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* text = getString(dict, key, found);
    return text != nullptr ? sizeFromString(*text) : Size{};
}
Point getPoint(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* text = getString(dict, key, found);
    return text != nullptr ? pointFromString(*text) : Point{};
}
int32_t getTimeFormat(const PropertyList& dict, std::string_view key, bool* found) {
    const auto* text = getString(dict, key, found);
    return text != nullptr ? SvTimeFormatFromName(*text) : 0;
}

void getCStringForKey(const PropertyList& dict, std::string_view key, char* cStr, size_t maxLength, bool* found) {
    const auto* text = getString(dict, key, found);
    getUTF8String(text != nullptr ? std::string_view(*text) : std::string_view(), cStr, maxLength);
}

void setString(PlistDictionary& dict, std::string_view key, std::string_view value) {
    dict.insert_or_assign(std::string(key), PropertyList(std::string(value)));
}
void setLong(PlistDictionary& dict, std::string_view key, int32_t value) {
    dict.insert_or_assign(std::string(key), PropertyList(value));
}
void setLongLong(PlistDictionary& dict, std::string_view key, int64_t value) {
    dict.insert_or_assign(std::string(key), PropertyList(value));
}
void setBoolean(PlistDictionary& dict, std::string_view key, bool value) {
    dict.insert_or_assign(std::string(key), PropertyList(value));
}
void setState(PlistDictionary& dict, std::string_view key, int state) { setBoolean(dict, key, state == 1); }
void setDouble(PlistDictionary& dict, std::string_view key, double value) {
    dict.insert_or_assign(std::string(key), PropertyList(value));
}
void setFloat(PlistDictionary& dict, std::string_view key, float value) { setDouble(dict, key, value); }
void setRect(PlistDictionary& dict, std::string_view key, Rect value) { setString(dict, key, stringFromRect(value)); }
void setSize(PlistDictionary& dict, std::string_view key, Size value) { setString(dict, key, stringFromSize(value)); }
void setPoint(PlistDictionary& dict, std::string_view key, Point value) {
    setString(dict, key, stringFromPoint(value));
}
void setData(PlistDictionary& dict, std::string_view key, PlistData value) {
    dict.insert_or_assign(std::string(key), PropertyList(std::move(value)));
}
void setDict(PlistDictionary& dict, std::string_view key, PropertyList value) {
    dict.insert_or_assign(std::string(key), std::move(value));
}
void setArray(PlistDictionary& dict, std::string_view key, PlistArray value) {
    dict.insert_or_assign(std::string(key), PropertyList(std::move(value)));
}
void setTimeFormat(PlistDictionary& dict, std::string_view key, int32_t format) {
    setString(dict, key, SvTimeFormatName(format));
}

const std::string* getStringAtIndex(const PlistArray& array, size_t index) {
    return index < array.size() ? array[index].asString() : nullptr;
}
const PlistData* getDataAtIndex(const PlistArray& array, size_t index) {
    return index < array.size() ? array[index].asData() : nullptr;
}
const PropertyList* getDictAtIndex(const PlistArray& array, size_t index) {
    return index < array.size() && array[index].isDictionary() ? &array[index] : nullptr;
}
void getCStringAtIndex(const PlistArray& array, size_t index, char* cStr, size_t maxLength) {
    const auto* text = getStringAtIndex(array, index);
    getUTF8String(text != nullptr ? std::string_view(*text) : std::string_view(), cStr, maxLength);
}
int32_t getLongAtIndex(const PlistArray& array, size_t index) {
    return static_cast<int32_t>(getLongLongAtIndex(array, index));
}
int64_t getLongLongAtIndex(const PlistArray& array, size_t index) {
    return index < array.size() ? longLongValue(array[index]) : 0;
}
double getDoubleAtIndex(const PlistArray& array, size_t index) {
    return index < array.size() ? doubleValue(array[index]) : 0.0;
}
bool getBooleanAtIndex(const PlistArray& array, size_t index) {
    if (index >= array.size()) return false;
    const bool* value = array[index].asBoolean();
    if (value != nullptr) return *value;
    return longLongValue(array[index]) == 1;
}
Rect getRectAtIndex(const PlistArray& array, size_t index) {
    const auto* text = getStringAtIndex(array, index);
    return text != nullptr ? rectFromString(*text) : Rect{};
}
Size getSizeAtIndex(const PlistArray& array, size_t index) {
    const auto* text = getStringAtIndex(array, index);
    return text != nullptr ? sizeFromString(*text) : Size{};
}
Point getPointAtIndex(const PlistArray& array, size_t index) {
    const auto* text = getStringAtIndex(array, index);
    return text != nullptr ? pointFromString(*text) : Point{};
}
int getStateAtIndex(const PlistArray& array, size_t index) { return getBooleanAtIndex(array, index) ? 1 : 0; }

void addCString(PlistArray& array, const char* value) {
    if (value != nullptr) addString(array, value);
}
void addString(PlistArray& array, std::string_view value) { array.emplace_back(std::string(value)); }
void addLong(PlistArray& array, int32_t value) { array.emplace_back(value); }
void addLongLong(PlistArray& array, int64_t value) { array.emplace_back(value); }
void addBoolean(PlistArray& array, bool value) { array.emplace_back(value); }
void addDouble(PlistArray& array, double value) { array.emplace_back(value); }
void addState(PlistArray& array, int state) { addBoolean(array, state == 1); }
void addRect(PlistArray& array, Rect value) { addString(array, stringFromRect(value)); }
void addSize(PlistArray& array, Size value) { addString(array, stringFromSize(value)); }
void addPoint(PlistArray& array, Point value) { addString(array, stringFromPoint(value)); }
void addData(PlistArray& array, PlistData value) { array.emplace_back(std::move(value)); }
void addDict(PlistArray& array, PlistDictionary value) { array.emplace_back(std::move(value)); }

std::string stringWithPString(const uint8_t* pascal) {
    if (pascal == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

void getPString(std::string_view text, uint8_t* buffer, size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return;
    bufferSize = std::min<size_t>(bufferSize, 256);
    const size_t length = std::min(text.size(), bufferSize - 1);
    buffer[0] = static_cast<uint8_t>(length);
    if (length > 0) std::memcpy(buffer + 1, text.data(), length);  // an empty view may hold no pointer
}

void getUTF8String(std::string_view text, char* buffer, size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return;
    const size_t length = std::min(text.size(), bufferSize - 1);
    if (length > 0) std::memcpy(buffer, text.data(), length);  // an empty view may hold no pointer
    buffer[length] = '\0';
}

void setPString(std::string& target, const uint8_t* pascal) {
    if (pascal != nullptr) target = stringWithPString(pascal);
}

void setPStringNoExt(std::string& target, const uint8_t* pascal) {
    if (pascal == nullptr) return;
    std::string text = stringWithPString(pascal);
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && dot > 0) text.erase(dot);
    target = std::move(text);
}

std::string displayFileName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int SvCompareStrings(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (isAsciiDigit(ca) && isAsciiDigit(cb)) {
            // Compare runs of digits by value: skip leading zeros, then the
            // longer run is larger, then digit by digit.
            size_t ei = i;
            size_t ej = j;
            while (ei < a.size() && isAsciiDigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && isAsciiDigit(static_cast<unsigned char>(b[ej]))) ++ej;
            size_t si = i;
            size_t sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            const int digits = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
            if (digits != 0) return digits < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const int la = std::tolower(ca);
        const int lb = std::tolower(cb);
        if (la != lb) return la < lb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

void SvSortStringArray(std::vector<std::string>& strings) {
    std::stable_sort(strings.begin(), strings.end(),
                     [](const std::string& a, const std::string& b) { return SvCompareStrings(a, b) < 0; });
}

}  // namespace sv
