// Per-region cache of waveform paths, keyed by size and two pixel keys.

#include "app/window/wave/wave_cache.h"

#include <utility>

using platform::appkit::Rect;

WaveOneCache* SvWaveCache::slotFor(int channel, bool overview) {
    if (channel == 0) return overview ? &m_over_L : &m_main_L;
    if (channel == 1) return overview ? &m_over_R : &m_main_R;
    return nullptr;
}

std::shared_ptr<SvWavePath> SvWaveCache::cachedPathForChannel(int channel, const Rect& rect, int64_t rgnPos,
                                                              int64_t rgnLen, bool overview) {
    WaveOneCache* slot = slotFor(channel, overview);
    return slot != nullptr ? cachedWave(*slot, rect, rgnPos, rgnLen) : nullptr;
}

void SvWaveCache::retainCachedPath(std::shared_ptr<SvWavePath> path, int channel, const Rect& rect, int64_t rgnPos,
                                   int64_t rgnLen, bool overview) {
    if (WaveOneCache* slot = slotFor(channel, overview)) doCacheWave(*slot, std::move(path), rect, rgnPos, rgnLen);
}

std::shared_ptr<SvWavePath> SvWaveCache::cachedWave(WaveOneCache& slot, const Rect& rect, int64_t rgnPos,
                                                    int64_t rgnLen) {
    if (!slot.m_path) return nullptr;
    if (slot.m_rect.size.width != rect.size.width || slot.m_rect.size.height != rect.size.height) return nullptr;
    if (slot.m_rgnPos >= 0 && slot.m_rgnPos != rgnPos) return nullptr;
    if (slot.m_rgnLen >= 0 && slot.m_rgnLen != rgnLen) return nullptr;
    if (slot.m_rect.origin.x != rect.origin.x || slot.m_rect.origin.y != rect.origin.y) {
        slot.m_path->translate(rect.origin.x - slot.m_rect.origin.x, rect.origin.y - slot.m_rect.origin.y);
        slot.m_rect = rect;
    }
    return slot.m_path;
}

void SvWaveCache::doCacheWave(WaveOneCache& slot, std::shared_ptr<SvWavePath> path, const Rect& rect, int64_t rgnPos,
                              int64_t rgnLen) {
    if (path != slot.m_path) slot.m_path = std::move(path);
    slot.m_rect = rect;
    slot.m_rgnPos = rgnPos;
    slot.m_rgnLen = rgnLen;
}

void SvWaveCache::resetMainViewCache() {
    m_main_L.m_path.reset();
    m_main_R.m_path.reset();
}

void SvWaveCache::resetWaveCache() {
    resetMainViewCache();
    m_over_L.m_path.reset();
    m_over_R.m_path.reset();
}
