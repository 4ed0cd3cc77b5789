#pragma once
// The single-band equalisers and filters: each is one band filter behind a
// few controllers, with no editor of its own (the host's parameter view
// serves). A filter's ring-out is reported as its tail, never as latency.

#include <cstdint>
#include <memory>

#include "plugin-framework/plugin_shell.h"
#include "plugins/eq-filter/eq_first_order_shelves.h"
#include "plugins/eq-filter/eq_pass_cascades.h"
#include "plugins/eq-filter/eq_peak_filter.h"

// "EQ:" and one DEL, which sorts the single bands after the other EQs.
extern const char kSingleBandCategory[];

// The pattern all seven share: init builds the filter with the shell's rate
// and channels, then the controllers; every parameter change maps the
// controllers to the filter's setter; process runs the filter.
template <typename Filter>
class CSingleBandShell : public CPlugInShell {
public:
    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    void AllParametersChanged(long reason) override;

    Filter* GetFilter() const { return filter_.get(); }

protected:
    CSingleBandShell(const char* longName, const char* shortName, long plugInId);
    float Value(long index);
    virtual void AddControllers() = 0;
    virtual void ApplyParameters(Filter& filter) = 0;

private:
    std::unique_ptr<Filter> filter_;
};

// A cascade whose order and glide time the user sets; its cost grows with
// the order.
template <typename Cascade>
class CCascadeShell : public CSingleBandShell<Cascade> {
public:
    enum Parameter : long { kFrequency = 1, kOrder, kSmoothing };
    void ParameterChanged(long index) override;
    float GetPerformance() override;

protected:
    CCascadeShell(const char* longName, const char* shortName, long plugInId, const char* smoothingShort,
                  float defaultFrequency);
    void AddControllers() override;
    void ApplyParameters(Cascade& filter) override;

private:
    const char* smoothingShort_;
    float defaultFrequency_;
};

class CHighPassCascadeShell : public CCascadeShell<CEQHighPassCascade> {
public:
    static constexpr long kPlugInId = 141;
    CHighPassCascadeShell();
    static CPlugInShell* Create(int32_t variant);
};

class CLowPassCascadeShell : public CCascadeShell<CEQLowPassCascade> {
public:
    static constexpr long kPlugInId = 140;
    CLowPassCascadeShell();
    static CPlugInShell* Create(int32_t variant);
};

class CPeakBandShell : public CSingleBandShell<CEQPeakFilter> {
public:
    static constexpr long kPlugInId = 139;
    enum Parameter : long { kGain = 1, kFrequency, kQ };
    CPeakBandShell();
    static CPlugInShell* Create(int32_t variant);

protected:
    void AddControllers() override;
    void ApplyParameters(CEQPeakFilter& filter) override;
};

// A first-order shelf: gain and corner.
template <typename Shelf>
class CShelfBandShell : public CSingleBandShell<Shelf> {
public:
    enum Parameter : long { kGain = 1, kFrequency };

protected:
    CShelfBandShell(const char* longName, const char* shortName, long plugInId, float defaultFrequency);
    void AddControllers() override;
    void ApplyParameters(Shelf& filter) override;

private:
    float defaultFrequency_;
};

class CHighShelf1Shell : public CShelfBandShell<CEQHighShelf1> {
public:
    static constexpr long kPlugInId = 143;
    CHighShelf1Shell();
    static CPlugInShell* Create(int32_t variant);
};

class CLowShelf1Shell : public CShelfBandShell<CEQLowShelf1> {
public:
    static constexpr long kPlugInId = 142;
    CLowShelf1Shell();
    static CPlugInShell* Create(int32_t variant);
};

// A fixed third-order cut with a 10 ms glide: only the frequency is set.
// Controller 1 is a placeholder that keeps the frequency at index 2.
template <typename Cascade>
class CFixedCutShell : public CSingleBandShell<Cascade> {
public:
    enum Parameter : long { kPlaceholder = 1, kFrequency };
    static constexpr float kOrder = 3.0f;
    static constexpr float kGlideMs = 10.0f;

protected:
    CFixedCutShell(const char* name, long plugInId, float defaultFrequency);
    void AddControllers() override;
    void ApplyParameters(Cascade& filter) override;

private:
    float defaultFrequency_;
};

class CFixedHighPassShell : public CFixedCutShell<CEQHighPassCascade> {
public:
    static constexpr long kPlugInId = 172;
    CFixedHighPassShell();
    static CPlugInShell* Create(int32_t variant);
};

class CFixedLowPassShell : public CFixedCutShell<CEQLowPassCascade> {
public:
    static constexpr long kPlugInId = 171;
    CFixedLowPassShell();
    static CPlugInShell* Create(int32_t variant);
};
