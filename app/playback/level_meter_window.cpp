#include "app/playback/level_meter_window.h"

#include "app/playback/level_meter.h"
#include "app/playback/plugin_instance.h"
#include "app/playback/plugin_window.h"
#include "app/playback/plugin_window_placement.h"
#include "platform/appkit/screen.h"
#include "platform/appkit/window.h"

namespace {

double mainScreenHeight() {
  const auto screens = platform::appkit::screenFrames();
  return screens.empty() ? 0 : screens.front().size.height;
}

sv::Rect stored(const platform::appkit::Rect& frame, double mainHeight) {
  return {{frame.origin.x, SvPluginWindow_FlipY(frame.origin.y, frame.size.height, mainHeight)},
          {frame.size.width, frame.size.height}};
}

// The front-most window with a toolbar (a document window) decides: the
// meter goes where it covers none of its controls.
std::optional<sv::Point> placeClearOfFrontWindow(const sv::Rect& meter) {
  const double mainHeight = mainScreenHeight();
  for (platform::appkit::Window* window : platform::appkit::Window::orderedWindows()) {
    if (!window->isVisible() || !window->toolbar()) continue;
    const platform::appkit::Rect frame = window->frame();
    // The content lies at the foot of the frame, the toolbar above it.
    const double toolbarBottom = frame.bottom() - window->contentSize().height;
    const sv::Rect screen = stored(window->screenVisibleFrame(), mainHeight);
    const sv::Rect toolbarFoot = stored({{frame.left(), toolbarBottom}, {frame.size.width, 0}}, mainHeight);
    return SvPluginWindow_PlaceClearOf(meter, stored(frame, mainHeight), toolbarFoot.origin.y, screen);
  }
  return std::nullopt;
}

}  // namespace

void SvLevelMeterWindow_Install(platform::foundation::UserDefaults* defaults) {
  SvPluginController_Install();
  SvLevelMeterHost host;
  host.defaults = defaults;
  host.mainScreenVisibleFrame = [] {
    const auto screens = platform::appkit::screenFrames();
    if (screens.empty()) return sv::Rect{};
    const platform::appkit::Rect visible = platform::appkit::mainScreenVisibleFrame();
    return sv::Rect{{visible.origin.x, SvPluginWindow_FlipY(visible.origin.y, visible.size.height,
                                                            screens.front().size.height)},
                    {visible.size.width, visible.size.height}};
  };
  host.freePlace = [](const sv::Rect& frame) { return placeClearOfFrontWindow(frame); };
  SvLevelMeter_SetHost(std::move(host));
}

std::optional<platform::appkit::Rect> SvLevelMeterWindow_OpenFrame() {
  SvPluginInstance* meter = SvLevelMeter_Instance();
  const auto screens = platform::appkit::screenFrames();
  if (!meter || !meter->piEditorIsOpen() || screens.empty()) return std::nullopt;
  const sv::Rect stored = meter->editorRect();
  return platform::appkit::Rect{
      {stored.origin.x, SvPluginWindow_FlipY(stored.origin.y, stored.size.height, screens.front().size.height)},
      {stored.size.width, stored.size.height}};
}
