// The model name: first usable source, cleaned, bounded; nothing found is
// an empty name, never an error.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/iokit/platform_model.h"

namespace {

namespace fs = std::filesystem;
using platform::iokit::GetPlatformModelName;
using platform::iokit::ReadModelName;

class PlatformModelTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("senvola-model-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    fs::path dir_;
};

TEST_F(PlatformModelTest, TheFirstReadableNonEmptySourceGivesTheCleanedName) {
    struct Case { const char* what; std::string bytes; std::string name; };
    const Case cases[] = {
        {"dmi line", "Board X1 Carbon Gen 9\n", "Board X1 Carbon Gen 9"},
        {"device tree string", std::string("Pi 4 Model B Rev 1.4\0", 21), "Pi 4 Model B Rev 1.4"},
        {"trailing blanks", "Model 7  \t\r\n", "Model 7"},
        {"second line ignored", "First\nSecond\n", "First"},
        {"overlong", std::string(400, 'a'), std::string(255, 'a')},
    };
    for (const Case& c : cases) {
        const std::string path = Write("model", c.bytes);
        EXPECT_EQ(ReadModelName({dir_ / "missing", Write("empty", "\n"), path}), c.name) << c.what;
    }
    EXPECT_EQ(ReadModelName({dir_ / "missing", dir_.string()}), "") << "a folder is not a name";
    EXPECT_EQ(ReadModelName({}), "");
}

TEST_F(PlatformModelTest, TheBufferIsClearedBoundedAndTerminated) {
    EXPECT_FALSE(GetPlatformModelName(nullptr, 16));
    char none[1] = {'x'};
    EXPECT_FALSE(GetPlatformModelName(none, 0));
    EXPECT_EQ(none[0], 'x') << "a zero-size buffer is not touched";
    char small[4];
    std::memset(small, 'x', sizeof small);
    const bool found = GetPlatformModelName(small, sizeof small);
    EXPECT_EQ(small[3], '\0');
    const std::string machine = ReadModelName();
    EXPECT_EQ(found, !machine.empty());
    EXPECT_EQ(std::string(small), machine.substr(0, 3));
}

}  // namespace
