#include "plugins/eq-filter/wah/wah_models.h"

namespace {

// clang-format off
constexpr TWahModel kModels[kWahModelCount] = {
    // 0: a single band pass, the classic pedal.
    {false, 20.0f, true, 4,
     {0.6f, 0.7f, 0.8f, 1.0f, 1.4f, 1.8f, 2.0f, 2.1f, 2.2f},
     {0.46f, 0.49f, 0.51f, 0.54f, 0.6f, 0.65f, 0.67f, 0.7f, 0.72f},
     {0.98f, 0.97f, 0.95f, 0.925f, 0.89f, 0.865f, 0.855f, 0.82f, 0.8f},
     false, 0,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.67f, 0.65f, 0.63f},
     {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}},
    // 1 and 2: high pass minus low pass into a low pass, with a fixed high pass.
    {true, 180.0f, true, 2,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
     {0.15f, 0.2f, 0.3f, 0.555f, 0.62f, 0.675f, 0.695f, 0.72f, 0.74f},
     {0.2f, 0.2f, 0.33f, 0.915f, 0.935f, 0.95f, 0.95f, 0.96f, 0.97f},
     true, 0,
     {0.56f, 0.58f, 0.6f, 0.64f, 0.65f, 0.69f, 0.7f, 0.71f, 0.72f},
     {0.2f, 0.2f, 0.2f, 0.3f, 0.5f, 0.6f, 0.7f, 0.7f, 0.72f}},
    {true, 260.0f, true, 2,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
     {0.28f, 0.33f, 0.395f, 0.5f, 0.61f, 0.68f, 0.72f, 0.75f, 0.77f},
     {0.3f, 0.4f, 0.6f, 0.94f, 0.94f, 0.94f, 0.94f, 0.94f, 0.94f},
     true, 0,
     {0.59f, 0.6f, 0.61f, 0.62f, 0.625f, 0.655f, 0.68f, 0.71f, 0.73f},
     {0.23f, 0.25f, 0.25f, 0.25f, 0.5f, 0.6f, 0.65f, 0.7f, 0.75f}},
    // 3: resonant low pass.
    {false, 20.0f, true, 0,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
     {0.1f, 0.2f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f, 1.0f},
     {0.98f, 0.97f, 0.95f, 0.93f, 0.92f, 0.91f, 0.9f, 0.9f, 0.89f},
     false, 0,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.67f, 0.67f, 0.67f},
     {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}},
    // 4: resonant high pass.
    {false, 20.0f, true, 1,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
     {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f},
     {0.94f, 0.94f, 0.94f, 0.94f, 0.95f, 0.96f, 0.97f, 0.98f, 0.99f},
     false, 0,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.67f, 0.67f, 0.67f},
     {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}},
    // 5: high pass minus low pass, a resonant peak.
    {false, 20.0f, true, 2,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
     {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f},
     {0.99f, 0.98f, 0.97f, 0.97f, 0.97f, 0.97f, 0.97f, 0.97f, 0.97f},
     false, 0,
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.67f, 0.67f, 0.67f},
     {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}},
};
// clang-format on

}  // namespace

const TWahModel* FindWahModel(long model) {
    return model >= 0 && model < kWahModelCount ? &kModels[model] : nullptr;
}
