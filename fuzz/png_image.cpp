// The PNG reader over untrusted bytes: a damaged or oversized file is
// refused, never read out of bounds; a picture read is written as PNG and
// read back with the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_file_png.h"

namespace {

bool SamePixels(const GImage& a, const GImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (long y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.GetPtr(0, y), b.GetPtr(0, y), static_cast<size_t>(a.GetWidth()) * 4) != 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GMemoryStream in(static_cast<const void*>(data), static_cast<uint32_t>(size), kNativeOrder);
    GImageFilePNG reader(&in);
    GRP<GImage> image = GImage::CreateFromDecoder(reader);
    if (!image) return 0;
    fuzz::Require(image->GetFormat() == kPixelFormatARGB, "a PNG reads as ARGB");

    std::vector<uint8_t> room(static_cast<size_t>(image->GetBufferLength()) * 2 + 4096);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), kNativeOrder);
    GImageFilePNG writer(&out);
    fuzz::Require(writer.Write(image.Get()), "a picture read can be written");
    GMemoryStream again(static_cast<const void*>(room.data()), out.GetPosition(), kNativeOrder);
    GImageFilePNG rereader(&again);
    GRP<GImage> back = GImage::CreateFromDecoder(rereader);
    fuzz::Require(back && SamePixels(*image, *back), "a picture written reads back the same");
    return 0;
}
