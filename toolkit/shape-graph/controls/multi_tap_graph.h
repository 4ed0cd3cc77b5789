#pragma once
// The multi-tap delay's tap graph: 26 taps (A to Z, index 0 to 25) stand as
// tap lines at their delay times over a time axis in milliseconds. The
// graph keeps the taps by index, follows the displayed tap, the feedback
// switch and the zoom values of the delay, marks taps that lie too close
// together to tell apart, draws the feedback and record bars, and turns
// presses on the ruler, drags below the graph and the Delete key into new,
// removed and moved taps.

#include <map>
#include <set>
#include <string>
#include <sys/time.h>
#include <vector>

#include "toolkit/shape-graph/controls/multi_tap_graph_base.h"
#include "toolkit/shape-graph/controls/multi_tap_line.h"

class ZUZGraphMultiTapDelay : public ZUZGraphMultiTapDelayBase, public GImageArrayMixin {
public:
    static constexpr long kTapCount = 26;
    // The delay's controllers whose changes the editor passes on.
    static constexpr long kControllerTapRecord = 1, kControllerLastTap = 2, kControllerTapParam = 11;
    static constexpr long kOverviewToolId = 1;
    static constexpr long kFeedbackPointId = 26;
    static constexpr long kValueSelectedTaps = 211;
    static constexpr long kValueDisplayedTap = 212;
    static constexpr long kValueFeedbackTap = 213;
    static constexpr long kValueScrollLeft = 216;
    static constexpr long kValueAutoZoom = 218;
    static constexpr long kValueTapsToCopy = 219;
    static constexpr long kValueTapsToPaste = 220;
    static constexpr long kPartFeedbackBar = 257;
    static constexpr long kPartFreeRuler = 258;
    static constexpr long kPartChild = 0x10000;
    static constexpr long kModeTapCreate = 1;
    static constexpr long kModeAdjustLeft = -1;
    static constexpr long kKeyDelete = 127;
    static constexpr long kRecordFillStyle = 2;
    static constexpr long kRubberLineStyle = 4;
    static constexpr long kOverlapLineStyle = 5;
    static constexpr float kOverlapDistancePx = 10.0f;
    static constexpr double kDeleteRepeatSeconds = 2.0;
    static constexpr long kCursorPencil = 0, kCursorMarquee = 1, kCursorPencilPlus = 2, kCursorEraser = 3;

    // Rectangles in the graph's pixel frame.
    struct TGeometry {
        GGeoRect<float> feedbackStrip, tapArea, rulerStrip, overlapStrip, leftLabel, rightLabel;
        float tearOffDistance = 20.0f;
        float copyThreshold = 10.0f;
    };
    struct THelpLine {
        ZUZPxPoint from, to;
        long part = 0;
    };
    // Times in ms of one group of taps that lie too close together.
    struct TOverlap {
        double start = 0, end = 0;
        bool operator==(const TOverlap&) const = default;
        bool operator<(const TOverlap& other) const {
            return start != other.start ? start < other.start : end < other.end;
        }
    };
    using TapMap = std::map<long, GRP<ZUZShLineMultiTapDelay>>;

    ZUZGraphMultiTapDelay(GView* parent, long id, const Rect& frame, const std::string& name);
    ~ZUZGraphMultiTapDelay() override;

    const TGeometry& GetGeometry() const { return geometry_; }
    void SetGeometry(const TGeometry& geometry) { geometry_ = geometry; }

    // Taps by index.
    bool AddTap(long index, const GRP<ZUZShLineMultiTapDelay>& tap);
    GRP<ZUZShLineMultiTapDelay> GetTap(long index) const;
    long GetTapIndex(const ZUZObject* shape) const;
    bool IsTapHotSpot(const ZUZHotSpot& hit) const;
    long CountVisibleTaps() const;
    // The lowest index of a tap not in use, -1 when all are.
    long FindFreeTap() const;
    // The displayed tap's index, -1 for none.
    long GetDisplayedTap() const;
    GGeoRect<float> SelectTap(long index, bool fromOutside);
    bool SetRecordTime(double ms);
    double GetRecordTime() const { return recordTimeMs_; }
    void MarkSelectedTaps();
    bool AddHelpLine(const ZUZPxPoint& from, const ZUZPxPoint& to, long part);
    bool ClearHelpLines();
    const std::vector<THelpLine*>& GetHelpLines() const { return helpLines_; }
    GRP<ZUZTool> GetGridTool() const;
    bool PushManualWindow();
    long GetManualLeft() const { return manualLeft_; }
    bool DisableFeedbackIfNoTaps();
    GGeoRect<float> UpdateOverlaps();
    const std::set<TOverlap>& GetOverlaps() const { return overlaps_; }
    bool HasOverlaps() const { return overlapsPresent_; }
    bool AutoZoom();
    bool KeepTapInView(const ZUZObject& shape);
    GGeoRect<float> MoveTapToPixel(ZUZShLineMultiTapDelay& tap, const ZUZPxPoint& pixel);
    // A tap line became used or unused.
    void OnTapShapeChanged(const ZUZShLineMultiTapDelay& tap);
    // After an edit that held the displayed tap in view.
    void RefreshAfterEditing();
    bool IsSelectionFromOutside() const { return selectionFromOutside_; }
    // Tap recording placed taps or ended, or the graph came to the front:
    // its marks and its overview follow. True when the graph took it.
    bool HandleControllerEvent(long index);

    // Zooming through the overview keeps the point in the middle of the
    // window where it is; scrolling through it carries that point along.
    bool OnZUZToolActionBegin(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) override;
    bool OnZUZToolAction(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) override;
    const ZUZCoPointXY& GetPanAnchor() const { return panAnchor_; }

    // Drawing and the drag image.
    static std::string FormatTimeLabel(double ms, bool rightEdge);
    bool DrawFront(GPort& port, const GGeoRect<float>& rect) override;
    // Around the graph's own pass over its taps: the stems take the graph's
    // stem style then, their own one in the overview.
    bool DrawBody(GPort& port, const GGeoRect<float>& rect) override;
    bool DrawOverChildren(GPort& port, const GGeoRect<float>& rect) override;
    // The selected taps' pixels turned grey: (299 R + 587 G + 114 B) / 1000.
    static void ConvertToGrey(GImage& image);
    GGeoRect<float> BuildDragImage(const ZUZPxPoint& mouse);
    GGeoRect<float> ShowDragImage(bool show);
    bool IsDragImageShown() const { return dragImageShown_; }
    const GRP<GImage>& GetTapDragImage() const { return tapDragImage_; }
    const TapMap& GetDraggedTaps() const { return draggedTaps_; }
    bool SetCursorForHotSpot(const GControl::GHotSpot& hit, bool pressed);
    std::string GetHotSpotText() const;
    bool PlaceTapToolTip(double ms);
    const ZUZPxPoint& GetToolTipPosition() const { return toolTipPosition_; }

    // Editing.
    GHotSpot HitTestHotSpot(const Point& local) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    bool HandleKeyDown(const GKeyDownEvent& event) override;
    bool HandleModifiers(const GModifier& modifiers) override;
    // A press while the overview is being dragged tells the overview first.
    bool HandleMouseDown(const GMouseDownEvent& event) override;
    GGeoRect<float> SetOverviewToolInFront(bool front);
    GGeoRect<float> CopySelectedTaps();
    bool FindLineTarget(const ZUZCoPointXY& a, const ZUZCoPointXY& b);
    void ApplyLineToTaps(const ZUZCoPointXY& a, const ZUZCoPointXY& b);
    GGeoRect<float> DropDraggedTaps(bool removed);
    long TapIndexAt(const Point& local);
    long GetLineTarget() const { return lineTarget_; }
    bool IsLineArmed() const { return lineArmed_; }
    const std::multimap<double, GRP<ZUZShLineMultiTapDelay>>& GetCopies() const { return copies_; }

    bool OnZUZChildMoved(const GRP<ZUZObject>& child) override;
    // An editor opened on a delay without taps shows no feedback.
    void HandleVisibilityChanged(bool shown) override;
    bool InvalidatePxRect(const GGeoRect<float>& rect, long level) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    void OnDisplayedTapChanged();
    // The overview of this graph, on a part whose drag zooms the window.
    bool IsOverviewZoomPart(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) const;
    // Empty space on the ruler strip while a tap is free: a press creates one.
    bool IsFreeRulerSpot(const GHotSpot& hit, const Point& local) const;
    // The mouse relative to the press, in local pixels.
    Point Mouse() const;
    bool MouseValue(ZUZCoPointXY& point) const;
    bool IsBelowTearOff() const;
    void Redraw(const GGeoRect<float>& area);
    GGeoRect<float> DeselectAllTaps();
    void DrawFeedbackBar(GPort& port, const ZUZCoordSystem& system);
    void DrawRecordBar(GPort& port, const ZUZCoordSystem& system);
    void DrawOverlapMarks(GPort& port, const ZUZCoordSystem& system);
    void DrawHelpLines(GPort& port);
    void DrawRubberLine(GPort& port, const ZUZCoordSystem& system);
    void DrawTimeLabels(GPort& port, const ZUZCoordSystem& system);
    // The control's tree inside bounds, turned grey.
    GRP<GImage> RenderTaps(const GGeoRect<float>& bounds);
    void StampRemovalTime();
    double SecondsSinceRemoval() const;

    TGeometry geometry_;
    bool overlapsPresent_ = false;
    double recordTimeMs_ = 0;
    TapMap taps_;
    TapMap draggedTaps_;
    std::multimap<double, GRP<ZUZShLineMultiTapDelay>> copies_;
    std::set<TOverlap> overlaps_;
    ZUZCoPointXY panAnchor_;
    ZUZPxPoint panAnchorPixel_;
    // The window's left edge when the overview drag began.
    double panOrigin_ = 0;
    ZUZCoPointXY lineAnchor_;
    bool lineArmed_ = false;
    long lineTarget_ = 0;
    Point lastMouse_;
    Point pressPoint_;
    long manualLeft_ = 0;
    GModifier modifiers_;
    bool overlapUpdatePending_ = false;
    GRP<GImage> tapDragImage_;
    ZUZPxPoint grabOffset_;
    bool dragImageShown_ = false;
    std::vector<THelpLine*> helpLines_;
    timeval lastRemoval_{};
    bool selectionFromOutside_ = true;
    ZUZPxPoint toolTipPosition_;
};
