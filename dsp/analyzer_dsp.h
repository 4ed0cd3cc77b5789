#pragma once
// A DSP object without audio output that feeds its channels into a
// 4096-point spectrum analyser and hands the spectrum to the plug-in's
// editor through the data-exchange interface. Blocks are ignored until the
// editor switches analysis on (item 5).

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"

class CProcData;
class CSpectrumAnalyzer;

class CAnalyzerDSP : public CDSPObject {
public:
    // Data items of GetData.
    enum : long {
        kSpectrumRow = 1,
        kNewData = 2,
        kSetNewData = 3,
        kTakeNewData = 4,
        kStartAnalysing = 5,
        kStopAnalysing = 6,
    };

    CAnalyzerDSP(float sampleRate, long channels, long maxBlock, long bands);
    ~CAnalyzerDSP() override;

    long ProcessList(TBufferList& list) override;
    const void* GetData(long id, long size, long index, bool swap) override;
    void ResetAnalyser();

    CSpectrumAnalyzer& Analyzer() { return *analyzer_; }

private:
    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CSpectrumAnalyzer> analyzer_;
    int32_t channels_;
    std::atomic<uint8_t> newData_{1};
    std::atomic<uint8_t> analysing_{0};
    // What a flag query answers; shared by every instance.
    static std::atomic<int32_t> status_;
};
