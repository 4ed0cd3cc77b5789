#include "app/document/files/engine_disk_files.h"

#include "app/document/files/disk_file_engine.h"
#include "engine/engine_interface.h"

namespace {

SDiskFile* engineFile(SvEngineDiskFile* file) { return reinterpret_cast<SDiskFile*>(file); }

class EngineDiskFiles final : public SvDiskFileEngine {
public:
    std::optional<SvEngineFileFormat> getFileFormat(const std::string& path) override {
        SKestinFileFormat read{};
        if (path.empty() || !KestinGetFileFormat(path, &read)) return std::nullopt;
        SvEngineFileFormat format;
        format.dataOffset = static_cast<uint32_t>(read.dataOffset);
        format.numFramesReal = static_cast<uint32_t>(read.framesStored);
        format.numFramesSys = static_cast<uint32_t>(read.framesAtEngineRate);
        // The rate the file states: a rate the engine does not know must
        // reach the acceptance test as it is.
        format.sampleRate = read.storedRate;
        format.sampleSize = read.bytesPerSample;
        format.numChannels = read.channels;
        format.fileType = read.fileType;
        format.isLittleEndian = read.littleEndian != 0;
        format.shorterThanHeader = read.shorterThanHeader != 0;
        return format;
    }
    SvEngineDiskFile* newDiskFile(const std::string& path) override {
        return reinterpret_cast<SvEngineDiskFile*>(KestinNewDiskFile(path));
    }
    bool diskFileIsValid(SvEngineDiskFile* file) override { return KestinDiskFileIsValid(engineFile(file)); }
    bool openDiskFile(SvEngineDiskFile* file) override { return KestinOpenDiskFile(engineFile(file), false); }
    void closeDiskFile(SvEngineDiskFile* file) override { KestinCloseDiskFile(engineFile(file)); }
    void deleteDiskFile(SvEngineDiskFile* file) override { KestinDeleteDiskFile(engineFile(file)); }
    void setRightSplitFile(SvEngineDiskFile* left, SvEngineDiskFile* right) override {
        SDiskFile* rightFile = engineFile(right);
        KestinSetRightSplitFile(engineFile(left), &rightFile);
    }
};

}  // namespace

SvDiskFileEngine& SvEngineDiskFiles() {
    static EngineDiskFiles* files = new EngineDiskFiles();
    return *files;
}

void SvInstallEngineDiskFiles() { SvSetDiskFileEngine(&SvEngineDiskFiles()); }
