#pragma once
// The toolkit's part of the hosted editors' shared pulse: on every pulse
// its timers fire and its idlers run, once however many editors are open,
// and its clock reads the pulse's run loop, so that the toolkit's timers
// and the host's timers keep one time (and a test's manual loop makes them
// all exact).

namespace platform::foundation {
class RunLoop;
}

// Null: the main run loop as it is now. The loop must outlive the
// installation (GRemoveHostPulse ends it).
void GInstallHostPulse(platform::foundation::RunLoop* loop = nullptr);
// The pulse runs no toolkit step any more, on the main run loop; the
// toolkit clock is the system's again.
void GRemoveHostPulse();
