// Import by conversion: the input is any file handed to the audio chooser.
// It is sniffed (can its sound be converted, how large would the result be,
// does it start with ID3 tags) and converted into an AIFF file, which is
// cancelled after a bounded number of progress steps or of bytes written, so
// that a small input cannot make endless sound. A completed conversion is a well-formed 16-bit
// stereo 44100 Hz AIFF file; no conversion leaves a file behind.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/document/files/conversion_filter.h"
#include "app/document/files/import_conversion.h"
#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxInputBytes = 1 << 20;
constexpr int kMaxProgressSteps = 400;
constexpr uintmax_t kMaxOutputBytes = 16u << 20;

class BoundedProgress : public SvConversionProgress {
public:
    explicit BoundedProgress(fs::path outputFolder) : outputFolder_(std::move(outputFolder)) {}

    bool doBatchElementBit_one(double percent) override {
        fuzz::Require(percent >= 0.0 && percent <= 100.0 && percent >= last_, "progress grows from 0 to 100");
        last_ = percent;
        return ++steps_ < kMaxProgressSteps && OutputBytes() < kMaxOutputBytes;
    }

private:
    uintmax_t OutputBytes() const {
        uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(outputFolder_)) bytes += entry.file_size();
        return bytes;
    }

    fs::path outputFolder_;
    double last_ = 0.0;
    int steps_ = 0;
};

uint32_t Big32(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

void CheckAiff(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    fuzz::Require(bytes.size() >= 54 && bytes.compare(0, 4, "FORM") == 0 && bytes.compare(8, 8, "AIFFCOMM") == 0,
                  "the output is an AIFF file");
    const uint32_t frames = Big32(bytes, 22);
    fuzz::Require(bytes[20] == 0 && bytes[21] == 2 && bytes[26] == 0 && bytes[27] == 16, "16-bit stereo");
    fuzz::Require(Big32(bytes, 4) + 8 == bytes.size() && 54 + uint64_t(frames) * 4 == bytes.size(),
                  "the sizes match the samples written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInputBytes) return 0;
    const fs::path source = fuzz::ScratchDir() / "take";
    fuzz::WriteFile(source, fuzz::AsText(data, size));
    const fs::path outputFolder = fuzz::ScratchDir() / "converted";
    fs::create_directories(outputFolder);

    SvCanImportWithQuickTime(source.string());
    fuzz::Require(SvConvertedSizeEstimate(source.string()) >= -1, "an estimate or -1");
    int64_t offset = 0;
    const auto spec = SvFSSpecFromPath(source.string());
    fuzz::Require(spec.has_value(), "the scratch file has a spec");
    for (int tags = 0; tags < 64 && SvSkipId3Tag(*spec, &offset); ++tags)
        fuzz::Require(offset > 0 && offset < static_cast<int64_t>(size), "a tag is skipped to a byte of the file");

    BoundedProgress progress(outputFolder);
    int status = 0;
    const fs::path destination = outputFolder / "take.aiff";
    const std::string converted = SvFile_ConvertToAudioFile(source.string(), destination.string(), &progress, &status);
    fuzz::Require(status == kSvConvStatus_Done || status == kSvConvStatus_Cancelled || status == kSvConvStatus_Failed,
                  "one of the batch statuses");
    if (status == kSvConvStatus_Done) {
        fuzz::Require(converted == destination.string(), "the destination is answered");
        CheckAiff(destination);
        fs::remove(destination);
    } else {
        fuzz::Require(converted.empty(), "nothing is answered for a failure");
    }
    fuzz::Require(fs::is_empty(outputFolder), "no file is left behind");
    return 0;
}
