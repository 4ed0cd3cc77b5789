#pragma once
// The main level meter's window is its plug-in editor window: this hands
// the meter the main screen's visible frame in the stored coordinates its
// remembered place uses, and makes the plug-in editor windows the
// instances' editors. Called once by the application before the meter's
// set-up.

#include <optional>

#include "platform/appkit/geometry.h"

namespace platform::foundation {
class UserDefaults;
}

// The process-wide defaults when none are given.
void SvLevelMeterWindow_Install(platform::foundation::UserDefaults* defaults = nullptr);

// The frame of the meter's window while it is open, in the window layer's
// coordinates: what a new document window leaves uncovered.
std::optional<platform::appkit::Rect> SvLevelMeterWindow_OpenFrame();
