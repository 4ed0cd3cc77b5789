#pragma once
// An envelope editor that shows its envelope as a row of numbered points.
// Above each point sits its number, below it the point image, and between
// it and the previous point a segment box with a value text and a unit
// text. Two markers can sit on two points, and the band between them shows
// which way the marked stretch runs. The control only edits six integers:
//
//   value 0  the selected point (the layout keeps it within the points)
//   value 1  the point of the first marker (-1 none)
//   value 2  the point of the second marker (-1 none)
//   value 3  drag parameter A: a segment box dragged up or down
//   value 4  drag parameter B: the same drag with Control held
//   value 5  marker mode 0..3: which markers, band and arrows are shown
//
// Inserting and deleting points is the owner's business: a Shift-click
// into a gap asks for a point there (sub id 300, the left point's index
// and the click's fraction of the gap as float bits), a Control-click on a
// point asks for its removal (sub id 400). The owner fills the points, their
// texts and the value ranges; the control computes no envelope data.
//
// Images: 0 the point image (tile column 0 normal, 2 selected), 1 and 2
// the markers, 3 the band between them.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/drawing/attributes.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GKV7VEnvelope : public GControl, public GImageArrayMixin {
public:
    struct VEPoint {
        float x = 0;   // left edge of the point's column, set by the layout
        float y = 29;  // top of the point image; the owner may move it
        GGeoRect<float> box;  // the segment box before the point; none on the first
        std::string valueText = "3333";
        std::string unitText = "ms";
        bool active = false;  // lit while a press holds it
    };

    enum GValueId : long {
        kSelectedPoint = 0,
        kFirstMarker = 1,
        kSecondMarker = 2,
        kDragA = 3,
        kDragB = 4,
        kMarkerMode = 5,
    };
    enum GRequest : long { kInsertRequest = 300, kDeleteRequest = 400 };
    enum GImageId : long { kPointImage = 0, kFirstMarkerImage = 1, kSecondMarkerImage = 2, kBandImage = 3 };
    static constexpr long kNoMarker = -1;
    // Hot-spot parts by point index i: 1 + i the point, 101 + i its first
    // marker strip, 201 + i its second marker strip, 301 + i the gap after
    // it, 501 + i its segment box.
    static constexpr long kPointPart = 1;
    static constexpr long kFirstMarkerPart = 101;
    static constexpr long kSecondMarkerPart = 201;
    static constexpr long kGapPart = 301;
    static constexpr long kBoxPart = 501;
    // The colours of a selected or pressed point's texts and of the band's
    // decoration.
    static constexpr GRGB kHighlightColour{255, 255, 214, 64};
    static constexpr GRGB kDecorationColour{255, 236, 236, 236};

    GKV7VEnvelope(GView* parent, const TInfo& info, long senderId);
    GKV7VEnvelope(GView* parent, long id, const Rect& frame, long senderId);
    ~GKV7VEnvelope() override;

    // Inserts before index (index == count appends) and lays the points out
    // again. False for a null point or an index outside 0..count; the
    // refused point is freed and the envelope stays as it was.
    bool InsertPoint(std::unique_ptr<VEPoint> point, long index);
    bool AddPoint(std::unique_ptr<VEPoint> point);
    // Nothing for an index out of range.
    void RemovePoint(long index);
    bool RemovePoint(const VEPoint* point);
    // The owner writes texts and y through it, then invalidates the control.
    // Null out of range.
    VEPoint* GetPoint(long index);
    long GetPointCount() const { return static_cast<long>(points_.size()); }
    void ArrangePoints();

    GIText& TextInfo() { return textInfo_; }
    // Where the last press into a gap fell: 0 at the left point, 1 at the right.
    float GetInsertFraction() const { return insertFraction_; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;
    // A hover asks the hit test what lies under the pointer; only a press
    // may light points.
    bool HandleMouseMoved(const Point& point, long kind) override;

private:
    // Point image width: one tile of a multi-image, 0 without the image.
    float PointImageWidth() const;
    void TakeDragStarts();
    bool ClearActive();
    void TrackSegmentBox(long index);
    void SendRequest(long request, long pointIndex, uint32_t valueWord);
    // Drawing, on the canvas.
    void DrawPoint(GPort& canvasPort, const GRP<GImage>& canvas, long index);
    void DrawMarkers(const GRP<GImage>& canvas);
    void DrawBand(GPort& canvasPort, const GRP<GImage>& canvas, long mode, float x1, float x2, bool distinct);
    bool IsMarkerValid(long marker, long imageId) const;

    GIText textInfo_;
    std::vector<std::unique_ptr<VEPoint>> points_;
    float insertFraction_ = 0;
    long dragStartA_ = 0;
    long dragStartB_ = 0;
};
