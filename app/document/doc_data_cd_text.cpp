#include "platform/discrecording/cd_text_block.h"
#include "app/document/doc_data.h"

std::optional<SvCdTextBlock> SvDocData::createCdTextBlock(int languageIndex) const {
    if (languageIndex < 0 || languageIndex >= numLanguages()) return std::nullopt;
    SvCdTextBlock block;
    addCdTextInfo(m_cdTextInfo, block, 0);
    int trackIndex = 1;
    for (const auto& track : m_tracks) {
        const SvRegionMarker* start = track->trackStart();
        if (start != nullptr && start->trackData() != nullptr)
            addCdTextInfo(start->trackData()->cdTextInfo(), block, trackIndex);
        ++trackIndex;
    }
    return block;
}
