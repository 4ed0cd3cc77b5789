#include "au-cache/editor_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ak = platform::appkit;

namespace {

constexpr double kMargin = 12;
constexpr double kRowHeight = 28;
constexpr double kNameWidth = 150;
constexpr double kControlWidth = 220;
constexpr double kValueWidth = 80;
constexpr double kGap = 8;
constexpr double kControlHeight = 22;

}  // namespace

ak::Size PLVFitEditorSize(const ak::Size& editor, const ak::Size& screenVisible, const ak::Size& windowBorder) {
  const double maxWidth = screenVisible.width - kPLVScreenMargin - windowBorder.width;
  const double maxHeight = screenVisible.height - kPLVScreenMargin - windowBorder.height;
  return {std::max(0.0, std::min(editor.width, maxWidth)), std::max(0.0, std::min(editor.height, maxHeight))};
}

PLVGenericLayout PLVLayoutGenericView(const std::vector<platform::audiounit::ParameterInfo>& parameters) {
  PLVGenericLayout layout;
  double y = kMargin;
  for (const auto& p : parameters) {
    PLVParameterRow row;
    row.id = p.id;
    row.name = p.name;
    row.toggled = p.toggled;
    row.minValue = std::min(p.minValue, p.maxValue);
    row.maxValue = std::max(p.minValue, p.maxValue);
    const double controlY = y + (kRowHeight - kControlHeight) / 2;
    row.nameFrame = {{kMargin, y}, {kNameWidth, kRowHeight}};
    row.controlFrame = {{kMargin + kNameWidth + kGap, controlY}, {kControlWidth, kControlHeight}};
    row.valueFrame = {{kMargin + kNameWidth + kControlWidth + 2 * kGap, y}, {kValueWidth, kRowHeight}};
    layout.rows.push_back(row);
    y += kRowHeight;
  }
  if (parameters.empty()) y += kRowHeight;
  layout.size = {2 * kMargin + kNameWidth + kControlWidth + kValueWidth + 2 * kGap, y + kMargin};
  return layout;
}

std::string PLVParameterValueText(const PLVParameterRow& row, float value) {
  if (row.toggled) return value != 0 ? "on" : "off";
  if (!std::isfinite(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}
