// The property-list library is loaded by the first conversion that needs it,
// not linked: a process that reads and writes no property list (a bounce, a
// render) never maps it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/property_list.h"

namespace {

using namespace platform::foundation;

bool MapsThePlistLibrary() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("libplist") != std::string::npos;
}

// The case runs in a fresh process, as other tests of this binary load the
// library.
TEST(PlistLibrary, IsMappedOnlyOnceAPropertyListIsConverted) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto convert = [] {
    const bool mappedAtStart = MapsThePlistLibrary();
    const PropertyList value = PlistDictionary{{"rate", std::int64_t{44100}}, {"name", "take"}};
    const auto text = toXmlPropertyList(value);
    const auto back = text ? parsePropertyList(*text) : std::nullopt;
    std::exit(!mappedAtStart && back && *back == value && MapsThePlistLibrary() ? 0 : 1);
  };
  EXPECT_EXIT(convert(), testing::ExitedWithCode(0), "");
}

}  // namespace
