#include "app/document/overview/audio_display.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/document/overview/block_magnitude.h"
#include "app/document/overview/display_reader.h"
#include "app/document/overview/overview_store.h"
#include "app/document/overview/sequencer_overview.h"
#include "app/document/small_functions.h"

using platform::carbon::ResourceFork;

namespace {

constexpr int64_t kGranularity = SvAudioDisplay::kBaseMagnification;

void removeOverviewResources(ResourceFork& fork) {
    SvRemoveResource(fork, kSvOverviewResourceType, kSvOverviewHeaderId);
    SvRemoveResource(fork, kSvOverviewResourceType, kSvOverviewMonoId);
    for (int i = 0; i < SvAudioDisplay::kMaxChannels; ++i)
        SvRemoveResource(fork, kSvOverviewResourceType, static_cast<int16_t>(kSvOverviewFirstChannelId + i));
}

// The disk file's stored map, or an empty one to start from.
ResourceFork storeToRewrite(const std::string& path) {
    auto stored = SvLoadOverviewStore(path);
    return stored ? std::move(*stored) : ResourceFork();
}

bool addValues(ResourceFork& fork, int16_t id, const int16_t* values, int64_t count) {
    const auto bytes = SvEncodeOverviewValues(values, count);
    return SvAddResource(fork, bytes.data(), static_cast<int64_t>(bytes.size()), kSvOverviewResourceType, id);
}

}  // namespace

std::unique_ptr<SvAudioDisplay> SvAudioDisplay::initWithAudioFile(SvAudioFile* file) {
    if (file == nullptr) return nullptr;
    const int64_t bufferLength = file->audioLength() / kGranularity + 2;
    if (bufferLength <= 3) return nullptr;
    std::unique_ptr<SvAudioDisplay> display(new SvAudioDisplay());
    display->m_bufferLength = bufferLength;
    display->m_numOfChannels = std::clamp(file->getNumChannels(), 0, kMaxChannels);
    for (int i = 0; i < display->m_numOfChannels; ++i) {
        display->m_data[static_cast<size_t>(i)].reset(new (std::nothrow) int16_t[static_cast<size_t>(bufferLength)]());
        if (!display->m_data[static_cast<size_t>(i)]) return nullptr;
    }
    display->m_audioFile = file;
    display->m_blocksInResource = display->readAudioDisplayDataFromResource();
    if (display->m_blocksInResource == 0) display->importSequencerOverview();
    display->m_validBlocks.store(display->m_blocksInResource, std::memory_order_release);
    if (display->m_blocksInResource < bufferLength) display->queueBackgroundRead();
    return display;
}

SvAudioDisplay::~SvAudioDisplay() {
    // The reader holds a plain pointer to this overview: it must be gone first.
    if (m_audioDisplayReader != nullptr) SvAudioDisplayReader::audioDisplayWillBeDeleted(m_audioDisplayReader);
}

// A sequencer's overview stands in until the background read replaces it;
// it leaves the valid length as it is.
void SvAudioDisplay::importSequencerOverview() {
    const std::string first = m_audioFile->filePath(0);
    if (m_numOfChannels == 1) {
        SvImportSequencerOverview(first, "", m_data[0].get(), nullptr, m_bufferLength);
    } else if (m_numOfChannels == 2) {
        const std::string second = m_audioFile->numOfDiskFiles() > 1 ? m_audioFile->filePath(1) : first;
        SvImportSequencerOverview(first, second, m_data[0].get(), m_data[1].get(), m_bufferLength);
    }
}

void SvAudioDisplay::queueBackgroundRead() {
    m_audioDisplayReader = SvAudioDisplayReader::audioDisplayDataMustBeRead(this);
}

void SvAudioDisplay::audioFileWillBeDeleted() {
    if (validBlocks() > m_blocksInResource) writeAudioDisplayDataToResource();
    // Stop the read before the file is forgotten: the read thread works from
    // what it took of the file when it started, but it asks for the file's
    // regions when it ends.
    if (m_audioDisplayReader != nullptr) SvAudioDisplayReader::audioDisplayWillBeDeleted(m_audioDisplayReader);
    m_audioFile = nullptr;
}

int16_t* SvAudioDisplay::audioDisplayBuffer(int32_t channel) const {
    if (channel < 0 || channel >= kMaxChannels) return nullptr;
    if (m_numOfChannels == 1) return m_data[0].get();
    return m_data[static_cast<size_t>(channel)].get();
}

int16_t* SvAudioDisplay::audioDisplay(int32_t index) const {
    if (index < 0 || index >= kMaxChannels) return nullptr;
    return m_data[static_cast<size_t>(index)].get();
}

bool SvAudioDisplay::searchForPeakValue(int32_t* value, int64_t* offset, int64_t start, int64_t stop) const {
    const int64_t valid = validBlocks();
    if (start >= stop || start < 0 || stop > kGranularity * valid || !m_data[0]) return false;
    const int64_t first = start / kGranularity;
    const int64_t blocks = (stop - start + kGranularity - 1) / kGranularity;
    const int64_t end = std::min({valid, first + blocks + 1, m_bufferLength});
    int32_t best[2] = {0, 0};
    int64_t bestBlock[2] = {0, 0};
    for (int channel = 0; channel < 2; ++channel) {
        const int16_t* values = m_data[static_cast<size_t>(channel)].get();
        if (values == nullptr) continue;
        for (int64_t block = first; block < end; ++block) {
            if (values[block] < best[channel]) {
                best[channel] = values[block];
                bestBlock[channel] = block;
            }
        }
    }
    const int winner = best[1] < best[0] ? 1 : 0;
    *value = best[winner];
    *offset = kGranularity * bestBlock[winner];
    return true;
}

bool SvAudioDisplay::getRangePeakValue(int32_t* value, int64_t* offset, int64_t start, int64_t stop) const {
    auto* self = const_cast<SvAudioDisplay*>(this);
    self->startReadingBuffer();
    bool found = false;
    if (m_rangePeak.rangeStart() <= start && m_rangePeak.rangeStop() >= stop) {
        const int64_t peakOffset = m_rangePeak.peakOffset();
        if (peakOffset >= start && peakOffset < stop) {
            *value = m_rangePeak.peakValue();
            *offset = peakOffset;
            found = true;
        } else {
            found = searchForPeakValue(value, offset, start, stop);
        }
    }
    self->stopReadingBuffer();
    return found;
}

int64_t SvAudioDisplay::readAudioDisplayDataFromResource() {
    if (m_audioFile == nullptr) return 0;
    const SvDiskFile* first = m_audioFile->diskFile(0);
    if (first == nullptr) return 0;
    switch (m_audioFile->audioFileMode()) {
        case 1: return readResourcesFromFile(*first, 2);
        case 2: return readResourcesFromFile(*first, 1);
        case 3: {
            const SvDiskFile* second = m_audioFile->diskFile(1);
            if (second == nullptr) return 0;
            const int64_t left = readResourcesFromFile(*first, 2);
            const int64_t right = readResourcesFromFile(*second, 3);
            return left == right ? left : 0;
        }
        default: return 0;
    }
}

int64_t SvAudioDisplay::readResourcesFromFile(const SvDiskFile& diskFile, int16_t readMode) {
    if (m_audioFile == nullptr || m_audioFile->diskFile(0) == nullptr) return 0;
    const uint32_t stamp = SvClassicSecondsFromUnixNs(m_audioFile->diskFile(0)->modificationStamp());
    const int64_t audioLength = m_audioFile->audioLength();
    const auto fork = SvLoadOverviewStore(diskFile.filePath());
    if (!fork) return 0;

    uint8_t headerBytes[kSvOverviewHeaderSize];
    if (SvReadResourceIntoBuffer(*fork, kSvOverviewResourceType, kSvOverviewHeaderId, headerBytes,
                                 kSvOverviewHeaderSize) != static_cast<int64_t>(kSvOverviewHeaderSize))
        return 0;
    const auto header = SvDecodeOverviewHeader(headerBytes);
    if (!header || header->baseMagnification != kBaseMagnification || header->modificationStamp != stamp ||
        header->audioLength != audioLength || header->bufferLength != m_bufferLength || header->validLength < 0 ||
        header->validLength > header->bufferLength || header->peakValue < -32768 || header->peakValue > 1)
        return 0;

    const int64_t expected = 2 * m_bufferLength;
    auto copyInto = [&](int16_t id, int channel) {
        const platform::carbon::Resource* values = fork->find(kSvOverviewResourceType, id);
        int16_t* buffer = m_data[static_cast<size_t>(channel)].get();
        if (values == nullptr || buffer == nullptr || static_cast<int64_t>(values->data.size()) != expected)
            return false;
        SvDecodeOverviewValues(values->data, buffer);
        return true;
    };
    switch (readMode) {
        case 1:
            for (int i = 0; i < m_numOfChannels; ++i)
                if (!copyInto(static_cast<int16_t>(kSvOverviewFirstChannelId + i), i)) return 0;
            break;
        case 2:
            if (!copyInto(kSvOverviewMonoId, 0)) return 0;
            break;
        case 3:
            if (!copyInto(kSvOverviewMonoId, 1)) return 0;
            break;
        default: return 0;
    }
    m_rangePeak.setPeak(header->peakValue, header->peakOffset, 0, audioLength);
    return header->validLength;
}

void SvAudioDisplay::writeAudioDisplayDataToResource() {
    if (m_audioFile == nullptr || m_audioFile->diskFile(0) == nullptr) return;
    // The read may still run: values, valid length and peak are taken under
    // the buffer lock.
    startReadingBuffer();
    const int64_t valid = std::min(validBlocks(), m_bufferLength);
    SvOverviewHeader header;
    header.modificationStamp = SvClassicSecondsFromUnixNs(m_audioFile->diskFile(0)->modificationStamp());
    header.audioLength = m_audioFile->audioLength();
    header.baseMagnification = baseMagnification();
    header.bufferLength = m_bufferLength;
    header.validLength = valid;
    if (m_rangePeak.isDefined()) {
        header.peakOffset = m_rangePeak.peakOffset();
        header.peakValue = m_rangePeak.peakValue();
    }
    const auto headerBytes = SvEncodeOverviewHeader(header);
    auto writeOne = [&](const SvDiskFile& file, int channel) {
        if (!m_data[static_cast<size_t>(channel)]) return;
        ResourceFork fork = storeToRewrite(file.filePath());
        removeOverviewResources(fork);
        SvAddResource(fork, headerBytes.data(), static_cast<int64_t>(headerBytes.size()), kSvOverviewResourceType,
                      kSvOverviewHeaderId);
        addValues(fork, kSvOverviewMonoId, m_data[static_cast<size_t>(channel)].get(), m_bufferLength);
        SvSaveOverviewStore(file.filePath(), fork);
    };
    const int mode = m_audioFile->audioFileMode();
    if (mode == 1) {
        writeOne(*m_audioFile->diskFile(0), 0);
    } else if (mode == 2) {
        if (m_numOfChannels > 1) {
            const std::string path = m_audioFile->filePath(0);
            ResourceFork fork = storeToRewrite(path);
            removeOverviewResources(fork);
            SvAddResource(fork, headerBytes.data(), static_cast<int64_t>(headerBytes.size()),
                          kSvOverviewResourceType, kSvOverviewHeaderId);
            for (int i = 0; i < m_numOfChannels; ++i)
                addValues(fork, static_cast<int16_t>(kSvOverviewFirstChannelId + i),
                          m_data[static_cast<size_t>(i)].get(), m_bufferLength);
            SvSaveOverviewStore(path, fork);
        }
    } else {
        for (int k = 0; k < 2; ++k)
            if (const SvDiskFile* file = m_audioFile->diskFile(k)) writeOne(*file, k);
    }
    stopReadingBuffer();
    m_blocksInResource = valid;
}

void SvAudioDisplay::startReadingBuffer() {
    if (m_audioDisplayReader != nullptr) m_audioDisplayReader->lockBuffer();
}

void SvAudioDisplay::stopReadingBuffer() {
    if (m_audioDisplayReader != nullptr) m_audioDisplayReader->unlockBuffer();
}

int64_t SvAudioDisplay::startWritingBuffer() {
    startReadingBuffer();
    return validBlocks();
}

void SvAudioDisplay::stopWritingBuffer(int64_t valid) {
    m_validBlocks.store(valid, std::memory_order_release);
    stopReadingBuffer();
}

bool SvAudioDisplay::readThreadMustBeCanceled() const {
    return m_audioDisplayReader != nullptr && m_audioDisplayReader->readThreadMustBeCanceled();
}

void SvAudioDisplay::setMaxBufferPeak(float level) {
    if (m_audioDisplayReader != nullptr) m_audioDisplayReader->setMaxBufferPeak1(level);
}

int32_t SvAudioDisplay::resampleInit_srcSampleRate1(int32_t rate, int16_t sampleSize, bool isBigEndian,
                                                    bool isStereo, int32_t bufferSizeBytes, bool twoFiles) {
    m_audioResampler = std::make_unique<SvAudioResampler>();
    return m_audioResampler->resampleInit(rate, sampleSize, isBigEndian, isStereo, bufferSizeBytes, twoFiles);
}

int32_t SvAudioDisplay::resampleBuffer1(void* buffer, int32_t srcFrames, int32_t fileId, float* level) {
    return m_audioResampler ? m_audioResampler->resampleBuffer(buffer, srcFrames, fileId, level) : 0;
}

void SvAudioDisplay::fillAudioDisplayBuffer(int16_t* out, int64_t count, int32_t channel, int64_t startFrame,
                                            double framesPerPixel) const {
    if (out == nullptr || count <= 0) return;
    const int16_t* values = audioDisplayBuffer(channel);
    if (framesPerPixel < kBaseMagnification || values == nullptr || startFrame < 0) {
        std::fill(out, out + count, int16_t{0});
        return;
    }
    const double step = framesPerPixel / kBaseMagnification;
    const int64_t base = startFrame / kGranularity;
    double position = 0.0;
    for (int64_t k = 0; k < count; ++k) {
        const double next = position + step;
        const int64_t from = base + static_cast<int64_t>(std::llround(position));
        const int64_t to = std::min<int64_t>(base + std::llround(next), m_bufferLength);
        int32_t largest = 0;
        for (int64_t i = from; i < to; ++i) largest = std::max(largest, -int32_t{values[i]} - 1);
        out[k] = static_cast<int16_t>(largest);
        position = next;
    }
}

void SvAudioDisplay::makeTestWaveform(bool random) {
    int16_t* left = m_data[0].get();
    int16_t* right = m_data[1].get();
    const double length = static_cast<double>(m_bufferLength);
    for (int64_t i = 0; i < m_bufferLength; ++i) {
        int16_t a;
        int16_t b;
        if (random) {
            a = b = static_cast<int16_t>(-std::lround(SvRandomUnit() * 32768.0));
        } else {
            a = static_cast<int16_t>(-std::lround(static_cast<double>(i) / length * 32768.0));
            b = static_cast<int16_t>(-std::lround((1.0 - static_cast<double>(i) / length) * 32768.0));
        }
        if (left != nullptr) left[i] = a;
        if (right != nullptr) right[i] = b;
    }
    m_validBlocks.store(m_bufferLength, std::memory_order_release);
}

// The range peak moves to a block's loudest sample only when that is
// louder than the peak so far; the sample is then searched for in the one
// block, so a loud file costs a scan of the blocks that raise the peak and
// no more. Silence never sets a position.
void SvAudioDisplay::notePeakOfBlock(const int16_t* block, int64_t frameCount, int channels, int channel,
                                     int16_t smallest, int64_t blockStart) {
    int64_t at = 0;
    if (smallest < 0 && smallest < m_rangePeak.peakValue())
        at = blockStart + SvFirstFrameWithMagnitude(block, frameCount, channels, channel, smallest);
    m_rangePeak.setIfMax(smallest, at, 0, blockStart + frameCount);
}

void SvAudioDisplay::feedChannel(int16_t* frames, int64_t frameCount, int64_t startFrame, int32_t channel,
                                 bool advanceValid) {
    int64_t valid = startWritingBuffer();
    int16_t* values = audioDisplay(channel);
    if (startFrame % kGranularity == 0 && values != nullptr) {
        int64_t index = startFrame / kGranularity;
        for (int64_t offset = 0; offset < frameCount; offset += kGranularity) {
            const int64_t n = std::min<int64_t>(kGranularity, frameCount - offset);
            int16_t smallest = 0;
            SvBlockSmallestMagnitudes(frames + offset, n, 1, &smallest);
            notePeakOfBlock(frames + offset, n, 1, 0, smallest, startFrame + offset);
            if (index < m_bufferLength) {
                values[index++] = smallest;
                if (advanceValid) valid = std::max(valid, index);
            }
        }
    }
    stopWritingBuffer(valid);
}

void SvAudioDisplay::feedInterleaved(int16_t* frames, int64_t frameCount, int64_t startFrame) {
    int64_t valid = startWritingBuffer();
    const int channels = m_numOfChannels;
    bool allBuffers = channels > 0;
    for (int c = 0; c < channels; ++c) allBuffers = allBuffers && m_data[static_cast<size_t>(c)];
    if (startFrame % kGranularity == 0 && allBuffers) {
        int64_t index = valid;
        int16_t smallest[kMaxChannels] = {};
        for (int64_t offset = 0; offset < frameCount; offset += kGranularity) {
            const int64_t n = std::min<int64_t>(kGranularity, frameCount - offset);
            const int16_t* block = frames + offset * channels;
            SvBlockSmallestMagnitudes(block, n, channels, smallest);
            for (int c = 0; c < channels; ++c) {
                notePeakOfBlock(block, n, channels, c, smallest[c], startFrame + offset);
                if (index < m_bufferLength) m_data[static_cast<size_t>(c)][static_cast<size_t>(index)] = smallest[c];
            }
            if (index < m_bufferLength) ++index;
        }
        valid = index;
    }
    stopWritingBuffer(valid);
}

void SvAudioDisplay::markReadToTheEnd() {
    const int64_t valid = startWritingBuffer();
    for (auto& values : m_data)
        if (values)
            std::fill(values.get() + std::min(valid, m_bufferLength), values.get() + m_bufferLength, int16_t{0});
    stopWritingBuffer(m_bufferLength);
}

void SvAudioDisplay::setUserRgnsGainToAvoidClipping(float factor) {
    if (m_audioFile != nullptr) m_audioFile->setUserRgnsGainToAvoidClipping(factor);
}
