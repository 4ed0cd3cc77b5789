#pragma once
// Plug-in editor windows: a floating panel per open editor, managed by a
// controller that puts the plug-in's editor view into it, places it where
// it stood last (or centred), keeps its title in step with the plug-in's
// owner and tells the instance when it closes. While the application is
// inactive the panels drop to the normal window level; their key presses
// go to the front document window. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "app/playback/plugin_instance.h"
#include "platform/appkit/floating_panel.h"

class SvPluginWindow : public platform::appkit::FloatingPanel {
 public:
  static std::unique_ptr<SvPluginWindow> piPanelWithContentRect(const sv::Size& size);
  ~SvPluginWindow() override;

  // Every plug-in window that exists.
  static const std::vector<SvPluginWindow*>& panels();
  // Whether a screen point (window layer coordinates) lies on any of them.
  static bool pointIsOnPiPanel(const platform::appkit::Point& point);

  bool wantsToBeFloat() const { return wantsToBeFloat_; }
  void setWantsToBeFloat(bool wants) { wantsToBeFloat_ = wants; }
  void appIsResigningActive();
  void appIsBecomingActive();

 private:
  explicit SvPluginWindow(const sv::Size& size);
  bool wantsToBeFloat_ = false;
};

// The application delegate tells every plug-in window.
void SvPluginWindow_AppActivationChanged(bool becomingActive);
// The front document window's key handling; answers false when there is no
// document window, and the key is then dropped. Set by the document windows.
void SvPluginWindow_SetDocumentKeyTarget(std::function<bool(const platform::appkit::KeyEvent&)> target);

class SvPluginController final : public SvPluginEditor {
 public:
  // None without an instance or when its editor cannot be shown.
  static std::unique_ptr<SvPluginController> initEditorWithPi(SvPluginInstance* instance, sv::Point position);
  ~SvPluginController() override;

  SvDocData* docData() const;
  // In stored screen coordinates (origin bottom left).
  sv::Point getWindPos() const { return getWindFrame().origin; }
  sv::Rect getWindFrame() const override;
  void setWindOrigin(sv::Point origin) override;
  void doSelectWindow() override;
  void close() override;
  void doCloseEditor() override;
  void resetPluginWindowTitle() override;
  void windowWillClose();

  SvPluginWindow& window() { return *window_; }
  SvPluginInstance* instance() const { return instance_; }

 private:
  SvPluginController() = default;
  bool initEditorWindow(SvPluginInstance& instance, sv::Point position);

  std::unique_ptr<SvPluginWindow> window_;
  SvPluginInstance* instance_ = nullptr;
};

// Makes these windows the instances' editor windows.
void SvPluginController_Install();
