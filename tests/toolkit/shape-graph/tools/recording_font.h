#pragma once
// A port font that measures every character 6 x 9 pixels and records what
// it is asked to draw, with the colour and the origin.

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/drawing/port.h"

inline constexpr float kCharWidth = 6, kCharHeight = 9;

// Measures 6 x 9 px a character and records what it is asked to draw.
class RecordingFont : public GPortFont {
public:
    struct Drawn {
        std::string text;
        GRGB colour;
        GGeoPoint<float> origin;
    };
    void ApplyTextColour(const GRGB& c) override { colour_ = c; }
    void ApplyTextSize(float) override {}
    bool MeasureText(const std::string& text, float, GGeoPoint<float>& extent) override {
        extent = {kCharWidth * static_cast<float>(text.size()), kCharHeight};
        return true;
    }
    bool HasSystemHandle() const override { return false; }
    void DrawText(GPort&, const GGeoPoint<float>& origin, const std::string& text) override {
        drawn.push_back({text, colour_, origin});
    }
    void ReleaseFont() override {}
    const Drawn* Find(const std::string& text) const {
        const auto found = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text == text; });
        return found == drawn.end() ? nullptr : &*found;
    }

    std::vector<Drawn> drawn;

private:
    GRGB colour_;
};

