#include "app/window/widgets/split_state.h"

#include <algorithm>
#include <cmath>
#include <optional>

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

constexpr const char* kWindSplitHeight = "sv_WindSplit_height";
constexpr const char* kWavesHeight = "sv_WindSplitWaves_height";
constexpr const char* kOutlinesHeight = "sv_WindSplitOutlines_height";
constexpr const char* kOverHeight = "sv_WaveSplitOver_height";
constexpr const char* kMainHeight = "sv_WaveSplitMain_height";
constexpr const char* kWaveSplitHeight = "sv_WaveSplit_height";
constexpr const char* kOutlinesWidth = "sv_WindOutlinesWidth";
constexpr const char* kOutlinesStates = "sv_WindOutlinesStates";
constexpr const char* kTabWidth = "sv_WindOutlineTabWidth";

// Sizes are kept as floats, as they were measured; comparisons below are
// exact on those float values.
double asStored(double value) { return static_cast<double>(static_cast<float>(value)); }
double signedExtent(const SvSplitPane& pane) { return asStored(pane.collapsed ? -pane.extent : pane.extent); }

std::optional<double> number(const PlistDictionary& dict, const char* key) {
  const auto found = dict.find(key);
  if (found == dict.end()) return std::nullopt;
  return found->second.numberValue();
}

// Two saved extents that share a total; a collapsed (negative) one is
// reopened at its saved size and the other takes what is left.
void reopen(double& first, double& second, double total, double divider) {
  if (first < 0) {
    first = -first;
    second = total - first - divider;
  } else if (second < 0) {
    second = -second;
    first = total - second - divider;
  }
}

void restoreWaveSplit(SvWindowSplitLayout& layout, const PlistDictionary& state) {
  const auto over = number(state, kOverHeight);
  const auto main = number(state, kMainHeight);
  const auto total = number(state, kWaveSplitHeight);
  if (over && main && total && *total == asStored(layout.waveSplitHeight)) {
    double v = *over;
    double m = *main;
    const double d = asStored(layout.waveDivider);
    reopen(v, m, *total, d);
    if (v + m + d == *total) {
      layout.overview.extent = v;
      layout.overview.collapsed = false;
      layout.main.origin = layout.overview.origin + v + d;
      layout.main.extent = m;
      layout.main.collapsed = false;
    }
  }
  SvWaveSplit_AdjustSubviews(layout);
}

void restoreColumns(SvWindowSplitLayout& layout, const PlistDictionary& state, double divider) {
  if (!layout.hasColumns) return;
  const auto width = number(state, kOutlinesWidth);
  const auto found = state.find(kOutlinesStates);
  if (!width || found == state.end() || !found->second.isArray()) return;
  const PlistArray& columns = *found->second.asArray();
  if (columns.size() != 3) return;
  std::array<double, 3> widths{};
  for (size_t i = 0; i < 3; ++i) {
    const PlistDictionary* column = columns[i].asDictionary();
    const auto columnWidth = column ? number(*column, kTabWidth) : std::nullopt;
    // A collapsed column is not restored, and then none is.
    if (!columnWidth || *columnWidth < 0) return;
    widths[i] = *columnWidth;
  }
  if (*width != widths[0] + widths[1] + widths[2] + 2 * divider) return;
  for (size_t i = 0; i < 3; ++i) {
    layout.columns[i].extent = widths[i];
    layout.columns[i].collapsed = false;
  }
  // Side by side from the left, one divider apart.
  double x = layout.columns[0].origin;
  for (size_t i = 0; i < 3; ++i) {
    layout.columns[i].origin = x;
    x += widths[i] + divider;
  }
}

}  // namespace

PlistDictionary SvSplitState_Save(const SvWindowSplitLayout& layout) {
  PlistDictionary state;
  state[kWindSplitHeight] = asStored(layout.windSplitHeight);
  state[kWavesHeight] = signedExtent(layout.waves);
  if (layout.hasWaveSplit) {
    state[kOverHeight] = signedExtent(layout.overview);
    state[kMainHeight] = signedExtent(layout.main);
    state[kWaveSplitHeight] = asStored(layout.waveSplitHeight);
  }
  if (layout.hasColumns) {
    PlistArray columns;
    for (const SvSplitPane& column : layout.columns) columns.push_back(PlistDictionary{{kTabWidth, signedExtent(column)}});
    state[kOutlinesStates] = std::move(columns);
    state[kOutlinesWidth] = asStored(layout.outlinesWidth);
  }
  state[kOutlinesHeight] = signedExtent(layout.outlines);
  return state;
}

SvWindowSplitLayout SvSplitState_Restore(const SvWindowSplitLayout& current, const PlistDictionary& state) {
  SvWindowSplitLayout layout = current;
  const double height = asStored(layout.windSplitHeight);
  const double divider = asStored(layout.windDivider);
  const auto savedHeight = number(state, kWindSplitHeight);
  // A window of another height keeps the layout it was made with.
  if (!savedHeight || *savedHeight != height) return layout;
  const auto waves = number(state, kWavesHeight);
  const auto outlines = number(state, kOutlinesHeight);
  if (!waves || !outlines) return layout;
  double w = *waves;
  double o = *outlines;
  reopen(w, o, height, divider);
  if (w + o + divider == height) {
    layout.waves.extent = w;
    layout.waves.collapsed = false;
    layout.outlines.origin = layout.waves.origin + w + divider;
    layout.outlines.extent = o;
    layout.outlines.collapsed = false;
  }
  if (layout.hasWaveSplit) restoreWaveSplit(layout, state);
  restoreColumns(layout, state, divider);
  return layout;
}

PlistDictionary SvSplitState_WithEqualColumns(PlistDictionary state) {
  const auto width = number(state, kOutlinesWidth);
  if (!width) return state;
  const double w = asStored(*width - 14);
  if (w <= 3) return state;
  const double third = std::round(w / 3);
  PlistArray columns;
  for (const double column : {third, third, w - 2 * third})
    columns.push_back(PlistDictionary{{kTabWidth, asStored(column)}});
  state[kOutlinesStates] = std::move(columns);
  return state;
}

void SvWaveSplit_AdjustSubviews(SvWindowSplitLayout& layout) {
  if (!layout.hasWaveSplit) return;
  const double d = layout.waveDivider;
  const double h = layout.waveSplitHeight;
  if (layout.overview.collapsed || layout.main.collapsed) {
    // The plain layout: the open subview fills the split.
    SvSplitPane& open = layout.overview.collapsed ? layout.main : layout.overview;
    SvSplitPane& shut = layout.overview.collapsed ? layout.overview : layout.main;
    open.origin = 0;
    open.extent = std::max(0.0, h - d);
    shut.extent = 0;
    if (&open == &layout.overview) shut.origin = h;
    return;
  }
  layout.main.origin = layout.overview.origin + layout.overview.extent + d;
  layout.main.extent = h - d - layout.overview.extent;
}

double SvWaveSplit_ConstrainMin(double) { return kSvWaveSplitMinOverview; }

double SvWaveSplit_ConstrainMax(double proposed, double splitHeight) {
  return std::min(proposed, splitHeight - kSvWaveSplitMainReserve);
}
