// A recorder that is unplugged takes its device node with it; the burn
// watches for that.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/discrecording/recorder.h"

namespace {

namespace fs = std::filesystem;
using platform::discrecording::DeviceNodeIsGone;

TEST(DeviceNode, GoneOnlyWhenTheNamedFileHasGone) {
    const fs::path node = fs::path(testing::TempDir()) / "senvola-sr0";
    std::ofstream(node) << "";
    EXPECT_FALSE(DeviceNodeIsGone(node.string()));
    fs::remove(node);
    EXPECT_TRUE(DeviceNodeIsGone(node.string()));
    // Addresses that name no device file never count as gone.
    EXPECT_FALSE(DeviceNodeIsGone(""));
    EXPECT_FALSE(DeviceNodeIsGone("stdio:sr0"));
}

}  // namespace
