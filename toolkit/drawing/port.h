#pragma once
// The toolkit's drawing surface. It rasterises in software: lines (plain and
// anti-aliased), ellipses, rectangles, rounded rectangles, shaded frames,
// spans, gradient fills and aligned text all come down to single pixels, or
// rows of one colour, that the concrete port puts through its blend modes.
// Only the pixel and row primitives, image blits and system text are left to
// the concrete ports (one over an image, one over a platform drawing
// target). The port's current line, fill and text are its inherited
// attribute parts.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/drawable_port.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"

class GImage;
class GPort;
class GPlatformTarget;
struct GSpanRows;

// What the port needs of a font to draw text with it. The fonts implement
// it; a lookup hands out one held reference that ReleaseFont gives back.
class GPortFont {
public:
    virtual void ApplyTextColour(const GRGB& colour) = 0;
    virtual void ApplyTextSize(float size) = 0;
    virtual bool MeasureText(const std::string& text, float size, GGeoPoint<float>& extent) = 0;
    // Fonts of the operating system draw through the port's system text.
    virtual bool HasSystemHandle() const = 0;
    virtual void DrawText(GPort& port, const GGeoPoint<float>& origin, const std::string& text) = 0;
    virtual void ReleaseFont() = 0;

protected:
    ~GPortFont() = default;
};

// Finds a font by its identifier in the font cache; null when there is none.
using GPortFontLookup = GPortFont* (*)(long fontId);
void GSetPortFontLookup(GPortFontLookup lookup);
GPortFont* GLookUpPortFont(long fontId);

// Where GPort::DrawText puts the text in the font, size and alignment of
// `style` (rect, extent and text as DrawText takes them): the box the font
// measures, widened to whole pixels and a pixel all round. Text often
// reaches past the rectangle it is placed in, a descender below a short
// box; a view that redraws only its frame must redraw this too. Empty when
// DrawText would draw nothing.
GGeoRect<float> GTextArea(const GIText& style, const GGeoRect<float>& rect, const GGeoPoint<float>& extent,
                          const std::string& text);

class GPort : public GRefCounted, public GDrawablePort {
public:
    GPort();
    ~GPort() override = default;

    // A port drawing into the image (origin (0, 0), clip the whole image),
    // or one that puts finished images on a platform drawing target (origin
    // and clip from the rectangle). Null when the port cannot be made.
    static GRP<GPort> CreateForImage(const GRP<GImage>& image);
    static GRP<GPort> CreateForContext(GPlatformTarget* target, const GGeoRect<float>& rect);

    virtual GGeoPoint<float> GetOrigin() const { return origin_; }
    virtual void GetOrigin(long& x, long& y) const;
    virtual const GGeoRect<float>& GetClipRect() const { return clip_; }
    virtual const GGeoRect<float>& GetBounds() const { return bounds_; }

    // ---- What each concrete port supplies; coordinates are port
    // coordinates, to which the primitive adds the origin ----
    // The source rectangle (sx, sy, w, h) drawn with its corner at (x, y).
    virtual void DrawImage(GImage* image, long x, long y, long sx, long sy, long w, long h) = 0;
    // An image at its own position, scaled by factor where the port can.
    void DrawDrawable(GImage* image, float factor) override = 0;
    GPort* GetPort() override { return this; }
    virtual GRP<GImage> CopyImage(const GGeoRect<float>& rect) = 0;
    // Whether CopyImage has pixels to give for the area; a port that can
    // tell without copying them says so more cheaply.
    virtual bool CanCopyImage(const GGeoRect<float>& rect);
    void PutFillPixel(long x, long y, const GRGB* colour) override = 0;
    virtual void PutLinePixel(long x, long y, const GRGB* colour) = 0;
    // count pixels rightward from (x, y) in one colour through the fill or
    // line mode, exactly as that many pixel calls would put them. A port
    // with a faster way for the current mode does it and says true; on false
    // the caller puts the pixels one at a time, in its own order.
    virtual bool PutFillSpan(long, long, long, const GRGB&) { return false; }
    virtual bool PutLineSpan(long, long, long, const GRGB&) { return false; }
    // The same fill span on rows rows downward from (x, y), already clipped
    // by the caller; spares the per-row calls on tall, narrow fills.
    virtual bool PutFillRows(long, long, long, long, const GRGB&) { return false; }
    // The rows that this port's line (fill) spans go into in the current
    // mode and origin, for a caller that puts many spans and can spare a
    // call for each; what GPutSpanInRows puts there must be what the span
    // call would. False where the spans are refused or go elsewhere: a port
    // that changes its spans must change this alike.
    virtual bool GetSpanRows(bool /*line*/, GSpanRows&) const { return false; }
    // Whether every pixel put in this colour through the fill (line) mode
    // would stay exactly as it was, so that a caller may skip finding the
    // pixels at all. A port that cannot tell says false.
    virtual bool LeavesPixelsAlone(const GRGB&, bool /*line*/) const { return false; }
    virtual void DrawSystemText(long x, long y, const char* text) = 0;
    virtual GGeoPoint<float> GetSize() const = 0;

    virtual bool SetOrigin(const GGeoPoint<float>& point);
    virtual bool SetClipRect(const GGeoRect<float>& rect);
    virtual long Query() { return 0; }
    virtual void Clear(const GRGB& colour);
    virtual void FillHLine(long x0, long x1, long y);
    virtual void FillHLineGradient(long x0, long x1, long y);
    void DrawLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b, bool antialias) override;
    virtual void DrawLine(float x0, float y0, float x1, float y1, bool antialias);
    virtual void DrawEllipse(const GGeoPoint<float>& centre, long rx, long ry);
    virtual void FrameRect(const GGeoRect<float>& rect);
    virtual void FillRect(const GGeoRect<float>& rect);
    virtual void FrameRoundRect(const GGeoRect<float>& rect, float rx, float ry);
    virtual void FrameRectDarkLight(const GGeoRect<float>& rect);
    virtual void FrameRectLightDark(const GGeoRect<float>& rect);
    virtual void FrameRoundRectDarkLight(const GGeoRect<float>& rect, float rx, float ry);
    virtual void FrameRoundRectLightDark(const GGeoRect<float>& rect, float rx, float ry);
    virtual void DrawHLineDarkLight(long x0, long x1, long y);
    virtual void DrawHLineLightDark(long x0, long x1, long y);
    virtual void DrawText(const GGeoRect<float>& rect, const GGeoPoint<float>& extent, const std::string& text);

    void SetBounds(const GGeoRect<float>& bounds) { bounds_ = bounds; }
    // The magnitude of the argument.
    void SetScale(float scale);
    float GetScale() const { return scale_; }
    const GGeoPoint<float>& GetOffset() const { return offset_; }

protected:
    // Back to the state of a new port: default attributes, no offset,
    // origin, clip or bounds, the scale of 1.
    void ResetState();
    void SetOffset(const GGeoPoint<float>& offset) { offset_ = offset; }
    void SetOriginDirect(const GGeoPoint<float>& origin) { origin_ = origin; }
    void SetClipDirect(const GGeoRect<float>& clip) { clip_ = clip; }

private:
    friend class GPortSaver;

    void PlainLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b);
    void SmoothLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b);
    void PutOutlinePixel(long x, long y);
    bool FillPlainRows(const GGeoRect<long>& r);
    void QuarterArcs(const GGeoPoint<long>& centreTL, const GGeoPoint<long>& centreBR, long radius);
    void ShadedFrame(const GGeoRect<float>& rect, uint32_t firstMode, uint32_t secondMode, bool round, float rx,
                     float ry);
    void ShadedLine(long x0, long x1, long y, const GRGB& upper, const GRGB& lower);

    GGeoRect<float> bounds_;
    GGeoRect<float> clip_;
    GGeoPoint<float> origin_;
    GGeoPoint<float> offset_;
    float scale_ = 1.0f;
    bool gradientSpan_ = false;  // FillHLine takes its colours from the fill gradient
};

// Keeps a port's attributes, origin and offset and puts them back when it
// goes out of scope. A null port makes both ends do nothing.
class GPortSaver {
public:
    explicit GPortSaver(GPort* port);
    ~GPortSaver();
    GPortSaver(const GPortSaver&) = delete;
    GPortSaver& operator=(const GPortSaver&) = delete;

private:
    GPort* port_;
    GAttribute attributes_;
    GGeoPoint<float> origin_;
    GGeoPoint<float> offset_;
};

// The integer pixels inside a half-open clip rectangle, as in FillHLine:
// both edges of each axis included.
inline GGeoRect<long> GClipPixels(const GGeoRect<float>& clip) {
    return GGeoRect<long>(GCeilToLong(clip.left), GCeilToLong(clip.top), GCeilToLong(clip.right) - 1,
                          GCeilToLong(clip.bottom) - 1);
}

// The pixels a port's FillRect puts for the truncated rectangle r (both
// edges of each axis included), its origin at (ox, oy), inside the clip's
// pixels (GClipPixels): whole columns first..last and rows first..last in
// port pixels, false when none. Many rectangles in one clip share its
// pixels.
inline bool GFillRectPixels(const GGeoRect<long>& r, long ox, long oy, const GGeoRect<long>& clipPixels,
                            GGeoRect<long>& out) {
    const long x0 = std::min(r.left, r.right) + ox, x1 = std::max(r.left, r.right) + ox;
    out = GGeoRect<long>(std::max(x0, clipPixels.left), std::max(r.top + oy, clipPixels.top),
                         std::min(x1, clipPixels.right), std::min(r.bottom + oy, clipPixels.bottom));
    return out.left <= out.right && out.top <= out.bottom;
}

inline bool GFillRectPixels(const GGeoRect<long>& r, long ox, long oy, const GGeoRect<float>& clip,
                            GGeoRect<long>& out) {
    return GFillRectPixels(r, ox, oy, GClipPixels(clip), out);
}

// The two line tables, built once per process by the first port.
const int32_t* GLineSlopeTable();    // 32 entries
const int32_t* GLineProfileTable();  // 64 entries
