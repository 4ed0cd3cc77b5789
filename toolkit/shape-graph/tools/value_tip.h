#pragma once
// A small boxed table of named values, one line per value: the name, a
// separator and the value's current text, each line in its own colour.
// Objects fill it while they are dragged (ZUZObject::ApplyValueNameTo), so
// the user reads what a drag changes. Names and texts are shown as they
// are; nothing in them is a format.
//
// The box lives in its owner's pixel frame at the tool's offset plus the
// margin; part 0's line and fill frame and fill it, part 0's text style
// gives font and size.

#include <map>
#include <string>

#include "toolkit/shape-graph/core/tool.h"

class ZUZToTip : public ZUZTool {
public:
    struct ZUZTip {
        GRP<ZUZValue> value;
        GRGB colour;
    };

    struct TGeometry {
        // A fixed box; empty: the box grows with the lines.
        GGeoRect<float> frame;
        float width = 0;
        GGeoRect<float> bounds;
        GGeoRect<float> nameColumn;
        GGeoRect<float> separatorColumn;
        GGeoRect<float> valueColumn;
        bool operator==(const TGeometry&) const = default;
    };

    // Alignment flags, read by an owner that places the tip.
    static constexpr long kAlignLeft = 0x1;
    static constexpr long kAlignCentre = 0x2;
    static constexpr long kAlignRight = 0x4;
    static constexpr long kAlignTop = 0x10;
    static constexpr long kAlignMiddle = 0x20;
    static constexpr long kAlignBottom = 0x40;

    ZUZToTip(const std::string& name, ZUZObject* owner, float width, long alignment);
    ZUZToTip(const std::string& name, ZUZObject* owner, const GGeoRect<float>& frame, long alignment);
    static GRP<ZUZToTip> Create(const std::string& name, ZUZObject* owner, float width, long alignment);
    static GRP<ZUZToTip> Create(const std::string& name, ZUZObject* owner, const GGeoRect<float>& frame,
                                long alignment);

    // A new name is refused once the limit of lines is reached; a colour
    // without alpha takes part 0's text colour, fully opaque.
    bool SetTip(const std::string& name, const GRP<ZUZValue>& value, const GRGB& colour) override;
    bool SetTipText(const std::string& name) override;
    bool RemoveTip(const std::string& name);
    bool ClearTips();
    bool HasTips() const { return !tips_.empty(); }
    size_t CountTips() const { return tips_.size(); }
    // -1: no limit.
    bool SetMaxTips(long count);
    long GetAlignment() const override { return alignment_; }
    bool SetAlignment(long alignment);
    const ZUZPxPoint& GetMargin() const { return margin_; }
    ZUZPxPoint GetAlignMargin() const override { return margin_; }
    bool SetMargin(const ZUZPxPoint& margin);
    const TGeometry& GetGeometry() const { return geometry_; }
    ZUZPxPoint GetPxSize() const override;

    // Measures the names in the text style's font; false (and nothing
    // changed) without that font.
    bool Layout();

    GGeoRect<float> GetPxRect() const override;
    // The lines' values, in name order: a change of one redraws the tip.
    GRP<ZUZValue> GetValueByID(long valueId) const override;
    bool Draw(GPort& port, const GGeoRect<float>& rect) override;

private:
    std::map<std::string, ZUZTip> tips_;
    long maxTips_ = -1;
    TGeometry geometry_;
    long alignment_;
    ZUZPxPoint margin_{2.0f, 2.0f};
    std::string separator_ = " : ";
};
