#pragma once
// The surround correlation and balance view: channels as points, one
// balance-correlation line per channel pair drawn in key order, and a dot
// (frame 1 of the view's images) for the overall balance vector, placed
// magnitude x radius from the centre at an angle in degrees counted
// counter-clockwise from the positive x axis, the dot's offset placing its
// picture round that point. Frames are composed off screen from what the
// parent draws under the view, with the picture (image 0 of its table) at
// its offset over it. Main thread only.

#include <map>

#include "toolkit/editors/meters/balance_correlation_meter.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/core/view.h"

class GFXMultiBalanceCorrelationMeter : public GView, public GImageArrayMixin {
public:
    using TChannel = GGeoPoint<float>;
    static constexpr long kBackgroundImage = 0;
    static constexpr long kDotImage = 1;

    GFXMultiBalanceCorrelationMeter(GView* parent, const TInfo& info, const Point& centre, float radius);
    ~GFXMultiBalanceCorrelationMeter() override = default;

    // ---- Channels ----
    bool ClearChannels();
    bool RemoveChannel(unsigned long key);
    TChannel GetChannel(unsigned long key) const;  // (0, 0) for a missing key
    bool SetChannel(unsigned long key, const TChannel& channel);  // true when the key is new

    // ---- Pair drawables ----
    static GRP<GBalanceCorrelationMeter> CreateBalanceMeter(const Point& p, const Point& q, float markerLength);
    // True when the key is new; an existing entry is replaced; null is refused.
    bool AddBalanceMeter(unsigned long key, const GRP<GBalanceCorrelationMeter>& meter);
    GRP<GBalanceCorrelationMeter> GetBalanceMeter(unsigned long key) const;
    GRP<GBalanceCorrelationMeter> FindBalanceMeter(unsigned long key) const { return GetBalanceMeter(key); }
    bool ClearBalanceMeters();
    bool RemoveBalanceMeter(unsigned long key);

    // 0 for a missing key; the setters clamp, answer whether the value
    // changed (false for a missing key) and do not invalidate.
    float GetPairBalance(unsigned long key) const;
    float GetPairCorrelation(unsigned long key) const;
    float GetPairHold(unsigned long key) const;
    bool SetPairBalance(unsigned long key, float v);
    bool SetPairCorrelation(unsigned long key, float v);
    bool SetPairHold(unsigned long key, float v);

    // True when either changed.
    bool SetBalanceVector(float magnitude, float angleDegrees);
    // Where the dot's centre lies in the view.
    Point DotPosition() const;
    // The circle the vector's dot moves on: its centre in the view and the
    // pixels of magnitude 1.
    const Point& GetCentre() const { return centre_; }
    float GetRadius() const { return radius_; }

    void Draw(GPort* port) override;
    void RebuildImages(bool all);

private:
    bool PrepareImages();

    std::map<unsigned long, TChannel> channels_;
    std::map<unsigned long, GRP<GBalanceCorrelationMeter>> meters_;
    float magnitude_ = 0.0f;
    float angle_ = 0.0f;
    Point centre_;
    float radius_;
    GRP<GImage> work_;
    GRP<GImage> background_;
};
