// The standard factory's correlation views: the thin correlation bars of
// the meter editors and the surround correlation and balance display, whose
// speakers sit on a circle at the angles of the channel configuration.

#include <cmath>
#include <utility>
#include <vector>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"
#include "toolkit/editors/meters/image_correlation_meter.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"
#include "toolkit/editors/meters/surround_pair_kinds.h"
#include "toolkit/images/image.h"

using namespace surround_pairs;

namespace {

constexpr long kBarHeight = 6;
constexpr GRGB kBarHoldColour{200, 180, 200, 180};
constexpr GRGB kClear{0, 0, 0, 0};

GImageCorrelationMeter* CentredBar(GImageCorrelationMeter* bar) {
    bar->SetCorrelation(0.0f, true);
    bar->ResetHolds(true);
    return bar;
}

GCorrelationMeterGradientBar* PlainBar(GCorrelationMeterGradientBar* bar) {
    bar->HasHold(false);
    bar->holdColour = kBarHoldColour;
    bar->gradientStartColour = kClear;
    bar->gradientEndColour = kClear;
    return bar;
}

// The surround display: the square picture, the speaker circle in it and
// the dot of the balance vector.
constexpr const char* kSurroundPicture = "uv_ruk5_graph_panoskel_balance";
constexpr const char* kSurroundDot = "uv_ruk5_dot_panoskel";
constexpr long kSurroundSize = 284;
constexpr float kSurroundRadius = 118.0f;
constexpr float kMarkerLength = 10.0f;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

struct TSpeaker {
    long sectorClass;
    float angle;  // degrees, clockwise from the front
};

// The speaker angles of each configuration code, one per sector class the
// configuration fills; each angle lies inside its class's sector.
std::vector<TSpeaker> SpeakersOf(long configuration) {
    switch (configuration) {
    case 17: return {{kFrontLeft, -45}, {kFrontRight, 45}, {kLeftSurround, -135}, {kRightSurround, 135}};
    case 23: return {{kFrontLeft, -30}, {kCentre, 0}, {kFrontRight, 30}, {kRearCentre, 180}};
    case 29:
        return {{kFrontLeft, -30}, {kFrontRight, 30}, {kCentre, 0}, {kLeftSurround, -110}, {kRightSurround, 110}};
    case 35:
        return {{kFrontLeft, -30},     {kFrontRight, 30},     {kCentre, 0},
                {kLeftSurround, -110}, {kRightSurround, 110}, {kRearCentre, 180}};
    case 41:
        return {{kFrontLeft, -40},     {kLeftCentre, -20},    {kCentre, 0},         {kRightCentre, 20},
                {kFrontRight, 40},     {kLeftSurround, -110}, {kRightSurround, 110}};
    case 47:
        return {{kFrontLeft, -30}, {kFrontRight, 30},      {kCentre, 0},          {kLeftSide, -90},
                {kRightSide, 90},  {kLeftSurround, -135}, {kRightSurround, 135}};
    default: return {};
    }
}

// Axis, correlation segment, the outer parts of a negative correlation and
// of a negative hold, and the balance marker.
void PairLooks(GBalanceCorrelationMeter& pair) {
    struct TStyle {
        long part, state;
        GRGB colour;
        float width;
    };
    constexpr TStyle kStyles[] = {
        {3, 0, GRGB(255, 80, 92, 108), 1.0f}, {1, 0, GRGB(255, 80, 200, 120), 3.0f},
        {1, 1, GRGB(255, 230, 60, 40), 3.0f}, {2, 1, GRGB(160, 230, 60, 40), 1.0f},
        {0, 0, GRGB(255, 255, 255, 255), 5.0f},
    };
    for (const TStyle& style : kStyles) {
        GILine line;
        line.SetColor(style.colour);
        line.SetWidth(style.width);
        pair.SetLineInfo(line, style.part, style.state);
    }
}

}  // namespace

GCorrelationMeterGradientBar* GFXCreate::CreateCorrelationBar(long id, long x, long y) {
    return PlainBar(CreateCorrelationMeter(id, x, y, 301, kBarHeight));
}

GCorrelationMeterGradientBar* GFXCreate::CreateCorrelationBar2(long id, long x, long y) {
    return PlainBar(CreateCorrelationMeter(id, x, y, 302, kBarHeight));
}

GImageCorrelationMeter* GFXCreate::CreateBalanceBar301(long id, long x, long y) {
    return CentredBar(CreateBalanceBar(id, x, y, 301, kBarHeight));
}

GImageCorrelationMeter* GFXCreate::CreateBalanceBar302(long id, long x, long y) {
    return CentredBar(CreateBalanceBar(id, x, y, 302, kBarHeight));
}

GFXMultiBalanceCorrelationMeter* GFXCreate::CreateSurroundCorrelationMeter(long id, long x, long y,
                                                                           long configuration, long kindCount,
                                                                           const long* kinds) {
    const float middle = kSurroundSize * 0.5f;
    GFXMultiBalanceCorrelationMeter* view = CreateMultiBalanceCorrelationMeter(
        id, x, y, kSurroundSize, kSurroundSize, {middle, middle}, kSurroundRadius);
    view->SetImageByName(GFXMultiBalanceCorrelationMeter::kBackgroundImage, kSurroundPicture, 0, false);
    view->SetImageByName(GFXMultiBalanceCorrelationMeter::kDotImage, kSurroundDot, 0, false);
    // The dot is placed by its centre.
    if (GRP<GImage> dot = view->GetImage(GFXMultiBalanceCorrelationMeter::kDotImage))
        view->SetImageOffset(GFXMultiBalanceCorrelationMeter::kDotImage,
                             {-float(dot->GetWidth() / 2), -float(dot->GetHeight() / 2)});

    const std::vector<TSpeaker> speakers = SpeakersOf(configuration);
    for (const TSpeaker& speaker : speakers) {
        const float a = speaker.angle * kRadiansPerDegree;
        view->SetChannel(speaker.sectorClass, {middle + kSurroundRadius * std::sin(a),
                                               middle - kSurroundRadius * std::cos(a)});
    }
    // A kind draws only when the configuration has both of its places.
    auto placed = [&](long sectorClass) {
        for (const TSpeaker& speaker : speakers)
            if (speaker.sectorClass == sectorClass) return true;
        return false;
    };
    for (long i = 0; kinds && i < kindCount; ++i) {
        const TKindClasses classes = ClassesOfKind(kinds[i]);
        if (classes.first == kNoClass || !placed(classes.first) || !placed(classes.second)) continue;
        GRP<GBalanceCorrelationMeter> pair = GFXMultiBalanceCorrelationMeter::CreateBalanceMeter(
            view->GetChannel(classes.first), view->GetChannel(classes.second), kMarkerLength);
        PairLooks(*pair);
        view->AddBalanceMeter(kinds[i], pair);
    }
    return view;
}
