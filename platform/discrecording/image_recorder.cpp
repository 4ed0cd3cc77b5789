#include "platform/discrecording/image_recorder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/discrecording/cd_text_packs.h"
#include "platform/discrecording/disc_codes.h"

namespace platform::discrecording {

namespace fs = std::filesystem;

namespace {

constexpr int64_t kBlocksPerBuffer = 32;

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// A file name as the cue sheet quotes it: a quote or a control character
// would end the line or the name early, and cue sheets have no escape for
// either, so they are left out.
std::string cueFileName(const std::string& name) {
    std::string quoted;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F && c != '"') quoted += c;
    }
    return quoted;
}

// A disc's name as one file name: it is the user's text, never a path. The
// cue sheet must be able to quote it too, so quotes become apostrophes and
// control characters go.
std::string fileNameOf(const std::string& name) {
    std::string safe;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/') safe += '-';
        else if (c == '"') safe += '\'';
        else if (byte >= 0x20 && byte != 0x7F) safe += c;
    }
    const size_t first = safe.find_first_not_of(".- \t\r\n");
    safe = first == std::string::npos ? std::string() : safe.substr(first);
    // Room for the time stamp, a number and the extension in 255 bytes; the
    // cut never falls inside a UTF-8 sequence.
    size_t cut = std::min<size_t>(safe.size(), 180);
    while (cut > 0 && cut < safe.size() && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
    safe.resize(cut);
    return safe;
}

// Sorts with the time; no colons, which some systems refuse in file names.
std::string localTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

bool nameTaken(const fs::path& folder, const std::string& name) {
    for (const char* extension : {".bin", ".cue", ".cdt", ".bin.part", ".cue.part", ".cdt.part"}) {
        std::error_code error;
        if (fs::symlink_status(folder / (name + extension), error).type() != fs::file_type::not_found) return true;
    }
    return false;
}

// The part of a track's pre-gap that lies in the image: all of it, except
// the 2 seconds before the first track, which every player implies.
int32_t preGapInImage(const TrackLayout& track, size_t index) {
    if (index > 0) return track.preGapBlocks;
    return track.preGapBlocks > kFirstPreGapBlocks ? track.preGapBlocks - kFirstPreGapBlocks : 0;
}

class ImageBurn : public BurnJob {
public:
    ImageBurn(std::vector<TrackLayout> tracks, BurnSettings settings, AudioProducer& producer, fs::path image,
              fs::path cue, fs::path cdText, int32_t capacity)
        : m_tracks(std::move(tracks)), m_settings(std::move(settings)), m_producer(producer),
          m_image(std::move(image)), m_cue(std::move(cue)), m_cdText(std::move(cdText)), m_capacity(capacity) {
        start([this] { run(); });
    }
    ~ImageBurn() override {
        abort();
        wait();
    }

private:
    static fs::path partPath(const fs::path& path) { return fs::path(path.string() + ".part"); }

    void fail(const std::string& error, const std::string& sense) {
        std::error_code ignored;
        for (const fs::path* path : {&m_image, &m_cue, &m_cdText}) fs::remove(partPath(*path), ignored);
        BurnStatus status;
        status.state = BurnState::failed;
        status.totalTracks = static_cast<int>(m_tracks.size());
        status.errorString = error;
        status.additionalSenseString = sense;
        post(status);
    }
    void report(BurnState state) {
        BurnStatus status;
        status.state = state;
        status.totalTracks = static_cast<int>(m_tracks.size());
        status.currentSpeedKBps = m_settings.requestedSpeedKBps > 0 ? m_settings.requestedSpeedKBps : kSpeedCD1x;
        post(status);
    }

    void run() {
        report(BurnState::preparing);
        int64_t needed = kFirstPreGapBlocks;
        for (size_t i = 0; i < m_tracks.size(); ++i)
            needed += preGapInImage(m_tracks[i], i) + m_tracks[i].lengthBlocks;
        if (m_tracks.empty()) return fail("The disc has no track.", "");
        if (needed > m_capacity) return fail("The disc is too small for this burn.", "Not enough free disc space.");
        if (const auto bad = BadDiscCode(m_tracks, m_settings)) return fail("The disc's codes cannot be written.", *bad);
        for (const fs::path* path : {&m_image, &m_cdText})
            if (cueFileName(path->filename().string()) != path->filename().string())
                return fail("The cue sheet cannot name the disc image.", path->filename().string());

        std::optional<std::vector<CdTextPack>> packs;
        if (m_settings.cdText) {
            std::string error;
            packs = MakeCdTextPacks(*m_settings.cdText, static_cast<int>(m_tracks.size()), &error);
            if (!packs) return fail("The CD-Text cannot be written.", error);
        }
        report(BurnState::sessionOpen);
        if (!m_settings.testing && !writeImage()) return;
        if (m_settings.testing) {
            // A test burn pulls the audio like a real one and keeps nothing.
            if (!pullAudio(nullptr)) return;
        }
        report(BurnState::sessionClose);
        if (!m_settings.testing) {
            const bool withCdText = packs && !packs->empty();
            if (withCdText && !writePacks(*packs)) return;
            const std::string cue = ImageRecorder::CueSheet(m_tracks, m_settings, m_image.filename().string(),
                                                            withCdText ? m_cdText.filename().string() : "");
            std::ofstream out(partPath(m_cue), std::ios::binary);
            out << cue;
            out.close();
            if (!out) return fail("The cue sheet could not be written.", m_cue.string());
            report(BurnState::finishing);
            if (!publish(withCdText)) return fail("The disc image could not be written.", m_image.string());
        } else {
            report(BurnState::finishing);
        }
        report(BurnState::done);
    }

    // Gives the finished files their names: all of them or, should a rename
    // fail, none (the ones renamed already are taken back).
    bool publish(bool withCdText) {
        std::vector<const fs::path*> files = {&m_image, &m_cue};
        if (withCdText) files.push_back(&m_cdText);
        std::vector<const fs::path*> renamed;
        for (const fs::path* file : files) {
            std::error_code error;
            fs::rename(partPath(*file), *file, error);
            if (error) {
                for (const fs::path* done : renamed) fs::remove(*done, error);
                return false;
            }
            renamed.push_back(file);
        }
        return true;
    }

    bool writeImage() {
        std::ofstream out(partPath(m_image), std::ios::binary | std::ios::trunc);
        if (!out) {
            fail("The disc image could not be written.", m_image.string());
            return false;
        }
        const bool ok = pullAudio(&out);
        if (ok) {
            out.close();
            if (!out) {
                fail("The disc image could not be written.", m_image.string());
                return false;
            }
        }
        return ok;
    }

    // Asks the producer for every track's pre-gap and data, a buffer at a
    // time, and appends what lies in the image.
    bool pullAudio(std::ofstream* out) {
        std::vector<uint8_t> buffer(static_cast<size_t>(kBlocksPerBuffer * kBytesPerBlock));
        for (size_t i = 0; i < m_tracks.size(); ++i) {
            const TrackLayout& track = m_tracks[i];
            const int64_t skipped = track.preGapBlocks - preGapInImage(track, i);
            for (int piece = 0; piece < 2; ++piece) {
                const int64_t blocks = piece == 0 ? track.preGapBlocks : track.lengthBlocks;
                for (int64_t done = 0; done < blocks; done += kBlocksPerBuffer) {
                    if (abortRequested()) {
                        fail("The burn was cancelled.", "");
                        return false;
                    }
                    const int64_t count = std::min(kBlocksPerBuffer, blocks - done);
                    const int64_t length = count * kBytesPerBlock;
                    const int64_t address = done * kBytesPerBlock;
                    const int64_t produced =
                        piece == 0 ? m_producer.producePreGap(static_cast<int>(i), buffer.data(), length, address)
                                   : m_producer.produceData(static_cast<int>(i), buffer.data(), length, address);
                    if (produced < length) {
                        fail("The audio of the disc could not be produced.", m_producer.failureReason());
                        return false;
                    }
                    report(BurnState::trackWrite);
                    if (!out) continue;
                    // Whole blocks of the first track's implied pre-gap stay out.
                    const int64_t from = piece == 0 ? std::max<int64_t>(0, skipped - done) : 0;
                    if (from >= count) continue;
                    out->write(reinterpret_cast<const char*>(buffer.data() + from * kBytesPerBlock),
                               (count - from) * kBytesPerBlock);
                    if (!*out) {
                        fail("The disc image could not be written.", m_image.string());
                        return false;
                    }
                }
            }
        }
        return true;
    }

    bool writePacks(const std::vector<CdTextPack>& packs) {
        std::ofstream out(partPath(m_cdText), std::ios::binary | std::ios::trunc);
        for (const CdTextPack& pack : packs) out.write(reinterpret_cast<const char*>(pack.data()), pack.size());
        out.close();
        if (!out) {
            fail("The CD-Text could not be written.", m_cdText.string());
            return false;
        }
        return true;
    }

    std::vector<TrackLayout> m_tracks;
    BurnSettings m_settings;
    AudioProducer& m_producer;
    fs::path m_image, m_cue, m_cdText;
    int32_t m_capacity;
};

}  // namespace

ImageRecorder::ImageRecorder(fs::path folder, std::string baseName, int32_t capacityBlocks)
    : m_folder(std::move(folder)), m_baseName(std::move(baseName)), m_lastName(m_baseName),
      m_capacityBlocks(capacityBlocks) {}

std::string ImageRecorder::freshName(const BurnSettings& settings) const {
    std::string name = fileNameOf(settings.discName.value_or(std::string()));
    if (name.empty()) name = fileNameOf(m_baseName);
    if (name.empty()) name = "Disc";
    const std::string stamped = name + " " + localTimeStamp();
    std::string candidate = stamped;
    for (int number = 2; nameTaken(m_folder, candidate); ++number) candidate = stamped + " " + std::to_string(number);
    return candidate;
}

RecorderStatus ImageRecorder::status() {
    RecorderStatus status;
    status.state = MediaState::present;
    MediaInfo media;
    media.type = MediaType::cdr;
    media.blank = true;
    media.blocksFree = m_capacityBlocks;
    media.reservedForUs = m_reserved;
    media.burnSpeedsKBps = {4 * kSpeedCD1x, 8 * kSpeedCD1x};
    status.media = media;
    status.maximumWriteSpeedKBps = 8 * kSpeedCD1x;
    status.currentWriteSpeedKBps = 8 * kSpeedCD1x;
    return status;
}

std::unique_ptr<BurnJob> ImageRecorder::startBurn(const std::vector<TrackLayout>& tracks,
                                                  const BurnSettings& settings, AudioProducer& producer) {
    std::error_code error;
    if (!fs::is_directory(m_folder, error)) return nullptr;
    m_lastName = freshName(settings);
    return std::make_unique<ImageBurn>(tracks, settings, producer, imagePath(), cuePath(), cdTextPath(),
                                       m_capacityBlocks);
}

std::string ImageRecorder::CueSheet(const std::vector<TrackLayout>& tracks, const BurnSettings& settings,
                                    const std::string& imageName, const std::string& cdTextName) {
    std::ostringstream cue;
    // A code that fails its check is never written: the burn refuses it
    // before, and the sheet must not carry a line it could add.
    if (settings.mediaCatalogNumber && SvIsValidMcn(*settings.mediaCatalogNumber)) {
        // The sheet takes 13 digits; a 12-digit UPC is the EAN with a leading 0.
        std::string mcn = *settings.mediaCatalogNumber;
        if (mcn.size() == 12) mcn = "0" + mcn;
        cue << "CATALOG " << mcn << "\n";
    }
    if (!cdTextName.empty()) cue << "CDTEXTFILE \"" << cueFileName(cdTextName) << "\"\n";
    cue << "FILE \"" << cueFileName(imageName) << "\" BINARY\n";
    int64_t at = 0;  // blocks into the image
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TrackLayout& track = tracks[i];
        cue << "  TRACK " << twoDigits(static_cast<int>(i + 1)) << " AUDIO\n";
        std::string flags;
        if (track.copyState == CopyState::free) flags += " DCP";
        if (track.preEmphasis.value_or(false)) flags += " PRE";
        if (!flags.empty()) cue << "    FLAGS" << flags << "\n";
        if (track.isrc && SvIsValidIsrc(*track.isrc)) cue << "    ISRC " << *track.isrc << "\n";
        const int32_t preGap = preGapInImage(track, i);
        if (preGap > 0) cue << "    INDEX 00 " << FormatMsf(at) << "\n";
        at += preGap;
        cue << "    INDEX 01 " << FormatMsf(at) << "\n";
        int number = 2;
        if (track.indexPoints)
            for (uint32_t offset : *track.indexPoints)
                if (number <= 99) cue << "    INDEX " << twoDigits(number++) << " " << FormatMsf(at + offset) << "\n";
        at += track.lengthBlocks;
    }
    return cue.str();
}

}  // namespace platform::discrecording
