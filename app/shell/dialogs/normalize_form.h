#pragma once
// The normalize dialog as values: the target level in dB, always 0 at
// opening, and the do-individually box, offered only when the caller asks.

#include <optional>
#include <string>

struct SvNormalizeForm {
  explicit SvNormalizeForm(bool offerIndividually) : individuallyEnabled(offerIndividually) {}

  std::string amount = "0";
  bool individually = false;
  bool individuallyEnabled;

  // The typed level; nothing when the field holds no number.
  std::optional<double> amountValue() const;
  // OK: stores the answers through the pointers that were given. False,
  // storing nothing, when the amount is not a number.
  bool confirm(double* amountOut, bool* individuallyOut) const;
};
