#pragma once
// Couplings among the channel EQ's controllers. Gain-Q coupling narrows a
// peak as its gain grows: the Q the filter uses (the band's real Q) is the
// Q the user set times K(g) = 1 + c'·|g|·(0.06 + 0.005625·|g|), c' being
// the strength, tripled for cuts with the asymmetric strengths. A change of
// strength rescales the user's Q so that the filters stay as they are. The
// Q-circle height follows each band's level at its own frequency for the
// editor's handles.

#include <vector>

#include "plugin-framework/dependency.h"

class CChannelEQShellBasis;

// The coupling multiplier for a gain in dB, a strength c and an asymmetry
// factor for negative gains.
float GainQMultiplier(float gainDb, float strength, float asymmetry);

class CDEPGainQCoupling : public CDEPDependency {
public:
    CDEPGainQCoupling(CPlugInShell* shell, long couplingIndex, long strengthIndex);
    ~CDEPGainQCoupling() override;
    void AddControlSet(long gainIndex, long qIndex, long realQIndex);
    void AfterChange(long index, long step, long reason) override;

    float GetFactor() const { return factor_; }
    float GetAsymmetry() const { return asymmetry_; }

private:
    struct TControlSet {
        CCTRLController* gain;
        long gainIndex;
        CCTRLController* q;
        long qIndex;
        CCTRLController* realQ;
        long realQIndex;
    };
    void ReadStrength(float* factor, float* asymmetry) const;
    float Multiplier(const TControlSet& set, float factor, float asymmetry) const;

    std::vector<TControlSet> sets_;
    CCTRLController* coupling_;
    long couplingIndex_;
    CCTRLController* strength_;
    long strengthIndex_;
    float factor_ = 0.0f;
    float asymmetry_ = 1.0f;
};

class CDEPQCircleHeight : public CDEPDependency {
public:
    CDEPQCircleHeight(CChannelEQShellBasis* shell, long band, long relYIndex, long onIndex, long freqIndex,
                      long gainIndex, long qIndex);
    void AfterChange(long index, long step, long reason) override;

private:
    CChannelEQShellBasis* eq_;
    long band_;
    CCTRLController* relY_;
    long watched_[4];
};
