#include "dsp/note_frequency_module.h"

#include <cmath>
#include <new>

#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using platform::quarrix::CDotAPI;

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
    // The same operations in the same order as the four-lane form.
    const float value = (TableFrequency(x) + offsetHz_) * (scale_ * context_->GetSampleRateReciprocal());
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

#if defined(__SSE2__)
void CNoteFrequencyModule::ConvertFourLanes(CNoteFrequencyModule* const lanes[4]) const {
    const TNoteTables& t = Tables();
    alignas(16) float base[4], offset[4], factor[4], half[4];
    for (int l = 0; l < 4; ++l) {
        base[l] = lanes[l]->indexBase_ + lanes[l]->fine_;
        offset[l] = lanes[l]->offsetHz_;
        factor[l] = lanes[l]->scale_ * context_->GetSampleRateReciprocal();
        half[l] = 0.5f * lanes[l]->scale_;
    }
    const __m128 vBase = _mm_load_ps(base), vOffset = _mm_load_ps(offset), vFactor = _mm_load_ps(factor);
    const __m128 vHalf = _mm_load_ps(half), zero = _mm_setzero_ps(), top = _mm_set1_ps(kNoteEntries);
    const __m128i lastCent = _mm_set1_epi32(kCentEntries - 1);
    const long frames = context_->GetBlockLength();
    const long control = context_->GetControlBlock();
    for (long k = 0; k * control < frames; ++k) {
        // max(x, 0) also turns NaN into 0, the entry of no pitch; 256 stands
        // for every index above the table.
        const __m128 x = _mm_min_ps(_mm_max_ps(_mm_add_ps(vBase, _mm_loadu_ps(modulation_ + 4 * k)), zero), top);
        const __m128i whole = _mm_cvttps_epi32(x);
        __m128i cents = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(x, _mm_cvtepi32_ps(whole)), _mm_set1_ps(100.0f)));
        // min(cents, 99) in SSE2: no packed 32-bit minimum there.
        const __m128i over = _mm_cmpgt_epi32(cents, lastCent);
        cents = _mm_or_si128(_mm_and_si128(over, lastCent), _mm_andnot_si128(over, cents));
        alignas(16) int32_t i[4], c[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(i), whole);
        _mm_store_si128(reinterpret_cast<__m128i*>(c), cents);
        alignas(16) float hz[4];
        for (int l = 0; l < 4; ++l) {
            if (i[l] <= 0)
                hz[l] = t.notes[0];
            else if (i[l] >= kNoteEntries)
                hz[l] = t.notes[kNoteEntries - 1];
            else
                hz[l] = t.notes[i[l]] * t.cents[c[l]];
        }
        const __m128 value = _mm_mul_ps(_mm_add_ps(_mm_load_ps(hz), vOffset), vFactor);
        _mm_storeu_ps(result_ + 4 * k, _mm_min_ps(_mm_max_ps(value, zero), vHalf));
    }
}
#endif

void CNoteFrequencyModule::ProcessGroup(long stride, long countOrIndex, CDSPModule** group) {
    if (!IsEnabled() || stride < 1) return;
#if defined(__SSE2__)
    // The lanes are the group's first four modules: a shorter group converts
    // module by module.
    if (group && countOrIndex >= 4 && CDotAPI::ID() == CDotAPI::kVectorUnit) {
        CNoteFrequencyModule* lanes[4];
        for (int l = 0; l < 4; ++l) {
            lanes[l] = dynamic_cast<CNoteFrequencyModule*>(group[l]);
            if (!lanes[l]) return;
        }
        ConvertFourLanes(lanes);
        return;
    }
#endif
    if (!group) {
        ConvertSteps(modulation_, result_, countOrIndex, stride);
        return;
    }
    for (long i = 0; i < countOrIndex; ++i) {
        auto* module = dynamic_cast<CNoteFrequencyModule*>(group[i]);
        if (module) module->ConvertSteps(module->modulation_, module->result_, i, stride);
    }
}
