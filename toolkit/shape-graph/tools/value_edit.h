#pragma once
// A small value field a graph carries as a tool: a caption with a colon,
// the value as text and a zone the user drags to change the value, at a
// fixed number of pixels per unit, horizontally or vertically. On request
// the toolkit's inline text editor covers the value text so the value can
// be typed. The value is held under key 1.

#include <string>

#include "toolkit/shape-graph/core/tool.h"

class GTextEditAttachment;

class ZUZToEdit : public ZUZTool {
public:
    static constexpr long kPartHit = 0x10000001;
    static constexpr long kPartName = 0x10000002;
    static constexpr long kPartValue = 0x10000004;
    static constexpr long kAxisX = 0x1;
    static constexpr long kAxisY = 0x2;

    // Rectangles in the tool's own pixels, before the offset.
    struct TGeometry {
        GGeoRect<float> hitRect;
        GGeoRect<float> nameRect;
        GGeoRect<float> valueRect;
        std::string name;
        std::string format;
    };

    ZUZToEdit(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value, bool inlineEdit);
    ~ZUZToEdit() override;
    static GRP<ZUZToEdit> Create(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& value,
                                 bool inlineEdit);

    bool SetPxRectHit(const GGeoRect<float>& rect);
    bool SetPxRectName(const GGeoRect<float>& rect);
    bool SetPxRectValue(const GGeoRect<float>& rect);
    bool SetAxes(long axes);
    bool SetScale(double scale);
    bool SetNameText(const std::string& name);
    bool SetFormat(const std::string& format);
    const TGeometry& GetGeometry() const { return geometry_; }

    // The value as the field shows it: the parameter's own text when the
    // value is bound to one, else the number through the format.
    std::string GetValueText() const;
    // The editor over the value text, or null while there is none.
    GTextEditAttachment* GetInlineEditor() const;

    GGeoRect<float> GetPxRect() const override;
    // Puts the inline editor over the value text; one editor serves every
    // later call.
    GGeoRect<float> UpdateValues() override;
    Pair HitTest(const ZUZPxPoint& p) override;
    GGeoRect<float> OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p) override;
    GGeoRect<float> OnZUZAction(const Pair& hit, const ZUZPxPoint& p, bool inside, bool wasInside) override;
    GGeoRect<float> OnZUZActionEnd(const Pair& hit, const ZUZPxPoint& p, bool inside) override;
    GGeoRect<float> OnZUZOptionClick(const Pair& hit, const ZUZPxPoint& p, const GModifier& modifiers) override;
    bool Draw(GPort& port, const GGeoRect<float>& rect) override;

private:
    GGeoRect<float> Moved(const GGeoRect<float>& r) const;
    ZUZPxPoint ValueCentre() const;
    // Writes the value the point stands for; the value text's area when it
    // changed.
    GGeoRect<float> ApplyPoint(const ZUZPxPoint& p);
    void DrawPart(GPort& port, long part, const GGeoRect<float>& r) const;

    TGeometry geometry_;
    bool inlineEdit_;
    double scale_ = 1.0;
    long axes_ = kAxisY;
    GTextEditAttachment* editor_ = nullptr;
};
