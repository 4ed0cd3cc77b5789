#pragma once
// A built-in test plug-in whose editor is a toolkit root with two bar
// controls, one per parameter ("Gain" and "Mix"). The editor listens to
// its controls and sets the plug-in's parameter steps from their value
// messages, as the editor shell of the program's plug-ins does.

#include <memory>

#include "platform/appkit/toolkit_host_view.h"
#include "plugin-framework/numeric_controllers.h"
#include "tests/plugin-framework/test_shell.h"
#include "toolkit/views/controls/control.h"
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

// The editor: 320 x 140, a blue face with the two bars. A control's sender
// id is its parameter's index plus one (0 would send nothing).
class CControlEditor : public GBaseView, public GListener {
 public:
  static constexpr long kWidth = 320, kHeight = 140;

  explicit CControlEditor(CPlugInShell& shell) : GBaseView(Info()), shell_(shell) {
    for (long index = 0; index < 2; ++index) {
      const float top = 30.0f + 60.0f * static_cast<float>(index);
      bars_[index] = new CBarControl(this, index + 1, {20, top, 300, top + 30}, index + 1,
                                     shell.GetParameterStep(index), shell.GetParameterMaxStep(index));
      bars_[index]->SetResetValue(shell.GetParameterDefaultStep(index), 0);
      bars_[index]->AddListener(this);
    }
    Open(true, true, true);
  }
  ~CControlEditor() override { DeleteChildren(); }

  CBarControl* Bar(long index) const { return bars_[index]; }

  void Draw(GPort* port) override {
    port->GIFill::SetColor(GRGB(255, 40, 120, 200));
    port->FillRect({0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)});
  }

  // Value messages carry the sender id first; the others are the edit's
  // begin and end, which this plug-in needs no word of.
  void Message(GChangeMessage& message) override {
    const long index = message.GetId() - 1;
    if (index < 0 || index > 1) return;
    shell_.SetParameterStep(index, message.GetValue(), 0);
  }

 private:
  static TInfo Info() {
    TInfo info;
    info.Set(0, 0, 0, kWidth, kHeight, true, true, false, false, false, false);
    return info;
  }

  CPlugInShell& shell_;
  CBarControl* bars_[2] = {};
};

class CControlEditorShell : public CTestShell {
 public:
  static constexpr long kPlugInId = 4321;

  CControlEditorShell()
      : CTestShell([](CTestShell& s) {
          s.AddController(new CCTRLLinear("Gain", nullptr, "dB", -12.0f, 12.0f, 240, &s, 0, "%.1f", 1));
          s.AddController(new CCTRLLinear("Mix", nullptr, "%", 0.0f, 100.0f, 100, &s, 0, "%.0f", 0));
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
