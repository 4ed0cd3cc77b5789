// Values typed into a control's text field: read as a number inside the
// value's range, written as text and read back as the same number. The
// first eight bytes choose the range, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "toolkit/views/controls/value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  int32_t bounds[2];
  std::memcpy(bounds, data, sizeof bounds);
  const long minimum = bounds[0] < bounds[1] ? bounds[0] : bounds[1];
  const long maximum = bounds[0] < bounds[1] ? bounds[1] : bounds[0];
  const std::string text(fuzz::AsText(data + 8, size - 8));
  GRP<GValue> value = GValue::Create("fuzz", "", 0, minimum, maximum, static_cast<long>(data[0] % 7));
  long read = 0;
  fuzz::Require(value->FromText(read, text), "text is always read");
  fuzz::Require(read >= minimum && read <= maximum, "a value read from text lies in the range");
  std::string written;
  value->ToText(written, read);
  long again = 0;
  value->FromText(again, written);
  fuzz::Require(again == read, "a value written as text reads back");
  value->SetValue(read);
  fuzz::Require(value->GetValue() >= minimum && value->GetValue() <= maximum, "a quantised value stays in the range");
  return 0;
}
