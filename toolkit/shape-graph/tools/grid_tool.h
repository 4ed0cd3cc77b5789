#pragma once
// The grid of a graph: vertical lines at x values and horizontal lines at y
// values of a coordinate system, drawn across the grid area with a frame
// around it, each line with up to two labels at its ends, and unit
// captions on the area's edges and corners. Each line has an importance
// level; when zooming brings lines closer than twice the minimum pixel
// distance, the less important ones are hidden, and labels whose boxes
// overlap are hidden the same way. Lines belong to the grid; a line tells
// its grid when its value or level changes so the thresholds follow. The
// grid may keep its drawing in an image and then only copy that.

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/tool.h"
#include "toolkit/shape-graph/tools/grid_label.h"
#include "toolkit/views/drawing/line_info_mixin.h"

class ZUZToGrid : public ZUZTool {
public:
    static constexpr long kDirectionX = 0;  // vertical lines at x values
    static constexpr long kDirectionY = 1;  // horizontal lines at y values
    static constexpr long kPartFrame = 0x10000000;
    // Value keys: 1 and 3 move or scale the x axis, 2 and 4 the y axis.
    static constexpr long kValueKeyCount = 4;

    using TLabel = ZUZGridLabel;
    using TUnit = ZUZGridUnit;

    class TLine : public GLineInfoMixin {
    public:
        // Label ids with a place of their own: the start of the line (top of
        // a vertical one, left of a horizontal one) and its other end.
        static constexpr long kLabelStart = 0;
        static constexpr long kLabelEnd = 1;

        // A positive level is stored as 0, the highest importance.
        TLine(long direction, double value, long level);
        ~TLine() override;

        ZUZToGrid* GetGrid() const { return grid_; }
        bool SetGrid(ZUZToGrid* grid);
        long GetDirection() const { return direction_; }
        bool SetDirection(long direction);
        double GetValue() const { return value_; }
        long GetLevel() const { return level_; }
        bool IsVisible() const { return visible_; }
        bool SetVisible(bool visible);
        bool SetValue(double value);
        bool SetLevel(long level);

        // Replaces a label under the id. A format text is applied to the
        // line's value once, here, so the label keeps that text.
        TLabel* AddLabel(long id, const std::string& text);
        TLabel* GetLabel(long id) const;
        bool RemoveLabel(long id);
        bool ClearLabels();

        // Across the grid's area at the line's pixel position, as wide as
        // the line, with its end labels; empty without a grid or
        // coordinate system.
        GGeoRect<float> GetPxRect() const;
        // The label's box with the line at pixel position p; empty
        // without such a label or a grid.
        GGeoRect<float> GetLabelPxRect(long id, float p) const;
        bool Draw(GPort& port, const GGeoRect<float>& area, bool withLabels) const;
        // Whether a label of this line and one of the next line would
        // cover each other.
        bool LabelsOverlap(const TLine* next) const;
        // The line's pixel position on its axis; false without a system.
        bool PxPosition(float& p) const;

    private:
        ZUZToGrid* grid_ = nullptr;
        bool visible_ = true;
        long direction_;
        long level_;
        double value_;
        std::map<long, std::unique_ptr<TLabel>> labels_;
    };
    using LineMap = std::map<long, std::unique_ptr<TLine>>;

    // Values may be null; they are held only when the owner sits in a
    // control (see ZUZTool::SetValue).
    explicit ZUZToGrid(const std::string& name = {}, ZUZObject* owner = nullptr);
    ~ZUZToGrid() override;
    static GRP<ZUZToGrid> Create(const std::string& name = {}, ZUZObject* owner = nullptr,
                                 const GRP<ZUZValue>& value1 = {}, const GRP<ZUZValue>& value2 = {},
                                 const GRP<ZUZValue>& value3 = {}, const GRP<ZUZValue>& value4 = {});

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
    // Labels of lines with a level below it are hidden.
    long GetLabelLevel(long direction) const;
    bool SetLabelLevel(long direction, long level);

    // Replaces a line under the same key; keys give the thinning order, so
    // number lines in ascending value order.
    TLine* AddLine(long direction, long key, double value, long level);
    bool RemoveLine(long direction, long key);
    TLine* GetLine(long direction, long key) const;
    // Direction 1 has the y lines; any other gives the x lines.
    const LineMap& GetLines(long direction) const { return direction == kDirectionY ? linesY_ : linesX_; }
    size_t GetNLines(long direction) const { return GetLines(direction).size(); }
    bool ClearLines();
    // Recompute the direction's thresholds from the lines' pixel spacing
    // and their labels' boxes.
    bool UpdateLineLevel(long direction);
    bool UpdateLabelLevel(long direction);

    TUnit* AddUnit(long key, const std::string& text, long position, const ZUZPxPoint& offset,
                   unsigned long arrowFlags, float arrowSize);
    TUnit* GetUnit(long key) const;
    bool RemoveUnit(long key);
    bool ClearUnits();

    bool IsCachingImage() const { return cacheImage_; }
    bool SetCacheImage(bool cache);
    bool HasCachedImage() const { return static_cast<bool>(image_); }
    // Drops the cached drawing; true when there was one.
    bool Invalidate();

    // The coordinate system's visible pixel rectangle.
    GGeoRect<float> GetPxRect() const override;
    GGeoRect<float> UpdateValues() override;
    GGeoRect<float> OnValueChanged(bool force, long valueId) override;
    bool Draw(GPort& port, const GGeoRect<float>& clip) override;

private:
    LineMap& Lines(long direction) { return direction == kDirectionY ? linesY_ : linesX_; }
    bool UpdateThresholds(long direction);
    bool DrawCached(GPort& port);
    bool DrawContent(GPort& port, const GGeoRect<float>& clip);
    bool DrawLines(GPort& port, long direction, const GGeoRect<float>& area) const;
    bool DrawUnits(GPort& port) const;
    bool DrawFrame(GPort& port) const;

    LineMap linesX_;
    LineMap linesY_;
    GRP<ZUZCoordSystem> coordSystem_;
    std::map<long, std::unique_ptr<TUnit>> units_;
    long lineLevel_[2] = {LONG_MIN, LONG_MIN};
    long labelLevel_[2] = {LONG_MIN, LONG_MIN};
    float minPxDistance_ = 2.0f;
    GGeoRect<float> gridRect_;
    bool cacheImage_ = false;
    // The lines' drawing mode while they go into the cache.
    bool drawingIntoCache_ = false;
    GRP<GImage> image_;
};
