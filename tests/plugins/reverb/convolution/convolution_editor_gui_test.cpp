// Cavelle's editor as a user meets it: its controls where the layout puts
// them, the envelope graph drawing the volume envelope's Bezier curves from
// the envelope parameters, the rules that keep the envelope's points in
// order, mouse drags on the length text and on the graph that reach the
// shell's parameters, and the envelope mode switching panels and graphs.

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "tests/plugins/reverb/reverb_editor_gui_fixture.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/factory/vavora_controls.h"
#include "toolkit/editors/graphs/vavora_envelope_view.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/shapes/envelope_curve.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/shape-graph/controls/multi_band_eq.h"
#include "toolkit/shape-graph/shapes/custom_line.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/views/controls/light_button.h"
#include "plugin-framework/menu_controllers.h"

namespace {

using reverb_gui::ReverbEditorGui;
using C = CConvolutionReverbShell;
using View = GVavoraEnvelopeView;

constexpr const char* kProgram = "plugins_reverb_convolution_gui_tests";

struct Place {
    long id;
    float x, y;
};

class CavelleEditorGui : public ReverbEditorGui<C, 740, 430, 2> {
protected:
    View* Envelope() { return shell_.GetEnvelopeView(); }
    GControl* Control(long id) { return shell_.GetControl(static_cast<unsigned long>(id)); }
    // Sets a parameter's normalised position as the host would and lets the
    // editor's idle pass show it.
    void SetNormalised(long index, float n) {
        CCTRLController* controller = shell_.GetController(index);
        ASSERT_NE(controller, nullptr);
        float value = 0.0f;
        ASSERT_TRUE(controller->StepToValue(std::lround(n * float(controller->GetStepCount())), &value));
        shell_.SetParameter(index, value);
        shell_.EditorIdle();
    }
    // A parameter's step as a share of its step count.
    double Norm(long index) {
        CCTRLController* controller = shell_.GetController(index);
        return double(controller->GetStep()) / double(controller->GetStepCount());
    }
    // One block of silence: the shell hands pending changes to the DSP.
    void RunBlock() {
        std::vector<float> silence(512, 0.0f), left(512), right(512);
        float* ins[2] = {silence.data(), silence.data()};
        float* outs[2] = {left.data(), right.data()};
        TBufferList list{0, 512, ins, outs};
        shell_.Process(list);
    }
    void Click(long id) {
        GControl* control = Control(id);
        ASSERT_NE(control, nullptr) << id;
        const GView::Rect f = control->GetFrame();
        QTest::mouseClick(widget_, Qt::LeftButton, {},
                          QPoint(int((f.left + f.right) / 2), int((f.top + f.bottom) / 2)));
        shell_.EditorIdle();
    }
    // A mono noise response of the given seconds at 44.1 kHz, loaded and
    // built; empty when sox is missing.
    std::filesystem::path LoadResponse(const std::string& name, int seconds) {
        if (std::system("command -v sox >/dev/null 2>&1") != 0) return {};
        const std::filesystem::path file = home_ / name;
        const std::string make = "sox -n -r 44100 -c 1 -b 16 '" + file.string() + "' synth " +
                                 std::to_string(seconds) + " whitenoise 2>/dev/null";
        if (std::system(make.c_str()) != 0 || !shell_.SetIRFile(file)) return {};
        WaitForBuilds(shell_.GetDSP()->LoadCount() + 1);
        return file;
    }
    void WaitForBuilds(long count) {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            RunBlock();
            shell_.Idle();
            shell_.EditorIdle();
            return shell_.GetDSP()->LoadCount() >= count && !shell_.GetDSP()->IsBuilding();
        }, 10000));
        shell_.Idle();
        shell_.EditorIdle();
    }
    static std::string Seconds(const char* format, double value) {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }
    bool IsActive(long id) { return Control(id)->GetActiveState() == 2; }
    bool IsLit(long id) {
        auto* light = dynamic_cast<GLightButton*>(Control(id));
        return light && light->IsLightOn();
    }
    QPoint WindowPoint(GView& view, GView::Point local) {
        view.LocalToWindow(local);
        return QPoint(static_cast<int>(std::lround(local.x)), static_cast<int>(std::lround(local.y)));
    }
};

TEST_F(CavelleEditorGui, ShowsItsControlsWhereTheLayoutPutsThem) {
    EXPECT_EQ(shell_.GetEditorSize().width, 740);
    EXPECT_EQ(shell_.GetEditorSize().height, 430);
    EXPECT_EQ(shell_.HasEditor(), 1);
    // Frames are window positions: a control inside a panel sits at the
    // panel's place plus its own.
    auto in = [](float px, float py, std::initializer_list<Place> places) {
        std::vector<Place> out;
        for (const Place& p : places) out.push_back({p.id, px + p.x, py + p.y});
        return out;
    };
    std::vector<Place> places = {{19, 49, 112}, {107, 70, 69}, {122, 162, 68}, {108, 70, 181}, {13, 146, 140},
                                 {14, 194, 141}, {15, 194, 145}, {142, 122, 154}, {109, 193, 37}, {133, 248, 37},
                                 {111, 271, 37}, {112, 349, 37}, {113, 411, 37}, {114, 490, 39}, {21, 514, 39},
                                 {130, 209, 61}, {134, 339, 244}, {135, 400, 244}, {136, 411, 244}, {50, 36, 272},
                                 {49, 81, 301}, {123, 54, 368}, {9, 587, 295}, {12, 599, 337}, {144, 587, 352},
                                 {54, 655, 295}, {51, 655, 352}, {52, 704, 395}, {53, 704, 399}};
    for (const auto& panel : {in(15, 92, {{17, 1, 7}, {151, 25, 0}, {152, 18, 43}, {153, 25, 87}}),  // stereo input
                              in(577, 57, {{7, 27, 8}, {8, 27, 104}}),                                 // two knobs out
                              in(204, 296, {{22, 6, 46}, {23, 61, 47}, {24, 61, 51}, {25, 76, 46}, {31, 288, 46},
                                            {129, 224, 45}, {128, 255, 45}}),                         // volume panel
                              in(301, 262, {{116, 57, 4}, {119, 102, 4}, {117, 91, 3}, {121, 141, 7}})})
        places.insert(places.end(), panel.begin(), panel.end());
    for (const Place& p : places) {
        GControl* control = Control(p.id);
        ASSERT_NE(control, nullptr) << p.id;
        EXPECT_EQ(control->GetFrame().left, p.x) << p.id;
        EXPECT_EQ(control->GetFrame().top, p.y) << p.id;
    }
    EXPECT_EQ(Control(130)->GetFrame().Width(), 354);
    EXPECT_EQ(Control(130)->GetFrame().Height(), 184);
    // The preserve-length switch answers over its caption too.
    EXPECT_EQ(Control(20)->GetFrame(), GView::Rect(94, 166, 166, 186));
    // Volume is the first envelope mode: its panel shows, the others wait.
    EXPECT_TRUE(Control(22)->IsShown());
    EXPECT_FALSE(Control(34)->IsShown());
    EXPECT_FALSE(Control(61)->IsShown());
    EXPECT_FALSE(Control(71)->IsShown());
    EXPECT_TRUE(Drawn(150));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-editor"));
}

// The volume envelope: start (0, init), a Bezier to (attack, 1) over the
// two attack control points, a Bezier to (decay, end level) over the two
// decay control points. Points of both curves computed here from the
// parameters must lie on the drawn outline.
TEST_F(CavelleEditorGui, VolumeCurveFollowsTheEnvelopeParameters) {
    struct Setting {
        long index;
        float n;
    };
    const Setting settings[] = {{10, 0.2f}, {11, 0.3f}, {12, 0.05f}, {13, 0.9f}, {14, 0.25f}, {15, 0.95f},
                                {16, 0.8f}, {17, 0.4f},  {18, 0.85f}, {19, 0.6f}, {20, 0.5f}, {21, 0.1f}};
    for (const Setting& s : settings) SetNormalised(s.index, s.n);
    View* view = Envelope();
    ASSERT_NE(view, nullptr);
    GAGLayer* layer = view->GetLayer(View::kVolume);
    ASSERT_NE(layer, nullptr);
    // The handles sit at the parameters' positions.
    GAGVsPoint* attack = view->GetPoint(View::kVolume, 6);
    GAGVsPoint* decay = view->GetPoint(View::kVolume, 8);
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(decay, nullptr);
    EXPECT_NEAR(attack->GetValueXY().x, Norm(11), 1e-3);
    EXPECT_NEAR(attack->GetValueXY().y, 1.0, 1e-3);
    EXPECT_NEAR(decay->GetValueXY().x, Norm(16), 1e-3);
    EXPECT_NEAR(decay->GetValueXY().y, Norm(21), 1e-3);

    auto norm = [&](long index) { return Norm(index); };
    struct P {
        double x, y;
    };
    const P attackCurve[4] = {{0, norm(10)}, {norm(12), norm(13)}, {norm(14), norm(15)}, {norm(11), 1.0}};
    const P decayCurve[4] = {{norm(11), 1.0}, {norm(17), norm(18)}, {norm(19), norm(20)}, {norm(16), norm(21)}};
    auto bezier = [](const P (&b)[4], double t) {
        const double u = 1 - t;
        return P{u * u * u * b[0].x + 3 * u * u * t * b[1].x + 3 * u * t * t * b[2].x + t * t * t * b[3].x,
                 u * u * u * b[0].y + 3 * u * u * t * b[1].y + 3 * u * t * t * b[2].y + t * t * t * b[3].y};
    };
    ASSERT_TRUE(Drawn(150));
    const QImage shot = Shot();
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-volume-curve"));
    // Inner rectangle: 6 pixels in from the view's 354 x 184, y upwards.
    auto reddishNear = [&](P p) {
        const double px = 209 + 6 + p.x * (354 - 12), py = 61 + 6 + (1 - p.y) * (184 - 12);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = shot.pixelColor(int(px) + dx, int(py) + dy);
                if (c.red() > 150 && c.red() > c.green() + 50 && c.red() > c.blue() + 50) return true;
            }
        return false;
    };
    for (double t : {0.2, 0.4, 0.6, 0.8}) {
        EXPECT_TRUE(reddishNear(bezier(attackCurve, t))) << "attack t=" << t;
        EXPECT_TRUE(reddishNear(bezier(decayCurve, t))) << "decay t=" << t;
    }
}

// A dragged point stays between its neighbours: control points within
// their segment's time and level span, the decay no earlier than the attack.
TEST_F(CavelleEditorGui, EnvelopePointsKeepTheirOrder) {
    SetNormalised(10, 0.2f);  // init level
    SetNormalised(11, 0.3f);  // attack time
    SetNormalised(16, 0.7f);  // decay time
    SetNormalised(21, 0.4f);  // end level
    View* view = Envelope();
    ASSERT_NE(view, nullptr);
    struct Case {
        long value;
        double asked;
        double kept;  // normalised
    };
    const double init = view->GetNormValue(1), attack = view->GetNormValue(2), decay = view->GetNormValue(7),
                 end = view->GetNormValue(12);
    const Case cases[] = {
        {3, 0.9, attack},  // attack control x: not beyond the attack time
        {4, 0.0, init},    // attack control y: not below the initial level
        {8, 0.1, attack},  // decay control x: not before the attack time
        {8, 0.95, decay},  // ... nor after the decay time
        {9, 0.1, end},     // decay control y: between the end level and 1
        {5, 0.15, 0.15},   // inside the span: taken as asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        view->SetNormValue(c.asked, c.value);
        EXPECT_NEAR(view->GetNormValue(c.value), c.kept, 0.01);
    }
    // A decay time set below the attack time from outside is pulled back up.
    SetNormalised(16, 0.1f);
    EXPECT_NEAR(view->GetNormValue(7), view->GetNormValue(2), 0.01);
}

// The length text: 100 pixels above its centre with drag scale 200 goes
// half the way from the start value to the farther end of the range.
TEST_F(CavelleEditorGui, DraggingTheLengthTextMovesTheLength) {
    auto* text = dynamic_cast<GVavoraTextControl*>(Control(C::kLengthText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetDragScale(), 200.0f);
    const long lo = text->GetMinValue(0), hi = text->GetMaxValue(0), start = text->GetValue(0);
    const double target = std::abs(hi - start) >= std::abs(lo - start) ? start + (hi - start) * 0.5
                                                                        : start - (lo - start) * 0.5;
    const long expected = static_cast<long>(std::floor(target + 0.5));
    ASSERT_NE(expected, start);
    const QPoint centre = WindowPoint(*text, {24, 6});
    Drag(centre, centre - QPoint(0, 100));
    EXPECT_EQ(text->GetValue(0), expected);
    EXPECT_EQ(shell_.GetController(C::kLength)->GetCurrentStep(), expected);
}

// Dragging the decay handle right and down moves decay time and end level.
TEST_F(CavelleEditorGui, DraggingTheDecayHandleMovesItsParameters) {
    SetNormalised(11, 0.2f);
    SetNormalised(16, 0.5f);
    SetNormalised(21, 0.5f);
    View* view = Envelope();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Drawn(150));
    GAGVsPoint* handle = view->GetPoint(View::kVolume, 8);
    ASSERT_NE(handle, nullptr);
    const double decayBefore = Norm(16), endBefore = Norm(21);
    const QPoint from = WindowPoint(*view, handle->GetPointPx());
    Drag(from, from + QPoint(60, 40));
    shell_.EditorIdle();
    // 60 of 342 pixels right, 40 of 172 down.
    EXPECT_NEAR(Norm(16), decayBefore + 60.0 / 342.0, 0.02);
    EXPECT_NEAR(Norm(21), endBefore - 40.0 / 172.0, 0.02);
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-decay-dragged"));
}

TEST_F(CavelleEditorGui, EnvelopeModeSwitchesPanelsAndGraphs) {
    struct Case {
        float mode;
        long visibleText;  // a value text of the mode's panel, 0: none
        bool envelopeShown;
        bool zoomAttackShown;
    };
    for (const Case& c : {Case{1, 34, true, true}, {2, 61, true, false}, {3, 0, false, false}, {0, 22, true, true}}) {
        SCOPED_TRACE(c.mode);
        shell_.SetParameter(C::kEnvelopeMode, c.mode);
        shell_.EditorIdle();
        for (long text : {22L, 34L, 61L}) EXPECT_EQ(Control(text)->IsShown(), text == c.visibleText) << text;
        EXPECT_EQ(Control(71)->IsShown(), c.mode == 3);
        EXPECT_EQ(Envelope()->IsShown(), c.envelopeShown);
        EXPECT_EQ(Control(135)->IsShown(), c.zoomAttackShown);
        EXPECT_EQ(Envelope()->GetCurrentLayerIndex(), long(c.mode));
        if (c.mode == 3) {
            EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-eq-mode"));
        }
    }
}

// EQ mode: the graph's y runs +1 .. -1 over pixels 17 .. 153 (68 a unit)
// and x over the frequency parameter's range, 0 .. 340 pixels. A shelf's
// handle sits at half its gain; its curve from the filter chain reaches the
// full gain far from the corner: +24 dB is 20 log10(r) = 24, drawn at
// 0.83582103 log10(r).
TEST_F(CavelleEditorGui, EQGraphPlacesHandlesAndCurvesByTheParameters) {
    shell_.SetParameter(C::kEnvelopeMode, 3);
    for (long index : {63L, 64L}) SetNormalised(index, 1.0f);  // EQ and the low shelf on
    SetNormalised(40, 0.5f);                                   // low shelf mid-range
    SetNormalised(39, 1.0f);                                   // +24 dB
    SetNormalised(75, 1.0f);                                   // high shelf at 20 kHz
    SetNormalised(74, 0.5f);                                   // 0 dB
    // The filter chain is designed as the DSP takes the changes; the editor
    // redraws the curves after that.
    RunBlock();
    shell_.ControlsUpdated(39, 0);
    ZUZCtMultiBandEQ* graph = shell_.GetEQGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->IsShown());
    EXPECT_EQ(graph->GetFrame().Width(), 340);
    EXPECT_EQ(graph->GetFrame().Height(), 167);
    // A handle's value position in graph pixels.
    auto centre = [&](long band) {
        const ZUZCoPointXY at = graph->GetBandPoint(band)->GetCoPosition();
        return GGeoPoint<float>(float(at.x * 340.0), float(17.0 + (1.0 - at.y) * 68.0));
    };
    ASSERT_TRUE(graph->GetBandPoint(0) && graph->GetBandPoint(3));
    EXPECT_NEAR(centre(0).x, 170.0f, 2.0f);
    EXPECT_NEAR(centre(0).y, 85.0f - 0.5f * 68.0f, 1.0f);  // pixel 51
    EXPECT_NEAR(centre(3).x, 340.0f, 1.0f);
    EXPECT_NEAR(centre(3).y, 85.0f, 1.0f);
    const GRP<ZUZShCustomLine_XY> shelf = graph->GetBandLine(0);
    ASSERT_TRUE(shelf);
    ASSERT_EQ(shelf->GetPoints().size(), 202u);
    // 1.5 decades below the corner: the full shelf; at 20 kHz: flat.
    EXPECT_NEAR(shelf->GetPoints()[1].y, 0.83582103 * 24.0 / 20.0, 0.05);
    EXPECT_NEAR(shelf->GetPoints()[200].y, 0.0, 0.05);
    EXPECT_EQ(shelf->GetPoints()[1].x, 0.0);
    EXPECT_NEAR(shelf->GetPoints()[200].x, 0.995, 1e-6);
    EXPECT_TRUE(Drawn(150));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-eq-graph"));
}

// The curves show as areas between the response and the zero line; at
// rest the shelves' handles are disabled and the bells' handles are
// enabled, with the shelf and bell looks. Hovering the low shelf's handle
// chooses its band: the handle becomes usable and its area is tinted in
// the band's red down to the zero line (pixel 85), not below it.
TEST_F(CavelleEditorGui, EQGraphFillsItsCurvesAndRestsTheShelfHandles) {
    shell_.SetParameter(C::kEnvelopeMode, 3);
    for (long index : {63L, 64L}) SetNormalised(index, 1.0f);  // EQ and the low shelf on
    for (long index : {65L, 66L, 67L}) SetNormalised(index, 0.0f);
    SetNormalised(40, 0.5f);  // low shelf mid-range
    SetNormalised(39, 1.0f);  // +24 dB
    RunBlock();
    shell_.ControlsUpdated(39, 0);
    ZUZCtMultiBandEQ* graph = shell_.GetEQGraph();
    ASSERT_NE(graph, nullptr);
    for (long band : {long(ZUZCtMultiBandEQ::kSumLine), 0L, 1L, 2L, 3L}) {
        ASSERT_TRUE(graph->GetBandLine(band)) << band;
        EXPECT_TRUE(graph->GetBandLine(band)->IsFillShown()) << band;
    }
    struct Handle {
        long band;
        long style;
        bool enabled;
    };
    for (const Handle& h : {Handle{0, ZUZShPoint_XY::kStyleShelf, false}, {1, ZUZShPoint_XY::kStyleBell, true},
                            {2, ZUZShPoint_XY::kStyleBell, true}, {3, ZUZShPoint_XY::kStyleShelf, false}}) {
        const GRP<ZUZShPoint_XY> point = graph->GetBandPoint(h.band);
        ASSERT_TRUE(point) << h.band;
        EXPECT_EQ(point->GetStyle(), h.style) << h.band;
        EXPECT_EQ(point->IsEnabled(), h.enabled) << h.band;
    }
    ASSERT_TRUE(Drawn(150));
    // The low shelf's handle: x at the frequency's mid-range, y at half the
    // gain, +0.5, that is pixel 85 - 34.
    const QPoint handle = WindowPoint(*graph, {170, 51});
    QTest::mouseMove(widget_, handle + QPoint(0, 8));
    QTest::mouseMove(widget_, handle);
    shell_.EditorIdle();
    EXPECT_TRUE(graph->GetBandPoint(0)->IsEnabled());
    const QImage shot = Shot();
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-eq-areas"));
    // Far below the corner the shelf is at its full gain (y near +1, pixel
    // 17): the area covers pixels 17 .. 85 there.
    auto redness = [&](float x, float y) {
        const QPoint at = WindowPoint(*graph, {x, y});
        const QColor c = shot.pixelColor(at);
        return c.red() - (c.green() + c.blue()) / 2;
    };
    for (float x : {20.0f, 40.0f, 60.0f}) {
        SCOPED_TRACE(x);
        EXPECT_GT(redness(x, 60), redness(x, 110) + 20);
        EXPECT_GT(redness(x, 35), redness(x, 130) + 20);
    }
}

// The vertical guide at the attack time: a thin line of the volume
// envelope's colour from the foot of the view to its top, at the pixel the
// attack time's normalised position maps to in the layer's inner
// rectangle (6 pixels in from the 354 pixel wide view at x 209). It moves
// with the attack time parameter, and a drag of the guide moves it.
TEST_F(CavelleEditorGui, AttackGuideStandsAtTheAttackTime) {
    View* view = Envelope();
    ASSERT_NE(view, nullptr);
    auto* guide = dynamic_cast<GAGAsLine*>(view->GetLayer(View::kVolume)->GetShape(11));
    EXPECT_TRUE(guide && guide->GetName() == "PathLineAttackTime");
    SetNormalised(10, 0.0f);   // init level
    SetNormalised(21, 0.0f);   // end level
    SetNormalised(16, 0.95f);  // decay time
    int former = 0;
    for (float attack : {0.3f, 0.6f}) {
        SCOPED_TRACE(attack);
        SetNormalised(11, attack);
        ASSERT_TRUE(Drawn(150));
        const QImage shot = Shot();
        const int column = int(209 + 6 + Norm(11) * (354 - 12));
        auto redness = [&](int x, int y) {
            const QColor c = shot.pixelColor(x, y);
            return c.red() - (c.green() + c.blue()) / 2;
        };
        // Rows from near the top to near the foot, clear of the curve's
        // peak, where the column stands out from its neighbours.
        const int rows = 11;
        auto marked = [&](int x) {
            int count = 0;
            for (int y = 61 + 40; y < 61 + 40 + 10 * rows; y += 10) {
                const int here = std::max(redness(x, y), redness(x + 1, y));
                if (here > redness(x - 6, y) + 8 && here > redness(x + 7, y) + 8) ++count;
            }
            return count;
        };
        EXPECT_GE(marked(column), rows - 2);
        if (former) EXPECT_LE(marked(former), 2) << "the guide left its former place";
        former = column;
        EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram,
                                            "cavelle-attack-guide-" + std::to_string(int(attack * 10))));
    }
    // Grabbing the guide halfway up and dragging it 40 pixels to the left
    // moves the attack time alone, by 40 of the 342 pixels.
    const double attackBefore = Norm(11), decayBefore = Norm(16), initBefore = Norm(10);
    const QPoint middle(int(209 + 6 + attackBefore * 342) + 1, 61 + 92);
    Drag(middle, middle - QPoint(40, 0));
    shell_.EditorIdle();
    EXPECT_NEAR(Norm(11), attackBefore - 40.0 / 342.0, 0.01);
    EXPECT_EQ(Norm(16), decayBefore);
    EXPECT_EQ(Norm(10), initBefore);
}

// The zoom buttons: one at a time, each scaling the envelope layers' time
// axis so that its stretch fills the view, and the overview strip's
// highlight following the part shown.
TEST_F(CavelleEditorGui, ZoomButtonsScaleTheTimeAxisAndMoveTheHighlight) {
    SetNormalised(11, 0.25f);  // attack time
    SetNormalised(16, 0.5f);   // decay time
    View* view = Envelope();
    ASSERT_NE(view, nullptr);
    auto* strip = dynamic_cast<GAGAsEnvelopeCurve*>(view->GetLayer(View::kOverview)->GetShape(30));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetHighlightStart(), 0.0);
    EXPECT_EQ(strip->GetHighlightEnd(), 1.0);
    const double attack = Norm(11), decay = Norm(16);
    struct Case {
        long button;
        long mode;
        double zoom, offset, highlightStart, highlightEnd;
        bool on[3];  // 134, 135, 136 afterwards
    };
    const Case cases[] = {
        {134, View::kZoomToDecayEnd, 1 / decay, 0, 0, decay, {true, false, false}},
        {135, View::kZoomToAttackEnd, 1 / attack, 0, 0, attack, {false, true, false}},
        {136, View::kZoomAttackToDecay, 1 / (decay - attack), attack, attack, decay, {false, false, true}},
        {136, View::kZoomWhole, 1, 0, 0, 1, {false, false, false}},  // released: the whole response
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(view->GetZoomMode(), c.mode);
        for (long layer : {0L, 1L, 2L, 3L, 4L}) {
            EXPECT_NEAR(view->GetLayer(layer)->GetNmZoom().x, c.zoom, 1e-6) << layer;
            EXPECT_NEAR(view->GetLayer(layer)->GetNmOffset().x, c.offset, 1e-6) << layer;
        }
        EXPECT_EQ(view->GetLayer(View::kOverview)->GetNmZoom().x, 1.0);
        EXPECT_NEAR(strip->GetHighlightStart(), c.highlightStart, 1e-6);
        EXPECT_NEAR(strip->GetHighlightEnd(), c.highlightEnd, 1e-6);
        for (long k = 0; k < 3; ++k) {
            GControl* button = Control(134 + k);
            EXPECT_EQ(button->GetValue(0) > button->GetMinValue(0), c.on[k]) << 134 + k;
        }
    }
    // The time range the view covers scales the highlight.
    Click(134);
    EXPECT_TRUE(view->SetTimeRange(0.2f, 0.6f));
    EXPECT_NEAR(strip->GetHighlightStart(), 0.2, 1e-6);
    EXPECT_NEAR(strip->GetHighlightEnd(), 0.2 + 0.4 * decay, 1e-6);
}

// "Filter Env" needs the filter: pressing it with the filter off turns the
// filter on first; the crossfeed's jump buttons set its slider to the ends
// and the middle (integer division of the range).
TEST_F(CavelleEditorGui, ModeAndJumpButtonsSetTheirLinkedControls) {
    shell_.SetParameter(C::kFilter, 0.0f);
    shell_.EditorIdle();
    EXPECT_FALSE(Envelope()->GetLayer(View::kFilter)->IsVisible());
    Click(C::kFilterModeButton);
    EXPECT_EQ(shell_.GetController(C::kFilter)->GetStep(), shell_.GetController(C::kFilter)->GetStepCount());
    EXPECT_EQ(shell_.GetController(C::kEnvelopeMode)->GetStep(), 1);
    EXPECT_TRUE(Envelope()->GetLayer(View::kFilter)->IsVisible());

    GControl* crossfeed = Control(C::kCrossfeedSlider);
    ASSERT_NE(crossfeed, nullptr);
    const long lo = crossfeed->GetMinValue(0), hi = crossfeed->GetMaxValue(0);
    struct Case {
        long button, value;
    };
    for (const Case& c : {Case{151, hi}, {153, lo}, {152, lo + (hi - lo) / 2}}) {
        Click(c.button);
        EXPECT_EQ(crossfeed->GetValue(0), c.value) << c.button;
        EXPECT_EQ(shell_.GetController(C::kInputCrossfeed)->GetStep(), c.value - lo) << c.button;
    }
}

// Filter levels read in hertz: 20 x 10^(3 v / 100) at the response's own
// rate (no divider here), with fewer decimals as the number grows.
TEST_F(CavelleEditorGui, FilterLevelTextsShowHertz) {
    struct Case {
        float level;
        const char* text;
    };
    for (const Case& c : {Case{0, "20.0 Hz"}, {40, "317.0 Hz"}, {50, "632.5 Hz"}, {70, "2518 Hz"}, {100, "20000 Hz"}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(shell_.FilterLevelText(c.level), c.text);
        shell_.SetParameter(22, c.level);
        shell_.EditorIdle();
        EXPECT_EQ(Control(34)->GetValueText(0), c.text);
    }
}

// Attack reads in seconds of the response, decay in seconds after the
// attack's end: with a response of L seconds (synthesized: no start or
// length share), attack a and decay d read a L and (d - a) L.
TEST_F(CavelleEditorGui, AttackAndDecayTextsReadSecondsOfTheResponse) {
    // The synthesized response is built off the audio thread; the idle
    // work takes it in and reports it to the editor.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        RunBlock();
        shell_.Idle();
        return shell_.GetDSP()->GetIRLength() > 0;
    }, 10000));
    // A synthesized response lasts the length parameter's seconds.
    const double seconds = shell_.GetController(C::kLength)->GetValue();
    SetNormalised(11, 0.25f);
    SetNormalised(16, 0.75f);
    float attack = 0, decay = 0;
    ASSERT_TRUE(shell_.GetController(11)->StepToValue(shell_.GetController(11)->GetStep(), &attack));
    ASSERT_TRUE(shell_.GetController(16)->StepToValue(shell_.GetController(16)->GetStep(), &decay));
    EXPECT_NEAR(std::stod(Control(25)->GetValueText(0)), attack * seconds, 0.01);
    EXPECT_NEAR(std::stod(Control(28)->GetValueText(0)), (decay - attack) * seconds, 0.01);
    // A decay set before the attack's end moves up to it.
    SetNormalised(16, 0.1f);
    EXPECT_NEAR(Norm(16), Norm(11), 0.01);
}

// A synthesized response has a density envelope and no start position;
// a sampled one the reverse: an editor showing the density mode falls back
// to the group's start value, and neither the parameter's menu nor the
// mode group offers "Density Env" until a synthesized response returns.
TEST_F(CavelleEditorGui, TheResponseTypeDecidesWhatTheEditorOffers) {
    View* view = Envelope();
    ASSERT_NE(view, nullptr);
    auto* group = dynamic_cast<GControlGroup*>(Control(C::kEnvelopeModeGroup));
    ASSERT_NE(group, nullptr);
    CCTRLController* mode = shell_.GetController(C::kEnvelopeMode);
    for (long type : {C::kSynthesized, C::kSampled, C::kSynthesized}) {
        SCOPED_TRACE(type);
        const bool density = type == C::kSynthesized;
        // Chosen while it may be: before a sampled response comes, after a
        // synthesized one came.
        if (!density) Click(C::kDensityModeButton);
        shell_.SetIRType(type);
        shell_.EditorIdle();
        if (density) Click(C::kDensityModeButton);
        EXPECT_EQ(IsActive(C::kDensityModeButton), density);
        EXPECT_EQ(view->GetLayer(View::kSampleIn)->IsVisible(), !density);
        EXPECT_EQ(IsActive(144), !density);                     // start position
        EXPECT_EQ(Control(145)->IsShown(), !density);
        EXPECT_EQ(IsActive(54), density);                       // stereo spread
        EXPECT_EQ(mode->IsStepEnabled(2), density);
        EXPECT_EQ(group->IsEntryEnabled(2), density);
        if (density) {
            EXPECT_EQ(mode->GetStep(), 2);
            EXPECT_TRUE(view->GetLayer(View::kDensity)->IsVisible());
            continue;
        }
        EXPECT_EQ(mode->GetStep(), group->GetStartValue(0)) << "the density mode falls back";
        EXPECT_EQ(group->GetValue(0), group->GetStartValue(0));
        EXPECT_FALSE(view->GetLayer(View::kDensity)->IsVisible());
        // Neither the host's menu nor the editor can choose it now.
        shell_.SetParameter(C::kEnvelopeMode, 2);
        shell_.EditorIdle();
        EXPECT_NE(mode->GetStep(), 2);
        Click(C::kDensityModeButton);
        EXPECT_NE(mode->GetStep(), 2);
        EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-sampled-modes"));
    }
}

// "Filter Env" means something only while the filter is on: switching the
// filter off leaves that mode for the group's start value and takes the
// entry out of the parameter's menu and the mode group; switching it on
// offers it again.
TEST_F(CavelleEditorGui, TheFilterSwitchOffersTheFilterEnvelope) {
    auto* group = dynamic_cast<GControlGroup*>(Control(C::kEnvelopeModeGroup));
    ASSERT_NE(group, nullptr);
    CCTRLController* mode = shell_.GetController(C::kEnvelopeMode);
    CCTRLController* filter = shell_.GetController(C::kFilter);
    auto filterOn = [&] { return filter->GetStep() > 0; };
    if (!filterOn()) Click(C::kFilterButton);
    ASSERT_TRUE(filterOn());
    Click(C::kFilterModeButton);
    ASSERT_EQ(mode->GetStep(), 1);

    Click(C::kFilterButton);  // off
    ASSERT_FALSE(filterOn());
    EXPECT_EQ(mode->GetStep(), group->GetStartValue(0)) << "the filter mode falls back";
    EXPECT_FALSE(mode->IsStepEnabled(1));
    EXPECT_FALSE(group->IsEntryEnabled(1));
    EXPECT_TRUE(group->IsEntryEnabled(2)) << "the other entries stay";
    EXPECT_FALSE(Envelope()->GetLayer(View::kFilter)->IsVisible());
    shell_.SetParameter(C::kEnvelopeMode, 1);
    shell_.EditorIdle();
    EXPECT_NE(mode->GetStep(), 1) << "the host cannot choose it either";
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-filter-off"));

    Click(C::kFilterButton);  // on again
    ASSERT_TRUE(filterOn());
    EXPECT_TRUE(mode->IsStepEnabled(1));
    EXPECT_TRUE(group->IsEntryEnabled(1));
    shell_.SetParameter(C::kEnvelopeMode, 1);
    shell_.EditorIdle();
    EXPECT_EQ(mode->GetStep(), 1);
}

// A group entry that is disabled refuses its member's press: the members
// go back to the group's value and the parameter keeps its own.
TEST_F(CavelleEditorGui, ADisabledModeEntryRefusesItsButton) {
    auto* group = dynamic_cast<GControlGroup*>(Control(C::kEnvelopeModeGroup));
    ASSERT_NE(group, nullptr);
    CCTRLController* mode = shell_.GetController(C::kEnvelopeMode);
    group->EnableEntry(3, false);
    Click(C::kEQModeButton);
    EXPECT_EQ(mode->GetStep(), 0);
    EXPECT_EQ(group->GetValue(0), 0);
    EXPECT_EQ(Control(C::kEQModeButton)->GetValue(0), Control(C::kEQModeButton)->GetMinValue(0));
    EXPECT_EQ(Control(C::kVolumeModeButton)->GetValue(0), Control(C::kVolumeModeButton)->GetMaxValue(0));
    group->EnableEntry(3, true);
    Click(C::kEQModeButton);
    EXPECT_EQ(mode->GetStep(), 3);
}

// Creating a response swaps in the synthesized set's envelope times; the
// zoom that is on follows the new attack at the next idle refresh.
TEST_F(CavelleEditorGui, CreatingAResponseResyncsTheZoomToTheNewTimes) {
    SetNormalised(11, 0.25f);  // the synthesized set's attack
    const double synthesizedAttack = Norm(11);
    const std::filesystem::path file = LoadResponse("zoomed.wav", 1);
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    SetNormalised(11, 0.5f);  // the sampled set's attack
    Click(C::kZoomAttackButton);
    ASSERT_EQ(Envelope()->GetZoomMode(), View::kZoomToAttackEnd);
    ASSERT_NEAR(Envelope()->GetLayer(View::kVolume)->GetNmZoom().x, 1 / Norm(11), 1e-6);

    Click(C::kCreateLight);
    ASSERT_EQ(shell_.GetIRType(), C::kSynthesized);
    ASSERT_NEAR(Norm(11), synthesizedAttack, 1e-9);
    shell_.EditorIdle();
    EXPECT_EQ(Envelope()->GetZoomMode(), View::kZoomToAttackEnd);
    EXPECT_NEAR(Envelope()->GetLayer(View::kVolume)->GetNmZoom().x, 1 / synthesizedAttack, 1e-6);
}

// "Load again" resyncs the zoom too: a view zoomed away from the attack
// button's zoom comes back to it on the next idle pass.
TEST_F(CavelleEditorGui, LoadingTheResponseAgainResyncsTheZoom) {
    const std::filesystem::path file = LoadResponse("again.wav", 1);
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    SetNormalised(11, 0.5f);
    Click(C::kZoomAttackButton);
    ASSERT_EQ(Envelope()->GetZoomMode(), View::kZoomToAttackEnd);
    const double attackZoom = Envelope()->GetLayer(View::kVolume)->GetNmZoom().x;
    ASSERT_NEAR(attackZoom, 1 / Norm(11), 1e-6);
    Envelope()->ZoomWhole();
    ASSERT_GT(std::abs(Envelope()->GetLayer(View::kVolume)->GetNmZoom().x - attackZoom), 1e-3);

    shell_.SetParameter(C::kLoadIRAgain, 2.0f);
    shell_.EditorIdle();
    EXPECT_EQ(Envelope()->GetZoomMode(), View::kZoomToAttackEnd);
    EXPECT_NEAR(Envelope()->GetLayer(View::kVolume)->GetNmZoom().x, 1 / Norm(11), 1e-6);
}

// "Load again" after a created response goes back to the file's response:
// the type, the engine's source and the sampled set of values return, and
// the rebuild reads the file. With the file's response in place it rebuilds
// nothing.
TEST_F(CavelleEditorGui, LoadingAgainAfterACreatedResponseReturnsToTheFile) {
    const std::filesystem::path file = LoadResponse("back.wav", 1);
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    SetNormalised(11, 0.5f);  // the sampled set's attack
    const double sampledAttack = Norm(11);
    const long loads = shell_.GetDSP()->LoadCount();
    Click(C::kCreateLight);
    ASSERT_EQ(shell_.GetIRType(), C::kSynthesized);
    WaitForBuilds(loads + 1);
    ASSERT_EQ(shell_.GetDSP()->GetIRSource(), 1);

    shell_.SetParameter(C::kLoadIRAgain, 2.0f);
    EXPECT_EQ(shell_.GetIRType(), C::kSampled);
    EXPECT_EQ(shell_.GetDSP()->GetIRSource(), 0);
    EXPECT_NEAR(Norm(11), sampledAttack, 1e-9);
    WaitForBuilds(loads + 2);
    EXPECT_EQ(shell_.GetIRName(), file.stem().string());

    const long settled = shell_.GetDSP()->LoadCount();
    shell_.SetParameter(C::kLoadIRAgain, 2.0f);
    for (int i = 0; i < 5; ++i) {
        RunBlock();
        shell_.Idle();
    }
    EXPECT_EQ(shell_.GetDSP()->LoadCount(), settled);
    EXPECT_FALSE(shell_.GetDSP()->IsBuilding());
}

// Value fields draw their texts: the length field with its text differs
// from the same field with no text.
TEST_F(CavelleEditorGui, ValueFieldsDrawTheirTexts) {
    ASSERT_TRUE(Drawn(150));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-value-texts"));
    GControl* field = Control(C::kLengthText);
    ASSERT_NE(field, nullptr);
    const std::string text = field->GetValueText(0);
    ASSERT_FALSE(text.empty());
    const GView::Rect b = field->GetBounds();
    const QRect area(WindowPoint(*field, {b.left, b.top}), WindowPoint(*field, {b.right, b.bottom}));
    auto showText = [&](const std::string& shown) {
        field->SetValueTextAndUnit(shown, "", 0);
        field->Invalidate();
        shell_.EditorIdle();
        QApplication::processEvents();
        return Shot().copy(area);
    };
    const QImage withText = showText(text);
    const QImage blank = showText("");
    showText(text);
    EXPECT_NE(withText, blank) << text;
    withText.save(QString::fromStdString((guitest::outputFolder(kProgram) / "cavelle-length-field.png").string()));
    blank.save(QString::fromStdString((guitest::outputFolder(kProgram) / "cavelle-length-field-blank.png").string()));
}

// The "Start position" entries read where the response would start: entry
// i is i percent of the file in seconds, times the rate divider while the
// length is not preserved. The length text is the length's share of what
// follows the start: for 4 s, length 50 and start -10, 50 x 0.01 x 4 x 0.9.
TEST_F(CavelleEditorGui, StartPositionAndLengthReadSecondsOfTheFile) {
    const std::filesystem::path file = LoadResponse("four seconds.wav", 4);
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    auto* menu = dynamic_cast<CCTRLMenu*>(shell_.GetController(C::kStartPosition));
    ASSERT_NE(menu, nullptr);
    auto expectEntries = [&](double divider) {
        EXPECT_STREQ(menu->GetEntryText(0), "0.000 s");
        for (long i : {1L, 10L, 37L, 99L}) {
            EXPECT_EQ(menu->GetEntryText(i), Seconds("%2.3f s", double(i) * 0.01 * divider * 4.0)) << i;
            float value = 0;
            EXPECT_TRUE(menu->StepToValue(i, &value));
            EXPECT_EQ(value, -float(i)) << i;
        }
    };
    expectEntries(1.0);
    // Ten steps up on the start position's arrow: 10 % into the file.
    ASSERT_TRUE(IsActive(144));
    for (int k = 0; k < 10; ++k) Click(145);
    EXPECT_EQ(shell_.GetController(C::kStartPosition)->GetValue(), -10.0f);
    EXPECT_EQ(Control(147)->GetValueText(0), Seconds("%2.3f s", 10 * 0.01 * 4.0));
    shell_.SetParameter(C::kLength, 50.0f);
    shell_.EditorIdle();
    EXPECT_EQ(Control(C::kLengthText)->GetValueText(0), Seconds("%3.3f", 50 * 0.01 * 4.0 * 0.9));
    EXPECT_EQ(Control(C::kLengthText)->GetValueText(0), "1.800");
    // Half the rate, length not preserved: everything reads twice as long.
    shell_.SetParameter(C::kSampleRate, 2.0f);
    shell_.EditorIdle();
    shell_.EditorIdle();  // the next idle tick shows the relabelled entry
    expectEntries(2.0);
    EXPECT_EQ(Control(C::kLengthText)->GetValueText(0), Seconds("%3.3f", 2 * 50 * 0.01 * 4.0 * 0.9));
    EXPECT_EQ(Control(147)->GetValueText(0), Seconds("%2.3f s", 10 * 0.02 * 4.0));
    EXPECT_TRUE(Drawn(150));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-start-position"));
}

// The lights tell the response type: "load IR again" for a sampled one,
// "create IR" for a synthesized one; each press puts the other light out.
// The start position belongs to a sampled response and stays usable after
// a reload.
TEST_F(CavelleEditorGui, LoadAndCreateLightsFollowTheResponseType) {
    EXPECT_FALSE(IsLit(C::kLoadAgainLight));
    EXPECT_TRUE(IsLit(C::kCreateLight));
    EXPECT_FALSE(IsActive(144));
    const std::filesystem::path file = LoadResponse("hall.wav", 1);
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    EXPECT_TRUE(IsLit(C::kLoadAgainLight));
    EXPECT_FALSE(IsLit(C::kCreateLight));
    EXPECT_TRUE(IsActive(144));
    EXPECT_TRUE(Control(145)->IsShown());

    // With the file's response in place "Load again" rebuilds nothing.
    const long loads = shell_.GetDSP()->LoadCount();
    Click(C::kLoadAgainLight);
    for (int i = 0; i < 5; ++i) {
        RunBlock();
        shell_.Idle();
        shell_.EditorIdle();
    }
    EXPECT_EQ(shell_.GetDSP()->LoadCount(), loads);
    EXPECT_EQ(shell_.GetController(C::kLoadIRAgain)->GetValue(), 0.0f) << "ready for the next press";
    EXPECT_TRUE(IsLit(C::kLoadAgainLight));
    EXPECT_TRUE(IsActive(144));
    EXPECT_TRUE(Control(146)->IsShown());

    Click(C::kCreateLight);
    EXPECT_EQ(shell_.GetIRType(), C::kSynthesized);
    EXPECT_FALSE(IsLit(C::kLoadAgainLight));
    EXPECT_TRUE(IsLit(C::kCreateLight));
    EXPECT_EQ(Envelope()->GetCaption1(), "") << "no caption until the new response is built";
    EXPECT_FALSE(IsActive(144));
    EXPECT_FALSE(Control(145)->IsShown());
    WaitForBuilds(loads + 1);
    EXPECT_EQ(Envelope()->GetCaption1().rfind("Synthesized IR", 0), 0u) << Envelope()->GetCaption1();
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-created"));
}

// "reset env" resets the envelope on show, or the EQ in EQ mode, and the
// zoom; the reset-all button resets the three envelopes and the EQ. The
// reflection shape and the EQ switches keep their values.
TEST_F(CavelleEditorGui, ResetButtonsRestoreTheirParameters) {
    struct Change {
        long parameter;
        float value;
    };
    const Change changes[] = {{10, 50}, {21, 40}, {22, 30}, {45, 20}, {47, 60}, {40, 1000}, {72, 5000}, {63, 0}};
    auto change = [&] {
        for (const Change& c : changes) shell_.SetParameter(c.parameter, c.value);
        shell_.EditorIdle();
    };
    auto isDefault = [&](long parameter) {
        CCTRLController* controller = shell_.GetController(parameter);
        float value = 0;
        controller->StepToValue(controller->GetStep(), &value);
        float expected = 0;
        long step = 0;
        controller->ValueToStep(controller->GetDefault(), &step);
        controller->StepToValue(step, &expected);
        return value == expected;
    };
    change();
    for (const Change& c : changes) ASSERT_FALSE(isDefault(c.parameter)) << c.parameter;
    Click(C::kZoomAttackButton);
    ASSERT_GT(Control(C::kZoomAttackButton)->GetValue(0), Control(C::kZoomAttackButton)->GetMinValue(0));

    Click(C::kResetEnvelopeButton);  // volume mode
    for (long p : {10L, 21L}) EXPECT_TRUE(isDefault(p)) << p;
    for (long p : {22L, 45L, 40L}) EXPECT_FALSE(isDefault(p)) << p;
    EXPECT_EQ(Control(C::kZoomAttackButton)->GetValue(0), Control(C::kZoomAttackButton)->GetMinValue(0));

    shell_.SetParameter(C::kEnvelopeMode, 3);
    shell_.EditorIdle();
    Click(C::kResetEnvelopeButton);
    for (long p : {40L, 72L}) EXPECT_TRUE(isDefault(p)) << p;
    EXPECT_FALSE(isDefault(22));
    EXPECT_EQ(shell_.GetController(63)->GetValue(), 0.0f) << "the EQ stays off";

    change();
    Click(133);
    for (long p : {10L, 21L, 22L, 45L, 40L, 72L}) EXPECT_TRUE(isDefault(p)) << p;
    EXPECT_FALSE(isDefault(47)) << "the reflection shape stays";
    EXPECT_EQ(shell_.GetController(63)->GetValue(), 0.0f);
}

namespace busy_clock {
double now = 1000.0;
double Now() { return now; }
}  // namespace busy_clock

// Holding a control whose change rebuilds the response lights the busy
// level of the progress bar and holds the rebuild back; letting go fades
// the light over 2.5 s (0.6 after 1 s), and only then does the rebuild
// start. A change the program makes itself is never held, and a change
// of any other control puts the light out.
TEST_F(CavelleEditorGui, BusyIndicationHoldsTheRebuildUntilTheGestureIsOver) {
    shell_.SetBusyClock(&busy_clock::Now);
    shell_.SetBusy(false, false);
    WaitForBuilds(1);
    GLevelMeterBar* bar = shell_.GetProgressBar();
    ASSERT_NE(bar, nullptr);
    const long loads = shell_.GetDSP()->LoadCount();

    GControl* spread = Control(54);  // stereo spread: rebuilds the synthesized response
    ASSERT_TRUE(IsActive(54));
    const GView::Rect f = spread->GetFrame();
    const QPoint centre(int((f.left + f.right) / 2), int((f.top + f.bottom) / 2));
    const long before = shell_.GetController(C::kStereoSpread)->GetStep();
    QTest::mousePress(widget_, Qt::LeftButton, {}, centre);
    for (int step = 1; step <= 6; ++step) {
        const QPointF at = QPointF(centre) - QPointF(0, 5 * step);
        QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget_, &drag);
    }
    ASSERT_NE(shell_.GetController(C::kStereoSpread)->GetStep(), before) << "the drag reached the parameter";
    EXPECT_EQ(shell_.GetBusyState(), C::kBusyOn);
    EXPECT_EQ(bar->GetLevelValue(1), 1.0f);
    busy_clock::now += 10.0;
    for (int k = 0; k < 5; ++k) {
        RunBlock();
        shell_.Idle();
    }
    EXPECT_EQ(shell_.GetDSP()->LoadCount(), loads);
    EXPECT_FALSE(shell_.GetDSP()->IsBuilding()) << "no rebuild while the knob is held";
    // The busy level lies along the bar (78 x 4 at 122, 154) in its grey blue.
    auto greyBlue = [](QColor c) { return c.blue() > 140 && c.green() > 130 && c.red() < c.blue() - 20; };
    auto lit = [&](const QImage& shot) {
        int count = 0;
        for (int x = 124; x < 198; x += 8)
            for (int y = 154; y < 158; ++y) count += greyBlue(shot.pixelColor(x, y));
        return count;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return lit(Shot()) >= 10;
    }, 3000));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-busy"));

    QTest::mouseRelease(widget_, Qt::LeftButton, {}, centre - QPoint(0, 30));
    EXPECT_EQ(shell_.GetBusyState(), C::kBusyFading);
    busy_clock::now += 1.0;
    shell_.Idle();
    shell_.EditorIdle();
    EXPECT_NEAR(bar->GetLevelValue(1), 0.6f, 1e-6f);
    EXPECT_EQ(shell_.GetDSP()->LoadCount(), loads);
    EXPECT_FALSE(shell_.GetDSP()->IsBuilding());
    busy_clock::now += 1.5;
    WaitForBuilds(loads + 1);
    EXPECT_EQ(bar->GetLevelValue(1), 0.0f);
    EXPECT_FALSE(shell_.UpdateBusy());

    // The program's own change of the same knob counts as let go at once.
    spread->SetValue(spread->GetMinValue(0), true, true, false, 0, 0);
    EXPECT_EQ(shell_.GetBusyState(), C::kBusyFading);
    // A switch that is not among the rebuilding controls counts as final
    // at its press, and the light goes out.
    const float reverse = shell_.GetController(C::kReverse)->GetValue();
    Click(C::kReverseButton);
    EXPECT_NE(shell_.GetController(C::kReverse)->GetValue(), reverse);
    EXPECT_EQ(shell_.GetBusyState(), C::kBusyOff);
    EXPECT_EQ(bar->GetLevelValue(1), 0.0f);
}

// A mono plug-in has no crossfeed to set: neither the slider nor its jump
// buttons are made.
using MonoCavelleEditorGui = ReverbEditorGui<C, 740, 430, 1>;

TEST_F(MonoCavelleEditorGui, HasNoCrossfeedControls) {
    for (long id : {17L, 151L, 152L, 153L}) EXPECT_EQ(shell_.GetControl(static_cast<unsigned long>(id)), nullptr) << id;
    // One input has no channels to share a tail: no definition to set.
    ASSERT_NE(shell_.GetControl(C::kDefinitionText), nullptr);
    EXPECT_FALSE(shell_.GetControl(C::kDefinitionText)->GetParent()->IsShown());
    EXPECT_NE(shell_.GetControl(C::kEnvelopeView), nullptr);
    EXPECT_TRUE(Drawn(150));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-mono"));
}

// The band matrix under the EQ graph: each cell shows a band's number and
// its up arrow steps that parameter.
TEST_F(CavelleEditorGui, BandMatrixStepsTheBandsParameters) {
    shell_.SetParameter(C::kEnvelopeMode, 3);
    SetNormalised(63, 1.0f);
    SetNormalised(65, 1.0f);  // low mid on
    SetNormalised(68, 0.5f);  // low mid gain
    GControl* matrix = Control(C::kBandMatrix);
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(matrix->IsShown());
    EXPECT_EQ(matrix->GetFrame(), GView::Rect(204 + 71, 296 + 17, 204 + 71 + 280, 296 + 17 + 54));
    EXPECT_EQ(matrix->GetValueParamId(11), 68);  // column 1, row 1
    const long before = shell_.GetController(68)->GetStep();
    // Column 1, row 1: the cell's origin (70, 18) plus the up arrow's (59, 4).
    const QPoint arrow(int(matrix->GetFrame().left) + 70 + 59 + 4, int(matrix->GetFrame().top) + 18 + 4 + 1);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, arrow);
    shell_.EditorIdle();
    EXPECT_EQ(shell_.GetController(68)->GetStep(), before + 1);
    // Selecting a band in either selects it in the other.
    GControl* graph = Control(C::kEQGraph);
    ASSERT_NE(graph, nullptr);
    matrix->SetValue(3, true, true, true, 1, 0);
    EXPECT_EQ(graph->GetValue(2), 3);
    graph->SetValue(1, true, true, true, 2, 0);
    EXPECT_EQ(matrix->GetValue(1), 1);
    EXPECT_TRUE(Drawn(150));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-band-matrix"));
}

// A drag from another program over the host view; answers whether the
// view accepted it.
template <typename Event>
bool SendDrag(QWidget* host, const QMimeData& mime, QPoint at) {
    Event event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &event);
    return event.isAccepted();
}

bool DropFile(QWidget* host, const std::filesystem::path& file, QPoint at) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    return SendDrag<QDragEnterEvent>(host, mime, at) && SendDrag<QDragMoveEvent>(host, mime, at) &&
           SendDrag<QDropEvent>(host, mime, at);
}

// Pixels that differ between two shots inside a rectangle.
int ChangedPixels(const QImage& a, const QImage& b, QRect area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

// A response file dropped on the editor becomes the response: the build
// runs, and the envelope graph draws the file's outline before and after
// shaping and its overview strip. A file that is no sound file is refused
// and changes nothing.
TEST_F(CavelleEditorGui, ADroppedResponseFileIsLoadedAndItsOverviewsDrawn) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    const std::filesystem::path file = home_ / "dropped hall.wav";
    // Two seconds of noise dying away, louder on the left.
    const std::string make = "sox -n -r 44100 -c 2 -b 16 '" + file.string() +
                             "' synth 2 whitenoise remix 1v0.9 1v0.4 fade q 0 2 1.98 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::filesystem::path words = home_ / "notes.wav";
    std::ofstream(words) << "only words, no sound";

    const QRect graph(209, 61, 354, 184);
    const QPoint onGraph(209 + 177, 61 + 92);
    ASSERT_TRUE(Drawn(150));
    const QImage before = Shot();
    EXPECT_FALSE(DropFile(widget_, words, onGraph));
    EXPECT_TRUE(shell_.GetIRPath().empty());

    ASSERT_TRUE(DropFile(widget_, file, onGraph));
    EXPECT_EQ(shell_.GetIRPath(), file.string());
    EXPECT_EQ(shell_.GetIRType(), C::kSampled);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        RunBlock();
        shell_.Idle();
        shell_.EditorIdle();
        return shell_.GetDSP()->LoadCount() > 0 && !shell_.GetDSP()->IsBuilding();
    }, 10000));
    // The build may have ended after the last idle pass looked: the host's
    // next pass takes the finished response.
    shell_.Idle();
    EXPECT_EQ(shell_.GetDSP()->FileChannels(), 2);
    shell_.EditorIdle();
    std::vector<float> overview;
    ASSERT_TRUE(shell_.GetDSP()->GetEnvelopeOverview(overview));
    ASSERT_EQ(overview.size(), 160u);
    EXPECT_NEAR(*std::max_element(overview.begin(), overview.end()), 0.5f, 0.02f) << "the loudest bin reads 0.5";
    // The outline of the dying noise fills the graph's height at its start
    // and narrows toward the centre line at its end: near the top, the
    // start lies inside the outline and the end outside it; near the
    // centre line the end lies inside again. The louder left channel
    // reaches higher than the right one reaches down.
    auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return ChangedPixels(before, Shot(), graph) > 2000;
    }, 3000));
    const QImage shot = Shot();
    // Below the captions, which are drawn over the top left of the graph.
    const QColor startHigh = shot.pixelColor(231, 115), startLow = shot.pixelColor(231, 215);
    const QColor endHigh = shot.pixelColor(524, 110), endCentre = shot.pixelColor(524, 146);
    EXPECT_GT(distance(startHigh, endHigh), 30) << "the start reaches higher than the end";
    EXPECT_EQ(distance(startHigh, endCentre), 0) << "both inside the outline";
    EXPECT_GT(distance(startHigh, startLow), 30) << "the quieter right channel reaches less far down";
    EXPECT_EQ(distance(startLow, endHigh), 0) << "both outside the outline";
    // The overview strip at the top right shows the whole file over the graph's plate.
    EXPECT_GT(distance(shot.pixelColor(480, 84), endHigh), 30);
    EXPECT_EQ(Envelope()->GetCaption1().rfind("dropped hall", 0), 0u) << Envelope()->GetCaption1();
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-dropped-response"));
}

// A 16-bit mono WAVE header claiming `frames` frames at `rate` Hz, with
// that many frames of silence behind it.
void WriteSilentWave(const std::filesystem::path& path, uint32_t rate, uint32_t frames) {
    auto put = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    };
    std::string file = "RIFF";
    put(file, 36 + 2 * frames, 4);
    file += "WAVEfmt ";
    put(file, 16, 4);
    put(file, 1, 2);
    put(file, 1, 2);
    put(file, rate, 4);
    put(file, rate * 2, 4);
    put(file, 2, 2);
    put(file, 16, 2);
    file += "data";
    put(file, 2 * frames, 4);
    file.append(2 * size_t(frames), '\0');
    std::ofstream(path, std::ios::binary) << file;
}

// A response whose rate the reverb cannot take is refused where it was
// dropped, with the reason over the response's picture; the response in
// place and the parameters stay as they were.
TEST_F(CavelleEditorGui, ADroppedResponseAtAnUnusableRateIsRefusedWithTheReason) {
    const std::filesystem::path file = home_ / "slow.wav";
    WriteSilentWave(file, 20, 20000);  // 40 KB: 1000 s at 20 Hz
    ASSERT_TRUE(Drawn(150));
    const float pre = shell_.GetController(C::kPreDelay)->GetValue();
    EXPECT_FALSE(DropFile(widget_, file, QPoint(209 + 177, 61 + 92)));
    EXPECT_TRUE(shell_.GetIRPath().empty());
    EXPECT_EQ(shell_.GetIRType(), C::kSynthesized);
    EXPECT_EQ(shell_.GetController(C::kPreDelay)->GetValue(), pre);
    EXPECT_NE(shell_.GetRefusal().find("20 Hz"), std::string::npos) << shell_.GetRefusal();
    EXPECT_EQ(Envelope()->GetCaption2(), "Refused: " + shell_.GetRefusal());
    // The caption is drawn: text pixels appear on its line.
    auto captionPixels = [&] {
        shell_.EditorIdle();
        const QImage shot = Shot();
        int bright = 0;
        for (int x = 209 + 20; x < 209 + 200; ++x)
            for (int y = 61 + 28; y < 61 + 42; ++y) bright += QColor(shot.pixel(x, y)).lightness() > 200;
        return bright;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return captionPixels() > 20; }, 3000)) << captionPixels();
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-refused-response"));
}

// Shown, and so are all the views it lies in.
bool OnScreen(const GView* view) {
    for (; view; view = view->GetParent())
        if (!view->IsShown()) return false;
    return true;
}

// The "Definition" panel sets where each channel's tail starts: it shows
// while a multi-channel input shares one tail (a synthesized response for
// two inputs) and hides for a stereo file played channel by channel.
TEST_F(CavelleEditorGui, TheDefinitionPanelShowsOnlyForASharedTail) {
    shell_.SetBusy(false, false);
    WaitForBuilds(1);
    GControl* text = Control(C::kDefinitionText);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(shell_.GetDSP()->ProcessMode(), ePM_SharedTail);
    EXPECT_TRUE(OnScreen(text));
    EXPECT_TRUE(Drawn(150));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-definition-shown"));

    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    const std::filesystem::path file = home_ / "stereo.wav";
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 -b 16 '" + file.string() + "' synth 1 whitenoise 2>/dev/null").c_str()), 0);
    ASSERT_TRUE(shell_.SetIRFile(file));
    WaitForBuilds(shell_.GetDSP()->LoadCount() + 1);
    ASSERT_EQ(shell_.GetDSP()->ProcessMode(), ePM_Direct);
    EXPECT_FALSE(OnScreen(text));
    EXPECT_TRUE(Drawn(150));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-definition-hidden"));
}

// Dragging an envelope point rebuilds the response: its picture (the
// outline before and after shaping) and the overview strip of the whole
// file at the top right stay drawn through the gesture and after the
// rebuild.
TEST_F(CavelleEditorGui, TheResponsePictureStaysAfterAnEnvelopePointIsDragged) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    ASSERT_TRUE(Drawn(150));
    const QImage empty = Shot();
    // Two seconds of noise dying away: the strip's right end lies above
    // the picture's quiet tail.
    const std::filesystem::path file = home_ / "hall.wav";
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 -b 16 '" + file.string() +
                           "' synth 2 whitenoise remix 1v0.9 1v0.4 fade q 0 2 1.98 2>/dev/null").c_str()), 0);
    ASSERT_TRUE(shell_.SetIRFile(file));
    WaitForBuilds(shell_.GetDSP()->LoadCount() + 1);
    // The lower half of the picture, and the strip (209, 11)-(346, 36) of the view.
    const QRect picture(209 + 10, 61 + 100, 330, 70), strip(209 + 212, 61 + 13, 130, 20);
    auto shown = [&] {
        shell_.EditorIdle();
        const QImage shot = Shot();
        return ChangedPixels(empty, shot, picture) > picture.width() * picture.height() / 2 &&
               ChangedPixels(empty, shot, strip) > strip.width() * strip.height() / 4;
    };
    ASSERT_TRUE(QTest::qWaitFor(shown, 3000)) << "the loaded response is drawn";

    View* view = Envelope();
    GAGVsPoint* handle = view->GetPoint(View::kVolume, 8);
    ASSERT_NE(handle, nullptr);
    const double decayBefore = Norm(16);
    const long loads = shell_.GetDSP()->LoadCount();
    const QPoint from = WindowPoint(*view, handle->GetPointPx());
    Drag(from, from + QPoint(-50, 20));
    shell_.EditorIdle();
    ASSERT_NE(Norm(16), decayBefore) << "the drag reached the decay time";
    EXPECT_TRUE(shown()) << "drawn while the gesture's rebuild waits";
    WaitForBuilds(loads + 1);
    EXPECT_TRUE(QTest::qWaitFor(shown, 3000)) << "drawn after the rebuild";
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-picture-after-drag"));
}

// The progress bar under the length text shows the square root of the
// build's progress, and empties once the build has ended.
TEST_F(CavelleEditorGui, ProgressBarFollowsTheBuild) {
    GLevelMeterBar* bar = shell_.GetProgressBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(Drawn(150));
    // A quarter of the build: the bar (78 x 4 at 122, 154) is red over its
    // first half and shows the plate over the rest.
    shell_.GetDSP()->SetProgress(0.25f);
    shell_.EditorIdle();
    EXPECT_FLOAT_EQ(bar->GetLevelValue(0), 0.5f);
    auto red = [](QColor c) { return c.red() > c.green() + 80 && c.red() > c.blue() + 80; };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        const QImage shot = Shot();
        return red(shot.pixelColor(126, 155)) && red(shot.pixelColor(157, 155));
    }, 3000));
    const QImage shot = Shot();
    EXPECT_FALSE(red(shot.pixelColor(170, 155)));
    EXPECT_FALSE(red(shot.pixelColor(196, 155)));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "cavelle-progress"));
    shell_.GetDSP()->SetProgress(0.0f);
    shell_.EditorIdle();
    EXPECT_EQ(bar->GetLevelValue(0), 0.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return !red(Shot().pixelColor(126, 155));
    }, 3000)) << "an ended build empties the bar";
}

}  // namespace
