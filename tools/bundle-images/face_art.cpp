#include "tools/bundle-images/face_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/bundle-images/shapes.h"

namespace bundle_art {

namespace {

// Each curve maps t in 0..1 across the face to a level in -1..1, positive
// up: a shelf steps between two levels, a cut falls away at one end, a
// peak is a bump in the middle.
std::function<double(double)> CurveFor(const std::string& word) {
    if (word == "lowshelf") return [](double t) { return -0.6 * std::tanh((t - 0.5) * 8); };
    if (word == "highshelf") return [](double t) { return 0.6 * std::tanh((t - 0.5) * 8); };
    if (word == "lowcut") return [](double t) { return t < 0.45 ? 0.4 - 3.2 * (0.45 - t) : 0.4; };
    if (word == "highcut") return [](double t) { return t > 0.55 ? 0.4 - 3.2 * (t - 0.55) : 0.4; };
    if (word == "peak") return [](double t) { return -0.5 + 1.2 * std::exp(-std::pow((t - 0.5) * 6, 2)); };
    return {};
}

}  // namespace

bool DrawFaceCurve(GPort& port, const bundle_manifest::Row& row, const std::string& word, float shift,
                   const GRGB& colour) {
    const std::function<double(double)> curve = CurveFor(word);
    if (!curve) return false;
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    const float left = 4 + shift, right = w - 4 + shift, middle = h / 2 + shift, reach = h / 2 - 4;
    constexpr int kSteps = 24;
    constexpr float kHalfWidth = 0.8f;
    // The stroke as one outline: along the curve above, back below.
    Contour stroke;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double level = std::clamp(curve(t), -1.0, 1.0);
        stroke.push_back({left + (right - left) * static_cast<float>(t),
                          middle - reach * static_cast<float>(level) - kHalfWidth});
    }
    for (int i = kSteps; i >= 0; --i) {
        const double t = static_cast<double>(i) / kSteps;
        const double level = std::clamp(curve(t), -1.0, 1.0);
        stroke.push_back({left + (right - left) * static_cast<float>(t),
                          middle - reach * static_cast<float>(level) + kHalfWidth});
    }
    Fill(port, {stroke}, colour);
    return true;
}

}  // namespace bundle_art
