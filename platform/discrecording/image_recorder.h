#pragma once
// A recorder that writes the disc to files instead of a medium: the audio
// as one raw image of 16-bit little-endian stereo from the first track's
// index 1 on (the 2-second pre-gap before it is implied), a cue sheet with
// the tracks, pauses, index points, flags, ISRCs and catalogue number, and
// the CD-Text packs as a ".cdt" file. It stands in for a drive where none
// is attached and serves the tests. The files appear only when the burn
// succeeds: a cancelled or failed burn leaves nothing behind. A burn whose
// codes fail their checks (disc_codes.h), or whose file names the cue sheet
// cannot quote, fails before anything is written.

#include <filesystem>
#include <string>

#include "platform/discrecording/recorder.h"

namespace platform::discrecording {

class ImageRecorder : public Recorder {
public:
    // Each burn writes <folder>/<name> <date and time>.bin, .cue and (with
    // CD-Text) .cdt, the name being the disc's or else baseName, numbered
    // when a burn of the same second took it: an earlier image is never
    // replaced. The capacity is the free blocks of its blank "medium" (80
    // minutes).
    ImageRecorder(std::filesystem::path folder, std::string baseName, int32_t capacityBlocks = 360000);

    std::string displayName() const override { return "Disc Image"; }
    WriteCapabilities capabilities() const override { return {true, true, true, true, true}; }
    RecorderStatus status() override;
    void acquireMediaReservation() override { m_reserved = true; }
    void releaseMediaReservation() override { m_reserved = false; }
    bool ejectMedia() override { return false; }
    std::unique_ptr<BurnJob> startBurn(const std::vector<TrackLayout>& tracks, const BurnSettings& settings,
                                       AudioProducer& producer) override;

    // The files of the last burn started (of the base name before any).
    std::filesystem::path imagePath() const { return m_folder / (m_lastName + ".bin"); }
    std::filesystem::path cuePath() const { return m_folder / (m_lastName + ".cue"); }
    std::filesystem::path cdTextPath() const { return m_folder / (m_lastName + ".cdt"); }

    // The cue sheet of a layout, as written beside the image. A code that
    // fails its check is left out, and so are the quotes and control
    // characters of a file name: nothing can add a line of its own.
    static std::string CueSheet(const std::vector<TrackLayout>& tracks, const BurnSettings& settings,
                                const std::string& imageName, const std::string& cdTextName);

private:
    std::filesystem::path m_folder;
    // A name for the files of a burn that no file in the folder has yet.
    std::string freshName(const BurnSettings& settings) const;

    std::string m_baseName;
    std::string m_lastName;
    int32_t m_capacityBlocks;
    bool m_reserved = false;
};

}  // namespace platform::discrecording
