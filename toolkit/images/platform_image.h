#pragma once
// The platform-backed image: grey and colour images hand their pixel buffer
// to the platform as a native image without copying it. The toolkit knows
// the native image only through this small interface; the platform layer
// installs a maker, and without one each image keeps a plain description
// of its pixels, which is all headless drawing and the tests need.

#include <cstdint>
#include <memory>

#include "toolkit/images/image.h"

// What the platform receives: the toolkit's own buffer, rows stored bottom up.
struct GPlatformImageLayout {
    enum class ColourSpace { Gray, RGB };
    // 0: no alpha; 4: alpha first, not premultiplied (the A, R, G, B order).
    enum AlphaInfo : uint32_t { kAlphaNone = 0, kAlphaFirst = 4 };

    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerComponent = 8;
    int32_t bitsPerPixel = 0;
    int32_t rowBytes = 0;
    ColourSpace colourSpace = ColourSpace::Gray;
    uint32_t alphaInfo = kAlphaNone;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    bool rowsBottomUp = true;
};

// A native image over an image's pixels; the image keeps owning the bytes.
class GPlatformImage {
public:
    explicit GPlatformImage(const GPlatformImageLayout& layout) : layout_(layout) {}
    virtual ~GPlatformImage() = default;
    GPlatformImage(const GPlatformImage&) = delete;
    GPlatformImage& operator=(const GPlatformImage&) = delete;

    const GPlatformImageLayout& GetLayout() const { return layout_; }

private:
    GPlatformImageLayout layout_;
};

// Null when the platform cannot wrap the pixels.
using GPlatformImageMaker = std::unique_ptr<GPlatformImage> (*)(const GPlatformImageLayout& layout);
// Installed by the platform layer; null restores the plain description.
void GSetPlatformImageMaker(GPlatformImageMaker maker);

class GImageCG : public GImage {
public:
    GImageCG() = default;
    ~GImageCG() override;

    // Grey and colour images: the pixels, then the native image over them.
    bool AllocateFilled() override;
    void FreePixels() override;
    const GPlatformImage* GetCGImage() const override { return handle_.get(); }
    virtual bool HasPixels() const { return HasPixelBuffer(); }

private:
    std::unique_ptr<GPlatformImage> handle_;
};
