#include "toolkit/images/colour_constants.h"

const std::array<GNamedColour, 7> gNamedColours{{
    {gColourBlue, 199, "Blue"},
    {gColourGreen, 155, "Green"},
    {gColourViolet, 260, "Violet"},
    {gColourTurkis, -180, "Turkis"},
    {gColourOrange, 39, "Orange"},
    {gColourPink, -65, "Pink"},
    {gColourGray, 0, "Gray"},
}};

GRGB GetNamedColour(int32_t index) {
    if (index == 0) return gTransparentBlack;
    if (index < 1 || index > 7) return GRGB(255, 255, 0, 0);
    return gNamedColours[index - 1].colour;
}

long GetNamedColourHue(int32_t index) {
    if (index < 1 || index > 7) return 0;
    return gNamedColours[index - 1].hue;
}

const char* GetNamedColourName(int32_t index) {
    if (index == 0) return nullptr;
    if (index < 1 || index > 7) return "no_color";
    return gNamedColours[index - 1].name;
}

namespace {

std::array<GRGB, 37> MakeTapGraphColours() {
    const uint8_t alphas[6] = {255, 200, 150, 100, 50, 20};
    const GRGB bases[6] = {{0, 0, 0, 0}, {0, 0, 0, 255}, {0, 0, 255, 0}, {0, 255, 0, 0}, {0, 255, 255, 0}, {0, 255, 255, 255}};
    std::array<GRGB, 37> table{};
    for (int c = 0; c < 6; ++c)
        for (int a = 0; a < 6; ++a) {
            GRGB colour = bases[c];
            colour.a = alphas[a];
            table[1 + c * 6 + a] = colour;
        }
    return table;
}

}  // namespace

const std::array<GRGB, 37> gTapGraphColours = MakeTapGraphColours();

const std::array<GRGB, 54> gLayerViewColours{{
    {255, 0, 0, 0},       {255, 158, 110, 66},  {255, 200, 200, 0},   {255, 200, 200, 0},   {255, 83, 168, 83},
    {255, 83, 168, 83},   {255, 61, 122, 61},   {255, 61, 122, 61},   {255, 83, 168, 83},   {255, 83, 168, 83},
    {0, 76, 153, 76},     {100, 76, 153, 76},   {0, 76, 153, 76},     {255, 76, 153, 76},   {255, 100, 190, 202},
    {255, 134, 172, 190}, {255, 134, 172, 190}, {255, 98, 126, 138},  {255, 98, 126, 138},  {255, 134, 172, 190},
    {255, 134, 172, 190}, {0, 122, 157, 173},   {100, 122, 157, 173}, {0, 122, 157, 173},   {255, 122, 157, 173},
    {255, 124, 237, 252}, {255, 124, 237, 252}, {255, 102, 190, 202}, {255, 102, 190, 202}, {255, 124, 237, 252},
    {255, 124, 237, 252}, {50, 124, 237, 252},  {100, 124, 237, 252}, {50, 124, 237, 252},  {255, 124, 237, 252},
    {255, 255, 0, 0},     {255, 200, 20, 0},    {255, 255, 123, 0},   {255, 255, 123, 0},   {255, 204, 98, 0},
    {255, 204, 98, 0},    {255, 188, 140, 86},  {255, 188, 140, 86},  {255, 255, 123, 0},   {255, 255, 123, 0},
    {255, 204, 98, 0},    {255, 204, 98, 0},    {255, 255, 123, 0},   {255, 255, 123, 0},   {0, 255, 123, 0},
    {100, 255, 123, 0},   {0, 255, 123, 0},     {255, 255, 123, 0},   {0, 0, 0, 0},
}};
