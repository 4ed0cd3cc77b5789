#pragma once
// A built-in test plug-in whose editor is a toolkit root with one control
// of each kind the toolkit has, one per parameter: two bars ("Gain" and
// "Mix"), a toggle with an off and an on text ("Bypass"), a step button
// that wraps ("Mode"), a readout of its parameter's text ("Level"), a
// slider ("Tone"), a knob ("Drive") and a pop-up menu of three shapes
// ("Shape"). The image-drawn controls draw
// strips made here, one flat colour per tile. The editor listens to its
// controls and sets the plug-in's parameter steps from their value
// messages, as the editor shell of the program's plug-ins does.

#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "plugin-framework/numeric_controllers.h"
#include "tests/plugin-framework/test_shell.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "tests/toolkit/views/controls/tile_strip.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/step_button.h"
#include "toolkit/views/controls/text_button.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/core/root_view.h"

namespace control_editor_test {

// A horizontal bar: the filled part shows the value; a press or a drag sets
// the value from the pointer's x.
class CBarControl : public GControl {
 public:
  CBarControl(GView* parent, long id, const Rect& frame, long senderId, long value, long maximum)
      : GControl(parent, id, frame, senderId, value, 0, maximum, 1) {}

  GHotSpot HitTestHotSpot(const Point&) override { return {1, 0}; }

  void Draw(GPort* port) override {
    const float width = GetFrame().Width(), height = GetFrame().Height();
    port->GIFill::SetColor(GRGB(255, 30, 30, 36));
    port->FillRect({0, 0, width, height});
    port->GIFill::SetColor(GRGB(255, 90, 220, 110));
    port->FillRect({0, 0, width * GetNormValue(0), height});
  }

 protected:
  void TrackMouse(const GHotSpot& hotSpot, bool, bool) override {
    const float width = GetFrame().Width();
    const float x = GetCurrentMousePoint().x - GetDragOffset().x;
    const long value = static_cast<long>(x / width * GetValueRange(0) + 0.5f) + GetMinValue(0);
    SetValue(value, true, true, false, hotSpot.subPart, kMouseEdit);
  }
};

// The parameters in the order of the shell's controllers; a shell's
// parameters count from 1.
enum CParameter : long { kGain = 1, kMix, kBypass, kMode, kLevel, kTone, kDrive, kShape, kLastParameter = kShape };

// The editor: 320 x 270, a blue face with the two bars, below them the two
// buttons and the readout, and below those the slider, the knob and the
// pop-up menu. A
// control's sender id is its parameter's index (never 0, which would send
// nothing).
class CControlEditor : public GBaseView, public GListener {
 public:
  static constexpr long kWidth = 320, kHeight = 270;
  // Tiles of the buttons' strips.
  static constexpr long kTileWidth = 60, kTileHeight = 30;
  // The slider's thumb tiles (resting, held, disabled) and the knob's face,
  // its cap tiles (by angle) and its dot.
  static constexpr GRGB kThumbs[3] = {{255, 250, 210, 60}, {255, 255, 140, 0}, {255, 120, 120, 120}};
  static constexpr GRGB kControlFace{255, 20, 60, 110};
  static constexpr GRGB kCaps[4] = {{255, 200, 60, 60}, {255, 60, 200, 60}, {255, 60, 60, 200}, {255, 200, 200, 60}};
  static constexpr GRGB kDot{255, 255, 255, 255};

  explicit CControlEditor(CPlugInShell& shell) : GBaseView(Info()), shell_(shell) {
    for (long row = 0; row < 2; ++row) {
      const long index = kGain + row;
      const float top = 30.0f + 60.0f * static_cast<float>(row);
      bars_[row] = new CBarControl(this, index, {20, top, 300, top + 30}, index, shell.GetParameterStep(index),
                                   shell.GetParameterMaxStep(index));
      bars_[row]->SetResetValue(shell.GetParameterDefaultStep(index), 0);
      bars_[row]->AddListener(this);
    }
    bypass_ = new GTextButton2(this, Place(kBypass, 20, 150), kBypass, GButton::kToggle);
    bypass_->SetImage(0, button_test::MakeStrip(7, 1, kTileWidth, kTileHeight), 0);
    bypass_->SetFrameIndex(0);
    bypass_->SetOffText("Off");
    bypass_->SetOnText("On");
    bypass_->TextStyle().SetAlignment(kAlignCentre);
    Bind(bypass_, kBypass);
    mode_ = new GStepButton(this, Place(kMode, 100, 150), kMode);
    mode_->SetImage(0, button_test::MakeStrip(7, 1, kTileWidth, kTileHeight), 0);
    mode_->SetFrameIndex(0);
    mode_->SetWrap(true);
    Bind(mode_, kMode);
    level_ = new GTextControl(this, Place(kLevel, 180, 150, 120, kTileHeight), kLevel, 0, false);
    level_->SetImage(0, button_test::MakeStrip(7, 1, 120, kTileHeight), 0);
    level_->SetTextColor(GRGB(255, 255, 255, 255), 0, 0);
    level_->SetTextStyle(kAlignCentre, 0, 0);
    Bind(level_, kLevel);
    using striptest::MakeStrip;
    tone_ = new striptest::CStripSlider(this, kTone, {20, 200, 160, 230}, kTone, {10, 15}, {130, 15}, 0,
                                        shell.GetParameterMaxStep(kTone),
                                        MakeStrip(8, 8, {kThumbs[0], kThumbs[1], kThumbs[2]}), kControlFace);
    Bind(tone_, kTone);
    drive_ = new striptest::CStripKnob(this, kDrive, {180, 200, 240, 260}, kDrive, {30, 30}, 20, 225, 315, 0, 0,
                                       shell.GetParameterMaxStep(kDrive),
                                       MakeStrip(20, 20, {kCaps[0], kCaps[1], kCaps[2], kCaps[3]}), 20,
                                       MakeStrip(6, 6, {kDot}), kControlFace);
    Bind(drive_, kDrive);
    shape_ = new GPopUpMenu(this, Place(kShape, 250, 215, 60, 24), kShape, {0, 0, 60, 24}, {0, 0}, true, false, false);
    for (long step = 0; step < 3; ++step) shape_->AddItem(kShapeNames[step], nullptr, step, GMenu::kItemEnabled);
    shape_->UpdateRangeFromMenu();
    shape_->SetImage(0, button_test::MakeStrip(7, 1, 60, 24), 0);
    shape_->SetTextColor(GRGB(255, 255, 255, 255), 0, 0);
    shape_->SetTextStyle(kAlignCentre, 0, 0);
    Bind(shape_, kShape);
    shape_->SetValueTextAndUnit(kShapeNames[shape_->GetValue(0)], "", 0);
    Open(true, true, true);
  }
  ~CControlEditor() override { DeleteChildren(); }

  // Row 0 is the "Gain" bar, row 1 the "Mix" bar.
  CBarControl* Bar(long row) const { return bars_[row]; }
  GTextButton2* Bypass() const { return bypass_; }
  GStepButton* Mode() const { return mode_; }
  GTextControl* Level() const { return level_; }
  striptest::CStripSlider* Tone() const { return tone_; }
  striptest::CStripKnob* Drive() const { return drive_; }
  GPopUpMenu* Shape() const { return shape_; }

  void Draw(GPort* port) override {
    port->GIFill::SetColor(GRGB(255, 40, 120, 200));
    port->FillRect({0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)});
  }

  // Value messages carry the sender id first; the others are the edit's
  // begin and end, which this plug-in needs no word of.
  void Message(GChangeMessage& message) override {
    const long index = message.GetId();
    if (index < kGain || index > kLastParameter) return;
    shell_.SetParameterStep(index, message.GetValue(), 0);
    if (index == kLevel) ShowLevelText();
  }

 private:
  static TInfo Info() {
    TInfo info;
    info.Set(0, 0, 0, kWidth, kHeight, true, true, false, false, false, false);
    return info;
  }
  static TInfo Place(long id, long left, long top, long width = kTileWidth, long height = kTileHeight) {
    TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
  }
  // The control's value follows the parameter's steps.
  void Bind(GControl* control, long index) {
    control->SetValueRange(shell_.GetParameterStep(index), 0, shell_.GetParameterMaxStep(index), 0);
    control->SetResetValue(shell_.GetParameterDefaultStep(index), 0);
    control->AddListener(this);
    if (index == kLevel) ShowLevelText();
  }
  // The readout shows the parameter's own text of its step.
  void ShowLevelText() {
    char text[32] = {};
    shell_.GetParameterStepText(kLevel, text, sizeof text, shell_.GetParameterStep(kLevel));
    level_->SetValueTextAndUnit(text, " dB", 0);
  }

  CPlugInShell& shell_;
  CBarControl* bars_[2] = {};
  GTextButton2* bypass_ = nullptr;
  GStepButton* mode_ = nullptr;
  GTextControl* level_ = nullptr;
  striptest::CStripSlider* tone_ = nullptr;
  striptest::CStripKnob* drive_ = nullptr;
  GPopUpMenu* shape_ = nullptr;
  static constexpr const char* kShapeNames[3] = {"Soft", "Hard", "Clip"};
};

class CControlEditorShell : public CTestShell {
 public:
  static constexpr long kPlugInId = 4321;

  CControlEditorShell()
      : CTestShell([](CTestShell& s) {
          s.AddController(new CCTRLLinear("Gain", nullptr, "dB", -12.0f, 12.0f, 240, &s, 0, "%.1f", 1));
          s.AddController(new CCTRLLinear("Mix", nullptr, "%", 0.0f, 100.0f, 100, &s, 0, "%.0f", 0));
          s.AddController(new CCTRLLinear("Bypass", nullptr, "", 0.0f, 1.0f, 1, &s, 0, "%.0f", 0));
          s.AddController(new CCTRLLinear("Mode", nullptr, "", 0.0f, 3.0f, 3, &s, 0, "%.0f", 0));
          s.AddController(new CCTRLLinear("Level", nullptr, "dB", -24.0f, 24.0f, 48, &s, 0, "%.0f", 0));
          s.AddController(new CCTRLLinear("Tone", nullptr, "%", 0.0f, 100.0f, 100, &s, 0, "%.0f", 0));
          s.AddController(new CCTRLLinear("Drive", nullptr, "%", 0.0f, 100.0f, 100, &s, 0, "%.0f", 0));
          s.AddController(new CCTRLLinear("Shape", nullptr, "", 0.0f, 2.0f, 2, &s, 0, "%.0f", 0));
        }) {
    SetPlugInInfo(kPlugInId, 0, "Test");
  }
  ~CControlEditorShell() override {
    if (opened == this) opened = nullptr;
  }

  long HasEditor() override { return 1; }
  long OpenEditor(void* parentView, long) override {
    auto* host = static_cast<platform::appkit::ToolkitHostView*>(parentView);
    host->setFrame({{0, 0}, {CControlEditor::kWidth, CControlEditor::kHeight}});
    editor_ = std::make_unique<CControlEditor>(*this);
    editor_->AttachToHost(host);
    opened = this;
    return 1;
  }
  long CloseEditor() override {
    if (editor_) editor_->AttachToHost(static_cast<platform::appkit::ToolkitHostView*>(nullptr));
    editor_.reset();
    return 0;
  }

  CControlEditor* Editor() const { return editor_.get(); }

  // The shell whose editor is open (the engine makes and owns it).
  static inline CControlEditorShell* opened = nullptr;

 private:
  std::unique_ptr<CControlEditor> editor_;
};

inline CPlugInShell* MakeControlEditorShell(int32_t) { return new CControlEditorShell; }

}  // namespace control_editor_test
