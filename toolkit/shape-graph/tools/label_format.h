#pragma once
// The text of a grid label or unit caption. A text that starts with "%"
// formats the line's value: one integer ("%d") or fixed-point ("%.1f")
// conversion with optional flags, width and precision, and plain text
// after it. The text comes from editor data, so it is never handed to
// printf: anything else reads as an empty label, and numbers are written
// the same way in every locale.

#include <string>

namespace ZUZ {

// At most this many characters come out.
inline constexpr size_t kLabelTextLimit = 99;

std::string FormatLabel(const std::string& text, double value);

}  // namespace ZUZ
