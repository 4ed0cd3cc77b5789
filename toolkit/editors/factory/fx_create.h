#pragma once
// The standard factory of the built-in effect editors: ready-made value
// boxes, pop-up fields, sliders, faders and knobs, each a main control with
// its scale picture and value box at fixed offsets and with fixed images, so
// that every editor using the same operation looks and behaves the same.
// Positions are relative to the current parent view; each operation
// returns its main control; its companions are registered too. valueId
// (valueId0, valueId1, labelId) is the table id of a companion value box,
// bound to the main control's parameter unless said otherwise.

#include <initializer_list>
#include <string>

#include "toolkit/editors/factory/widget_factory.h"

class GBlinkEdit7Segment;
class GEdit7Segment;
class GCorrelationMeterGradientBar;
class GFXMultiBalanceCorrelationMeter;
class GEditMatrix;
class GFXGraphBinauralPanSpherical;
class GFXGraphDenoiser;
class GFXGraphEnvelope;
class GFXGraphPanner;
class GFXGraphSpectrumTemplate;
class GFXGraphSubBass;
class GFXTalvenor;
class GLevelMeterFillBar;
class GLevelMeterLineBar;
class ZUZGraphChannelEQ;
class ZUZGraphChannelEQ_Corbella;
class ZUZObject;
class ZUZShCustomLine_XYFGQ;
class ZUZShPolyLine_XY;
class ZUZShPositionA;
class ZUZCtSurroundPan;
class ZUZValue;
template <class T>
class GRP;

class ZUZControl;

class GFXCreate : public GCreate {
public:
    GFXCreate(CEditorShellBasis* shell, GView* parent, const GRGB& textColour, float textSize, long textStyle,
              bool toolTip, bool toolTipFollowsMouse)
        : GCreate(shell, parent, textColour, textSize, textStyle, toolTip, toolTipFollowsMouse) {}
    // As GCreate(shell) with 9-point text.
    explicit GFXCreate(CEditorShellBasis* shell);
    ~GFXCreate() override = default;

    // ---- Value boxes: editable, with a clear second text colour ----
    GTextControl* CreateValueLabel(long id, long parameter, long x, long y, long w, long h);
    // Framed boxes lie one pixel up and left of the point.
    GTextControl* CreateValueField51(long id, long parameter, long x, long y);
    GTextControl* CreateValueField49(long id, long parameter, long x, long y);
    GTextControl* CreateValueField50(long id, long parameter, long x, long y);
    GTextControl* CreateValueField52(long id, long parameter, long x, long y);
    // Unbound, for the editor to set directly: its value runs 0 to 1000.
    GTextControl* CreateValueDisplay52(long id, long x, long y);
    // Text inset three pixels from the left, right aligned.
    GTextControl* CreateValueLabelInset(long id, long parameter, long x, long y, long w, long h);

    // An unbound two-state picture on "uv_fx_button_09": value 0 or 1.
    GImageValueControl* CreateToggleImage09(long id, long x, long y);

    // ---- Pop-up fields ----
    GPopUpMenu* CreateEditField36(long id, long parameter, long x, long y);
    GPopUpMenu* CreateEditField14W80(long id, long parameter, long x, long y);
    GPopUpMenu* CreateEditField14W74(long id, long parameter, long x, long y);
    GPopUpMenu* CreateEditField14W47(long id, long parameter, long x, long y);
    GPopUpMenu* CreateAmpEditField03(long id, long parameter, long x, long y, long imageMode);
    GPopUpMenu* CreateAmpEditField04(long id, long parameter, long x, long y);
    GPopUpMenu* CreateEditField46(long id, long parameter, long x, long y);
    GPopUpMenu* CreateEditField47(long id, long parameter, long x, long y);
    GPopUpMenu* CreateEditField47Raised(long id, long parameter, long x, long y);
    GPopUpMenu* CreateEditField48(long id, long parameter, long x, long y);
    GPopUpMenu* CreateEditField49(long id, long parameter, long x, long y);
    // With stepping a click sets the next entry instead of opening the menu.
    GPopUpMenu* CreateEditFieldFx49(long id, long parameter, long x, long y, bool stepping);
    GPopUpMenu* CreateEditFieldSized(long id, long parameter, long x, long y, long w, long h, bool stepping);

    // ---- Linear sliders and faders ----
    GFXSliderLinear* CreateHorizontalSlider(long id, long valueId, long parameter, long x, long y);
    GFXSliderLinear* CreateShortHorizontalSlider(long id, long valueId, long parameter, long x, long y);
    GFXSliderLinear* CreateThinHorizontalSlider(long id, long valueId, long parameter, long x, long y);
    // The left box is left unbound for the editor to fill.
    GFXSliderLinear* CreateHorizontalSliderTwoValues(long id, long valueId0, long valueId1, long parameter, long x,
                                                     long y);
    GFXSliderLinear* CreateVerticalFader(long id, long valueId, long parameter, long x, long y);
    GFXSliderLinear* CreateShortVerticalFader(long id, long valueId, long parameter, long x, long y);
    GFXSliderLinear* CreateVerticalFaderNoScale(long id, long valueId, long parameter, long x, long y);
    GFXSliderLinear* CreateVerticalFaderWide(long id, long valueId, long parameter, long x, long y);
    GFXSliderLinear* CreateTallVerticalFader(long id, long valueId, long parameter, long x, long y);
    // The only fader here whose minimum is at the top.
    GFXSliderLinear* CreateVerticalFaderTwoLabels(long id, long labelId, long valueId, long parameter, long x,
                                                  long y);
    GFXSliderLinear* CreateSmallVerticalFader(long id, long parameter, long x, long y);
    GFXSliderLinear* CreateSurroundCompFader(long id, long valueId, long parameter, long x, long y);
    GFXSliderLinear* CreateSurroundCompFader90(long id, long valueId, long parameter, long x, long y);
    // In the blue colour scheme.
    GFXSliderLinear* CreateBlueHorizontalSlider(long id, long parameter, long x, long y);
    // No track image; the line takes the factory's text colour.
    GFXSliderLinear* CreateAmpSlider(long id, long parameter, long x, long y);
    // The colour scheme is applied for every index, 0 included.
    GFXSliderLinear* CreateColorVerticalFader(long id, long parameter, long x, long y, long colourIndex);
    // The label (when valueId is not 0) takes the factory's text attributes.
    GFXSliderLinear* CreateColorFaderWithLabel(long id, long valueId, long parameter, long x, long y,
                                               long colourIndex);
    // Both thumbs of the mirror show the one parameter.
    GFXSliderMirrorLinear* CreateHorizontalDoubleSlider(long id, long valueId, long parameter, long x, long y);
    GFXSliderMirrorLinear* CreateHorizontalDoubleSliderNear(long id, long valueId, long parameter, long x, long y);
    GFXSliderMirrorLinearPM* CreateHorizontalMirrorSlider(long id, long valueId, long parameter, long x, long y);
    GFXSliderDoubleLinear* CreateHorizontalDoubleSliderLabels(long id, long valueId0, long valueId1, long parameter1,
                                                              long parameter0, long x, long y);
    GFXSliderDoubleLinear* CreateWideDoubleSliderLabels(long id, long valueId0, long valueId1, long parameter1,
                                                        long parameter0, long x, long y);
    GFXSliderMirrorLinearPM* CreateColorMirrorSlider(long id, long parameter0, long parameter1, long x, long y,
                                                     long colourIndex);
    GFXSliderDoubleLinear* CreateBlueVerticalDoubleFader(long id, long parameter0, long parameter1, long x, long y);
    // A press away from both thumbs takes the nearer thumb, not the span.
    GFXSliderDoubleLinear* CreateBrenzaraDoubleFader(long id, long parameter0, long parameter1, long x, long y);
    // Line-drawn pan sliders.
    GImageSliderLinear* CreatePanSlider(long id, long parameter, long x, long y);
    GImageSliderLinear* CreatePanSliderBody(long id, long parameter, long x, long y);
    GImageSliderLinear* CreatePanSliderScaled(long id, long valueId, long parameter, long x, long y);
    GFXSliderDoubleLinear* CreateVerticalDoubleFader(long id, long valueId0, long valueId1, long parameter0,
                                                     long parameter1, long x, long y);

    // ---- Knobs and pots ----
    GFXKnob* CreateKnob(long id, long valueId, long parameter, long x, long y);
    GFXKnob* CreateBareKnob(long id, long parameter, long x, long y);
    GFXKnob* CreateKnob07(long id, long valueId, long parameter, long x, long y);
    GFXKnob* CreateKnob08(long id, long valueId, long parameter, long x, long y);
    // 90 degrees pinned to the middle of the range.
    GFXKnob* CreateCenterKnob(long id, long valueId, long parameter, long x, long y);
    GFXKnob* CreateCenterKnob2(long id, long valueId, long parameter, long x, long y);
    GFXKnob* CreateCenterKnobValueRight(long id, long valueId, long parameter, long x, long y);
    GFXKnob* CreateSurroundCompKnob(long id, long valueId, long parameter, long x, long y);
    GFXRadialSlider* CreateDualKnob(long id, long parameter0, long parameter1, long x, long y);
    // The colour scheme only for an index other than 0.
    GImageSliderRadial* CreateColorPot(long id, long parameter, long x, long y, long colourIndex);
    GImageSliderRadial* CreateAmpPot39(long id, long parameter, long x, long y);
    GImageSliderRadial* CreateAmpPot41(long id, long parameter, long x, long y);
    GImageSliderRadial* CreateSurroundCompPot(long id, long valueId, long parameter, long x, long y);

    // ---- Level meters: registered, each with its range, threshold, holds
    // and colours; the editor feeds them from its refresh ----
    GLevelMeterBar* CreateGainMeter217(long id, long x, long y);
    GLevelMeterImageBar* CreateGainImageMeter217(long id, long x, long y);
    GLevelMeterBar* CreateDynamicsMeter211(long id, long x, long y);
    GLevelMeterBar* CreateDynamicsMeter(long id, long x, long y, long w, long h);
    GLevelMeterBar* CreateDynamicsMeter207(long id, long x, long y);
    GLevelMeterBar* CreateSurroundMeter(long id, long x, long y, long w, long h);
    GLevelMeterBar* CreateSurroundMeterTall(long id, long x, long y);
    GLevelMeterBar* CreateSurroundMeterDual(long id, long x, long y, long w, long h);
    GLevelMeterImageBar* CreateSurroundCompMeter(long id, long x, long y);
    GLevelMeterImageBar* CreateSurroundCompReduction(long id, long x, long y);
    GLevelMeterImageBar* CreateVerticalImageMeter(long id, long x, long y);
    GLevelMeterImageBar* CreateBrenzaraMeter(long id, long x, long y);
    GLevelMeterFillBar* CreateSurroundFillMeter(long id, long x, long y);
    // Bound to the parameter, whose value places the reference line.
    GLevelMeterLineBar* CreateSurroundLineMeter(long id, long parameter, long x, long y);
    GLevelMeterFillBar* CreateBrenzaraFillMeter(long id, long x, long y);
    // A vertical 8 x 207 bar over 0 to 207 in one colour, following its
    // level without a hold time.
    GLevelMeterBar* CreateBarMeter207(long id, long x, long y);

    // ---- Response-curve graphs: not registered, the editor keeps them ----
    // The compressor's transfer curve, 114 x 104: the plot inset 5 pixels
    // at the top left and 4 at the bottom right, curve 0 rising from its
    // lower left corner.
    GFXGraphCurve* CreateDunkaroGraph(long id, long x, long y);
    // The harmonic exciter's split response, 151 x 99: the plot inset 2
    // pixels, curve 0 drawn from its lower left corner.
    GFXGraphCurve* CreateHarmonicExciterGraph(long id, long x, long y);
    // The bit reducer's transfer curve, 139 x 118: one sine period through
    // the reducer, curve 0 from the left edge about the middle line.
    GFXGraphCurve* CreateBitReductionGraph(long id, long x, long y);
    // Prismak's band graph, 150 x 98, with its overlay and level markers;
    // registered, not bound: the editor hands it its values.
    GFXGraphSpectralGate* CreatePrismakGraph(long id, long x, long y);
    // The five-band EQ's response, 381 x 101: the whole view plots, curve 0
    // from the left edge one pixel below the middle row.
    GFXGraphCurve* CreateBrondelGraph(long id, long x, long y);
    // The compressor graph on its older overlay "fx_graph_dunkaro".
    GFXGraphCurve* CreateDunkaroGraphFx(long id, long x, long y);
    // The de-esser's detector and suppression graphs, 152 x 84, and the
    // band spreader's, 274 x 151 (inset 5): curve 0 from the lower left.
    GFXGraphCurve* CreateSibrantGraph1(long id, long x, long y);
    GFXGraphCurve* CreateSibrantGraph2(long id, long x, long y);
    GFXGraphCurve* CreateBreitanGraph(long id, long x, long y);
    // The tremolo's LFO curves, 228 x 150, count of them sharing the plot's
    // height (only the first eight get a place and colours; 0 sets none).
    GFXGraphCurve* CreatePulvinGraph(long id, long x, long y, long count);
    // The sub-octave generator's two bands, 158 x 149, registered.
    GFXGraphSubBass* CreateGrondoGraph(long id, long x, long y);
    // The noise reduction's graph, 128 x 256, registered, its values 0..3
    // bound to p0..p3 (0 binds nothing).
    GFXGraphDenoiser* CreateClarvikGraph(long id, long p0, long p1, long p2, long p3, long x, long y);
    // The envelope graphs, registered, the plot inset 4 pixels: the
    // transient shaper's, 147 x 86, and the reverb's, 434 x 96.
    GFXGraphEnvelope* CreateContorelGraph(long id, long x, long y);
    GFXGraphEnvelope* CreateKolvanGraph(long id, long x, long y);

    // ---- Plane pictures: one plane "Plane 0" lit by the effect record, not
    // registered; the editor finds them by id and animates their planes ----
    // Brutzel's picture, 64 x 64, and Krazzel's, 63 x 63, each around a
    // 63-pixel plane set on the picture ground, drawn once at creation.
    GFXTalvenor* CreateOverdriveGraph(long id, long x, long y);
    GFXTalvenor* CreateDistortionGraph(long id, long x, long y);
    // Knickel's picture, 102 x 102 around an 80-pixel plane set.
    GFXTalvenor* CreatePhaseDistortionGraph(long id, long x, long y);
    // Snabbel's picture, 86 x 86 around a 60-pixel plane set.
    GFXTalvenor* CreateClipDistortionGraph(long id, long x, long y);
    // Halvoran's room picture, 150 x 102 around a 150-pixel plane set.
    GFXTalvenor* CreateRoomGraph(long id, long x, long y);
    // Umbrane's room picture, 191 x 121 around a 150-pixel plane set.
    GFXTalvenor* CreateWideRoomGraph(long id, long x, long y);
    // Plurvo's voice picture, 149 x 148 around a 150-pixel plane set, on a
    // clear ground.
    GFXTalvenor* CreatePlaneGraph(long id, long x, long y);

    // ---- The binaural panner's pictures, 113 x 92, registered; each
    // parameter bound to the value of its number (0 binds nothing) ----
    // The ring in perspective: distance, turn, axis turn, tilt and p4.
    GFXGraphBinauralPanSpherical* CreateBinauralVavoraGraph(long id, long p0, long p1, long p2, long p3, long p4,
                                                            long x, long y);
    // The thumb on the round background: azimuth and elevation.
    GFXGraphPanner* CreateBinauralPannerGraph(long id, long p0, long p1, long x, long y);

    // ---- The multiband compressor's band graph, 459 x 129, registered ----
    // p0..p3 the band switches, p4..p6 the crossovers, p8..p11 the band
    // levels, each bound to the value of its number (0 binds nothing).
    GFXGraphBrenzara* CreateBrenzaraGraph(long id, long p0, long p1, long p2, long p3, long p4, long p5, long p6,
                                          long p8, long p9, long p10, long p11, long x, long y);
    using GCreate::CreateBrenzaraGraph;

    // ---- The spectrum-matching EQ's layered spectrum view, 393 x 206 ----
    // One curve per channel in each spectrum layer; registered, its values
    // bound to the parameters in the given order (at most 15).
    GFXGraphSpectrumTemplate* CreateGraphSpectrumTemplate(long id, long x, long y, long channelCount,
                                                          std::initializer_list<long> parameters);
    // A three-level two-value meter whose values 0 and 1 show the two
    // parameters; the scale mode goes to the meter unchanged.
    GFXBandAnalyzerMeter* CreateCorrelationMeter(long id, long parameter0, long parameter1, long x, long y, long w,
                                                 long h, long scaleMode);
    using GCreate::CreateCorrelationMeter;

    // ---- Correlation views: answered to the editor, not registered ----
    // Thin gradient bars, 301 x 6 and 302 x 6, without holds, on clear
    // gradient colours (the picture under them shows through).
    GCorrelationMeterGradientBar* CreateCorrelationBar(long id, long x, long y);
    GCorrelationMeterGradientBar* CreateCorrelationBar2(long id, long x, long y);
    // Balance bars drawn from pictures, 301 x 6 and 302 x 6, starting
    // centred: correlation and holds at 0.
    GImageCorrelationMeter* CreateBalanceBar301(long id, long x, long y);
    GImageCorrelationMeter* CreateBalanceBar302(long id, long x, long y);
    // The surround correlation and balance display, 284 x 284, for a
    // configuration code (17, 23, 29, 35, 41, 47): its speakers as channels
    // keyed by their sector class, on a circle round the view's centre, and
    // one pair line for each listed kind whose two places the configuration
    // has. Other codes give an empty display.
    GFXMultiBalanceCorrelationMeter* CreateSurroundCorrelationMeter(long id, long x, long y, long configuration,
                                                                   long kindCount, const long* kinds);
    // The surround panel of the multi-display meter, 285 x 288, not
    // registered: the configuration's picture, one balance-correlation line
    // per listed pair that the configuration has (keyed by the pair), and
    // its speaker marks as the panel's channels, keyed by speaker. An
    // unknown configuration gives a panel without picture, lines or marks.
    GFXMultiBalanceCorrelationMeter* CreatePanoskelPanel(long id, long x, long y, long configuration, long count,
                                                         const long* pairs);

    // A registered shape view, w x h, with one line shape on layer 0 over
    // a value space of x 0..1 and y 1 (top) to 0: its owner sets the
    // line's points to draw it.
    ZUZControl* CreateMultiLineDisplay(long id, long unused, long x, long y, long w, long h);

    // ---- The stereo goniometer, 259 x 225, registered and bound ----
    // On the picture "uv_fx_graph_goniometer", a white trace with the scale
    // lines "L", "M" and "R" (keys 0, 1, 2).
    GFXGonioMeter* CreateGonioMeter(long id, long parameter, long x, long y);
    using GCreate::CreateGonioMeter;
    // The surround goniometers of the multi-display meter, registered and
    // bound the same way: full size 290 x 288 on
    // "uv_ruk5_graph_surmulti_gonio_1" (one for each of up to four views),
    // and the upper (290 x 140) and lower (290 x 160) halves of the split
    // view that shows two pairs at once.
    GFXGonioMeter* CreateSurroundGonio1(long id, long parameter, long x, long y);
    GFXGonioMeter* CreateSurroundGonio2(long id, long parameter, long x, long y);
    GFXGonioMeter* CreateSurroundGonio3(long id, long parameter, long x, long y);
    GFXGonioMeter* CreateSurroundGonio4(long id, long parameter, long x, long y);
    GFXGonioMeter* CreateSurroundGonioTop(long id, long parameter, long x, long y);
    GFXGonioMeter* CreateSurroundGonioBottom(long id, long parameter, long x, long y);
    // A goniometer's picture, size, trace rectangle and its lines "L", "M"
    // and "R" (keys 0, 1, 2).
    struct TGonioLayout {
        struct TScaleLine {
            GGeoPoint<float> from, to;
            GGeoRect<float> labelBox;
        };
        const char* picture;
        long width, height;
        GGeoRect<float> trace;
        TScaleLine lines[3];
    };
    // ---- The eight-band channel EQ graph, 442 x 178, registered ----
    // The parameters its values are bound to; bands 1 and 8 (the cuts) have
    // no gain, so gain[0] is band 2's.
    struct TEQBandGraphParameters {
        long on[8], frequency[8], gain[6], q[8], handleHeight[8];
        long dbWarp, analyzerTop, analyzerOn, bandSelect;
    };
    // Band k's curve is child 2 + k, its Q handle child 10 + k; the summed
    // curve is child 0 and the analyzer curve child 1; the grid tool (kind
    // 5, id 0) has ten frequency lines (keys 0..9) and thirteen level lines
    // (keys 10..22) with their labels for the editor to place, and the graph
    // an analyzer level label for each level line.
    ZUZGraphChannelEQ* CreateEQBandGraph(long id, const TEQBandGraphParameters& parameters, long x, long y,
                                         long pointCount);
    // The compact four-band graph, 299 x 129, registered: its values 1..4
    // the band switches, 5..8 the frequencies, 9..12 the gains, 14 the
    // analyzer switch and 13 the band selection, bound in that order.
    ZUZGraphChannelEQ_Corbella* CreateEQBandGraphCompact(long id, const long (&parameters)[14], long x, long y);
    // ---- The channel EQ's value tables, registered ----
    // A column per band: its first parameter (the band's switch) dims the
    // column while off, the others are the column's cells top down; the
    // band selection is the selected column + 1. The eight-band table takes
    // on, frequency, gain or slope and Q of each band in turn, the four-band
    // table on, frequency and gain.
    GEditMatrix* CreateEQValueTable(long id, const long (&bandParameters)[32], long bandSelect, long x, long y,
                                    long w, long h);
    GEditMatrix* CreateEQValueTableCompact(long id, const long (&bandParameters)[12], long bandSelect, long x,
                                           long y, long w, long h);
    // A band's Q handle at (x, y); null when the parent or a value is missing.
    ZUZShPositionA* CreateBandPoint(long childId, long layer, const GRP<ZUZObject>& parent, const GRP<ZUZValue>& x,
                                    const GRP<ZUZValue>& y, const GRP<ZUZValue>& handler, const std::string& name);
    // A band's response curve, drawn from the frequency, gain and Q values
    // the caller gives it; null without a parent.
    ZUZShCustomLine_XYFGQ* CreateBandCurve(long childId, long layer, const GRP<ZUZObject>& parent,
                                           const std::string& name);
    // An empty poly-line under the parent; the caller adds its vertices.
    // Null without a parent.
    ZUZShPolyLine_XY* CreatePolyLine(long childId, long layer, const GRP<ZUZObject>& parent, const std::string& name);

    // ---- The panners, registered ----
    // The surround panner, 249 x 249: parameters for the source's distance
    // (value 2), direction (1), spread (3), diversity (4), the separation's
    // top and bottom x and its y (5, 6, 7), the speaker bits (8) and the
    // separation switch (9); the spread thumbs only when asked; one button
    // per speaker angle that matches a known direction exactly, on bit i
    // for the i-th angle. GSystemException when the field has no value space.
    ZUZCtSurroundPan* CreateSurroundPanGraph(long id, long radius, long angle, long spread, long diversity,
                                             long separationTopX, long separationBottomX, long separationY,
                                             long speakers, long separationOn, const float* speakerAngles,
                                             long speakerCount, bool spreadThumbs, long x, long y);
    // The binaural panner, 195 x 195: distance, direction and spread only.
    ZUZCtSurroundPan* CreateBinauralPanGraph(long id, long radius, long angle, long spread, bool spreadThumbs, long x,
                                             long y);

    // ---- Step matrices of w x h cells, registered. parameters[k - 1] is
    // shown by value k (value 1 the selected column, 2 + c column c's
    // switch); 0 binds nothing ----
    // 8 steps of 3 rows: cell (c, r) shows value 10 + 8 r + c; the selected
    // and hovered columns tinted red to blue.
    GEditMatrix* CreateStepMatrix8x3(long id, const long (&parameters)[33], long x, long y, long w, long h);
    // 4 steps of 2 rows: values 6..9 on the first row, 10..13 on the second.
    GEditMatrix* CreateStepMatrix4x2(long id, const long (&parameters)[13], long x, long y, long w, long h);

    // ---- The tempo readout, 84 x 28, registered ----
    // A seven-segment display of the measured tempo: three large characters
    // ("fx_digit_bpm0" to "fx_digit_bpm9", "fx_digit_bpmminus"), the point
    // "fx_digit_bpmdot" and one small decimal (the same names with an "s");
    // its values 0, 1 and 2 bound to the tempo, the measuring state and the
    // reset request.
    GBlinkEdit7Segment* CreateBPMDisplay(long id, long valueParameter, long stateParameter, long resetParameter,
                                         long x, long y);
    // The plain readout in the same layout, drawn in the factory's font,
    // its values 0, 1 and 2 bound to the parameters that are not 0.
    GEdit7Segment* CreateTaktorenDisplay(long id, long p0, long p1, long p2, long x, long y);

private:
    // Value id k shows parameters[k]; a parameter of 0 leaves it unbound.
    void BindNonZero(GControl* control, std::initializer_list<long> parameters);
    // Values 2 to count first, then value 1, each from parameters[id - 1].
    void BindFromValue1(GControl* control, const long* parameters, long count);
    GFXGonioMeter* LaidOutGonioMeter(long id, long parameter, long x, long y, const TGonioLayout& layout);
    GFXSliderLinear* VerticalFader(long id, long valueId, long parameter, long x, long y, long faderX, long height,
                                   const char* track, long scaleY, long boxY);
    GFXKnob* StandardKnob(long id, long parameter, long x, long y, const char* knobImage, float startAngle,
                          float endAngle);
    GPopUpMenu* FramedEditField(long id, long parameter, long x, long y, long w, long h, long tx, long ty, long tw,
                                long th, long menuX, long menuY, const char* image);
    GTextControl* ValueField(long id, long parameter, long x, long y, long w, const char* image);
    GEditMatrix* EQValueTable(long id, const long* parameters, long bands, long valuesPerBand, long bandSelect,
                              long x, long y, long w, long h);
    GTextControl* ValueLabel(long id, long parameter, long x, long y, long w, long h);
};
