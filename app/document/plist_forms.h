#pragma once
// The value forms in which the document model stores its state in property
// lists: typed getters (each telling whether the key exists) and setters over
// dictionaries and arrays, the non-retaining object list, Pascal strings and
// the order of file names.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/property_list.h"

namespace sv {

using platform::foundation::PlistArray;
using platform::foundation::PlistData;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
};
struct Size {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const Size&) const = default;
};
struct Rect {
    Point origin;
    Size size;
    bool operator==(const Rect&) const = default;
};

// String forms of points, sizes and rectangles ("{1, 2}", "{{1, 2}, {3, 4}}")
// and their parsers; what does not parse reads as zero.
std::string stringFromPoint(Point p);
std::string stringFromSize(Size s);
std::string stringFromRect(Rect r);
Point pointFromString(std::string_view text);
Size sizeFromString(std::string_view text);
Rect rectFromString(std::string_view text);
Rect SvRectFromPoints(Point a, Point b);

// Numeric reading of any value as a number: integers, reals, booleans and
// strings that hold a number; everything else reads 0.
int64_t longLongValue(const PropertyList& value);
double doubleValue(const PropertyList& value);
bool boolValue(const PropertyList& value);

// Frame counts read from a document are kept within +-2^40 frames (about 790
// years at 44100 Hz), so that no sum of them can overflow however damaged
// the document is.
inline constexpr int64_t kMaxDocumentFrames = int64_t{1} << 40;
int64_t getFrames(const PropertyList& dict, std::string_view key, bool* found = nullptr);

// Dictionary getters. `found` tells whether the key exists; a missing key
// answers 0, false, an empty value or the zero rectangle.
const PropertyList* getObject(const PropertyList& dict, std::string_view key, bool* found = nullptr);
const std::string* getString(const PropertyList& dict, std::string_view key, bool* found = nullptr);
const PlistData* getData(const PropertyList& dict, std::string_view key, bool* found = nullptr);
const PropertyList* getDict(const PropertyList& dict, std::string_view key, bool* found = nullptr);
const PlistArray* getArray(const PropertyList& dict, std::string_view key, bool* found = nullptr);
int32_t getLong(const PropertyList& dict, std::string_view key, bool* found = nullptr);
int64_t getLongLong(const PropertyList& dict, std::string_view key, bool* found = nullptr);
double getDouble(const PropertyList& dict, std::string_view key, bool* found = nullptr);
float getFloat(const PropertyList& dict, std::string_view key, bool* found = nullptr);
bool getBoolean(const PropertyList& dict, std::string_view key, bool* found = nullptr);
int getState(const PropertyList& dict, std::string_view key, bool* found = nullptr);
Rect getRect(const PropertyList& dict, std::string_view key, bool* found = nullptr);
Size getSize(const PropertyList& dict, std::string_view key, bool* found = nullptr);
Point getPoint(const PropertyList& dict, std::string_view key, bool* found = nullptr);
int32_t getTimeFormat(const PropertyList& dict, std::string_view key, bool* found = nullptr);
// The string copied as a NUL-terminated string of at most maxLength - 1
// bytes; an empty one when the key is missing or holds no string.
void getCStringForKey(const PropertyList& dict, std::string_view key, char* cStr, size_t maxLength,
                      bool* found = nullptr);

// Dictionary setters in the stored forms.
void setString(PlistDictionary& dict, std::string_view key, std::string_view value);
void setLong(PlistDictionary& dict, std::string_view key, int32_t value);
void setLongLong(PlistDictionary& dict, std::string_view key, int64_t value);
void setBoolean(PlistDictionary& dict, std::string_view key, bool value);
void setState(PlistDictionary& dict, std::string_view key, int state);  // true only for state 1
void setDouble(PlistDictionary& dict, std::string_view key, double value);
void setFloat(PlistDictionary& dict, std::string_view key, float value);
void setRect(PlistDictionary& dict, std::string_view key, Rect value);
void setSize(PlistDictionary& dict, std::string_view key, Size value);
void setPoint(PlistDictionary& dict, std::string_view key, Point value);
void setData(PlistDictionary& dict, std::string_view key, PlistData value);
void setDict(PlistDictionary& dict, std::string_view key, PropertyList value);
void setArray(PlistDictionary& dict, std::string_view key, PlistArray value);
void setTimeFormat(PlistDictionary& dict, std::string_view key, int32_t format);

// Array getters by index; an index out of range reads as missing.
const std::string* getStringAtIndex(const PlistArray& array, size_t index);
const PlistData* getDataAtIndex(const PlistArray& array, size_t index);
const PropertyList* getDictAtIndex(const PlistArray& array, size_t index);
void getCStringAtIndex(const PlistArray& array, size_t index, char* cStr, size_t maxLength);
int32_t getLongAtIndex(const PlistArray& array, size_t index);
int64_t getLongLongAtIndex(const PlistArray& array, size_t index);
double getDoubleAtIndex(const PlistArray& array, size_t index);
bool getBooleanAtIndex(const PlistArray& array, size_t index);  // true only for a boolean true
int getStateAtIndex(const PlistArray& array, size_t index);     // 1 only for a boolean true
Rect getRectAtIndex(const PlistArray& array, size_t index);
Size getSizeAtIndex(const PlistArray& array, size_t index);
Point getPointAtIndex(const PlistArray& array, size_t index);

// Array adders in the stored forms. A null C string adds nothing.
void addCString(PlistArray& array, const char* value);
void addString(PlistArray& array, std::string_view value);
void addLong(PlistArray& array, int32_t value);
void addLongLong(PlistArray& array, int64_t value);
void addBoolean(PlistArray& array, bool value);
void addDouble(PlistArray& array, double value);
void addState(PlistArray& array, int state);  // true only for state 1
void addRect(PlistArray& array, Rect value);
void addSize(PlistArray& array, Size value);
void addPoint(PlistArray& array, Point value);
void addData(PlistArray& array, PlistData value);
void addDict(PlistArray& array, PlistDictionary value);

// Pascal strings: a length byte, then up to 255 bytes of UTF-8 text.
std::string stringWithPString(const uint8_t* pascal);  // empty for a null pointer too
// Writes at most bufferSize - 1 bytes of text (bufferSize at most 256).
void getPString(std::string_view text, uint8_t* buffer, size_t bufferSize);
// Copies at most bufferSize - 1 bytes and a terminator.
void getUTF8String(std::string_view text, char* buffer, size_t bufferSize);
// Sets the string to the Pascal string's text, or to that text without its
// extension; a null pointer leaves the string as it is.
void setPString(std::string& target, const uint8_t* pascal);
void setPStringNoExt(std::string& target, const uint8_t* pascal);

// The last path component without its extension.
std::string displayFileName(std::string_view path);
// Something that is not a folder exists at the path.
bool fileExists(const std::string& path);

// File-name order: case ignored, digits compared as numbers, punctuation and
// diacritics significant.
int SvCompareStrings(std::string_view a, std::string_view b);
void SvSortStringArray(std::vector<std::string>& strings);

}  // namespace sv

// A list of objects that it does not own, each at most once, in the order
// added. The owners remove their objects before freeing them.
template <typename T>
class SvNoRetainingArray {
public:
    size_t count() const { return m_objects.size(); }
    T* nonretainedObjectAtIndex(size_t index) const { return index < m_objects.size() ? m_objects[index] : nullptr; }
    void addNonretainedObject(T* object) {
        if (object != nullptr && !containsNonretainedObject(object)) m_objects.push_back(object);
    }
    void addNonretainedObjects(const std::vector<T*>& objects) {
        for (T* object : objects) addNonretainedObject(object);
    }
    bool containsNonretainedObject(const T* object) const {
        return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
    }
    void removeNonretainedObject(const T* object) {
        m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), object), m_objects.end());
    }
    void removeAllObjects() { m_objects.clear(); }
    const std::vector<T*>& objects() const { return m_objects; }
    template <typename F>
    void makeNonretainedObjectsPerform(F&& action) const {
        const auto snapshot = m_objects;
        for (T* object : snapshot) action(*object);
    }
    bool hasSameContentAs(const SvNoRetainingArray& other, bool ignoringOrder) const {
        if (other.count() != count()) return false;
        if (!ignoringOrder) return other.m_objects == m_objects;
        for (T* object : other.m_objects)
            if (!containsNonretainedObject(object)) return false;
        return true;
    }

private:
    std::vector<T*> m_objects;
};
