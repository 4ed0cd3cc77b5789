#pragma once
// A multi-band, multi-channel cascade of second-order sections: fifteen
// section types designed in double precision, higher-order filter families
// built from sections, smooth coefficient changes and band fades, and
// magnitude-response curves for editor displays.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "dsp/biquad_section_type.h"
#include "dsp/dsp_module.h"
#include "dsp/lin_int.h"
#include "dsp/linear_table.h"
#include "dsp/section_cascade.h"

class CBiquadChain : public CDSPModule {
public:
    using SectionType = TBiquadSection::Type;
    using enum TBiquadSection::Type;
    enum BandState : long { kRunning = 0, kFadingIn = 3, kFadingOut = 4, kOff = 5 };
    enum Interpolator { kA1, kA2, kB0, kB1, kB2, kDirect, kInterpolatorCount };

    struct tBiquadData {
        long active = -1;
        long state = kRunning;
        double direct = 0.0;
        double frequency = 1000.0;
        double factor = 1.0;
        double q = 1.0;
        double level = 1.0;
        double gain = 0.0;
        double protoA = 1.2871999740600586;
        double protoB = 0.4142000079154968;
        double a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
        double* state1 = nullptr;
        double* state2 = nullptr;
        long type = kPrototypeLowPass;
        bool changed = false;
        bool typeChanged = false;
        CLinInt interp[kInterpolatorCount];
    };

    // Bands of columns x rows; band (c, r) is element c + r x columns.
    class CBiquadDataMatrix {
    public:
        CBiquadDataMatrix(int columns, int rows, int states);
        tBiquadData& At(int column, int row) { return bands_[column + row * columns_]; }
        int columns() const { return columns_; }
        int rows() const { return rows_; }
        int states() const { return states_; }

    private:
        int columns_, rows_, states_;
        std::vector<tBiquadData> bands_;
        std::vector<double> memory_;
    };

    // Per column, the bands that run in this block, in band order.
    class CActiveBiquadMatrix {
    public:
        CActiveBiquadMatrix(int columns, int rows);
        void ResetActive();
        // Collected for every block: defined here, so that a block's
        // collection costs no calls.
        void AddActive(int column, tBiquadData* band, bool interpolate, bool doublePrecision) {
            const int position = activeCount_[column]++;
            const std::size_t i = column + std::size_t(position) * columns_;
            entries_[i] = band;
            interpolate_[i] = interpolate;
            double_[i] = doublePrecision;
            anyInterpolate_ = anyInterpolate_ || interpolate;
            anyDouble_ = anyDouble_ || doublePrecision;
            largest_ = std::max(largest_, activeCount_[column]);
        }
        void AddInactive(int column, tBiquadData* band) {
            const int position = rows_ - 1 - inactiveCount_[column]++;
            const std::size_t i = column + std::size_t(position) * columns_;
            entries_[i] = band;
            interpolate_[i] = 0;
            double_[i] = 0;
        }
        bool GetInterpolateInRow(int position) const;
        bool GetDoubleInRow(int position) const;
        // Whether any active entry interpolates, or runs in double precision.
        bool AnyInterpolate() const { return anyInterpolate_; }
        bool AnyDouble() const { return anyDouble_; }
        // The active entry of a column at a position, or null.
        tBiquadData* Entry(int column, int position) const {
            if (position >= activeCount_[column]) return nullptr;
            return entries_[column + std::size_t(position) * columns_];
        }
        bool Interpolate(int column, int position) const {
            return position < activeCount_[column] && interpolate_[column + std::size_t(position) * columns_];
        }
        int LargestActive() const { return largest_; }

    private:
        int columns_, rows_;
        std::vector<tBiquadData*> entries_;
        std::vector<unsigned char> interpolate_, double_;
        std::vector<int> activeCount_, inactiveCount_;
        int largest_ = 0;
        bool anyInterpolate_ = false, anyDouble_ = false;
    };

    // A filterbank block (see ProcessFilterbank) run by the owner's own
    // loop: column c's section i and its states at c x count + i.
    struct TFilterbankBlock {
        static constexpr int kMost = dsp::kMaxFilterbankLanes * dsp::kMaxFilterbankSections;
        dsp::tSectionCoefficients sections[kMost];
        float s1[kMost], s2[kMost];
        tBiquadData* bands[kMost];
        int count = 0, lanes = 0;
    };

    CBiquadChain(long channels, long bands, CProcData* context, bool interpolate, bool perChannel);
    ~CBiquadChain() override;

    float* SetInput(long channel, float* buffer) override;
    float* SetOutput(long channel, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;
    // Instead of Process, for an owner that runs the filterbank layout in a
    // loop of its own: true, with the block's sections and states gathered,
    // when this block has that layout; false otherwise, the bands untouched,
    // and the owner calls Process. After its loop the owner hands the states
    // it reached back with EndFilterbank.
    bool BeginFilterbank(TFilterbankBlock& block);
    // The same for an owner whose loop steps the sections in a form of its
    // own, with or without a vector unit (the chain's own arithmetic is not
    // used for the block).
    bool BeginOwnFilterbank(TFilterbankBlock& block);
    void EndFilterbank(const TFilterbankBlock& block);
    // Hands back the states of a block lent earlier and ended, whose bands
    // the owner has run again, unchanged, in the blocks since.
    void ReturnFilterbankStates(const TFilterbankBlock& block);

    void SetTransposed(bool transposed);
    void SetActiveChannels(long count);
    void SetActiveBandCount(long count);
    void SetResponseTable(const double* table);
    void SetResponseCacheSize(long points);

    // Band setters: channel -1 selects every channel (per-channel data
    // only); out-of-range bands are ignored; update redesigns at once.
    void SetType(long channel, long band, long type, bool update);
    void SetFrequency(long channel, long band, float hz, bool update);
    void SetQ(long channel, long band, float q, bool update);
    void SetGain(long channel, long band, float dB, bool update);
    void SetLevel(long channel, long band, float linear, bool update);
    void SetPrototype(long channel, long band, float a, float b, bool update);
    void SetPrototypeFromQ(long channel, long band, float q, float ratio, bool update);
    void SetResonance(long channel, long band, float q, float cornerDb, bool update);
    void SetCharacteristic(long channel, long band, float characteristic, unsigned long order,
                           long section);
    void SetBandActive(long channel, long band, bool active, bool apply);
    bool UpdateBandState(long channel, long band);
    void ResetBand(tBiquadData* band);
    void CopyThrough();

    // Response curves. The table holds sin w, cos w, sin 2w, cos 2w arrays of
    // count doubles each; returns 4 x count.
    long PrepareResponseTable(long count, const float* hz, double* table) const;
    long GetBandResponse(long band, const float* in, float* out, const double* table, long count);
    long GetResponse(const float* in, float* out, const double* table, long count);
    long GetResponseDb(float* out, long count, long band, long divisor);
    long CountActiveBands() const;

    static long LowPassToBandPass(float a, float b, float bandwidth, float* a1, float* b1,
                                  float* a2, float* b2, float* gain);

    // Read access for owners and tests.
    long GetBandCount() const { return bands_; }
    long GetRowCount() const { return rows_; }
    long GetActiveBandCount() const { return activeBands_; }
    bool IsAnyActive() const { return anyActive_; }
    bool IsAllocated() const { return data_ != nullptr; }
    const tBiquadData* GetBand(long column, long band) const;

private:
    template <typename Fn>
    void ForEachSelected(long channel, long band, Fn fn);
    void Design(tBiquadData& band, int column);
    void DesignSelected(long channel, long band);
    void UpdateState(tBiquadData& band);
    void ZeroMemory(tBiquadData& band);
    void FinishBand(tBiquadData& band);
    float* RowInput(long channel, bool first) const;
    void CopyChannel(long channel);
    long ChannelsOfColumn(int column) const;
    // True for a missing or switched-off section, whose channels pass on
    // unchanged (copied to the outputs on the first row).
    bool PassesOffBand(const tBiquadData* band, int column, bool first);
    template <typename T>
    void ProcessRowIn(int position, bool first);
    void ProcessRowInterpolated(int position, bool first);
    bool ProcessRowsVector(int firstPosition, int endPosition, bool first);
    bool ProcessFilterbank();
    // Which bands run in this block, into the active matrix; false when none.
    bool CollectActive();
    bool GatherFilterbank(TFilterbankBlock& block) const;

    std::vector<float*> inputs_;
    std::vector<float*> outputs_;
    bool interpolate_;
    bool perChannel_;
    bool anyActive_ = false;
    std::unique_ptr<CBiquadDataMatrix> data_;
    std::unique_ptr<CActiveBiquadMatrix> active_;
    long bands_;
    long rows_;
    long activeBands_;
    long channels_;
    long statesPerBand_;
    long columns_;
    long activeChannels_;
    bool transposed_ = true;
    std::vector<std::unique_ptr<float[]>> responseCaches_;
    std::vector<long> responseStamps_;
    long responseCacheSize_ = 0;
    std::unique_ptr<CLinearTable> cornerTable_;
    std::unique_ptr<CLinearTable> qualityTable_;
    const double* responseTable_ = nullptr;
};

template <typename Fn>
inline void CBiquadChain::ForEachSelected(long channel, long band, Fn fn) {
    if (!data_ || band < 0 || band >= bands_) return;
    if (!perChannel_) {
        fn(data_->At(0, int(band)), 0);
    } else if (channel == -1) {
        for (int column = 0; column < columns_; ++column) fn(data_->At(column, int(band)), column);
    } else if (channel >= 0 && channel < columns_) {
        fn(data_->At(int(channel), int(band)), int(channel));
    }
}
