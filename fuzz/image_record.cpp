// The toolkit image's stream record (the drawable's record, then the
// image's own) over untrusted bytes: a damaged record
// throws the toolkit's conditional error and leaves the image without
// pixels; a record read is written and read back the same, and the image
// can be drawn without reaching past its pixels.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int order = data[0] % 3;
    GMemoryStream in(static_cast<const void*>(data + 1), static_cast<uint32_t>(size - 1), order);
    GRP<GImage> image(new GImage);
    try {
        in >> *image;
    } catch (const std::exception&) {
        fuzz::Require(image->GetData() == nullptr, "a refused record leaves no pixels");
        return 0;
    }
    // The drawable part written back is never longer than the bytes it was read from.
    std::vector<uint8_t> room(size + static_cast<size_t>(image->GetBufferLength()) + 256);
    GMemoryStream out(room.data(), static_cast<uint32_t>(room.size()), order);
    out << *image;
    GMemoryStream back(static_cast<const void*>(room.data()), out.GetPosition(), order);
    GRP<GImage> again(new GImage);
    back >> *again;
    fuzz::Require(GImage::SameKind(*image, *again) && image->GetClip() == again->GetClip() &&
                      image->GetName() == again->GetName() &&
                      image->GetBufferLength() == again->GetBufferLength() &&
                      (image->GetData() == nullptr ||
                       std::memcmp(image->GetData(), again->GetData(), static_cast<size_t>(image->GetBufferLength())) == 0),
                  "a record read is written back the same");

    // Drawn into a small colour image and drawn into, wherever its clip and tiles say.
    GRP<GImage> canvas = GImage::CreateBlank(16, 16, kPixelFormatARGB);
    image->DrawInto(canvas);
    canvas->DrawInto(image);
    uint8_t alpha = 0;
    image->GetAPixel(1, 1, alpha);
    return 0;
}
