#include "toolkit/editors/factory/eq_band_graph_scales.h"

#include <string>

#include "toolkit/shape-graph/controls/channel_eq_graph.h"

namespace {

// The plot inside the 442 x 178 graph.
const GGeoRect<float> kPlot{35, 5, 407, 173};
constexpr float kMinLineDistance = 3;
constexpr float kLabelTextSize = 9;
const GRGB kClear{0, 0, 0, 0};
const GRGB kGridFrame{25, 255, 255, 255};
// The style the grid draws its frame in.
constexpr long kFrameStyle = 1;

// Line looks by importance: the 0 dB line, the decades and the 10 dB
// steps, and the lines between them.
struct TLevelLook {
    long level;
    float width;
    GRGB colour;
};
const TLevelLook kLevelLooks[] = {{0, 1.0f, {100, 255, 255, 255}},
                                  {-1, 0.4f, {60, 255, 255, 255}},
                                  {-2, 0.4f, {30, 255, 255, 255}}};

// Frequency lines at the band frequencies' normalised positions (the
// editor puts them exactly on 20 Hz .. 20 kHz), level lines at twelfths of
// the height, 0.5 being 0 dB. The level texts sit left and right of the
// plot; the right-hand ones of +-5 dB read the other way round.
struct TLineRecord {
    long id, direction;
    double position;
    long level;
    const char* text;
    const char* rightText;
};
const TLineRecord kLines[] = {
    {0, 0, 0.0, -2, " 20", nullptr},   {1, 0, 0.15, -2, " 50", nullptr},  {2, 0, 0.25, -1, "100", nullptr},
    {3, 0, 0.35, -2, "200", nullptr},  {4, 0, 0.45, -2, "500", nullptr},  {5, 0, 0.55, -1, " 1k", nullptr},
    {6, 0, 0.65, -2, " 2k", nullptr},  {7, 0, 0.8, -2, " 5k", nullptr},   {8, 0, 0.9, -1, "10k", nullptr},
    {9, 0, 1.0, -2, "20k", nullptr},   {10, 1, 0, -1, "-30", "-30"},      {11, 1, 0, -2, "-25", "-25"},
    {12, 1, 0, -1, "-20", "-20"},      {13, 1, 0, -2, "-15", "-15"},      {14, 1, 0, -1, "-10", "-10"},
    {15, 1, 0, -2, "- 5", " -5"},      {16, 1, 0, 0, "  0", "  0"},       {17, 1, 0, -2, "+ 5", " +5"},
    {18, 1, 0, -1, "+10", "+10"},      {19, 1, 0, -2, "+15", "+15"},      {20, 1, 0, -1, "+20", "+20"},
    {21, 1, 0, -2, "+25", "+25"},      {22, 1, 0, -1, "+30", "+30"},
};
constexpr long kFirstLevelLine = 10;
constexpr double kLevelSteps = 12;

// Frequency labels hang 92 pixels below the top, just under the 0 dB line;
// level labels stand 20 pixels off the plot's sides.
const ZUZPxPoint kFrequencyLabelOffset{0, 92};
const ZUZPxPoint kLeftLevelOffset{-20, 0}, kRightLevelOffset{20, 0};
const GRGB kFrequencyLabelColour{150, 255, 255, 255};
constexpr uint8_t kLevelLabelAlpha = 200;

struct TUnitRecord {
    long id;
    const char* text;
    long position;
    ZUZPxPoint offset;
};
const TUnitRecord kUnits[] = {{0, "dB", 0, {10, 10}}, {1, "dB", 6, {-10, 10}}};
constexpr float kUnitArrowSize = 4.0f;
const GRGB kUnitArrows{150, 0, 0, 0};

// The analyzer's labels, 14 pixels right of the plot; the editor writes
// their texts and heights.
constexpr long kAnalyzerLabels = 13;
const ZUZPxPoint kAnalyzerLabelOffset{kPlot.right + 14, 0};
constexpr long kAnalyzerLabelStyle = 5;
const GRGB kAnalyzerText{255, 133, 210, 245};
const GRGB kAnalyzerBox{255, 38, 46, 57};

GRGB WithAlpha(GRGB colour, uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

void StyleLine(ZUZToGrid::TLine& line, long level) {
    float width = 0;
    GRGB colour = kClear;
    for (const TLevelLook& look : kLevelLooks)
        if (look.level == level) width = look.width, colour = look.colour;
    line.SetLineWidth(width, 0, 0);
    line.SetLineColor(colour, 0, 0);
}

void AddLabel(ZUZToGrid::TLine& line, long index, const char* text, const ZUZPxPoint& offset, const GRGB& colour) {
    ZUZToGrid::TLabel* label = line.AddLabel(index, text);
    if (!label) return;
    label->SetOffset(offset);
    label->SetTextSize(kLabelTextSize, 0, 0);
    label->SetTextColor(colour, 0, 0);
    label->SetLineColor(kClear, 0, 0);
    label->SetFillColor(kClear, 0, 0);
}

void AddLines(ZUZToGrid& grid, const GRGB& levelColour) {
    for (const TLineRecord& record : kLines) {
        const bool level = record.direction == ZUZToGrid::kDirectionY;
        const double position = level ? (record.id - kFirstLevelLine) / kLevelSteps : record.position;
        ZUZToGrid::TLine* line = grid.AddLine(record.direction, record.id, position, record.level);
        if (!line) continue;
        StyleLine(*line, record.level);
        if (!level) {
            AddLabel(*line, ZUZToGrid::TLine::kLabelStart, record.text, kFrequencyLabelOffset, kFrequencyLabelColour);
            continue;
        }
        AddLabel(*line, ZUZToGrid::TLine::kLabelStart, record.text, kLeftLevelOffset, levelColour);
        AddLabel(*line, ZUZToGrid::TLine::kLabelEnd, record.rightText, kRightLevelOffset, levelColour);
    }
}

void AddUnits(ZUZToGrid& grid, const GRGB& textColour) {
    for (const TUnitRecord& record : kUnits) {
        ZUZToGrid::TUnit* unit = grid.AddUnit(record.id, record.text, record.position, record.offset, 0,
                                              kUnitArrowSize);
        if (!unit) continue;
        unit->SetLineWidth(1.0f, 0, 0);
        unit->SetLineColor(kClear, 0, 0);
        unit->SetFillColor(kClear, 0, 0);
        unit->SetTextColor(textColour, 0, 0);
        unit->SetLineColor(kUnitArrows, ZUZToGrid::TUnit::kPartArrows, 0);
        unit->SetFillColor(kUnitArrows, ZUZToGrid::TUnit::kPartArrows, 0);
    }
}

void AddAnalyzerLabels(ZUZGraphChannelEQ& graph) {
    for (long index = 0; index < kAnalyzerLabels; ++index) {
        ZUZToGrid::TLabel* label = graph.CreateLabel(index, "Ana");
        label->SetOffset(kAnalyzerLabelOffset);
        label->SetTextSize(kLabelTextSize, 0, 0);
        label->SetTextStyle(kAnalyzerLabelStyle, 0, 0);
        label->SetTextColor(kAnalyzerText, 0, 0);
        label->SetLineColor(kAnalyzerBox, 0, 0);
        label->SetFillColor(kAnalyzerBox, 0, 0);
    }
}

}  // namespace

void AddEQBandGraphScales(ZUZGraphChannelEQ& graph, const GRP<ZUZCoordSystem>& system,
                          const GRP<ZUZValue>& scrollY, const GRP<ZUZValue>& zoomY, const GRGB& textColour) {
    GRP<ZUZToGrid> grid = ZUZToGrid::Create(graph.ZUZObject::GetName() + ": ToolGrid", &graph, {}, scrollY, {}, zoomY);
    // Over the side strips, which hold the level labels.
    graph.AddGridTool(0, GRP<ZUZTool>(grid.Get()), ZUZObject::kToolModeTop);
    grid->AddObject(&graph);
    grid->SetCoordSystem(system);
    grid->SetGridRect(kPlot);
    grid->SetMinPxDistance(kMinLineDistance);
    grid->SetCacheImage(true);
    // No frame: the outer lines bound the plot.
    grid->SetLineWidth(0, kFrameStyle, 0);
    grid->SetLineColor(kGridFrame, kFrameStyle, 0);
    const GRGB labelColour = WithAlpha(textColour, kLevelLabelAlpha);
    AddLines(*grid, labelColour);
    AddUnits(*grid, labelColour);
    AddAnalyzerLabels(graph);
}
