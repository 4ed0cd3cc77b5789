// Parsing the records of an older document: disc options, CD-Text, and one
// region with its parameters, fades and markers. Every position is checked
// against the record before it is read.

#include <algorithm>
#include <bit>
#include <cmath>

#include "app/document/older_document.h"
#include "app/document/older_text.h"
#include "app/document/stored_code_notes.h"
#include "platform/discrecording/disc_codes.h"
#include "platform/carbon/alias_record.h"
#include "platform/carbon/big_endian.h"

namespace {

namespace be = platform::carbon::big_endian;
using platform::carbon::FourCharCode;
using platform::carbon::fourCharCode;
using Bytes = std::span<const uint8_t>;

// A code field of NULs holds no code; anything else that is no valid
// code was a code once and is worth a note when it is dropped.
bool holdsSomething(Bytes field) {
    return std::any_of(field.begin(), field.end(), [](uint8_t byte) { return byte != 0; });
}

constexpr size_t kRecordHeader = 8;       // code and length
constexpr size_t kDiscRecordLength = 80;
constexpr size_t kRegionParamsSize = 48;  // the fixed part of 'fRgP'
constexpr size_t kPeakMinLength = 24;
constexpr size_t kFadeDescrMinLength = 28;
constexpr size_t kFadeInAt = 12;          // inside 'fZa3'
constexpr size_t kFadeOutAt = 72;
constexpr size_t kTrackOptionsUsed = 16;
constexpr size_t kMarkerNameMax = 63;
constexpr int16_t kFadeCurveLimit = 99;
constexpr int16_t kDiscOffsetLimit = 99;

bool fits(Bytes bytes, size_t at, size_t count) { return at <= bytes.size() && count <= bytes.size() - at; }

bool codeAt(Bytes bytes, size_t at, FourCharCode code) { return fits(bytes, at, 4) && be::read32(bytes, at) == code; }

int32_t s32(Bytes bytes, size_t at) { return static_cast<int32_t>(be::read32(bytes, at)); }
int16_t s16(Bytes bytes, size_t at) { return static_cast<int16_t>(be::read16(bytes, at)); }
float f32(Bytes bytes, size_t at) { return std::bit_cast<float>(be::read32(bytes, at)); }
double f64(Bytes bytes, size_t at) { return std::bit_cast<double>(be::read64(bytes, at)); }

// A Pascal string at the position: its characters, or nothing when they run
// past the bytes.
std::optional<Bytes> pascalAt(Bytes bytes, size_t at) {
    if (!fits(bytes, at, 1) || !fits(bytes, at + 1, bytes[at])) return std::nullopt;
    return bytes.subspan(at + 1, bytes[at]);
}

// A fade description ('FadP') at the position inside its parent record;
// empty for one that is too short or of another type.
Sv2FadeDescr fadeDescrAt(Bytes parent, size_t at) {
    Sv2FadeDescr descr;
    if (!codeAt(parent, at, fourCharCode("FadP")) || !fits(parent, at, kFadeDescrMinLength)) return descr;
    const uint32_t length = be::read32(parent, at + 4);
    const uint8_t type = parent[at + 10];
    if (length < kFadeDescrMinLength || type < 1 || type > 3) return descr;
    descr.m_curveParam = s16(parent, at + 8);
    descr.m_curveType = type;
    descr.m_x1 = f32(parent, at + 12);
    descr.m_y1 = f32(parent, at + 16);
    descr.m_x2 = f32(parent, at + 20);
    descr.m_y2 = f32(parent, at + 24);
    if (type == 3 && !(std::isfinite(descr.m_x1) && std::isfinite(descr.m_y1) && std::isfinite(descr.m_x2) &&
                       std::isfinite(descr.m_y2)))
        return Sv2FadeDescr{};  // control points that are no numbers make no curve
    return descr;
}

// One marker entry at the cursor; moves the cursor behind it. Nothing when
// the entry runs past the record.
std::optional<Sv2Marker> markerEntryAt(Bytes record, size_t& at) {
    if (!fits(record, at, 8)) return std::nullopt;
    const int64_t position = s32(record, at);
    const int64_t pause = s32(record, at + 4);
    const auto name = pascalAt(record, at + 8);
    if (!name) return std::nullopt;
    const size_t commentAt = at + 9 + name->size();
    const auto comment = pascalAt(record, commentAt);
    if (!comment) return std::nullopt;
    at = commentAt + 1 + comment->size();
    Sv2Marker marker = Sv2Marker::newFileMarker(pause, *name, *comment);
    if (pause >= 0) {
        if (!fits(record, at, 4)) return std::nullopt;
        const uint32_t optionsLength = be::read32(record, at);
        if (!fits(record, at + 4, optionsLength)) return std::nullopt;
        marker.SetTrackOptionsAtom(record.subspan(at + 4, optionsLength));
        at += 4 + optionsLength;
    }
    marker.m_time = position;
    return marker;
}

// The 'tocD' record: its markers go into the region. False when it is
// missing or does not hold all the entries it counts.
bool readMarkers(Bytes fRgn, size_t at, Sv2DocRgn& region) {
    if (!codeAt(fRgn, at, fourCharCode("tocD")) || !fits(fRgn, at, 16)) return false;
    const uint32_t length = be::read32(fRgn, at + 4);
    if (length < 16 || !fits(fRgn, at, length)) return false;
    const Bytes record = fRgn.subspan(at, length);
    const uint64_t audioCount = be::read32(record, 8);
    const uint64_t regionCount = be::read32(record, 12);
    size_t cursor = 16;
    for (uint64_t i = 0; i < audioCount + regionCount; ++i) {
        auto marker = markerEntryAt(record, cursor);
        if (!marker) return false;
        const int64_t position = marker->m_time;
        if (i < audioCount) region.InsertAudioFileMarker(position, std::move(*marker));
        else region.InsertExternFileMarker(position, std::move(*marker));
    }
    return true;
}

// Parameters, name, comment, peak and fades from the data of 'fRgP'; false
// when a part is missing.
bool readParameters(Bytes data, Sv2DocRgn& region) {
    if (!fits(data, 0, kRegionParamsSize)) return false;
    region.SetFileRegionParam(data.first(kRegionParamsSize));
    const auto name = pascalAt(data, kRegionParamsSize);
    if (!name) return false;
    const size_t commentAt = kRegionParamsSize + 1 + name->size();
    const auto comment = pascalAt(data, commentAt);
    if (!comment) return false;
    region.m_name = SvOlderText(*name);
    region.m_comm = SvOlderText(*comment);

    const size_t peakAt = commentAt + 1 + comment->size();
    if (!codeAt(data, peakAt, fourCharCode("Peak")) || !fits(data, peakAt, kPeakMinLength)) return false;
    const uint32_t peakLength = be::read32(data, peakAt + 4);
    if (peakLength < kPeakMinLength || !fits(data, peakAt, peakLength)) return false;
    region.m_rangePeak.mRangeStart = s32(data, peakAt + 8);
    region.m_rangePeak.mRangeStop = s32(data, peakAt + 12);
    region.m_rangePeak.mPeakOffset = s32(data, peakAt + 16);
    region.m_rangePeak.mPeakValue = s32(data, peakAt + 20);

    const size_t behindPeak = peakAt + peakLength;
    if (data.size() - behindPeak < 4) {
        // Nothing but padding behind 'Peak': a region of before the fade
        // descriptions existed.
        region.setFromOldFadeDescr();
        return true;
    }
    if (codeAt(data, behindPeak, fourCharCode("fZa3")) && fits(data, behindPeak, 12)) {
        const uint32_t fadesLength = be::read32(data, behindPeak + 4);
        const uint32_t flag = be::read32(data, behindPeak + 8);
        if (flag != 0 && fadesLength >= 12 && fits(data, behindPeak, fadesLength)) {
            const Bytes fades = data.subspan(behindPeak, fadesLength);
            region.m_fadeCurveIn = fadeDescrAt(fades, kFadeInAt);
            region.m_fadeCurveOut = fadeDescrAt(fades, kFadeOutAt);
        }
    }
    return true;
}

}  // namespace

// ---- Markers ----

Sv2Marker Sv2Marker::newFileMarker(int64_t pauseLength, Bytes name, Bytes comment) {
    Sv2Marker marker;
    if (pauseLength >= 0) marker.mTrackBound = Sv2TrackBound{};
    marker.SetPauseLength(pauseLength);
    std::string text = SvOlderText(name, kMarkerNameMax);
    if (!text.empty()) marker.m_name = std::move(text);
    marker.SetComment(comment);
    return marker;
}

void Sv2Marker::SetName(Bytes bytes) {
    std::string text = SvOlderText(bytes);
    if (!text.empty()) m_name = std::move(text);
}

void Sv2Marker::SetComment(Bytes bytes) {
    std::string text = SvOlderText(bytes);
    if (!text.empty()) m_comm = std::move(text);
}

void Sv2Marker::SetPauseLength(int64_t length) {
    if (mTrackBound && length >= 0) mTrackBound->pauseLength = length;
}

bool Sv2Marker::SetTrackOptionsAtom(Bytes options) {
    if (!mTrackBound || options.size() < kTrackOptionsUsed) return false;
    mTrackBound->preEmphasis = options[0] == 0xE1;
    mTrackBound->copyPermitted = options[1] != 0xC0;
    mTrackBound->isrc.clear();
    if (options[2] == 12) {
        std::string isrc = SvOlderText(options.subspan(3, 12), 12);
        if (SvIsValidIsrc(isrc)) mTrackBound->isrc = std::move(isrc);
        else if (holdsSomething(options.subspan(3, 12))) SvNote_DroppedStoredCode("ISRC", m_name);
    }
    return true;
}

// ---- Regions ----

void Sv2DocRgn::SetFileRegionParam(Bytes p) {
    // A factor that is no number would silence or blow up the region's
    // audio; it plays at unity instead.
    const auto gain = [](double factor) { return std::isfinite(factor) ? factor : 1.0; };
    mLeftGainFactor = gain(f64(p, 0));
    mRightGainFactor = gain(f64(p, 8));
    mOffsetToPrev = s32(p, 16);
    mTrimAtBegin = s32(p, 20);
    mTrimAtEnd = s32(p, 24);
    mFadeInLength = s32(p, 28);
    mFadeOutLength = s32(p, 32);
    mFadeCurveParamIn = s16(p, 36);
    mFadeCurveParamOut = s16(p, 38);
    mAutoFadeIn = p[40];
    mAutoFadeOut = p[41];
    mFadeTypeIn = p[42];
    mFadeTypeOut = p[43];
}

void Sv2DocRgn::InsertAudioFileMarker(int64_t position, Sv2Marker marker) {
    marker.m_time = position;
    m_audioMarkers.push_back(std::move(marker));
}

void Sv2DocRgn::InsertExternFileMarker(int64_t position, Sv2Marker marker) {
    marker.m_time = position;
    m_externMarkers.push_back(std::move(marker));
}

void Sv2DocRgn::setFromOldFadeDescr() {
    m_fadeCurveIn = Sv2FadeDescr{};
    m_fadeCurveIn.m_curveType = mFadeTypeIn != 0 ? 2 : 1;
    m_fadeCurveIn.m_curveParam = mFadeCurveParamIn;
    m_fadeCurveOut = Sv2FadeDescr{};
    m_fadeCurveOut.m_curveType = mFadeTypeOut != 0 ? 2 : 1;
    // The fade-out parameter was stored with the opposite sign; the one
    // value without a positive counterpart is kept at the largest.
    m_fadeCurveOut.m_curveParam = static_cast<int16_t>(std::min<int32_t>(-int32_t{mFadeCurveParamOut}, INT16_MAX));
}

std::optional<SvOlderRegionRecord> SvOlderDoc_ParseRegion(Bytes fRgn) {
    if (!codeAt(fRgn, 0, fourCharCode("fRgn")) || !fits(fRgn, 0, kRecordHeader)) return std::nullopt;
    const uint32_t length = be::read32(fRgn, 4);
    if (length < kRecordHeader || !fits(fRgn, 0, length)) return std::nullopt;
    fRgn = fRgn.first(length);

    // 'fRef': the alias of the audio file.
    size_t at = kRecordHeader;
    if (!codeAt(fRgn, at, fourCharCode("fRef")) || !fits(fRgn, at, 12)) return std::nullopt;
    const uint32_t refLength = be::read32(fRgn, at + 4);
    if (refLength < 12 || !fits(fRgn, at, refLength) || !codeAt(fRgn, at + 8, fourCharCode("Alis")))
        return std::nullopt;
    SvOlderRegionRecord result;
    // The alias data may be padded behind the record it holds.
    const Bytes aliasData = fRgn.subspan(at + 12, refLength - 12);
    const size_t aliasSize = platform::carbon::AliasRecord::storedSize(aliasData);
    const Bytes alias = aliasSize > 0 ? aliasData.first(aliasSize) : aliasData;
    result.alias.assign(alias.begin(), alias.end());
    at += refLength & ~uint32_t{3};

    // 'fRgP': parameters, peak and fades.
    if (!codeAt(fRgn, at, fourCharCode("fRgP")) || !fits(fRgn, at, kRecordHeader)) return std::nullopt;
    const uint32_t paramsLength = be::read32(fRgn, at + 4);
    if (paramsLength < kRecordHeader || !fits(fRgn, at, paramsLength)) return std::nullopt;
    const Bytes data = fRgn.subspan(at + kRecordHeader, paramsLength - kRecordHeader);
    if (!readParameters(data, result.region)) return std::nullopt;

    // 'tocD' behind the parameters' data.
    const size_t tocAt = at + kRecordHeader + ((paramsLength - kRecordHeader) & ~uint32_t{3});
    if (!readMarkers(fRgn, tocAt, result.region)) return std::nullopt;
    return result;
}

// ---- Disc ----

bool Sv2DocData::SetDiscOptionsData(Bytes options, bool /*isOpenFile*/) {
    // Offsets below are those of the whole record, whose 8-byte header the
    // caller has taken off.
    constexpr size_t kHeader = 8;
    if (options.size() < kDiscRecordLength - kHeader) return false;
    const auto at = [&](size_t recordOffset) { return recordOffset - kHeader; };
    const FourCharCode variant = be::read32(options, at(8));
    const bool twoD = variant == fourCharCode("twoD");
    if (!twoD && variant != fourCharCode("oneD")) return false;

    m_defaultPause = std::max<int64_t>(s32(options, at(12)), 0);
    mDefaultFadeCurve = std::clamp<int16_t>(s16(options, at(18)), -kFadeCurveLimit, kFadeCurveLimit);
    SetUpcCode(options.subspan(at(24), 16));
    if (twoD) {
        for (size_t i = 0; i < 4; ++i)
            mProvOffsets[i] = std::clamp<int16_t>(s16(options, at(40) + 2 * i), 0, kDiscOffsetLimit);
        m_silenceAtEnd = std::max<int64_t>(s32(options, at(48)), 0);
    }
    return true;
}

void Sv2DocData::SetUpcCode(Bytes pascal) {
    if (pascal.empty()) return;
    const size_t length = pascal[0];
    if (pascal.size() < 1 + length) return;
    std::string code = SvOlderText(pascal.subspan(1, length), length);
    if (!SvIsValidMcn(code)) {
        if (holdsSomething(pascal.subspan(1, length))) SvNote_DroppedStoredCode("UPC/EAN code", std::nullopt);
        code.clear();
    }
    m_upcEanCode = std::move(code);
}

size_t Sv2DocData::CdTextData_SetRawData(Bytes record) {
    if (!codeAt(record, 0, fourCharCode("CTxt")) || !fits(record, 0, 12)) return 0;
    const uint32_t length = be::read32(record, 4);
    if (length != record.size() || !codeAt(record, 8, fourCharCode("cDtX"))) return 0;
    std::string* const texts[] = {&mAlbumName, &mPerformer, &mSongwriter, &mComposer, &mArranger, &mMessage};
    std::string read[6];
    size_t at = 12;
    for (auto& text : read) {
        const auto pascal = pascalAt(record, at);
        if (!pascal) return 0;
        text = SvOlderText(*pascal);
        at += 1 + pascal->size();
    }
    for (size_t i = 0; i < 6; ++i) *texts[i] = std::move(read[i]);
    return at;
}
