#pragma once
// A push button a graph carries as a tool: drawn from a strip of six image
// frames side by side (off, on, touched off, touched on, pressed off,
// pressed on) and hit only where the frame it shows is opaque. It switches
// the on/off value under key 1, as a toggle or as a momentary button.

#include <utility>

#include "toolkit/shape-graph/core/tool.h"
#include "toolkit/views/controls/image_array_mixin.h"

class ZUZToButton : public ZUZTool, public GImageArrayMixin {
public:
    static constexpr long kPartButton = 0x10000000;
    static constexpr long kImageButton = 0;
    static constexpr long kModeMomentary = 0;
    static constexpr long kModeToggle = 1;

    ZUZToButton(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value);
    static GRP<ZUZToButton> Create(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value);

    // The zone that takes the mouse, before the pixel offset.
    bool SetPxRect(const GGeoRect<float>& rect);
    bool SetMode(long mode);
    long GetMode() const { return mode_; }
    bool SetPressedWhileOn(bool pressed);
    bool IsPressedWhileOn() const { return pressedWhileOn_; }

    // The strip of frames; the tool's thumbnail slot refuses images.
    using GImageArrayMixin::SetImage;
    using ZUZTool::SetImage;

    bool IsOn() const;
    // The frame shown in that state word; false and -1 when none is.
    std::pair<bool, long> GetFrameIndex(uint32_t state) const;

    GGeoRect<float> GetPxRect() const override;
    Pair HitTest(const ZUZPxPoint& p) override;
    GGeoRect<float> OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p) override;
    GGeoRect<float> OnZUZActionEnd(const Pair& hit, const ZUZPxPoint& p, bool inside) override;
    GGeoRect<float> OnZUZOptionClick(const Pair& hit, const ZUZPxPoint& p, const GModifier& modifiers) override;
    bool Draw(GPort& port, const GGeoRect<float>& rect) override;

private:
    GGeoRect<float> rect_;
    long mode_ = kModeToggle;
    bool pressedWhileOn_ = false;
};
