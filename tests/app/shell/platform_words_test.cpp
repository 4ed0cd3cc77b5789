// No text the program shows names a thing of another platform: its plug-in
// format, file manager, system or command key. The texts are found in the
// sources and in the string tables the program ships, and each is read as
// the user would see it: through the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/foundation/string_tables.h"
#include "tests/support/source_literals.h"

namespace {

namespace fs = std::filesystem;
using source_literals::namesAnotherPlatform;

const fs::path kSource = SENVOLA_SOURCE_DIR;

// The program's tables, loaded apart from the process-wide ones.
platform::foundation::StringTables& shippedTables() {
  static platform::foundation::StringTables tables;
  static const bool loaded = [] {
    std::string error;
    const bool ok = tables.loadFolder(kSource / "app/shell/resources", &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }();
  (void)loaded;
  return tables;
}

std::vector<std::string> tableNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kSource / "app/shell/resources"))
    if (entry.path().extension() == ".strings") names.push_back(entry.path().stem().string());
  return names;
}

// What the user reads for a text the code names: its value in the table
// that has it, else the text itself.
std::string shown(const std::string& text) {
  for (const std::string& table : tableNames()) {
    const std::string value = shippedTables().localizedString(text, table);
    if (value != text) return value;
  }
  return text;
}

TEST(PlatformWords, NoShippedTableValueNamesAnotherPlatform) {
  const auto names = tableNames();
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    std::ifstream in(kSource / "app/shell/resources" / (name + ".strings"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every value is on the right of an "=" and ends its line with ";".
    for (size_t at = text.find("\" = \""); at != std::string::npos; at = text.find("\" = \"", at + 1)) {
      const size_t end = text.find("\";", at + 5);
      ASSERT_NE(end, std::string::npos) << name;
      const std::string value = text.substr(at + 5, end - at - 5);
      EXPECT_FALSE(namesAnotherPlatform(value)) << name << ": " << value;
    }
  }
}

TEST(PlatformWords, NoTextOfTheProgramShowsAnotherPlatformsNames) {
  // Texts that are names the program looks things up by, never shown.
  const std::set<std::pair<std::string, std::string>> identifiers = {
      {"app/playback/plugin_names.cpp", "Audio Units"},  // the engine's catalogue branch of third-party units
  };
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "app")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    ++files;
    const std::string relative = fs::relative(entry.path(), kSource).string();
    for (const auto& literal : source_literals::literalsOf(entry.path().string())) {
      if (!namesAnotherPlatform(literal.text) || identifiers.count({relative, literal.text})) continue;
      EXPECT_FALSE(namesAnotherPlatform(shown(literal.text))) << relative << ": " << shown(literal.text);
    }
  }
  EXPECT_GT(files, 0);
}

TEST(PlatformWords, AlertKeysStayAndShowThisSystemsWords) {
  EXPECT_EQ(shown("Do you want to open it without the AU plug-ins?"),
            "Do you want to open it without the LV2 plug-ins?");
}

}  // namespace
