#pragma once
// The editor a built-in plug-in without one of its own shows in its
// window: a row for each parameter the host lists, with the parameter's
// name, a slider over its steps (a check box for an on/off switch) and its
// value as the plug-in writes it. The rows read the plug-in again a few
// times a second, so automation, setting loads and the chain list's edits
// show while the window is open.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/foundation/run_loop.h"

namespace platform::appkit {
class CheckBox;
class Label;
class Slider;
class View;
}  // namespace platform::appkit
struct SKestinParameter;
struct SKestinPlugin;

// Where the rows sit: columns of at most `kSvParameterRowsPerColumn` rows.
struct SvParameterRowFrames {
  platform::appkit::Rect name, control, value;
};
inline constexpr int kSvParameterRowsPerColumn = 16;
SvParameterRowFrames SvParameterViewRow(int row);
platform::appkit::Size SvParameterViewSize(int rows);

// A parameter's value as the row shows it: the plug-in's own text with its
// unit, or the step number when the plug-in writes none.
std::string SvParameterValueText(SKestinParameter* parameter, uint32_t value);

class SvBuiltinParameterView {
 public:
  // Builds the rows into `content` (the plug-in window's content view),
  // which owns the controls; the view must outlive this object.
  SvBuiltinParameterView(SKestinPlugin* plugin, platform::appkit::View& content);
  ~SvBuiltinParameterView();
  SvBuiltinParameterView(const SvBuiltinParameterView&) = delete;
  SvBuiltinParameterView& operator=(const SvBuiltinParameterView&) = delete;

  platform::appkit::Size size() const { return size_; }
  // Reads every parameter again into its row.
  void refresh();

 private:
  struct Row {
    SKestinParameter* parameter = nullptr;
    platform::appkit::Slider* slider = nullptr;
    platform::appkit::CheckBox* checkBox = nullptr;
    platform::appkit::Label* value = nullptr;
    uint32_t shown = 0;
  };
  void addRow(SKestinParameter* parameter, platform::appkit::View& into);
  void setFromControl(Row& row, uint32_t value);

  std::vector<Row> rows_;
  platform::appkit::Size size_;
  platform::foundation::TimerId refreshTimer_ = platform::foundation::kNoTimer;
};
