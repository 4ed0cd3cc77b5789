// PNG through libpng 1.6. The library reports errors by a long jump back to
// the point set in each function below, so nothing with a destructor lives
// between that point and the library calls.

#include "toolkit/images/image_file_png.h"

#include <png.h>

#include <csetjmp>
#include <memory>
#include <new>

#include "toolkit/images/image.h"

struct PngCallbacks {
    static GImageFilePNG& Codec(png_structp png) { return *static_cast<GImageFilePNG*>(png_get_io_ptr(png)); }

    // A short read is an error: a truncated file must not be decoded from
    // whatever the buffer held.
    static void Read(png_structp png, png_bytep data, png_size_t length) {
        if (!Codec(png).ReadBytes(data, static_cast<uint32_t>(length))) png_error(png, "short read");
    }
    static void Write(png_structp png, png_bytep data, png_size_t length) {
        if (!Codec(png).WriteBytes(data, static_cast<uint32_t>(length))) png_error(png, "short write");
    }
    static void Flush(png_structp) {}
    static void Warning(png_structp, png_const_charp) {}
};

namespace {

bool IsKnownColourType(int type) {
    return type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_PALETTE ||
           type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA;
}

// What the reader takes from the header.
struct TPngHeader {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
};

// Reads the header chunks; false for a colour type this reader does not
// know or a picture of more than `maxPixels`. Runs under the caller's error
// return point.
bool ReadPngHeader(png_structp png, png_infop info, uint64_t maxPixels, TPngHeader& header) {
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &header.width, &header.height, &header.depth, &header.colourType, &interlace, nullptr,
                 nullptr);
    return IsKnownColourType(header.colourType) && uint64_t{header.width} * header.height <= maxPixels;
}

}  // namespace

GImageFilePNG::~GImageFilePNG() { FreeState(); }

void GImageFilePNG::FreeState() {
    if (png_ == nullptr) return;
    png_structp png = static_cast<png_structp>(png_);
    png_infop info = static_cast<png_infop>(info_);
    if (writing_) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    else png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    png_ = nullptr;
    info_ = nullptr;
}

// The library's read or write state with its info; false, with no state
// kept, when either could not be made.
bool GImageFilePNG::CreateState(bool writing) {
    writing_ = writing;
    png_structp png = writing
                          ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &PngCallbacks::Warning)
                          : png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &PngCallbacks::Warning);
    if (png == nullptr) return false;
    png_ = png;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        FreeState();
        return false;
    }
    info_ = info;
    return true;
}

// New read state, the signature and the read callback; the caller sets the
// error return point before the first call that may fail.
bool GImageFilePNG::StartReading() {
    FreeState();
    if (!CreateState(false)) return false;
    png_structp png = static_cast<png_structp>(png_);
    png_byte signature[8];
    if (!ReadBytes(signature, 8) || png_sig_cmp(signature, 0, 8) != 0) {
        FreeState();
        return false;
    }
    png_set_read_fn(png, this, &PngCallbacks::Read);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Only the header, palette, transparency and image data are used: every
    // other chunk, known or not, is passed over in small pieces, however
    // long it says it is, rather than read whole into memory.
    static constexpr png_byte kUnused[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
                                         "sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, int(sizeof kUnused / 5));
    return true;
}

bool GImageFilePNG::ReadHeaderData() {
    if (!StartReading()) return false;
    png_structp png = static_cast<png_structp>(png_);
    png_infop info = static_cast<png_infop>(info_);
    if (setjmp(png_jmpbuf(png))) {
        FreeState();
        return false;
    }
    TPngHeader header;
    if (!ReadPngHeader(png, info, kMaxPixels, header)) return false;
    const int32_t w = static_cast<int32_t>(header.width), h = static_cast<int32_t>(header.height);
    SetHeader(w, h, 32, w * 4, 0, h * w * 4);
    return true;
}

bool GImageFilePNG::ReadImageData() {
    GImage* target = ReadTarget();
    if (target == nullptr || !StartReading()) return false;
    png_structp png = static_cast<png_structp>(png_);
    png_infop info = static_cast<png_infop>(info_);
    // Allocated before the return point, released by the caller's frame.
    const int32_t rows = target->GetHeight();
    std::unique_ptr<png_bytep[]> rowPointers(new (std::nothrow) png_bytep[static_cast<size_t>(rows > 0 ? rows : 1)]);
    if (!rowPointers) return false;
    png_bytep* pointers = rowPointers.get();
    if (setjmp(png_jmpbuf(png))) {
        FreeState();
        return false;
    }
    TPngHeader header;
    if (!ReadPngHeader(png, info, kMaxPixels, header)) return false;
    const png_uint_32 width = header.width, height = header.height;
    const int depth = header.depth, colourType = header.colourType;

    if (depth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Samples are taken as stored: the toolkit draws without gamma correction.
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
    SetHeader(w, h, 32, w * 4, 0, h * w * 4);
    // The rows go straight into the target, so it must be exactly this picture.
    if (png_get_rowbytes(png, info) != png_size_t{width} * 4 || target->GetFormat() != kPixelFormatARGB ||
        target->GetWidth() != w || target->GetHeight() != h)
        return false;
    for (int32_t y = 0; y < h; ++y) pointers[y] = target->GetPtr(0, y);
    png_read_image(png, pointers);
    png_read_end(png, nullptr);
    return true;
}

bool GImageFilePNG::WriteImageData() {
    GImage* source = WriteSource();
    FreeState();
    if (source == nullptr || source->GetData() == nullptr ||
        (source->GetFormat() != kPixelFormatGray && source->GetFormat() != kPixelFormatARGB))
        return false;
    if (!CreateState(true)) return false;
    png_structp png = static_cast<png_structp>(png_);
    png_infop info = static_cast<png_infop>(info_);
    if (setjmp(png_jmpbuf(png))) {
        FreeState();
        return false;
    }
    png_set_write_fn(png, this, &PngCallbacks::Write, &PngCallbacks::Flush);
    const bool grey = source->GetFormat() == kPixelFormatGray;
    png_set_IHDR(png, info, static_cast<png_uint_32>(source->GetWidth()), static_cast<png_uint_32>(source->GetHeight()),
                 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_swap_alpha(png);
    for (int32_t y = 0; y < source->GetHeight(); ++y) {
        png_bytep row = source->GetPtr(0, y);
        png_write_rows(png, &row, 1);
    }
    png_write_end(png, nullptr);
    return true;
}
