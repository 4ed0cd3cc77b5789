#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"

#include <array>
#include <cmath>

namespace {

template <long N>
struct TDisplayGrid {
    std::array<float, N> hz;
    std::array<float, N> x;
};

// 20 Hz to 20 kHz, evenly spaced on the logarithmic axis.
const TDisplayGrid<CMultiBandEQShell::kPoints>& ChannelEqGrid() {
    static const auto grid = [] {
        TDisplayGrid<CMultiBandEQShell::kPoints> g{};
        const long last = CMultiBandEQShell::kPoints - 1;
        for (long i = 0; i <= last; ++i) {
            g.x[i] = float(i) / float(last);
            g.hz[i] = float(20.0 * std::pow(10.0, 3.0 * double(i) / double(last)));
        }
        return g;
    }();
    return grid;
}

// 10 Hz to 40 kHz; positions on the 20 Hz .. 20 kHz axis of the graph.
const TDisplayGrid<CLinearPhaseMultiBandEQShell::kPoints>& LinearPhaseGrid() {
    static const auto grid = [] {
        TDisplayGrid<CLinearPhaseMultiBandEQShell::kPoints> g{};
        const long last = CLinearPhaseMultiBandEQShell::kPoints - 1;
        for (long i = 0; i <= last; ++i) {
            const double hz = 10.0 * std::pow(10.0, std::log10(4000.0) * double(i) / double(last));
            g.hz[i] = float(hz);
            g.x[i] = float(std::log10(hz / 20.0) / 3.0);
        }
        return g;
    }();
    return grid;
}

}  // namespace

CMultiBandEQShell::CMultiBandEQShell(int32_t variant)
    : CChannelEQShellBasis(variant == kFourBand ? "Formavel" : "Trennik", variant == kFourBand ? "Kq" : "Trenni") {
    if (variant == kFourBand) {
        SetEqVariant(kFourBand);
        for (int band : {kLowCut, kPeak1, kPeak4, kHighCut}) SetBandPresent(band, false);
    }
    SetPlugInInfo(kPlugInId, 0x20001, "EQ");
}

CPlugInShell* CMultiBandEQShell::Create(int32_t variant) { return new CMultiBandEQShell(variant); }

const float* CMultiBandEQShell::GetDisplayFrequencies() const { return ChannelEqGrid().hz.data(); }
const float* CMultiBandEQShell::GetDisplayPositions() const { return ChannelEqGrid().x.data(); }

CLinearPhaseMultiBandEQShell::CLinearPhaseMultiBandEQShell() : CChannelEQShellBasis("Strevanta", "Strevan") {
    SetEqVariant(kLinearPhase);
    SetLinearPhase(true);
    SetValueColors(255, 180, 200, 200);
    SetPlugInInfo(kPlugInId, 0x20001, "EQ");
}

CPlugInShell* CLinearPhaseMultiBandEQShell::Create(int32_t) { return new CLinearPhaseMultiBandEQShell; }

const float* CLinearPhaseMultiBandEQShell::GetDisplayFrequencies() const { return LinearPhaseGrid().hz.data(); }
const float* CLinearPhaseMultiBandEQShell::GetDisplayPositions() const { return LinearPhaseGrid().x.data(); }
