#pragma once
// The texts of a grid: a label at one end of a grid line, and a unit
// caption on an edge or corner of the grid area with optional arrow heads.
// Each carries its own frame, fill and text style (part 0: the box and its
// text; part 1 of a caption: its arrows). A text that starts with "%"
// formats a value (see label_format.h); any other text is shown as it is.

#include <string>

#include "toolkit/drawing/geometry.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/views/drawing/fill_info_mixin.h"
#include "toolkit/views/drawing/line_info_mixin.h"
#include "toolkit/views/drawing/text_info_mixin.h"

class GPort;

class ZUZGridLabel : public GLineInfoMixin, public GFillInfoMixin, public GTextInfoMixin {
public:
    explicit ZUZGridLabel(std::string text) : text_(std::move(text)) {}
    ~ZUZGridLabel() override = default;

    const std::string& GetRawText() const { return text_; }
    bool SetText(const std::string& text);
    // Centre of the label box relative to the end of its line.
    const ZUZPxPoint& GetOffset() const { return offset_; }
    bool SetOffset(const ZUZPxPoint& offset);
    bool IsVisible() const { return visible_; }
    bool SetVisible(bool visible);

    // The text shown for the value.
    virtual std::string GetText(double value) const;
    // (0, 0, width, height) of the text in the label's font; empty when
    // the font cannot be found.
    GGeoRect<float> GetTextRect() const;
    // The box filled and framed, the text inside.
    virtual bool Draw(GPort& port, const GGeoRect<float>& rect) const;

private:
    std::string text_;
    ZUZPxPoint offset_;
    bool visible_ = true;
};

class ZUZGridUnit : public ZUZGridLabel {
public:
    // Where the caption sits on the grid area: 0..2 down the left edge,
    // 3..5 down the middle, 6..8 down the right edge.
    static constexpr long kLastPosition = 8;
    static constexpr unsigned long kArrowLeft = 0x1, kArrowRight = 0x2, kArrowTop = 0x10, kArrowBottom = 0x20;
    static constexpr long kPartArrows = 1;

    ZUZGridUnit(std::string text, long position) : ZUZGridLabel(std::move(text)), position_(position) {}

    long GetPosition() const { return position_; }
    bool SetPosition(long position);
    // Centre of the caption relative to its anchor on the grid area.
    const ZUZPxPoint& GetUnitOffset() const { return unitOffset_; }
    bool SetUnitOffset(const ZUZPxPoint& offset);
    unsigned long GetArrowFlags() const { return arrowFlags_; }
    bool SetArrowFlags(unsigned long flags);
    float GetArrowSize() const { return arrowSize_; }
    bool SetArrowSize(float size);

    // The caption's anchor on the area for its position; false for
    // positions that have none.
    bool GetAnchor(const GGeoRect<float>& area, ZUZPxPoint& anchor) const;
    // As a label, then an arrow head beside the box for each flag.
    bool Draw(GPort& port, const GGeoRect<float>& rect) const override;

private:
    void DrawArrows(GPort& port, const GGeoRect<float>& rect) const;

    long position_;
    ZUZPxPoint unitOffset_;
    unsigned long arrowFlags_ = 0;
    float arrowSize_ = 0;
};
