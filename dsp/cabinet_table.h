#pragma once
// A process-wide table of cabinet responses shared by every instance of one
// amp: the stored records converted once to the rate of the first live
// instance, and the speaker slots that the amp's speaker menu lists. The
// live-instance count and the conversion are guarded by a mutex that only
// construction and destruction of an amp take; between them the table is
// read-only, so the audio and setting threads read it without locking.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "dsp/cabinet_response_source.h"

struct TCabinetResponse {
    char name[128];
    int32_t speakerSlot;
    int32_t microphone;
    int32_t variant;
    float workingRate;
    int32_t workingLength;
    int32_t workingOnset;
    const float* workingData;
    float storedRate;
    int32_t storedLength;
    int32_t storedOnset;
    const float* storedData;
};

class CCabinetTable {
public:
    static constexpr int kMicrophones = 3;
    // Variants of the bass amp (0..1), microphone positions of the guitar
    // amp (0..2).
    static constexpr int kVariants = 3;

    struct TSpeakerSlot {
        char name[128];
        const TCabinetResponse* records[kMicrophones][kVariants];
    };

    // slots includes slot 0 ("undefined").
    CCabinetTable(const TCabinetResponseSource* sources, int count, int slots);

    // The first acquisition converts the records to `rate`; later ones share
    // that conversion. Throws GSysMemoryException (count unchanged) when the
    // conversion cannot be made.
    void Acquire(float rate);
    // The last release frees the converted data.
    void Release();
    int LiveCount() const;

    int SlotCount() const { return int(slots_.size()); }
    const char* SpeakerName(int slot) const;
    // Slot s, microphone m, variant v; then the slot's variants of m in
    // order; then microphones 0, 1, 2 with each of their variants. Null for a slot outside
    // 1..slots - 1 or one without records.
    const TCabinetResponse* Find(int slot, int microphone, int variant) const;
    // Whether slot s holds a record for microphone m in any variant.
    bool HasMicrophone(int slot, int microphone) const;
    const TCabinetResponse& Record(int index) const { return records_[size_t(index)]; }
    int RecordCount() const { return int(records_.size()); }

private:
    void Build(float rate);
    void Free();

    mutable std::mutex mutex_;
    int live_ = 0;
    std::vector<TCabinetResponse> records_;
    std::vector<std::unique_ptr<float[]>> converted_;
    std::vector<TSpeakerSlot> slots_;
};

// Holds one acquisition of a table for the holder's lifetime, also when a
// later member's construction throws.
class TCabinetTableLease {
public:
    TCabinetTableLease(CCabinetTable& table, float rate) : table_(table) { table_.Acquire(rate); }
    ~TCabinetTableLease() { table_.Release(); }
    TCabinetTableLease(const TCabinetTableLease&) = delete;
    TCabinetTableLease& operator=(const TCabinetTableLease&) = delete;

private:
    CCabinetTable& table_;
};

// The bass amp's table: the records of kBassCabinetSources, seven slots.
CCabinetTable& BassCabinetTable();
// The guitar amp's table: the records of kGuitarCabinetSources, 19 slots.
CCabinetTable& GuitarCabinetTable();
