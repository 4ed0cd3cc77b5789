#include "platform/foundation/property_list.h"

#include "tests/platform/foundation/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace {

using namespace platform::foundation;
using foundation_test::TempFolder;

// Seconds from 2001-01-01 to a UTC time, through the C library's calendar.
double secondsSince2001(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return static_cast<double>(::timegm(&time)) - 978307200.0;
}

PlistData everyByte() {
  PlistData bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

// What make_plist_fixtures.py writes as SAMPLE.
PropertyList pythonSample() {
  return PlistDictionary{
      {"string", "plain ASCII"},
      {"unicode", "Gr\u00fc\u00dfe \u2013 \u97f3 \U0001f3b5"},
      {"escaped", "<tag> & \"quotes\" 'apostrophes' ]]>"},
      {"empty string", ""},
      {"int small", 7},
      {"int 255", 255},
      {"int 256", 256},
      {"int 65536", 65536},
      {"int 2^32", std::int64_t{4294967296}},
      {"int negative", -1},
      {"int min", std::numeric_limits<std::int64_t>::min()},
      {"int max", std::numeric_limits<std::int64_t>::max()},
      {"real", 0.1},
      {"real tiny negative", -2.5e-300},
      {"real max", 1.7976931348623157e308},
      {"true", true},
      {"false", false},
      {"date", PlistDate{secondsSince2001(2026, 12, 13, 7, 30, 15)}},
      {"date 1970", PlistDate{secondsSince2001(1970, 1, 1, 0, 0, 0)}},
      {"data", everyByte()},
      {"empty data", PlistData{}},
      {"array", PlistArray{1, "two", PlistArray{3.5, PlistDictionary{{"four", 4}}}, PlistArray{}}},
      {"empty dict", PlistDictionary{}},
      {"shared", PlistArray{"same", "same", "same"}},
  };
}

class PythonFixtures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    const std::string script = SENVOLA_SOURCE_DIR "/tests/platform/foundation/data/make_plist_fixtures.py";
    ASSERT_EQ(foundation_test::run("python3 " + script + " " + foundation_test::quoted(folder_->path())), 0);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::filesystem::path file(const std::string& name) { return folder_->path() / name; }

  static TempFolder* folder_;
};
TempFolder* PythonFixtures::folder_ = nullptr;

TEST_F(PythonFixtures, ReadsXmlAndBinaryWrittenByPlistlib) {
  for (const char* name : {"sample.plist", "sample.bplist"}) {
    SCOPED_TRACE(name);
    std::string error;
    const auto value = readPropertyListFile(file(name), &error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ(*value, pythonSample());
  }
}

TEST_F(PythonFixtures, RefusesIntegersBeyondSixtyFourBits) {
  for (const char* name : {"big_int.plist", "big_int.bplist"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(readPropertyListFile(file(name), &error));
    EXPECT_NE(error.find("64 bits"), std::string::npos) << error;
  }
}

TEST_F(PythonFixtures, PlistlibReadsWhatWeWrite) {
  // plistlib reads our XML and writes it back as binary; reading that must
  // give the same value, so nothing was lost on either side.
  const auto ours = file("ours.plist");
  const auto back = file("back.bplist");
  std::string error;
  ASSERT_TRUE(writePropertyListFile(ours, pythonSample(), &error)) << error;
  const std::string convert =
      "import plistlib,sys; v=plistlib.load(open(sys.argv[1],'rb')); "
      "plistlib.dump(v, open(sys.argv[2],'wb'), fmt=plistlib.FMT_BINARY)";
  ASSERT_EQ(foundation_test::run("python3 -c \"" + convert + "\" " + foundation_test::quoted(ours) + " " +
                                 foundation_test::quoted(back)),
            0);
  const auto value = readPropertyListFile(back, &error);
  ASSERT_TRUE(value) << error;
  EXPECT_EQ(*value, pythonSample());
  EXPECT_EQ(foundation_test::run("xmllint --noout " + foundation_test::quoted(ours)), 0);
}

TEST(PropertyList, RoundTripsEveryValueTypeThroughXml) {
  const PropertyList value = PlistDictionary{
      {"dictionary", PlistDictionary{{"nested", PlistDictionary{{"deep", "yes"}}}}},
      {"array", PlistArray{PlistArray{}, PlistDictionary{}, "", PlistData{}}},
      {"string", "line one\nline two\ttab <&> \u00e9\U0001d11e"},
      {"data", everyByte()},
      {"integers", PlistArray{0, -5, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}},
      {"reals", PlistArray{0.1, -1e-300, 1.7976931348623157e308, 123456789.123456789, 4.9e-324}},
      {"booleans", PlistArray{true, false}},
      {"dates", PlistArray{PlistDate{0}, PlistDate{-978307200}, PlistDate{secondsSince2001(2069, 1, 19, 3, 14, 7)},
                           PlistDate{secondsSince2001(1932, 12, 13, 20, 45, 52)}}},
      {"", "empty key"},
  };
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(writePropertyListFile(folder / "all.plist", value, &error)) << error;
  const auto back = readPropertyListFile(folder / "all.plist", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, value);

  // A root that is not a dictionary round-trips too.
  const auto text = toXmlPropertyList(PlistArray{1, "x"});
  ASSERT_TRUE(text);
  EXPECT_EQ(parsePropertyList(*text), PropertyList(PlistArray{1, "x"}));
}

TEST(PropertyList, NonFiniteRealsRoundTrip) {
  const auto text = toXmlPropertyList(PlistArray{std::numeric_limits<double>::infinity(),
                                                 -std::numeric_limits<double>::infinity(),
                                                 std::numeric_limits<double>::quiet_NaN()});
  ASSERT_TRUE(text);
  const auto back = parsePropertyList(*text);
  ASSERT_TRUE(back && back->isArray());
  const PlistArray& reals = *back->asArray();
  ASSERT_EQ(reals.size(), 3u);
  EXPECT_EQ(*reals[0].asReal(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(*reals[1].asReal(), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(*reals[2].asReal()));
}

TEST(PropertyList, DatesAreWrittenToTheWholeSecond) {
  const auto text = toXmlPropertyList(PlistDate{secondsSince2001(2026, 12, 13, 7, 30, 15) + 0.75});
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("<date>2026-12-13T07:30:16Z</date>"), std::string::npos) << *text;
}

TEST(PropertyList, RefusesToWriteWhatXmlCannotCarry) {
  struct Case {
    const char* what;
    PropertyList value;
  };
  const Case cases[] = {
      {"invalid UTF-8", std::string("\xC3\x28")},
      {"overlong UTF-8", std::string("\xC0\xAF")},
      {"encoded surrogate", std::string("\xED\xA0\x80")},
      {"control character", std::string("bell\x07")},
      {"NUL inside a string", std::string("a\0b", 3)},
      {"invalid key", PlistDictionary{{std::string("\xFF"), 1}}},
      {"date after 2069", PlistDate{secondsSince2001(2070, 1, 1, 0, 0, 0)}},
      {"date before 1932-12-13", PlistDate{secondsSince2001(1932, 12, 13, 20, 45, 51)}},
      {"date not finite", PlistDate{std::numeric_limits<double>::infinity()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(toXmlPropertyList(PlistArray{c.value}, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PropertyList, FailedFileWriteKeepsTheOldFile) {
  TempFolder folder;
  const auto path = folder / "keep.plist";
  ASSERT_TRUE(writePropertyListFile(path, PlistDictionary{{"version", 1}}));
  std::string error;
  EXPECT_FALSE(writePropertyListFile(path, std::string("\xFF"), &error));
  EXPECT_EQ(readPropertyListFile(path), PropertyList(PlistDictionary{{"version", 1}}));
  EXPECT_FALSE(writePropertyListFile(folder / "missing" / "x.plist", PlistDictionary{}, &error));
  EXPECT_FALSE(readPropertyListFile(folder / "absent.plist", &error));
  EXPECT_NE(error.find("absent.plist"), std::string::npos) << error;
}

TEST(PropertyList, AccessorsAnswerNullForOtherTypes) {
  const PropertyList dictionary = PlistDictionary{{"n", 3}, {"r", 2.5}};
  EXPECT_EQ(dictionary.find("n")->numberValue(), 3.0);
  EXPECT_EQ(dictionary.find("r")->numberValue(), 2.5);
  EXPECT_EQ(dictionary.find("missing"), nullptr);
  EXPECT_EQ(PropertyList(1).find("n"), nullptr);
  EXPECT_EQ(PropertyList("text").asInteger(), nullptr);
  EXPECT_FALSE(PropertyList(true).numberValue());
  // A string literal is a string, never a boolean.
  EXPECT_TRUE(PropertyList("text").isString());
  EXPECT_TRUE(PropertyList().isDictionary());
}

}  // namespace
