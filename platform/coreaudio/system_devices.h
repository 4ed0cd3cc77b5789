// The machine's own audio devices; used by the device list only.
#pragma once

#include "platform/coreaudio/audio_device.h"

#include <vector>

namespace platform::coreaudio {

// The device that plays nowhere; it asks the system for no device names.
DevicePtr makeNullDevice();
// Every other playback or capture device the system names, each once.
std::vector<DevicePtr> otherSystemDevices();

}  // namespace platform::coreaudio
