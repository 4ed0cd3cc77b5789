#include "app/shell/dialogs/normalize_form.h"

#include <cmath>

#include "app/shell/dialogs/field_values.h"

std::optional<double> SvNormalizeForm::amountValue() const {
  const auto value = SvNumberFromText(amount);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

bool SvNormalizeForm::confirm(double* amountOut, bool* individuallyOut) const {
  const auto value = amountValue();
  if (!value) return false;
  if (amountOut) *amountOut = *value;
  if (individuallyOut) *individuallyOut = individually;
  return true;
}
