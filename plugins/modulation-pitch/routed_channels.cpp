#include "plugins/modulation-pitch/routed_channels.h"

#include <algorithm>

long ProcessRoutedChannels(CSpatialDSPObject& dsp, TBufferList& list, long n, const TRoutedLayout& layout) {
    if (layout.inputs == layout.channels) {
        for (long c = 0; c < layout.channels; ++c) dsp.ProcessChannel(list.inputs[c], list.outputs[c], n, c);
        return n;
    }
    const long frames = std::min(n, layout.blockLimit);
    float* copies[2] = {nullptr, nullptr};
    for (long i = 0; i < layout.inputs; ++i) {
        copies[i] = layout.inputCopy + i * layout.blockLimit;
        if (list.inputs[i]) std::copy_n(list.inputs[i], frames, copies[i]);
        else std::fill_n(copies[i], frames, 0.0f);
    }
    if (!layout.hasAngles) {
        for (long c = 0; c < layout.channels; ++c)
            dsp.ProcessChannel(copies[layout.inputs == 1 ? 0 : c % 2], list.outputs[c], frames, c);
        return frames;
    }
    TBufferList routed{list.blockPosition, static_cast<int32_t>(frames), copies, list.outputs};
    dsp.ProcessToSpeakers(routed);
    return frames;
}
