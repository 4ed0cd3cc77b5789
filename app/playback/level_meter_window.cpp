#include "app/playback/level_meter_window.h"

#include "app/playback/level_meter.h"
#include "app/playback/plugin_window.h"
#include "app/playback/plugin_window_placement.h"
#include "platform/appkit/screen.h"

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
  SvLevelMeter_SetHost(std::move(host));
}
