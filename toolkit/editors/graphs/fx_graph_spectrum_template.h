#pragma once
// The spectrum display of the spectrum-matching EQ: a layered graph that
// draws the analyzer, template, current-material and filter curves of
// every channel and the hand-made modification band over a frequency and
// level grid, with the curtains of the fade-extremes range. It knows
// nothing of the DSP: what it changes goes out through its 15 bound
// values, what it shows comes in from the editor (curves, grid lines and
// labels, which layers are shown).
//
// The mouse:
//   on a scale      drags the level scale: Modify Gain Offset while the
//                   filter is shown (the right scale only while the
//                   analyzer is hidden), Analyzer Top otherwise
//   in the plot     with the filter shown, a drag shapes a modification
//                   band: sideways the frequency, up and down the gain, with
//                   Shift the width; Option snaps the gain back to 0 dB
//   Option-click    toggles Use Modify
//   curtain edges   drag the fade-extremes frequencies
// Every press raises Mouse Button to its maximum and lowers it at the end.

#include <string>

#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/value_mapper.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/drawing/grid.h"

// Maps a bound value's 0..1 onto part of a point's range: from `offset`
// over `span` of it, for values that cover less of the plot than its width.
class GFXPartMapper : public GAGVmLinear {
public:
    void SetPart(double offset, double span);
    float ValueToNorm(double coordinate, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;

private:
    double offset_ = 0.0, span_ = 1.0;
};

class GFXGraphSpectrumTemplate : public GAGLayerView, public GImageArrayMixin {
public:
    enum LayerId : long {
        kAnalyzerLayer = 1,
        kTemplateLayer = 2,
        kCurrentLayer = 3,
        kFilterLayer = 4,
        kModifyLayer = 5,
        kCurtainLayer = 6,
    };
    // The bound values, in the order the editor binds them.
    enum Slot : long {
        kModifyFrequency = 0,
        kModifyGain,
        kModifyQ,
        kMouseButton,
        kMouseRelX,
        kMouseRelYGain,
        kMouseRelYQ,
        kMouseAbsYStart,
        kModifyGainOffset,
        kAnalyzerTop,
        kApplyAmount,
        kUseModify,
        kFadeExtremes,
        kFadeLow,
        kFadeHigh,
        kSlotCount,
    };
    // Hot spot parts of the view's own actions; the sub-part is the slot.
    enum Action : long { kCurveEdit = 10001, kScaleDrag = 10002, kResetToggle = 10003 };
    static constexpr float kMarginX = 25.0f, kMarginY = 6.0f;
    static constexpr long kGridImage = 0;

    GFXGraphSpectrumTemplate(GView* parent, const TInfo& info, long channelCount);
    ~GFXGraphSpectrumTemplate() override = default;

    long GetChannelCount() const { return channelCount_; }
    GGrid& GetGrid() { return grid_; }
    // The plot inside the scales, in the view's own pixels.
    GGeoRect<float> GetPlotRect() const;
    bool IsLayerShown(long id) const;

    // Sample i of the channel's curve lies at x = i / count of the layer's
    // range; no values empty the curve. True when the curve changed.
    bool SetLayerCurve(long layerId, long channel, const float* values, long count);
    // Draws the grid into the background picture ("Kopira_Grid"); run
    // after the grid's lines or labels changed.
    void RenderGrid();
    // Where the fade frequencies' range lies across the plot: from offset
    // over span of its width (0 and 1 until set).
    void SetCurtainRange(double offset, double span);

    // ---- Mouse ----
    GHotSpot HitTestHotSpot(const Point& point) override;
    bool HandleClick(const GHotSpot& hotSpot) override;
    void BeginEdit(long editMode, long id) override;
    // The view reads Shift itself (it switches the drag to the band's
    // width): the pointer is never slowed down.
    float GetMouseScale(long, long) override { return 1.0f; }

protected:
    void BuildLayers() override;
    void RenderBackground() override;
    void DrawOverShapes(GPort& port) override;
    void BeginAction(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;

private:
    static bool IsOwnAction(const GHotSpot& hotSpot);
    void SetUpGrid();
    void BuildCurveLayer(long id, const char* name, const char* shapeName, const GRGB& colour, double yMin,
                         long shapeCount);
    void BuildCurtainLayer();
    void BuildCurtain(GAGLayer& layer, bool left, long firstId);
    // Sets a slot's value and tells the listeners; true when it changed.
    bool Put(long slot, long value);
    long StepsOf(long slot) const { return GetValueRange(slot); }
    bool IsAtMax(long slot) const { return GetValue(slot) >= GetMaxValue(slot); }
    bool OnlyOptionHeld() const;
    bool ShiftHeld() const;
    void BeginCurveEdit();
    void ContinueCurveEdit();
    void ContinueScaleDrag(long slot);
    void DrawEditPanel(GPort& port);
    void DrawHint(GPort& port, const std::string& text, float y);

    long channelCount_;
    GGrid grid_;
    // The curtain edges follow the fade frequencies, whose steps are spaced
    // like the plot's frequencies but may cover less than the plot.
    GRP<GFXPartMapper> curtainMapper_{new GFXPartMapper};
    // The press: a scale drag counts from the value it found, a curve edit
    // from the heights and values it anchored, and notes Shift to re-anchor
    // when it changes.
    long scaleStartValue_ = 0;
    float scaleStartY_ = 0;
    float gainAnchorY_ = 0, qAnchorY_ = 0;
    long gainAnchorValue_ = 0, qAnchorValue_ = 0;
    bool shiftWasHeld_ = false;
};
