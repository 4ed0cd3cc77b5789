#pragma once
// The toolkit's raster image: a buffer of grey bytes, ARGB pixels or floats,
// optionally divided into a grid of tiles (the states of a control, framed
// by lines of the key colour), that draws itself into other images through
// its blitter. An image is a drawable: its name, fill mode and bounds are the
// drawable's, and drawn into a port it hands itself to the port. Images are
// reference counted and held by GRP<GImage>; the factories return null
// rather than throw.
//
// Grey and colour images are created as GImageCG, whose pixels are also
// handed to the platform as a native image; while such an image has its
// platform handle its rows are stored bottom up, which GetPtr hides.

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/images/blend_modes.h"
#include "toolkit/images/blitter.h"
#include "toolkit/images/cacheable.h"
#include "toolkit/images/rgb.h"

class GImageFile;
class GPalette;
class GPlatformImage;
class GStream;

enum GPixelFormat : int32_t {
    kPixelFormatNone = 0,
    kPixelFormatGray = 1,   // one byte per pixel
    kPixelFormatARGB = 2,   // four bytes: alpha, red, green, blue
    kPixelFormatFloat = 3,  // one float per pixel
};

enum GTilingKind : int32_t {
    kTilingPlain = 0,
    kTilingTiled = 1,    // a multi-image of tiles
    kTilingMask = 2,     // grey coverage of the key colour
    kTilingStorage = 3,  // never drawn
};

// Cyan: marks the separator lines of a tile grid.
inline constexpr GRGB kImageKeyColour{255, 0, 255, 255};

class GImage : public GDrawable, public GCacheable {
public:
    struct TInfo {
        int32_t width = 0;
        int32_t height = 0;
        int32_t format = kPixelFormatNone;
        std::string name;
    };

    static constexpr uint32_t kRecordTag = 0x494D4147;  // 'IMAG'
    static constexpr int32_t kRecordVersion = 5;

    GImage();
    GImage(const GImage& other);  // a blank image, then Copy
    GImage& operator=(const GImage&) = delete;
    ~GImage() override;

    // ---- Factories: a new image with its pixels zero, or null ----
    static GRP<GImage> CreateFromTInfo(const TInfo& info);
    static GRP<GImage> CreateBlank(long width, long height, int32_t format);
    // Grey only; tiling kind mask.
    static GRP<GImage> CreateMask(long width, long height, int32_t format);
    // The source's size and format, named "Copy of " + its name; pixels not copied.
    static GRP<GImage> CreateLike(const GRP<GImage>& source);
    static GRP<GImage> CreateFromRect(const GGeoRect<long>& rect, int32_t format);
    // columns x tile width by rows x tile height, tile (0, 0) selected.
    static GRP<GImage> CreateTiled(long columns, long rows, long tileWidth, long tileHeight, int32_t format);
    static GRP<GImage> CreateStorage(long width, long height, int32_t format);
    // Makes sure the holder has an image at least as large as the
    // rectangle, placed at the origin; true when it holds one afterwards.
    static bool EnsureSize(GRP<GImage>& holder, const GGeoRect<long>& rect, int32_t format);
    // Reads the codec's header and pixels; a colour picture whose first
    // pixel has the key colour becomes a tile grid framed by key lines.
    static GRP<GImage> CreateFromDecoder(GImageFile& codec, long flag = 0);

    // ---- Overridable parts ----
    void DoSetPosition(const GGeoPoint<float>& point) override;
    // Hands the image to the port at scale 1; storage images are never drawn.
    bool DrawContents(GDrawablePort* port) override;
    virtual uint32_t GetTag() const { return kRecordTag; }
    virtual int32_t GetVersion() const { return kRecordVersion; }
    // The plain image allocates float images only, with every byte 0xFF.
    virtual bool AllocateFilled();
    virtual void FreePixels();
    virtual const GPlatformImage* GetCGImage() const { return nullptr; }

    // Allocates row bytes x height zero bytes; false when memory runs out.
    bool AllocatePixels();

    // ---- Geometry ----
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetFormat() const { return format_; }
    int32_t GetTilingKind() const { return tiling_; }
    void SetTilingKind(int32_t kind) { tiling_ = kind; }
    int32_t GetBytesPerPixel() const { return bytesPerPixel_; }
    int32_t GetBitsPerPixel() const { return bitsPerPixel_; }
    int32_t GetRowBytes() const { return rowBytes_; }
    int32_t GetRowPadding() const { return padding_; }
    int32_t GetBufferLength() const { return bufferLength_; }
    int32_t GetTypeWord() const { return type_; }
    void SetTypeWord(int32_t type) { type_ = type; }
    // The buffer as stored (bottom up while there is a platform handle).
    uint8_t* GetData() const { return data_; }
    bool HasPixelBuffer() const { return data_ != nullptr; }
    GGeoRect<float> GetRectF() const;

    const GGeoRect<long>& GetClip() const { return clip_; }
    // Whether rows are stored bottom up (while a platform handle exists).
    bool RowsBottomUp() const { return bottomUp_; }
    // Bytes from a row to the next one down, whichever way rows are stored.
    int32_t GetRowStep() const { return bottomUp_ ? -rowBytes_ : rowBytes_; }
    // The argument intersected with the image.
    void ClipToImage(const GGeoRect<long>& rect);
    const GRGB& GetKeyColour() const { return keyColour_; }
    void SetKeyColour(const GRGB& colour) { keyColour_ = colour; }

    // ---- Tiles ----
    int32_t GetTileColumns() const { return tileColumns_; }
    int32_t GetTileRows() const { return tileRows_; }
    int32_t GetTileWidth() const { return tileWidth_; }
    int32_t GetTileHeight() const { return tileHeight_; }
    int32_t GetCurrentTileColumn() const { return tileColumn_; }
    int32_t GetCurrentTileRow() const { return tileRow_; }
    // Tiled images only; values past the counts select the last tile.
    bool SelectTile(long column, long row);
    bool GetTileRect(long column, long row, GGeoRect<long>& rect) const;
    // Makes the image a tile grid of that many tiles of that size.
    void SetTileGrid(long columns, long rows, long tileWidth, long tileHeight);

    // ---- Pixels ----
    // Address of pixel (x, y); null outside. Inline: the rasteriser's spans
    // ask it once a span.
    uint8_t* GetPtr(long x, long y) const {
        if (data_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
        return data_ + static_cast<size_t>(StoredRow(y)) * rowBytes_ + static_cast<size_t>(x) * bytesPerPixel_;
    }
    // GetPtr for a pixel the caller has already cut to the image: the same
    // address without the range checks (a tick's many small copies and
    // fills ask it for pixels they have clipped); null without pixels.
    uint8_t* GetPtrInside(long x, long y) const {
        if (data_ == nullptr) return nullptr;
        return data_ + static_cast<size_t>(StoredRow(y)) * rowBytes_ + static_cast<size_t>(x) * bytesPerPixel_;
    }
    // Colour: the four bytes; grey: the byte in red, green and blue.
    bool GetPixel(long x, long y, GRGB& colour) const;
    // The first byte of the pixel; tiled images count from the current tile.
    bool GetAPixel(long x, long y, uint8_t& value) const;
    void SetPixel(long x, long y, const GRGB& colour, const GMode& mode);
    // Grey images: the grey pixel operation with the byte as source.
    void SetPixel(long x, long y, uint8_t value, const GMode& mode);

    // ---- Whole image ----
    // Mask 15 writes whole pixels, 1, 2, 4, 8 one channel of a colour
    // image; grey images take the red byte under mask 15 or 16.
    void Fill(const GRGB& colour, uint8_t channels = kChannelsAll);
    void ApplyColour(const GRGB& colour, const GMode& mode);
    // Takes over the source's geometry, pixels, tiles, clip, key colour,
    // blitter, name and fill mode; not its type word.
    void Copy(const GImage& source);
    // Back to an image without pixels.
    void Reset();
    static bool SameGeometry(const GImage& a, const GImage& b);
    static bool SameKind(const GImage& a, const GImage& b);
    double SumLuminance(const GGeoRect<long>& rect) const;
    long CountColours() const;

    // ---- Drawing ----
    // This image at its position (its current tile for a tile grid).
    bool DrawInto(const GRP<GImage>& destination);
    bool Blit(const GRP<GImage>& destination, long x, long y, long sx, long sy, long w, long h);
    const GRP<GBlitterBase>& GetBlitter() const { return blitter_; }

    // ---- Rows and columns by channel ----
    // Mask 1, 2, 4: one colour byte per pixel; 8: the first byte (alpha, or
    // the grey byte); 7: red, green and blue at buffer bytes 3k+1 .. 3k+3;
    // 15: whole 4-byte pixels; 16: every byte of a row span, or the first
    // byte of each pixel of a column span. The span is clipped to the image;
    // false for a missing buffer, a row or column outside, or another mask.
    bool GetChannelRow(long x, long y, void* buffer, long count, uint8_t mask) const;
    bool SetChannelRow(long x, long y, const void* buffer, long count, uint8_t mask);
    bool GetChannelColumn(long x, long y, void* buffer, long count, uint8_t mask) const;
    bool SetChannelColumn(long x, long y, const void* buffer, long count, uint8_t mask);
    bool GetRawRow(long x, long y, void* buffer, long count) const;
    bool GetRawColumn(long x, long y, void* buffer, long count) const;
    bool SetRawColumn(long x, long y, const void* buffer, long count);
    // Colour images: the source pixels blended into the row span.
    bool BlendRow(long x, long y, const GRGB* source, long count, const GMode& mode);
    bool BlendGrayRow(long x, long y, const uint8_t* source, long count, const GMode& mode);
    // Validates like BlendGrayRow and writes nothing, as it always has.
    bool BlendGrayColumn(long x, long y, const uint8_t* source, long count, const GMode& mode);

    // ---- Turns and mirrors, in place ----
    void Mirror();
    void Flip();
    // A half turn of a colour image whose rows carry no padding.
    void ReversePixels();
    // Keep: the image keeps its size (pixels turned outside it are lost);
    // otherwise a quarter turn swaps width and height.
    void Rotate90(bool keep);
    void Rotate180(bool keep);
    void Rotate270(bool keep);
    // Colour images: any angle in radians about a centre, with a small
    // neighbourhood filter; pixels from outside become the key colour at alpha 0.
    void RotateFree(const GGeoPoint<float>& centre, float angle, bool keep);
    // Exact quarter and half turns take the fast paths.
    void Rotate(const GGeoPoint<float>& centre, float angle, bool keep);
    void RotateAboutCentre(float angle, bool keep);

    // ---- Tone, in place on colour images ----
    // Red, green and blue of every pixel not of the key colour through the
    // table; alpha kept.
    void ApplyTable(const uint8_t* table);
    // One table per component, alpha included; key-coloured pixels kept.
    void ApplyTables(const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* alpha);
    void ApplyGamma(float gamma);
    void ApplyBias(float bias);
    void ApplyGain(float gain);
    void ApplyGainClamped(float gain);
    // Red, green and blue become the luma.
    void ToGray();
    // Alpha times the factor clamped to 0..1.
    void FadeAlpha(float factor);
    // A separable blur, columns then rows, of the channels chosen by the
    // mask: 7 colour, 15 all, 1, 2, 4, 8 one channel of a colour image;
    // 16 or 15 the bytes of a grey image.
    void GaussianBlur(float radius, uint8_t channels);

    // ---- Palettes ----
    // Colour images only: every pixel colour, made opaque, joins the palette.
    static bool AddToPalette(GPalette& palette, const GImage& image);
    // Colour images only: a grey image of palette indices.
    static GRP<GImage> Quantize(const GPalette& palette, const GImage& image);

    // ---- Loading by name and the image cache ----
    // The cached image of the name, else the resource record's PNG decoded
    // through the image load table and cached. Throws GResException for a
    // null name and for a name that is not found or does not decode.
    static GRP<GImage> Create(const char* name, long flag = 0);
    // The same with a known record; null when it does not decode.
    static GRP<GImage> CreateFromResource(const GResFormatImagePNG* record, long flag = 0);
    // A copy of the source turned by the hue shift, cached under the
    // source's name + "_" + suffix (the source's own name without suffix).
    static GRP<GImage> CreateVariant(const GRP<GImage>& source, int32_t hueShift, const char* suffix);
    static bool FindCached(const std::string& name, GRP<GImage>& out);
    static bool AddToCache(const GRP<GImage>& image);
    static bool HasCachedImage(const std::string& name);
    static bool HasCachedFile(const std::string& name);
    static bool RegisterCacheFile(const std::string& name, const GFileRef& file);
    static bool ReleaseCacheFileHold(const std::string& name);
    static void PurgeCache();
    // Identity load table, cache active, the user's image files registered.
    static void EnableCache();
    static void ShutdownCache();

    // ---- The drawable part: the fill that blends the image, its place ----
    void SetFillMode(const GMode& mode) { GIFill::SetMode(mode); }
    void SetFillModeType(uint32_t mode) { GIFill::SetModeType(mode); }
    void SetFillOpacity(uint8_t opacity) { GIFill::SetOpacity(opacity); }
    void SetFillChannels(uint8_t channels) { GIFill::SetChannels(channels); }
    const GRGB& GetFillColour() const { return GetFillColor(); }
    uint32_t GetDrawFlags() const { return GetFlags(); }
    // An image computes no bounds of its own, so its local bounds are read
    // without the update that would also work out the device bounds.
    const GGeoRect<float>& GetBounds() const { return LocalBounds(); }
    GGeoPoint<float> GetPosition() const { return {LocalBounds().left, LocalBounds().top}; }

    // ---- Stream record: the 'DRAW' record, then tag 'IMAG', version 5 ----
    void WriteRecord(GStream& stream) const;
    // Throws the conditional error for a damaged 'DRAW' record, for a wrong
    // tag or version and for geometry or a length the record cannot hold;
    // the image is left reset.
    void ReadRecord(GStream& stream);

protected:
    // Sets the geometry for a format and size, without pixels.
    void SetGeometry(int32_t format, long width, long height);
    void ClearGeometry();
    // The owned buffer is released; the pixel pointer cleared.
    void ReleaseBuffer();
    // Whether rows are stored bottom up; set while a platform handle exists.
    void SetRowsBottomUp(bool bottomUp) { bottomUp_ = bottomUp; }

private:
    long StoredRow(long y) const { return bottomUp_ ? height_ - 1 - y : y; }
    void FillAllChannels(const GRGB& colour);
    void CopyDrawablePart(const GImage& source);
    // Geometry and pixels of a turned image; the name and fill stay.
    void TakeTurned(const GImage& turned, bool keep);
    void DetectTileGrid();
    // Tells an active image cache, and puts the drawing attributes back to
    // their defaults while it is active.
    void OnReset();

    int32_t type_ = 0;
    int32_t format_ = kPixelFormatNone;
    int32_t tiling_ = kTilingPlain;
    int32_t bufferLength_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bytesPerPixel_ = 0;
    int32_t bitsPerPixel_ = 0;
    int32_t padding_ = 0;
    int32_t rowBytes_ = 0;
    uint8_t* data_ = nullptr;
    GGeoRect<long> clip_;
    GRGB keyColour_ = kImageKeyColour;
    int32_t tileColumn_ = 0;
    int32_t tileRow_ = 0;
    int32_t tileColumns_ = 0;
    int32_t tileRows_ = 0;
    int32_t tileWidth_ = 0;
    int32_t tileHeight_ = 0;
    GRP<GBlitterBase> blitter_;
    std::unique_ptr<uint8_t[]> ownedBuffer_;
    int32_t ownedLength_ = 0;
    bool bottomUp_ = false;

};

// Reverse an array in place.
void ReverseWords(uint32_t* words, long count);
void ReverseBytes(uint8_t* bytes, long count);

// While the image cache is active it learns of every image reset.
using GImageResetObserver = void (*)(GImage& image);
void GSetImageResetObserver(GImageResetObserver observer);

GStream& operator<<(GStream& stream, const GImage& image);
GStream& operator>>(GStream& stream, GImage& image);
