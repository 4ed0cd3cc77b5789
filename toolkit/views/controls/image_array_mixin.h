#pragma once
// The image table that image-drawn controls carry beside their control
// base: images by id, each with the row it shows, the blend mode it is
// drawn with and an offset and colour the widget keeps for it. Controls
// draw from it a whole image, one tile of a multi-image (chosen by column
// and row or by a normalised position), a panel of any size assembled from
// a 3x3, 3x1 or 1x3 tile set, and ask it whether a point hits an opaque
// pixel.
//
// Images are shared with the image cache and other tables; the table draws
// them where it is asked to and leaves them at that place. An id without an
// entry answers a null image and draws nothing.

#include <map>
#include <string>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/images/image.h"

class GPort;

class GImageArrayMixin {
public:
    // A pixel at least this opaque is part of the control.
    static constexpr uint8_t kHitAlpha = 192;
    // The filter a table rescales with (Mitchell).
    static constexpr unsigned kScaleFilter = 6;

    // One image of the table; a copy shares the images.
    struct TType {
        long frame = 0;
        GMode mode;
        GRGB colour{255, 255, 0, 0};
        GGeoPoint<float> offset;
        std::string name;
        bool colourSet = false;
        GRP<GImage> image;
        GRP<GImage> unscaledImage;  // kept by the first ScaleImages
    };

    GImageArrayMixin() = default;
    virtual ~GImageArrayMixin() = default;

    // ---- Filling the table; each replaces a whole entry already under the id ----
    virtual void SetImage(long id, const GRP<GImage>& image, long frame);
    // Nothing is stored when the record does not decode.
    virtual void SetImageFromResource(long id, const GResFormatImagePNG* record, long frame, bool flag);
    // Throws GResException for a name that is not found; the table is unchanged then.
    virtual void SetImageByName(long id, const char* name, long frame, bool flag);
    virtual void RemoveImage(long id);

    // ---- Setters; an id without an entry is ignored ----
    virtual void SetImageFrame(long id, long frame);
    virtual void SetImageColor(long id, const GRGB& colour);
    virtual void SetImageOffset(long id, const GGeoPoint<float>& offset);
    virtual GGeoPoint<float> GetImageOffset(long id) const;
    virtual void ClearImageColor(long id);
    virtual void SetImageMode(long id, const GMode& mode);
    // The entry takes a recoloured copy, cached under the image's name, "_"
    // and the tag, and that name.
    virtual void RecolorImage(long id, long hue, const char* tag);

    // ---- Reading ----
    // The image held, or null. A copy of the reference: assigning to it
    // never changes the table.
    GRP<GImage> GetImage(long id) const;
    GRP<GImage> GetImageOrNull(long id) const { return GetImage(id); }
    // The image held, or null, without taking a reference: for a caller
    // that uses it only while the table keeps it, such as during one drawing.
    GImage* PeekImage(long id) const;
    // -1 when the id has no entry.
    long GetImageFrame(long id) const;
    // The colour kept for the id, and whether one was set.
    bool GetImageColor(long id, GRGB& colour) const;
    bool HasImage(long id) const { return Find(id) != nullptr; }

    // ---- Drawing into an image; false when the id has no image ----
    // A multi-image draws its currently selected tile.
    bool DrawImage(const GRP<GImage>& target, const GGeoPoint<float>& point, long id);
    // False when a multi-image cannot select the tile.
    bool DrawImageFrame(const GRP<GImage>& target, const GGeoPoint<float>& point, long id, long column, long row);
    // Column columns x u and row rows x v, truncated.
    bool DrawImageFrameNorm(const GRP<GImage>& target, const GGeoPoint<float>& point, long id, float u, float v);
    // An empty target becomes a blank image of the source's size and kind.
    bool DrawImageInto(GRP<GImage>& target, long id);
    // An empty target becomes a blank image of the tile's size.
    bool ExtractTile(GRP<GImage>& target, long id, long column, long row);

    // ---- Drawing into a port ----
    // A multi-image draws tile (0, frame).
    bool DrawImageInPort(GPort* port, const GGeoPoint<float>& point, long id);
    bool DrawImageFrameInPort(GPort* port, const GGeoPoint<float>& point, long id, long column, long row);
    // Column and row rounded: floor(columns x u + 0.5).
    bool DrawImageFrameNormInPort(GPort* port, const GGeoPoint<float>& point, long id, float u, float v);
    // A width x height panel filled from the image's tiles (see the source),
    // drawn at (x, y). False for a tile set that is neither 3 nor 1 wide
    // and high, and for an empty size.
    bool DrawImagePanel(GPort* port, long id, long x, long y, long width, long height);
    bool DrawImagePanel(GPort* port, long id, float x, float y, float width, float height);

    // ---- Hit tests in the image's own coordinates ----
    bool HitTest(const GGeoPoint<float>& point, long id, long column, long row) const;
    bool HitTestNorm(const GGeoPoint<float>& point, long id, float u, float v) const;

    // Every image rescaled from the cached original of its name, so that
    // factors never compound; images whose name is not cached stay.
    void ScaleImages(float factor);

private:
    TType* Find(long id);
    const TType* Find(long id) const;
    // The entry's image with the entry's blend mode, placed at the point;
    // null when there is none.
    GRP<GImage> PrepareImage(long id, const GGeoPoint<float>& point);
    void StoreImage(long id, const GRP<GImage>& image, long frame);

    std::map<long, TType> images_;
};
