#pragma once
// The audio format of one file as the engine reads it, which files are
// accepted, which can be the disc image, the format's display texts, and the
// naming rules of split-stereo pairs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SvAudioFormat {
public:
    SvAudioFormat() { undefine(); }
    static std::optional<SvAudioFormat> audioFormatWithPath(const std::string& path);

    // With shorterThanHeader, also whether the file ends before its sound
    // chunk does (the format then holds the frames that are there).
    bool setFormatFromPath(const std::string& path, bool* shorterThanHeader = nullptr);
    void undefine();
    void setSplitStereo() {
        m_numChannels = 2;
        m_isSplitStereo = true;
    }
    bool isEqualToAudioFormat(const SvAudioFormat& other) const { return *this == other; }

    uint32_t getDataOffset() const { return m_dataOffset; }
    uint32_t getNumFramesSys() const { return m_numFramesSys; }
    uint32_t getNumFramesReal() const { return m_numFramesReal; }
    int32_t getSampleRate() const { return m_sampleRate; }
    uint8_t getSampleSize() const { return m_sampleSize; }
    uint8_t getNumChannels() const { return m_numChannels; }
    int32_t getFileType() const { return m_fileType; }
    bool isBigEndian() const { return m_isBigEndian; }
    bool isSplitStereo() const { return m_isSplitStereo; }
    bool isStereo() const { return m_numChannels == 2; }
    bool isMono() const { return m_numChannels == 1; }
    bool isSd2File() const { return m_fileType == 2; }
    int audioFileMode() const { return m_isSplitStereo ? 3 : (m_numChannels == 1 ? 1 : 2); }
    bool isAcceptedFormat() const;
    bool isDiscImageFormat() const;
    uint64_t getTheoreticalSize() const;

    std::string sampleRateString() const;
    std::string sampleSizeString() const;
    std::string sampleEndianString() const;
    std::string fileTypeString() const;
    std::string audioFileModeString() const;

    // The file at the path can be the other side of a pair with this (mono)
    // format: same sample size, rate and byte order, one channel.
    bool splitCompanionTestFromPath(const std::string& path, int64_t* numFramesSys) const;
    bool canBeCompanion(const std::string& path) const;
    // The other side of a pair for a mono format, with the open-as-mono
    // question when the name promises a companion that does not fit.
    std::optional<std::string> getSplitCompanionPath(const std::string& path, bool& ofLeftSide,
                                                     bool& userCancel) const;
    // The same without any question (for converting older documents).
    std::optional<std::string> getSplitCompanionPathQuietly(const std::string& path, bool& ofLeftSide,
                                                             int& audioFileMode) const;

    bool operator==(const SvAudioFormat&) const = default;

private:
    uint32_t m_dataOffset;
    uint32_t m_numFramesSys;
    uint32_t m_numFramesReal;
    int32_t m_sampleRate;
    uint8_t m_sampleSize;
    uint8_t m_numChannels;
    int32_t m_fileType;
    bool m_isBigEndian;
    bool m_isSplitStereo;
};

// Split-stereo naming.
std::optional<std::string> SvSplitCompanionPath(const std::string& path, bool& isLeftSide);
std::string SvLeftSplitPath(const std::string& path);
std::string SvRightSplitPath(const std::string& path);
std::string SvInsertBeforeExtension(const std::string& path, const std::string& text);
std::string SvNumberedSplitPath(const std::string& path, int number);
// [path], or [left, right] for a pair; nothing after a message.
std::optional<std::vector<std::string>> SvAudioPathArrayForPath(const std::string& path,
                                                                const SvAudioFormat* format = nullptr);
bool SvPathArrayIsNew(const std::vector<std::string>& paths, const std::vector<std::vector<std::string>>& list);
