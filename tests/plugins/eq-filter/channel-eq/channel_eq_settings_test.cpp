// The channel EQs' setting records: the written layout byte for byte, the
// exchange between the eight-band, four-band and linear-phase faces, the
// three-band predecessor's records, and damaged records refused without
// touching a controller.

#include <cstring>

#include "plugin-framework/setting_data.h"
#include "tests/plugins/eq-filter/channel-eq/channel_eq_test_support.h"

namespace {

using namespace channel_eq_test;
constexpr long kEq = CMultiBandEQShell::kPlugInId;
constexpr long kLinear = CLinearPhaseMultiBandEQShell::kPlugInId;
constexpr long kKeepCoupling = 0x2;

using Bytes = std::vector<unsigned char>;

template <typename T>
T At(const Bytes& b, size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

template <typename T>
void Put(Bytes& b, size_t offset, T v) {
    std::memcpy(b.data() + offset, &v, sizeof v);
}

uint32_t Tag(const char* t) { return MakeFourCharCode(t[0], t[1], t[2], t[3]); }

Bytes Export(CPlugInShell& shell) {
    Bytes b(static_cast<size_t>(shell.ExportSetting(nullptr)));
    shell.ExportSetting(b.data());
    return b;
}

// A record as the framework lays it out, with `count` values and an
// optional origin chunk.
Bytes Record(long id, long count, const std::vector<std::pair<long, float>>& values, const char* origin) {
    const size_t size = 24 + 4 * static_cast<size_t>(count) + (origin ? 8 : 0);
    Bytes b(size, 0);
    Put<uint32_t>(b, 0, static_cast<uint32_t>(size));
    Put<uint16_t>(b, 4, 1);
    Put<int32_t>(b, 8, static_cast<int32_t>(count));
    Put<uint32_t>(b, 12, Tag("BRST"));
    Put<uint32_t>(b, 16, Tag("PPST"));
    Put<int32_t>(b, 20, static_cast<int32_t>(id));
    for (const auto& [i, v] : values) Put<float>(b, 24 + 4 * static_cast<size_t>(i), v);
    if (origin) {
        Put<uint32_t>(b, size - 8, Tag(origin));
        Put<uint32_t>(b, size - 4, 8);
    }
    return b;
}

std::vector<float> Values(CPlugInShell& shell) {
    std::vector<float> v;
    for (long i = 1; i < 58; ++i) v.push_back(shell.GetController(i) ? shell.GetController(i)->GetValue() : -999.0f);
    return v;
}

class ChannelEqSettingsTest : public ChannelEqFixture {};

TEST_F(ChannelEqSettingsTest, WrittenLayout) {
    for (const auto& [id, variant, origin] : {std::tuple{kEq, 0, "Tn8x"}, std::tuple{kEq, 1, "Qv4x"},
                                              std::tuple{kLinear, 0, "Tn8x"}}) {
        SCOPED_TRACE(origin);
        auto shell = Start(id, variant);
        ASSERT_NE(shell, nullptr);
        Set(*shell, 14, 800.0f);
        const Bytes b = Export(*shell);
        ASSERT_EQ(b.size(), 212u);
        EXPECT_EQ(At<uint32_t>(b, 0), 212u);
        EXPECT_EQ(At<uint16_t>(b, 4), 1);
        EXPECT_EQ(b[6], 0);
        EXPECT_EQ(b[7], 0);
        EXPECT_EQ(At<int32_t>(b, 8), 45);
        EXPECT_EQ(At<uint32_t>(b, 12), Tag("BRST"));
        EXPECT_EQ(At<uint32_t>(b, 16), Tag("PPST"));
        EXPECT_EQ(At<int32_t>(b, 20), id);
        EXPECT_EQ(At<float>(b, 24), 0.0f);
        for (long i = 1; i < 45; ++i) {
            const CCTRLController* c = shell->GetController(i);
            EXPECT_EQ(At<float>(b, 24 + 4 * static_cast<size_t>(i)), c ? Value(*shell, i) : 0.0f) << i;
        }
        EXPECT_EQ(At<uint32_t>(b, 204), Tag(origin));
        EXPECT_EQ(At<uint32_t>(b, 208), 8u);
    }
}

TEST_F(ChannelEqSettingsTest, EightBandAndLinearPhaseExchangeBothWays) {
    auto eq = Start(kEq);
    auto linear = Start(kLinear);
    ASSERT_TRUE(eq && linear);
    Set(*eq, 1, 1.0f);
    Set(*eq, 3, 6.0f);
    Set(*eq, 10, 150.0f);
    Set(*eq, 11, -4.5f);
    Set(*eq, 29, 1.0f);
    Set(*eq, 33, 3.0f);
    const Bytes fromEq = Export(*eq);
    EXPECT_TRUE(linear->AcceptsSetting(fromEq.data(), static_cast<long>(fromEq.size())));
    ASSERT_TRUE(linear->ImportSetting(fromEq.data(), static_cast<long>(fromEq.size()), 0));
    for (long i = 1; i < 45; ++i) {
        if (!eq->GetController(i)) continue;
        EXPECT_NEAR(Value(*linear, i), Value(*eq, i), std::fabs(Value(*eq, i)) * 0.003f + 0.051f) << i;
    }

    Set(*linear, 19, 2.5f);
    auto back = Start(kEq);
    ASSERT_NE(back, nullptr);
    const Bytes fromLinear = Export(*linear);
    ASSERT_TRUE(back->ImportSetting(fromLinear.data(), static_cast<long>(fromLinear.size()), 0));
    EXPECT_NEAR(Value(*back, 19), 2.5f, 1e-6f);
    EXPECT_EQ(Value(*back, 3), 6.0f);
    // Written again by the eight-band face, the record is the same bytes.
    Bytes again = Export(*back);
    Bytes original = Export(*linear);
    Put<int32_t>(original, 20, kEq);
    ASSERT_EQ(again.size(), original.size());
    EXPECT_TRUE(std::equal(again.begin() + 24, again.end(), original.begin() + 24));
}

TEST_F(ChannelEqSettingsTest, FourBandRecordsInTheEightBandEqAndBack) {
    auto four = Start(kEq, 1);
    ASSERT_NE(four, nullptr);
    Set(*four, 14, 300.0f);
    const Bytes fromFour = Export(*four);
    auto eight = Start(kEq, 0);
    ASSERT_NE(eight, nullptr);
    Set(*eight, 1, 1.0f);
    Set(*eight, 9, 1.0f);
    ASSERT_TRUE(eight->ImportSetting(fromFour.data(), static_cast<long>(fromFour.size()), 0));
    for (long off : {1, 9, 21, 29}) EXPECT_EQ(Value(*eight, off), 0.0f) << off;
    EXPECT_NEAR(Value(*eight, 14), Value(*four, 14), 1.0f);

    // The four-band face takes no eight-band or linear-phase record.
    const Bytes fromEight = Export(*eight);
    const auto before = Values(*four);
    EXPECT_FALSE(four->ImportSetting(fromEight.data(), static_cast<long>(fromEight.size()), 0));
    EXPECT_EQ(Values(*four), before);
}

TEST_F(ChannelEqSettingsTest, PredecessorRecordsMoveTheirPeak) {
    struct Case { float peakHz; long landsAt; };
    for (const Case c : {Case{500.0f, 14}, Case{650.0f, 18}}) {
        SCOPED_TRACE(c.peakHz);
        auto four = Start(kEq, 1);
        ASSERT_NE(four, nullptr);
        const Bytes old = Record(kEq, 45, {{5, 1}, {6, 120}, {7, 3}, {9, 1}, {10, c.peakHz}, {11, -6}, {25, 1},
                                           {26, 9000}, {27, 2}}, nullptr);
        ASSERT_TRUE(four->ImportSetting(old.data(), static_cast<long>(old.size()), 0));
        EXPECT_NEAR(Value(*four, 6), 120.0f, 1.0f);
        EXPECT_EQ(Value(*four, 7), 3.0f);
        EXPECT_NEAR(Value(*four, 26), 9000.0f, 60.0f);
        EXPECT_EQ(Value(*four, 27), 2.0f);
        EXPECT_NEAR(Value(*four, c.landsAt), c.peakHz, c.peakHz * 0.01f);
        EXPECT_EQ(Value(*four, c.landsAt + 1), -6.0f);
        const long other = c.landsAt == 14 ? 18 : 14;
        EXPECT_EQ(Value(*four, other + 1), 0.0f);
    }
}

// A record read into the linear-phase face designs its filter once, after
// the last value: it sounds exactly as the same values set one by one.
TEST_F(ChannelEqSettingsTest, LinearPhaseRecordSoundsAsItsValuesSetOneByOne) {
    using B = CChannelEQShellBasis;
    const std::vector<std::pair<long, float>> changes = {
        {B::kLowCutOn, 1.0f},        {B::kLowCutFrequency, 80.0f}, {B::kPeak1On, 1.0f},
        {B::kPeak1Frequency, 900.0f}, {B::kPeak1Gain, 9.0f},        {B::kHighShelfOn, 1.0f},
        {B::kHighShelfGain, -6.0f}};
    auto read = Start(kLinear);
    auto set = Start(kLinear);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(set, nullptr);
    Bytes record = Export(*read);
    for (const auto& [index, value] : changes) Put<float>(record, 24 + 4 * static_cast<size_t>(index), value);
    ASSERT_TRUE(read->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    for (const auto& [index, value] : changes) ASSERT_TRUE(set->SetParameter(index, value));
    set->FlushParameterChanges();
    EXPECT_EQ(Export(*read), Export(*set));

    std::vector<float> impulse(8192, 0.0f);
    impulse[3] = 1.0f;
    read->Reset();
    set->Reset();
    const Signal a = Process(*read, {impulse, impulse});
    const Signal b = Process(*set, {impulse, impulse});
    EXPECT_EQ(a, b);
    // The response is the new one: the peak and shelf change the impulse.
    double energy = 0.0;
    for (float x : a[0]) energy += double(x) * x;
    EXPECT_GT(std::fabs(energy - 1.0), 0.01);
}

TEST_F(ChannelEqSettingsTest, DamagedAndForeignRecordsChangeNothing) {
    auto four = Start(kEq, 1);
    ASSERT_NE(four, nullptr);
    Set(*four, 7, 5.0f);
    const auto before = Values(*four);
    const Bytes withBands = Record(kEq, 45, {{1, 1}, {10, 400}}, nullptr);
    EXPECT_FALSE(four->ImportSetting(withBands.data(), static_cast<long>(withBands.size()), 0));
    EXPECT_STREQ(four->GetLastSettingError(), "Invalid Qv1-3 setting");
    // A fixed value far from the face's own.
    const Bytes mismatch = Record(kEq, 45, {{5, 1}, {8, 0.3f}}, "Qv4x");
    EXPECT_FALSE(four->ImportSetting(mismatch.data(), static_cast<long>(mismatch.size()), 0));
    EXPECT_STREQ(four->GetLastSettingError(), "value mismatch");
    EXPECT_EQ(Values(*four), before);

    auto eq = Start(kEq);
    ASSERT_NE(eq, nullptr);
    Set(*eq, 11, 4.0f);
    const auto eqBefore = Values(*eq);
    Bytes good = Export(*eq);
    struct Damage { const char* what; size_t offset; uint32_t value; };
    for (const Damage d : {Damage{"version", 4, 2}, Damage{"tag", 16, Tag("XXXX")}, Damage{"id", 20, 154}}) {
        SCOPED_TRACE(d.what);
        Bytes bad = good;
        if (d.offset == 4) Put<uint16_t>(bad, 4, static_cast<uint16_t>(d.value));
        else Put<uint32_t>(bad, d.offset, d.value);
        EXPECT_FALSE(eq->ImportSetting(bad.data(), static_cast<long>(bad.size()), 0));
    }
    // Cut short: the framework refuses a record shorter than it says.
    EXPECT_FALSE(eq->ImportSetting(good.data(), 100, 0));
    EXPECT_EQ(Values(*eq), eqBefore);
    // A count beyond the bytes reads only the values that are there.
    Put<int32_t>(good, 8, 100000);
    EXPECT_TRUE(eq->SetSetting(good.data(), static_cast<long>(good.size()), 0));
    EXPECT_EQ(Value(*eq, 11), 4.0f);
}

TEST_F(ChannelEqSettingsTest, ShortRecordsResetTheRestAndCouplingCanBeKept) {
    auto eq = Start(kEq);
    ASSERT_NE(eq, nullptr);
    Set(*eq, 27, 7.0f);
    Set(*eq, 33, -3.0f);
    const Bytes shortRecord = Record(kEq, 12, {{10, 300}, {11, 2}}, "Tn8x");
    ASSERT_TRUE(eq->ImportSetting(shortRecord.data(), static_cast<long>(shortRecord.size()), 0));
    EXPECT_EQ(Value(*eq, 11), 2.0f);
    EXPECT_EQ(Value(*eq, 27), 0.0f);
    EXPECT_EQ(Value(*eq, 33), 0.0f);

    Set(*eq, 42, 1.0f);
    Set(*eq, 43, 2.0f);
    const Bytes other = Record(kEq, 45, {{5, 1}, {42, 0}, {43, 0.5f}}, "Tn8x");
    ASSERT_TRUE(eq->ImportSetting(other.data(), static_cast<long>(other.size()), kKeepCoupling));
    EXPECT_EQ(Value(*eq, 42), 1.0f);
    EXPECT_EQ(Value(*eq, 43), 2.0f);
    ASSERT_TRUE(eq->ImportSetting(other.data(), static_cast<long>(other.size()), 0));
    EXPECT_EQ(Value(*eq, 42), 0.0f);
    EXPECT_EQ(Value(*eq, 43), 0.5f);
}

}  // namespace
