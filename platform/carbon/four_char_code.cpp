#include "platform/carbon/four_char_code.h"

namespace platform::carbon {

std::string fourCharText(FourCharCode code) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
  return text;
}

}  // namespace platform::carbon
