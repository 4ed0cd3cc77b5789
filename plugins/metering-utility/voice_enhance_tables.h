#pragma once
// The voice enhancer's fixed data: the microphone correction curves, one
// row per microphone model, and the computer models whose built-in
// microphone has a row of its own. Only the generic curve ships: rows for
// particular computers would have to name their maker's products. The
// lookups keep the layout and the end records, so further rows slot in.

#include <cstdint>

struct TMicBand {
    bool enabled;
    int32_t type;  // a biquad chain section type
    float frequency, q, gain, slope;
};

struct TMicModel {
    char name[32];
    char shortName[32];
    int32_t id;  // -1 the generic row, 0 the end record
    TMicBand bands[8];
};

struct TComputerModel {
    uint32_t code;  // 1..70; 0 the end record
    char key[128];  // found anywhere in the platform model name
    char shortName[128];
    char longName[256];
};

constexpr long kMicBands = 8;
constexpr int32_t kGenericMicId = -1;
constexpr long kMaxComputerModels = 70;

// The rows, the last one the end record (id 0), which is never offered.
const TMicModel* MicModels();
long MicModelCount();  // rows before the end record
// The row with that id, or null.
const TMicModel* FindMicModel(int32_t id);

// The records, the last one the end record (code 0, names "unknown").
const TComputerModel* ComputerModels();
// Index of the first record whose key occurs in `modelName`, or of the end
// record; at most kMaxComputerModels. A null name is an unknown model.
long FindComputerModel(const char* modelName);
// The microphone row of a computer model's code; kGenericMicId for every
// code without one, the end record's 0 among them.
int32_t MicModelForComputer(uint32_t code);
