#pragma once
// Reading an audio file's samples for the displays: what a read needs to
// know of the file (taken on the main thread, so that a read never touches
// the audio file object), the read kinds that turn each sample format into
// signed 16-bit values, and the read of one disk file in pieces (30720
// bytes unless the read asks for larger ones), which hands whole frames to
// a sink.

#include <cstdint>
#include <string>

class SvAudioFile;
class SvAudioResampler;

// Result codes of a read.
enum SvReadResult : int {
    kSvReadNoPlan = 0,
    kSvReadDone = 1,
    kSvReadCancelled = 2,
    kSvReadOpenFailed = 3,
    kSvReadFailed = 4,
    kSvReadNoMemory = 5,
    kSvReadBadArguments = 6,
    kSvReadNoFrames = 7,
};

inline constexpr int32_t kSvEngineRate = 44100;
inline constexpr int64_t kSvReadAreaBytes = 30720;
// A read that goes through a whole file at 44100 Hz: pieces this large keep
// the system calls and the sink's locking a small part of the work, and
// still fit the processor's second-level cache for the scan that follows.
inline constexpr int64_t kSvWholeFileReadAreaBytes = 256 * 1024;

// What a read needs of an audio file.
struct SvSampleSource {
    std::string path0;  // empty when the file has no disk file
    std::string path1;  // the right side of a split pair
    int mode = 0;       // 1 mono, 2 interleaved, 3 split stereo
    int channels = 0;   // the file's channels
    int64_t dataOffset = 0;
    int64_t framesReal = 0;  // at the file's own rate
    int64_t framesSys = 0;   // at 44100 Hz
    int32_t sampleRate = 0;
    int sampleSize = 0;  // bytes
    bool isBigEndian = false;

    static SvSampleSource of(const SvAudioFile& file);
    // Whether the file is read through the resampler: its rate is not the
    // engine's.
    bool isResampled() const { return sampleRate != kSvEngineRate; }
    // The read kind for `which` (as SvReadKindFor), resampled or not.
    int readKind(int which) const;
};

// The read kinds of the 44100 Hz formats for channel 0, channel 1 and
// interleaved reads; the resampled kinds are 12, 13 and 14.
inline constexpr int kSvResampledKinds[3] = {12, 13, 14};
// `which` 0 channel 0, 1 channel 1, 2 interleaved; the sample size must be
// 1 to 3 bytes (the answer for others is no kind).
int SvReadKindFor(int sampleSize, bool isBigEndian, int which);
bool SvReadKindIsResampled(int kind);

// Turns `samples` raw samples at the start of the buffer into signed 16-bit
// values in place. The buffer must hold 2 bytes for each sample.
void SvConvertSamplesInPlace(uint8_t* buffer, int64_t samples, int kind);

// Receives converted frames of a read, interleaved when the file is.
class SvFrameSink {
public:
    virtual ~SvFrameSink() = default;
    // Asked before each file read: a code to end the read with, or 0 to go on.
    virtual int stopCode() = 0;
    // `frames` frames at 44100 Hz, the first of them at output frame `outputStart`.
    // Writable, so that a sink may change the values in place.
    virtual void feed(int16_t* frames, int64_t frameCount, int64_t outputStart) = 0;
    // The converter's largest output level of the last read.
    virtual void converterLevel(float) {}
};

struct SvDiskFileRead {
    std::string path;
    int kind = -1;
    int64_t framesPerRead = 0;  // 0: as many as fit the read area
    int64_t readAreaBytes = kSvReadAreaBytes;  // of a read at 44100 Hz
    int64_t keptBytesPerChannel = 0;
    int64_t outputStart = 0;
    int64_t sourceStart = 0;
    int64_t sourceEnd = 0;
    int64_t dataOffset = 0;
    int sampleSize = 0;
    int channels = 0;
    int64_t granularity = 0;
    SvAudioResampler* resampler = nullptr;  // for the resampled kinds
    int fileId = 0;

    // The source's data read from output frame `outputStart` in units of
    // `granularity`; the caller plans the rest.
    static SvDiskFileRead from(const SvSampleSource& source, int64_t outputStart, int64_t granularity);
};

// Reads one disk file from sourceStart to sourceEnd and feeds the sink; a
// result code. Resampled reads feed whole multiples of the granularity and
// pad the frames held back at the end with silence to one whole unit.
int SvReadDiskFile(const SvDiskFileRead& read, SvFrameSink& sink);
