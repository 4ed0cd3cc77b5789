#pragma once
// The toolkit's fixed colours: the three plain colours every drawing default
// starts from, the seven named tint colours the widget factory offers by
// index, and the colour tables the editors read.

#include <array>
#include <cstdint>

#include "toolkit/images/rgb.h"

inline constexpr GRGB gOpaqueWhite{255, 255, 255, 255};
inline constexpr GRGB gOpaqueBlack{255, 0, 0, 0};
inline constexpr GRGB gTransparentBlack{0, 0, 0, 0};

inline constexpr GRGB gColourBlue{255, 133, 210, 245};
inline constexpr GRGB gColourGreen{255, 153, 255, 204};
inline constexpr GRGB gColourViolet{255, 171, 127, 255};
inline constexpr GRGB gColourTurkis{255, 28, 255, 232};
inline constexpr GRGB gColourOrange{255, 255, 169, 1};
inline constexpr GRGB gColourPink{255, 255, 127, 246};
inline constexpr GRGB gColourGray{255, 32, 32, 32};

struct GNamedColour {
    GRGB colour;
    int32_t hue;
    const char* name;
};

// Indexed 1 to 7; index 0 means no colour.
extern const std::array<GNamedColour, 7> gNamedColours;

// Index 0: transparent black; 1..7: the entry; anything else: opaque red.
GRGB GetNamedColour(int32_t index);
long GetNamedColourHue(int32_t index);
// Index 0: null; anything outside 1..7: "no_color".
const char* GetNamedColourName(int32_t index);

inline constexpr int32_t gBaseViewInsetX = 1;
inline constexpr int32_t gBaseViewInsetY = 2;

// Label text colours of the effect editors, level display colour pairs, and
// the line colours of the vocoder and reverb editors.
inline constexpr std::array<GRGB, 2> gFXLabelClearColour{GRGB{0, 0, 0, 0}, GRGB{0, 0, 0, 0}};
inline constexpr std::array<std::array<GRGB, 2>, 2> gFXMeterColours{{
    {GRGB{255, 40, 120, 210}, GRGB{255, 255, 35, 0}},
    {GRGB{192, 133, 209, 244}, GRGB{192, 215, 138, 147}},
}};
inline constexpr std::array<GRGB, 3> gZellLineColours{GRGB{255, 0, 255, 252}, GRGB{255, 0, 255, 0}, GRGB{255, 211, 255, 0}};
inline constexpr GRGB gReverbLineColour{255, 236, 103, 94};

// Entry 0 transparent; then black, blue, green, red, yellow and white, each
// at the alphas 255, 200, 150, 100, 50 and 20.
extern const std::array<GRGB, 37> gTapGraphColours;
extern const std::array<GRGB, 54> gLayerViewColours;
