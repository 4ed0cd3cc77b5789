#include "toolkit/views/core/event_target.h"

void GEventTarget::RunPulse() {
    GEventTarget* target = GetTarget();
    if (!target) return;
    const GEvent event;
    target->Pulse(event);
    if (pulseCallback_) pulseCallback_(pulseUserData_);
}

void GPulseEventTarget(GEventTarget* target) {
    if (target) target->RunPulse();
}
