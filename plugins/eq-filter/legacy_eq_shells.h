#pragma once
// The two older three-band equalisers, kept for documents that use them: a
// first-order high shelf, a peaking mid band and a first-order low shelf in
// series, without an editor of their own. Rakso's shelves sit at fixed
// frequencies; Narvel's three frequencies are adjustable. A mid or low band
// at 0 dB is skipped, its state and glide waiting until it is needed again.

#include <cstdint>
#include <memory>

#include "plugin-framework/plugin_shell.h"
#include "plugins/eq-filter/eq_first_order_shelves.h"
#include "plugins/eq-filter/eq_peak_filter.h"

// "EQ:" and two DELs, which sort the legacy EQs last.
extern const char kLegacyCategory[];

class CLegacyEQShellBasis : public CPlugInShell {
public:
    ~CLegacyEQShellBasis() override;

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}

    bool IsMidActive() const { return midActive_; }
    bool IsLowActive() const { return lowActive_; }

protected:
    struct TBands {
        float highFrequency, highGain;
        float midFrequency, midGain, midQ;
        float lowFrequency, lowGain;
    };
    CLegacyEQShellBasis(const char* longName, const char* shortName, long plugInId);
    virtual void AddControllers() = 0;
    virtual TBands ReadBands() = 0;

private:
    std::unique_ptr<CEQHighShelf1> high_;
    std::unique_ptr<CEQPeakFilter> mid_;
    std::unique_ptr<CEQLowShelf1> low_;
    bool midActive_ = false;
    bool lowActive_ = false;
};

class CFixedShelfEQShell : public CLegacyEQShellBasis {
public:
    static constexpr long kPlugInId = 167;
    static constexpr float kHighShelfFrequency = 15000.0f;
    static constexpr float kLowShelfFrequency = 50.0f;
    enum Parameter : long { kHighShelf = 1, kFrequency, kQ, kGain, kLowShelf };

    CFixedShelfEQShell();
    static CPlugInShell* Create(int32_t variant);

protected:
    void AddControllers() override;
    TBands ReadBands() override;
};

class CThreeBandEQShell : public CLegacyEQShellBasis {
public:
    static constexpr long kPlugInId = 174;
    enum Parameter : long { kHighShelf = 1, kHighFrequency, kFrequency, kQ, kGain, kLowShelf, kLowFrequency };

    CThreeBandEQShell();
    static CPlugInShell* Create(int32_t variant);

protected:
    void AddControllers() override;
    TBands ReadBands() override;
};
