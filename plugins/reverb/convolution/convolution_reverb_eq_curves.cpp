// The EQ graph's curves: each band's magnitude response and their sum at
// 200 frequencies spaced evenly on a log scale from 20 Hz to 20 kHz, in the
// graph's units (+-24 dB at +-1), with one point beyond either edge at 0 so
// that a filled curve closes on the zero line outside the picture.

#include <array>
#include <cmath>

#include "dsp/biquad_chain.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "toolkit/shape-graph/controls/multi_band_eq.h"
#include "toolkit/views/controls/control.h"

namespace {

constexpr long kFrequencies = 200;
constexpr long kPoints = kFrequencies + 2;
// 20 log10(r) dB over 24 dB per unit; the factor is 20 / 24 rounded as the
// graph's units were first drawn.
constexpr double kUnitsPerDecade = 0.83582103;

struct TResponseTable {
    std::array<double, 4 * kFrequencies> trig{};
    std::array<float, kFrequencies> ones{};
};

}  // namespace

// Three decades over the 199 steps from the first point to the last, so
// that the curve ends at 20 kHz itself.
float CConvolutionReverbShell::EQCurveFrequency(long i) {
    return static_cast<float>(20.0 * std::pow(10.0, double(i) * 0.015075377));
}

void CConvolutionReverbShell::UpdateEQCurves() {
    ZUZCtMultiBandEQ* graph = views_.eqGraph;
    if (!graph || !dsp_) return;
    // The table depends on the sample rate: made for each update.
    TResponseTable table;
    std::array<float, kFrequencies> hz{};
    for (long i = 0; i < kFrequencies; ++i) hz[size_t(i)] = EQCurveFrequency(i);
    table.ones.fill(1.0f);
    dsp_->EQ().PrepareResponseTable(kFrequencies, hz.data(), table.trig.data());
    std::array<float, kFrequencies> response{};
    std::array<float, kPoints> xs{}, ys{};
    for (long band : {long(ZUZCtMultiBandEQ::kSumLine), 0L, 1L, 2L, 3L}) {
        {
            std::lock_guard<std::mutex> lock(dspMutex_);
            if (band == ZUZCtMultiBandEQ::kSumLine)
                dsp_->EQ().GetResponse(table.ones.data(), response.data(), table.trig.data(), kFrequencies);
            else
                dsp_->EQ().GetBandResponse(band, table.ones.data(), response.data(), table.trig.data(), kFrequencies);
        }
        xs[0] = -0.1f, ys[0] = 0.0f;
        for (long i = 0; i < kFrequencies; ++i) {
            const float r = response[size_t(i)];
            xs[size_t(i + 1)] = 0.005f * float(i);
            ys[size_t(i + 1)] = r > 0.0f ? float(kUnitsPerDecade * std::log10(r)) : -1.0f;
        }
        xs[kPoints - 1] = 1.1f, ys[kPoints - 1] = 0.0f;
        graph->SetBandPoints(band, kPoints, xs.data(), ys.data());
    }
}

// The band switches and graph answer only while the EQ is on.
void CConvolutionReverbShell::ShowEQSwitch() {
    GControl* eqSwitch = GetControl(71);
    if (!eqSwitch) return;
    const bool on = eqSwitch->GetValue(0) == eqSwitch->GetMaxValue(0);
    for (long id : {72L, 73L, 74L, 75L, long(kEQGraph), long(kBandMatrix)})
        if (GControl* control = GetControl(static_cast<unsigned long>(id))) {
            if (on) control->Activate(true);
            else control->Deactivate(true);
        }
}
