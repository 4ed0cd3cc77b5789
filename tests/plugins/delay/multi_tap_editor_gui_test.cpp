// Tappolin's editor on its generated artwork, in a real host view drawn off
// screen: which controls, plates and pan graph values each channel layout
// gets, and real clicks and drags on the tabs, the parameter buttons, the
// faders and the feedback knob reaching their parameters, and the knob's
// pointer line following it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QMenu>
#include <QWidget>
#include <QTimer>

#include "plugin-framework/multi_tap_layout.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/delay/multitap/editor/multi_tap_delay_editor.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/foundation/main.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/tool.h"
#include "toolkit/shape-graph/tools/grid_tool.h"
#include "toolkit/shape-graph/tools/overview_tool.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/light_button.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr const char* kProgram = "plugins_delay_gui_tests";
using namespace multitap;
using Shell = CMultiTapDelayShell;

class CLayoutTappolin : public CMultiTapDelayShell {
public:
    // The tap recorder's clock, in seconds.
    CLayoutTappolin() : CMultiTapDelayShell([this] { return now; }) {}
    double now = 100.0;
};

// The host's speakers of 5.1 (layout 5): L R Ls Rs C and the low-frequency
// channel without a direction.
float SpeakerOf51(long layout, long channel) {
    constexpr float kAngles[6] = {-30.0f, 30.0f, -110.0f, 110.0f, 0.0f, 1000.0f};
    return layout == 5 && channel >= 0 && channel < 6 ? kAngles[channel] : CHost::kNoChannelPosition;
}

constexpr modulation_gui::TEditorLook kLook{733, 383, "wendrisk_background", {720, 372}};

class TappolinEditorGui : public modulation_gui::EditorGui<CLayoutTappolin> {
protected:
    void Open(long inputs = 2, long outputs = 2) {
        host_.channelPosition = SpeakerOf51;
        EditorGui::Open(inputs, outputs, kLook);
    }
    // Views of a size at a place: the blank plates and the surround frame
    // are pictures, not controls.
    std::vector<long> PictureLefts(float top, float width, float height) {
        std::vector<long> lefts;
        Walk(shell_.GetRootView(), [&](GView& view) {
            const GView::Rect& f = view.GetFrame();
            if (f.top == top && f.Width() == width && f.Height() == height) lefts.push_back(static_cast<long>(f.left));
        });
        std::sort(lefts.begin(), lefts.end());
        return lefts;
    }
    bool Exists(long id) { return shell_.GetControl(id) != nullptr; }
    bool Shown(long id) { return Exists(id) && shell_.GetControl(id)->IsShown(); }
    long ControlValue(long id) { return shell_.GetControl(id)->GetValue(0); }
    // Runs the editor's idle passes until the condition holds.
    bool Settles(const std::function<bool()>& condition) {
        return QTest::qWaitFor([&] { shell_.EditorIdle(); return condition(); }, 3000);
    }
    void Click(int x, int y) { QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(x, y)); }
    static void Walk(GView* view, const std::function<void(GView&)>& visit) {
        if (!view) return;
        visit(*view);
        for (GView* child : view->GetChildren()) Walk(child, visit);
    }
    ZUZGraphMultiTapDelay* LevelGraph() { return dynamic_cast<ZUZGraphMultiTapDelay*>(shell_.GetControl(kLevelGraph)); }
    // The time range the Level graph shows, in ms.
    std::pair<double, double> ShownTimes() {
        const ZUZCoRectXY shown = LevelGraph()->GetActiveCoordSystem()->GetCoRect();
        return {std::min(shown.x1, shown.x2), std::max(shown.x1, shown.x2)};
    }
    // Only the taps given are used, at the times given.
    void UseOnlyTaps(const std::vector<std::pair<long, float>>& taps) {
        for (long tap = 0; tap < ZUZGraphMultiTapDelay::kTapCount; ++tap)
            shell_.SetParameter(Shell::TapIndex(tap, 0), 0.0f);
        for (const auto& [tap, ms] : taps) {
            shell_.SetParameter(Shell::TapIndex(tap, 0), 1.0f);
            shell_.SetParameter(Shell::TapIndex(tap, 1), ms);
        }
        shell_.FlushParameterChanges();
        for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    }
    // A view's local point in the editor window.
    static QPoint InWindow(const GView& view, float x, float y) {
        const GView::Rect& frame = view.GetFrame();
        return QPoint(static_cast<int>(frame.left + x), static_cast<int>(frame.top + y));
    }
    // A press, eight drag steps and a release with the keys held.
    void DragHolding(QPoint from, QPoint to, Qt::KeyboardModifiers keys) {
        QTest::mousePress(widget_, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, keys, to);
    }
    // The centre of fader A or B's thumb at (x, y), from the track's
    // bottom (6, 70) to its top (6, 5).
    static QPoint FaderThumb(long x, long y, float share) {
        return QPoint(static_cast<int>(x) + 6, static_cast<int>(std::lround(y + 70 - 65.0f * share)));
    }
};

struct TLayoutCase {
    const char* name;
    long inputs, outputs;
    bool panGraph, amount, spread, flips, surround;
    std::vector<long> plates;
};

void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << c.name; }

class TappolinLayoutGui : public TappolinEditorGui, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(TappolinLayoutGui, EachChannelLayoutGetsItsPanControls) {
    const TLayoutCase& c = GetParam();
    Open(c.inputs, c.outputs);
    EXPECT_EQ(Exists(kPanGraph), c.panGraph);
    for (long id : {0L, 1L, 2L}) {
        EXPECT_EQ(Exists(kPanAmountLabel + id), c.amount) << id;
        EXPECT_EQ(Exists(kPanSpreadLabel + id), c.spread) << id;
    }
    for (long id : {kFlipLeftButton, kFlipRightButton, kFlipGroup}) EXPECT_EQ(Exists(id), c.flips) << id;
    EXPECT_EQ(PictureLefts(322, 36, 20), c.plates) << "blank plates";
    EXPECT_EQ(PictureLefts(287, 70, 70), c.surround ? std::vector<long>{561} : std::vector<long>{})
        << "the surround panner's frame";
    EXPECT_EQ(Exists(kSurroundPanner), c.surround) << "the surround panner";
    if (c.surround) {
        const GView::Rect& panner = shell_.GetControl(kSurroundPanner)->GetFrame();
        EXPECT_EQ(panner.left, 571);
        EXPECT_EQ(panner.top, 289);
    }
    // Every layout has the other four graphs and the displayed tap's strip.
    for (long id : {kLevelGraph, kFreqGraph, kResoGraph, kPitchGraph, kTapTimeField, kMuteButton})
        EXPECT_TRUE(Exists(id)) << id;
    if (c.panGraph) {
        // Up to stereo the Pan graph edits pan amount and spread in percent,
        // in surround the angle and the spread in degrees.
        const long tap0 = Shell::TapIndex(0, 0);
        GControl* pan = shell_.GetControl(kPanGraph);
        EXPECT_EQ(pan->GetValueParamId(2), tap0 + (c.surround ? 7 : 5));
        EXPECT_EQ(pan->GetValueParamId(3), tap0 + (c.surround ? 8 : 6));
        EXPECT_EQ(pan->GetValueParamId(7), tap0 + 9);
    }
    // Mono to mono has no Pan tab to choose.
    EXPECT_EQ(shell_.GetControl(kPanTab)->IsEnabled(), c.panGraph);
    guitest::saveScreenshot(widget_, kProgram,
                            "tappolin-" + std::to_string(c.inputs) + "in-" +
                                (c.surround ? std::string("surround") : std::to_string(c.outputs)) + "out");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TappolinLayoutGui,
    ::testing::Values(TLayoutCase{"MonoToMono", 1, 1, false, false, false, false, false, {526, 563, 601}},
                      TLayoutCase{"MonoToStereo", 1, 2, true, true, false, true, false, {601}},
                      TLayoutCase{"StereoToStereo", 2, 2, true, true, true, true, false, {}},
                      TLayoutCase{"MonoToSurround", 1, 6, true, false, false, true, true, {}},
                      TLayoutCase{"StereoToSurround", 2, 6, true, false, false, true, true, {}},
                      TLayoutCase{"SurroundToSurround", 6, 6, true, false, false, true, true, {}}),
    [](const ::testing::TestParamInfo<TLayoutCase>& info) { return std::string(info.param.name); });

// In 5.1 the panner stands for the displayed tap: dragging its centre point
// moves that tap's angle and radius, and its speaker buttons show the
// host's five directed speakers.
TEST_F(TappolinEditorGui, TheSurroundPannerMovesTheDisplayedTapsPlace) {
    Open(2, 6);
    auto* panner = dynamic_cast<ZUZCtSurroundPan*>(shell_.GetControl(kSurroundPanner));
    ASSERT_NE(panner, nullptr);
    shell_.SetParameter(Shell::TapIndex(1, 0), 1.0f);
    shell_.SetParameter(kDisplayedTap, 1.0f);
    shell_.FlushParameterChanges();
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    EXPECT_EQ(panner->CountChildren(), 3u + 5u) << "three points, a button for each speaker with a direction";
    // The value space has a pixel per unit around the centre (601, 319) of
    // the panner at (571, 289); a radius of 100 % is 25 pixels, and the tap's
    // angle runs clockwise from the front.
    const QPoint centre(571 + 30, 289 + 30);
    auto at = [&](double radiusPercent, double angle) {
        const double pixels = radiusPercent / 4.0, rad = angle * std::numbers::pi / 180.0;
        return centre + QPoint(int(std::lround(pixels * std::sin(rad))), -int(std::lround(pixels * std::cos(rad))));
    };
    const QPoint start = at(70.0, 0.0);  // the tap's default place
    ASSERT_NE(Shot().pixelColor(start), Shot().pixelColor(centre + QPoint(0, 26))) << "the centre point is drawn";
    guitest::saveScreenshot(widget_, kProgram, "tappolin-surround-panner");
    Drag(start, at(96.0, 45.0));
    EXPECT_NEAR(Value(Shell::TapIndex(1, 7)), 45.0f, 3.0f) << "the displayed tap's angle";
    EXPECT_NEAR(Value(Shell::TapIndex(1, 9)), 96.0f, 6.0f) << "and its radius";
    EXPECT_FLOAT_EQ(Value(Shell::TapIndex(1, 8)), 90.0f) << "the spread stays";
    EXPECT_FLOAT_EQ(Value(Shell::TapIndex(0, 7)), 0.0f) << "the other taps stay";
    EXPECT_NEAR(Value(Shell::kDiversity), 100.0f - Value(Shell::TapIndex(1, 9)), 1.0f);
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "tappolin-surround-panner-dragged");
}

TEST_F(TappolinEditorGui, TabsAndParameterButtonsBringTheirGraphToTheFront) {
    Open();
    // The Level graph is in front at first, the others hidden.
    EXPECT_TRUE(Settles([&] { return Shown(kLevelGraph) && !Shown(kFreqGraph) && !Shown(kPanGraph); }));
    Click(399 + 30, 45 + 9);  // the Pan tab
    EXPECT_EQ(Value(11), 1.0f);
    EXPECT_TRUE(Settles([&] { return Shown(kPanGraph) && !Shown(kLevelGraph); }));
    EXPECT_EQ(ControlValue(kParameterLabel), 4) << "the Pan row of the label strip";
    guitest::saveScreenshot(widget_, kProgram, "tappolin-pan-tab");
    Click(337 + 30, 45 + 9);  // the Pitch tab
    EXPECT_EQ(Value(11), 4.0f);
    EXPECT_TRUE(Settles([&] { return Shown(kPitchGraph) && !Shown(kPanGraph); }));
    EXPECT_EQ(ControlValue(kParameterLabel), 3);

    // A used, displayed tap brings up its strip of fields.
    shell_.SetParameter(Shell::TapIndex(0, 0), 1.0f);
    shell_.SetParameter(12, 0.0f);
    shell_.FlushParameterChanges();
    ASSERT_TRUE(Settles([&] { return Shown(kFilterButton) && Shown(kTapTimeField); }));
    const float filter = Value(675 + 16);
    Click(36 + 8, 324 + 7);  // the filter button under the graphs
    EXPECT_EQ(Value(11), 2.0f) << "the button selects the Freq graph";
    EXPECT_NE(Value(675 + 16), filter) << "and switches the displayed tap's filter";
    EXPECT_TRUE(Settles([&] { return Shown(kFreqGraph) && !Shown(kPitchGraph); }));
    EXPECT_EQ(ControlValue(kParameterLabel), 0);
    guitest::saveScreenshot(widget_, kProgram, "tappolin-filter-button");
    // The slope buttons work through their group: 12 dB, on the Reso graph.
    Click(238 + 8, 324 + 7);
    EXPECT_EQ(Value(675 + 18), 1.0f);
    EXPECT_EQ(Value(11), 3.0f);
    Click(202 + 8, 324 + 7);
    EXPECT_EQ(Value(675 + 18), 0.0f);
    // So do the flip buttons, on the Pan graph.
    Click(540 + 8, 324 + 7);
    EXPECT_EQ(Value(675 + 12), 1.0f);
    EXPECT_EQ(Value(11), 1.0f);
    EXPECT_TRUE(Settles([&] { return Shown(kPanGraph) && ControlValue(kParameterLabel) == 4; }));
    guitest::saveScreenshot(widget_, kProgram, "tappolin-flip-button");
}

TEST_F(TappolinEditorGui, OptionAndCommandHoldTheLevelGraphInFront) {
    Open();
    Click(337 + 30, 45 + 9);  // the Pitch tab
    ASSERT_EQ(Value(11), 4.0f);
    // Command is the control key here, option the alt key.
    QTest::keyPress(widget_, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(Settles([&] { return Value(11) == 0.0f && Shown(kLevelGraph) && !Shown(kPitchGraph); }));
    QTest::keyRelease(widget_, Qt::Key_Alt, Qt::ControlModifier);
    QTest::keyRelease(widget_, Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(Settles([&] { return Value(11) == 4.0f && Shown(kPitchGraph); })) << "the tab the user had";
    // Option alone changes nothing.
    QTest::keyPress(widget_, Qt::Key_Alt, Qt::AltModifier);
    for (int pass = 0; pass < 5; ++pass) shell_.EditorIdle();
    EXPECT_EQ(Value(11), 4.0f);
    QTest::keyRelease(widget_, Qt::Key_Alt, Qt::NoModifier);
}

TEST_F(TappolinEditorGui, SyncToTempoShowsTheGridAndTheMetreFields) {
    Open();
    auto* graph = dynamic_cast<ZUZGraphMultiTapDelay*>(shell_.GetControl(kLevelGraph));
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(shell_.GetControl(kMetreField)->IsEnabled());
    EXPECT_FALSE(graph->GetGridTool()->IsVisible());
    // The host syncs the delay: "Sync To Tempo" has no control of its own.
    shell_.SetParameter(3, 1.0f);
    shell_.FlushParameterChanges();
    ASSERT_TRUE(Settles([&] { return shell_.GetControl(kMetreField)->IsEnabled(); }));
    EXPECT_TRUE(shell_.GetControl(kMetreLabel)->IsEnabled());
    GControl* sync = shell_.GetControl(kSyncButton);
    EXPECT_EQ(sync->GetValue(0), sync->GetMaxValue(0)) << "the sync button shows the state";
    EXPECT_FALSE(sync->IsEnabled()) << "but takes no clicks";
    EXPECT_TRUE(graph->GetGridTool()->IsVisible());
    EXPECT_EQ(graph->GetGeometry().leftLabel, (GGeoRect<float>{6, 162, 60, 174}));
    guitest::saveScreenshot(widget_, kProgram, "tappolin-synced");
    shell_.SetParameter(3, 0.0f);
    shell_.FlushParameterChanges();
    EXPECT_TRUE(Settles([&] { return !shell_.GetControl(kMetreField)->IsEnabled(); }));
    EXPECT_FALSE(graph->GetGridTool()->IsVisible());
}

// At 120 bpm in 3/4 with the grid "1/16" and an even swing a pair of grid
// positions lasts 2 x 2000 ms / 16 = 250 ms: the 10 s of the graphs hold
// 40 pairs and the down-beat of a 41st, 81 lines; a bar of 3/4 is 12 of
// them, a beat 4. The host's time signature reaches the metre labels.
TEST_F(TappolinEditorGui, SyncedGraphsShowTheTempoGridInTheHostsMetre) {
    host_.numerator = 3;
    Open();
    auto* graph = dynamic_cast<ZUZGraphMultiTapDelay*>(shell_.GetControl(kLevelGraph));
    ASSERT_NE(graph, nullptr);
    auto* grid = dynamic_cast<ZUZToGrid*>(graph->GetGridTool().Get());
    ASSERT_NE(grid, nullptr);
    shell_.SetParameterStep(4, 4, 0);  // "1/16"
    shell_.SetParameter(5, 50.0f);
    shell_.FlushParameterChanges();
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    EXPECT_EQ(grid->GetNLines(ZUZToGrid::kDirectionX), 0u) << "no grid while the taps are free";

    shell_.SetParameter(3, 1.0f);
    shell_.FlushParameterChanges();
    ASSERT_TRUE(Settles([&] { return grid->GetNLines(ZUZToGrid::kDirectionX) == 81u; }));
    EXPECT_EQ(Value(708), 3.0f);
    EXPECT_EQ(Value(709), 4.0f);
    EXPECT_TRUE(Settles([&] { return shell_.GetControl(67)->GetValueObject(0)->GetText() == "3"; }))
        << shell_.GetControl(67)->GetValueObject(0)->GetText();
    const auto& lines = grid->GetLines(ZUZToGrid::kDirectionX);
    const double pair = 2.0 * 2000.0 / 16.0;
    long bars = 0, beats = 0;
    for (const auto& [index, line] : lines) {
        EXPECT_NEAR(line->GetValue(), (index / 2) * pair + (index % 2 ? pair / 2 : 0.0), 1e-9) << index;
        if (index % 12 == 0) ++bars;
        else if (index % 4 == 0) ++beats;
    }
    EXPECT_EQ(bars, 7);   // 0, 12, ..., 72
    EXPECT_EQ(beats, 14);  // the other multiples of 4 up to 80
    guitest::saveScreenshot(widget_, kProgram, "tappolin-tempo-grid");
}

TEST_F(TappolinEditorGui, TheTapMenuOpensOnATapAndNamesIt) {
    Open();
    ASSERT_TRUE(Settles([&] { return Shown(kLevelGraph); }));
    EXPECT_EQ(Value(Shell::kCopyPasteWhich), -1.0f);
    // Beside the taps no menu opens and no tap is named.
    bool opened = false;
    std::string firstLine;
    const auto closeMenu = [&] {
        QTimer::singleShot(100, [&] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = true;
                if (!popup->actions().isEmpty()) firstLine = popup->actions().front()->text().toStdString();
                guitest::saveScreenshot(popup, kProgram, "tappolin-tap-menu");
                popup->close();
            }
        });
    };
    closeMenu();
    QTest::mouseClick(widget_, Qt::RightButton, {}, QPoint(500, 200));
    QTest::qWait(200);
    EXPECT_FALSE(opened);
    EXPECT_EQ(Value(Shell::kCopyPasteWhich), -1.0f);
    // Tap A's line stands at 1000 ms of the graph's 10000 (505 pixels
    // from x 113).
    closeMenu();
    QTest::mouseClick(widget_, Qt::RightButton, {}, QPoint(113 + 50, 200));
    QTest::qWait(200);
    EXPECT_TRUE(opened);
    EXPECT_EQ(firstLine, "Copy") << "the menu lists the tap commands, not the taps it names";
    EXPECT_EQ(Value(Shell::kCopyPasteWhich), 0.0f);
    EXPECT_EQ(static_cast<long>(Value(Shell::kSelectedTaps)) & 1, 1) << "the tap is selected";
}

TEST_F(TappolinEditorGui, RecordingButtonsLightWhileTapsAreRecorded) {
    Open();
    auto* record = dynamic_cast<GLightButton*>(shell_.GetControl(kTapRecordButton));
    auto* last = dynamic_cast<GLightButton*>(shell_.GetControl(kLastTapButton));
    ASSERT_TRUE(record && last);
    // The recorder's guard runs for two seconds from its start.
    EXPECT_FALSE(record->IsEnabled());
    EXPECT_FALSE(last->IsEnabled()) << "nothing to end yet";
    shell_.now += 2.5;
    ASSERT_TRUE(Settles([&] { return record->IsEnabled(); }));
    Click(22 + 25, 165 + 15);  // Tap Record
    ASSERT_TRUE(shell_.GetRecorder()->IsRecording());
    EXPECT_TRUE(Settles([&] { return record->IsLightOn() && last->IsEnabled() && !last->IsLightOn(); }));
    guitest::saveScreenshot(widget_, kProgram, "tappolin-recording");
    shell_.now += 0.5;
    Click(22 + 25, 207 + 15);  // Last Tap
    EXPECT_FALSE(shell_.GetRecorder()->IsRecording());
    EXPECT_TRUE(Settles([&] { return !record->IsEnabled() && !last->IsEnabled(); })) << "Tap Record waits";
    shell_.now += 2.0;
    EXPECT_TRUE(Settles([&] { return record->IsEnabled(); }));
    EXPECT_FALSE(record->IsLightOn());
}

// Tap Record starts a recording and Last Tap, 0.9 s later, places the last
// tap at 900 ms and ends it: automatic zoom, back on after the recording,
// closes in from the whole 10 s on the recorded taps (the window ends just
// past the latest line, so that the line and its label stay inside).
TEST_F(TappolinEditorGui, LastTapFitsTheGraphToTheRecordedTaps) {
    Open();
    shell_.now += 2.5;
    ASSERT_TRUE(Settles([&] { return shell_.GetControl(kTapRecordButton)->IsEnabled(); }));
    auto* record = dynamic_cast<GLightButton*>(shell_.GetControl(kTapRecordButton));
    Click(22 + 25, 165 + 15);  // Tap Record
    ASSERT_TRUE(shell_.GetRecorder()->IsRecording());
    EXPECT_EQ(Value(kAutoZoom), 0.0f) << "the whole time axis while taps arrive";
    EXPECT_TRUE(Settles([&] { return record->IsLightOn() && std::abs(ShownTimes().second - 10000.0) < 1.0; }));
    shell_.now += 0.9;
    Click(22 + 25, 207 + 15);  // Last Tap
    ASSERT_FALSE(shell_.GetRecorder()->IsRecording());
    float latest = 0.0f;
    long used = 0;
    for (long tap = 0; tap < ZUZGraphMultiTapDelay::kTapCount; ++tap) {
        if (Value(Shell::TapIndex(tap, 0)) == 0.0f) continue;
        ++used;
        latest = std::max(latest, Value(Shell::TapIndex(tap, 1)));
    }
    EXPECT_EQ(used, 1) << "one click on Tap Record starts the recording and places no tap";
    EXPECT_NEAR(latest, 900.0f, 0.5f);
    EXPECT_EQ(Value(kAutoZoom), 1.0f);
    // The window closes in from 10 s on the tap and its head, whose width
    // is taken at the scale before the fit (about 12 px of 505 over 10 s).
    EXPECT_TRUE(Settles([&] { return ShownTimes().second >= 900.0 && ShownTimes().second < 1400.0; }))
        << ShownTimes().first << " .. " << ShownTimes().second;
    EXPECT_NEAR(ShownTimes().first, 0.0, 1e-9);
    EXPECT_FALSE(record->IsLightOn()) << "the recording is over";
    guitest::saveScreenshot(widget_, kProgram, "tappolin-recorded-fit");
}

// A setting read while the editor is open: with automatic zoom on (or
// turned on by flag 2 alone) the graph closes in on the loaded taps, whose
// latest is at 5000 ms (the window ends just past its line and label);
// otherwise the graph keeps the manual window of the setting.
struct TLoadCase {
    const char* name;
    float storedAutoZoom;
    long flags;
    float autoZoomAfter;
    bool fitted;
};

void PrintTo(const TLoadCase& c, std::ostream* os) { *os << c.name; }

class TappolinLoadGui : public TappolinEditorGui, public ::testing::WithParamInterface<TLoadCase> {};

TEST_P(TappolinLoadGui, ALoadedSettingRefitsTheGraphWhenAutoZoomIsOn) {
    const TLoadCase& c = GetParam();
    Open();
    shell_.SetParameter(kAutoZoom, c.storedAutoZoom);
    UseOnlyTaps({{0, 2000.0f}, {1, 5000.0f}});
    std::vector<unsigned char> setting(static_cast<size_t>(shell_.GetSetting(nullptr)));
    ASSERT_GT(shell_.GetSetting(setting.data()), 0);
    // Only the first tap stays, and the graph shows it alone.
    UseOnlyTaps({{0, 2000.0f}});
    LevelGraph()->AutoZoom();
    const double rightBefore = ShownTimes().second;
    ASSERT_GE(rightBefore, 2000.0);
    ASSERT_LT(rightBefore, 2500.0);

    ASSERT_TRUE(shell_.SetSetting(setting.data(), static_cast<long>(setting.size()), c.flags));
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    EXPECT_EQ(Value(kAutoZoom), c.autoZoomAfter);
    EXPECT_EQ(Value(Shell::TapIndex(1, 0)), 1.0f);
    if (c.fitted) {
        EXPECT_GE(ShownTimes().second, 5000.0);
        EXPECT_LT(ShownTimes().second, 6000.0);
    } else {
        // The manual window the setting holds: zoom 1 from 0 ms, all 10 s.
        EXPECT_NEAR(ShownTimes().first, 0.0, 1.0);
        EXPECT_NEAR(ShownTimes().second, 10000.0, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, TappolinLoadGui,
    ::testing::Values(TLoadCase{"AutoZoomOn", 1.0f, 0, 1.0f, true},
                      TLoadCase{"AutoZoomOnFlag1", 1.0f, 1, 1.0f, true},
                      TLoadCase{"AutoZoomOffFlag2TurnsItOn", 0.0f, 2, 1.0f, true},
                      TLoadCase{"AutoZoomOff", 0.0f, 0, 0.0f, false},
                      TLoadCase{"AutoZoomOffFlags1And2", 0.0f, 3, 0.0f, false}),
    [](const ::testing::TestParamInfo<TLoadCase>& info) { return std::string(info.param.name); });

// Option alone arms copying taps, command alone drawing a level line: the
// graph under the pointer follows the keys held, also when they are pressed
// while another window has the keyboard and only the idle pass sees them.
TEST_F(TappolinEditorGui, TheGraphUnderThePointerFollowsTheModifierKeys) {
    Open();
    ZUZGraphMultiTapDelay* graph = LevelGraph();
    ASSERT_TRUE(Settles([&] { return graph->IsShown(); }));
    // A press on the graph beside the taps makes it the root's current view.
    const GGeoRect<float>& area = graph->GetGeometry().tapArea;
    const QPoint beside = InWindow(*graph, area.right - 10, (area.top + area.bottom) / 2);
    Click(beside.x(), beside.y());
    ASSERT_EQ(shell_.GetRootView()->GetFocusView(), graph);
    QWidget elsewhere;
    struct TKeys {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        long mode;
    };
    for (QWidget* target : {static_cast<QWidget*>(widget_), &elsewhere}) {
        for (const TKeys& keys :
             {TKeys{Qt::Key_Alt, Qt::AltModifier, ZUZGraphMultiTapDelay::kModeTapCopyA},
              TKeys{Qt::Key_Control, Qt::ControlModifier, ZUZGraphMultiTapDelay::kModeTapAdjustY}}) {
            QTest::keyPress(target, keys.key, keys.held);
            EXPECT_TRUE(Settles([&] { return graph->GetActionMode() == keys.mode; })) << graph->GetActionMode();
            QTest::keyRelease(target, keys.key, Qt::NoModifier);
            EXPECT_TRUE(Settles([&] { return graph->GetActionMode() == 0; })) << graph->GetActionMode();
        }
    }
}

// The displayed tap's strip of fields is hidden while no tap is used; a
// tap made with a press on the ruler brings it up.
TEST_F(TappolinEditorGui, TheTapStripShowsOnlyWhileATapIsUsed) {
    Open();
    UseOnlyTaps({});
    EXPECT_TRUE(Settles([&] { return !Shown(kTapTimeField) && !Shown(kFilterButton) && !Shown(kMuteButton); }));
    guitest::saveScreenshot(widget_, kProgram, "tappolin-no-taps");
    ZUZGraphMultiTapDelay* graph = LevelGraph();
    const GGeoRect<float>& ruler = graph->GetGeometry().rulerStrip;
    const QPoint press = InWindow(*graph, (ruler.left + ruler.right) / 2, (ruler.top + ruler.bottom) / 2);
    Click(press.x(), press.y());
    EXPECT_EQ(Value(Shell::TapIndex(0, 0)), 1.0f) << "the press made tap A";
    EXPECT_TRUE(Settles([&] { return Shown(kTapTimeField) && Shown(kFilterButton) && Shown(kMuteButton); }));
    guitest::saveScreenshot(widget_, kProgram, "tappolin-one-tap");
}

// Automatic zoom switched off with its button brings back the window the
// user had set by hand: zoom 4 from 1000 ms, 2500 ms wide.
TEST_F(TappolinEditorGui, AutoZoomOffBringsBackTheManualWindow) {
    Open();
    shell_.SetParameter(kAutoZoom, 0.0f);
    shell_.FlushParameterChanges();
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    shell_.SetParameter(kGraphicalZoom, 4.0f);
    shell_.SetParameter(14, 1000.0f);  // "Graphical Display left"
    shell_.FlushParameterChanges();
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    shell_.SetParameter(kAutoZoom, 1.0f);
    shell_.FlushParameterChanges();
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    GControl* button = shell_.GetControl(kAutoZoomButton);
    ASSERT_EQ(button->GetValue(0), button->GetMaxValue(0));
    const QPoint centre = InWindow(*button, button->GetFrame().Width() / 2, button->GetFrame().Height() / 2);
    Click(centre.x(), centre.y());
    EXPECT_EQ(Value(kAutoZoom), 0.0f);
    EXPECT_TRUE(Settles([&] { return std::abs(Value(kGraphicalZoom) - 4.0f) < 0.01f; })) << Value(kGraphicalZoom);
    EXPECT_NEAR(Value(14), 1000.0f, 1.0f);
    // Zoom 4 shows a quarter of the 10 s.
    EXPECT_NEAR(ShownTimes().first, 1000.0, 1.0);
    EXPECT_NEAR(ShownTimes().second, 1000.0 + 10000.0 / 4, 5.0);
}

// Two copied taps pasted onto two selected ones: each keeps its own
// source's level, also after the graphs have shown the paste.
TEST_F(TappolinEditorGui, APasteIsNotSpreadOverTheSelectedTaps) {
    Open();
    const auto level = [](long tap) { return Shell::TapIndex(tap, 3); };
    for (long tap = 0; tap < 4; ++tap) shell_.SetParameter(Shell::TapIndex(tap, 0), 1.0f);
    shell_.SetParameter(level(0), -10.0f);
    shell_.SetParameter(level(1), -20.0f);
    shell_.FlushParameterChanges();
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    const auto run = [&](long selection, long which, long action) {
        shell_.SetParameter(Shell::kSelectedTaps, static_cast<float>(selection));
        shell_.SetParameter(Shell::kCopyPasteWhich, static_cast<float>(which));
        shell_.SetParameter(Shell::kCopyPasteAction, static_cast<float>(action));
        shell_.FlushParameterChanges();
    };
    run(0b0011, 0, Shell::kCopy);
    run(0b1100, 2, Shell::kPaste);
    ASSERT_EQ(Value(level(2)), -10.0f);
    ASSERT_EQ(Value(level(3)), -20.0f);
    for (int pass = 0; pass < 5; ++pass) shell_.EditorIdle();
    EXPECT_EQ(Value(level(2)), -10.0f);
    EXPECT_EQ(Value(level(3)), -20.0f);
    auto* graph = dynamic_cast<ZUZGraphMultiTapDelay*>(shell_.GetControl(kLevelGraph));
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->IsValueSyncOn()) << "the sync is back after the paste";
}

// The dry and wet levels by step: "mute" (-100 dB), then 2 dB steps from
// -64 to -40, 1 dB to -20, 0.5 dB to -10 and 0.2 dB up to 0 at step 103.
float MixLevelAtStep(long step) {
    if (step <= 0) return -100.0f;
    if (step < 13) return -64.0f + 2.0f * float(step - 1);
    if (step < 33) return -40.0f + float(step - 13);
    if (step < 53) return -20.0f + 0.5f * float(step - 33);
    return std::min(0.0f, -10.0f + 0.2f * float(step - 53));
}

TEST_F(TappolinEditorGui, FadersAndTheFeedbackKnobReachTheirParameters) {
    Open();
    const auto share = [&](long index) {
        const CCTRLController* level = shell_.GetController(index);
        return float(level->GetCurrentStep()) / float(level->GetStepCount());
    };
    ASSERT_EQ(shell_.GetController(Shell::kDrySignal)->GetStepCount(), 103);
    Drag(FaderThumb(665, 177, share(Shell::kDrySignal)), FaderThumb(665, 177, 0.0f) + QPoint(0, 10));
    EXPECT_EQ(Value(Shell::kDrySignal), -100.0f) << "the lowest step is mute";
    Drag(FaderThumb(683, 177, share(Shell::kWetSignal)), FaderThumb(683, 177, 0.5f));
    // Half way up the fader is about step 51, give or take a pixel's steps.
    EXPECT_GE(Value(Shell::kWetSignal), MixLevelAtStep(48));
    EXPECT_LE(Value(Shell::kWetSignal), MixLevelAtStep(54));
    const float feedback = Value(Shell::kFeedbackAmount);
    const QPoint centre(662 + 18, 99 + 18);
    Drag(centre + QPoint(-11, 10), centre + QPoint(0, -15));
    EXPECT_NE(Value(Shell::kFeedbackAmount), feedback);
    EXPECT_EQ(Value(Shell::kDrySignal), -100.0f) << "the knob leaves the faders";
    guitest::saveScreenshot(widget_, kProgram, "tappolin-dragged");
}

// The feedback knob's pointer line, (236, 100, 92) at 1.5 px, runs from the
// centre (18, 18.5) along the value angle out to the second radius, 14 px.
// The knob turns clockwise from 230 to 310 degrees, so its angle is
// 230 - 280 x the value's share of the range (0 right, 90 up on screen).
class TappolinKnobLineGui : public TappolinEditorGui {
protected:
    float KnobAngle() {
        GControl* knob = shell_.GetControl(kFeedbackKnob);
        const double min = knob->GetMinValue(0), max = knob->GetMaxValue(0);
        return static_cast<float>(230.0 - 280.0 * (knob->GetValue(0) - min) / (max - min));
    }
    // The line's colour over at least about half a pixel: a line standing
    // exactly upright covers the two pixels it straddles three quarters
    // each. The knob and the panel behind it are grey.
    static bool LineColoured(const QColor& c) {
        return c.red() >= 150 && c.red() - c.green() >= 50 && c.red() - c.blue() >= 50;
    }
    // How many of the points 4 to 13 px out along the angle have a pixel of
    // the line's colour within one pixel of them.
    int LinePointsAlong(const QImage& shot, float angle) {
        const double radians = angle * std::numbers::pi / 180.0;
        int found = 0;
        for (int r = 4; r <= 13; ++r) {
            const double x = 662 + 18 + r * std::cos(radians), y = 99 + 18.5 - r * std::sin(radians);
            bool hit = false;
            for (int dx = -1; dx <= 1 && !hit; ++dx)
                for (int dy = -1; dy <= 1 && !hit; ++dy)
                    hit = LineColoured(shot.pixelColor(static_cast<int>(std::floor(x)) + dx,
                                                       static_cast<int>(std::floor(y)) + dy));
            found += hit ? 1 : 0;
        }
        return found;
    }
};

TEST_F(TappolinKnobLineGui, PointerLineFollowsTheKnobAngleThroughADrag) {
    Open();
    const float before = KnobAngle();
    EXPECT_EQ(LinePointsAlong(Shot(), before), 10) << "angle " << before;
    const QPoint centre(662 + 18, 99 + 18);
    // From the lower left of the ring round to the upper right turns the
    // knob well away from where it stood.
    Drag(centre + QPoint(-11, 10), centre + QPoint(12, -9));
    const float after = KnobAngle();
    ASSERT_GT(std::abs(after - before), 45.0f) << before << " -> " << after;
    const QImage shot = Shot();
    EXPECT_EQ(LinePointsAlong(shot, after), 10) << "angle " << after;
    EXPECT_LE(LinePointsAlong(shot, before), 3) << "the line has left the old angle " << before;
    guitest::saveScreenshot(widget_, kProgram, "tappolin-knob-line");
}

// The knob's face (a 32 px film strip tile over the body, at (2, 2) in the
// 36 x 36 knob) stays round the centre (18, 18.5) whatever the value, and
// the tile's light mark points along the value angle: the strip's tiles run
// over the knob's own turn, 230 down to -50 degrees. The mark is looked for
// with the pointer line, which lies over it, switched off.
TEST_F(TappolinKnobLineGui, FaceStaysCentredAndItsMarkFollowsTheValue) {
    Open();
    const CCTRLController* feedback = shell_.GetController(Shell::kFeedbackAmount);
    const long steps = feedback->GetStepCount();
    auto* knob = dynamic_cast<GFXKnob*>(shell_.GetControl(kFeedbackKnob));
    ASSERT_NE(knob, nullptr);
    const double cx = 662 + 18, cy = 99 + 18.5;
    for (int percent : {0, 50, 100}) {
        SCOPED_TRACE(percent);
        shell_.SetParameterStep(Shell::kFeedbackAmount, steps * percent / 100, kReasonUser);
        for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
        const float angle = KnobAngle();
        EXPECT_NEAR(angle, 230.0f - 280.0f * percent / 100.0f, 3.0f);
        guitest::saveScreenshot(widget_, kProgram, "tappolin-knob-at-" + std::to_string(percent));
        // The face: every pixel that differs from the panel round the knob.
        const QImage shot = Shot();
        const QColor panel = shot.pixelColor(662, 99);
        int left = 1000, right = -1, top = 1000, bottom = -1;
        for (int y = 99; y < 99 + 36; ++y)
            for (int x = 662; x < 662 + 36; ++x) {
                const QColor c = shot.pixelColor(x, y);
                const int differs = std::max({std::abs(c.red() - panel.red()), std::abs(c.green() - panel.green()),
                                              std::abs(c.blue() - panel.blue())});
                if (differs > 25) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        ASSERT_GE(right, 0) << "no face drawn";
        EXPECT_NEAR((left + right + 1) / 2.0, cx, 1.5) << left << ".." << right;
        EXPECT_NEAR((top + bottom + 1) / 2.0, cy, 1.5) << top << ".." << bottom;
        EXPECT_GE(right - left + 1, 22) << "the whole face shows";

        knob->SetLineWidth(0, 0, 0);
        knob->Invalidate();
        for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
        const QImage face = Shot();
        knob->SetLineWidth(1.5f, 0, 0);
        knob->Invalidate();
        for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
        double markX = 0, markY = 0;
        int markPixels = 0;
        for (int y = 99; y < 99 + 36; ++y)
            for (int x = 662; x < 662 + 36; ++x) {
                const QColor c = face.pixelColor(x, y);
                const int high = std::max({c.red(), c.green(), c.blue()});
                const int low = std::min({c.red(), c.green(), c.blue()});
                const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (low > 140 && high - low < 40 && r > 4 && r < 17) {
                    markX += x + 0.5 - cx, markY += y + 0.5 - cy;
                    ++markPixels;
                }
            }
        ASSERT_GT(markPixels, 2);
        const double markAngle = std::atan2(-markY, markX) * 180.0 / std::numbers::pi;
        const double off = std::remainder(markAngle - angle, 360.0);
        EXPECT_LT(std::fabs(off), 15.0) << "mark at " << markAngle << ", value angle " << angle;
    }
}

// The overview strip at the graph's upper right (303, 13), 200 x 18 px
// standing for the whole 10 s. Dragging its middle 50 px down zooms by
// 1 + 0.02 x 50 about the window's middle, so the window keeps its centre
// at 5000 ms; dragging the selection 20 px to the right then scrolls by
// 20 x 10000 / 200 ms. Either drag switches automatic zoom off.
TEST_F(TappolinEditorGui, DragsOnTheOverviewZoomAboutTheMiddleAndScroll) {
    Open();
    UseOnlyTaps({{0, 1000.0f}, {1, 9900.0f}});
    ASSERT_EQ(Value(kAutoZoom), 1.0f);
    ZUZGraphMultiTapDelay* graph = LevelGraph();
    ASSERT_TRUE(Settles([&] { return graph->IsShown() && std::abs(ShownTimes().second - 10000.0) < 1.0; }))
        << ShownTimes().second;
    const float stripLeft = 303, stripTop = 13, stripWidth = 200;
    const QPoint middle = InWindow(*graph, stripLeft + stripWidth / 2, stripTop + 9);
    auto* overview = dynamic_cast<ZUZToOverview*>(
        graph->FindTool(ZUZObject::kToolOverview, ZUZGraphMultiTapDelay::kOverviewToolId, false).Get());
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->GetGeometry().selection, (GGeoRect<float>{0, 0, stripWidth, 18})) << "the whole 10 s";
    // The strip shows the taps in small a moment after they changed, on the
    // toolkit's pulse as the program runs it.
    EXPECT_TRUE(QTest::qWaitFor([&] { GPulse(); return static_cast<bool>(overview->GetImage()); }, 3000));

    const double zoom = 1 + ZUZToOverview::kZoomPerPixel * 50;
    const double width = 10000.0 / zoom;
    DragHolding(middle, middle + QPoint(0, 50), {});
    EXPECT_EQ(Value(kAutoZoom), 0.0f) << "the drag took the window over";
    EXPECT_NEAR(ShownTimes().first, 5000.0 - width / 2, 5.0);
    EXPECT_NEAR(ShownTimes().second, 5000.0 + width / 2, 5.0);
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "tappolin-overview-zoomed");

    const double scroll = 20 * 10000.0 / stripWidth;
    DragHolding(middle, middle + QPoint(20, 0), {});
    EXPECT_NEAR(ShownTimes().first, 5000.0 - width / 2 + scroll, 5.0);
    EXPECT_NEAR(ShownTimes().second, 5000.0 + width / 2 + scroll, 5.0) << "a sideways drag keeps the zoom";
    EXPECT_NEAR(Value(14), 5000.0 - width / 2 + scroll, 5.0) << "Graphical Display left follows";
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "tappolin-overview-scrolled");
}

// On the Pitch graph a plain drag moves a tap's transposition in whole
// semitones, truncated towards where it started; with Shift a fiftieth of
// the motion passes on, unquantised. The graph's 164 px of curve span the
// parameter's 25 semitones.
TEST_F(TappolinEditorGui, PitchDragsStepBySemitonesAndFineDragsByAFiftieth) {
    Open();
    const long transpose = Shell::TapIndex(0, 19);
    struct TDrag {
        Qt::KeyboardModifiers keys;
        int up;
        double expected;
    };
    const double semitonesPerPixel = 25.0 / 164.0;
    for (const TDrag& d : {TDrag{{}, 41, std::trunc(41 * semitonesPerPixel)},
                           TDrag{Qt::ShiftModifier, 100, 100 * 0.02 * semitonesPerPixel}}) {
        UseOnlyTaps({{0, 2000.0f}});
        shell_.SetParameter(kAutoZoom, 0.0f);
        shell_.SetParameter(kGraphicalZoom, 1.0f);
        shell_.SetParameter(14, 0.0f);
        shell_.SetParameter(transpose, 0.0f);
        shell_.FlushParameterChanges();
        Click(337 + 30, 45 + 9);  // the Pitch tab
        ZUZGraphMultiTapDelay* pitch = dynamic_cast<ZUZGraphMultiTapDelay*>(shell_.GetControl(kPitchGraph));
        ASSERT_TRUE(Settles([&] { return pitch->IsShown(); }));
        // Tap A's stem at 2000 of 10000 ms across 505 px.
        const QPoint from = InWindow(*pitch, 2000.0f / 10000.0f * 505.0f, 140);
        DragHolding(from, from - QPoint(0, d.up), d.keys);
        EXPECT_NEAR(Value(transpose), d.expected, 0.02) << d.up;
    }
    guitest::saveScreenshot(widget_, kProgram, "tappolin-pitch-fine-drag");
}

// Tap Record and Last Tap reach the graph in front: the taps recorded 50 ms
// apart (2.5 px at 10 s across 505 px) are marked as overlapping as soon as
// Tap Record places the second, and the record bar, which follows the
// recording while it runs, is gone as soon as Last Tap ends it.
TEST_F(TappolinEditorGui, TapRecordAndLastTapReachTheGraphInFront) {
    Open();
    ZUZGraphMultiTapDelay* graph = LevelGraph();
    shell_.now += 2.5;
    ASSERT_TRUE(Settles([&] { return shell_.GetControl(kTapRecordButton)->IsEnabled(); }));
    Click(22 + 25, 165 + 15);  // Tap Record: the recording starts
    shell_.now += 0.6;
    Click(22 + 25, 165 + 15);  // tap A at 600 ms
    shell_.now += 0.05;
    Click(22 + 25, 165 + 15);  // tap B at 650 ms
    EXPECT_TRUE(graph->HasOverlaps());
    ASSERT_TRUE(Settles([&] { return graph->GetRecordTime() > 0.0; }));
    EXPECT_NEAR(graph->GetRecordTime(), 650.0, 1.0);
    guitest::saveScreenshot(widget_, kProgram, "tappolin-record-bar");
    Click(22 + 25, 207 + 15);  // Last Tap
    ASSERT_FALSE(shell_.GetRecorder()->IsRecording());
    EXPECT_EQ(graph->GetRecordTime(), 0.0);
}

// Command (the control key here) held over the graph: the pencil (hot spot
// 0, 0) over the taps' area, the plain arrow above it; a click beside the
// taps arms a level line, which shows the marquee (hot spot 8, 8) and
// follows the mouse; the next click, past tap A, sets its level and the
// pencil is back.
TEST_F(TappolinEditorGui, CommandHeldShowsThePencilAndArmsTheLevelLine) {
    Open();
    UseOnlyTaps({{0, 2000.0f}});
    ZUZGraphMultiTapDelay* graph = LevelGraph();
    ASSERT_TRUE(Settles([&] { return graph->IsShown(); }));
    const GGeoRect<float>& area = graph->GetGeometry().tapArea;
    // Automatic zoom puts tap A at the window's right end.
    const QPoint inside = InWindow(*graph, area.left + 100, (area.top + area.bottom) / 2);
    const QPoint above = InWindow(*graph, area.left + 100, area.top - 6);
    const auto hover = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(widget_, &move);
    };
    Click(inside.x(), inside.y());
    QTest::keyPress(widget_, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(Settles([&] { return graph->GetActionMode() == ZUZGraphMultiTapDelay::kModeTapAdjustY; }));
    hover(inside);
    EXPECT_EQ(widget_->cursor().shape(), Qt::BitmapCursor) << "the pencil";
    EXPECT_EQ(widget_->cursor().hotSpot(), QPoint(0, 0));
    hover(above);
    EXPECT_EQ(widget_->cursor().shape(), Qt::ArrowCursor) << "no line outside the taps' area";

    hover(inside);
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::ControlModifier, inside);
    EXPECT_TRUE(graph->IsLineArmed());
    hover(inside + QPoint(150, -40));
    EXPECT_EQ(widget_->cursor().shape(), Qt::BitmapCursor) << "the marquee";
    EXPECT_EQ(widget_->cursor().hotSpot(), QPoint(8, 8));
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "tappolin-armed-level-line");
    // The second click past tap A ends the line across it.
    const float level = Value(Shell::TapIndex(0, 3));
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::ControlModifier, inside + QPoint(400, -40));
    EXPECT_FALSE(graph->IsLineArmed());
    EXPECT_NE(Value(Shell::TapIndex(0, 3)), level);
    EXPECT_EQ(widget_->cursor().hotSpot(), QPoint(0, 0)) << "the pencil again";
    QTest::keyRelease(widget_, Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(Settles([&] { return graph->GetActionMode() == 0; }));
}

// Each thumb shows its tap's state: a muted tap's is grey, a plain one
// keeps the Level graph's red, and the displayed tap's has a white rim.
TEST_F(TappolinEditorGui, ThumbsShowMutedAndDisplayedTaps) {
    Open();
    UseOnlyTaps({{0, 1000.0f}, {1, 3000.0f}, {2, 5000.0f}});
    shell_.SetParameter(kAutoZoom, 0.0f);
    shell_.SetParameter(kGraphicalZoom, 1.0f);
    shell_.SetParameter(14, 0.0f);
    shell_.SetParameter(Shell::TapIndex(1, 4), 1.0f);  // tap B muted
    shell_.SetParameter(12, 2.0f);                      // tap C displayed
    shell_.FlushParameterChanges();
    ZUZGraphMultiTapDelay* graph = LevelGraph();
    ASSERT_TRUE(Settles([&] { return graph->IsShown() && std::abs(ShownTimes().second - 10000.0) < 1.0; }));
    for (int pass = 0; pass < 3; ++pass) shell_.EditorIdle();
    const QImage shot = widget_->grab().toImage();
    // The thumbs span -7 .. 8 px around the tap's time and 179 .. 188 px
    // down the graph; the letter sits in the middle.
    const auto at = [&](float ms, float dx, float y) {
        return shot.pixelColor(InWindow(*graph, ms / 10000.0f * 505.0f + dx, y));
    };
    const QColor plain = at(1000, 5, 183), muted = at(3000, 5, 183);
    EXPECT_GT(plain.red(), plain.green() + 40) << "plain tap A";
    EXPECT_LT(std::abs(muted.red() - muted.green()) + std::abs(muted.green() - muted.blue()), 12) << "muted tap B";
    EXPECT_EQ(at(5000, 0, 179), QColor(255, 255, 255)) << "displayed tap C's rim";
    EXPECT_NE(at(1000, 0, 179), QColor(255, 255, 255)) << "tap A's rim";
    guitest::saveScreenshot(widget_, kProgram, "tappolin-tap-looks");
}

}  // namespace
