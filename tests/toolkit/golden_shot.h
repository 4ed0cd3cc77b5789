#pragma once
// A window's screenshot against a picture kept beside the tests, compared
// colour by colour (a window's pixels are opaque, so alpha is left out).

#include <QColor>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/toolkit/golden_png.h"

namespace golden_shot {

// The number of pixels whose colour differs from the picture at `path`;
// -1 when the picture cannot be read or is not the screenshot's size.
inline long PixelsDifferingFromPicture(const QImage& shot, const std::string& path) {
    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    if (!golden_png::ReadPng(path, expected, width, height) || width != shot.width() || height != shot.height())
        return -1;
    long differing = 0;
    for (int row = 0; row < shot.height(); ++row)
        for (int col = 0; col < shot.width(); ++col) {
            const QColor got = shot.pixelColor(col, row);
            const uint8_t* want = expected.data() + (size_t(row) * size_t(width) + size_t(col)) * 4;
            if (got.red() != want[0] || got.green() != want[1] || got.blue() != want[2]) ++differing;
        }
    return differing;
}

}  // namespace golden_shot
