// The toolkit's pixel rows turned into the straight RGBA pictures the host
// view puts on screen.

#include <gtest/gtest.h>

#include <vector>

#include "platform/appkit/toolkit_host.h"

namespace {

using platform::appkit::PixelRows;
using platform::appkit::rgbaFromPixelRows;

TEST(ToolkitHostPixels, ColourAndGreyRowsInEitherOrderAndRefusedRows) {
    // Two rows of one pixel, padded to 8 bytes; stored bottom up.
    const std::vector<uint8_t> argb = {255, 10, 20, 30, 0, 0, 0, 0, 128, 40, 50, 60, 0, 0, 0, 0};
    PixelRows rows{1, 2, 8, PixelRows::Format::argb, true, argb.data()};
    EXPECT_EQ(rgbaFromPixelRows(rows), (std::vector<uint8_t>{40, 50, 60, 128, 10, 20, 30, 255}));
    rows.bottomUp = false;
    EXPECT_EQ(rgbaFromPixelRows(rows), (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));

    const std::vector<uint8_t> grey = {7, 9, 0, 0};
    const PixelRows greyRows{2, 1, 4, PixelRows::Format::grey, false, grey.data()};
    EXPECT_EQ(rgbaFromPixelRows(greyRows), (std::vector<uint8_t>{7, 7, 7, 255, 9, 9, 9, 255}));

    for (PixelRows bad : {PixelRows{1, 2, 3, PixelRows::Format::argb, false, argb.data()},
                          PixelRows{0, 2, 8, PixelRows::Format::argb, false, argb.data()},
                          PixelRows{1, 2, 8, PixelRows::Format::argb, false, nullptr}})
        EXPECT_TRUE(rgbaFromPixelRows(bad).empty());
}

}  // namespace
