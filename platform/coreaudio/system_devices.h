// The machine's own audio devices; used by the device list only.
#pragma once

#include "platform/coreaudio/audio_device.h"

#include <vector>

namespace platform::coreaudio {

// The null device first, then every other playback or capture device the
// system names, each once.
std::vector<DevicePtr> systemDevices();
bool isNullDevice(const Device& device);

}  // namespace platform::coreaudio
