// Column set-ups: the resources shipped with the program, and how a set-up
// and the definitions make columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/window/lists/column_setup.h"

namespace {

using platform::appkit::OutlineCellKind;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

const std::filesystem::path kShippedResources = std::filesystem::path(SENVOLA_SOURCE_DIR) / "app/window/lists/resources";

class ColumnSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SvOutlineSetup_SetResourceFolder(kShippedResources);
    SvOutlineSetup_ForgetDefinitions();
  }
  void TearDown() override {
    SvOutlineSetup_SetResourceFolder({});
    SvOutlineSetup_ForgetDefinitions();
  }
};

PlistDictionary definition(const std::string& title, double width, int type, bool editable = false,
                           bool mainRows = false) {
  return {{"xk_title", title},        {"xk_width", width},         {"xk_minWidth", 20},
          {"xk_maxWidth", 300},       {"xk_isResizable", true},    {"xk_mainRows", mainRows},
          {"xk_isEditable", editable}, {"xk_type", int64_t{type}}};
}

TEST_F(ColumnSetupTest, ShippedSetupsNameOnlyDefinedColumnsWithKnownTitles) {
  const std::set<std::string> titles = {"Pause",   "Index",    "Region",   "SCMS",     "Comment",    "ISRC",
                                        "Length",  "PE",       "Start",    "Title",    "Fade In",    "Fade Out",
                                        "File Name", "Gain L", "Gain R",   "Gap",      "Peak At",    "Peak Val",
                                        "Begin Trim", "End Trim", "Setting", ""};
  for (SvListKind kind : {SvListKind::regions, SvListKind::tracks, SvListKind::plugins}) {
    const SvColumnSetup setup = SvOutlineSetup_DefaultSetup(kind);
    const auto* definitions = SvOutlineSetup_Definitions(kind);
    ASSERT_NE(definitions, nullptr);
    ASSERT_FALSE(setup.empty());
    const auto columns = SvOutlineSetup_Columns(definitions, setup);
    ASSERT_EQ(columns.size(), setup.size()) << "every default column is defined";
    for (size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(columns[i].identifier, setup[i].name);
      EXPECT_TRUE(titles.contains(columns[i].title)) << columns[i].title;
      // A default width of 0 takes the definition's width.
      const double defined = *definitions->at(setup[i].name).find("xk_width")->numberValue();
      EXPECT_EQ(columns[i].width, defined);
    }
  }
}

TEST_F(ColumnSetupTest, TrackAndPluginColumnsGetTheirCells) {
  const auto track = SvOutlineSetup_Columns(SvOutlineSetup_Definitions(SvListKind::tracks),
                                            SvOutlineSetup_DefaultSetup(SvListKind::tracks));
  auto find = [](const auto& columns, const std::string& id) {
    return *std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.identifier == id; });
  };
  EXPECT_EQ(find(track, "ls_TrackStart").kind, OutlineCellKind::time);
  const auto scms = find(track, "ls_TrackCP");
  EXPECT_EQ(scms.kind, OutlineCellKind::popUp);
  EXPECT_EQ(scms.popUpItems, (std::vector<std::string>{"Free", "Protected Original", "Protected Copy"}));
  EXPECT_EQ(scms.childRowsKind, OutlineCellKind::text);
  EXPECT_FALSE(scms.childRowsEditable);
  EXPECT_EQ(find(track, "ls_TrackPE").kind, OutlineCellKind::checkBox);
  EXPECT_TRUE(find(track, "ls_TrackPE").editable);

  const auto plugins = SvOutlineSetup_Columns(SvOutlineSetup_Definitions(SvListKind::plugins),
                                              SvOutlineSetup_DefaultSetup(SvListKind::plugins));
  const auto setting = find(plugins, "ls_PinSetting");
  EXPECT_EQ(setting.kind, OutlineCellKind::pullDown);
  EXPECT_EQ(setting.childRowsKind, OutlineCellKind::scrubber);
  EXPECT_TRUE(setting.editable);
}

TEST_F(ColumnSetupTest, SetupOrderWidthsUnknownEntriesAndTitles) {
  const PlistDictionary definitions = {
      {"a", definition("Title", 100, 0, true)},
      {"b", definition("Nonsense", 50, 1)},
      {"c", definition("Comment", 70, 0, false, true)},
  };
  const SvColumnSetup setup = {{"c", 0}, {"missing", 40}, {"a", 123}, {"b", -5}};
  const auto columns = SvOutlineSetup_Columns(&definitions, setup);
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].identifier, "c");
  EXPECT_EQ(columns[1].identifier, "a");
  EXPECT_EQ(columns[2].identifier, "b");
  EXPECT_EQ(columns[0].width, 70);   // 0: the definition's
  EXPECT_EQ(columns[1].width, 123);  // a saved width
  EXPECT_EQ(columns[2].width, 50);   // negative: the definition's
  EXPECT_EQ(columns[1].title, "Title");
  EXPECT_EQ(columns[2].title, "");  // not one of the header keys
  EXPECT_TRUE(columns[1].editable);
  EXPECT_EQ(columns[0].childRowsKind, OutlineCellKind::text);  // main rows only
  EXPECT_EQ(columns[2].kind, OutlineCellKind::time);

  EXPECT_TRUE(SvOutlineSetup_Columns(nullptr, setup).empty());
}

TEST_F(ColumnSetupTest, MissingResourcesGiveNoColumnsAndSavedSetupsRoundTrip) {
  SvOutlineSetup_SetResourceFolder(std::filesystem::path(::testing::TempDir()) / "no-such-folder");
  SvOutlineSetup_ForgetDefinitions();
  EXPECT_TRUE(SvOutlineSetup_DefaultSetup(SvListKind::regions).empty());
  EXPECT_EQ(SvOutlineSetup_Definitions(SvListKind::regions), nullptr);

  const SvColumnSetup setup = {{"ls_RgnTitle", 140}, {"ls_RgnStart", 0}};
  EXPECT_EQ(SvColumnSetup_FromPlist(PropertyList(SvColumnSetup_ToPlist(setup))), setup);
  // Entries without a name, or not dictionaries, are passed over.
  const PlistArray damaged = {PropertyList("x"), PlistDictionary{{"xj_colWidth", 4}},
                              PlistDictionary{{"xj_colName", "ok"}}};
  EXPECT_EQ(SvColumnSetup_FromPlist(PropertyList(damaged)), (SvColumnSetup{{"ok", 0}}));
  EXPECT_TRUE(SvColumnSetup_FromPlist(PropertyList("not an array")).empty());
}

}  // namespace
