#include "app/playback/builtin_parameter_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/engine_interface.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

namespace ak = platform::appkit;

namespace {

constexpr double kMargin = 12;
constexpr double kRowHeight = 28;
constexpr double kControlHeight = 22;
constexpr double kNameWidth = 140;
constexpr double kControlWidth = 200;
constexpr double kValueWidth = 110;
constexpr double kGap = 8;
constexpr double kColumnWidth = kNameWidth + kControlWidth + kValueWidth + 3 * kGap;
constexpr std::chrono::milliseconds kRefreshInterval{250};
const ak::Color kBackground{0.93, 0.93, 0.93, 1};
const ak::Color kText{0.1, 0.1, 0.1, 1};

// Index 0 is the bypass, which the chain list's check box owns.
constexpr int32_t kFirstParameter = 1;

bool isSwitch(SKestinParameter* parameter) { return KestinGetParameterMax(parameter) == 1; }

}  // namespace

SvParameterRowFrames SvParameterViewRow(int row) {
  const double x = kMargin + (row / kSvParameterRowsPerColumn) * (kColumnWidth + kMargin);
  const double y = kMargin + (row % kSvParameterRowsPerColumn) * kRowHeight;
  const double controlY = y + (kRowHeight - kControlHeight) / 2;
  return {{{x, y}, {kNameWidth, kRowHeight}},
          {{x + kNameWidth + kGap, controlY}, {kControlWidth, kControlHeight}},
          {{x + kNameWidth + kControlWidth + 2 * kGap, y}, {kValueWidth, kRowHeight}}};
}

ak::Size SvParameterViewSize(int rows) {
  const int shownRows = std::max(1, rows);  // a plug-in without parameters gets a line saying so
  const int columns = (shownRows + kSvParameterRowsPerColumn - 1) / kSvParameterRowsPerColumn;
  const int tallest = std::min(shownRows, kSvParameterRowsPerColumn);
  return {kMargin + columns * (kColumnWidth + kMargin), 2 * kMargin + tallest * kRowHeight};
}

std::string SvParameterValueText(SKestinParameter* parameter, uint32_t value) {
  std::string text = KestinGetParameterText(parameter, value);
  if (text.empty()) return std::to_string(value);
  const std::string unit = KestinGetParameterUnit(parameter);
  if (!unit.empty()) text += " " + unit;
  return text;
}

SvBuiltinParameterView::SvBuiltinParameterView(SKestinPlugin* plugin, ak::View& content) {
  std::vector<SKestinParameter*> parameters;
  for (int32_t i = kFirstParameter; i < KestinGetParameterCount(plugin); ++i)
    if (SKestinParameter* p = KestinGetPluginParameter(plugin, i); p && !KestinIsParameterHidden(p)) parameters.push_back(p);
  size_ = SvParameterViewSize(static_cast<int>(parameters.size()));
  auto* page = content.addSubview(std::make_unique<ak::DrawnView>(
      ak::Rect{{0, 0}, size_}, [](ak::Painter& painter, const ak::Size& bounds) { painter.fillRect({{0, 0}, bounds}, kBackground); }));
  if (parameters.empty()) {
    page->addSubview(std::make_unique<ak::Label>(ak::Rect{{kMargin, kMargin}, {kColumnWidth, kRowHeight}},
                                                 "This plug-in has no parameters.", ak::Font{}, kText));
    return;
  }
  rows_.reserve(parameters.size());
  for (SKestinParameter* p : parameters) addRow(p, *page);
  refreshTimer_ = platform::foundation::mainRunLoop().scheduleRepeating(kRefreshInterval, [this] { refresh(); });
}

SvBuiltinParameterView::~SvBuiltinParameterView() {
  platform::foundation::mainRunLoop().cancelTimer(refreshTimer_);
  // The controls may outlive this object until their window goes.
  for (Row& row : rows_) {
    if (row.slider) row.slider->setAction(nullptr);
    if (row.checkBox) row.checkBox->setAction(nullptr);
  }
}

void SvBuiltinParameterView::addRow(SKestinParameter* parameter, ak::View& into) {
  const SvParameterRowFrames frames = SvParameterViewRow(static_cast<int>(rows_.size()));
  Row& row = rows_.emplace_back();
  row.parameter = parameter;
  row.shown = KestinGetParameterValue(parameter);
  into.addSubview(std::make_unique<ak::Label>(frames.name, KestinGetParameterCFName(parameter), ak::Font{}, kText));
  const size_t index = rows_.size() - 1;
  if (KestinIsParameterReadOnly(parameter)) {
    // Nothing to set: the value alone.
  } else if (isSwitch(parameter)) {
    row.checkBox = into.addSubview(std::make_unique<ak::CheckBox>(frames.control, "", row.shown != 0));
    row.checkBox->setAction([this, index](bool on) { setFromControl(rows_[index], on ? 1 : 0); });
  } else {
    const double highest = KestinGetParameterMax(parameter);
    row.slider = into.addSubview(std::make_unique<ak::Slider>(frames.control, 0.0, std::max(1.0, highest), row.shown));
    row.slider->setAction([this, index](double v) {
      setFromControl(rows_[index], static_cast<uint32_t>(std::lround(std::max(0.0, v))));
    });
  }
  row.value = into.addSubview(
      std::make_unique<ak::Label>(frames.value, SvParameterValueText(parameter, row.shown), ak::Font{}, kText));
}

void SvBuiltinParameterView::setFromControl(Row& row, uint32_t value) {
  KestinSetParameterValue(row.parameter, std::min(value, KestinGetParameterMax(row.parameter)));
  // The plug-in may keep another value (its steps, a coupled control).
  row.shown = KestinGetParameterValue(row.parameter);
  row.value->setText(SvParameterValueText(row.parameter, row.shown));
}

void SvBuiltinParameterView::refresh() {
  for (Row& row : rows_) {
    const uint32_t now = KestinGetParameterValue(row.parameter);
    if (now == row.shown) continue;
    row.shown = now;
    if (row.slider) row.slider->setValue(now);
    if (row.checkBox) row.checkBox->setChecked(now != 0);
    row.value->setText(SvParameterValueText(row.parameter, now));
  }
}
