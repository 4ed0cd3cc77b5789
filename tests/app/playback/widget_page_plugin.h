#pragma once
// A second built-in test plug-in whose editor is a 900 x 600 page with one
// of each of the remaining widget kinds of the toolkit, all drawn from
// flat-coloured images made here: an image view, a group of buttons of
// which one is on at a time, a value changer, an x-y pad over two bars, a
// seven-segment readout, a hue picture, an image knob and slider, both
// range sliders, a three-thumb slider, a value-ring knob, the envelope
// editor, the triangle pad, the track pair, the mirror knob, the disc, the
// drawbars, a lamp, the organ ring knob and wheel, the arc knob, the
// matrix editor, the four effect graphs, a path with fill and stroke over
// a grid, and a drop well that takes files. The arc knob is bound to the
// plug-in's one parameter ("Warmth"); the drop well's listener keeps the
// names of the files dropped on it.

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "plugin-framework/numeric_controllers.h"
#include "tests/app/playback/control_editor_plugin.h"
#include "tests/plugin-framework/test_shell.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "tests/toolkit/views/controls/tile_strip.h"
#include "tests/toolkit/views/special/seven_segment_fixture.h"
#include "tests/toolkit/views/special/special_fixture.h"
#include "toolkit/drawing/gradient.h"
#include "toolkit/views/controls/bitmap_group.h"
#include "toolkit/views/controls/image_range_slider.h"
#include "toolkit/views/controls/image_slider_linear.h"
#include "toolkit/views/controls/image_slider_radial.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/range_slider.h"
#include "toolkit/views/controls/text_button.h"
#include "toolkit/views/controls/three_thumb_slider.h"
#include "toolkit/views/controls/value_changer.h"
#include "toolkit/views/controls/xy_pad.h"
#include "toolkit/views/core/drag.h"
#include "toolkit/views/core/drop_target.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/drawing/grid.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/special/arc_knob2.h"
#include "toolkit/views/special/disc_view.h"
#include "toolkit/views/special/edit_matrix.h"
#include "toolkit/views/special/flash_light.h"
#include "toolkit/views/special/fx_graph_denoiser.h"
#include "toolkit/views/special/fx_graph_envelope.h"
#include "toolkit/editors/graphs/fx_graph_level.h"
#include "toolkit/views/special/fx_graph_mb.h"
#include "toolkit/views/special/hue_image_control.h"
#include "toolkit/views/special/mirror_knob.h"
#include "toolkit/views/special/multi_drawbar.h"
#include "toolkit/views/special/organ_wheel.h"
#include "toolkit/views/special/ring_knob.h"
#include "toolkit/views/special/seven_segment.h"
#include "toolkit/views/special/track_pair_control.h"
#include "toolkit/views/special/triangle_pad.h"
#include "toolkit/views/special/value_ring_knob.h"
#include "toolkit/views/special/vector_envelope.h"

namespace widget_page_test {

using specialtest::CFace;
using specialtest::MakeFlat;
using striptest::MakeStrip;

// The page's one parameter; a shell's parameters count from 1.
enum WParameter : long { kWarmth = 1 };

constexpr GRGB kPageColour(255, 34, 38, 46);
constexpr GRGB kWell(255, 60, 70, 90);
constexpr GRGB kAccent(255, 250, 200, 60), kCool(255, 70, 170, 230), kWarm(255, 230, 90, 60);
constexpr GRGB kGreen(255, 80, 200, 100), kGrey(255, 120, 120, 120), kDark(255, 24, 24, 30);
constexpr GRGB kArcRing(255, 230, 140, 20), kInk(255, 240, 240, 240);

// A grid over a plot, and over it a closed path filled and stroked.
class WPathOverGrid : public GView {
 public:
  static constexpr GRGB kPlot{255, 20, 26, 36};
  static constexpr GRGB kFill{255, 60, 140, 220};
  static constexpr GRGB kStroke{255, 250, 250, 250};

  WPathOverGrid(GView* parent, const Rect& frame) : GView(parent, 98, frame) {}

  void Draw(GPort* port) override {
    const float width = GetFrame().Width(), height = GetFrame().Height();
    GGrid grid(Rect(0, 0, width, height));
    grid.SetPlotRect({0, 0, width, height});
    grid.SetColor(GGrid::kPlotBackground, kPlot);
    grid.SetColor(GGrid::kPlotFrame, GRGB(255, 90, 90, 90));
    grid.SetOption(1, GGrid::kRectangleFrame);
    grid.SetLineType(1, GRGB(255, 90, 104, 124), 1.0f);
    for (int i = 1; i < 8; ++i) grid.AddVerticalLine(1, static_cast<float>(i) / 8.0f);
    for (int i = 1; i < 4; ++i) grid.AddHorizontalLine(1, static_cast<float>(i) / 4.0f);
    // The grid places its plot at the port's own origin, so it is drawn
    // into an image of this view's size and the image into the view.
    GRP<GImage> gridImage = GImage::CreateBlank(static_cast<long>(width), static_cast<long>(height), kPixelFormatARGB);
    GRP<GPort> gridPort = GPort::CreateForImage(gridImage);
    grid.Draw(gridPort.Get());
    port->DrawImage(gridImage.Get(), 0, 0, 0, 0, static_cast<long>(width), static_cast<long>(height));

    GPath path;
    path.AddMoveTo(20, height - 15);
    path.AddLineTo(width * 0.4f, 15);
    path.AddLineTo(width * 0.65f, height * 0.6f);
    path.AddLineTo(width - 20, 25);
    path.AddLineTo(width - 20, height - 15);
    path.ClosePath();
    path.GIFill::SetColor(kFill);
    path.GILine::SetColor(kStroke);
    path.GILine::SetWidth(3);
    path.DrawInPort(port);  // the view's port is borrowed, not shared
  }
};

// Keeps the names of the files dropped on the well; takes only files.
class WFileDropListener : public GListener {
 public:
  std::vector<std::string> dropped;

  void Message(GChangeMessage& message) override {
    GDrag* drag = GDrag::FromMessage(message);
    if (!drag) return;
    switch (drag->GetTask()) {
      case GDrag::kTaskGetTypes: drag->SetTypes({GDrag::FileNamesType()}); break;
      case GDrag::kTaskTest:
      case GDrag::kTaskEnter:
      case GDrag::kTaskUpdate: drag->SetOperation(drag->GetOperation() & platform::appkit::kDragCopy); break;
      case GDrag::kTaskPerform: TakeDrop(*drag); break;
      default: break;
    }
  }

 private:
  void TakeDrop(GDrag& drag) {
    const GDrag::Data data = drag.GetAllData();
    const auto names = data.find(GDrag::FileNamesType());
    if (names == data.end()) return;
    for (const std::string& name : GDrag::GetStringList(&names->second)) dropped.push_back(name);
    drag.SetAccepted(true);
  }
};

// The page. Rows from the top: the simple controls (y 20 - 120), the
// sliders and knobs (y 140 - 280), the special controls (y 300 - 440), the
// effect graphs and the path over its grid (y 460 - 580).
class WWidgetPage : public GBaseView, public GListener {
 public:
  static constexpr long kWidth = 900, kHeight = 600;
  // The arc knob's place on the page, and its span: a degree a step.
  static constexpr long kArcLeft = 680, kArcTop = 300, kArcSteps = 266;
  // The drop well.
  static constexpr long kWellLeft = 740, kWellTop = 360, kWellWidth = 140, kWellHeight = 80;

  explicit WWidgetPage(CPlugInShell& shell) : GBaseView(Place(0, 0, 0, kWidth, kHeight)), shell_(shell) {
    new CFace(this, {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}, kPageColour);
    AddSimpleControls();
    AddSlidersAndKnobs();
    AddSpecialControls();
    AddGraphs();
    AddDropWell();
    Open(true, true, true);
  }
  ~WWidgetPage() override { DeleteChildren(); }

  GArcKnob2* ArcKnob() const { return arc_; }
  // The toggles of the group, left to right; one is on at a time.
  GTextButton2* GroupButton(long index) const { return groupButtons_[index]; }
  GMPL5MultiDrawbar* Drawbars() const { return drawbars_; }
  const std::vector<std::string>& DroppedFiles() const { return dropListener_.dropped; }

  void Message(GChangeMessage& message) override {
    if (message.GetId() == kWarmth && message.GetValueId() == 0)
      shell_.SetParameterStep(kWarmth, message.GetValue(), 0);
  }

 private:
  static TInfo Place(long id, long left, long top, long width, long height) {
    TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
  }

  void AddSimpleControls() {
    new GImageView(this, Place(1, 20, 20, 120, 100), MakeFlat(120, 100, kCool), 0);
    // Three toggles of which one is on at a time.
    auto* group = new GBitmapGroup(this, 2, 0, 3);
    for (long i = 0; i < 3; ++i) {
      auto* button = new GTextButton2(this, Place(3 + i, 160 + 65 * i, 20, 60, 30), 30 + i, GButton::kToggle);
      groupButtons_[i] = button;
      button->SetImage(0, button_test::MakeStrip(7, 1, 60, 30), 0);
      button->SetFrameIndex(0);
      button->SetOffText(kGroupNames[i]);
      button->SetOnText(kGroupNames[i]);
      button->TextStyle().SetAlignment(kAlignCentre);
      group->AddSlave(button, 0, 0x7 & ~(1L << i));
    }
    // A press on "Reset" puts the arc knob to its middle.
    reset_ = new GTextButton2(this, Place(6, 160, 70, 60, 30), 36, GButton::kMomentary);
    reset_->SetImage(0, button_test::MakeStrip(7, 1, 60, 30), 0);
    reset_->SetFrameIndex(0);
    reset_->SetOffText("Mid");
    reset_->SetOnText("Mid");
    reset_->TextStyle().SetAlignment(kAlignCentre);
    // The x-y pad over a face drives the two bars beside it.
    new CFace(this, {370, 20, 470, 120}, kDark);
    auto* pad = new GXYPad(this, Place(7, 370, 20, 100, 100), 37);
    padBars_[0] = new control_editor_test::CBarControl(this, 8, {480, 30, 640, 55}, 38, 64, 127);
    padBars_[1] = new control_editor_test::CBarControl(this, 9, {480, 85, 640, 110}, 39, 64, 127);
    pad->SetTargets(padBars_[0], padBars_[1]);
    AddSevenSegment();
    auto* hue = new GHueImageControl(this, Place(11, 800, 20, 60, 40));
    hue->SetMinValue(0, 0);
    hue->SetMaxValue(100, 0);
    GRP<GImage> picture = button_test::MakeStrip(1, 2, 60, 40);
    picture->SetName("widget-page-hue");
    hue->SetImage(picture, 0);
    hue->SetValue(40, false, false, false, 0, 0);
  }

  void AddSevenSegment() {
    auto* readout = new GEdit7Segment(this, Place(10, 680, 20, segtest::kWidth, segtest::kHeight), 40, 0);
    segtest::SetTempoImages(*readout, true, false);
    segtest::AddTempoPositions(*readout);
    readout->SetMinValue(0, 0);
    readout->SetMaxValue(2000, 0);
    readout->SetValue(1205, false, false, false, 0, 0);
    readout->SetValueTextAndUnit("120.5", "", 0);
  }

  void AddSlidersAndKnobs() {
    auto* knob = new GImageSliderRadial(this, Place(20, 20, 140, 100, 100), 41, {50, 50}, 30, 225, 315,
                                        GSliderRadial::kClockwise);
    knob->SetValueRange(32, 0, 128, 0);
    knob->SetInnerRadius(12, 0);
    knob->SetOuterRadius(45, 0);
    knob->SetImage(GImageSliderRadial::kBackgroundImage, MakeStrip(100, 100, {kDark, kGrey}), 0);
    knob->SetImage(GImageSliderRadial::kRingImage, RingImage(100, 32, 44, kWarm), 0);
    knob->SetImage(GImageSliderRadial::kCapImage, MakeStrip(12, 12, {kAccent, kGreen, kCool, kWarm}), 0);
    knob->SetThumbOffset({6, 6}, 0);

    auto* slider = new GImageSliderLinear(this, Place(21, 140, 140, 140, 30), 42, GGeoPoint<float>{10, 15},
                                          GGeoPoint<float>{130, 15});
    slider->SetValueRange(60, 0, 100, 0);
    slider->SetImage(GImageSliderLinear::kBackgroundImage, MakeStrip(140, 30, {kDark, kDark, kGrey}), 0);
    slider->SetImage(GImageSliderLinear::kThumbImage, MakeStrip(12, 24, {kAccent, kWarm, kGrey}), 0);
    slider->SetThumbOffset({6, 12}, 0);

    auto* three = new GTKQ4SliderLinear3(this, Place(22, 140, 200, 156, 16), 43);
    three->AddGeometrie({0, 0}, {132, 0}, {0, 0}, 0);
    three->AddGeometrie({12, 0}, {144, 0}, {0, 0}, 1);
    three->AddGeometrie({4, 0}, {140, 0}, {0, 0}, 2);
    const long threeValues[] = {20, 110, 66};
    for (long id : {0L, 1L, 2L}) {
      three->SetValueRange(0, 0, 132, id);
      three->SetValue(threeValues[id], false, false, false, id, GControl::kMouseEdit);
    }
    three->SetImage(GTKQ4SliderLinear3::kLowImage, MakeFlat(12, 16, kCool), 0);
    three->SetImage(GTKQ4SliderLinear3::kHighImage, MakeFlat(12, 16, kWarm), 0);
    three->SetImage(GTKQ4SliderLinear3::kMiddleImage, MakeFlat(8, 16, kAccent), 0);

    auto* range = new GSliderRange(this, Place(23, 310, 140, 40, 140), 44, {14, 4}, {14, 131}, {26, 4}, {26, 131});
    range->SetImage(0, MakeFlat(10, 6, kWarm));
    range->SetImage(1, MakeFlat(10, 6, kCool));
    range->SetImage(2, MakeFlat(40, 140, kDark));
    range->SetThumbOffset({5, 6}, false);
    range->SetThumbOffset({5, 0}, true);
    range->SetValue(100, false, false, false, 0, GControl::kMouseEdit);
    range->SetValue(40, false, false, false, 1, GControl::kMouseEdit);

    auto* range2 =
        new GSliderRange2(this, Place(24, 360, 140, 40, 140), 45, {14, 4}, {14, 131}, {26, 4}, {26, 131}, {0, 70});
    range2->SetImage(0, MakeFlat(10, 8, kWarm));
    range2->SetImage(1, MakeFlat(10, 6, kCool));
    range2->SetImage(2, MakeFlat(40, 140, kGreen));
    range2->SetThumbOffset({5, 8}, 0);
    range2->SetThumbOffset({5, 0}, 1);
    range2->SetBandHalfWidth(4);
    range2->SetValue(110, false, false, false, 0, GControl::kMouseEdit);
    range2->SetValue(30, false, false, false, 1, GControl::kMouseEdit);

    auto* ring = new GQdrRingKnob(this, Place(25, 420, 140, 130, 130), 46);
    ring->AddGeometrie({65, 65}, 40, 225, 225, 315, GSliderRadial::kClockwise, 0);
    ring->SetInnerRadius(10, 0);
    ring->SetOuterRadius(50, 0);
    ring->SetValueRange(60, 0, 90, 0);
    ring->SetValueRange(0, 0, 1, 1);
    ring->SetValueArea({45, 55, 85, 75});
    ring->SetImage(GQdrRingKnob::kBackground, MakeFlat(130, 130, kDark), 0);
    ring->SetImage(GQdrRingKnob::kFullBackground, MakeFlat(130, 130, kDark), 0);
    ring->SetImage(GQdrRingKnob::kRingImage, RingImage(130, 38, 50, kGreen), 0);

    AddEnvelope();
    auto* triangle = new GTrianglePad(this, Place(27, 800, 140, 80, 80), 48, {40, 10}, {10, 70}, {70, 70});
    triangle->SetImage(0, MakeFlat(80, 80, GRGB(255, 70, 20, 90)), 0);
    triangle->SetValueRange(30, 0, 60, 0);
    triangle->SetValueRange(30, 0, 60, 1);
  }

  void AddEnvelope() {
    using Envelope = GKV7VEnvelope;
    auto* envelope = new Envelope(this, Place(26, 570, 140, 215, 100), 47);
    envelope->SetImage(Envelope::kPointImage, MakeStrip(15, 12, {kWarm, kGrey, kGreen}), 0);
    envelope->SetImage(Envelope::kFirstMarkerImage, MakeFlat(9, 5, kAccent), 0);
    envelope->SetImage(Envelope::kSecondMarkerImage, MakeFlat(9, 3, kCool), 0);
    envelope->SetImage(Envelope::kBandImage, MakeFlat(215, 20, GRGB(255, 60, 60, 220)), 0);
    for (long i = 0; i < 3; ++i) envelope->AddPoint(std::make_unique<Envelope::VEPoint>());
    envelope->SetValueRange(1, 0, 1, Envelope::kMarkerMode);
    envelope->SetValueRange(0, -1, 2, Envelope::kFirstMarker);
    envelope->SetValueRange(2, -1, 2, Envelope::kSecondMarker);
    envelope->SetValueRange(20, 0, 100, Envelope::kDragA);
  }

  void AddSpecialControls() {
    auto* pair = new GTrackPairControl(this, Place(30, 20, 300, 140, 105), 50);
    const long pairValues[] = {20, 40, 60, 90};
    for (long id = 0; id < 4; ++id) {
      pair->SetValueRange(0, 0, 100, id);
      pair->SetValue(pairValues[id], false, false, false, id, GControl::kMouseEdit);
    }
    auto* mirror = new GMirrorKnob(this, Place(31, 180, 300, 60, 60), 51);
    mirror->SetImage(GMirrorKnob::kUpperImage, MakeStrip(44, 20, {kGrey, kAccent}), 0);
    mirror->SetImage(GMirrorKnob::kLowerImage, MakeStrip(44, 20, {kGrey, kWarm}), 0);
    for (long id = 0; id < 4; ++id) mirror->SetValueRange(0, 0, 100, id);
    mirror->SetValue(25, false, false, false, 0, GControl::kMouseEdit);
    mirror->SetValue(30, false, false, false, 1, GControl::kMouseEdit);
    AddDisc();
    AddOrganControls();
    AddMatrix();
  }

  void AddDisc() {
    auto* disc = new GKV7Disc(this, Place(32, 260, 300, 60, 60));
    GRP<GImage> face = MakeFlat(60, 60, GRGB(255, 70, 70, 130));
    for (long y = 0; y < 12; ++y)
      for (long x = 0; x < 12; ++x) face->SetPixel(x, y, kAccent, GMode(kModeSrc, 255));
    disc->SetImage(0, face, 0);
    auto* front1 = new striptest::CStripKnob(disc, 61, {10, 34, 30, 54}, 0, {10, 10}, 7, 225, 315,
                                             GSliderRadial::kClockwise, 0, 100, MakeStrip(12, 12, {kGreen, kGreen}),
                                             12, MakeStrip(6, 6, {kInk}), kGreen);
    auto* back1 = new CFace(disc, {10, 34, 30, 54}, kWarm);
    auto* front2 = new CFace(disc, {34, 38, 50, 50}, kGreen);
    auto* back2 = new CFace(disc, {34, 38, 50, 50}, kWarm);
    disc->SetFaceViews(front1, back1, front2, back2);
  }

  void AddOrganControls() {
    drawbars_ = new GMPL5MultiDrawbar(this, Place(33, 340, 300, 170, 100), 53, 9);
    for (long i = 0; i < 9; ++i) drawbars_->SetMaxValue(8, i);
    drawbars_->SetImage(1, MakeFlat(15, 100, GRGB(255, 150, 110, 60)), 0);
    drawbars_->SetImage(2, MakeFlat(17, 4, kDark), 0);
    drawbars_->SetImage(3, MakeFlat(15, 3, kGrey), 0);
    const GRGB handles[3] = {GRGB(255, 240, 240, 240), GRGB(255, 40, 40, 40), GRGB(255, 200, 60, 60)};
    for (long h = 0; h < 3; ++h) drawbars_->SetImage(4 + h, MakeFlat(17, 20, handles[h]), 0);

    auto* lamp = new GFlashLight(this, Place(34, 530, 300, 20, 20), 100, false);
    lamp->SetImage(0, MakeStrip(20, 20, {kDark, kGreen}), 0);
    lamp->SetLight(true, false, false);

    auto* organKnob = new GMPL5RingKnob(this, Place(35, 570, 300, 40, 40), 55);
    organKnob->AddGeometrie({20, 20}, 12, 225, 225, -45, GSliderRadial::kClockwise, 0);
    organKnob->SetInnerRadius(6, 0);
    organKnob->SetOuterRadius(18, 0);
    organKnob->SetMaxValue(4, 0);
    organKnob->SetImage(2, MakeStrip(40, 40, {kDark, kCool, kGreen, kAccent, kWarm}), 0);
    organKnob->SetImage(0, MakeStrip(16, 16, {kGrey}), 0);
    organKnob->SetValue(2, false, false, false, 0, 0);

    auto* wheel = new GMPL5Wheel(this, Place(36, 630, 300, 20, 61), 56);
    wheel->AddGeometrie({10, 60}, {10, 0}, {0, 0}, 0);
    wheel->SetMaxValue(60, 0);
    wheel->SetImage(2, MakeFlat(20, 61, kGreen), 0);
    wheel->SetImage(3, MakeFlat(20, 61, kDark), 0);
    wheel->SetValue(40, false, false, false, 0, 0);

    arc_ = new GArcKnob2(this, Place(37, kArcLeft, kArcTop, 42, 76), kWarmth, {21, 21}, 20, 223, -43,
                         GSliderRadial::kClockwise);
    arc_->SetInnerRadius(14, 0);
    arc_->SetOuterRadius(19, 0);
    arc_->SetValueRange(shell_.GetParameterStep(kWarmth), 0, shell_.GetParameterMaxStep(kWarmth), 0);
    arc_->SetImage(1, RingImage(42, 15, 19, kArcRing), 0);
    arc_->AddListener(this);
    new GValueChanger(reset_, arc_, kArcSteps / 2, 0);
  }

  // A square image opaque only on the ring between two radii about its
  // centre: the knobs reveal the part of it their value has swept.
  static GRP<GImage> RingImage(long size, double inner, double outer, GRGB colour) {
    GRP<GImage> ring = GImage::CreateBlank(size, size, kPixelFormatARGB);
    ring->Fill(GRGB(0, 0, 0, 0));
    const double centre = static_cast<double>(size) / 2;
    for (long y = 0; y < size; ++y)
      for (long x = 0; x < size; ++x) {
        const double dx = x + 0.5 - centre, dy = y + 0.5 - centre, d2 = dx * dx + dy * dy;
        if (d2 >= inner * inner && d2 <= outer * outer) ring->SetPixel(x, y, colour, GMode(kModeSrc, 255));
      }
    return ring;
  }

  void AddMatrix() {
    auto* matrix = new GEditMatrix(this, Place(38, 740, 300, 80, 40), 58);
    matrix->SetCellSize(40, 20);
    matrix->SetArea({2, 2, 30, 18});
    matrix->SetCellGeometry({31, 2}, {31, 12});
    const GRGB unused(255, 1, 1, 1);
    matrix->SetImage(GEditMatrix::kUpArrowImage, MakeStrip(8, 6, {kAccent, unused, kWarm, kGrey}), 0);
    matrix->SetImage(GEditMatrix::kDownArrowImage, MakeStrip(8, 6, {kCool, unused, kGreen, kGrey}), 0);
    matrix->SetValueRange(0, 0, 2, GEditMatrix::kSelectedColumnValue);
    for (long column = 0; column < 2; ++column) {
      for (long row = 0; row < 2; ++row) {
        const long valueId = 10 + column * 2 + row;
        matrix->SetValueRange(10, 0, 20, valueId);
        matrix->SetValue(5 + 5 * row + column, false, false, false, valueId, GControl::kMouseEdit);
        matrix->AddCell(column, row, valueId, {0, 0});
      }
      matrix->SetValueRange(1, 0, 1, GEditMatrix::kFirstColumnSwitch + column);
      matrix->SetValue(1, false, false, false, GEditMatrix::kFirstColumnSwitch + column, GControl::kMouseEdit);
      matrix->SetFillColor(GRGB(255, 60, 90, 60), GEditMatrix::kNormalStyle, column);
      matrix->SetFillColor(GRGB(255, 90, 60, 120), GEditMatrix::kSelectedColumnStyle, column);
      matrix->SetFillColor(GRGB(255, 60, 90, 60), GEditMatrix::kHoveredStyle, column);
    }
  }

  void AddGraphs() {
    new CFace(this, {20, 460, 144, 580}, GRGB(255, 250, 250, 250));
    auto* denoiser = new GFXGraphDenoiser(this, Place(40, 20, 460, 124, 120), 60);
    denoiser->SetGraphRect({2, 2, 122, 118});
    const long denoiserValues[] = {70, 30, 50, 20};
    for (long id = 0; id < 4; ++id) {
      denoiser->SetValueRange(0, 0, 100, id);
      denoiser->SetValue(denoiserValues[id], false, false, false, id, 0);
    }

    new CFace(this, {160, 460, 307, 546}, GRGB(255, 250, 250, 250));
    auto* envelope = new GFXGraphEnvelope(this, Place(41, 160, 460, 147, 86), 61);
    envelope->SetDirectDraw(false);
    envelope->AddPath();
    GRP<GGradient> gradient = GGradient::Create();
    gradient->SetStop(kWarm, 0, 0.0f);
    gradient->SetStop(kAccent, 1, 1.0f);
    envelope->SetDrawableGradient(0, gradient);
    envelope->SetDrawableLineWidth(0, 0);
    envelope->AddMoveTo(0, 10, 80);
    envelope->AddLineTo(0, 40, 10);
    envelope->AddLineTo(0, 90, 30);
    envelope->AddLineTo(0, 137, 80);

    new CFace(this, {320, 460, 520, 580}, GRGB(255, 250, 250, 250));
    auto* bands = new GFXGraphMB(this, Place(42, 320, 460, 200, 120), 62);
    bands->SetGraphRect({0, 0, 200, 90});
    const long bandValues[] = {80, 50, 30, 0, 25, 50};
    for (long id = 0; id < 6; ++id) {
      bands->SetValueRange(0, 0, 100, id);
      bands->SetValue(bandValues[id], false, false, false, id, 0);
    }
    bands->SetBandCount(3);
    bands->SetBandShape(0, 0.3f, 0.6f, 0.8f, 0.9f, 0.9f, 0.6f);
    bands->SetBandShape(1, 0.2f, 0.5f, 0.8f, 0.3f, 0.9f, 0.3f);
    bands->SetBandShape(2, 0.2f, 0.4f, 0.7f, 0.1f, 0.2f, 0.8f);

    new CFace(this, {540, 460, 640, 510}, GRGB(255, 250, 250, 250));
    auto* level = new GFXGraphLevel(this, Place(43, 540, 460, 100, 50), 63);
    level->SetGraphRect({0, 10, 100, 40});
    for (long id = 0; id < 4; ++id) level->SetValueRange(0, 0, 100, id);
    level->SetValue(70, false, false, false, 0, 0);

    new WPathOverGrid(this, {660, 460, 880, 580});
  }

  void AddDropWell() {
    auto* well = new CFace(this, {static_cast<float>(kWellLeft), static_cast<float>(kWellTop),
                                  static_cast<float>(kWellLeft + kWellWidth), static_cast<float>(kWellTop + kWellHeight)},
                           kWell);
    auto* target = new GDropTarget(well->GetId(), "files");
    target->GetSender().AddListener(&dropListener_);
    well->Attach(target, nullptr, true);
    AddDropTarget(target);
  }

  static constexpr const char* kGroupNames[3] = {"Low", "Mid", "High"};

  CPlugInShell& shell_;
  GTextButton2* reset_ = nullptr;
  GTextButton2* groupButtons_[3] = {};
  control_editor_test::CBarControl* padBars_[2] = {};
  GArcKnob2* arc_ = nullptr;
  GMPL5MultiDrawbar* drawbars_ = nullptr;
  WFileDropListener dropListener_;
};

class WWidgetPageShell : public CTestShell {
 public:
  static constexpr long kPlugInId = 4322;

  WWidgetPageShell()
      : CTestShell([](CTestShell& s) {
          s.AddController(new CCTRLLinear("Warmth", nullptr, "%", 0.0f, 100.0f, WWidgetPage::kArcSteps, &s, 0,
                                          "%.0f", 0));
        }) {
    SetPlugInInfo(kPlugInId, 0, "Page");
  }
  ~WWidgetPageShell() override {
    if (opened == this) opened = nullptr;
  }

  long HasEditor() override { return 1; }
  long OpenEditor(void* parentView, long) override {
    auto* host = static_cast<platform::appkit::ToolkitHostView*>(parentView);
    host->setFrame({{0, 0}, {WWidgetPage::kWidth, WWidgetPage::kHeight}});
    page_ = std::make_unique<WWidgetPage>(*this);
    page_->AttachToHost(host);
    opened = this;
    return 1;
  }
  long CloseEditor() override {
    if (page_) page_->AttachToHost(static_cast<platform::appkit::ToolkitHostView*>(nullptr));
    page_.reset();
    return 0;
  }

  WWidgetPage* Page() const { return page_.get(); }

  // The shell whose editor is open (the engine makes and owns it).
  static inline WWidgetPageShell* opened = nullptr;

 private:
  std::unique_ptr<WWidgetPage> page_;
};

inline CPlugInShell* MakeWidgetPageShell(int32_t) { return new WWidgetPageShell; }

}  // namespace widget_page_test
