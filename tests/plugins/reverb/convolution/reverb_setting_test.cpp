#include "plugins/reverb/convolution/reverb_setting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

template <typename T>
T At(const std::vector<uint8_t>& bytes, long offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

template <typename T>
void Poke(std::vector<uint8_t>& bytes, long offset, T v) {
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

SReverbSetting Sample() {
    SReverbSetting s;
    s.subId = 0x85;  // only the low seven bits are kept
    s.source = 0;
    s.seed = 12345;
    s.volume = 3;
    s.folder = 77;
    const char name[] = "Hall.wav";
    s.pascalName[0] = sizeof name - 1;
    std::memcpy(s.pascalName.data() + 1, name, sizeof name - 1);
    s.path = "/home/user/.local/share/Impulse Responses/Hall.wav";
    for (long k = 1; k < kFirstBlockEnd; ++k) {
        s.values[k] = 0.5f * k;
        s.stored[k] = -0.25f * k;
    }
    for (long k = kSecondBlockStart; k < kSecondBlockEnd; ++k) {
        s.values[k] = 100.0f + k;
        s.stored[k] = -100.0f - k;
    }
    return s;
}

std::vector<uint8_t> Written(const SReverbSetting& s) {
    std::vector<uint8_t> bytes(kReverbSettingSize, 0xEE);
    WriteReverbSetting(s, bytes.data());
    return bytes;
}

TEST(ReverbSetting, BytesFollowTheLayout) {
    const auto bytes = Written(Sample());
    EXPECT_EQ(At<int32_t>(bytes, 0), 2000);
    EXPECT_EQ(At<int16_t>(bytes, 4), 3);
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(bytes[7], 0x05);
    EXPECT_EQ(At<int32_t>(bytes, 8), 85);
    EXPECT_EQ(At<uint32_t>(bytes, 12), 0x42525354u);  // 'BRST'
    EXPECT_EQ(At<uint32_t>(bytes, 16), 0x50505354u);
    EXPECT_EQ(At<int32_t>(bytes, 20), 231);
    EXPECT_EQ(At<int16_t>(bytes, 24), 3);
    EXPECT_EQ(At<int32_t>(bytes, 26), 77);
    EXPECT_EQ(bytes[30], 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 31, 8), "Hall.wav");
    EXPECT_EQ(At<int16_t>(bytes, 94), 0);
    EXPECT_EQ(At<int32_t>(bytes, 96), 0);
    EXPECT_EQ(At<float>(bytes, 100), 0.0f);
    EXPECT_EQ(At<float>(bytes, 104), 0.5f);                 // parameter 1
    EXPECT_EQ(At<float>(bytes, 320), 0.5f * 55);            // parameter 55
    EXPECT_EQ(At<int32_t>(bytes, 324), 12345);
    EXPECT_EQ(At<int32_t>(bytes, 328), 0);
    EXPECT_EQ(At<float>(bytes, 332), -0.25f);               // stored parameter 1
    EXPECT_EQ(At<float>(bytes, 548), -0.25f * 55);
    for (long i = 552; i < 1576; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()) + 1576, Sample().path.c_str());
    EXPECT_EQ(bytes[1831], 0);
    EXPECT_EQ(At<float>(bytes, 1832), 163.0f);              // parameter 63
    EXPECT_EQ(At<float>(bytes, 1912), 183.0f);              // parameter 83
    EXPECT_EQ(At<float>(bytes, 1916), -163.0f);             // stored parameter 63
    EXPECT_EQ(At<float>(bytes, 1996), -183.0f);

    // No file: the record's volume is -32767 (0x8001) and no path is kept.
    SReverbSetting none = Sample();
    none.volume = kNoVolume;
    const auto empty = Written(none);
    EXPECT_EQ(At<uint16_t>(empty, 24), 0x8001);
    EXPECT_EQ(empty[1576], 0);
}

TEST(ReverbSetting, RoundTripsInEitherByteOrder) {
    const SReverbSetting s = Sample();
    auto bytes = Written(s);
    for (bool foreign : {false, true}) {
        if (foreign) {
            // The other machine's order: every 16- and 32-bit field swapped.
            const auto swap32 = [&](long o) { std::reverse(bytes.begin() + o, bytes.begin() + o + 4); };
            for (long o : {0L, 8L, 16L, 20L, 26L}) swap32(o);
            std::reverse(bytes.begin() + 4, bytes.begin() + 6);
            std::reverse(bytes.begin() + 24, bytes.begin() + 26);
            for (long o = 96; o < 552; o += 4) swap32(o);
            for (long o = 1832; o < 2000; o += 4) swap32(o);
        }
        const auto read = ReadReverbSetting(bytes.data(), long(bytes.size()));
        ASSERT_TRUE(read) << foreign;
        EXPECT_EQ(read->version, 3);
        EXPECT_EQ(read->valueCount, 85);
        EXPECT_EQ(read->volume, s.volume);
        EXPECT_EQ(read->folder, s.folder);
        EXPECT_EQ(read->FileName(), "Hall.wav");
        EXPECT_EQ(read->source, 0);
        EXPECT_EQ(read->seed, 12345);
        EXPECT_EQ(read->values, s.values);
        EXPECT_EQ(read->stored, s.stored);
        EXPECT_EQ(read->path, s.path);
    }
}

TEST(ReverbSetting, OlderVersions) {
    struct Case { int16_t version; int32_t count; long size; bool secondBlock; float preDelay, start; } cases[] = {
        {1, 85, 2000, false, 0.0f, -30.0f},  // a negative pre-delay was the start position
        {0, 85, 552, false, 0.0f, -30.0f},
        {2, 85, 1832, false, -30.0f, 49.0f * 0.5f},
        {3, 40, 2000, true, -30.0f, 0.0f},  // parameters 40..55 absent
    };
    for (const auto& c : cases) {
        SReverbSetting s = Sample();
        s.values[3] = -30.0f;
        auto bytes = Written(s);
        Poke<int16_t>(bytes, 4, c.version);
        Poke<int32_t>(bytes, 8, c.count);
        Poke<int32_t>(bytes, 0, int32_t(c.size));
        const auto read = ReadReverbSetting(bytes.data(), c.size);
        ASSERT_TRUE(read) << c.version;
        EXPECT_EQ(read->HasSecondBlock(), c.secondBlock) << c.version;
        EXPECT_EQ(read->values[3], c.preDelay) << c.version;
        EXPECT_EQ(read->values[49], c.start) << c.version;
        EXPECT_EQ(read->PresentValues(), std::min<long>(c.count, 56)) << c.version;
        if (!c.secondBlock) EXPECT_EQ(read->values[63], 0.0f) << c.version;
        EXPECT_EQ(read->stored[1], c.version == 0 ? 0.0f : -0.25f) << c.version;
    }
}

TEST(ReverbSetting, ShortOrForeignRecordsAreRefusedWithoutReadingPastThem) {
    const auto bytes = Written(Sample());
    // Each cut copied into a buffer of exactly its size, so that a read past
    // it is caught by the address sanitizer.
    struct Cut { long size; bool accepted; } cuts[] = {{0, false}, {23, false}, {100, false}, {551, false},
                                                        {1999, false}, {2000, true}};
    for (const auto& c : cuts) {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[std::max(1L, c.size)]);
        std::memcpy(exact.get(), bytes.data(), c.size);
        EXPECT_EQ(ReadReverbSetting(exact.get(), c.size).has_value(), c.accepted) << c.size;
    }
    // A version-2 record of 1832 bytes holds everything but the second block.
    auto two = bytes;
    Poke<int16_t>(two, 4, 2);
    EXPECT_TRUE(ReadReverbSetting(two.data(), 1832));
    // A length field shorter than the bytes given limits the read.
    auto claimed = bytes;
    Poke<int32_t>(claimed, 0, 100);
    EXPECT_FALSE(ReadReverbSetting(claimed.data(), 2000));

    auto other = bytes;
    Poke<int32_t>(other, 20, 230);
    EXPECT_FALSE(ReadReverbSetting(other.data(), 2000));
    other = bytes;
    other[16] = 'X';
    EXPECT_FALSE(ReadReverbSetting(other.data(), 2000));
    EXPECT_FALSE(ReadReverbSetting(nullptr, 2000));
}

TEST(ReverbSetting, PathsThatDoNotFitAreLeftOut) {
    SReverbSetting s = Sample();
    s.path = "/" + std::string(300, 'a');
    auto bytes = Written(s);
    EXPECT_EQ(bytes[1576], 0);
    // A stored path without its terminator is not taken.
    std::memset(bytes.data() + 1576, 'b', 256);
    const auto read = ReadReverbSetting(bytes.data(), long(bytes.size()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->path.empty());
}

}  // namespace
