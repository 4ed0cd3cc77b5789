#include "app/burn/burn_doc_controller.h"

#include <cstdio>
#include <random>
#include <system_error>

#include "app/burn/burn_glue.h"
#include "app/burn/burn_host.h"
#include "app/burn/burn_strings.h"
#include "app/document/cd_text_info.h"
#include "app/document/doc_data.h"
#include "app/document/region_marker.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/player.h"

namespace fs = std::filesystem;

std::optional<fs::path> SvNewCacheFilePath(const fs::path& folder) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(random()));
        const fs::path path = folder / name;
        std::error_code error;
        if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return path;
    }
    return std::nullopt;
}

// ---- Producer ----

SvBurnDocProducer::SvBurnDocProducer(SvDocData* docData, void* window)
    : SvBurnProducer(docData->audioLength()), m_docData(docData), m_window(window) {}

SvBurnDocProducer::~SvBurnDocProducer() {
    // A series that never reached its end still gives back the engine and
    // its temporary file.
    dealloc_inThisThread();
}

std::unique_ptr<SvBurnDocProducer> SvBurnDocProducer::initWithDocData(SvDocData* docData, void* window) {
    if (!docData) return nullptr;
    return std::unique_ptr<SvBurnDocProducer>(new SvBurnDocProducer(docData, window));
}

bool SvBurnDocProducer::prepareForBurn() {
    const bool mustRender = m_docData->hasToBeCachedBeforeBurning();
    std::optional<std::string> file = SvBurnGlue_DiscImageFileRef(m_docData);
    if (!file && mustRender) {
        const auto folder = SvBurn_Host().cacheFolder();
        const auto path = folder ? SvNewCacheFilePath(*folder) : std::nullopt;
        if (path) {
            std::error_code ignored;
            fs::remove(*path, ignored);
            m_cachePath = *path;
            if (!SvBatch_BounceMixForBurn(m_docData, path->string(), m_window)) {
                fs::remove(*path, ignored);
                m_cachePath.reset();
                return false;
            }
            file = path->string();
        }
    }
    m_began = SvBurnGlue_Begin(m_docData, file);
    return m_began;
}

void SvBurnDocProducer::getCddaData(int64_t audioOffset, int64_t audioLength, uint8_t* buffer) {
    if (SvBurnGlue_FetchCdda(audioOffset, audioLength, buffer)) return;
    const std::string path = SvEngine_ReadFailurePath();
    noteFetchFailure(path.empty() ? SvBurn_Str("The audio of the disc could not be read.")
                                  : SvBurn_Fill(SvBurn_Str("The audio file \"%@\" could not be read."), {path}));
}

void SvBurnDocProducer::dealloc_inThisThread() {
    if (m_began) SvBurnGlue_End();
    m_began = false;
    if (m_cachePath) {
        std::error_code ignored;
        fs::remove(*m_cachePath, ignored);
        m_cachePath.reset();
    }
}

// ---- Controller ----

std::unique_ptr<SvBurnProducer> SvBurnDocController::createBurnProducer() {
    return SvBurnDocProducer::initWithDocData(m_docData, m_docWind);
}

std::optional<std::string> SvBurnDocController::createDiscName() {
    return m_docData ? std::optional<std::string>(m_docData->docName()) : std::nullopt;
}

std::optional<std::string> SvBurnDocController::createMCN() {
    return m_docData ? m_docData->upcEanCode() : std::nullopt;
}

std::optional<std::vector<std::unique_ptr<SvBurnTrack>>> SvBurnDocController::createBurnTrackArray(
    SvBurnProducer* producer, SvCdTextBlock* block) {
    if (!m_docData) return std::nullopt;
    SvPlayer::stopPlaying();
    const std::vector<SvRegionMarker*> rejected = m_docData->updateMakingCddaCompliantYES();
    std::vector<std::unique_ptr<SvBurnTrack>> tracks;
    for (const auto& row : m_docData->tracksArray()) {
        const int16_t number = row->trackNumber();
        auto track = SvBurnTrack::create(producer, number, row->absTime(), row->pauseLength(), row->trackLength());
        if (!track) continue;
        const SvRegionMarker* start = row->trackStart();
        track->setScmsType(start->scmsValue());
        track->setPreEmphasis(start->preEmphasis());
        const std::optional<std::string> isrc = start->isrcCode();
        if (isrc && !isrc->empty()) track->setIsrcString(*isrc);
        if (auto points = row->indexPoints()) track->setIndexPoints(std::move(points));
        if (block) {
            if (start->trackData()) start->trackData()->cdTextInfo().addToCDTextBlock(*block, number);
            if (isrc && !isrc->empty()) block->setValue(number, SvCdTextKey::mcnIsrc, *isrc);
        }
        tracks.push_back(std::move(track));
    }
    if (block) m_docData->addToCDTextBlock3(*block);
    m_docData->updateMakingCddaCompliantNO();
    if (!rejected.empty()) {
        SvBurn_Host().showAlertWithInfo(
            SvBurn_Str("The current state of the project does not comply with the CDDA format."),
            SvBurn_Str("Please check the following and try again.\rEach track must be at least 4 seconds long.\rA CD "
                       "track can consist of up to 98 index points.\rThe time between two index points must be at "
                       "least 1 second long."));
        return std::nullopt;
    }
    return tracks;
}
