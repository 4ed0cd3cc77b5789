#include "platform/iokit/platform_model.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace platform::iokit {

namespace {
constexpr size_t kMaxName = 255;

std::string FirstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(kMaxName, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    // The device tree ends its strings with a zero byte; DMI with a newline.
    const size_t end = text.find_first_of(std::string("\n\r\0", 3));
    if (end != std::string::npos) text.resize(end);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}
}  // namespace

const std::vector<std::string>& DefaultModelSources() {
    static const std::vector<std::string> sources = {
        "/sys/class/dmi/id/product_name",
        "/sys/firmware/devicetree/base/model",
        "/proc/device-tree/model",
    };
    return sources;
}

std::string ReadModelName(const std::vector<std::string>& sources) {
    for (const std::string& path : sources) {
        std::string name = FirstLine(path);
        if (!name.empty()) return name;
    }
    return {};
}

bool GetPlatformModelName(char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    std::memset(buffer, 0, size);
    std::string name;
    try {
        name = ReadModelName();
    } catch (...) {
        return false;  // a probe that cannot read leaves the model unknown
    }
    if (name.empty()) return false;
    std::memcpy(buffer, name.data(), std::min(name.size(), size - 1));
    return true;
}

}  // namespace platform::iokit
