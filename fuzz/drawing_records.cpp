// The drawing code's stream records over untrusted bytes: an order byte,
// then a kind byte before each record chooses what is read next (gradient,
// blend mode, line, fill, text, name, attribute set, drawable, placed image,
// image layer). A damaged record throws the toolkit's own exception and
// reads nothing out of bounds; a record read is written, read again and
// written again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/drawing/attribute_stream.h"
#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/gradient.h"
#include "toolkit/drawing/image_layer.h"
#include "toolkit/foundation/stream.h"

namespace {

template <typename T>
std::vector<uint8_t> Written(const T& value, int order, size_t room) {
  std::vector<uint8_t> bytes(room);
  GMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()), order);
  out << value;
  bytes.resize(out.GetPosition());
  return bytes;
}

// Written bytes read back into a fresh value write the same bytes again.
template <typename T>
void RoundTrip(const T& value, int order, size_t room) {
  const std::vector<uint8_t> first = Written(value, order, room);
  GMemoryStream in(static_cast<const void*>(first.data()), static_cast<uint32_t>(first.size()), order);
  T again;
  in >> again;
  fuzz::Require(in.GetPosition() == first.size(), "a record written is read to its end");
  fuzz::Require(Written(again, order, room) == first, "a record read is written back the same");
}

template <typename T>
void ReadOne(GMemoryStream& stream, int order, size_t room) {
  T value;
  stream >> value;
  RoundTrip(value, order, room);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int order = data[0] % 3;
  const size_t room = size * 2 + 4096;
  GMemoryStream stream(static_cast<const void*>(data + 1), static_cast<uint32_t>(size - 1), order);
  try {
    for (int records = 0; records < 16 && stream.GetPosition() < stream.GetLength(); ++records) {
      uint8_t kind = 0;
      stream.ReadInteger(&kind, 1);
      switch (kind % 10) {
        case 0: ReadOne<GGradient>(stream, order, room); break;
        case 1: ReadOne<GMode>(stream, order, room); break;
        case 2: ReadOne<GILine>(stream, order, room); break;
        case 3: ReadOne<GIFill>(stream, order, room); break;
        case 4: ReadOne<GIText>(stream, order, room); break;
        case 5: ReadOne<GIName>(stream, order, room); break;
        case 6: ReadOne<GAttribute>(stream, order, room); break;
        case 7: ReadOne<GDrawable>(stream, order, room); break;
        case 8: ReadOne<GImageInfo>(stream, order, room); break;
        default: ReadOne<GImageLayer>(stream, order, room); break;
      }
    }
  } catch (const std::exception&) {
    // Damaged data stops the reading; that is all it may do.
  }
  return 0;
}
