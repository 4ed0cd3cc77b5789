// The control names the generator writes into the editor backgrounds and
// the pictures on button faces: a name lands in its box and nowhere else,
// a slip in the labels file is refused with no picture written, and a
// mode button's curve has the shape its name says.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/resource-bundles/bundle_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    int Brightness(int x, int y) const { return At(x, y)[0] + At(x, y)[1] + At(x, y)[2]; }
};

// Decoded with libpng's own reader, not the toolkit's.
Picture Decode(const fs::path& file) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

class BundleLabels : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("bundle-labels-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = folder_ / name;
        std::ofstream(file) << text;
        return file;
    }
    int Generate(const fs::path& manifest, const fs::path& out, const fs::path& labels = {}) const {
        std::string command = "'" + bundle_test::GeneratorPath().string() + "' '" + manifest.string() + "' '" +
                              out.string() + "'";
        if (!labels.empty()) command += " '" + labels.string() + "'";
        const int status = std::system((command + " 2>/dev/null").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path folder_;
};

const std::string kManifest =
    "back_a | 200x60 | 1x1 | back | #28323e | - | test | background\n"
    "grid_a | 20x10 | 4x1 | button | #3a5a7a | - | test | buttons\n";

TEST_F(BundleLabels, ANameIsWrittenLightInsideItsBoxAndNowhereElse) {
    const fs::path manifest = Write("a.manifest", kManifest);
    const fs::path labels = Write("a.labels", "# names\nback_a | 120,20,70,14 | Threshold | right\n");
    ASSERT_EQ(Generate(manifest, folder_ / "bare"), 0);
    ASSERT_EQ(Generate(manifest, folder_ / "named", labels), 0);
    const Picture bare = Decode(folder_ / "bare" / "back_a.png"), named = Decode(folder_ / "named" / "back_a.png");
    ASSERT_EQ(bare.width, 200);
    ASSERT_EQ(named.width, 200);
    int lighter = 0, leftHalf = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool changed = named.Brightness(x, y) != bare.Brightness(x, y);
            // The text and its shadow one pixel up and left; the line of
            // the font may stand a little above and below a low box.
            const bool inBox = x >= 119 && x < 190 && y >= 15 && y < 38;
            if (changed) EXPECT_TRUE(inBox) << x << "," << y;
            if (named.Brightness(x, y) > bare.Brightness(x, y) + 150) {
                ++lighter;
                if (x < 155) ++leftHalf;
            }
        }
    EXPECT_GT(lighter, 40);
    // Set to the right: the word fills the right of its box more than the left.
    EXPECT_LT(leftHalf, lighter / 2);
}

TEST_F(BundleLabels, ASlipInTheLabelsIsRefusedAndNoPictureWritten) {
    const fs::path manifest = Write("a.manifest", kManifest);
    const struct {
        const char* what;
        const char* row;
    } cases[] = {
        {"a name wider than its box", "back_a | 10,10,20,14 | Threshold | centre"},
        {"a box past the background's edge", "back_a | 180,10,40,14 | Gain | centre"},
        {"a background the manifest lacks", "back_b | 10,10,60,14 | Gain | centre"},
        {"an image of several tiles", "grid_a | 0,0,20,10 | Gain | centre"},
        {"an alignment that is no side", "back_a | 10,10,60,14 | Gain | middle"},
        {"a box of no size", "back_a | 10,10,0,14 | Gain | centre"},
        {"too few fields", "back_a | 10,10,60,14 | Gain"},
        {"a text outside the font", "back_a | 10,10,60,14 | G\xc3\xa4in | centre"},
    };
    // The same rows set right are taken.
    ASSERT_EQ(Generate(manifest, folder_ / "good", Write("good.labels", "back_a | 10,10,60,14 | Gain | centre\n")), 0);
    EXPECT_TRUE(fs::exists(folder_ / "good" / "back_a.png"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = folder_ / "out";
        std::error_code ec;
        fs::remove_all(out, ec);
        EXPECT_NE(Generate(manifest, out, Write("bad.labels", std::string(c.row) + "\n")), 0);
        EXPECT_FALSE(fs::exists(out / "back_a.png"));
    }
}

// The row of the topmost ink pixel in columns [from, to) of a tile, ink
// being the near-white of a face's picture.
int TopInk(const Picture& p, int left, int top, int from, int to, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = from; x < to; ++x)
            if (p.Brightness(left + x, top + y) > 640) return y;
    return height;
}

TEST_F(BundleLabels, ModeFacesDrawTheirCurveAndWordsStandOnTheirFace) {
    const fs::path manifest =
        Write("faces.manifest",
              "faces_a | 24x16 | 4x5 | button | #3a5a7a | 0=lowshelf,1=highshelf,2=lowcut,3=peak,4=On | test | modes\n");
    ASSERT_EQ(Generate(manifest, folder_ / "faces"), 0);
    const Picture p = Decode(folder_ / "faces" / "faces_a.png");
    ASSERT_EQ(p.width, 4 * 25 + 1);
    ASSERT_EQ(p.height, 5 * 17 + 1);
    // Frame f's up look is the tile at column 0, row f.
    auto top = [&](int frame, int from, int to) { return TopInk(p, 1, 1 + frame * 17, from, to, 16); };
    constexpr int kLeft = 5, kMiddle = 11, kRight = 19;
    EXPECT_LT(top(0, kLeft - 1, kLeft + 1), top(0, kRight - 1, kRight + 1)) << "a low shelf is high at the left";
    EXPECT_GT(top(1, kLeft - 1, kLeft + 1), top(1, kRight - 1, kRight + 1)) << "a high shelf is high at the right";
    EXPECT_GT(top(2, kLeft - 1, kLeft + 1), top(2, kRight - 1, kRight + 1)) << "a low cut falls away at the left";
    EXPECT_LT(top(3, kMiddle, kMiddle + 2), top(3, kLeft - 1, kLeft + 1)) << "a peak stands in the middle";
    EXPECT_LT(top(3, kMiddle, kMiddle + 2), top(3, kRight - 1, kRight + 1)) << "a peak stands in the middle";
    // A word is written on the face: some ink in the tile's middle.
    EXPECT_LT(top(4, 4, 20), 16);
}

}  // namespace
