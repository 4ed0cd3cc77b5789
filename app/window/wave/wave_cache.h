#pragma once
// The waveform paths last built for one region: one per channel (0 and 1)
// in the main view and in the overview. A request whose keys match but
// whose origin moved gets the stored path moved there, so scrolling or
// moving a region costs a translation instead of a rebuild.

#include <cstdint>
#include <memory>

#include "app/window/wave/wave_path.h"
#include "platform/appkit/geometry.h"

struct WaveOneCache {
    std::shared_ptr<SvWavePath> m_path;  // empty slot when null
    platform::appkit::Rect m_rect;
    // Main view: pixels of the region cut off at the view's left edge;
    // overview: 0. A negative stored key matches any request.
    int64_t m_rgnPos = 0;
    // The region's length in pixels at the zoom the path was built for.
    int64_t m_rgnLen = 0;
};

class SvWaveCache {
public:
    // Channel 0 or 1 of the overview or the main view; other channels are
    // never cached and answer null.
    std::shared_ptr<SvWavePath> cachedPathForChannel(int channel, const platform::appkit::Rect& rect, int64_t rgnPos,
                                                     int64_t rgnLen, bool overview);
    void retainCachedPath(std::shared_ptr<SvWavePath> path, int channel, const platform::appkit::Rect& rect,
                          int64_t rgnPos, int64_t rgnLen, bool overview);
    static std::shared_ptr<SvWavePath> cachedWave(WaveOneCache& slot, const platform::appkit::Rect& rect,
                                                  int64_t rgnPos, int64_t rgnLen);
    static void doCacheWave(WaveOneCache& slot, std::shared_ptr<SvWavePath> path, const platform::appkit::Rect& rect,
                            int64_t rgnPos, int64_t rgnLen);
    void resetMainViewCache();
    void resetWaveCache();

private:
    WaveOneCache* slotFor(int channel, bool overview);

    WaveOneCache m_over_L;
    WaveOneCache m_over_R;
    WaveOneCache m_main_L;
    WaveOneCache m_main_R;
};
