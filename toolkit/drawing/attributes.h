#pragma once
// The four small value objects that steer every drawing: how lines and
// outlines are drawn (GILine), how areas are filled (GIFill), how text is
// drawn (GIText) and a name (GIName). GAttribute bundles all four; ports,
// fonts and drawables derive from it, so a port's current line colour is
// simply an inherited field. The setters are virtual so that a derived class
// can react to a change (a font re-sizes itself when its size is set).

#include <cstdint>
#include <string>

#include "toolkit/drawing/geometry.h"
#include "toolkit/drawing/gradient.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/images/blend_modes.h"
#include "toolkit/images/rgb.h"

class GStream;

class GILine {
public:
    static constexpr uint32_t kTag = 0x414C494E;  // "ALIN"

    GILine();
    GILine(const GILine& other);
    GILine& operator=(const GILine& other);
    virtual ~GILine();

    virtual void SetColor(const GRGB& colour) { colour_ = colour; }
    virtual void SetStyle(long style) { style_ = static_cast<int32_t>(style); }
    virtual void SetMode(const GMode& mode) { mode_ = mode; }
    virtual void SetModeType(long mode) { mode_.mode = static_cast<uint32_t>(mode); }
    virtual void SetOpacity(uint8_t opacity) { mode_.opacity = opacity; }
    virtual void SetChannels(uint8_t channels) { mode_.channels = channels; }
    virtual void SetWidth(float width) { width_ = width; }
    // An empty pointer removes the gradient.
    virtual void SetGradient(const GRP<GGradient>& gradient) { gradient_ = gradient; }
    virtual void Assign(const GILine& other);

    const GRGB& GetLineColor() const { return colour_; }
    int32_t GetLineStyle() const { return style_; }
    const GMode& GetLineMode() const { return mode_; }
    const GRP<GGradient>& GetLineGradient() const { return gradient_; }
    float GetLineWidth() const { return width_; }

    friend GStream& operator<<(GStream& stream, const GILine& line);
    friend GStream& operator>>(GStream& stream, GILine& line);

private:
    GRGB colour_;
    int32_t style_ = 272;
    GMode mode_;
    GRP<GGradient> gradient_;
    float width_ = 0;
};

class GIFill {
public:
    static constexpr uint32_t kTag = 0x4146494C;  // "AFIL"

    GIFill();
    GIFill(const GIFill& other);
    GIFill& operator=(const GIFill& other);
    virtual ~GIFill();

    // Setting a colour or a gradient (even an empty one) turns fill on.
    virtual void SetColor(const GRGB& colour) {
        colour_ = colour;
        fillOn_ = 1;
    }
    virtual void SetGradient(const GRP<GGradient>& gradient) {
        gradient_ = gradient;
        fillOn_ = 1;
    }
    // Colour and gradient stay for a later SetColor.
    virtual void SetNoFill() { fillOn_ = 0; }
    virtual void SetMode(const GMode& mode) { mode_ = mode; }
    virtual void SetModeType(long mode) { mode_.mode = static_cast<uint32_t>(mode); }
    virtual void SetOpacity(uint8_t opacity) { mode_.opacity = opacity; }
    virtual void SetChannels(uint8_t channels) { mode_.channels = channels; }
    virtual void Assign(const GIFill& other);

    const GRGB& GetFillColor() const { return colour_; }
    bool IsFillOn() const { return fillOn_ != 0; }
    int32_t GetFillOnWord() const { return fillOn_; }
    const GMode& GetFillMode() const { return mode_; }
    const GRP<GGradient>& GetFillGradient() const { return gradient_; }

    friend GStream& operator<<(GStream& stream, const GIFill& fill);
    friend GStream& operator>>(GStream& stream, GIFill& fill);

private:
    GRGB colour_;
    int32_t fillOn_ = 1;
    GMode mode_;
    GRP<GGradient> gradient_;
};

// Where text sits in its rectangle.
enum GTextAlignment : int32_t {
    kAlignTopLeft = 0,
    kAlignTopCentre = 1,
    kAlignTopRight = 2,
    kAlignMiddleRight = 3,
    kAlignCentre = 4,
    kAlignMiddleLeft = 5,
    kAlignBottomLeft = 6,
    kAlignBottomCentre = 7,
    kAlignBottomRight = 8,
};

// The origin of text of the given extent placed in rect; codes above 8
// (compared as unsigned) place it top left.
GGeoPoint<float> GAlignText(long alignment, const GGeoRect<float>& rect, const GGeoPoint<float>& extent);

class GIText {
public:
    static constexpr uint32_t kTag = 0x41544558;  // "ATEX"

    GIText();
    GIText(const GIText& other) = default;
    GIText& operator=(const GIText& other) = default;
    virtual ~GIText() = default;

    virtual void SetColor(const GRGB& colour) { colour_ = colour; }
    virtual void SetSecondColor(const GRGB& colour) { secondColour_ = colour; }
    virtual void SetSecondColorFromColor() { secondColour_ = colour_; }
    virtual void SetAlignment(long alignment) { alignment_ = static_cast<int32_t>(alignment); }
    virtual void SetFont(long font) { font_ = static_cast<int32_t>(font); }
    virtual void SetSize(float size) { size_ = size; }
    virtual void Assign(const GIText& other) { *this = other; }

    const GRGB& GetTextColor() const { return colour_; }
    const GRGB& GetTextSecondColor() const { return secondColour_; }
    int32_t GetTextFont() const { return font_; }
    int32_t GetTextAlignment() const { return alignment_; }
    float GetTextSize() const { return size_; }

    friend GStream& operator<<(GStream& stream, const GIText& text);
    friend GStream& operator>>(GStream& stream, GIText& text);

private:
    GRGB colour_;
    GRGB secondColour_;
    int32_t font_ = 0;
    int32_t alignment_ = kAlignMiddleLeft;
    float size_ = 0;
};

class GIName {
public:
    static constexpr uint32_t kTag = 0x414E414D;  // "ANAM"

    GIName() = default;
    GIName(const GIName& other) = default;
    GIName& operator=(const GIName& other) = default;
    virtual ~GIName() = default;

    virtual void SetName(const char* name) { name_ = name ? name : ""; }
    virtual void SetName(const std::string& name) { name_ = name; }
    virtual void Assign(const GIName& other) { name_ = other.name_; }

    const std::string& GetName() const { return name_; }

private:
    std::string name_;
};

// All four parts; what ports, fonts and drawables carry.
class GAttribute : public GILine, public GIFill, public GIText, public GIName {
public:
    GAttribute() = default;
    GAttribute(const GAttribute& other) = default;
    GAttribute& operator=(const GAttribute& other);
    ~GAttribute() override = default;

    using GILine::Assign;
    using GIFill::Assign;
    using GIText::Assign;
    using GIName::Assign;
    virtual void Assign(const GAttribute& other) { *this = other; }

    GILine& Line() { return *this; }
    const GILine& Line() const { return *this; }
    GIFill& Fill() { return *this; }
    const GIFill& Fill() const { return *this; }
    GIText& Text() { return *this; }
    const GIText& Text() const { return *this; }
    GIName& Name() { return *this; }
    const GIName& Name() const { return *this; }
};

// The defaults a view falls back to and a new font starts from. They hold
// the constructors' values until the toolkit start sets the drawing values.
extern GILine gDefaultLine;
extern GIFill gDefaultFill;
extern GIText gDefaultText;

// What the toolkit start puts into the three defaults once the fonts are
// registered: a one-pixel red line, no fill, 11-point black text in the
// given font.
void GSetStartupDrawingDefaults(long defaultFontId);
