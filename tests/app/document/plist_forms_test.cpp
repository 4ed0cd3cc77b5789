#include "app/document/plist_forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

TEST(PlistForms, StateIsOnForAnyTrueNumberButStoresTrueOnlyForOne) {
    PlistDictionary dict;
    dict["n"] = PropertyList(2);
    EXPECT_EQ(sv::getState(PropertyList(dict), "n"), 1);
    sv::setState(dict, "s", 2);
    EXPECT_EQ(*PropertyList(dict).find("s"), PropertyList(false));
    sv::setState(dict, "s", 1);
    EXPECT_EQ(*PropertyList(dict).find("s"), PropertyList(true));
}

TEST(PlistForms, MissingKeysReadAsZeroAndSayNotFound) {
    const PropertyList empty{PlistDictionary{}};
    bool found = true;
    EXPECT_EQ(sv::getRect(empty, "r", &found), sv::Rect{});
    EXPECT_FALSE(found);
    EXPECT_EQ(sv::getLongLong(empty, "x", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(sv::getString(empty, "s", &found), nullptr);
    EXPECT_EQ(sv::getTimeFormat(empty, "t", &found), 0);
}

TEST(PlistForms, ValuesRoundTripInTheirStoredForms) {
    PlistDictionary dict;
    const sv::Rect rect{{10.5, -3}, {640, 480}};
    sv::setRect(dict, "rect", rect);
    sv::setPoint(dict, "point", {1, 2});
    sv::setSize(dict, "size", {3, 4});
    sv::setLongLong(dict, "big", int64_t{1} << 40);
    sv::setBoolean(dict, "flag", true);
    sv::setTimeFormat(dict, "format", 10);
    sv::setTimeFormat(dict, "bad", 42);
    const PropertyList list(dict);
    EXPECT_EQ(*sv::getString(list, "rect"), "{{10.5, -3}, {640, 480}}");
    EXPECT_EQ(sv::getRect(list, "rect"), rect);
    EXPECT_EQ(sv::getPoint(list, "point"), (sv::Point{1, 2}));
    EXPECT_EQ(sv::getSize(list, "size"), (sv::Size{3, 4}));
    EXPECT_EQ(sv::getLongLong(list, "big"), int64_t{1} << 40);
    EXPECT_TRUE(sv::getBoolean(list, "flag"));
    EXPECT_EQ(*sv::getString(list, "format"), "TimeFormatMsf29d");
    EXPECT_EQ(sv::getTimeFormat(list, "format"), 10);
    EXPECT_EQ(*sv::getString(list, "bad"), "Unknown");
}

TEST(PlistForms, NumbersAreReadWhateverTheirStoredType) {
    EXPECT_EQ(sv::longLongValue(PropertyList(7.9)), 7);
    EXPECT_EQ(sv::longLongValue(PropertyList(true)), 1);
    EXPECT_EQ(sv::longLongValue(PropertyList("123")), 123);
    EXPECT_EQ(sv::longLongValue(PropertyList(1e300)), INT64_MAX);
    EXPECT_EQ(sv::longLongValue(PropertyList(PlistArray{})), 0);
}

TEST(PlistForms, ArrayBooleansAreTrueOnlyForExactlyTrue) {
    const PlistArray array{PropertyList(true), PropertyList(2), PropertyList(1), PropertyList("x")};
    EXPECT_TRUE(sv::getBooleanAtIndex(array, 0));
    EXPECT_FALSE(sv::getBooleanAtIndex(array, 1));
    EXPECT_TRUE(sv::getBooleanAtIndex(array, 2));
    EXPECT_FALSE(sv::getBooleanAtIndex(array, 3));
    EXPECT_FALSE(sv::getBooleanAtIndex(array, 9));
}

TEST(PlistForms, ArrayElementsAddedInTheStoredFormsReadBackByIndex) {
    PlistArray array;
    sv::addCString(array, "caf\xC3\xA9");  // UTF-8
    sv::addCString(array, nullptr);          // adds nothing
    sv::addString(array, "text");
    sv::addLong(array, -7);
    sv::addLongLong(array, int64_t{1} << 40);
    sv::addBoolean(array, true);
    sv::addDouble(array, 2.5);
    sv::addState(array, 2);
    sv::addState(array, 1);
    sv::addRect(array, {{1, 2}, {3, 4}});
    sv::addSize(array, {5, 6});
    sv::addPoint(array, {7, 8});
    sv::addData(array, {1, 2, 3});
    PlistDictionary inner;
    sv::setLong(inner, "k", 9);
    sv::addDict(array, inner);
    ASSERT_EQ(array.size(), 13u);

    EXPECT_EQ(*sv::getStringAtIndex(array, 0), "caf\xC3\xA9");
    EXPECT_EQ(*sv::getStringAtIndex(array, 1), "text");
    EXPECT_EQ(sv::getLongAtIndex(array, 2), -7);
    EXPECT_EQ(array[2], PropertyList(int64_t{-7}));
    EXPECT_EQ(sv::getLongLongAtIndex(array, 3), int64_t{1} << 40);
    EXPECT_EQ(sv::getStateAtIndex(array, 4), 1);
    EXPECT_DOUBLE_EQ(sv::getDoubleAtIndex(array, 5), 2.5);
    EXPECT_EQ(array[6], PropertyList(false)) << "state 2 is stored as false";
    EXPECT_EQ(sv::getStateAtIndex(array, 6), 0);
    EXPECT_EQ(array[7], PropertyList(true));
    EXPECT_EQ(*sv::getStringAtIndex(array, 8), "{{1, 2}, {3, 4}}");
    EXPECT_EQ(sv::getRectAtIndex(array, 8), (sv::Rect{{1, 2}, {3, 4}}));
    EXPECT_EQ(*sv::getStringAtIndex(array, 9), "{5, 6}");
    EXPECT_EQ(sv::getSizeAtIndex(array, 9), (sv::Size{5, 6}));
    EXPECT_EQ(sv::getPointAtIndex(array, 10), (sv::Point{7, 8}));
    ASSERT_NE(sv::getDataAtIndex(array, 11), nullptr);
    EXPECT_EQ(*sv::getDataAtIndex(array, 11), (platform::foundation::PlistData{1, 2, 3}));
    ASSERT_NE(sv::getDictAtIndex(array, 12), nullptr);
    EXPECT_EQ(sv::getLong(*sv::getDictAtIndex(array, 12), "k"), 9);

    // Elements of another kind, and indexes beyond the end, read as missing.
    EXPECT_EQ(sv::getDataAtIndex(array, 1), nullptr);
    EXPECT_EQ(sv::getDictAtIndex(array, 11), nullptr);
    EXPECT_EQ(sv::getStateAtIndex(array, 2), 0) << "-7 is no boolean true";
    EXPECT_EQ(sv::getSizeAtIndex(array, 99), sv::Size{});
    EXPECT_EQ(sv::getPointAtIndex(array, 3), sv::Point{});
    EXPECT_EQ(sv::getLongAtIndex(array, 99), 0);
}

TEST(PlistForms, CStringsAreCopiedWithinTheirBufferAndEmptyWhenMissing) {
    PlistDictionary dict;
    sv::setString(dict, "name", "Sunrise");
    const PropertyList list(dict);
    char text[5] = "xxxx";
    bool found = false;
    sv::getCStringForKey(list, "name", text, sizeof text, &found);
    EXPECT_TRUE(found);
    EXPECT_STREQ(text, "Sunr");
    sv::getCStringForKey(list, "other", text, sizeof text, &found);
    EXPECT_FALSE(found);
    EXPECT_STREQ(text, "");

    const PlistArray array{PropertyList("ab"), PropertyList(3)};
    char small[8] = "xxxxxxx";
    sv::getCStringAtIndex(array, 0, small, sizeof small);
    EXPECT_STREQ(small, "ab");
    for (size_t index : {size_t{1}, size_t{5}}) {
        std::strcpy(small, "xxxxxxx");
        sv::getCStringAtIndex(array, index, small, sizeof small);
        EXPECT_STREQ(small, "") << index;
    }
}

TEST(PlistForms, PascalStringsSetAStringWithOrWithoutTheExtension) {
    const struct {
        std::vector<uint8_t> pascal;
        const char* whole;
        const char* noExt;
    } cases[] = {
        {{9, 'T', 'a', 'k', 'e', '1', '.', 'a', 'i', 'f'}, "Take1.aif", "Take1"},
        {{7, 'a', '.', 'b', '.', 'w', 'a', 'v'}, "a.b.wav", "a.b"},
        {{5, '.', 'h', 'i', 'd', 'e'}, ".hide", ".hide"},
        {{0}, "", ""},
    };
    for (const auto& c : cases) {
        std::string whole = "old", noExt = "old";
        sv::setPString(whole, c.pascal.data());
        sv::setPStringNoExt(noExt, c.pascal.data());
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(noExt, c.noExt);
    }
    std::string kept = "kept";
    sv::setPString(kept, nullptr);
    sv::setPStringNoExt(kept, nullptr);
    EXPECT_EQ(kept, "kept");
}

TEST(PlistForms, PascalStrings) {
    const uint8_t empty[] = {0};
    EXPECT_EQ(sv::stringWithPString(empty), "");
    const uint8_t abc[] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(sv::stringWithPString(abc), "abc");

    uint8_t buffer[10];
    sv::getPString("abcdefghijklmnopqrst", buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), 9), "abcdefghi");

    char text[4];
    sv::getUTF8String("abcdef", text, sizeof text);
    EXPECT_STREQ(text, "abc");
}

TEST(PlistForms, FileNameOrderIgnoresCaseAndComparesNumbers) {
    std::vector<std::string> names{"b", "A", "a10", "a9"};
    sv::SvSortStringArray(names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a9", "a10", "b"}));

    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Take 2", "Take 10", -1}, {"take", "TAKE", 0},      {"a007", "a7", 0},
        {"a-b", "ab", -1},         {"x1y2", "x1y10", -1},     {"99999999999999999999", "100000000000000000000", -1},
    };
    for (const auto& c : cases) {
        const int result = sv::SvCompareStrings(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(PlistForms, DisplayFileNameDropsFoldersAndExtension) {
    EXPECT_EQ(sv::displayFileName("/x/y/Song Take.L.aif"), "Song Take.L");
    EXPECT_EQ(sv::displayFileName("noext"), "noext");
    EXPECT_EQ(sv::displayFileName("/x/.hidden"), ".hidden");
}

TEST(PlistForms, RectFromPointsSpansBothCorners) {
    EXPECT_EQ(sv::SvRectFromPoints({5, 1}, {2, 7}), (sv::Rect{{2, 1}, {3, 6}}));
}

TEST(NoRetainingArray, KeepsEachObjectOnceInOrder) {
    int a = 0, b = 0, c = 0;
    SvNoRetainingArray<int> array;
    array.addNonretainedObject(&a);
    array.addNonretainedObjects({&b, &a, &c});
    EXPECT_EQ(array.count(), 3u);
    EXPECT_EQ(array.nonretainedObjectAtIndex(1), &b);
    EXPECT_EQ(array.nonretainedObjectAtIndex(3), nullptr);
    array.removeNonretainedObject(&b);
    EXPECT_FALSE(array.containsNonretainedObject(&b));

    SvNoRetainingArray<int> other;
    other.addNonretainedObjects({&c, &a});
    EXPECT_FALSE(array.hasSameContentAs(other, false));
    EXPECT_TRUE(array.hasSameContentAs(other, true));
}

}  // namespace
