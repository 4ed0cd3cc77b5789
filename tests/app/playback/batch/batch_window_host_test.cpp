// The window host's texts: a translation from the string tables is used
// only when it asks printf for the same conversions as its key, since the
// batch fills its texts with printf.

#include "app/playback/batch/batch_window_host.h"

#include <gtest/gtest.h>

#include "platform/foundation/string_tables.h"

namespace {

TEST(BatchWindowHostTest, ATranslationMustAskForTheSameConversionsAsItsKey) {
  struct Case {
    const char* key;
    const char* translation;
    bool fits;
  };
  const Case cases[] = {
      {"Region %d of %d", "Region %d von %d", true},
      {"Region %d of %d", "Region %s of %d", false},     // a string read from an int
      {"Region %d of %d", "Region %d of %d %d", false},  // an argument never given
      {"Region %d of %d", "Region %d", false},
      {"% 2.2lf dB", "% 2.2lf dB (Spitze)", true},
      {"% 2.2lf dB", "%n dB", false},
      {"100%% done", "100 %% fertig", true},
      {"100%% done", "100% fertig", false},  // "% f" would read a double
      {"Result Log:", "Protokoll:", true},
      {"Result Log:", "Protokoll %s:", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SvBatch_TranslationFitsKey(c.key, c.translation), c.fits) << c.key << " -> " << c.translation;
}

TEST(BatchWindowHostTest, AnUnfitTranslationFallsBackToTheKey) {
  auto& tables = platform::foundation::StringTables::shared();
  ASSERT_TRUE(tables.loadTable("StrNavigation",
                               "\"Track %d of %d\" = \"Titel %d von %d\";\n\"File to convert %d of %d\" = \"%s\";\n"));
  SvBatchWindowHost host;
  EXPECT_EQ(host.localized("Track %d of %d", "StrNavigation"), "Titel %d von %d");
  EXPECT_EQ(host.localized("File to convert %d of %d", "StrNavigation"), "File to convert %d of %d");
  tables.setTable("StrNavigation", *platform::foundation::StringTable::parse(""));
}

}  // namespace
