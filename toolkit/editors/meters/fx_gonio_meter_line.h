#pragma once
// One labelled scale line of the goniometer: a straight line between two
// points with its own line attributes, and a label with its own text
// attributes drawn into a rectangle. The goniometer keeps its lines by id
// in GFXGonioScaleLines; setting a line replaces the whole entry, so every
// line shows the attributes it was last given. Copies share the line's
// gradient.

#include <map>
#include <string>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/geometry.h"

class GFXGonioMeterLine : public GILine, public GIText {
public:
    GFXGonioMeterLine() = default;
    GFXGonioMeterLine(const GGeoPoint<float>& from, const GGeoPoint<float>& to, const GGeoRect<float>& labelRect,
                      const std::string& label, const GILine& line, const GIText& text);
    GFXGonioMeterLine(const GFXGonioMeterLine&) = default;
    GFXGonioMeterLine& operator=(const GFXGonioMeterLine&) = default;
    ~GFXGonioMeterLine() override = default;

    const GGeoPoint<float>& GetFrom() const { return from_; }
    const GGeoPoint<float>& GetTo() const { return to_; }
    const GGeoRect<float>& GetLabelRect() const { return labelRect_; }
    const std::string& GetLabel() const { return label_; }

private:
    GGeoPoint<float> from_;
    GGeoPoint<float> to_;
    GGeoRect<float> labelRect_;
    std::string label_;
};

// The goniometer's scale lines by id.
class GFXGonioScaleLines {
public:
    // Builds the line and puts it under the id, over any line already there.
    void SetLine(long id, const GGeoPoint<float>& from, const GGeoPoint<float>& to, const GGeoRect<float>& labelRect,
                 const std::string& label, const GILine& line, const GIText& text);
    // True when the id held a line.
    bool RemoveLine(long id) { return lines_.erase(id) != 0; }
    // True when there were lines.
    bool Clear() {
        const bool had = !lines_.empty();
        lines_.clear();
        return had;
    }
    // Null for an id without a line.
    const GFXGonioMeterLine* GetLine(long id) const;
    const std::map<long, GFXGonioMeterLine>& GetLines() const { return lines_; }

private:
    std::map<long, GFXGonioMeterLine> lines_;
};
