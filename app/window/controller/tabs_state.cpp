#include "app/window/controller/tabs_state.h"

#include <cmath>

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

constexpr const char* kVersion = "sv_TabsHandlerStateVers";
constexpr const char* kTabArray = "sv_TabsHandlerState_tabArray";
constexpr const char* kItemArray = "sv_TabsHandlerState_itemArray";
constexpr const char* kItemID = "sv_TabsHandlerState_itemID";
constexpr const char* kItemColumns = "sv_TabsHandlerState_itemColumns";
constexpr const char* kItemTimeFormat = "sv_TabsHandlerState_itemTimeFormat";

std::optional<int64_t> integer(const PropertyList& dict, const char* key) {
  const PropertyList* value = dict.find(key);
  if (!value) return std::nullopt;
  const std::optional<double> number = value->numberValue();
  // Only whole numbers that a 64-bit integer holds (2^63 is the first one
  // it does not; NaN fails both tests).
  constexpr double kBeyond = 9223372036854775808.0;
  if (!number || !(*number >= -kBeyond && *number < kBeyond) || *number != std::trunc(*number)) return std::nullopt;
  return static_cast<int64_t>(*number);
}

bool isKnownItem(int64_t id) { return id >= kSvTabMixPiPath && id <= kSvTabTrks; }

}  // namespace

PlistDictionary SvTabsState_Save(const std::vector<std::optional<SvTabViewState>>& tabViews) {
  PlistArray tabs;
  for (const auto& tabView : tabViews) {
    if (!tabView) continue;
    PlistArray items;
    for (const SvTabItemState& item : *tabView) {
      if (!isKnownItem(item.itemID)) continue;
      PlistDictionary saved{{kItemID, item.itemID}};
      if (item.columns) {
        saved[kItemColumns] = *item.columns;
        saved[kItemTimeFormat] = item.itemID == kSvTabRgns || item.itemID == kSvTabTrks ? item.timeFormat : 0;
      }
      items.emplace_back(std::move(saved));
    }
    tabs.emplace_back(PlistDictionary{{kItemArray, std::move(items)}});
  }
  return {{kVersion, kSvTabsStateVersion}, {kTabArray, std::move(tabs)}};
}

std::optional<std::array<SvTabViewState, 3>> SvTabsState_Read(const PropertyList& state) {
  if (integer(state, kVersion) != kSvTabsStateVersion) return std::nullopt;
  const PropertyList* tabArray = state.find(kTabArray);
  if (!tabArray || !tabArray->isArray() || tabArray->asArray()->size() != 3) return std::nullopt;

  std::array<SvTabViewState, 3> tabViews;
  std::array<bool, 5> seen{};
  for (size_t view = 0; view < 3; ++view) {
    const PropertyList* items = (*tabArray->asArray())[view].find(kItemArray);
    if (!items || !items->isArray()) continue;
    for (const PropertyList& saved : *items->asArray()) {
      const std::optional<int64_t> id = integer(saved, kItemID);
      if (!id || !isKnownItem(*id) || seen[static_cast<size_t>(*id)]) continue;
      seen[static_cast<size_t>(*id)] = true;
      SvTabItemState item;
      item.itemID = static_cast<int>(*id);
      if (const PropertyList* columns = saved.find(kItemColumns); columns && columns->isArray())
        item.columns = *columns->asArray();
      if (item.itemID == kSvTabRgns || item.itemID == kSvTabTrks) {
        const std::optional<int64_t> format = integer(saved, kItemTimeFormat);
        item.timeFormat = format && *format >= 0 && *format <= 1000 ? static_cast<int>(*format) : 0;
      }
      tabViews[view].push_back(std::move(item));
    }
  }
  for (int id = kSvTabMixPiPath; id <= kSvTabTrks; ++id)
    if (!seen[static_cast<size_t>(id)]) return std::nullopt;
  return tabViews;
}

std::vector<int> SvTabs_SortedKeyViews(const std::array<SvTabViewModel, 3>& tabViews) {
  std::vector<int> order;
  for (const SvTabViewModel& tabView : tabViews) {
    if (tabView.collapsed) continue;
    for (const int id : {kSvTabRgns, kSvTabTrks, kSvTabRgnPiPath, kSvTabMixPiPath}) {
      if (tabView.selectedItem != id) continue;
      if (id == kSvTabRgnPiPath && tabView.rgnChainHidden) continue;
      order.push_back(id);
    }
  }
  return order;
}

int SvTabs_CurrentOutline(const SvTabViewModel& tabView) {
  switch (tabView.selectedItem) {
    case kSvTabMixPiPath: return kSvTabMixPiPath;
    case kSvTabRgnPiPath: return tabView.rgnChainHidden ? 0 : kSvTabRgnPiPath;
    case kSvTabRgns: return kSvTabRgns;
    case kSvTabTrks: return kSvTabTrks;
    default: return 0;
  }
}
