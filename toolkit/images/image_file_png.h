#pragma once
// The PNG codec. Reading turns every PNG colour type and depth into 8-bit
// ARGB (opaque where the file has no alpha, grey spread into red, green and
// blue, palettes expanded, 16-bit samples cut to 8 bits); writing stores a
// grey image as grey and any other as RGB with alpha. A damaged or
// oversized PNG is refused with false.

#include "toolkit/images/image_file.h"

class GImageFilePNG : public GImageFile {
public:
    // Larger pictures are refused before any pixels are allocated.
    static constexpr uint32_t kMaxSide = 32768;
    static constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

    GImageFilePNG() = default;
    GImageFilePNG(const GFileRef& file, bool write) : GImageFile(file, write) {}
    explicit GImageFilePNG(GStream* stream) : GImageFile(stream) {}
    ~GImageFilePNG() override;

    // Whether libpng state of the last operation is still held.
    bool HasLibraryState() const { return png_ != nullptr; }

protected:
    bool ReadHeaderData() override;
    bool ReadImageData() override;
    bool WriteImageData() override;

private:
    void FreeState();
    bool CreateState(bool writing);
    bool StartReading();

    void* png_ = nullptr;   // png_structp
    void* info_ = nullptr;  // png_infop
    bool writing_ = false;

    friend struct PngCallbacks;
};
