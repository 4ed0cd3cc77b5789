// The audio devices of this machine, plus the devices a program added itself
// (an offline device that a test or a renderer clocks by hand).
#pragma once

#include "platform/coreaudio/audio_device.h"

#include <vector>

namespace platform::coreaudio {

// The system's devices in a stable order, then the added ones. The null
// device, which discards output at real-time pace, is always present, so a
// machine without a sound card still has one device.
std::vector<DevicePtr> devices();

// When set, devices() lists only the null device and the added devices: for
// tests and tools that must never reach real hardware.
void setSystemDevicesHidden(bool hidden);

void addDevice(const DevicePtr& device);
void removeDevice(const DevicePtr& device);

}  // namespace platform::coreaudio
