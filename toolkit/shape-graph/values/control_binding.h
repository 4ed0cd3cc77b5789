#pragma once
// How values meet their control: the control value a value creates when
// the control has none under its id, the reset of a control value to its
// default, and the option-click rule.

#include <cstdint>
#include <limits>

class GControl;
class GModifier;
class ZUZValue;

namespace ZUZ {

inline constexpr long kRationalControlMaximum = 10000;
inline constexpr long kBitmapControlMaximum = std::numeric_limits<int32_t>::max();

// Creates an unnamed control value over [0, maximum] under the value's id
// when the control has none and writes the value into it. A control value
// that exists (one bound to a parameter) keeps its own range.
void BindToControl(ZUZValue& value, long maximum);

// Sets the control value to its reset value, sent as a reset; true when the
// control value changed.
bool ResetControlValueToDefault(GControl& control, long id);

// Option alone: shift, control and command clear.
bool IsOptionAlone(const GModifier& modifiers);

}  // namespace ZUZ
