#pragma once
// The scale of a plot: a plot rectangle with its background inside a
// margin, grid lines across the plot at fractions of its width or height
// (each of a line kind with its own colour and width), frames round the
// plot and round the whole area, text labels beside the lines and one unit
// caption per label kind ("dB", "Hz") in a corner of the plot. Analyser and
// level views own one, refill its lines and labels whenever their range
// changes and draw it first, their curves over it. The grid only knows
// fractions; the owner turns values into them.

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/images/rgb.h"

class GPort;

class GGrid : public GDrawable {
public:
    // Colour slots.
    enum : int32_t { kPlotBackground = 0, kPlotFrame = 1, kMargin = 2, kOuterFrame = 3 };
    // Frame modes of options 0 (the outer frame) and 1 (the plot frame); a
    // rounded plot frame also keeps lines 10 pixels off the plot's edges.
    enum : uint32_t { kNoFrame = 0, kRectangleFrame = 1, kRoundedFrame = 2 };
    // Label kinds: x positions in a row above the plot, across its middle or
    // below it; y positions in a column left of it, down its middle or right
    // of it.
    enum : int32_t {
        kLabelsAbove = 1,
        kLabelsAcrossMiddle = 2,
        kLabelsBelow = 4,
        kLabelsLeft = 16,
        kLabelsDownMiddle = 32,
        kLabelsRight = 64,
    };
    // Label kinds are numbers 0 to 64 (the label widths are kept per kind);
    // only the six above are placed and drawn.
    static constexpr int32_t kMaxLabelKind = 64;
    static constexpr size_t kMaxLabelLength = 16;
    // Label type states.
    static constexpr int32_t kShown = 3;
    static constexpr int32_t kHidden = 2;
    // Caption placement flags of a label type.
    static constexpr int32_t kCaptionAtStart = 1;
    static constexpr int32_t kCaptionAtEnd = 2;

    struct TNLineType {
        int32_t kind = 0;
        auto operator<=>(const TNLineType&) const = default;
    };
    struct TNLabelType {
        int32_t kind = 0;
        auto operator<=>(const TNLabelType&) const = default;
    };
    struct TLine {
        TNLineType kind;
        float position = 0;  // fraction of the plot, 0 at the left or top
    };
    struct TLineType {
        GRGB colour;
        float width = 1;
    };
    struct TLabel {
        TNLabelType kind;
        float position = 0;
        std::string text;  // at most 16 bytes
    };
    struct TLabelType {
        int32_t state = kShown;
        GRGB colour;
        float minWidth = -1;  // in characters
        float maxWidth = -1;  // in characters; -1 for none
        std::string caption;
        int32_t placement = 0;
    };
    // One caption placed for drawing, in plot coordinates, with the
    // direction it gives way in when it would cover another.
    struct TDrawUnit {
        int32_t kind = 0;
        GGeoRect<float> rect;
        float pushX = 0, pushY = 0;
        GRGB colour;
        std::string text;
    };

    GGrid();
    // Both the frame and the plot rectangle set to the rectangle.
    explicit GGrid(const GGeoRect<float>& rect);
    ~GGrid() override;

    // ---- Settings: setters ignore an index past the last entry, getters
    // throw std::out_of_range for one ----
    void SetFrameRect(const GGeoRect<float>& rect) { frameRect_ = rect; }
    const GGeoRect<float>& GetFrameRect() const { return frameRect_; }
    void SetPlotRect(const GGeoRect<float>& rect) { plotRect_ = rect; }
    const GGeoRect<float>& GetPlotRect() const { return plotRect_; }
    GGeoPoint<float> GetPlotOrigin() const { return {plotRect_.left, plotRect_.top}; }
    // The slot setter stands beside the drawable's own colour setters of its
    // line, fill and text parts, which callers reach by the part's name.
    using GILine::SetColor;
    using GIFill::SetColor;
    using GIText::SetColor;
    void SetColor(size_t index, const GRGB& colour);
    // The colour of the toolkit's named-colour table.
    void SetColorNamed(size_t index, int32_t namedColour);
    const GRGB& GetColor(size_t index) const { return colours_.at(index); }
    // Entry 0 is the text size of labels and captions; 1 and 2 are kept for the owner.
    void SetFontSize(size_t index, float size);
    float GetFontSize(size_t index) const { return sizes_.at(index); }
    // Entry 1 is the labels' distance from the plot; 0 is kept for the owner.
    void SetLabelOffset(size_t index, const GGeoPoint<float>& offset);
    const GGeoPoint<float>& GetLabelOffset(size_t index) const { return offsets_.at(index); }
    void SetOption(size_t index, unsigned long option);
    unsigned long GetOption(size_t index) const { return options_.at(index); }

    // ---- Lines; lines of a kind with no type are kept but not drawn ----
    void SetLineType(int32_t kind, const GRGB& colour, float width);
    void SetLineTypeNamed(int32_t kind, int32_t namedColour, float width);
    void AddVerticalLine(int32_t kind, float fraction);
    void AddHorizontalLine(int32_t kind, float fraction);
    // 0 is the bottom of the plot.
    void AddHorizontalLineFromBottom(int32_t kind, float fraction);
    void ClearVerticalLines() { verticalLines_.clear(); }
    void ClearHorizontalLines() { horizontalLines_.clear(); }
    void ClearLines();
    const std::vector<TLine>& GetVerticalLines() const { return verticalLines_; }
    const std::vector<TLine>& GetHorizontalLines() const { return horizontalLines_; }

    // ---- Label types and labels; kinds outside 0..64 are refused (false) ----
    // The type is created or replaced, shown.
    bool SetLabelType(int32_t kind, const GRGB& colour, const std::string& caption, int32_t placement,
                      float minWidth, float maxWidth);
    bool SetLabelTypeNamed(int32_t kind, int32_t namedColour, const std::string& caption, int32_t placement);
    // Change an existing type; nothing for a kind without one.
    void SetLabelTypeColour(int32_t kind, const GRGB& colour);
    void ShowLabelType(int32_t kind, bool shown);
    bool IsLabelTypeShown(int32_t kind) const;
    // Texts longer than 16 bytes keep their first 16 (never half a character).
    bool AddLabel(int32_t kind, float fraction, const std::string& text);
    bool AddLabel(int32_t kind, float fraction, long value);
    bool AddLabelFromBottom(int32_t kind, float fraction, const std::string& text);
    bool AddLabelFromBottom(int32_t kind, float fraction, long value);
    // The labels of kinds 16, 32 and 64, or all the others.
    void RemoveYLabels();
    void RemoveXLabels();
    void RemoveLabelsOfKind(int32_t kind);
    void ClearLabels() { labels_.clear(); }
    const std::vector<TLabel>& GetLabels() const { return labels_; }
    const TLabelType* FindLabelType(int32_t kind) const;
    // The kinds of all labels whose type exists and is shown, ORed together.
    int32_t GetUsedLabelKinds() const;
    // Whether the kind's type is shown and at least one label of it exists.
    bool HasLabelsOfKind(int32_t kind) const;

    // ---- Drawing ----
    // Backgrounds, lines, frames, captions and labels, in that order. Leaves
    // the port's drawing origin at the plot's top-left corner.
    void Draw(GPort* port);
    // Where the unit captions go in a plot of the size, in plot coordinates,
    // in drawing order, each moved clear of the ones before it.
    std::vector<TDrawUnit> LayoutCaptions(float plotWidth, float plotHeight) const;
    // The rectangle of a label in plot coordinates, kept inside the frame;
    // false for a kind that is not placed.
    bool LabelRect(const TLabel& label, float widthInCharacters, GGeoRect<float>& rect) const;

private:
    static bool IsLabelKind(int32_t kind) { return kind >= 0 && kind <= kMaxLabelKind; }
    void DrawLines(GPort* port, float plotWidth, float plotHeight);
    void DrawCaptions(GPort* port, float plotWidth, float plotHeight);
    void DrawLabels(GPort* port);
    std::array<float, kMaxLabelKind + 1> LabelWidths() const;
    void KeepInsideFrame(GGeoRect<float>& rect) const;

    std::vector<GRGB> colours_;
    std::vector<float> sizes_;
    std::vector<GGeoPoint<float>> offsets_;
    std::vector<unsigned long> options_;
    GGeoRect<float> frameRect_{0, 0, 100, 100};
    GGeoRect<float> plotRect_{0, 0, 100, 100};
    std::map<TNLineType, TLineType> lineTypes_;
    std::vector<TLine> verticalLines_;
    std::vector<TLine> horizontalLines_;
    std::map<TNLabelType, TLabelType> labelTypes_;
    std::vector<TLabel> labels_;
};
