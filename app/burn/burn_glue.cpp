#include "app/burn/burn_glue.h"

#include <atomic>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/playback/engine_glue.h"
#include "app/playback/playlist.h"

namespace {
// Set while the burn reads a disc-image file.
std::atomic<bool> g_readsDiscImage{false};
}  // namespace

std::optional<std::string> SvBurnGlue_DiscImageFileRef(const SvDocData* docData) {
    if (!docData || !docData->isDiscImage(true) || docData->rgnArray().size() != 1) return std::nullopt;
    const std::string path = docData->rgnArray().front()->audioFilePath();
    if (path.empty()) return std::nullopt;
    return path;
}

bool SvBurnGlue_Begin(const SvDocData* docData, const std::optional<std::string>& discImage) {
    if (discImage) {
        if (!SvEngine_OpenDiscImage(discImage->c_str())) return false;
        g_readsDiscImage = true;
        return true;
    }
    return SvEngine_SetBurnPlaylist(docData);
}

bool SvBurnGlue_FetchCdda(int64_t audioOffset, int64_t frames, uint8_t* buffer) {
    auto* samples = reinterpret_cast<int16_t*>(buffer);
    if (g_readsDiscImage) return SvEngine_ReadDiscImage(samples, audioOffset, frames);
    return SvEngine_RenderCdda(samples, audioOffset, frames);
}

void SvBurnGlue_End() {
    if (g_readsDiscImage)
        SvEngine_OpenDiscImage(nullptr);
    else
        SvEngine_Release();
    g_readsDiscImage = false;
}
