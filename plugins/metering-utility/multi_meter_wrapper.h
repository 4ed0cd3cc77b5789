#pragma once
// The data-exchange hub of the multi-display meter: it owns the five
// measurements (band analyzer, one or two goniometers, pair correlation and
// channel levels) and answers the editor's requests for their readings.
//
// The editor's thread asks; the audio thread processes. Requests that reset
// or clear are carried out by the measurements' own request mechanisms, so
// no lock is taken on either side.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/band_analyzer_dsp.h"
#include "dsp/correlation_dsp.h"
#include "dsp/gonio_meter_dsp.h"
#include "dsp/level_meter_dsp.h"
#include "plugin-framework/data_exchange.h"

class CMultiMeterWrapper : public CDataExchange {
public:
    static constexpr long kMaxBlock = 512;
    static constexpr long kBands = 31;
    static constexpr long kGonioCapacity = 10000;
    static constexpr float kGonioThreshold = 0.15f;

    enum Request : long {
        kFreshData = 1,
        kTakeFreshDataAndSet = 2,
        kTakeFreshDataAndClear = 3,
        kStampTime = 4,
        kSecondsSinceStamp = 5,
        kResetLevels = 6,
        kBandLevel = 7,
        kBandPeak = 8,
        kBandHold = 9,
        kGonioAvailable = 10,
        kGonioPoints = 11,
        kBalance = 12,
        kEnergy = 13,
        kDisplayCorrelation = 14,
        kCorrelation = 15,
        kLowestHold = 16,
        kHighestHold = 17,
        kLowestLatched = 18,
        kPeak = 19,
        kHold = 20,
        kLevel = 21,
        kMaximumHeadroom = 22,
        kResetHolds = 23,
        kClearMaximum = 24,
        kResetHold = 25,
    };

    // Throws GSysMemoryException when a measurement cannot be made for that
    // many channels or pairs.
    CMultiMeterWrapper(float sampleRate, long channels, long pairs, bool secondGonio);
    ~CMultiMeterWrapper() override;

    // Answers one 32-bit word, or for request 11 the goniometer's points
    // (size / 8 of them: x values, then y values), both in a buffer of this
    // object. Sizes beyond the goniometer's capacity are cut to it; other
    // requests asking for more than one word answer null; an unknown
    // request answers the word as it was.
    const void* GetData(long id, long size, long index, bool swap) override;

    CBandAnalyzerDSP& Analyzer() { return *analyzer_; }
    CGonioMeterDSP& Gonio1() { return *gonio1_; }
    // Null unless the input has two mirrored speaker pairs.
    CGonioMeterDSP* Gonio2() { return gonio2_.get(); }
    CCorrelationDSP& Correlation() { return *correlation_; }
    CLevelMeterDSP& Levels() { return *levels_; }

    bool IsEditorOpen() const { return editorOpen_.load(std::memory_order_relaxed); }
    void SetEditorOpen(bool open) { editorOpen_.store(open, std::memory_order_relaxed); }

private:
    const void* Answer(TExchangeWord word, bool swap);
    const void* GonioPoints(long size, long index, bool swap);
    CGonioMeterDSP& GonioFor(long index);
    bool ControlRequest(long id, long index);
    bool ReadRequest(long id, long index, TExchangeWord& word);
    int64_t NowMicroseconds() const;

    std::unique_ptr<CBandAnalyzerDSP> analyzer_;
    std::unique_ptr<CGonioMeterDSP> gonio1_, gonio2_;
    std::unique_ptr<CCorrelationDSP> correlation_;
    std::unique_ptr<CLevelMeterDSP> levels_;
    std::atomic<bool> freshData_{false};
    std::atomic<bool> editorOpen_{false};
    std::atomic<int64_t> stampUs_{0};
    // One answer cell per object, so that two meters read from one thread
    // never answer each other's values.
    TExchangeWord word_{};
    std::unique_ptr<uint32_t[]> swapped_;
};
