// The surround panel of the multi-display meter: a picture of the speaker
// layout, a balance-correlation line for each channel pair the editor
// lists and the layout's speaker marks, all at fixed places per layout.

#include <algorithm>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"

namespace {

constexpr long kPanelWidth = 285, kPanelHeight = 288;
constexpr float kCentreX = 154.0f, kCentreY = 140.0f;
constexpr float kPairWidth = 7.0f;
// The vector's circle stays one pair line and the picture's margin inside
// the nearer edge.
constexpr float kRadius = std::min(kCentreX, kCentreY) - kPairWidth - 20.0f;

// The layout picture lies at this offset in the panel; the pair lines are
// drawn on it, so their table points are the picture's.
constexpr float kPictureX = 20.0f, kPictureY = 18.0f;
constexpr const char* kVectorPicture = "uv_ruk5_graph_panoskel_01";
// The vector picture is centred on the balance vector's point.
constexpr float kVectorAnchor = 76.0f;

const char* PictureOf(long configuration) {
    switch (configuration) {
    case 17: return "uv_ruk5_graph_panoskel_quadro";
    case 23: return "uv_ruk5_graph_panoskel_lcrs";
    case 29: return "uv_ruk5_graph_panoskel_51";
    case 35: return "uv_ruk5_graph_panoskel_61";
    case 41: return "uv_ruk5_graph_panoskel_71sdds";
    case 47: return "uv_ruk5_graph_panoskel_71itu";
    default: return nullptr;
    }
}

struct TPairRow {
    long configuration, pair;
    float x0, y0, x1, y1;
};

constexpr TPairRow kPairRows[] = {
    {17, 1, 41, 27, 224, 27},    {17, 2, 27, 40, 27, 221},    {17, 3, 238, 40, 238, 221},
    {17, 4, 41, 235, 224, 235},  {23, 5, 38, 122, 123, 37},   {23, 6, 227, 122, 143, 37},
    {23, 1, 39, 131, 225, 131},  {23, 7, 228, 140, 143, 225}, {23, 8, 37, 140, 123, 225},
    {29, 5, 38, 101, 122, 35},   {29, 6, 226, 101, 143, 35},  {29, 1, 41, 109, 224, 109},
    {29, 3, 237, 122, 237, 221}, {29, 4, 41, 234, 224, 237},  {29, 2, 27, 122, 27, 221},
    {35, 5, 39, 72, 120, 32},    {35, 6, 225, 72, 144, 32},   {35, 1, 41, 78, 224, 78},
    {35, 2, 27, 92, 27, 169},    {35, 3, 237, 92, 237, 169},  {35, 4, 41, 182, 224, 182},
    {35, 9, 40, 188, 121, 228},  {35, 10, 225, 188, 144, 228}, {41, 11, 119, 25, 41, 25},
    {41, 12, 146, 25, 224, 25},  {41, 5, 37, 120, 122, 36},   {41, 6, 228, 120, 142, 36},
    {41, 13, 27, 118, 27, 39},   {41, 14, 237, 118, 237, 39}, {41, 1, 41, 130, 224, 130},
    {41, 2, 27, 143, 27, 221},   {41, 3, 237, 143, 237, 221}, {41, 4, 41, 233, 224, 233},
    {47, 5, 39, 54, 120, 30},    {47, 6, 225, 54, 144, 30},   {47, 15, 27, 71, 27, 134},
    {47, 16, 237, 71, 237, 134}, {47, 17, 27, 159, 27, 222},  {47, 18, 237, 159, 237, 222},
    {47, 1, 40, 59, 225, 59},    {47, 19, 40, 147, 225, 147}, {47, 4, 40, 235, 225, 235},
};

// Speaker marks in panel pixels.
struct TMarkRow {
    long configuration, mark;
    float x, y;
};

constexpr TMarkRow kMarkRows[] = {
    {17, 1, 47, 44},   {17, 3, 257, 44},  {17, 2, 47, 253},  {17, 4, 257, 235},
    {23, 1, 47, 149},  {23, 5, 152, 44},  {23, 3, 257, 149}, {23, 6, 152, 253},
    {29, 1, 47, 127},  {29, 5, 152, 44},  {29, 3, 257, 127}, {29, 2, 47, 253},  {29, 4, 257, 253},
    {35, 1, 47, 96},   {35, 5, 152, 45},  {35, 3, 257, 96},  {35, 2, 47, 200},  {35, 4, 257, 200},
    {35, 6, 152, 253}, {41, 1, 47, 149},  {41, 5, 152, 44},  {41, 3, 257, 149}, {41, 7, 47, 44},
    {41, 8, 257, 44},  {41, 2, 47, 253},  {41, 4, 257, 253}, {47, 1, 47, 77},   {47, 5, 152, 44},
    {47, 3, 257, 77},  {47, 9, 47, 165},  {47, 10, 257, 165}, {47, 2, 47, 253}, {47, 4, 257, 253},
};

// The first row wins, so a pair listed twice still gets one line.
const TPairRow* FindPair(long configuration, long pair) {
    for (const TPairRow& row : kPairRows)
        if (row.configuration == configuration && row.pair == pair) return &row;
    return nullptr;
}

// Widths first: each colour then takes its own copy of the width it
// inherits, so the outer negative parts of the hold draw wider than the
// axis they cover.
void PairLooks(GBalanceCorrelationMeter& pair) {
    pair.SetLineWidth(7.0f, 0, 0);
    pair.SetLineWidth(9.0f, 2, 0);
    pair.SetLineColor(GRGB(255, 59, 188, 244), 0, 0);
    pair.SetLineColor(GRGB(255, 87, 93, 102), 1, 0);
    pair.SetLineColor(GRGB(255, 255, 3, 0), 1, 1);
    pair.SetLineColor(GRGB(255, 255, 3, 0), 2, 1);
    pair.SetLineColor(GRGB(255, 64, 71, 81), 3, 0);
}

}  // namespace

GFXMultiBalanceCorrelationMeter* GFXCreate::CreatePanoskelPanel(long id, long x, long y, long configuration,
                                                                long count, const long* pairs) {
    using Meter = GFXMultiBalanceCorrelationMeter;
    Meter* panel = CreateSurroundPanel(id, x, y, kPanelWidth, kPanelHeight, {kCentreX, kCentreY}, kRadius);
    if (const char* picture = PictureOf(configuration)) {
        panel->SetImageByName(Meter::kBackgroundImage, picture, 0, false);
        panel->SetImageOffset(Meter::kBackgroundImage, {kPictureX, kPictureY});
    }
    panel->SetImageByName(Meter::kDotImage, kVectorPicture, 0, false);
    panel->SetImageOffset(Meter::kDotImage, {-kVectorAnchor, -kVectorAnchor});

    for (long i = 0; pairs && i < count; ++i) {
        const TPairRow* row = FindPair(configuration, pairs[i]);
        if (!row) continue;
        GRP<GBalanceCorrelationMeter> meter = Meter::CreateBalanceMeter(
            {row->x0 + kPictureX, row->y0 + kPictureY}, {row->x1 + kPictureX, row->y1 + kPictureY}, kPairWidth);
        PairLooks(*meter);
        panel->AddBalanceMeter(pairs[i], meter);
    }
    for (const TMarkRow& row : kMarkRows)
        if (row.configuration == configuration) panel->SetChannel(row.mark, {row.x, row.y});
    return panel;
}
