#include "app/document/plist_forms.h"

#include <gtest/gtest.h>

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
