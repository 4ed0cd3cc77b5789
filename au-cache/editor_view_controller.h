#pragma once
// Puts a plug-in's editor into an empty view of one of the host's windows,
// and sizes the view and the window to it. Every unit has a generic
// parameter view: one slider, or check box for a switch, per parameter,
// with its name and value; moving a control sets the parameter at once.
// A unit whose plug-in brings an X11 editor of its own shows that one
// instead, on an X11 display, with a switch above it between the two; the
// generic view stands in when the own editor cannot be started. An editor of
// another toolkit (GTK, Qt) opens in a window of its own, in a helper process
// that a crash of the editor cannot take further; the generic view stays,
// follows what the editor sets, and a line above it says where the editor is.
//
// The unit must stay open while the controller lives; the controller's end
// hides the editor and cuts its controls off from the unit, so the host may
// drop the controller before or after its window.

#include <memory>
#include <vector>

#include "platform/foundation/run_loop.h"

#include "au-cache/editor_layout.h"

namespace platform::appkit {
class CheckBox;
class Label;
class NativeWindowView;
class PopUpButton;
class Slider;
class View;
class Window;
}  // namespace platform::appkit
namespace platform::audiounit {
class EditorProcess;
class PluginUi;
}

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

  // Whether the plug-in's own editor is the one shown.
  bool showsOwnEditor() const { return ownEditor_ && shown_ == Shown::own; }
  // Shows the plug-in's own editor or the generic view, as the switch
  // does; false when asked for an own editor that is not open.
  bool showOwnEditor(bool own);
  // The plug-in's own editor while it is open, else null.
  platform::audiounit::PluginUi* ownEditor() const { return ownEditor_.get(); }
  // The switch between the two editors; null when there is only one.
  platform::appkit::PopUpButton* editorSwitch() const { return switch_; }
  // The view the own editor's window lives in; null when it was not tried.
  platform::appkit::NativeWindowView* ownEditorView() const { return ownView_; }
  // The editor open in a window of its own while it runs, else null.
  platform::audiounit::EditorProcess* separateEditor() const { return separateEditor_.get(); }
  // The line that says the editor is open in a window of its own; null when
  // none was opened, hidden once the editor is gone.
  platform::appkit::Label* separateEditorNotice() const { return separateNotice_; }

 private:
  PLVViewController(platform::audiounit::Instance& unit, platform::appkit::View& parentView,
                    platform::appkit::Window& parentWindow);
  enum class Shown { generic, own };

  void buildGenericView();
  void openOwnEditor();
  void openSeparateEditor();
  void idleSeparateEditor();
  void addEditorSwitch();
  void idleOwnEditor();
  void ownEditorResized(int width, int height);
  // Closes the own editor and shows the generic view in its place.
  void closeOwnEditor();
  // Closes the own editor only: its window is going away.
  void dropOwnEditor();
  double switchBarHeight() const;
  platform::appkit::View* shownView() const;
  platform::appkit::Size fitted(const platform::appkit::Size& editorSize) const;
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

  Shown shown_ = Shown::generic;
  platform::appkit::Size genericSize_;
  platform::appkit::Size ownSize_;
  platform::appkit::NativeWindowView* ownView_ = nullptr;
  platform::appkit::PopUpButton* switch_ = nullptr;
  std::unique_ptr<platform::audiounit::PluginUi> ownEditor_;
  platform::foundation::TimerId idleTimer_ = platform::foundation::kNoTimer;
  std::unique_ptr<platform::audiounit::EditorProcess> separateEditor_;
  platform::appkit::Label* separateNotice_ = nullptr;
  platform::foundation::TimerId separateTimer_ = platform::foundation::kNoTimer;
};
