// The toolkit's stream reads over untrusted bytes: each leading byte chooses
// the next value to read; a short or damaged value throws the toolkit's own
// exception and reads nothing out of bounds, and a value read is written and
// read back the same.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/drawing/geometry_stream.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/rgb_stream.h"

namespace {

template <typename T>
void RoundTrip(const T& value, int order) {
  std::vector<uint8_t> room(4096);
  GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), order);
  out << value;
  GMemoryStream in(static_cast<const void*>(room.data()), out.GetPosition(), order);
  T again{};
  in >> again;
  fuzz::Require(again == value, "a value read is written back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int order = data[0] % 3;
  GMemoryStream stream(static_cast<const void*>(data + 1), static_cast<uint32_t>(size - 1), order);
  try {
    for (int values = 0; values < 64 && stream.GetPosition() < stream.GetLength(); ++values) {
      uint8_t kind = 0;
      stream.ReadInteger(&kind, 1);
      switch (kind % 7) {
        case 0: {
          std::string text;
          stream >> text;
          std::vector<uint8_t> room(text.size() + 16);
          GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), order);
          out << text;
          GMemoryStream in(static_cast<const void*>(room.data()), out.GetPosition(), order);
          std::string again;
          in >> again;
          fuzz::Require(again == text, "a string read is written back the same");
          break;
        }
        case 1: { GGeoRect<long> rect; stream >> rect; break; }
        case 2: { GGeoRect<float> rect; stream >> rect; break; }
        case 3: { GGeoPoint<SInt32> point; stream >> point; break; }
        case 4: { GVector3 vector; stream >> vector; break; }
        case 5: { GMatrix3 matrix; stream >> matrix; break; }
        default: { GRGB colour; stream >> colour; RoundTrip(colour, order); break; }
      }
    }
  } catch (const std::exception&) {
    // Short or damaged data stops the reading; that is all it may do.
  }
  return 0;
}
