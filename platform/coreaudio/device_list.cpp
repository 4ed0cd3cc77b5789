#include "platform/coreaudio/device_list.h"

#include "platform/coreaudio/system_devices.h"

#include <algorithm>
#include <mutex>

namespace platform::coreaudio {

namespace {

// Devices are made once, so that a device keeps its identity. The system is
// asked for its device names only when they are shown: the null device
// alone needs no listing.
struct Registry {
    std::mutex mutex;
    std::vector<DevicePtr> added;
    DevicePtr null;
    std::vector<DevicePtr> system;  // the others
    bool systemListed = false;
    bool hidden = false;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

std::vector<DevicePtr> devices()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!r.null) r.null = makeNullDevice();
    if (!r.hidden && !r.systemListed) {
        r.system = otherSystemDevices();
        r.systemListed = true;
    }
    std::vector<DevicePtr> all{r.null};
    if (!r.hidden) all.insert(all.end(), r.system.begin(), r.system.end());
    all.insert(all.end(), r.added.begin(), r.added.end());
    return all;
}

void setSystemDevicesHidden(bool hidden)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.hidden = hidden;
}

void addDevice(const DevicePtr& device)
{
    if (!device) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.added.begin(), r.added.end(), device) == r.added.end()) r.added.push_back(device);
}

void removeDevice(const DevicePtr& device)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.added.erase(std::remove(r.added.begin(), r.added.end(), device), r.added.end());
}

}  // namespace platform::coreaudio
