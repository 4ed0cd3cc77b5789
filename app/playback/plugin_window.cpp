#include "app/playback/plugin_window.h"

#include <algorithm>

#include "app/document/doc_data.h"
#include "app/playback/plugin_editor_views.h"
#include "app/playback/plugin_window_placement.h"
#include "platform/appkit/screen.h"

namespace appkit = platform::appkit;

namespace {

constexpr sv::Size kFirstContent{500, 300};

std::vector<SvPluginWindow*>& panelList() {
  static std::vector<SvPluginWindow*> list;
  return list;
}

std::function<bool(const appkit::KeyEvent&)>& documentKeys() {
  static std::function<bool(const appkit::KeyEvent&)> target;
  return target;
}

double mainScreenHeight() {
  const std::vector<appkit::Rect> screens = appkit::screenFrames();
  return screens.empty() ? 0 : screens.front().size.height;
}

// A visible frame of the window layer in stored coordinates.
sv::Rect stored(const appkit::Rect& frame, double mainHeight) {
  return {{frame.origin.x, SvPluginWindow_FlipY(frame.origin.y, frame.size.height, mainHeight)},
          {frame.size.width, frame.size.height}};
}

}  // namespace

// ---- The window ----

SvPluginWindow::SvPluginWindow(const sv::Size& size) : FloatingPanel({size.width, size.height}) {
  panelList().push_back(this);
  setUnusedKeyHandler([](const appkit::KeyEvent& key) {
    if (documentKeys()) documentKeys()(key);
  });
}

std::unique_ptr<SvPluginWindow> SvPluginWindow::piPanelWithContentRect(const sv::Size& size) {
  return std::unique_ptr<SvPluginWindow>(new SvPluginWindow(size));
}

SvPluginWindow::~SvPluginWindow() { std::erase(panelList(), this); }

const std::vector<SvPluginWindow*>& SvPluginWindow::panels() { return panelList(); }

bool SvPluginWindow::pointIsOnPiPanel(const appkit::Point& point) {
  return std::any_of(panelList().begin(), panelList().end(), [&](SvPluginWindow* panel) {
    const appkit::Rect frame = panel->frame();
    return point.x >= frame.left() && point.x < frame.right() && point.y >= frame.top() && point.y < frame.bottom();
  });
}

void SvPluginWindow::appIsResigningActive() {
  wantsToBeFloat_ = true;
  setFloating(false);
}

void SvPluginWindow::appIsBecomingActive() {
  if (wantsToBeFloat_) setFloating(true);
}

void SvPluginWindow_AppActivationChanged(bool becomingActive) {
  for (SvPluginWindow* panel : std::vector<SvPluginWindow*>(panelList())) {
    if (becomingActive) panel->appIsBecomingActive();
    else panel->appIsResigningActive();
  }
}

void SvPluginWindow_SetDocumentKeyTarget(std::function<bool(const appkit::KeyEvent&)> target) {
  documentKeys() = std::move(target);
}

// ---- The controller ----

std::unique_ptr<SvPluginController> SvPluginController::initEditorWithPi(SvPluginInstance* instance,
                                                                        sv::Point position) {
  if (!instance) return nullptr;
  std::unique_ptr<SvPluginController> controller(new SvPluginController);
  controller->window_ = SvPluginWindow::piPanelWithContentRect(kFirstContent);
  if (!controller->window_) return nullptr;
  controller->instance_ = instance;
  SvPluginController* self = controller.get();
  controller->window_->setShouldCloseHandler([self] {
    self->windowWillClose();
    return true;
  });
  if (!controller->initEditorWindow(*instance, position)) {
    controller->instance_ = nullptr;  // no editor was opened: nothing to tell
    return nullptr;
  }
  return controller;
}

SvPluginController::~SvPluginController() {
  if (window_) window_->setShouldCloseHandler(nullptr);
}

bool SvPluginController::initEditorWindow(SvPluginInstance& instance, sv::Point position) {
  const std::optional<sv::Size> content = SvPluginEditorViews_For(instance).openEditor(instance, window_->contentView());
  if (!content) return false;
  window_->setContentSize({content->width, content->height});
  resetPluginWindowTitle();
  // Shown first: only a shown window's frame holds its title bar and
  // border, and the placement works on the whole frame.
  window_->orderFront();
  const appkit::Rect frame = window_->frame();
  const sv::Size size{std::max(frame.size.width, content->width), std::max(frame.size.height, content->height)};
  const double mainHeight = mainScreenHeight();
  std::vector<sv::Rect> screens;
  for (const appkit::Rect& visible : appkit::screenVisibleFrames()) screens.push_back(stored(visible, mainHeight));
  const std::optional<sv::Rect> panelScreen = screens.empty() ? std::nullopt : std::optional<sv::Rect>(screens.front());
  const sv::Point at = SvPluginWindow_Placement(position, size, panelScreen, screens);
  window_->setFrameOrigin({at.x, SvPluginWindow_FlipY(at.y, size.height, mainHeight)});
  return true;
}

SvDocData* SvPluginController::docData() const { return instance_ ? instance_->docData() : nullptr; }

sv::Rect SvPluginController::getWindFrame() const {
  if (!window_) return {};
  return stored(window_->frame(), mainScreenHeight());
}

void SvPluginController::setWindOrigin(sv::Point origin) {
  if (!window_) return;
  window_->setFrameOrigin({origin.x, SvPluginWindow_FlipY(origin.y, window_->frame().size.height, mainScreenHeight())});
}

void SvPluginController::doSelectWindow() {
  if (window_) window_->orderFront();
}

void SvPluginController::close() {
  if (window_) window_->close();
}

void SvPluginController::windowWillClose() {
  if (!instance_) return;
  SvPluginInstance* instance = instance_;
  instance->editorWillClose();  // takes the frame, closes the editor view
  instance_ = nullptr;
}

void SvPluginController::doCloseEditor() {
  if (!instance_) return;
  if (SvPluginEditorViews_For(*instance_).closeEditor(*instance_)) {
    if (SvDocData* doc = instance_->docData()) doc->setDocumentDirty(true);
  }
}

void SvPluginController::resetPluginWindowTitle() {
  if (!instance_ || !window_) return;
  const std::string owner = instance_->pluginOwnerName();
  window_->setTitle(owner.empty() ? instance_->name() : instance_->name() + " : " + owner);
}

void SvPluginController_Install() {
  SvPi_SetEditorFactory([](SvPluginInstance& instance, sv::Point at) -> std::unique_ptr<SvPluginEditor> {
    return SvPluginController::initEditorWithPi(&instance, at);
  });
}
