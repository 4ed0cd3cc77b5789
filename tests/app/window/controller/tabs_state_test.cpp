// The saved places of the list tabs, and the focus rules that follow.

#include "app/window/controller/tabs_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

PlistArray columns(const char* name, double width) {
  return PlistArray{PlistDictionary{{"xj_colName", name}, {"xj_colWidth", width}}};
}

TEST(TabsState, AllFourTabsInOneTabViewComeBackWithTheirColumnsAndFormats) {
  const SvTabViewState all = {{kSvTabTrks, columns("trkNum", 40), 7},
                              {kSvTabRgns, columns("rgnName", 180), 5},
                              {kSvTabMixPiPath, columns("piName", 120), 0},
                              {kSvTabRgnPiPath, std::nullopt, 0}};
  const PlistDictionary saved = SvTabsState_Save({SvTabViewState{}, all, SvTabViewState{}});
  EXPECT_EQ(*saved.at("sv_TabsHandlerStateVers").asInteger(), 1);
  const auto restored = SvTabsState_Read(PropertyList(saved));
  ASSERT_TRUE(restored);
  EXPECT_TRUE((*restored)[0].empty());
  EXPECT_EQ((*restored)[1], all);
  EXPECT_TRUE((*restored)[2].empty());
}

TEST(TabsState, StatesThatDoNotNameEveryTabOnceInThreeViewsAreIgnored) {
  auto state = [](int version, std::vector<std::vector<int>> views) {
    PlistArray tabs;
    for (const auto& view : views) {
      PlistArray items;
      for (int id : view) items.emplace_back(PlistDictionary{{"sv_TabsHandlerState_itemID", id}});
      tabs.emplace_back(PlistDictionary{{"sv_TabsHandlerState_itemArray", items}});
    }
    return PropertyList(PlistDictionary{{"sv_TabsHandlerStateVers", version}, {"sv_TabsHandlerState_tabArray", tabs}});
  };
  struct Case {
    const char* what;
    PropertyList state;
    bool accepted;
  } const cases[] = {
      {"the usual layout", state(1, {{3, 4}, {2}, {1}}), true},
      {"version 2", state(2, {{3, 4}, {2}, {1}}), false},
      {"two tab views", state(1, {{3, 4}, {2, 1}}), false},
      {"tab 2 missing", state(1, {{3, 4}, {}, {1}}), false},
      {"unknown tab 9 skipped", state(1, {{3, 9, 4}, {2}, {1}}), true},
      {"no dictionary", PropertyList(PlistArray{}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SvTabsState_Read(c.state).has_value(), c.accepted) << c.what;

  // Numbers no integer holds are no version and no tab: ignored, never converted.
  auto withVersion = [&](PropertyList version) {
    PropertyList saved = state(1, {{3, 4}, {2}, {1}});
    (*saved.asDictionary())["sv_TabsHandlerStateVers"] = std::move(version);
    return saved;
  };
  auto withTab = [&](double id) {
    PropertyList saved = state(1, {{3, 4}, {2}, {1}});
    auto& tabs = *(*saved.asDictionary())["sv_TabsHandlerState_tabArray"].asArray();
    (*tabs[0].asDictionary())["sv_TabsHandlerState_itemArray"].asArray()->emplace_back(
        PlistDictionary{{"sv_TabsHandlerState_itemID", id}});
    return saved;
  };
  for (double huge : {1e300, -1e300, 9223372036854775808.0, std::nan("")}) {
    EXPECT_FALSE(SvTabsState_Read(withVersion(PropertyList(huge))).has_value()) << huge;
    EXPECT_TRUE(SvTabsState_Read(withTab(huge)).has_value()) << huge;  // the odd tab is skipped
  }
  EXPECT_TRUE(SvTabsState_Read(withVersion(PropertyList(1.0))).has_value());

  // A tab named twice sits where it was named first.
  const auto twice = SvTabsState_Read(state(1, {{3, 4}, {2, 3}, {1}}));
  ASSERT_TRUE(twice);
  EXPECT_EQ((*twice)[1], (SvTabViewState{{kSvTabRgnPiPath, std::nullopt, 0}}));
}

TEST(TabsState, KeyViewsFollowTheShownTabsAndSkipWhatIsHiddenOrCollapsed) {
  using M = SvTabViewModel;
  struct Case {
    const char* what;
    std::array<M, 3> views;
    std::vector<int> order;
  } const cases[] = {
      {"one list each", {M{false, kSvTabMixPiPath}, M{false, kSvTabRgns}, M{false, kSvTabRgnPiPath}},
       {kSvTabMixPiPath, kSvTabRgns, kSvTabRgnPiPath}},
      {"placeholder shown", {M{false, kSvTabRgnPiPath, true}, M{false, kSvTabTrks}, M{false, 0}}, {kSvTabTrks}},
      {"collapsed middle", {M{false, kSvTabRgns}, M{true, kSvTabTrks}, M{false, kSvTabMixPiPath}},
       {kSvTabRgns, kSvTabMixPiPath}},
  };
  for (const Case& c : cases) EXPECT_EQ(SvTabs_SortedKeyViews(c.views), c.order) << c.what;

  EXPECT_EQ(SvTabs_CurrentOutline(M{false, kSvTabRgnPiPath, true}), 0);
  EXPECT_EQ(SvTabs_CurrentOutline(M{false, kSvTabRgnPiPath, false}), kSvTabRgnPiPath);
  EXPECT_EQ(SvTabs_CurrentOutline(M{false, 0}), 0);
  EXPECT_EQ(SvTabsSplit_ConstrainMin(100), 150);
  EXPECT_EQ(SvTabsSplit_ConstrainMax(600), 550);
}

}  // namespace
