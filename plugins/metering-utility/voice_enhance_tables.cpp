#include "plugins/metering-utility/voice_enhance_tables.h"

#include <cstring>

#include "dsp/biquad_chain.h"

namespace {

const TMicModel kMicModels[] = {
    {"Generic", "Generic", kGenericMicId,
     {{true, CBiquadChain::kPrototypeHighPass, 30.0f, 0.7f, 0.0f, 1.0f},
      {true, CBiquadChain::kLowShelf, 68.0f, 1.1f, 4.0f, 1.0f},
      {false, CBiquadChain::kPeak, 200.0f, 1.0f, 0.0f, 1.0f},
      {true, CBiquadChain::kPeak, 490.0f, 1.0f, -2.0f, 1.0f},
      {false, CBiquadChain::kPeak, 1200.0f, 0.7f, 8.0f, 1.0f},
      {true, CBiquadChain::kPeak, 4150.0f, 1.8f, -5.0f, 1.0f},
      {true, CBiquadChain::kHighShelf, 8200.0f, 0.7f, 2.0f, 1.0f},
      {true, CBiquadChain::kPrototypeLowPass, 15600.0f, 0.7f, 0.0f, 1.0f}}},
    {"", "", 0, {}},
};

const TComputerModel kComputerModels[] = {
    {0, "", "unknown", "unknown"},
};

// Computer-model code -> microphone row id, for the codes that have a row.
struct TCodeToMic {
    uint32_t code;
    int32_t mic;
};
const TCodeToMic kCodeToMic[] = {{0, kGenericMicId}};

}  // namespace

const TMicModel* MicModels() { return kMicModels; }

long MicModelCount() { return static_cast<long>(sizeof kMicModels / sizeof kMicModels[0]) - 1; }

const TMicModel* FindMicModel(int32_t id) {
    if (id == 0) return nullptr;  // the end record is no model
    for (long i = 0; i < MicModelCount(); ++i)
        if (kMicModels[i].id == id) return &kMicModels[i];
    return nullptr;
}

const TComputerModel* ComputerModels() { return kComputerModels; }

long FindComputerModel(const char* modelName) {
    long i = 0;
    // The end record stops the walk; an empty key would match every name.
    for (; i < kMaxComputerModels && kComputerModels[i].code != 0; ++i)
        if (modelName && kComputerModels[i].key[0] && std::strstr(modelName, kComputerModels[i].key)) break;
    return i;
}

int32_t MicModelForComputer(uint32_t code) {
    for (const TCodeToMic& entry : kCodeToMic)
        if (entry.code == code && code != 0) return entry.mic;
    return kGenericMicId;
}
