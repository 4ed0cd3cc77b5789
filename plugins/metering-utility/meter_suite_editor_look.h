#pragma once
// What the stereo and surround Panoskel editors share: the factory's text
// while the editor is built, the smaller text of the meters and readouts,
// the channel meters' scale and the button modes.

#include <cstdint>

#include "toolkit/images/rgb.h"

namespace meter_suite_look {

constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr int32_t kTextColourIndex = 1;
constexpr float kMeterTextSize = 9.0f;
inline const GRGB kMeterTextColour{255, 67, 147, 204};
// Buttons bound to their parameter; the reset button only reports clicks.
constexpr long kBoundOption = 1;
constexpr long kResetOption = 0;
constexpr float kChannelMeterFloorDb = -40.0f;
constexpr float kChannelMeterTopDb = 10.0f;

}  // namespace meter_suite_look
