// Kopira's setting: the framework's header, 16 values (controllers 1..15)
// and one chunk per stored spectrum: 'TMMS' template, 'CUMS' current
// material, 'MOMS' modify curve, each {channels, points, frequencies,
// levels per channel}. Settings come from documents and setting files:
// every chunk is checked against the bytes really given and against this
// instance's engine before anything changes, so a damaged setting is
// refused whole and the spectra in place are kept.

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>

#include "plugin-framework/controller.h"
#include "plugin-framework/setting_data.h"
#include "plugins/eq-filter/channel-eq/spectrum_snapshot.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"

namespace {

constexpr uint32_t kSpectrumTags[3] = {MakeFourCharCode('T', 'M', 'M', 'S'), MakeFourCharCode('C', 'U', 'M', 'S'),
                                       MakeFourCharCode('M', 'O', 'M', 'S')};
constexpr unsigned long kPartOfSet[3] = {CSpectrumTemplateEQShell::kTemplatePart,
                                         CSpectrumTemplateEQShell::kCurrentPart,
                                         CSpectrumTemplateEQShell::kModifyPart};
constexpr long kSpectrumHeaderWords = 2;

long long ChunkBytes(long long channels, long long points) {
    return kChunkHeaderSize + 4 * kSpectrumHeaderWords + 4 * points * (channels + 1);
}

uint32_t Word(const unsigned char* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// The snapshots of the three sets, released through the engine.
struct TSnapshots {
    CSpectrumTemplateEQDSP& engine;
    CSpectrumSnapshot* sets[3] = {};
    TSnapshots(CSpectrumTemplateEQDSP& e, bool force) : engine(e) {
        for (long k = 0; k < 3; ++k) sets[k] = engine.CopySpectrum(k, force);
    }
    ~TSnapshots() {
        for (CSpectrumSnapshot* s : sets) engine.ReleaseSnapshot(s);
    }
    long Size() const {
        long long size = CSpectrumTemplateEQShell::kSettingSize;
        for (const CSpectrumSnapshot* s : sets)
            if (s) size += ChunkBytes(s->Channels(), s->Points());
        return static_cast<long>(size);
    }
};

}  // namespace

const float* CSpectrumTemplateEQShell::TSpectrumChunk::freqs() const {
    return reinterpret_cast<const float*>(data + 4 * kSpectrumHeaderWords);
}

const float* CSpectrumTemplateEQShell::TSpectrumChunk::levels(long channel) const {
    return freqs() + points * (channel + 1);
}

bool CSpectrumTemplateEQShell::AcceptsSetting(const void* data, long size) {
    if (!data || size < kSettingHeaderSize) return false;
    TSettingHeader header = ReadSettingHeader(data);
    if (header.byteOrderMarker != 0) {
        unsigned char swapped[kSettingHeaderSize];
        SwapSettingHeaderBytes(swapped, data);
        header = ReadSettingHeader(swapped);
    }
    return header.version == kSettingVersion && header.makerCode == kSettingMakerCode &&
           header.tag == kSettingTag && header.plugInId == kPlugInId;
}

long CSpectrumTemplateEQShell::GetSetting(void* buffer) { return GetSettingEx(buffer, true, false); }

bool CSpectrumTemplateEQShell::SetSetting(const void* data, long size, long flags) {
    return SetSettingEx(data, size, flags, kAllParts);
}

// With the cache, a size query writes the setting into the cache and the
// following call with a buffer copies it: both answers describe the same
// spectra even when the engine learns in between.
long CSpectrumTemplateEQShell::GetSettingEx(void* buffer, bool useCache, bool forceSnapshot) {
    if (useCache && buffer) {
        if (!settingCache_.empty()) std::memcpy(buffer, settingCache_.data(), settingCache_.size());
        return static_cast<long>(settingCache_.size());
    }
    if (!dsp_) return 0;
    TSnapshots snapshots(*dsp_, forceSnapshot);
    const long size = snapshots.Size();
    if (!useCache && !buffer) return size;
    if (!buffer) {
        try {
            settingCache_.assign(static_cast<size_t>(size), 0);
        } catch (const std::bad_alloc&) {
            settingCache_.clear();
            return 0;
        }
        buffer = settingCache_.data();
    }
    return WriteSetting(static_cast<unsigned char*>(buffer), size, snapshots.sets);
}

long CSpectrumTemplateEQShell::WriteSetting(unsigned char* record, long size, CSpectrumSnapshot* const* sets) {
    std::memset(record, 0, kSettingSize);
    TSettingHeader header{};
    header.totalLength = static_cast<uint32_t>(size);
    header.version = kSettingVersion;
    header.subId = static_cast<uint8_t>(GetVariant() & 0x7F);
    header.count = kSavedValues;
    header.makerCode = kSettingMakerCode;
    header.tag = kSettingTag;
    header.plugInId = kPlugInId;
    WriteSettingHeader(record, header);
    for (long i = 1; i < kSavedValues; ++i) {
        const float value = Value(i);
        std::memcpy(record + kSettingHeaderSize + 4 * i, &value, sizeof value);
    }
    if (size == kSettingSize) return size;
    TSettingChunkWriter chunks(record + kSettingSize, size - kSettingSize);
    for (long k = 0; k < 3; ++k) {
        const CSpectrumSnapshot* s = sets[k];
        if (!s) continue;
        if (!chunks.BeginChunk(kSpectrumTags[k], static_cast<unsigned long>(ChunkBytes(s->Channels(), s->Points()))))
            return 0;
        chunks.WriteLong(static_cast<int32_t>(s->Channels()));
        chunks.WriteLong(static_cast<int32_t>(s->Points()));
        chunks.WriteLongs(s->Frequencies(), s->Points());
        for (long c = 0; c < s->Channels(); ++c) chunks.WriteLongs(s->Levels(c), s->Points());
    }
    return size;
}

// Walks the chunk area by the sizes the chunks give, never past its end.
// A chunk that does not fit what is left, is no whole number of words, or
// a spectrum chunk whose size, channel count or point count disagree with
// each other or with this engine makes the whole area damaged.
bool CSpectrumTemplateEQShell::FindSpectrumChunks(const unsigned char* area, long size, TSpectrumChunk (&found)[3]) {
    for (TSpectrumChunk& f : found) f = {};
    long at = 0;
    while (size - at >= kChunkHeaderSize) {
        const uint32_t tag = Word(area + at);
        const uint32_t bytes = Word(area + at + 4);
        if (bytes < kChunkHeaderSize || bytes > static_cast<uint32_t>(size - at) || bytes % 4 != 0) return false;
        for (long k = 0; k < 3; ++k) {
            if (tag != kSpectrumTags[k] || found[k].data) continue;
            if (bytes < kChunkHeaderSize + 4 * kSpectrumHeaderWords) return false;
            const unsigned char* body = area + at + kChunkHeaderSize;
            const int32_t channels = static_cast<int32_t>(Word(body));
            const int32_t points = static_cast<int32_t>(Word(body + 4));
            if (channels < 1 || channels > kMaxChannels || points < 1 || points > dsp_->LevelPoints()) return false;
            if (ChunkBytes(channels, points) != static_cast<long long>(bytes)) return false;
            found[k] = {body, channels, points};
        }
        at += static_cast<long>(bytes);
    }
    return at == size || size - at < kChunkHeaderSize;
}

bool CSpectrumTemplateEQShell::StageSpectrum(long which, const TSpectrumChunk& chunk, bool checkOnly) {
    // The record needs no alignment: the arrays are copied out first.
    const long n = chunk.points;
    std::vector<float> freqs(static_cast<size_t>(n));
    std::vector<std::vector<float>> levels(static_cast<size_t>(chunk.channels), std::vector<float>(n));
    const float* rows[kMaxChannels] = {};
    std::memcpy(freqs.data(), chunk.data + 4 * kSpectrumHeaderWords, 4 * static_cast<size_t>(n));
    for (long c = 0; c < chunk.channels; ++c) {
        std::memcpy(levels[c].data(), chunk.data + 4 * kSpectrumHeaderWords + 4 * n * (c + 1),
                    4 * static_cast<size_t>(n));
        rows[c] = levels[c].data();
    }
    if (checkOnly) return dsp_->AcceptsSpectrum(which, chunk.channels, n, freqs.data(), rows);
    return dsp_->SetSpectrum(which, chunk.channels, n, freqs.data(), rows) > 0;
}

bool CSpectrumTemplateEQShell::SetSettingEx(const void* data, long size, long, unsigned long mask) {
    if (!dsp_ || !data || size < kSettingHeaderSize) return false;
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    if (header.version != kSettingVersion || header.tag != kSettingTag || header.plugInId != kPlugInId) return false;
    // Only the bytes both the caller and the record vouch for are read.
    const long bytes = std::min<long long>(size, header.totalLength);
    if (header.count < 1 || kSettingHeaderSize + 4LL * header.count > bytes) return false;
    const long count = header.count;
    const long areaStart = kSettingHeaderSize + 4 * count;

    TSpectrumChunk found[3];
    try {
        if (!FindSpectrumChunks(record + areaStart, bytes - areaStart, found)) return false;
        for (long k = 0; k < 3; ++k)
            if ((mask & kPartOfSet[k]) && found[k].data && !StageSpectrum(k, found[k], true)) return false;
        for (long k = 0; k < 3; ++k) {
            if (!(mask & kPartOfSet[k])) continue;
            if (found[k].data)
                StageSpectrum(k, found[k], false);
            else
                dsp_->ClearSpectrum(k);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }

    if (mask & kValuesPart) {
        dsp_->SetLoadingSetting(true);
        restoring_ = true;
        for (long i = std::max(1L, count); i < kControllerCount; ++i) {
            CCTRLController* c = GetController(i);
            if (c && !c->IsFixed()) c->SetValue(c->GetDefault(), kReasonRestore, nullptr);
        }
        const long stored = std::min(count, kSavedValues);
        for (long i = 1; i < stored; ++i) {
            CCTRLController* c = GetController(i);
            float value;
            std::memcpy(&value, record + kSettingHeaderSize + 4 * i, sizeof value);
            if (c && !c->IsFixed()) c->SetValue(value, kReasonRestore, nullptr);
        }
        restoring_ = false;
        dsp_->SetLoadingSetting(false);
        dsp_->Update();
        // New spectra from a setting are no new match of the user's.
        dsp_->TakeNewMatch();
    } else {
        dsp_->Update();
    }
    NotifyHost(-1, kNotifyManyChanged);
    return true;
}

bool CSpectrumTemplateEQShell::ReadSpectrumSettingFile(const std::filesystem::path& file, long which) {
    const unsigned long mask = which == 0 ? kTemplatePart : which == 1 ? kCurrentPart : 0;
    if (mask == 0) return true;
    std::error_code error;
    const auto length = std::filesystem::file_size(file, error);
    if (error || length < static_cast<uintmax_t>(kSettingHeaderSize) ||
        length > static_cast<uintmax_t>(kMaxSettingFileBytes))
        return false;
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return false;
    if (bytes[6] != 0) {
        SwapSettingHeader(bytes.data(), bytes.data());
        SwapSettingValues(bytes.data(), bytes.data(), static_cast<long>(bytes.size()));
    }
    return SetSettingEx(bytes.data(), static_cast<long>(bytes.size()), 0, mask);
}
