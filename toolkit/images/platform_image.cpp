#include "toolkit/images/platform_image.h"

namespace {

GPlatformImageMaker gMaker = nullptr;

}  // namespace

void GSetPlatformImageMaker(GPlatformImageMaker maker) { gMaker = maker; }

GImageCG::~GImageCG() { Reset(); }

bool GImageCG::AllocateFilled() {
    const int32_t format = GetFormat();
    if (format != kPixelFormatGray && format != kPixelFormatARGB) return AllocatePixels();
    handle_.reset();
    SetRowsBottomUp(false);
    if (!AllocatePixels()) return false;

    GPlatformImageLayout layout;
    layout.width = GetWidth();
    layout.height = GetHeight();
    layout.bitsPerPixel = GetBitsPerPixel();
    layout.rowBytes = GetRowBytes();
    layout.colourSpace = format == kPixelFormatGray ? GPlatformImageLayout::ColourSpace::Gray
                                                    : GPlatformImageLayout::ColourSpace::RGB;
    layout.alphaInfo = format == kPixelFormatGray ? GPlatformImageLayout::kAlphaNone : GPlatformImageLayout::kAlphaFirst;
    layout.data = GetData();
    layout.length = static_cast<uint32_t>(GetBufferLength());
    handle_ = gMaker != nullptr ? gMaker(layout) : std::make_unique<GPlatformImage>(layout);
    if (!handle_) return false;
    SetRowsBottomUp(true);
    ClipToImage(GGeoRect<long>(0, 0, GetWidth(), GetHeight()));
    return true;
}

void GImageCG::FreePixels() {
    handle_.reset();
    SetRowsBottomUp(false);
    ReleaseBuffer();
}
