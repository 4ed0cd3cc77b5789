#pragma once
// The engine's disk-file functions as the audio files use them: the format
// query and the life of one engine disk file. The application installs the
// engine-backed form; tests install a fake.

#include <cstdint>
#include <optional>
#include <string>

struct SvEngineDiskFile;  // the engine's object behind a disk-file handle

struct SvEngineFileFormat {
    uint32_t dataOffset = 0;
    uint32_t numFramesReal = 0;
    uint32_t numFramesSys = 0;  // at the engine's rate
    int32_t sampleRate = 0;
    int16_t sampleSize = 0;  // bytes
    int16_t numChannels = 0;
    int32_t fileType = 0;  // 0 AIFF, 1 WAVE, 2 SDII, 3 AIFC, 4 CAF
    bool isLittleEndian = false;
    bool shorterThanHeader = false;  // the file ends before its sound chunk does
};

class SvDiskFileEngine {
public:
    virtual ~SvDiskFileEngine() = default;
    virtual std::optional<SvEngineFileFormat> getFileFormat(const std::string& path) = 0;
    virtual SvEngineDiskFile* newDiskFile(const std::string& path) = 0;
    virtual bool diskFileIsValid(SvEngineDiskFile* file) = 0;
    virtual bool openDiskFile(SvEngineDiskFile* file) = 0;
    virtual void closeDiskFile(SvEngineDiskFile* file) = 0;
    virtual void deleteDiskFile(SvEngineDiskFile* file) = 0;
    virtual void setRightSplitFile(SvEngineDiskFile* left, SvEngineDiskFile* right) = 0;
};

// The process-wide engine of the audio files; until one is installed every
// query fails, so no file opens. Null uninstalls.
SvDiskFileEngine* SvCurrentDiskFileEngine();
void SvSetDiskFileEngine(SvDiskFileEngine* engine);
