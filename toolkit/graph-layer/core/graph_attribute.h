#pragma once
// The drawing style of every graph layer and shape: the toolkit's line,
// fill and text parts plus eight state colours and four state widths that
// shapes pick from by interaction state. Colours 0-3 are line colours
// (inactive, hovered outline, pressed outline, selected), 4-7 the matching
// fill colours; the widths pair with colours 0-3.

#include <array>

#include "toolkit/drawing/attributes.h"
#include "toolkit/images/rgb.h"

class GAGAttribute : public GILine, public GIFill, public GIText {
public:
    enum StateColour : int {
        kInactiveLine = 0,
        kHoverLine = 1,
        kPressedLine = 2,
        kSelectedLine = 3,
        kInactiveFill = 4,
        kHoverFill = 5,
        kPressedFill = 6,
        kSelectedFill = 7,
    };

    GAGAttribute();
    ~GAGAttribute() override = default;

    using GILine::SetColor;
    using GILine::SetGradient;
    using GILine::SetMode;
    using GILine::SetModeType;
    using GILine::SetOpacity;
    using GILine::SetChannels;
    using GILine::Assign;

    // Each stores when any byte differs; true when stored.
    bool SetStateColor(int index, const GRGB& colour);
    GRGB GetStateColor(int index) const;
    bool SetColor0(const GRGB& c) { return SetStateColor(0, c); }
    bool SetColor1(const GRGB& c) { return SetStateColor(1, c); }
    bool SetColor2(const GRGB& c) { return SetStateColor(2, c); }
    bool SetColor3(const GRGB& c) { return SetStateColor(3, c); }
    bool SetColor4(const GRGB& c) { return SetStateColor(4, c); }
    bool SetColor5(const GRGB& c) { return SetStateColor(5, c); }
    bool SetColor6(const GRGB& c) { return SetStateColor(6, c); }
    bool SetColor7(const GRGB& c) { return SetStateColor(7, c); }

    // Each stores when different (a NaN always is); true when stored.
    bool SetInactiveWidth(float w) { return StoreWidth(inactiveWidth_, w); }
    bool SetHoverWidth(float w) { return StoreWidth(hoverWidth_, w); }
    bool SetPressedWidth(float w) { return StoreWidth(pressedWidth_, w); }
    bool SetSelectedWidth(float w) { return StoreWidth(selectedWidth_, w); }
    float GetInactiveWidth() const { return inactiveWidth_; }
    float GetHoverWidth() const { return hoverWidth_; }
    float GetPressedWidth() const { return pressedWidth_; }
    float GetSelectedWidth() const { return selectedWidth_; }

protected:
    // Fill F everywhere, palette derived from F's alpha: the style every
    // layer and layerless shape starts from.
    void ApplyDerivedPalette(const GRGB& line, const GRGB& fill);

private:
    static bool StoreWidth(float& field, float value);

    std::array<GRGB, 8> colours_;
    float inactiveWidth_ = 0.5f;
    float hoverWidth_ = 2.0f;
    float pressedWidth_ = 2.0f;
    float selectedWidth_ = 2.0f;
};
