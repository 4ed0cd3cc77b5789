// Bitmap font records over untrusted bytes (one byte-order byte, then the
// font header and the record): a damaged record throws the toolkit's own
// exception and reads nothing out of bounds; a record read is written, read
// again and written again to the same bytes, and its text is measured and
// drawn into a small image.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/drawing/port.h"
#include "toolkit/fonts/font_bitmap.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"

namespace {

std::vector<uint8_t> Written(const GFontBitmap& font, int order, size_t room) {
  std::vector<uint8_t> bytes(room);
  GMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()), order);
  font.Write(out);
  bytes.resize(out.GetPosition());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int order = data[0] % 3;
  GMemoryStream stream(static_cast<const void*>(data + 1), static_cast<uint32_t>(size - 1), order);
  GFontBitmap font;
  try {
    if (!font.OnCreate(stream)) return 0;
  } catch (const std::exception&) {
    return 0;  // a damaged record stops the reading; that is all it may do
  }
  // Every size writes all 256 glyphs, so the room needed can pass the input's.
  size_t room = 4096;
  for (const auto& entry : font.Sizes())
    room += 256 * 28 + 64 + (entry.second.strip ? static_cast<size_t>(entry.second.strip->GetBufferLength()) + 128 : 0);
  if (room > (64u << 20)) return 0;
  const std::vector<uint8_t> first = Written(font, order, room);
  GFontBitmap again;
  GMemoryStream in(static_cast<const void*>(first.data()), static_cast<uint32_t>(first.size()), order);
  fuzz::Require(again.OnCreate(in), "a written record reads back");
  fuzz::Require(Written(again, order, room) == first, "a record read is written back the same");

  for (float size : {0.0f, 9.0f, 12.4f, 40.0f}) {
    font.SetSize(size);
    GGeoPoint<float> extent;
    font.GetTextExtend("AbZ\x85", extent, 0);
    GRP<GImage> image = GImage::CreateBlank(40, 20, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    if (port) font.Draw(port.Get(), {1, 1}, "AbZ\x85");
  }
  return 0;
}
