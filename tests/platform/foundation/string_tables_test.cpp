#include "platform/foundation/string_tables.h"

#include "tests/platform/foundation/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::foundation;
using foundation_test::TempFolder;

TEST(StringTable, ParsesEntriesCommentsAndEscapes) {
  const auto table = StringTable::parse(
      "\xEF\xBB\xBF/* Alerts */\n"
      "\"Continue\" = \"Fortfahren\";\n"
      "// a line comment\n"
      "\"The file \\\"%@\\\" is currently open. It can't be replaced. \" =\n"
      "    \"Die Datei \\\"%@\\\" ist ge\xC3\xB6" "ffnet.\\n\\tTab \\\\ \";\n"
      "\"Continue\" = \"Weiter\"; /* the later entry wins */\n"
      "\"\" = \"empty key\";");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->size(), 3u);
  EXPECT_EQ(*table->find("Continue"), "Weiter");
  EXPECT_EQ(*table->find("The file \"%@\" is currently open. It can't be replaced. "),
            "Die Datei \"%@\" ist ge\xC3\xB6" "ffnet.\n\tTab \\ ");
  EXPECT_EQ(*table->find(""), "empty key");
  EXPECT_EQ(table->find("Cancel"), nullptr);
}

TEST(StringTable, RefusesMalformedTextWithItsLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"\"a\" = \"b\"", "line 1"},              // no semicolon
      {"\"a\" = \"b\";\n\"c\" \"d\";", "line 2"},  // no equals sign
      {"\n\n\"a\" = \"b", "line 3"},             // unterminated string
      {"a = \"b\";", "line 1"},                  // key not quoted
      {"\"a\" = \"\\q\";", "line 1"},            // unknown escape
      {"/* never closed", "line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(StringTable::parse(c.text, &error));
    EXPECT_NE(error.find(c.line), std::string::npos) << error;
  }
}

TEST(StringTables, LookupFallsBackToTheKeyOrAnExplicitDefault) {
  StringTables tables;
  ASSERT_TRUE(tables.loadTable(kStrMessages, "\"Cancel\" = \"Abbrechen\";"));
  EXPECT_EQ(tables.localizedString("Cancel", kStrMessages), "Abbrechen");
  EXPECT_EQ(tables.localizedString("Skip", kStrMessages), "Skip");
  EXPECT_EQ(tables.localizedString("Skip", kStrMessages, ""), "Skip");
  EXPECT_EQ(tables.localizedString("Untitled Region", kStrLocalized, "Region"), "Region");
  EXPECT_EQ(tables.localizedString("Cancel", kStrNavigation), "Cancel");  // other table
}

TEST(StringTables, LoadsEveryStringsFileOfAFolder) {
  TempFolder folder;
  foundation_test::writeFile(folder / "StrMessages.strings", "\"OK\" = \"D'accord\";");
  foundation_test::writeFile(folder / "StrNavigation.strings", "\"Choose\" = \"Choisir\";");
  foundation_test::writeFile(folder / "StrLocalized.strings", "\"Mix\" = ");  // damaged
  foundation_test::writeFile(folder / "notes.txt", "not a table");
  StringTables tables;
  std::string error;
  EXPECT_FALSE(tables.loadFolder(folder.path(), &error));
  EXPECT_NE(error.find("StrLocalized.strings"), std::string::npos) << error;
  EXPECT_EQ(tables.localizedString("OK", kStrMessages), "D'accord");
  EXPECT_EQ(tables.localizedString("Choose", kStrNavigation), "Choisir");
  EXPECT_EQ(tables.localizedString("Mix", kStrLocalized), "Mix");
  EXPECT_FALSE(tables.loadFolder(folder / "missing", &error));
}

}  // namespace
