#pragma once
// The toolkit started once over the build's bundle folder, in its own XDG
// folders, for every test of the BundleImages suite in whichever file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/resource-bundles/bundle_fixture.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/main.h"

class BundleImages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        home_ = fs::temp_directory_path() / ("bundle-images-" + std::to_string(::getpid()));
        fs::create_directories(home_);
        setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (home_ / "shared").c_str(), 1);
        GSetResourceFolderForTesting(bundle_test::BundleFolder());
        ASSERT_TRUE(GMain::Instance()->Start(nullptr, "Senvola", nullptr, nullptr));
    }
    static void TearDownTestSuite() {
        GMain::Instance()->Stop();
        GSetResourceFolderForTesting({});
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    static inline std::filesystem::path home_;
};
