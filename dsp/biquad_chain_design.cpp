#include <algorithm>
#include <cmath>
#include <complex>

#include "dsp/biquad_chain.h"
#include "dsp/biquad_design.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kButterworth = 0.7071078f;
constexpr float kCharacteristicPositions[5] = {0.1f, 0.5f, kButterworth, 1.0f, 100.0f};

struct FamilySection {
    unsigned long order;
    long section;
    bool secondOrder;
    float cornerDb[5];
    float quality[5];
    float normalizationLimit;
};

// Corner gains and pole qualities of the sections of the filter families, at
// the five characteristic positions above.
constexpr FamilySection kFamilies[] = {
    {1, 1, false, {-3.01f, -3.01f, -3.01f, -3.01f, -3.01f}, {}, 0.0f},
    {2, 1, true, {-3.01f, -3.01f, -3.01f, -3.01f, -3.01f}, {}, kButterworth},
    {3, 1, false, {-1.0f, -1.0f, -3.01f, -1.5f, -1.5f}, {}, 0.0f},
    {3, 2, true, {-2.01f, -2.01f, 0, 0, 0}, {0.1f, 0.5f, 1.0f, 1.1892f, 118.92f}, kButterworth},
    {4, 1, true, {-1.505f, -1.505f, -5.33f, -4.5f, -4.5f}, {0.1f, 0.5f, 0.54f, kButterworth, kButterworth}, 1000.0f},
    {4, 2, true, {-1.505f, -1.505f, 2.322f, 0, 0}, {0.1f, 0.5f, 1.31f, 1.6818f, 168.18f}, kButterworth},
    {6, 1, true, {-1.003f, -1.003f, -5.72f, -3.01f, -3.01f}, {0.2f, 0.5f, 0.52f, kButterworth, kButterworth}, 1000.0f},
    {6, 2, true, {-1.003f, -1.003f, -3.01f, -3.01f, -3.01f}, {0.2f, 0.5f, kButterworth, kButterworth, kButterworth}, 1000.0f},
    {6, 3, true, {-1.003f, -1.003f, 5.72f, 0, 0}, {0.2f, 0.5f, 1.932f, 2.0f, 200.0f}, kButterworth},
    {8, 1, true, {-0.7525f, -0.7525f, -5.8522f, -2.006f, -2.006f}, {0.25f, 0.5f, 0.5098f, kButterworth, kButterworth}, 1000.0f},
    {8, 2, true, {-0.7525f, -0.7525f, -4.4173f, -2.006f, -2.006f}, {0.25f, 0.5f, 0.601f, kButterworth, kButterworth}, 1000.0f},
    {8, 3, true, {-0.7525f, -0.7525f, -0.9151f, -2.006f, -2.006f}, {0.25f, 0.5f, 0.9f, kButterworth, kButterworth}, 1000.0f},
    {8, 4, true, {-0.7525f, -0.7525f, 8.174f, 0, 0}, {0.25f, 0.5f, 2.563f, 2.0f, 200.0f}, kButterworth},
};

const FamilySection* FindFamily(unsigned long order, long section) {
    for (const auto& f : kFamilies) {
        if (f.order == order && f.section == section) return &f;
    }
    return nullptr;
}

// Second-order prototype B from the power gain F at the corner and the
// squared pole quality z2; negative discriminants count as 0.
double PrototypeB(double F, double z2) {
    const double h = std::max(0.0, F * F - 4.0 * F * F * z2 + 4.0 * F * z2 * z2);
    return (F - 2.0 * F * z2 - std::sqrt(h)) / (-2.0 * F * z2);
}

// A quality of 0, below 0 or not a number would divide by zero in the
// designs: such values keep the previous design.
bool UsableQuality(float q) { return q > 0.0f && std::isfinite(q); }

}  // namespace

CBiquadChain::CBiquadDataMatrix::CBiquadDataMatrix(int columns, int rows, int states)
    : columns_(columns), rows_(rows), states_(states), bands_(std::size_t(columns) * rows),
      memory_(std::size_t(columns) * rows * states * 2, 0.0) {
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        bands_[i].state1 = memory_.data() + i * states * 2;
        bands_[i].state2 = bands_[i].state1 + states;
    }
}

CBiquadChain::CBiquadChain(long channels, long bands, CProcData* context, bool interpolate,
                           bool perChannel)
    : CDSPModule(context),
      inputs_(std::max(0L, channels), ZeroBuffer()),
      outputs_(std::max(0L, channels), ScratchBuffer()),
      interpolate_(interpolate),
      perChannel_(perChannel),
      bands_(std::max(0L, bands)),
      rows_((std::max(0L, bands) & ~3L) + 4),
      activeBands_(std::max(0L, bands)),
      channels_(std::max(0L, channels)),
      statesPerBand_(perChannel ? 1 : std::max(0L, channels)),
      columns_(perChannel ? std::max(0L, channels) : 1),
      activeChannels_(std::max(0L, channels)) {}

CBiquadChain::~CBiquadChain() = default;

void CBiquadChain::Update() {
    if (bands_ <= 0) return;
    active_ = std::make_unique<CActiveBiquadMatrix>(int(columns_), int(rows_));
    data_ = std::make_unique<CBiquadDataMatrix>(int(columns_), int(rows_), int(statesPerBand_));
    responseStamps_.assign(rows_, 0);
    responseCaches_.clear();
    responseCaches_.resize(rows_);
    responseCacheSize_ = 0;
    cornerTable_ = std::make_unique<CLinearTable>(kCharacteristicPositions, 5);
    qualityTable_ = std::make_unique<CLinearTable>(kCharacteristicPositions, 5);
    std::fill(inputs_.begin(), inputs_.end(), ZeroBuffer());
    std::fill(outputs_.begin(), outputs_.end(), ScratchBuffer());
    anyActive_ = true;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) Design(data_->At(column, row), column);
    }
}

const CBiquadChain::tBiquadData* CBiquadChain::GetBand(long column, long band) const {
    if (!data_ || column < 0 || column >= columns_ || band < 0 || band >= rows_) return nullptr;
    return &data_->At(int(column), int(band));
}

float* CBiquadChain::SetInput(long channel, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (channel == -1) {
        std::fill(inputs_.begin(), inputs_.end(), effective);
    } else if (channel >= 0 && channel < channels_) {
        inputs_[channel] = effective;
    }
    return effective;
}

float* CBiquadChain::SetOutput(long channel, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (channel >= 0 && channel < channels_) outputs_[channel] = effective;
    return effective;
}

void CBiquadChain::SetTransposed(bool transposed) {
    if (transposed == transposed_) return;
    Reset();
    transposed_ = transposed;
}

void CBiquadChain::SetActiveChannels(long count) {
    if (count >= 0 && count <= channels_) activeChannels_ = count;
}

void CBiquadChain::SetResponseTable(const double* table) {
    if (table) responseTable_ = table;
}

void CBiquadChain::SetResponseCacheSize(long points) {
    if (!data_ || points < 0) return;
    for (auto& cache : responseCaches_) {
        cache.reset(GCheckAlloc(new (std::nothrow) float[points + 1]));
    }
    std::fill(responseStamps_.begin(), responseStamps_.end(), -1);
    responseCacheSize_ = points;
}

void CBiquadChain::DesignSelected(long channel, long band) {
    ForEachSelected(channel, band, [this](tBiquadData& b, int column) { Design(b, column); });
}

void CBiquadChain::SetType(long channel, long band, long type, bool update) {
    ForEachSelected(channel, band, [type](tBiquadData& b, int) {
        if (b.type != type) b.typeChanged = true;
        b.type = type;
        b.factor = 1.0;
    });
    if (update) DesignSelected(channel, band);
}

void CBiquadChain::SetFrequency(long channel, long band, float hz, bool update) {
    ForEachSelected(channel, band, [hz](tBiquadData& b, int) { b.frequency = hz; });
    if (update) DesignSelected(channel, band);
}

void CBiquadChain::SetQ(long channel, long band, float q, bool update) {
    if (!UsableQuality(q)) return;
    ForEachSelected(channel, band, [q](tBiquadData& b, int) { b.q = q; });
    if (update) DesignSelected(channel, band);
}

void CBiquadChain::SetGain(long channel, long band, float dB, bool update) {
    const float stored = (dB > -0.001f && dB < 0.001f) ? 0.0f : dB;
    ForEachSelected(channel, band, [stored](tBiquadData& b, int) { b.gain = stored; });
    if (update) DesignSelected(channel, band);
}

void CBiquadChain::SetLevel(long channel, long band, float linear, bool update) {
    const float stored = (linear > 0.999f && linear < 1.001f) ? 1.0f : linear;
    ForEachSelected(channel, band, [stored](tBiquadData& b, int) { b.level = stored; });
    if (update) DesignSelected(channel, band);
}

void CBiquadChain::SetPrototype(long channel, long band, float a, float b, bool update) {
    ForEachSelected(channel, band, [a, b](tBiquadData& d, int) {
        d.protoA = a;
        d.protoB = b;
        d.factor = 1.0;
    });
    if (update) DesignSelected(channel, band);
}

void CBiquadChain::SetPrototypeFromQ(long channel, long band, float q, float ratio, bool update) {
    if (!UsableQuality(q) || !(ratio > 0.0f) || !std::isfinite(ratio)) return;
    const float R = ratio * ratio, q2 = q * q, R2 = R * R;
    const float B = (R - 2.0f * R * q2 - std::sqrt(R2 - 4.0f * R2 * q2 + 8.0f * R2 * q2 * q2)) *
                    -0.5f / (R2 * q2);
    const float A = std::sqrt(B) / q;
    ForEachSelected(channel, band, [A, B](tBiquadData& d, int) {
        d.protoA = A;
        d.protoB = B;
        d.factor = 1.0;
    });
    if (update) DesignSelected(channel, band);
}

void CBiquadChain::SetResonance(long channel, long band, float q, float cornerDb, bool update) {
    if (!UsableQuality(q) || !std::isfinite(cornerDb)) return;
    const float d = q * q;
    const float p = std::fabs(cornerDb);
    float e;
    if (d < 0.5f) {
        e = -p / 10.0f;
    } else if (d >= 1.0f) {
        e = -0.3f;
    } else {
        e = ((d - 0.5f) * 6.0f + (1.0f - 2.0f * (d - 0.5f)) * p) / -10.0f;
    }
    const float F = std::pow(10.0f, e);
    const float m = std::min(0.5f, d);
    const float B = (F - 2.0f * F * m - std::sqrt(F * F - 4.0f * F * F * m + 4.0f * F * m * m)) /
                    (-2.0f * F * m);
    const float A = std::sqrt(B) / q;
    ForEachSelected(channel, band, [q, A, B](tBiquadData& b, int) {
        b.q = q;
        b.protoA = A;
        b.protoB = B;
        b.factor = 1.0;
    });
    if (update) DesignSelected(channel, band);
}

void CBiquadChain::SetCharacteristic(long channel, long band, float characteristic,
                                     unsigned long order, long section) {
    const FamilySection* family = FindFamily(order, section);
    // The second-order family takes its pole quality from the characteristic
    // itself, which must then be positive.
    if (family && order == 2 && !UsableQuality(characteristic)) return;
    if (!family) {
        ForEachSelected(channel, band, [](tBiquadData& b, int) { b.factor = 1.0; });
        return;
    }
    if (!cornerTable_) return;
    cornerTable_->SetValues(family->cornerDb);
    const double R = cornerTable_->GetValue(characteristic) / 10.0;
    const double F = std::pow(10.0, R);
    double Z = characteristic;
    if (family->secondOrder && order != 2) {
        qualityTable_->SetValues(family->quality);
        Z = qualityTable_->GetValue(characteristic);
    }
    ForEachSelected(channel, band, [&](tBiquadData& b, int column) {
        if (!family->secondOrder) {
            if (b.type == kPrototypeLowPass || b.type == kFirstOrderLowPass) {
                if (b.type != kFirstOrderLowPass) b.typeChanged = true;
                b.type = kFirstOrderLowPass;
                b.factor = std::sqrt(F / (1.0 - F));
            } else if (b.type == kPrototypeHighPass || b.type == kFirstOrderHighPass) {
                if (b.type != kFirstOrderHighPass) b.typeChanged = true;
                b.type = kFirstOrderHighPass;
                b.factor = std::sqrt((1.0 - F) / F);
            } else {
                b.factor = 1.0;
                return;
            }
        } else {
            b.factor = 1.0;
            if (b.type == kFirstOrderLowPass) {
                b.type = kPrototypeLowPass;
                b.typeChanged = true;
            } else if (b.type == kFirstOrderHighPass) {
                b.type = kPrototypeHighPass;
                b.typeChanged = true;
            }
            const double B =
                characteristic <= family->normalizationLimit ? PrototypeB(F, Z * Z) : 1.0;
            b.protoB = B;
            b.protoA = std::sqrt(B) / Z;
        }
        Design(b, column);
    });
}

static_assert(long(CBiquadChain::kPrototypeBandPass) == long(TBiquadSection::kPrototypeBandPass) &&
                  long(CBiquadChain::kMirroredHighShelf) == long(TBiquadSection::kMirroredHighShelf) &&
                  long(CBiquadChain::kFirstOrderAllPass) == long(TBiquadSection::kFirstOrderAllPass),
              "the chain numbers its section types as the shared design does");

void CBiquadChain::Design(tBiquadData& band, int) {
    const double T = context_->GetSampleRateReciprocal();
    const double x = band.frequency * band.factor * T;
    dsp::tBiquadDesignInput<double> in;
    in.type = band.type;
    in.theta = (x >= double(0.49f) || std::isnan(x)) ? 1.5393804302196623 : kPi * x;
    in.plainAngle = kPi * band.frequency * T;
    in.rateReciprocal = T;
    in.frequency = band.frequency;
    in.q = band.q;
    in.gain = band.gain;
    in.level = band.level;
    in.protoA = band.protoA;
    in.protoB = band.protoB;
    // The shelf slope narrows as the gain grows (computed in single precision).
    const float absGain = std::fabs(float(band.gain));
    in.shelfSlopeLimit = absGain >= 21.0f ? 4.56f - 0.12f * absGain : 6.2f - 0.2f * absGain;
    in.mirroredShelves = false;
    in.allPassFactor = 4.881092412405829;
    const dsp::tBiquadCoefficients<double> c = dsp::DesignBiquad(in);
    band.b0 = c.b0;
    band.b1 = c.b1;
    band.b2 = c.b2;
    band.a1 = c.a1;
    band.a2 = c.a2;
    band.direct = c.direct;
    const long row = (&band - &data_->At(0, 0)) / columns_;
    if (row >= 0 && row < long(responseStamps_.size())) responseStamps_[row] = -1;
    band.changed = true;
    UpdateState(band);
}

long CBiquadChain::LowPassToBandPass(float a, float b, float w, float* a1, float* b1, float* a2,
                                     float* b2, float* gain) {
    if (b == 0.0f) {
        *a1 = w / a;
        *b1 = 1.0f;
        *a2 = *b2 = 0.0f;
        *gain = w / a;
        return 1;
    }
    using C = std::complex<float>;
    const C root = std::sqrt(C(a * a / (4.0f * b * b) - 1.0f / b, 0.0f));
    const C poles[2] = {C(-a / (2.0f * b), 0.0f) + root, C(-a / (2.0f * b), 0.0f) - root};
    C plus[2], minus[2];
    for (int i = 0; i < 2; ++i) {
        const C v = (w / 2.0f) * poles[i];
        const C s = std::sqrt(v * v - 1.0f);
        plus[i] = v + s;
        minus[i] = v - s;
    }
    *a1 = std::real(-(plus[0] + plus[1]) / (plus[0] * plus[1]));
    *b1 = std::real(1.0f / (plus[0] * plus[1]));
    *a2 = std::real(-(minus[0] + minus[1]) / (minus[0] * minus[1]));
    *b2 = std::real(1.0f / (minus[0] * minus[1]));
    *gain = w * w;
    return 2;
}
