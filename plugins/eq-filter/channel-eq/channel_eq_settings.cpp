// The channel EQs' setting record: the framework's header and values plus
// one empty chunk that names the face that wrote it. The eight-band and
// linear-phase EQs read each other's records and the four-band one's; the
// four-band EQ reads only its own and those of the three-band EQ it
// replaced. Records come from documents and setting files: every count is
// held to the bytes given, and a record is checked in full before the first
// controller changes.

#include <algorithm>
#include <cstring>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugin-framework/setting_data.h"
#include "plugins/eq-filter/channel-eq/channel_eq_shell_basis.h"

namespace {

using Shell = CChannelEQShellBasis;

constexpr uint32_t kEightBandOrigin = MakeFourCharCode('T', 'n', '8', 'x');
constexpr uint32_t kOtherEightBandOrigin = MakeFourCharCode('T', 'k', '8', 'x');
constexpr uint32_t kFourBandOrigin = MakeFourCharCode('Q', 'v', '4', 'x');
enum Origin { kPredecessor = 0, kEightBand = 1, kOtherEightBand = 2, kFourBand = 3 };

constexpr long kKeepCoupling = 0x2;
constexpr float kPeakSplitHz = 650.0f;

bool IsChannelEqId(int32_t id) { return id == 236 || id == 243; }

// The header in this machine's byte order.
TSettingHeader NativeHeader(const void* record) {
    TSettingHeader header = ReadSettingHeader(record);
    if (header.byteOrderMarker != 0) {
        unsigned char swapped[kSettingHeaderSize];
        SwapSettingHeaderBytes(swapped, record);
        header = ReadSettingHeader(swapped);
    }
    return header;
}

float Slot(const unsigned char* record, long i) {
    float value;
    std::memcpy(&value, record + kSettingHeaderSize + 4 * i, sizeof value);
    return value;
}

}  // namespace

bool CChannelEQShellBasis::AcceptsSetting(const void* data, long size) {
    if (!data || size < kSettingHeaderSize) return false;
    const TSettingHeader header = NativeHeader(data);
    return header.version == kSettingVersion && header.makerCode == kSettingMakerCode && header.tag == kSettingTag &&
           IsChannelEqId(header.plugInId);
}

long CChannelEQShellBasis::GetSetting(void* buffer) {
    const long size = 4 * kSavedCount + kSettingHeaderSize + kChunkHeaderSize;
    if (!buffer) return size;
    auto* record = static_cast<unsigned char*>(buffer);
    std::memset(record, 0, static_cast<size_t>(size));
    TSettingHeader header{};
    header.totalLength = static_cast<uint32_t>(size);
    header.version = kSettingVersion;
    header.subId = static_cast<uint8_t>(GetVariant() & 0x7F);
    header.count = kSavedCount;
    header.makerCode = kSettingMakerCode;
    header.tag = kSettingTag;
    header.plugInId = static_cast<int32_t>(GetPlugInID());
    WriteSettingHeader(record, header);
    for (long i = 1; i < kSavedCount; ++i) {
        const float value = Value(i);
        std::memcpy(record + kSettingHeaderSize + 4 * i, &value, sizeof value);
    }
    TSettingChunkWriter chunks(record + kSettingHeaderSize + 4 * kSavedCount, kChunkHeaderSize);
    chunks.BeginChunk(variant_ == kFourBand ? kFourBandOrigin : kEightBandOrigin, kChunkHeaderSize);
    return size;
}

int CChannelEQShellBasis::OriginKind(const unsigned char* record, long size, long count) const {
    const long start = kSettingHeaderSize + 4 * count;
    if (size - start < kChunkHeaderSize) return kPredecessor;
    TSettingChunkReader chunks(record + start, size - start, false);
    if (chunks.HasChunk(kEightBandOrigin)) return kEightBand;
    if (chunks.HasChunk(kOtherEightBandOrigin)) return kOtherEightBand;
    if (chunks.HasChunk(kFourBandOrigin)) return kFourBand;
    return kPredecessor;
}

void CChannelEQShellBasis::Refuse(const char* reason) {
    lastSettingError_ = reason;
    ReportIncompatibleSetting(reason, GetHostFlag());
}

// The three-band predecessor had a low shelf, one peak and a high shelf.
// Its shelves keep their places; its peak becomes Peak 2 below 650 Hz and
// Peak 3 from there up; everything else takes this face's own values.
bool CChannelEQShellBasis::ConvertPredecessor(std::vector<float>& values, long count) {
    for (long i : {kLowCutOn, kPeak2On, kPeak3On, kPeak4On, kHighCutOn}) {
        if (i < count && values[i] != 0.0f) {
            Refuse("Invalid Qv1-3 setting");
            return false;
        }
    }
    auto at = [&](long i) { return i < count ? values[i] : 0.0f; };
    const float lowFreq = at(6), lowGain = at(7), peakFreq = at(10), peakGain = at(11);
    const float highFreq = at(26), highGain = at(27);
    for (long i = 1; i < count; ++i) {
        CCTRLController* c = GetController(i);
        if (c) values[i] = c->IsFixed() ? c->GetValue() : c->GetDefault();
    }
    auto put = [&](long i, float v) {
        if (i < count) values[i] = v;
    };
    put(kLowShelfFrequency, lowFreq);
    put(kLowShelfGain, lowGain);
    put(kHighShelfFrequency, highFreq);
    put(kHighShelfGain, highGain);
    const long peak = peakFreq < kPeakSplitHz ? kPeak2Frequency : kPeak3Frequency;
    put(peak, peakFreq);
    put(peak + 1, peakGain);
    return true;
}

bool CChannelEQShellBasis::FixedValuesMatch(const std::vector<float>& values, long count) {
    const float tolerance = GetFixedParameterTolerance();
    for (long i = 1; i < count; ++i) {
        CCTRLController* c = GetController(i);
        if (!c || !c->IsFixed()) continue;
        if (!SettingValueWithinTolerance(c->GetValue(), values[i], tolerance)) {
            Refuse("value mismatch");
            return false;
        }
    }
    return true;
}

bool CChannelEQShellBasis::SetSetting(const void* data, long size, long flags) {
    lastSettingError_ = nullptr;
    if (!data || size < kSettingHeaderSize) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    if (header.version != kSettingVersion || header.tag != kSettingTag || !IsChannelEqId(header.plugInId))
        return false;
    // Only what the record really holds is read.
    const long bytes = std::min<long>(size, static_cast<long>(header.totalLength));
    if (header.count < 0 || bytes < kSettingHeaderSize) return false;
    const long stored = std::min<long>(header.count, (bytes - kSettingHeaderSize) / 4);
    const int origin = OriginKind(record, bytes, stored);
    const long count = std::min<long>(stored, kSavedCount);
    std::vector<float> values(static_cast<size_t>(kSavedCount), 0.0f);
    for (long i = 1; i < count; ++i) values[i] = Slot(record, i);

    if (variant_ == kFourBand) {
        if (origin == kPredecessor && !ConvertPredecessor(values, count)) return false;
        if (origin != kPredecessor && origin != kFourBand) return false;
        if (!FixedValuesMatch(values, count)) return false;
    }

    // The response follows once every value is in, also when a value
    // throws and the record is refused.
    struct HeldResponse {
        CChannelEQShellBasis& shell;
        explicit HeldResponse(CChannelEQShellBasis& s) : shell(s) { shell.holdResponse_ = true; }
        ~HeldResponse() {
            shell.holdResponse_ = false;
            shell.ApplyResponse();
        }
    } held(*this);

    CCTRLController* coupling = GetController(kGainQCoupling);
    CCTRLController* strength = GetController(kGainQStrength);
    const long keptCoupling = std::max(0L, coupling->GetCurrentStep());
    const long keptStrength = std::max(0L, strength->GetCurrentStep());
    for (long i = count; i < kSavedCount; ++i) {
        CCTRLController* c = GetController(i);
        if (c && !c->IsFixed()) ResetParameters(i);
    }
    // The coupling goes first, so that its factor is in place before the
    // gains and Qs arrive.
    if (count > kGainQCoupling && !coupling->IsFixed()) coupling->SetValue(values[kGainQCoupling], kReasonRestore, nullptr);
    if (count > kGainQStrength && !strength->IsFixed()) strength->SetValue(values[kGainQStrength], kReasonRestore, nullptr);
    for (long i = 1; i < count; ++i) {
        CCTRLController* c = GetController(i);
        if (c && !c->IsFixed()) c->SetValue(values[i], kReasonRestore, nullptr);
    }
    if (flags & kKeepCoupling) {
        coupling->SetStep(keptCoupling, kReasonRestore, nullptr);
        strength->SetStep(keptStrength, kReasonRestore, nullptr);
    }
    if (CCTRLController* select = GetController(kBandSelect)) {
        if (select->GetStepCount() > 0) select->SetValue(select->GetDefault(), kReasonRestore, nullptr);
        else select->SetStep(0, kReasonRestore, nullptr);
    }
    NotifyHost(-1, kNotifyManyChanged);
    return true;
}
