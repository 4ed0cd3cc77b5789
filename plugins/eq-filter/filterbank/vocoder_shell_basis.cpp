#include "plugins/eq-filter/filterbank/vocoder_shell_basis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugin-framework/controller.h"
#include "plugin-framework/setting_data.h"

namespace {

constexpr uint32_t kSampleTag = MakeFourCharCode('S', 'A', 'M', 'P');
// Roles that take their values before the others, in this order, and with
// which update mode: two with the ordinary mode, two whose unusable values
// fall back to their defaults.
constexpr long kFirstRoles[] = {92, 107};
constexpr long kRestoredRoles[] = {116, 115};

bool IsTakenFirst(long role) { return role == 92 || role == 107 || role == 115 || role == 116; }

struct TDefaultRun {
    long first, last;
    float value;
};

// Family defaults by runs of roles; roles not listed default to 0.
constexpr TDefaultRun kDefaults[] = {
    {3, 3, 10},     {4, 4, 80},     {5, 5, 8000},   {7, 8, 1},      {10, 10, 20},   {11, 11, 40},
    {12, 12, 1},    {14, 14, 40},   {15, 15, 30},   {17, 17, 1},    {21, 40, 100},  {41, 42, 1},
    {46, 65, 100},  {67, 67, 200},  {70, 81, 1},    {82, 82, 440},  {83, 83, 0.2f}, {85, 85, 5},
    {88, 88, 5},    {89, 89, 0.1f}, {90, 90, 5},    {93, 93, 1},    {99, 99, 0.7f}, {100, 100, 1},
    {101, 101, 800}, {103, 103, 0.5f}, {105, 106, 20}, {116, 116, 1},
};

float ValueAt(const unsigned char* record, long role) {
    float value;
    std::memcpy(&value, record + kSettingHeaderSize + 4 * role, sizeof value);
    return value;
}

// Older records held this role as a frequency in Hz; it is now a position
// on the 20 Hz .. 20 kHz logarithmic scale.
float LogFrequencyFromStored(float stored) {
    return stored >= 20.0f ? static_cast<float>(std::log10(stored / 20.0) / std::log10(1000.0)) : stored;
}

}  // namespace

CZellShellBasis::CZellShellBasis(long pluginID, const char* name, const char* shortName, const char* altName)
    : CEditorShellBasis(name, shortName, altName, 0), familyID_(pluginID) {}

CZellShellBasis::~CZellShellBasis() = default;

float CZellShellBasis::FamilyDefault(long role) {
    for (const TDefaultRun& run : kDefaults)
        if (role >= run.first && role <= run.last) return run.value;
    return 0.0f;
}

void CZellShellBasis::SetRole(long role, CCTRLController* controller) {
    if (role >= 1 && role < kRoleCount) roles_[role] = controller;
}

CCTRLController* CZellShellBasis::GetRole(long role) const {
    return role >= 1 && role < kRoleCount ? roles_[role] : nullptr;
}

void CZellShellBasis::SetFamilyDefaults() {
    for (long role = 1; role < kRoleCount; ++role)
        if (roles_[role]) roles_[role]->SetDefault(FamilyDefault(role), nullptr);
    ResetParameters(0);
}

long CZellShellBasis::GetSetting(void* buffer) {
    if (buffer == nullptr) return kSettingSize;
    auto* record = static_cast<unsigned char*>(buffer);
    std::memset(record, 0, kSettingSize);
    TSettingHeader header{};
    header.totalLength = kSettingSize;
    header.version = kSettingVersion;
    header.byteOrderMarker = 0;
    header.subId = static_cast<uint8_t>(GetVariant() & 0x7F);
    header.count = kRoleCount;
    header.makerCode = kSettingMakerCode;
    header.tag = kSettingTag;
    header.plugInId = static_cast<int32_t>(familyID_);
    WriteSettingHeader(record, header);
    for (long role = 1; role < kRoleCount; ++role) {
        const float value = roles_[role] ? roles_[role]->GetValue() : 0.0f;
        std::memcpy(record + kSettingHeaderSize + 4 * role, &value, sizeof value);
    }
    return kSettingSize;
}

bool CZellShellBasis::AcceptsSetting(const void* data, long size) {
    if (data == nullptr || size < kSettingHeaderSize) return false;
    const TSettingHeader header = ReadSettingHeader(data);
    return header.makerCode == kSettingMakerCode && (header.tag == kSettingTag || header.tag == kSampleTag) &&
           header.plugInId == familyID_;
}

void CZellShellBasis::TakeRole(long role, float value, long reason) {
    if (roles_[role]) roles_[role]->SetValue(value, reason, nullptr);
}

bool CZellShellBasis::SetSetting(const void* data, long size, long) {
    if (data == nullptr || size < kSettingHeaderSize) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    if (header.version != kSettingVersion || (header.tag != kSettingTag && header.tag != kSampleTag) ||
        header.plugInId != familyID_)
        return false;
    // The count must be backed by the bytes given: a record cut short is
    // refused rather than read past its end.
    const long count = header.count;
    if (count < 0 || count > (size - kSettingHeaderSize) / 4) return false;
    const long held = std::min(count, kRoleCount);

    // Roles the record does not hold end at their defaults.
    for (long role = std::max(held, 1L); role < kRoleCount; ++role)
        if (roles_[role]) roles_[role]->SetValue(roles_[role]->GetDefault(), kReasonUser, nullptr);

    for (long role : kFirstRoles)
        if (role < held) TakeRole(role, ValueAt(record, role), kReasonUser);
    for (long role : kRestoredRoles)
        if (role < held) TakeRole(role, ValueAt(record, role), kReasonRestore);
    for (long role = 1; role < held; ++role) {
        if (IsTakenFirst(role)) continue;
        float value = ValueAt(record, role);
        // Converted in this copy only: the caller's record stays as given.
        if (role == kLogFrequencyRole) value = LogFrequencyFromStored(value);
        // A stored synced rate is not taken even where the controller
        // could hold it.
        if ((role == kLfo1RateRole || role == kLfo2RateRole) && value < 0.0f && roles_[role])
            value = roles_[role]->GetDefault();
        TakeRole(role, value, kReasonUser);
    }
    // A synced LFO rate depends on the host's tempo at the time it was
    // stored; it is not restored.
    for (long role : {kLfo1RateRole, kLfo2RateRole}) {
        CCTRLController* rate = roles_[role];
        if (rate && rate->GetValue() < 0.0f) rate->SetValue(rate->GetDefault(), kReasonUser, nullptr);
    }
    CountChange();
    return true;
}
