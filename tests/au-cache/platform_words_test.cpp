// The plug-in manager's texts as the user reads them name this system's
// plug-ins and tools, while the keys they are found by stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "au-cache/localized.h"
#include "tests/support/source_literals.h"

namespace {

namespace fs = std::filesystem;
using source_literals::namesAnotherPlatform;

// Whether the literal is the first argument of the call.
bool takenBy(const source_literals::Literal& literal, const std::string& call) {
  const size_t end = literal.before.find_last_not_of(" \n\t");
  if (end == std::string::npos || end + 1 < call.size()) return false;
  return literal.before.compare(end + 1 - call.size(), call.size(), call) == 0;
}

TEST(PlatformWords, EveryLocalizedTextOfThePluginManagerNamesThisSystemsThings) {
  int texts = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(SENVOLA_SOURCE_DIR) / "au-cache")) {
    if (entry.path().extension() != ".cpp") continue;
    for (const auto& literal : source_literals::literalsOf(entry.path().string())) {
      // Only what goes through the library's table is a user text here.
      if (!takenBy(literal, "PLVLocalized(")) continue;
      ++texts;
      EXPECT_FALSE(namesAnotherPlatform(PLVLocalized(literal.text)))
          << entry.path().filename() << ": " << PLVLocalized(literal.text);
    }
  }
  EXPECT_GT(texts, 20);
}

TEST(PlatformWords, TitlesAndSentencesReadInThisSystemsWords) {
  struct Case {
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {"Audio Units", "LV2 Plug-ins"},
      {"Audio Unit Manager", "Plug-in Manager"},
      {"Start AU Manager", "Start Plug-in Manager"},
      {"Audio Unit Validation Results", "Plug-in Validation Results"},
      {"This Audio Unit has no parameters.", "This plug-in has no parameters."},
      {"which did not pass the Orvane AU validation.", "which did not pass the plug-in validation."},
      {"OK", "OK"},
  };
  for (const Case& c : cases) EXPECT_EQ(PLVLocalized(c.key), c.shown) << c.key;
}

}  // namespace
