#include "dsp/analyzer_dsp.h"

#include <algorithm>
#include <cstring>

#include "dsp/spectrum_analyzer.h"
#include "plugin-framework/proc_data.h"

std::atomic<int32_t> CAnalyzerDSP::status_{0};

namespace {
constexpr long kAnalysisOrder = 12;
}

CAnalyzerDSP::CAnalyzerDSP(float sampleRate, long channels, long maxBlock, long bands)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, maxBlock),
      context_(std::make_unique<CProcData>(GetMaxBlock())),
      channels_(static_cast<int32_t>(channels)) {
    context_->SetSampleRate(sampleRate);
    context_->SetControlInterval(0.0004f);
    analyzer_ = std::make_unique<CSpectrumAnalyzer>(
        context_.get(), std::min<long>(channels, CSpectrumAnalyzer::kMaxChannels), bands, kAnalysisOrder);
    analyzer_->Update();
}

CAnalyzerDSP::~CAnalyzerDSP() = default;

long CAnalyzerDSP::ProcessList(TBufferList& list) {
    if (!analysing_.load(std::memory_order_relaxed)) return 0;
    context_->BeginBlock(list.frameCount, list.blockPosition);
    const long connected = std::min<long>(channels_, CSpectrumAnalyzer::kMaxChannels);
    for (long i = 0; i < connected; ++i) analyzer_->SetInput(i, list.inputs ? list.inputs[i] : nullptr);
    analyzer_->Process();
    newData_.store(1, std::memory_order_release);
    return 0;
}

const void* CAnalyzerDSP::GetData(long id, long size, long index, bool swap) {
    switch (id) {
        case kSpectrumRow: {
            const long count = size / 4;
            float* row = const_cast<float*>(analyzer_->GetSpectrumRow(count, index));
            if (row && swap) {
                for (long i = 0; i < count; ++i) {
                    uint8_t bytes[4];
                    std::memcpy(bytes, &row[i], 4);
                    std::swap(bytes[0], bytes[3]);
                    std::swap(bytes[1], bytes[2]);
                    std::memcpy(&row[i], bytes, 4);
                }
            }
            return row;
        }
        case kNewData: status_ = newData_.load(); break;
        case kSetNewData: status_ = newData_.exchange(1); break;
        case kTakeNewData: status_ = newData_.exchange(0); break;
        case kStartAnalysing: status_ = analysing_.exchange(1); break;
        case kStopAnalysing: status_ = analysing_.exchange(0); break;
        default: break;
    }
    return &status_;
}

void CAnalyzerDSP::ResetAnalyser() { analyzer_->Reset(); }
