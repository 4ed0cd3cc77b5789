#pragma once
// The grid of a graph: vertical lines at x values and horizontal lines at y
// values of a coordinate system, drawn across the grid area with a frame
// around it. Each line has an importance level; when zooming brings lines
// closer than twice the minimum pixel distance, the less important ones are
// hidden. Lines belong to the grid; a line tells its grid when its value or
// level changes so the thresholds follow.

#include <climits>
#include <map>
#include <memory>

#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/tool.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class ZUZToGrid : public ZUZTool {
public:
    static constexpr long kDirectionX = 0;  // vertical lines at x values
    static constexpr long kDirectionY = 1;  // horizontal lines at y values
    static constexpr long kPartFrame = 0x10000000;

    class TLine : public GLineInfoMixin {
    public:
        // A positive level is stored as 0, the highest importance.
        TLine(long direction, double value, long level);

        ZUZToGrid* GetGrid() const { return grid_; }
        bool SetGrid(ZUZToGrid* grid);
        long GetDirection() const { return direction_; }
        double GetValue() const { return value_; }
        long GetLevel() const { return level_; }
        bool IsVisible() const { return visible_; }
        bool SetVisible(bool visible);
        bool SetValue(double value);
        bool SetLevel(long level);
        // Across the grid's area at the line's pixel position, as wide as
        // the line; empty without a grid or coordinate system.
        GGeoRect<float> GetPxRect() const;
        bool Draw(GPort& port, const GGeoRect<float>& area) const;

    private:
        float PxPosition(const ZUZCoordSystem& system) const;

        ZUZToGrid* grid_ = nullptr;
        bool visible_ = true;
        long direction_;
        double value_;
        long level_;
    };

    ZUZToGrid();
    static GRP<ZUZToGrid> Create() { return GRP<ZUZToGrid>(new ZUZToGrid); }

    const GRP<ZUZCoordSystem>& GetCoordSystem() const { return coordSystem_; }
    // The first system also gives a grid area not set yet.
    bool SetCoordSystem(const GRP<ZUZCoordSystem>& system);
    const GGeoRect<float>& GetGridRect() const { return gridRect_; }
    bool SetGridRect(const GGeoRect<float>& rect);
    float GetMinPxDistance() const { return minPxDistance_; }
    bool SetMinPxDistance(float distance);
    // Lines of a direction with a level below it are hidden; directions
    // above 1 are refused.
    long GetLineLevel(long direction) const;
    bool SetLineLevel(long direction, long level);

    // Replaces a line under the same key; keys give the thinning order, so
    // number lines in ascending value order.
    TLine* AddLine(long direction, long key, double value, long level);
    bool RemoveLine(long direction, long key);
    TLine* GetLine(long direction, long key) const;
    size_t GetNLines(long direction) const { return Lines(direction).size(); }
    bool ClearLines();
    // Recomputes the direction's threshold from the lines' pixel spacing.
    bool UpdateLineLevel(long direction);

    // The coordinate system's visible pixel rectangle.
    GGeoRect<float> GetPxRect() const override;
    GGeoRect<float> UpdateValues() override;
    bool Draw(GPort& port, const GGeoRect<float>& clip) override;

private:
    using LineMap = std::map<long, std::unique_ptr<TLine>>;
    const LineMap& Lines(long direction) const { return direction == kDirectionY ? linesY_ : linesX_; }
    LineMap& Lines(long direction) { return direction == kDirectionY ? linesY_ : linesX_; }
    bool DrawLines(GPort& port, long direction, const GGeoRect<float>& area) const;
    bool DrawFrame(GPort& port) const;

    LineMap linesX_;
    LineMap linesY_;
    GRP<ZUZCoordSystem> coordSystem_;
    long lineLevel_[2] = {LONG_MIN, LONG_MIN};
    float minPxDistance_ = 2.0f;
    GGeoRect<float> gridRect_;
};
