// Damaged XML property lists are refused with a message, never a crash or a
// silently wrong value.

#include "platform/foundation/property_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::foundation;

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(XmlPlist, RefusesDamagedLists) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"only spaces", "  \n "},
      {"not XML", "hello"},
      {"binary garbage", std::string("\x01\x02\x03\xFF", 4)},
      {"unterminated dictionary", plist("<dict><key>a</key><integer>1</integer>")},
      {"unterminated tag", plist("<dict><key>a</key><integer")},
      {"mismatched tags", plist("<array></dict>")},
      {"unterminated comment", plist("<!-- <dict/>")},
      {"integer not a number", plist("<integer>twelve</integer>")},
      {"empty integer", plist("<integer></integer>")},
      {"integer beyond 64 bits", plist("<integer>9223372036854775808</integer>")},
      {"integer below 64 bits", plist("<integer>-9223372036854775809</integer>")},
      {"date malformed", plist("<date>yesterday</date>")},
      {"date with month 13", plist("<date>2026-13-01T00:00:00Z</date>")},
      {"date beyond 2069", plist("<date>2100-01-01T00:00:00Z</date>")},
      {"NUL byte", plist(std::string("<string>a\0b</string>", 20))},
      {"NUL reference in a key", plist("<dict><key>a&#0;</key><true/></dict>")},
      {"NUL hex reference", plist("<string>&#x000;</string>")},
      {"nested too deeply", plist(repeated("<array>", 600) + repeated("</array>", 600))},
      {"cut short before the closing tag",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>a</key><integer>1</integer></dict>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(parsePropertyList(c.text, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(XmlPlist, ReadsEdgesOfTheAcceptedRanges) {
  const auto value = parsePropertyList(plist(
      "<!-- a comment with <array> inside -->"
      "<array><integer>-9223372036854775808</integer><integer> 9223372036854775807 </integer>"
      "<date>2069-01-19T03:14:07Z</date><array/><dict/><string>&lt;&amp;&gt;</string></array>"));
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, PropertyList(PlistArray{std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max(), PlistDate{2147483647.0},
                                            PlistArray{}, PlistDictionary{}, "<&>"}));
  EXPECT_TRUE(parsePropertyList(plist(repeated("<array>", 400) + repeated("</array>", 400))));
}

TEST(XmlPlist, SurvivesDamageAtEveryPosition) {
  // Truncations and single-byte changes: many still parse, none may crash
  // (this suite also runs under ASan and UBSan).
  const std::string whole = plist(
      "<dict><key>name</key><string>Gr\xC3\xBC\xC3\x9F" "e</string><key>list</key><array><integer>-3</integer>"
      "<real>2.5</real><true/><false/><date>2026-12-13T07:30:15Z</date><data>AAEC/w==</data></array></dict>");
  ASSERT_TRUE(parsePropertyList(whole));
  for (std::size_t pos = 0; pos < whole.size(); ++pos) {
    std::string error;
    if (!parsePropertyList(whole.substr(0, pos), &error)) {
        EXPECT_FALSE(error.empty());
      }
    for (const char byte : {'\0', '<', '>', '/', '&', '"', 'x', '\xFF'}) {
      std::string damaged = whole;
      damaged[pos] = byte;
      if (!parsePropertyList(damaged, &error)) {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

}  // namespace
