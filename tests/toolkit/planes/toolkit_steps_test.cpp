// The start and stop of the toolkit run the steps of its upper layers: the
// rasteriser's buffer, the drawing defaults and the rendered-image index.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/foundation/main.h"
#include "toolkit/planes/toolkit_steps.h"

namespace {

namespace fs = std::filesystem;

TEST(ToolkitSteps, StartPreparesTheBufferAndDefaultsAndStopFreesTheBuffer) {
    const fs::path home = fs::temp_directory_path() / ("toolkit-steps-" + std::to_string(::getpid()));
    fs::create_directories(home);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    GMain* main = GMain::Instance();
    main->Stop();
    GFreeRasterBuffer();
    gDefaultLine.SetWidth(7.0f);

    GInstallToolkitSteps();
    ASSERT_TRUE(main->Start(nullptr, "StepsTest", "", "Images"));
    EXPECT_TRUE(GHaveRasterBuffer());
    EXPECT_EQ(gDefaultLine.GetLineWidth(), 1.0f);
    EXPECT_EQ(gDefaultLine.GetLineStyle(), 0);

    ASSERT_TRUE(main->Stop());
    EXPECT_FALSE(GHaveRasterBuffer());

    GMain::SetToolkitSteps({});
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(home);
}

}  // namespace
