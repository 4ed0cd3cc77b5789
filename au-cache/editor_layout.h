#pragma once
// The arithmetic of plug-in editors in a host window: how large an editor
// may be on the screen, and the rows of the generic parameter view (one
// slider or check box per parameter, with its name and value).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/audiounit/instance.h"

// Room kept free around an editor on the screen, on each axis.
inline constexpr double kPLVScreenMargin = 20;

// The editor's size, each side shrunk to what fits on the screen's visible
// area less the margin and the window's border (the window's size less the
// editor area's).
platform::appkit::Size PLVFitEditorSize(const platform::appkit::Size& editor, const platform::appkit::Size& screenVisible,
                                        const platform::appkit::Size& windowBorder);

// One row of the generic parameter view.
struct PLVParameterRow {
  std::uint32_t id = 0;
  std::string name;
  bool toggled = false;
  float minValue = 0, maxValue = 1;
  platform::appkit::Rect nameFrame, controlFrame, valueFrame;
};

struct PLVGenericLayout {
  std::vector<PLVParameterRow> rows;
  platform::appkit::Size size;  // the whole view
};

// Rows top to bottom in the order the unit lists its parameters; a unit
// without parameters gets a view with one line saying so.
PLVGenericLayout PLVLayoutGenericView(const std::vector<platform::audiounit::ParameterInfo>& parameters);

// The value as the view shows it: "on" or "off" for a switch, else the
// number with up to three decimals, without trailing zeros.
std::string PLVParameterValueText(const PLVParameterRow& row, float value);
