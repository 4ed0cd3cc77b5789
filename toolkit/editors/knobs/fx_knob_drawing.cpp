// How a knob looks, composed on a copy of what lies under it: the lit part
// of the value arc, then the thumb in its tile; the copy then goes to the
// port in one go, so the screen never shows half a knob.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "toolkit/drawing/image_port.h"
#include "toolkit/drawing/port.h"
#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/editors/knobs/arc_mask.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/thumb_tile.h"
#include "toolkit/images/blitter.h"
#include "toolkit/images/image_opacity.h"
#include "toolkit/images/source_over_row.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/knob_angles.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/controls/ring_mask.h"  // GKnobLitArc

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);
constexpr int32_t kPieSegments = 7;

// An opaque picture in plain source over is copied rather than blended
// (GIsPlainSourceOver). Only for an image port, whose drawing is the blit.
// A canvas known to be opaque is not read again to find out. A port that
// does not scale takes only the part of the canvas inside its clip: a drag
// step composes only that part, and the port keeps the rest as it is.
void DrawCanvas(GPort* port, const GRP<GImage>& canvas, bool knownOpaque, bool clipKnown) {
    const GMode mode = canvas->GetFillMode();
    const bool imagePort = dynamic_cast<GImagePort*>(port) != nullptr;
    const bool copies = imagePort && GIsPlainSourceOver(mode) && (knownOpaque || GImageIsOpaque(*canvas));
    if (copies) canvas->SetFillMode(GMode(kModeSrc, 255));
    if (imagePort && clipKnown) GDrawImageInClip(port, canvas.Get());
    else GControlDrawCanvas(port, canvas);
    if (copies) canvas->SetFillMode(mode);
}

bool SamePixels(const GImage& a, const GImage& b) {
    const size_t rowBytes = static_cast<size_t>(a.GetWidth()) * sizeof(GRGB);
    for (long y = 0; y < a.GetHeight(); ++y) {
        const uint8_t *p = a.GetPtr(0, y), *q = b.GetPtr(0, y);
        if (p == nullptr || q == nullptr || std::memcmp(p, q, rowBytes) != 0) return false;
    }
    return true;
}

}  // namespace

bool GFXKnob::DrawArcAndThumb(const GRP<GImage>& canvas, float thumbTile) {
    if (PeekImage(kArcImage)) {
        if (IsFullCircle(0)) {
            DrawImage(canvas, {0, 0}, kArcImage);
        } else {
            float litFrom = 0, litTo = 0;
            // An aux point on the value lights nothing.
            if (GKnobLitArc(*this, litFrom, litTo)) {
                SetImageMode(kArcImage, kOver);
                if (DrawLitArcDirectly(*canvas, 0, 0, litFrom, litTo)) return DrawThumb(canvas, thumbTile);
                GRP<GImage> arc = TakeArcCopy();
                if (!DrawImageInto(arc, kArcImage) || !arc) return false;
                // Without a port on the copy the arc is left out; the thumb
                // still shows.
                if (GFXHideArcPie(arc, GetCenter(0), litTo, litFrom, GetDirection(0), kPieSegments)) {
                    arc->SetFillMode(GMode());
                    arc->SetPosition({0, 0});
                    arc->DrawInto(canvas);
                }
            }
        }
    }
    return DrawThumb(canvas, thumbTile);
}

bool GFXKnob::DrawThumb(const GRP<GImage>& canvas, float thumbTile) {
    DrawThumbTile(canvas, thumbTile, 0, 0);
    DrawPointerLine(canvas);
    return true;
}

void GFXKnob::DrawThumbTile(const GRP<GImage>& target, float thumbTile, long dx, long dy) {
    SetImageMode(kThumbImage, kOver);
    const Point at = GetThumbPos(0), offset = GetThumbOffset(0);
    const long column = GFXThumbColumn(PeekImage(kThumbImage), thumbTile);
    // The blit puts the tile at the whole pixel of its corner: that pixel,
    // moved by whole pixels, is where it lands on a canvas at the knob's
    // corner too.
    const Point corner(static_cast<float>(GWholePixel(at.x - offset.x) + dx),
                       static_cast<float>(GWholePixel(at.y - offset.y) + dy));
    DrawImageFrame(target, corner, kThumbImage, column, 0);
}

bool GFXKnob::DrawLitArcDirectly(GImage& target, long dx, long dy, float litFrom, float litTo) {
    // Borrowed: the table keeps the picture through the drawing.
    const GImage* arc = PeekImage(kArcImage);
    // Only plain colour pixels that the toolkit's own blitter would draw:
    // any other picture takes the copy, as before.
    if (!arc || arc->GetFormat() != kPixelFormatARGB || target.GetFormat() != kPixelFormatARGB ||
        arc->GetTilingKind() != kTilingPlain || arc->GetData() == nullptr || target.GetData() == nullptr ||
        dynamic_cast<GBlitter*>(arc->GetBlitter().Get()) == nullptr)
        return false;
    const long width = arc->GetWidth(), height = arc->GetHeight();
    // The copy goes onto the target with its corner at (dx, dy), within the
    // target's clip: the part of the copy that lands there.
    const GGeoRect<long>& clip = target.GetClip();
    GGeoRect<long> area;
    if (!GGeoRect<long>::Intersect(area, GGeoRect<long>(0, 0, width, height),
                                   GGeoRect<long>(clip.left - dx, clip.top - dy, clip.right - dx, clip.bottom - dy)) ||
        !GGeoRect<long>::Intersect(area, area,
                                   GGeoRect<long>(-dx, -dy, target.GetWidth() - dx, target.GetHeight() - dy)))
        return true;
    // Rows below the part drawn need no runs.
    if (!GFXArcPieRuns(width, height, GetCenter(0), litTo, litFrom, GetDirection(0), kPieSegments, hiddenRuns_,
                       area.bottom))
        return false;
    if (!preparedArc_.Prepare(*arc, std::exchange(arcSameInRedraw_, false)) || preparedArc_.Width() != width)
        return false;
    // Most rows are hidden from somewhere in the part to its right end or
    // beyond: the parts left empty are not drawn at all.
    auto run = hiddenRuns_.cbegin();
    for (long y = area.top; y < area.bottom; ++y) {
        while (run != hiddenRuns_.cend() && run->y < y) ++run;
        long from = area.left;
        for (; run != hiddenRuns_.cend() && run->y == y; ++run) {
            const long to = std::min(run->x, area.right);
            if (from < to) preparedArc_.DrawRowPart(target, y, from, to, dx, dy);
            from = std::max(from, run->end);
        }
        if (from < area.right) preparedArc_.DrawRowPart(target, y, from, area.right, dx, dy);
    }
    return true;
}

// A drag step that draws part of the knob copies only that part of the
// background: the rest of the canvas is never shown.
GRP<GImage> GFXKnob::TakeCanvas(const GGeoRect<long>& clip) {
    const GRP<GImage>& background = GetBackgroundImage();
    if (!background) return {};
    const bool whole = clip.left <= 0 && clip.top <= 0 && clip.right >= background->GetWidth() &&
                       clip.bottom >= background->GetHeight();
    if (canvas_ && canvas_->GetRefCount() == 1 && canvas_->GetData() != nullptr && background->GetData() != nullptr &&
        GImage::SameGeometry(*canvas_, *background) && canvas_->GetFormat() == kPixelFormatARGB) {
        if (whole) {
            canvas_->Copy(*background);
            return canvas_;
        }
        // Cut to the part first: the copy keeps within the canvas's clip.
        canvas_->ClipToImage(clip);
        if (!GBlitter::CopyRect(canvas_.Get(), background.Get(), clip.left, clip.top, clip.left, clip.top,
                                clip.Width(), clip.Height()))
            canvas_->Copy(*background);
    } else {
        canvas_ = CreateBackgroundImage();
    }
    if (canvas_ && !whole) canvas_->ClipToImage(clip);
    return canvas_;
}

GRP<GImage> GFXKnob::TakeArcCopy() {
    const GRP<GImage> picture = GetImage(kArcImage);
    // Only colour pixels are cut in place: other copies go through a port.
    if (!picture || picture->GetFormat() != kPixelFormatARGB) return {};
    // A copy still held elsewhere, or of another size, is not reused.
    if (!arcCopy_ || arcCopy_->GetRefCount() != 1 || arcCopy_->GetWidth() != picture->GetWidth() ||
        arcCopy_->GetHeight() != picture->GetHeight() || arcCopy_->GetData() == nullptr) {
        arcCopy_ = GImage::CreateLike(picture);
        return arcCopy_;
    }
    // The arc is blended over it: it must be as transparent as a new one.
    std::memset(arcCopy_->GetData(), 0, static_cast<size_t>(arcCopy_->GetBufferLength()));
    arcCopy_->ClipToImage(GGeoRect<long>(0, 0, arcCopy_->GetWidth(), arcCopy_->GetHeight()));
    return arcCopy_;
}

// Drawn over the thumb, so a pointer line always shows where the knob points.
void GFXKnob::DrawPointerLine(const GRP<GImage>& canvas) {
    GILine style = GetLineInfoConst(0, GControlHotSpotState(*this));
    if (style.GetLineWidth() <= 0) return;
    const float length = GetRadius2(0) > 0 ? GetRadius2(0) : GetRadius(0);
    if (length <= 0) return;
    style.SetColor(GControlDimmedColour(*this, style.GetLineColor()));
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    const Point centre = GetCenter(0);
    GPath line;
    line.AddMoveTo(centre);
    line.AddLineTo(GPointAtAngle(centre, length, GetValueAngle(0)));
    line.GILine::Assign(style);
    line.GIFill::SetNoFill();
    line.Draw(port);
}

// Source over never lowers a pixel's alpha, so a canvas that began as a
// copy of an opaque background is still opaque once the arc, the thumb and
// a pointer line are drawn over it in source over. A whole turn's arc is
// drawn in its own mode, and so is left to the reading of the canvas.
bool GFXKnob::CanvasStaysOpaque() {
    if (!IsTracking() || (PeekImage(kArcImage) && IsFullCircle(0))) return false;
    const GILine style = GetLineInfoConst(0, GControlHotSpotState(*this));
    if (style.GetLineWidth() > 0 && style.GetLineMode().mode != kModeSrcOver) return false;
    const GRP<GImage>& background = GetBackgroundImage();
    if (!background) return false;
    if (opacityReadFrom_.Get() != background.Get()) {
        opacityReadFrom_ = background;
        backgroundOpaque_ = GImageIsOpaque(*background);
    }
    return backgroundOpaque_;
}

bool GFXKnob::KeptBackgroundIsCanvasBackground() {
    const GRP<GImage>& kept = GetKeptBackground();
    const GRP<GImage>& background = GetBackgroundImage();
    if (!kept || !background) return false;
    if (keptComparedFrom_.Get() != kept.Get() || keptComparedTo_.Get() != background.Get()) {
        keptComparedFrom_ = kept;
        keptComparedTo_ = background;
        keptIsBackground_ = GImage::SameGeometry(*kept, *background) && kept->GetFormat() == kPixelFormatARGB &&
                            background->GetFormat() == kPixelFormatARGB && SamePixels(*kept, *background);
    }
    return keptIsBackground_;
}

// The canvas begins as the background, the arc and the thumb go over it in
// source over and the opaque result replaces the port's pixels in the
// clip; drawn straight over the same background in the port's image, the
// arc and the thumb give those pixels. Only without a pointer line: a line
// drawn at another origin may round otherwise.
bool GFXKnob::DrawOntoKeptBackground(GPort* port, const GGeoRect<long>& clip) {
    if (!IsDrawingOverKeptBackground() || clip.IsEmpty() || !CanvasStaysOpaque() ||
        GetLineInfoConst(0, GControlHotSpotState(*this)).GetLineWidth() > 0 || !KeptBackgroundIsCanvasBackground())
        return false;
    const auto* imagePort = dynamic_cast<GImagePort*>(port);
    if (imagePort == nullptr) return false;
    const GRP<GImage>& screen = imagePort->GetImage();
    const GGeoPoint<float> origin = port->GetOrigin();
    const long dx = static_cast<long>(origin.x), dy = static_cast<long>(origin.y);
    if (!screen || screen->GetFormat() != kPixelFormatARGB || screen->GetData() == nullptr ||
        static_cast<float>(dx) != origin.x || static_cast<float>(dy) != origin.y)
        return false;
    // The image's clip is the part drawn while the knob draws onto it.
    const GGeoRect<long> kept = screen->GetClip();
    struct ClipRestorer {
        GImage& image;
        GGeoRect<long> clip;
        ~ClipRestorer() { image.ClipToImage(clip); }
    } restorer{*screen, kept};
    GGeoRect<long> part;
    if (!GGeoRect<long>::Intersect(part, GGeoRect<long>(clip.left + dx, clip.top + dy, clip.right + dx, clip.bottom + dy),
                                   kept))
        return true;
    screen->ClipToImage(part);
    float litFrom = 0, litTo = 0;
    // An aux point on the value lights nothing.
    if (PeekImage(kArcImage) && GKnobLitArc(*this, litFrom, litTo)) {
        SetImageMode(kArcImage, kOver);
        if (!DrawLitArcDirectly(*screen, dx, dy, litFrom, litTo)) return false;
    }
    DrawThumbTile(screen, AngleTile(), dx, dy);
    return true;
}

bool GFXKnob::RenderToImage() {
    EndPressDrawing();
    return GSliderRadial::RenderToImage();
}

void GFXKnob::EndPressDrawing() {
    opacityReadFrom_.Reset();
    keptComparedFrom_.Reset();
    keptComparedTo_.Reset();
    shownKnown_ = askedKnown_ = false;
}

void GFXKnob::Draw(GPort* port) {
    bool clipKnown = false;
    const GGeoRect<long> clip = LocalClip(port, clipKnown);
    if (clipKnown && DrawOntoKeptBackground(port, clip)) {
        NoteShownLook(clip);
        return;
    }
    GRP<GImage> canvas = TakeCanvas(clip);
    if (canvas && DrawArcAndThumb(canvas, AngleTile())) {
        DrawCanvas(port, canvas, CanvasStaysOpaque(), clipKnown);
        if (clipKnown) NoteShownLook(clip);
        else shownKnown_ = askedKnown_ = false;
    } else {
        shownKnown_ = askedKnown_ = false;
    }
    // Outside a press no next step follows soon: the canvas is not worth
    // its memory. The prepared arc stays, as the arc copy did, so that a
    // knob moved by automation allocates nothing either.
    if (!IsTracking()) {
        canvas_.Reset();
        EndPressDrawing();
    }
}
