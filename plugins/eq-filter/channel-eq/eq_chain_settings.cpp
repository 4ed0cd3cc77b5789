#include "plugins/eq-filter/channel-eq/eq_chain_settings.h"

#include "dsp/biquad_chain.h"
#include "dsp/spectrum_analyzer.h"

void ApplyChainSettings(CBiquadChain& chain, const TEqChainSettings& wanted, TEqChainSettings& applied, bool force) {
    for (long s = 0; s < TEqChainSettings::kSections; ++s) {
        const TEqSectionSettings& w = wanted.sections[s];
        TEqSectionSettings& a = applied.sections[s];
        if (w.cutOrder > 0) {
            const bool shape = force || w.cutQ != a.cutQ || w.cutOrder != a.cutOrder || w.cutSection != a.cutSection;
            if (shape) chain.SetCharacteristic(-1, s, w.cutQ, static_cast<unsigned long>(w.cutOrder), w.cutSection);
            if (shape || w.frequency != a.frequency) chain.SetFrequency(-1, s, w.frequency, true);
        } else {
            if (force || w.resonance != a.resonance) chain.SetResonance(-1, s, w.resonance, -3.0f, false);
            if (force || w.gain != a.gain) chain.SetGain(-1, s, w.gain, false);
            if (force || w.frequency != a.frequency || w.resonance != a.resonance || w.gain != a.gain)
                chain.SetFrequency(-1, s, w.frequency, true);
        }
        if (force || w.active != a.active) chain.SetBandActive(-1, s, w.active, false);
        a = w;
    }
}

void ApplyAnalyzerSettings(CSpectrumAnalyzer& analyzer, const TEqChainSettings& wanted, TEqChainSettings& applied,
                           bool force) {
    if (force || wanted.analyzerOrder != applied.analyzerOrder) analyzer.SetFFTOrder(wanted.analyzerOrder);
    if (force || wanted.analyzerOverlap != applied.analyzerOverlap) analyzer.SetOverlap(wanted.analyzerOverlap);
    if (force || wanted.analyzerMode != applied.analyzerMode) analyzer.SetAverageMode(wanted.analyzerMode);
    if (force || wanted.analyzerDecay != applied.analyzerDecay) {
        analyzer.SetPeakRelease(wanted.analyzerDecay);
        analyzer.SetAverageRelease(wanted.analyzerDecay);
    }
    applied.analyzerOrder = wanted.analyzerOrder;
    applied.analyzerOverlap = wanted.analyzerOverlap;
    applied.analyzerMode = wanted.analyzerMode;
    applied.analyzerDecay = wanted.analyzerDecay;
}
