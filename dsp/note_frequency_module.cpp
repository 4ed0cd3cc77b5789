#include "dsp/note_frequency_module.h"

#include <cmath>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {
struct TNoteTables {
    float notes[CNoteFrequencyModule::kNoteEntries];
    float cents[CNoteFrequencyModule::kCentEntries];

    TNoteTables() {
        notes[0] = 0.0f;
        for (int i = 1; i < CNoteFrequencyModule::kNoteEntries; ++i)
            notes[i] = static_cast<float>(440.0 * std::exp2((i - 100) / 12.0));
        for (int c = 0; c < CNoteFrequencyModule::kCentEntries; ++c)
            cents[c] = static_cast<float>(std::exp2(c / 1200.0));
    }
};

// Built once, on the first construction: never on the audio thread.
const TNoteTables& Tables() {
    static const TNoteTables tables;
    return tables;
}
}  // namespace

CNoteFrequencyModule::CNoteFrequencyModule(CProcData* context)
    : CDSPModule(context),
      audioOutput_(ScratchBuffer()),
      modulation_(ZeroBuffer()),
      // Room for four interleaved modules per control step of the largest block.
      ownResult_(GCheckAlloc(new (std::nothrow) float[4 * static_cast<size_t>(context->GetMaxBlock()) + 4]())),
      result_(ownResult_.get()) {
    Tables();
}

CNoteFrequencyModule::~CNoteFrequencyModule() = default;

float* CNoteFrequencyModule::SetOutput(long index, float* buffer) {
    if (index == 0) audioOutput_ = buffer;
    return buffer;
}

float* CNoteFrequencyModule::SetControlInput(long index, float* buffer) {
    if (index != 0) return buffer;
    modulation_ = buffer ? buffer : ZeroBuffer();
    return modulation_;
}

float CNoteFrequencyModule::TableFrequency(float x) {
    const TNoteTables& t = Tables();
    if (!(x >= 1.0f)) return t.notes[0];  // NaN too: no pitch
    if (x >= static_cast<float>(kNoteEntries)) return t.notes[kNoteEntries - 1];
    const int i = static_cast<int>(x);
    int c = static_cast<int>((x - static_cast<float>(i)) * 100.0f);
    if (c > kCentEntries - 1) c = kCentEntries - 1;
    return t.notes[i] * t.cents[c];
}

float CNoteFrequencyModule::Convert(float modulation) const {
    const float x = indexBase_ + fine_ + modulation;
    const float value = (TableFrequency(x) + offsetHz_) * scale_ * context_->GetSampleRateReciprocal();
    const float half = 0.5f * scale_;
    if (value > half) return half;
    return value > 0.0f ? value : 0.0f;  // NaN becomes 0
}

void CNoteFrequencyModule::ConvertSteps(const float* input, float* result, long first, long stride) const {
    const long frames = context_->GetBlockLength();
    const long control = context_->GetControlBlock();
    for (long k = 0; k * control < frames; ++k) {
        const long at = first + k * stride;
        result[at] = Convert(input[at]);
    }
}

void CNoteFrequencyModule::Process() {
    if (!IsEnabled() || !convertEachBlock_) return;
    ConvertSteps(modulation_, result_, 0, 1);
}

void CNoteFrequencyModule::ProcessGroup(long stride, long countOrIndex, CDSPModule** group) {
    if (!IsEnabled() || stride < 1) return;
    if (!group) {
        ConvertSteps(modulation_, result_, countOrIndex, stride);
        return;
    }
    for (long i = 0; i < countOrIndex; ++i) {
        auto* module = dynamic_cast<CNoteFrequencyModule*>(group[i]);
        if (module) module->ConvertSteps(module->modulation_, module->result_, i, stride);
    }
}
