#include "app/document/overview/overview_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/app/document/overview/overview_fixture.h"

namespace {

namespace fs = std::filesystem;
using overviewtest::expectedValues;
using overviewtest::OverviewTest;
using overviewtest::patternSamples;
using platform::carbon::ResourceFork;

std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(OverviewHeader, LayoutIsBigEndianAt48Bytes) {
    SvOverviewHeader header;
    header.modificationStamp = 0x01020304;
    header.audioLength = 0x1122334455667788;
    header.baseMagnification = 147;
    header.bufferLength = 300;
    header.validLength = -2;
    header.peakOffset = -1;
    header.peakValue = -32768;
    const std::vector<uint8_t> expected = {
        'P', 'e', 'k', '0', 1, 2, 3, 4, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0, 0, 0, 147,
        0, 0, 0, 0, 0, 0, 1, 44, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe,
        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x80, 0x00};
    const auto bytes = SvEncodeOverviewHeader(header);
    EXPECT_EQ(bytes, expected);
    const auto decoded = SvDecodeOverviewHeader(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->audioLength, header.audioLength);
    EXPECT_EQ(decoded->validLength, -2);
    EXPECT_EQ(decoded->peakValue, -32768);
    // Too short, or not our signature: refused.
    EXPECT_FALSE(SvDecodeOverviewHeader(std::span(bytes).first(47)));
    auto foreign = bytes;
    foreign[3] = '1';
    EXPECT_FALSE(SvDecodeOverviewHeader(foreign));
    // Values are 16-bit big-endian.
    const int16_t values[] = {-32768, 1, -2};
    EXPECT_EQ(SvEncodeOverviewValues(values, 3), (std::vector<uint8_t>{0x80, 0, 0, 1, 0xff, 0xfe}));
}

TEST(OverviewStoreBytes, RefusesDamagedAndForeignMaps) {
    EXPECT_FALSE(SvParseOverviewStore(std::vector<uint8_t>{}));
    EXPECT_FALSE(SvParseOverviewStore(std::vector<uint8_t>(300, 0xff)));
    ResourceFork foreign;
    const uint8_t data[] = {1, 2};
    ASSERT_TRUE(SvAddResource(foreign, data, 2, platform::carbon::fourCharCode("TEXT"), 128));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::carbon::succeeded(foreign.serialize(bytes)));
    EXPECT_FALSE(SvParseOverviewStore(bytes));
    // Cut short anywhere, a good map is refused, never half read.
    ResourceFork ours;
    ASSERT_TRUE(SvAddResource(ours, data, 2, kSvOverviewResourceType, kSvOverviewMonoId));
    ASSERT_TRUE(platform::carbon::succeeded(ours.serialize(bytes)));
    EXPECT_TRUE(SvParseOverviewStore(bytes));
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_FALSE(SvParseOverviewStore(std::span(bytes).first(cut))) << cut;
    EXPECT_FALSE(SvAddResource(ours, data, 0, kSvOverviewResourceType, kSvOverviewHeaderId));
}

class OverviewCacheTest : public OverviewTest {
protected:
    // A mono file read to the end and closed, so that its overview is stored.
    std::string storedMonoFile(const std::string& name, std::vector<int32_t>* samplesOut = nullptr) {
        const auto samples = patternSamples(147 * 30 + 20, 16);
        const std::string path = makeAudio(name, 44100, 1, 16, samples);
        SvAudioFile* file = open(path);
        EXPECT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(file->audioDisplay()), kSvReadDone);
        close(file);
        if (samplesOut != nullptr) *samplesOut = samples;
        return path;
    }
    fs::path cachePathOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return folder / "cache" / "senvola" / "overviews" /
               (std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino) + ".pek");
    }
    void rewriteStore(const std::string& path, const std::function<void(ResourceFork&)>& change) {
        auto fork = SvLoadOverviewStore(path);
        ASSERT_TRUE(fork);
        change(*fork);
        ASSERT_TRUE(SvSaveOverviewStore(path, *fork));
    }
    static void changeHeader(ResourceFork& fork, const std::function<void(SvOverviewHeader&)>& change) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::carbon::succeeded(fork.get(kSvOverviewResourceType, kSvOverviewHeaderId, bytes)));
        auto header = *SvDecodeOverviewHeader(bytes);
        change(header);
        bytes = SvEncodeOverviewHeader(header);
        SvAddResource(fork, bytes.data(), 48, kSvOverviewResourceType, kSvOverviewHeaderId);
    }
};

TEST_F(OverviewCacheTest, StoredInTheCacheFolderAndNeverBesideTheAudio) {
    std::vector<int32_t> samples;
    const std::string path = storedMonoFile("a.wav", &samples);
    const auto audioBytes = fileBytes(path);
    // The audio folder holds the audio file only, unchanged.
    std::vector<fs::path> audioFolder;
    for (const auto& entry : fs::directory_iterator(folder / "audio")) audioFolder.push_back(entry.path());
    EXPECT_EQ(audioFolder, std::vector<fs::path>{path});
    EXPECT_EQ(cacheFiles(), std::vector<fs::path>{cachePathOf(path)});

    // Opened again unchanged: the stored overview is complete, no read queued.
    SvAudioFile* file = open(path);
    const SvAudioDisplay& display = *file->audioDisplay();
    EXPECT_TRUE(display.audioDisplayIsValid());
    EXPECT_EQ(display.audioDisplayReader(), nullptr);
    EXPECT_EQ(SvAudioDisplayReaderScheduler::scheduler().queuedReaders(), 0u);
    auto expected = expectedValues(samples, 1, 0, 16);
    expected.push_back(0);
    EXPECT_EQ(values(display, 0), expected);
    // The stored peak covers the whole audio.
    EXPECT_EQ(display.rangePeak().rangeStart(), 0);
    EXPECT_EQ(display.rangePeak().rangeStop(), file->audioLength());
    EXPECT_LT(display.rangePeak().peakValue(), -30000);
    EXPECT_EQ(fileBytes(path), audioBytes);
}

TEST_F(OverviewCacheTest, StaleOrDamagedEntriesAreRebuiltNeverTrusted) {
    struct Case {
        const char* what;
        std::function<void(ResourceFork&)> change;
    };
    const Case cases[] = {
        {"stamp", [](ResourceFork& f) { changeHeader(f, [](auto& h) { h.modificationStamp += 1; }); }},
        {"length", [](ResourceFork& f) { changeHeader(f, [](auto& h) { h.audioLength += 1; }); }},
        {"buffer length", [](ResourceFork& f) { changeHeader(f, [](auto& h) { h.bufferLength += 1; }); }},
        {"valid above buffer",
         [](ResourceFork& f) { changeHeader(f, [](auto& h) { h.validLength = h.bufferLength + 1; }); }},
        {"negative valid", [](ResourceFork& f) { changeHeader(f, [](auto& h) { h.validLength = -5; }); }},
        {"magnification", [](ResourceFork& f) { changeHeader(f, [](auto& h) { h.baseMagnification = 146; }); }},
        {"peak value", [](ResourceFork& f) { changeHeader(f, [](auto& h) { h.peakValue = -40000; }); }},
        {"short values",
         [](ResourceFork& f) {
             std::vector<uint8_t> v;
             (void)f.get(kSvOverviewResourceType, kSvOverviewMonoId, v);
             v.resize(v.size() - 2);
             SvAddResource(f, v.data(), static_cast<int64_t>(v.size()), kSvOverviewResourceType, kSvOverviewMonoId);
         }},
        {"no values", [](ResourceFork& f) { SvRemoveResource(f, kSvOverviewResourceType, kSvOverviewMonoId); }},
        {"short header",
         [](ResourceFork& f) {
             const uint8_t few[40] = {'P', 'e', 'k', '0'};
             SvAddResource(f, few, 40, kSvOverviewResourceType, kSvOverviewHeaderId);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = storedMonoFile(std::string("s-") + c.what + ".wav");
        rewriteStore(path, c.change);
        SvAudioFile* file = open(path);
        EXPECT_EQ(file->audioDisplay()->validBlocks(), 0);
        EXPECT_NE(file->audioDisplay()->audioDisplayReader(), nullptr);  // built again
        close(file);
    }
    // A cache file that is no resource map at all.
    const std::string path = storedMonoFile("garbage.wav");
    std::ofstream(cachePathOf(path), std::ios::binary | std::ios::trunc) << "not a resource map";
    SvAudioFile* file = open(path);
    EXPECT_EQ(file->audioDisplay()->validBlocks(), 0);
}

TEST_F(OverviewCacheTest, ChangedFileIsScannedFromTheStart) {
    const std::string path = storedMonoFile("changed.wav");
    const auto later = fs::last_write_time(path) + std::chrono::seconds(10);
    fs::last_write_time(path, later);
    SvAudioFile* file = open(path);
    EXPECT_EQ(file->audioDisplay()->validBlocks(), 0);
    EXPECT_NE(file->audioDisplay()->audioDisplayReader(), nullptr);
}

TEST_F(OverviewCacheTest, PartlyStoredOverviewIsContinued) {
    std::vector<int32_t> samples;
    const std::string path = storedMonoFile("part.wav", &samples);
    rewriteStore(path, [](ResourceFork& f) {
        changeHeader(f, [](auto& h) { h.validLength = 5; });
        // Mark a stored value, to tell what was read again.
        std::vector<uint8_t> v;
        (void)f.get(kSvOverviewResourceType, kSvOverviewMonoId, v);
        v[0] = 0xff;
        v[1] = 0xff;
        SvAddResource(f, v.data(), static_cast<int64_t>(v.size()), kSvOverviewResourceType, kSvOverviewMonoId);
    });
    SvAudioFile* file = open(path);
    SvAudioDisplay& display = *file->audioDisplay();
    EXPECT_EQ(display.validBlocks(), 5);
    ASSERT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(&display), kSvReadDone);
    auto expected = expectedValues(samples, 1, 0, 16);
    expected.push_back(0);
    expected[0] = -1;  // kept from the store: only blocks 5 on were read
    EXPECT_EQ(values(display, 0), expected);
}

TEST_F(OverviewCacheTest, InterleavedLayoutReplacesAStaleMonoResource) {
    const auto samples = patternSamples(147 * 6 * 2, 16);
    const std::string path = makeAudio("st.wav", 44100, 2, 16, samples);
    ResourceFork stale;
    const uint8_t old[4] = {0, 1, 0, 2};
    ASSERT_TRUE(SvAddResource(stale, old, 4, kSvOverviewResourceType, kSvOverviewMonoId));
    ASSERT_TRUE(SvSaveOverviewStore(path, stale));
    SvAudioFile* file = open(path);
    ASSERT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(file->audioDisplay()), kSvReadDone);
    close(file);
    const auto stored = SvLoadOverviewStore(path);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ids(kSvOverviewResourceType), (std::vector<int16_t>{999, 1001, 1002}));
    file = open(path);
    EXPECT_TRUE(file->audioDisplay()->audioDisplayIsValid());
    auto right = expectedValues(samples, 2, 1, 16);
    right.resize(8, 0);  // 6 blocks of audio, 2 of silence past it
    EXPECT_EQ(values(*file->audioDisplay(), 1), right);
}

TEST_F(OverviewCacheTest, SplitPairsStoreOneChannelPerFileAndMustAgree) {
    const auto leftSamples = patternSamples(147 * 8, 16, 1);
    const auto rightSamples = patternSamples(147 * 8, 16, 2);
    const std::string left = makeAudio("Vox.L.aif", 44100, 1, 16, leftSamples);
    const std::string right = makeAudio("Vox.R.aif", 44100, 1, 16, rightSamples);
    SvAudioFile* file = open(left);
    ASSERT_EQ(file->audioFileMode(), 3);
    ASSERT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(file->audioDisplay()), kSvReadDone);
    close(file);
    EXPECT_EQ(cacheFiles().size(), 2u);
    // Both headers carry the left file's stamp.
    for (const std::string& side : {left, right}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::carbon::succeeded(
            SvLoadOverviewStore(side)->get(kSvOverviewResourceType, kSvOverviewHeaderId, bytes)));
        struct stat info {};
        ::stat(left.c_str(), &info);
        EXPECT_EQ(SvDecodeOverviewHeader(bytes)->modificationStamp,
                  static_cast<uint32_t>(info.st_mtim.tv_sec + 2082844800));
    }
    file = open(right);
    ASSERT_TRUE(file->audioDisplay()->audioDisplayIsValid());
    auto expectedRight = expectedValues(rightSamples, 1, 0, 16);
    expectedRight.resize(10, 0);  // 8 blocks of audio, 2 of silence past it
    EXPECT_EQ(values(*file->audioDisplay(), 1), expectedRight);
    close(file);
    // The halves disagree: neither is used.
    rewriteStore(right, [](ResourceFork& f) { changeHeader(f, [](auto& h) { h.validLength = 3; }); });
    file = open(left);
    EXPECT_EQ(file->audioDisplay()->validBlocks(), 0);
}

TEST_F(OverviewCacheTest, LookingUpCreatesNoCacheFolder) {
    const std::string path = makeAudio("look.wav", 44100, 1, 16, std::vector<int32_t>(1000, 3));
    open(path);
    EXPECT_FALSE(fs::exists(folder / "cache" / "senvola"));
    const auto cachePath = SvOverviewCachePath(path, false);
    ASSERT_TRUE(cachePath);
    EXPECT_EQ(*cachePath, cachePathOf(path));
    EXPECT_FALSE(SvOverviewCachePath((folder / "audio" / "missing.wav").string(), false));
}

}  // namespace
