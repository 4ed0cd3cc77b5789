// The setting record of the shell: writer, header test, reader and the
// import procedure around the reader. Records come from documents, setting
// files and presets, so every length and count is checked before use.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugin-framework/plugin_shell.h"
#include "plugin-framework/setting_data.h"

namespace {

constexpr long kImportSetsDefaults = 0x1;
constexpr long kImportSecondaryMask = 0x2;

// The header in this machine's order, whichever order the record is in.
TSettingHeader NativeHeader(const void* record) {
    TSettingHeader header = ReadSettingHeader(record);
    if (header.byteOrderMarker != 0) {
        unsigned char swapped[kSettingHeaderSize];
        SwapSettingHeaderBytes(swapped, record);
        header = ReadSettingHeader(swapped);
    }
    return header;
}

}  // namespace

long CPlugInShell::GetSetting(void* buffer) {
    const long count = GetParameterCount();
    const long size = kSettingHeaderSize + 4 * count;
    if (buffer == nullptr) return size;
    auto* record = static_cast<unsigned char*>(buffer);
    std::memset(record, 0, static_cast<size_t>(size));
    TSettingHeader header{};
    header.totalLength = static_cast<uint32_t>(size);
    header.version = kSettingVersion;
    header.byteOrderMarker = 0;
    header.subId = static_cast<uint8_t>(variant_ & 0x7F);
    header.count = static_cast<int32_t>(count);
    header.makerCode = kSettingMakerCode;
    header.tag = kSettingTag;
    header.plugInId = static_cast<int32_t>(plugInId_);
    WriteSettingHeader(record, header);
    for (long i = 1; i < count; ++i) {
        CCTRLController* controller = GetController(i);
        const float value = controller ? controller->GetValue() : 0.0f;
        std::memcpy(record + kSettingHeaderSize + 4 * i, &value, sizeof value);
    }
    return size;
}

long CPlugInShell::ExportSetting(void* buffer) {
    const long size = GetSetting(buffer);
    if (buffer) SetModified(false);
    return size;
}

bool CPlugInShell::SwapSettingHeader(void* dst, const void* src) const {
    if (static_cast<const unsigned char*>(src)[6] != 0) {
        SwapSettingHeaderBytes(dst, src);
        return true;
    }
    if (dst != src) std::memmove(dst, src, kSettingHeaderSize);
    return false;
}

void CPlugInShell::SwapSettingValues(void* dst, const void* src, long size) {
    if (size <= kSettingHeaderSize) return;
    SwapSettingWords(static_cast<unsigned char*>(dst) + kSettingHeaderSize,
                     static_cast<const unsigned char*>(src) + kSettingHeaderSize, (size - kSettingHeaderSize) / 4);
}

long CPlugInShell::GetSettingPlugInID(const void* data, long size) {
    if (data == nullptr || size < kSettingHeaderSize) return 0;
    const TSettingHeader header = NativeHeader(data);
    return header.makerCode == kSettingMakerCode && header.tag == kSettingTag ? header.plugInId : 0;
}

bool CPlugInShell::AcceptsSetting(const void* data, long size) {
    if (data == nullptr || size < kSettingHeaderSize) return false;
    const TSettingHeader header = NativeHeader(data);
    return header.makerCode == kSettingMakerCode && header.tag == kSettingTag && header.plugInId == plugInId_;
}

bool CPlugInShell::ImportSetting(const void* data, long size, long flags) {
    if (!IsWholeSettingRecord(data, size)) return false;
    const TSettingHeader raw = ReadSettingHeader(data);
    const unsigned char* record = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> swapped;
    if (raw.byteOrderMarker != 0) {
        try {
            swapped.assign(static_cast<size_t>(size), 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        SwapSettingHeader(swapped.data(), data);
        SwapSettingValues(swapped.data(), data, size);
        record = swapped.data();
    }

    const uint32_t savedMask = setMask_;
    setMask_ = (flags & kImportSecondaryMask) ? 2 : 3;
    bool result = false;
    ++busyDepth_;
    try {
        result = SetSetting(record, size, flags);
        if (result && wetOnly_) ApplyWetOnly();
        if (flags & kImportSetsDefaults) {
            for (long i = 1; i < GetParameterCount(); ++i) {
                CCTRLController* controller = GetController(i);
                if (controller && controller->IsDefaultFromSetting()) controller->SetDefault(controller->GetValue(), nullptr);
            }
        }
        if (active_ && (flags & (kImportSetsDefaults | kImportSecondaryMask))) OnActivate();
    } catch (const std::exception&) {
        // A plug-in that cannot take the record refuses it; the caller's
        // instance keeps running.
        result = false;
    }
    setMask_ = savedMask;
    settingLoaded_ = settingLoaded_ || (result && !(flags & kImportSecondaryMask));
    --busyDepth_;
    PerformanceChanged(kPerformanceAfterImport);
    if (result) SetModified(false);
    return result;
}

void CPlugInShell::ReportIncompatibleSetting(const char* why, bool report) const {
    if (report) std::fprintf(stderr, "\n Error in %s - setting is incompatible: %s\n", GetLongName(), why);
}

bool CPlugInShell::StoredFixedValuesMatch(const void* record, long slots, bool report) {
    const auto incompatible = [&](const char* why) {
        ReportIncompatibleSetting(why, report);
        return false;
    };
    const long subId = variant_ & 0x7F;
    const long storedSubId = ReadSettingHeader(record).subId;
    if (storedSubId != 0 && subId != 0 && storedSubId != subId) return incompatible("subID mismatch");
    for (long i = 1; i < slots; ++i) {
        CCTRLController* controller = GetController(i);
        if (controller == nullptr || !controller->IsFixed()) continue;
        if (!SettingValueWithinTolerance(controller->GetValue(), SettingSlotValue(record, i), fixedTolerance_))
            return incompatible("value mismatch");
    }
    return true;
}

bool CPlugInShell::SetSetting(const void* data, long size, long) {
    if (data == nullptr || size < kSettingHeaderSize) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    if (header.version != kSettingVersion || header.makerCode != kSettingMakerCode || header.tag != kSettingTag ||
        header.plugInId != plugInId_)
        return false;
    const long end = GetParameterCount();
    const long count = header.count;
    // The count must be backed by the record's own length.
    if (count < 0 || count > (size - kSettingHeaderSize) / 4) return false;

    if (variant_ != 0 && !StoredFixedValuesMatch(record, std::min(count, end), false)) return false;
    // A variant's fixed parameters are never taken from a record, nor reset
    // by one that stops short of them: reset, they would lose the value the
    // variant fixed, and a record exported then would be refused by the
    // variant itself.
    for (long i = std::max(count, 1L); i < end; ++i) {
        CCTRLController* controller = GetController(i);
        if (!controller || !controller->IsFixed()) ResetParameters(i);
    }
    for (long i = 1; i < std::min(end, count); ++i) {
        CCTRLController* controller = GetController(i);
        if (controller && !controller->IsFixed()) controller->SetValue(SettingSlotValue(record, i), kReasonRestore, nullptr);
    }
    CountChange();
    return true;
}
