#include <algorithm>
#include <cstring>

#include "dsp/biquad_chain.h"
#include "dsp/section_cascade.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"

using platform::quarrix::CDotAPI;

namespace {

constexpr float kGuard = 1e-10f;

bool IsNeutralWhenFlat(long type) {
    return type >= CBiquadChain::kPeak && type <= CBiquadChain::kLowShelf;
}

template <typename T>
struct Section {
    T b0, b1, b2, a1, a2, d;
};

// One section over a block, transposed direct form II.
template <typename T>
void RunTransposed(const Section<T>& c, const float* in, float* out, long frames, T& s1, T& s2) {
    for (long n = 0; n < frames; ++n) {
        const T x = T(in[n] + kGuard);
        const T y = c.b0 * x + s1;
        s1 = c.b1 * x + s2 - c.a1 * y;
        s2 = c.b2 * x - c.a2 * y;
        out[n] = float(y + c.d * x);
    }
}

// One section over a block, direct form II.
template <typename T>
void RunDirect(const Section<T>& c, const float* in, float* out, long frames, T& s1, T& s2) {
    for (long n = 0; n < frames; ++n) {
        const T x = T(in[n] + kGuard);
        const T v = x - c.a1 * s1 - c.a2 * s2;
        const T y = c.b0 * v + c.b1 * s1 + c.b2 * s2 + c.d * x;
        s2 = s1;
        s1 = v;
        out[n] = float(y);
    }
}

}  // namespace

CBiquadChain::CActiveBiquadMatrix::CActiveBiquadMatrix(int columns, int rows)
    : columns_(columns), rows_(rows), entries_(std::size_t(columns) * rows, nullptr),
      interpolate_(std::size_t(columns) * rows, 0), double_(std::size_t(columns) * rows, 0),
      activeCount_(columns, 0), inactiveCount_(columns, 0) {}

void CBiquadChain::CActiveBiquadMatrix::ResetActive() {
    std::fill(activeCount_.begin(), activeCount_.end(), 0);
    std::fill(inactiveCount_.begin(), inactiveCount_.end(), 0);
    largest_ = 0;
    anyInterpolate_ = anyDouble_ = false;
}

bool CBiquadChain::CActiveBiquadMatrix::GetInterpolateInRow(int position) const {
    for (int c = 0; c < columns_; ++c) {
        if (Interpolate(c, position)) return true;
    }
    return false;
}

bool CBiquadChain::CActiveBiquadMatrix::GetDoubleInRow(int position) const {
    for (int c = 0; c < columns_; ++c) {
        if (position < activeCount_[c] && double_[c + std::size_t(position) * columns_]) return true;
    }
    return false;
}

void CBiquadChain::UpdateState(tBiquadData& band) {
    bool wanted = band.active != 0;
    if (wanted && IsNeutralWhenFlat(band.type) && band.gain == 0.0 && band.level == 1.0) wanted = false;
    if (wanted) {
        band.state = band.state == kOff ? kFadingIn : kRunning;
        anyActive_ = true;
    } else if (band.state != kOff) {
        band.state = kFadingOut;
    }
}

bool CBiquadChain::UpdateBandState(long channel, long band) {
    bool changed = false;
    ForEachSelected(channel, band, [&](tBiquadData& b, int) {
        const long before = b.state;
        UpdateState(b);
        changed = changed || b.state != before;
    });
    return changed;
}

void CBiquadChain::SetBandActive(long channel, long band, bool active, bool apply) {
    ForEachSelected(channel, band, [&](tBiquadData& b, int) {
        b.active = active ? -1 : 0;
        const long before = b.state;
        UpdateState(b);
        if (apply && b.state != before) ResetBand(&b);
    });
}

void CBiquadChain::SetActiveBandCount(long count) {
    if (count < 0 || count > bands_) return;
    if (data_) {
        for (long row = std::min(count, activeBands_); row < std::max(count, activeBands_); ++row) {
            for (int column = 0; column < columns_; ++column) {
                data_->At(column, int(row)).state = count > activeBands_ ? kFadingIn : kFadingOut;
            }
        }
        if (count > activeBands_) anyActive_ = true;
    }
    activeBands_ = count;
}

void CBiquadChain::ZeroMemory(tBiquadData& band) {
    std::fill(band.state1, band.state1 + statesPerBand_, 0.0);
    std::fill(band.state2, band.state2 + statesPerBand_, 0.0);
}

void CBiquadChain::ResetBand(tBiquadData* band) {
    ZeroMemory(*band);
    band->state = (band->state == kFadingOut || band->state == kOff) ? kOff : kRunning;
    band->changed = band->typeChanged = false;
    for (auto& i : band->interp) i.Jump(i.target);
}

void CBiquadChain::Reset() {
    if (!data_) return;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) ResetBand(&data_->At(column, row));
    }
}

// After a band has run with its own coefficients: it is settled.
void CBiquadChain::FinishBand(tBiquadData& band) {
    if (!interpolate_) return;
    band.changed = band.typeChanged = false;
    if (band.state != kOff) band.state = kRunning;
    band.interp[kA1].Jump(float(band.a1));
    band.interp[kA2].Jump(float(band.a2));
    band.interp[kB0].Jump(float(band.b0));
    band.interp[kB1].Jump(float(band.b1));
    band.interp[kB2].Jump(float(band.b2));
    band.interp[kDirect].Jump(float(band.direct));
}

void CBiquadChain::CopyChannel(long channel) {
    const long frames = context_->GetBlockLength();
    if (inputs_[channel] != outputs_[channel] && frames > 0) {
        std::memmove(outputs_[channel], inputs_[channel], sizeof(float) * frames);
    }
}

void CBiquadChain::CopyThrough() {
    for (long ch = 0; ch < activeChannels_; ++ch) CopyChannel(ch);
}

long CBiquadChain::ChannelsOfColumn(int column) const {
    // Channels served by a column: column + k for k below the states per
    // band, limited to the active channels.
    return std::max(0L, std::min(statesPerBand_, activeChannels_ - column));
}

float* CBiquadChain::RowInput(long channel, bool first) const {
    return first ? inputs_[channel] : outputs_[channel];
}

void CBiquadChain::Process() {
    if (interpolate_) {
        if (!anyActive_ || !data_) {
            CopyThrough();
            return;
        }
    } else if (!IsEnabled()) {
        return;
    } else if (!data_) {
        CopyThrough();
        return;
    }
    const int vectorUnit = CDotAPI::ID();
    if (!CollectActive()) {
        CopyThrough();
        return;
    }
    if (vectorUnit != CDotAPI::kNoVectorUnit && transposed_ && ProcessFilterbank()) return;
    const int largest = active_->LargestActive();
    for (int p = 0; p < largest;) {
        const bool first = p == 0;
        if (active_->GetInterpolateInRow(p)) {
            ProcessRowInterpolated(p, first);
        } else if (active_->GetDoubleInRow(p)) {
            ProcessRowIn<double>(p, first);
        } else {
            int end = p + 1;
            while (end < largest && !active_->GetInterpolateInRow(end) && !active_->GetDoubleInRow(end)) {
                ++end;
            }
            if (vectorUnit != CDotAPI::kNoVectorUnit && transposed_ && ProcessRowsVector(p, end, first)) {
                p = end;
                continue;
            }
            ProcessRowIn<float>(p, first);
        }
        ++p;
    }
}

bool CBiquadChain::CollectActive() {
    active_->ResetActive();
    const double threshold = 0.0004 * context_->GetSampleRate();
    bool any = false;
    for (int column = 0; column < columns_; ++column) {
        for (int row = 0; row < rows_; ++row) {
            tBiquadData& band = data_->At(column, row);
            const bool takesPart = (!interpolate_ || column < activeChannels_) && row < activeBands_ &&
                                   band.state != kOff;
            if (!takesPart) {
                active_->AddInactive(column, &band);
                continue;
            }
            const bool needsInterpolation =
                interpolate_ && (band.state != kRunning || band.changed || band.typeChanged);
            active_->AddActive(column, &band, needsInterpolation, band.frequency < threshold);
            any = true;
        }
    }
    anyActive_ = any;
    return any;
}

namespace {

template <typename T>
Section<T> Coefficients(const CBiquadChain::tBiquadData& b) {
    return {T(b.b0), T(b.b1), T(b.b2), T(b.a1), T(b.a2), T(b.direct)};
}

}  // namespace

bool CBiquadChain::PassesOffBand(const tBiquadData* band, int column, bool first) {
    if (band && band->state != kOff) return false;
    if (!first) return true;
    const long served = ChannelsOfColumn(column);
    for (long k = 0; k < served; ++k) CopyChannel(column + k);
    return true;
}

// One row of sections computed in single or double precision; the state
// is kept in double either way.
template <typename T>
void CBiquadChain::ProcessRowIn(int position, bool first) {
    const long frames = context_->GetBlockLength();
    for (int column = 0; column < columns_; ++column) {
        tBiquadData* band = active_->Entry(column, position);
        if (PassesOffBand(band, column, first)) continue;
        const long served = ChannelsOfColumn(column);
        const Section<T> c = Coefficients<T>(*band);
        for (long k = 0; k < served; ++k) {
            const long ch = column + k;
            T s1 = T(band->state1[k]), s2 = T(band->state2[k]);
            if (transposed_) {
                RunTransposed(c, RowInput(ch, first), outputs_[ch], frames, s1, s2);
            } else {
                RunDirect(c, RowInput(ch, first), outputs_[ch], frames, s1, s2);
            }
            band->state1[k] = s1;
            band->state2[k] = s2;
        }
        FinishBand(*band);
    }
}

void CBiquadChain::ProcessRowInterpolated(int position, bool first) {
    const long frames = context_->GetBlockLength();
    for (int column = 0; column < columns_; ++column) {
        tBiquadData* band = active_->Entry(column, position);
        if (PassesOffBand(band, column, first)) continue;
        const long served = ChannelsOfColumn(column);
        CLinInt* in = band->interp;
        CLinInt fade;
        fade.Jump(1.0f);
        bool clearAfter = false;
        const float newNumerator[3] = {float(band->b0), float(band->b1), float(band->b2)};
        if (band->state == kFadingIn) {
            in[kA1].Jump(float(band->a1));
            in[kA2].Jump(float(band->a2));
            for (int i = 0; i < 3; ++i) {
                in[kB0 + i].Jump(0.0f);
                in[kB0 + i].SetValue(newNumerator[i], frames);
            }
            in[kDirect].Jump(1.0f);
            in[kDirect].SetValue(float(band->direct), frames);
            ZeroMemory(*band);
        } else if (band->state == kFadingOut) {
            for (int i = 0; i < 3; ++i) in[kB0 + i].SetValue(0.0f, frames);
            in[kDirect].SetValue(1.0f, frames);
            if (transposed_) fade.SetValue(0.0f, frames);
        } else if (band->typeChanged) {
            for (int i = 0; i < 3; ++i) in[kB0 + i].SetValue(0.0f, frames);
            in[kDirect].SetValue(0.0f, frames);
            fade.SetValue(0.0f, frames);
            clearAfter = true;
        } else if (band->changed) {
            for (int i = 0; i < 3; ++i) in[kB0 + i].SetValue(newNumerator[i], frames);
            in[kDirect].SetValue(float(band->direct), frames);
            band->changed = false;
        } else {
            for (int i = kB0; i <= kDirect; ++i) in[i].Jump(in[i].target);
        }
        band->typeChanged = false;
        band->state = band->state == kFadingOut ? kOff : kRunning;
        in[kA1].SetValue(float(band->a1), frames);
        in[kA2].SetValue(float(band->a2), frames);

        for (long k = 0; k < served; ++k) {
            const long ch = column + k;
            if (k > 0) {
                for (int i = 0; i < kInterpolatorCount; ++i) in[i].Rewind();
                fade.Rewind();
            }
            const float* src = RowInput(ch, first);
            float* dst = outputs_[ch];
            float s1 = float(band->state1[k]), s2 = float(band->state2[k]);
            for (long n = 0; n < frames; ++n) {
                for (int i = 0; i < kInterpolatorCount; ++i) in[i].Advance();
                fade.Advance();
                const float x = src[n] + kGuard;
                const float b0 = in[kB0].current, b1 = in[kB1].current, b2 = in[kB2].current;
                const float a1 = in[kA1].current, a2 = in[kA2].current, d = in[kDirect].current;
                if (transposed_) {
                    const float y = b0 * x + s1;
                    s1 = b1 * x + s2 - a1 * y;
                    s2 = b2 * x - a2 * y;
                    dst[n] = fade.current * y + d * x;
                } else {
                    const float v = x - a1 * s1 - a2 * s2;
                    dst[n] = b0 * v + b1 * s1 + b2 * s2 + d * x;
                    s2 = s1;
                    s1 = v;
                }
            }
            band->state1[k] = s1;
            band->state2[k] = s2;
        }
        if (clearAfter) {
            ZeroMemory(*band);
            band->changed = true;
        }
    }
}

// Vector path: runs of up to eight sections go through the pipelined SSE
// cascade, channels in pairs and an odd last channel alone. The cascade
// computes exactly the plain transposed single-precision form.
bool CBiquadChain::ProcessRowsVector(int firstPosition, int endPosition, bool first) {
    const long frames = context_->GetBlockLength();
    if (frames < 16 || !dsp::SectionCascadeAvailable()) return false;
    constexpr int kMaxRun = dsp::kMaxCascadeSections;
    const bool keep = CDotAPI::UpdateHistory();
    for (int runStart = firstPosition; runStart < endPosition; runStart += kMaxRun) {
        const int runEnd = std::min(endPosition, runStart + kMaxRun);
        const bool runFirst = first && runStart == firstPosition;
        for (int column = 0; column < columns_; ++column) {
            tBiquadData* bands[kMaxRun];
            dsp::tSectionCoefficients sections[kMaxRun];
            int count = 0;
            for (int p = runStart; p < runEnd; ++p) {
                tBiquadData* b = active_->Entry(column, p);
                if (b && b->state != kOff) {
                    bands[count] = b;
                    sections[count] = {float(b->b0), float(b->b1), float(b->b2),
                                       float(b->a1), float(b->a2), float(b->direct)};
                    ++count;
                }
            }
            const long served = ChannelsOfColumn(column);
            if (count == 0) {
                if (runFirst) {
                    for (long k = 0; k < served; ++k) CopyChannel(column + k);
                }
                continue;
            }
            for (long k = 0; k < served; k += 2) {
                const int pair = served - k >= 2 ? 2 : 1;
                float s1[kMaxRun * 2], s2[kMaxRun * 2];
                for (int i = 0; i < count; ++i) {
                    for (int lane = 0; lane < pair; ++lane) {
                        s1[i * pair + lane] = float(bands[i]->state1[k + lane]);
                        s2[i * pair + lane] = float(bands[i]->state2[k + lane]);
                    }
                }
                const float* src[2] = {RowInput(column + k, runFirst), RowInput(column + k + pair - 1, runFirst)};
                float* dst[2] = {outputs_[column + k], outputs_[column + k + pair - 1]};
                dsp::RunSectionCascade(sections, count, pair, src, dst, frames, s1, s2);
                if (!keep) continue;
                for (int i = 0; i < count; ++i) {
                    for (int lane = 0; lane < pair; ++lane) {
                        bands[i]->state1[k + lane] = s1[i * pair + lane];
                        bands[i]->state2[k + lane] = s2[i * pair + lane];
                    }
                }
            }
            for (int i = 0; i < count; ++i) FinishBand(*bands[i]);
        }
    }
    return true;
}

// Filterbank path: when several columns of one channel each run the same
// number of plain single-precision sections on one shared input, the
// columns go into SSE lanes side by side, so all bands advance together.
// Any other layout takes the row-by-row paths.
bool CBiquadChain::GatherFilterbank(TFilterbankBlock& block) const {
    const int count = active_->LargestActive();
    if (columns_ < 2 || columns_ > dsp::kMaxFilterbankLanes || count < 1 || count > dsp::kMaxFilterbankSections)
        return false;
    // Rows 0 .. count - 1 hold every active entry.
    if (active_->AnyInterpolate() || active_->AnyDouble()) return false;
    for (int column = 0; column < columns_; ++column) {
        if (ChannelsOfColumn(column) != 1 || inputs_[column] != inputs_[0] || !active_->Entry(column, count - 1))
            return false;
    }
    block.count = count;
    block.lanes = int(columns_);
    for (int column = 0; column < columns_; ++column) {
        for (int p = 0; p < count; ++p) {
            tBiquadData* b = active_->Entry(column, p);
            const int i = column * count + p;
            block.bands[i] = b;
            block.sections[i] = {float(b->b0), float(b->b1), float(b->b2), float(b->a1), float(b->a2), float(b->direct)};
            block.s1[i] = float(b->state1[0]);
            block.s2[i] = float(b->state2[0]);
        }
    }
    return true;
}

void CBiquadChain::EndFilterbank(const TFilterbankBlock& block) {
    ReturnFilterbankStates(block);
    for (int i = 0; i < block.lanes * block.count; ++i) FinishBand(*block.bands[i]);
}

void CBiquadChain::ReturnFilterbankStates(const TFilterbankBlock& block) {
    if (!CDotAPI::UpdateHistory()) return;
    for (int i = 0; i < block.lanes * block.count; ++i) {
        block.bands[i]->state1[0] = block.s1[i];
        block.bands[i]->state2[0] = block.s2[i];
    }
}

bool CBiquadChain::BeginFilterbank(TFilterbankBlock& block) {
    return CDotAPI::ID() != CDotAPI::kNoVectorUnit && BeginOwnFilterbank(block);
}

bool CBiquadChain::BeginOwnFilterbank(TFilterbankBlock& block) {
    if (interpolate_ || !IsEnabled() || !data_ || !transposed_) return false;
    return CollectActive() && GatherFilterbank(block);
}

bool CBiquadChain::ProcessFilterbank() {
    TFilterbankBlock block;
    if (!GatherFilterbank(block)) return false;
    float* dst[dsp::kMaxFilterbankLanes];
    for (int column = 0; column < block.lanes; ++column) dst[column] = outputs_[column];
    if (!dsp::RunFilterbank(block.sections, block.count, block.lanes, inputs_[0], dst, context_->GetBlockLength(),
                            block.s1, block.s2))
        return false;
    EndFilterbank(block);
    return true;
}
