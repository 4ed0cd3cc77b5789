#include "dsp/cabinet_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dsp/quadratic_resampler.h"
#include "toolkit/foundation/exceptions.h"

namespace {

void CopyName(char (&to)[128], const char* from, bool upToComma) {
    size_t n = 0;
    while (from[n] != '\0' && n + 1 < sizeof(to) && !(upToComma && from[n] == ',')) ++n;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

CCabinetTable::CCabinetTable(const TCabinetResponseSource* sources, int count, int slots)
    : records_(size_t(std::max(count, 0))), converted_(size_t(std::max(count, 0))),
      slots_(size_t(std::max(slots, 1))) {
    for (size_t i = 0; i < records_.size(); ++i) {
        const TCabinetResponseSource& s = sources[i];
        TCabinetResponse& r = records_[i];
        CopyName(r.name, s.name, false);
        r.speakerSlot = s.speakerSlot;
        r.microphone = s.microphone;
        r.variant = s.variant;
        r.storedRate = s.rate;
        r.storedLength = s.length;
        r.storedOnset = s.onset;
        r.storedData = s.data;
        r.workingRate = 0.0f;
        r.workingLength = 0;
        r.workingOnset = 0;
        r.workingData = nullptr;
    }
    for (TSpeakerSlot& slot : slots_) slot = TSpeakerSlot{};
    CopyName(slots_[0].name, "undefined", false);
}

void CCabinetTable::Acquire(float rate) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (live_ == 0) {
        try {
            Build(rate);
        } catch (...) {
            Free();
            throw;
        }
    }
    ++live_;
}

void CCabinetTable::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (live_ <= 0) return;
    if (live_ == 1) Free();
    --live_;
}

int CCabinetTable::LiveCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_;
}

// A one-tap record is a unit impulse at every rate. Longer records are
// interpolated to the new rate and scaled by the rate ratio, so that the
// cabinet's frequency response keeps its level whatever the project rate.
void CCabinetTable::Build(float rate) {
    for (TSpeakerSlot& slot : slots_)
        std::fill(&slot.records[0][0], &slot.records[0][0] + kMicrophones * kVariants, nullptr);
    for (size_t i = 0; i < records_.size(); ++i) {
        TCabinetResponse& r = records_[i];
        if (rate == r.storedRate || r.storedLength <= 1 || !(rate > 0.0f)) {
            r.workingRate = rate > 0.0f ? rate : r.storedRate;
            r.workingLength = r.storedLength;
            r.workingOnset = r.storedOnset;
            r.workingData = r.storedData;
        } else {
            const double ratio = double(rate) / double(r.storedRate);
            const long length = std::max(1L, long(double(r.storedLength) * ratio));
            converted_[i].reset(GCheckAlloc(new (std::nothrow) float[size_t(length)]()));
            CQuadraticResampler resampler;
            const long written = resampler.Process(converted_[i].get(), length, ratio, r.storedData,
                                                   r.storedLength, 1.0, 0, 1, nullptr, nullptr);
            const float scale = float(1.0 / ratio);
            for (long n = 0; n < length; ++n) converted_[i][size_t(n)] *= scale;
            r.workingRate = rate;
            r.workingLength = int32_t(std::clamp(written, 1L, length));
            r.workingOnset = int32_t(double(r.storedOnset) * ratio);
            r.workingData = converted_[i].get();
        }
        const int s = r.speakerSlot;
        if (s <= 0 || s >= int(slots_.size())) continue;
        CopyName(slots_[size_t(s)].name, r.name, true);
        if (r.microphone >= 0 && r.microphone < kMicrophones && r.variant >= 0 && r.variant < kVariants)
            slots_[size_t(s)].records[r.microphone][r.variant] = &r;
    }
}

void CCabinetTable::Free() {
    for (size_t i = 0; i < records_.size(); ++i) {
        converted_[i].reset();
        records_[i].workingData = nullptr;
        records_[i].workingLength = 0;
    }
}

const char* CCabinetTable::SpeakerName(int slot) const {
    if (slot < 0 || slot >= int(slots_.size())) return "";
    return slots_[size_t(slot)].name;
}

const TCabinetResponse* CCabinetTable::Find(int slot, int microphone, int variant) const {
    if (slot < 1 || slot >= int(slots_.size())) return nullptr;
    const TSpeakerSlot& s = slots_[size_t(slot)];
    auto at = [&s](int m, int v) -> const TCabinetResponse* {
        if (m < 0 || m >= kMicrophones || v < 0 || v >= kVariants) return nullptr;
        return s.records[m][v];
    };
    if (const TCabinetResponse* r = at(microphone, variant)) return r;
    for (int v = 0; v < kVariants; ++v)
        if (const TCabinetResponse* r = at(microphone, v)) return r;
    for (int m = 0; m < kMicrophones; ++m)
        for (int v = 0; v < kVariants; ++v)
            if (const TCabinetResponse* r = at(m, v)) return r;
    return nullptr;
}

bool CCabinetTable::HasMicrophone(int slot, int microphone) const {
    if (slot < 1 || slot >= int(slots_.size()) || microphone < 0 || microphone >= kMicrophones) return false;
    const TSpeakerSlot& s = slots_[size_t(slot)];
    return s.records[microphone][0] != nullptr || s.records[microphone][1] != nullptr;
}

CCabinetTable& BassCabinetTable() {
    static CCabinetTable table(kBassCabinetSources, kBassCabinetSourceCount, 7);
    return table;
}

CCabinetTable& GuitarCabinetTable() {
    static CCabinetTable table(kGuitarCabinetSources, kGuitarCabinetSourceCount, 19);
    return table;
}
