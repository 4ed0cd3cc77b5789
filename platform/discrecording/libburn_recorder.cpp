// The attached disc recorders, driven through libburn: disc-at-once audio
// sessions with their pre-gaps, index points, ISRCs, catalogue number,
// pre-emphasis and copy bits, and the CD-Text packs of cd_text_packs.h.

#include <libburn/libburn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/discrecording/cd_text_packs.h"
#include "platform/discrecording/disc_codes.h"
#include "platform/discrecording/recorder.h"

namespace platform::discrecording {

// The header declares everything inside its own namespace when read as C++.
using namespace burn;

namespace {

constexpr int kProfileCdr = 0x09;
constexpr int kProfileCdrw = 0x0a;

bool ensureLibburn() {
    static const bool ready = [] {
        if (burn_initialize() == 0) return false;
        char never[] = "NEVER", sorry[] = "SORRY", prefix[] = "senvola: ";
        burn_msgs_set_severities(never, sorry, prefix);
        return true;
    }();
    return ready;
}

// One drive held by this process while its medium is reserved or a burn runs.
struct GrabbedDrive {
    burn_drive_info* infos = nullptr;
    burn_drive* drive() const { return infos ? infos[0].drive : nullptr; }
    bool grab(const std::string& address) {
        char adr[BURN_DRIVE_ADR_LEN];
        std::snprintf(adr, sizeof adr, "%s", address.c_str());
        if (burn_drive_scan_and_grab(&infos, adr, 1) <= 0) {
            infos = nullptr;
            return false;
        }
        while (burn_disc_get_status(drive()) == BURN_DISC_UNREADY) usleep(10000);
        return true;
    }
    void release(bool eject) {
        if (!infos) return;
        burn_drive_release(drive(), eject ? 1 : 0);
        burn_drive_info_free(infos);
        infos = nullptr;
    }
};

// The source of one track: its pre-gap (all of it but the 2 seconds that
// libburn writes before the first track) and its data, from the producer.
struct TrackSource {
    AudioProducer* producer;
    int trackIndex;
    int64_t preGapBytes;
    int64_t skippedPreGapBytes;
    int64_t totalBytes;
    int64_t position = 0;
};

int readTrack(burn_source* source, unsigned char* buffer, int size) {
    auto* track = static_cast<TrackSource*>(source->data);
    const int64_t remaining = track->totalBytes - track->position;
    if (remaining <= 0) return 0;
    int64_t count = std::min<int64_t>(size, remaining);
    const int64_t inPreGap = track->position + track->skippedPreGapBytes;
    int64_t produced = 0;
    if (inPreGap < track->preGapBytes) {
        count = std::min(count, track->preGapBytes - inPreGap);
        produced = track->producer->producePreGap(track->trackIndex, buffer, count, inPreGap);
    } else {
        produced = track->producer->produceData(track->trackIndex, buffer, count, inPreGap - track->preGapBytes);
    }
    // The drive must not burn what the producer could not make: -1 fails
    // the burn.
    if (produced < count) return -1;
    track->position += count;
    return static_cast<int>(count);
}
off_t trackSize(burn_source* source) { return static_cast<TrackSource*>(source->data)->totalBytes; }
int setTrackSize(burn_source*, off_t) { return 1; }
void freeTrack(burn_source* source) { delete static_cast<TrackSource*>(source->data); }

burn_source* newTrackSource(AudioProducer& producer, int index, const TrackLayout& track) {
    auto* source = static_cast<burn_source*>(std::calloc(1, sizeof(burn_source)));
    if (!source) return nullptr;
    const int64_t skipped = index == 0 ? std::min<int64_t>(track.preGapBlocks, kFirstPreGapBlocks) : 0;
    source->refcount = 1;
    source->read = readTrack;
    source->get_size = trackSize;
    source->set_size = setTrackSize;
    source->free_data = freeTrack;
    source->data = new TrackSource{&producer, index, track.preGapBlocks * kBytesPerBlock, skipped * kBytesPerBlock,
                                   (track.preGapBlocks - skipped + track.lengthBlocks) * kBytesPerBlock};
    return source;
}

int trackMode(const TrackLayout& track) {
    int mode = BURN_AUDIO;
    if (track.preEmphasis.value_or(false)) mode |= BURN_PREEMPHASIS;
    if (track.copyState == CopyState::free) mode |= BURN_COPY;
    if (track.copyState == CopyState::protectedCopy) mode |= BURN_SCMS;
    return mode;
}

class LibburnBurn : public BurnJob {
public:
    LibburnBurn(std::string address, std::vector<TrackLayout> tracks, BurnSettings settings, AudioProducer& producer)
        : m_address(std::move(address)), m_tracks(std::move(tracks)), m_settings(std::move(settings)),
          m_producer(producer) {
        start([this] { run(); });
    }
    ~LibburnBurn() override {
        abort();
        wait();
    }

private:
    void report(BurnState state, double speed = 0.0) {
        BurnStatus status;
        status.state = state;
        status.totalTracks = static_cast<int>(m_tracks.size());
        status.currentSpeedKBps = speed;
        post(status);
    }
    void fail(const std::string& error, const std::string& sense) {
        BurnStatus status;
        status.state = BurnState::failed;
        status.totalTracks = static_cast<int>(m_tracks.size());
        status.errorString = error;
        status.additionalSenseString = sense;
        post(status);
    }

    // One track of the layout: its mode, ISRC, index points and source.
    burn_track* makeTrack(size_t i) {
        const TrackLayout& layout = m_tracks[i];
        burn_track* track = burn_track_create();
        burn_track_define_data(track, 0, 0, 1, trackMode(layout));
        if (layout.isrc && SvIsValidIsrc(*layout.isrc)) {
            char isrc[13];
            std::memcpy(isrc, layout.isrc->data(), 12);
            isrc[12] = 0;
            burn_track_set_isrc_string(track, isrc, 0);
        }
        const int64_t preGapInSource =
            layout.preGapBlocks - (i == 0 ? std::min<int64_t>(layout.preGapBlocks, kFirstPreGapBlocks) : 0);
        if (preGapInSource > 0) burn_track_set_index(track, 0, 0, 0);
        burn_track_set_index(track, 1, static_cast<unsigned>(preGapInSource), 0);
        int number = 2;
        if (layout.indexPoints)
            for (uint32_t offset : *layout.indexPoints)
                if (number <= 99)
                    burn_track_set_index(track, number++, static_cast<unsigned>(preGapInSource + offset), 0);
        burn_source* source = newTrackSource(m_producer, static_cast<int>(i), layout);
        burn_track_set_source(track, source);
        burn_source_free(source);
        return track;
    }

    void setCatalogNumber(burn_write_opts* opts) const {
        if (!m_settings.mediaCatalogNumber || !SvIsValidMcn(*m_settings.mediaCatalogNumber)) return;
        unsigned char mcn[13] = {};
        std::string digits = *m_settings.mediaCatalogNumber;
        if (digits.size() == 12) digits = "0" + digits;
        std::memcpy(mcn, digits.data(), std::min<size_t>(13, digits.size()));
        burn_write_opts_set_mediacatalog(opts, mcn);
        burn_write_opts_set_has_mediacatalog(opts, 1);
    }

    struct WriteEnd {
        bool cancelled = false;
        bool unplugged = false;
    };
    // Follows the started write to its end, reporting its states; a cancel
    // asked for or a recorder unplugged stops it.
    WriteEnd waitForWrite(GrabbedDrive& drive) {
        burn_progress progress{};
        burn_drive_status state;
        WriteEnd end;
        while ((state = burn_drive_get_status(drive.drive(), &progress)) != BURN_DRIVE_IDLE) {
            // An unplugged recorder would leave the write to run into its
            // timeouts; the burn is stopped as soon as its node is gone.
            if (!end.unplugged && DeviceNodeIsGone(m_address)) {
                end.unplugged = true;
                burn_drive_cancel(drive.drive());
            }
            if (abortRequested() && !end.cancelled) {
                burn_drive_cancel(drive.drive());
                end.cancelled = true;
            }
            if (state == BURN_DRIVE_WRITING) report(BurnState::trackWrite, m_settings.requestedSpeedKBps);
            else if (state == BURN_DRIVE_CLOSING_SESSION || state == BURN_DRIVE_CLOSING_TRACK)
                report(BurnState::sessionClose);
            usleep(100000);
        }
        // The write may also have failed on its own before the node went.
        end.unplugged = end.unplugged || DeviceNodeIsGone(m_address);
        return end;
    }

    void run() {
        report(BurnState::preparing);
        // A bad code is refused before the drive is touched: libburn would
        // write whatever bytes it is given into the subchannel.
        if (const auto bad = BadDiscCode(m_tracks, m_settings)) return fail("The disc's codes cannot be written.", *bad);
        GrabbedDrive drive;
        if (!drive.grab(m_address)) return fail("The disc recorder could not be opened.", m_address);
        burn_disc* disc = burn_disc_create();
        burn_session* session = burn_session_create();
        burn_disc_add_session(disc, session, BURN_POS_END);
        std::vector<burn_track*> tracks;
        for (size_t i = 0; i < m_tracks.size(); ++i) {
            burn_track* track = makeTrack(i);
            burn_session_add_track(session, track, BURN_POS_END);
            tracks.push_back(track);
        }

        burn_write_opts* opts = burn_write_opts_new(drive.drive());
        burn_write_opts_set_perform_opc(opts, 0);
        burn_write_opts_set_write_type(opts, BURN_WRITE_SAO, BURN_BLOCK_SAO);
        burn_write_opts_set_simulate(opts, m_settings.testing ? 1 : 0);
        burn_write_opts_set_underrun_proof(opts, m_settings.underrunProtection ? 1 : 0);
        burn_write_opts_set_multi(opts, m_settings.appendable ? 1 : 0);
        setCatalogNumber(opts);
        std::vector<unsigned char> packBytes;
        if (m_settings.cdText) {
            std::string error;
            auto packs = MakeCdTextPacks(*m_settings.cdText, static_cast<int>(m_tracks.size()), &error);
            if (!packs) {
                cleanUp(opts, disc, tracks, drive, false);
                return fail("The CD-Text cannot be written.", error);
            }
            for (const CdTextPack& pack : *packs) packBytes.insert(packBytes.end(), pack.begin(), pack.end());
            if (!packBytes.empty())
                burn_write_opts_set_leadin_text(opts, packBytes.data(), static_cast<int>(packBytes.size() / 18), 0);
        }
        burn_drive_set_speed(drive.drive(), 0, static_cast<int>(m_settings.requestedSpeedKBps));
        char reasons[BURN_REASONS_LEN] = {};
        if (burn_precheck_write(opts, disc, reasons, 0) <= 0) {
            cleanUp(opts, disc, tracks, drive, false);
            return fail("The disc cannot be written.", reasons);
        }
        report(BurnState::sessionOpen);
        burn_disc_write(opts, disc);
        const WriteEnd end = waitForWrite(drive);
        const bool cancelled = end.cancelled, unplugged = end.unplugged;
        const bool wroteWell = burn_drive_wrote_well(drive.drive()) && !cancelled && !unplugged;
        if (!unplugged) report(BurnState::finishing);
        cleanUp(opts, disc, tracks, drive, wroteWell && m_settings.completion == CompletionAction::eject);
        if (wroteWell) report(BurnState::done);
        else if (unplugged) postDisconnected(static_cast<int>(m_tracks.size()));
        else fail(cancelled ? "The burn was cancelled." : "The disc could not be written.", "");
    }

    static void cleanUp(burn_write_opts* opts, burn_disc* disc, std::vector<burn_track*>& tracks,
                        GrabbedDrive& drive, bool eject) {
        burn_write_opts_free(opts);
        for (burn_track* track : tracks) burn_track_free(track);
        burn_disc_free(disc);
        drive.release(eject);
    }

    std::string m_address;
    std::vector<TrackLayout> m_tracks;
    BurnSettings m_settings;
    AudioProducer& m_producer;
};

class LibburnRecorder : public Recorder {
public:
    LibburnRecorder(std::string address, std::string name, WriteCapabilities capabilities)
        : m_address(std::move(address)), m_name(std::move(name)), m_capabilities(capabilities) {}
    ~LibburnRecorder() override { m_held.release(false); }

    std::string displayName() const override { return m_name; }
    WriteCapabilities capabilities() const override { return m_capabilities; }

    RecorderStatus status() override {
        RecorderStatus status;
        GrabbedDrive temporary;
        GrabbedDrive& drive = m_held.drive() ? m_held : temporary;
        if (!drive.drive() && !drive.grab(m_address)) return status;
        const burn_disc_status disc = burn_disc_get_status(drive.drive());
        if (disc != BURN_DISC_EMPTY && disc != BURN_DISC_UNREADY) {
            status.state = MediaState::present;
            MediaInfo media;
            int profile = 0;
            char profileName[80];
            burn_disc_get_profile(drive.drive(), &profile, profileName);
            media.type = profile == kProfileCdr ? MediaType::cdr
                         : profile == kProfileCdrw ? MediaType::cdrw
                         : profile >= 0x10 ? MediaType::dvd : MediaType::other;
            media.blank = disc == BURN_DISC_BLANK;
            media.blocksFree = static_cast<int32_t>(burn_disc_available_space(drive.drive(), nullptr) / 2048);
            media.reservedForUs = m_held.drive() != nullptr;
            burn_speed_descriptor* speeds = nullptr;
            if (burn_drive_get_speedlist(drive.drive(), &speeds) > 0) {
                for (burn_speed_descriptor* s = speeds; s; s = s->next)
                    if (s->write_speed > 0) media.burnSpeedsKBps.push_back(static_cast<float>(s->write_speed));
                burn_drive_free_speedlist(&speeds);
            }
            status.maximumWriteSpeedKBps = static_cast<float>(burn_drive_get_write_speed(drive.drive()));
            status.currentWriteSpeedKBps = status.maximumWriteSpeedKBps;
            status.media = media;
        }
        temporary.release(false);
        return status;
    }
    void acquireMediaReservation() override {
        if (!m_held.drive()) m_held.grab(m_address);
    }
    void releaseMediaReservation() override { m_held.release(false); }
    bool ejectMedia() override {
        if (m_held.drive()) {
            m_held.release(true);
            return true;
        }
        GrabbedDrive drive;
        if (!drive.grab(m_address)) return false;
        drive.release(true);
        return true;
    }
    std::unique_ptr<BurnJob> startBurn(const std::vector<TrackLayout>& tracks, const BurnSettings& settings,
                                       AudioProducer& producer) override {
        // The burn grabs the drive itself.
        m_held.release(false);
        return std::make_unique<LibburnBurn>(m_address, tracks, settings, producer);
    }

private:
    std::string m_address;
    std::string m_name;
    WriteCapabilities m_capabilities;
    GrabbedDrive m_held;
};

std::string trimmed(const char* text) {
    std::string value(text);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

}  // namespace

std::vector<std::shared_ptr<Recorder>> ListAttachedRecorders() {
    std::vector<std::shared_ptr<Recorder>> recorders;
    static std::mutex scanning;
    std::lock_guard<std::mutex> lock(scanning);
    if (!ensureLibburn()) return recorders;
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    while (burn_drive_scan(&infos, &count) == 0) usleep(10000);
    for (unsigned int i = 0; i < count; ++i) {
        if (!infos[i].write_cdr && !infos[i].write_cdrw) continue;
        char adr[BURN_DRIVE_ADR_LEN] = {};
        if (burn_drive_d_get_adr(infos[i].drive, adr) <= 0) continue;
        WriteCapabilities capabilities;
        // Disc-at-once audio carries CD-Text, ISRCs and index points.
        capabilities.cdText = capabilities.isrc = capabilities.indexPoints = (infos[i].sao_block_types & BURN_BLOCK_SAO) != 0;
        capabilities.testWrite = infos[i].write_simulate;
        capabilities.underrunProtect = true;
        recorders.push_back(std::make_shared<LibburnRecorder>(
            adr, trimmed(infos[i].vendor) + " " + trimmed(infos[i].product), capabilities));
    }
    if (infos) {
        for (unsigned int i = 0; i < count; ++i) burn_drive_info_forget(&infos[i], 0);
        burn_drive_info_free(infos);
    }
    return recorders;
}

}  // namespace platform::discrecording
