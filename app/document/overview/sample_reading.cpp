#include "app/document/overview/sample_reading.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "app/document/files/audio_file.h"
#include "app/document/overview/audio_resampler.h"
#include "platform/carbon/data_fork.h"

namespace {

enum class SampleForm { unsigned8, signed8, big16, big24, little16, little24, resampled, none };

SampleForm formOfKind(int kind) {
    if (kind >= -3 && kind <= -1) return SampleForm::unsigned8;
    if (kind >= -6 && kind <= -4) return SampleForm::signed8;
    if (kind >= 0 && kind <= 2) return SampleForm::big16;
    if (kind >= 3 && kind <= 5) return SampleForm::big24;
    if (kind >= 6 && kind <= 8) return SampleForm::little16;
    if (kind >= 9 && kind <= 11) return SampleForm::little24;
    if (kind >= 12 && kind <= 14) return SampleForm::resampled;
    return SampleForm::none;
}

void store16(uint8_t* at, int value) {
    const auto v = static_cast<int16_t>(value);
    std::memcpy(at, &v, sizeof v);
}

}  // namespace

SvSampleSource SvSampleSource::of(const SvAudioFile& file) {
    SvSampleSource source;
    source.path0 = file.filePath(0);
    source.path1 = file.filePath(1);
    source.mode = file.audioFileMode();
    const SvAudioFormat& format = file.audioFormat();
    source.channels = format.getNumChannels();
    source.dataOffset = format.getDataOffset();
    source.framesReal = format.getNumFramesReal();
    source.framesSys = format.getNumFramesSys();
    source.sampleRate = format.getSampleRate();
    source.sampleSize = format.getSampleSize();
    source.isBigEndian = format.isBigEndian();
    return source;
}

int SvReadKindFor(int sampleSize, bool isBigEndian, int which) {
    switch (sampleSize) {
        case 1: return isBigEndian ? -4 - which : -1 - which;
        case 2: return (isBigEndian ? 0 : 6) + which;
        case 3: return (isBigEndian ? 3 : 9) + which;
        default: return 99;
    }
}

int SvSampleSource::readKind(int which) const {
    return isResampled() ? kSvResampledKinds[which] : SvReadKindFor(sampleSize, isBigEndian, which);
}

SvDiskFileRead SvDiskFileRead::from(const SvSampleSource& source, int64_t outputStart, int64_t granularity) {
    SvDiskFileRead read;
    read.outputStart = outputStart;
    read.sourceEnd = source.framesReal;
    read.dataOffset = source.dataOffset;
    read.sampleSize = source.sampleSize;
    read.granularity = granularity;
    return read;
}

bool SvReadKindIsResampled(int kind) { return formOfKind(kind) == SampleForm::resampled; }

void SvConvertSamplesInPlace(uint8_t* buffer, int64_t samples, int kind) {
    switch (formOfKind(kind)) {
        case SampleForm::unsigned8:
            // Each byte grows to two: from the end backwards.
            for (int64_t i = samples - 1; i >= 0; --i) store16(buffer + 2 * i, (int{buffer[i]} - 128) * 256);
            break;
        case SampleForm::signed8:
            for (int64_t i = samples - 1; i >= 0; --i)
                store16(buffer + 2 * i, int{static_cast<int8_t>(buffer[i])} * 256);
            break;
        case SampleForm::big16:
            for (int64_t i = 0; i < samples; ++i) {
                const uint8_t* p = buffer + 2 * i;
                store16(buffer + 2 * i, static_cast<int16_t>((p[0] << 8) | p[1]));
            }
            break;
        case SampleForm::little16:
            // Already the host's own form: the samples stay as they were read.
            if constexpr (std::endian::native == std::endian::little) break;
            for (int64_t i = 0; i < samples; ++i) {
                const uint8_t* p = buffer + 2 * i;
                store16(buffer + 2 * i, static_cast<int16_t>((p[1] << 8) | p[0]));
            }
            break;
        case SampleForm::big24:
            // Three bytes shrink to two, judged by the two most significant:
            // from the start forwards.
            for (int64_t i = 0; i < samples; ++i) {
                const uint8_t* p = buffer + 3 * i;
                store16(buffer + 2 * i, static_cast<int16_t>((p[0] << 8) | p[1]));
            }
            break;
        case SampleForm::little24:
            for (int64_t i = 0; i < samples; ++i) {
                const uint8_t* p = buffer + 3 * i;
                store16(buffer + 2 * i, static_cast<int16_t>((p[2] << 8) | p[1]));
            }
            break;
        case SampleForm::resampled:
        case SampleForm::none: break;
    }
}

int SvReadDiskFile(const SvDiskFileRead& read, SvFrameSink& sink) {
    const int64_t frameSize = int64_t{read.sampleSize} * read.channels;
    const bool resampled = SvReadKindIsResampled(read.kind);
    if (frameSize <= 0 || read.channels <= 0 || read.granularity <= 0) return kSvReadBadArguments;
    if (formOfKind(read.kind) == SampleForm::none || (resampled && read.resampler == nullptr)) return kSvReadNoPlan;

    platform::carbon::DataFork fork;
    if (!platform::carbon::succeeded(fork.open(read.path, platform::carbon::ForkAccess::readOnly)))
        return kSvReadOpenFailed;

    // The front area holds converted frames held back from the previous read
    // just before the read area. The converter's output fits the read area by
    // its set-up; the area is doubled for resampled reads all the same.
    const int64_t frontBytes = std::max<int64_t>(read.keptBytesPerChannel, 0) * read.channels;
    const int64_t directBytes = std::max(read.readAreaBytes, kSvReadAreaBytes);
    const int64_t areaBytes = resampled ? 2 * kSvReadAreaBytes : directBytes;
    std::vector<int16_t> storage;
    try {
        storage.resize(static_cast<size_t>((frontBytes + areaBytes) / 2 + 2));
    } catch (const std::bad_alloc&) {
        return kSvReadNoMemory;
    }
    uint8_t* const base = reinterpret_cast<uint8_t*>(storage.data());
    uint8_t* const area = base + (frontBytes + 1) / 2 * 2;

    int64_t framesPerRead = read.framesPerRead;
    if (framesPerRead <= 0) {
        framesPerRead = directBytes / frameSize;
        if (read.sampleSize == 1) framesPerRead /= 2;  // 8-bit samples grow to 16 bits in place
        framesPerRead -= framesPerRead % read.granularity;
    }
    if (read.sourceEnd <= 0 || framesPerRead <= 0) return kSvReadBadArguments;

    const int64_t bytesPerFrame16 = 2 * int64_t{read.channels};
    const int64_t maxHeld = frontBytes / bytesPerFrame16;
    int64_t outputPosition = read.outputStart;
    int64_t held = 0;
    auto feedWithHeld = [&](int64_t newFrames, bool flush) {
        uint8_t* start = area - held * bytesPerFrame16;
        int64_t total = held + newFrames;
        if (flush && total % read.granularity != 0) {
            const int64_t padded = total + read.granularity - total % read.granularity;
            std::memset(start + total * bytesPerFrame16, 0, static_cast<size_t>((padded - total) * bytesPerFrame16));
            total = padded;
        }
        const int64_t fed = total - total % read.granularity;
        if (fed > 0) sink.feed(reinterpret_cast<int16_t*>(start), fed, outputPosition);
        outputPosition += fed;
        held = total - fed;
        if (held > maxHeld) held = maxHeld;  // cannot happen with a front area of one unit
        if (held > 0)
            std::memmove(area - held * bytesPerFrame16, start + (total - held) * bytesPerFrame16,
                         static_cast<size_t>(held * bytesPerFrame16));
    };

    for (int64_t position = read.sourceStart;;) {
        if (const int code = sink.stopCode(); code != 0) return code;
        if (position >= read.sourceEnd) {
            if (resampled && held > 0) feedWithHeld(0, true);
            return kSvReadDone;
        }
        const int64_t wanted = std::min(framesPerRead, read.sourceEnd - position);
        size_t got = 0;
        const auto status =
            fork.readAt(read.dataOffset + position * frameSize, area, static_cast<size_t>(wanted * frameSize), got);
        if (!platform::carbon::succeeded(status) && status != platform::carbon::Status::endOfFile)
            return kSvReadFailed;
        const int64_t frames = static_cast<int64_t>(got) / frameSize;
        if (frames <= 0) return kSvReadNoFrames;
        if (resampled) {
            float level = 0.0f;
            const int32_t produced =
                read.resampler->resampleBuffer(area, static_cast<int32_t>(frames), read.fileId, &level);
            if (produced <= 0) return kSvReadNoFrames;
            sink.converterLevel(level);
            feedWithHeld(produced, false);
        } else {
            SvConvertSamplesInPlace(area, frames * read.channels, read.kind);
            sink.feed(reinterpret_cast<int16_t*>(area), frames, outputPosition);
            outputPosition += frames;
        }
        position += frames;
    }
}
