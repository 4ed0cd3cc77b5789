#include "toolkit/host/host_pulse.h"

#include "platform/appkit/toolkit_pulse.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/main.h"

void GInstallHostPulse(platform::foundation::RunLoop* loop) {
    platform::appkit::ToolkitPulse& pulse = platform::appkit::ToolkitPulse::shared();
    pulse.setRunLoop(loop);
    pulse.setToolkitStep(&GPulse);
    GTimer::FollowRunLoop(&pulse.runLoop());
}

void GRemoveHostPulse() {
    platform::appkit::ToolkitPulse& pulse = platform::appkit::ToolkitPulse::shared();
    GTimer::FollowRunLoop(nullptr);
    pulse.setToolkitStep(nullptr);
    pulse.setRunLoop(nullptr);
}
