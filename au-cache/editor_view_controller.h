#pragma once
// Puts a plug-in's editor into an empty view of one of the host's windows,
// and sizes the view and the window to it. The editor is a generic
// parameter view: one slider, or check box for a switch, per parameter,
// with its name and value; moving a control sets the parameter at once.
//
// The unit must stay open while the controller lives; the controller's end
// hides the editor and cuts its controls off from the unit, so the host may
// drop the controller before or after its window.

#include <memory>
#include <vector>

#include "au-cache/editor_layout.h"

namespace platform::appkit {
class CheckBox;
class Label;
class Slider;
class View;
class Window;
}  // namespace platform::appkit

class PLVViewController {
 public:
  // The best editor the unit offers; null without a unit.
  static std::unique_ptr<PLVViewController> controllerWithDefaultGUIForAudioUnit(platform::audiounit::Instance* unit,
                                                                                 platform::appkit::View& parentView,
                                                                                 platform::appkit::Window& parentWindow);
  ~PLVViewController();
  PLVViewController(const PLVViewController&) = delete;
  PLVViewController& operator=(const PLVViewController&) = delete;

  // Reads the unit's parameters again into the controls (after a preset or
  // a setting was loaded).
  void refreshFromUnit();
  // The editor grew or shrank: the parent view and the window follow it.
  void editorSizeChanged(const platform::appkit::Size& size);

  const PLVGenericLayout& layout() const { return layout_; }

 private:
  PLVViewController(platform::audiounit::Instance& unit, platform::appkit::View& parentView,
                    platform::appkit::Window& parentWindow);
  void buildGenericView();
  void embed(const platform::appkit::Size& editorSize);
  void parameterChanged(std::size_t row, float value);

  platform::audiounit::Instance& unit_;
  platform::appkit::View& parentView_;
  platform::appkit::Window& parentWindow_;
  PLVGenericLayout layout_;
  platform::appkit::View* editor_ = nullptr;
  std::vector<platform::appkit::Slider*> sliders_;
  std::vector<platform::appkit::CheckBox*> checkBoxes_;
  std::vector<platform::appkit::Label*> valueLabels_;
  bool handlingResize_ = false;
};
