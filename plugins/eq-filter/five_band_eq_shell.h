#pragma once
// Brondel, the five-band equaliser: a low shelf or low cut, two bands that
// are each a peak or a shelf, a peak in the middle and a high shelf or high
// cut, in series, then an output level. Both filters of a switchable band
// always carry the current values, so a mode change lands on an up-to-date
// filter. Its editor draws the combined response, computed on the editor's
// thread from the controllers.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/eq_gain_stage.h"
#include "plugin-framework/editor/editor_shell.h"
#include "plugins/eq-filter/eq_first_order_shelves.h"
#include "plugins/eq-filter/eq_pass_cascades.h"
#include "plugins/eq-filter/eq_peak_filter.h"
#include "plugins/eq-filter/eq_second_order_shelves.h"

class CFiveBandEQResponse;
class GFXGraphCurve;

class CFiveBandEQShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 173;
    static constexpr long kCurvePoints = 329;
    static constexpr long kOffsetCount = 372;
    static constexpr long kEditorWidth = 440, kEditorHeight = 329, kControlIds = 47;

    enum Parameter : long {
        kBand1 = 1, kMode1, kFrequency1, kOrder1, kGain1,
        kBand2, kMode2, kFrequency2, kQ2, kGain2,
        kBand3, kFrequency3, kQ3, kGain3,
        kBand4, kMode4, kFrequency4, kQ4, kGain4,
        kBand5, kMode5, kFrequency5, kOrder5, kGain5,
        kMasterLevel, kParameterCount
    };
    // Editor control ids.
    enum Control : long {
        kBand1CutPicture = 8, kBand1ShelfPicture = 7, kBand2ShelfPicture = 9, kBand2PeakPicture = 10,
        kBand4PeakPicture = 11, kBand4ShelfPicture = 12, kBand5ShelfPicture = 13, kBand5CutPicture = 14,
        kGraph = 42, kMode1Group = 43, kMode2Group, kMode4Group, kMode5Group
    };

    // Which filter serves each band and whether it acts, from the
    // controllers' values (indexed as the parameters).
    struct TBandPlan {
        bool cut1, shelf2, shelf4, cut5;
        bool active1, active2, active4, active5;
        float gain[5];  // a band's gain when switched on, else 0
    };
    static TBandPlan PlanBands(const float* values);

    CFiveBandEQShell();
    ~CFiveBandEQShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    float GetPerformance() override;
    void BuildEditor() override;
    void IdleHook() override;

    // Recomputes the response from the controllers; main thread. The curve
    // in dB at each point (held to +-20 dB) and its pixel offsets.
    void RefreshCurve();
    const float* GetCurveDb() const;
    const int32_t* GetCurveOffsets() const;
    GFXGraphCurve* GetGraph() const { return graph_; }

    CEQPassCascade& Band1Cut() const { return *band1Cut_; }
    CEQPassCascade& Band5Cut() const { return *band5Cut_; }

private:

    std::unique_ptr<CEQLowShelf1> band1Shelf_;
    std::unique_ptr<CEQHighPassCascade> band1Cut_;
    std::unique_ptr<CEQPeakFilter> band2Peak_;
    std::unique_ptr<CEQLowShelf2> band2Shelf_;
    std::unique_ptr<CEQPeakFilter> band3Peak_;
    std::unique_ptr<CEQPeakFilter> band4Peak_;
    std::unique_ptr<CEQHighShelf2> band4Shelf_;
    std::unique_ptr<CEQHighShelf1> band5Shelf_;
    std::unique_ptr<CEQLowPassCascade> band5Cut_;
    std::unique_ptr<CEQGainStage> output_;
    TBandPlan plan_{};
    bool busy_ = false;
    // Per instance: the curve depends on this instance's rate and level.
    std::unique_ptr<CFiveBandEQResponse> response_;
    // Raised by any parameter change, from either thread; the editor's idle
    // step redraws the curve once however many changes came before it.
    std::atomic<bool> curvePending_{true};
    GFXGraphCurve* graph_ = nullptr;
};
