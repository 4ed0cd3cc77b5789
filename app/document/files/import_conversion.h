#pragma once
// Import by conversion: a file in a format the engine does not read (MP3,
// AAC, FLAC, Ogg, movies) is converted into a 16-bit stereo 44100 Hz AIFF
// file, which is then added like any audio file. The conversion reports its
// progress and can be cancelled; it leaves no partial file behind, and a file
// already at the destination is replaced only by a complete conversion.

#include <cstdint>
#include <optional>
#include <string>

#include "app/document/files/conversion_progress.h"
#include "app/document/files/fs_spec.h"

namespace platform::quicktime {
class Movie;
}

// Results of SvConvertToAiff besides 0.
inline constexpr int kSvConvErr_Destination = -1;           // destination cannot be made, or no room
inline constexpr int kSvConvErr_FileNotFound = -43;         // the source is gone
inline constexpr int kSvConvErr_IoError = -36;              // writing the destination failed
inline constexpr int kSvConvErr_UserCancelled = -128;       // what the progress function answers
inline constexpr int kSvConvErr_ExporterUnavailable = -2005;  // no sound that can be exported
inline constexpr int kSvConvErr_Cancelled = -2019;          // the conversion stopped on a cancel
inline constexpr int kSvConvErr_DamagedSound = -2041;       // the sound stopped decoding
inline constexpr int kSvConvErr_NotAMovie = -2048;          // not a media file

// Statuses of a batch conversion.
inline constexpr int kSvConvStatus_Done = 1;
inline constexpr int kSvConvStatus_Cancelled = 3;
inline constexpr int kSvConvStatus_Failed = 4;

// The longest destination path taken.
inline constexpr size_t kSvMaxConvDestinationPathBytes = 1024;

// Converts the source into the destination path: 0, or one of the errors
// above. Nothing is left at the destination path unless the conversion
// completed; a file there before is kept on failure.
int SvConvertToAiff(const SvFSSpec& source, const std::string& destinationPath, SvConversionProgress* progress);

// One conversion of the batch: the destination path with status 1, or
// nothing with status 3 (cancelled by the user) or 4 (failed, also without a
// destination or a source). The progress hears init, the percentages and
// cleanup; it may be null.
std::optional<std::string> SvConvertToAiffForBatch(const std::string& sourcePath,
                                                   const std::optional<std::string>& destinationPath,
                                                   SvConversionProgress* progress, int* status);

// The same for the batch processing's file list: the destination path with
// result 1, or an empty string with result 3 (cancelled) or 4 (failed).
std::string SvFile_ConvertToAudioFile(const std::string& source, const std::string& destinationPath,
                                      SvConversionProgress* progress, int* result);

// The messages the conversion sends to its progress function.
enum class SvMovieProgressMessage { open, percentUpdate, close, other };
// Passes a percent update (fraction done 0 to 1) on as a percentage: 0, or
// kSvConvErr_UserCancelled when the progress answers false. Open and close
// answer 0, other messages -1.
int SvConversionProgressProc(SvMovieProgressMessage message, double fractionDone, SvConversionProgress* progress);

// When an ID3 tag starts at the offset, moves the offset past it and past
// any zero bytes after it, and answers true; false when there is no tag, or
// the file ends before a non-zero byte follows it.
bool SvSkipId3Tag(const SvFSSpec& source, int64_t* offset);

// Bytes a converted file of that many seconds needs, with 65536 to spare.
uint64_t SvBytesNeededForSeconds(double seconds);
// Whether a volume with that many free bytes takes the need.
bool SvSpaceSuffices(uint64_t neededBytes, uint64_t freeBytes);
// 0 when the destination's volume has room for the converted movie, -1
// when not; 0 when the volume cannot be asked.
int SvCheckSpaceForMovie(const platform::quicktime::Movie& movie, const SvFSSpec& destination);

// The size in bytes of the file converted from the path (no margin added),
// or -1 when it cannot be opened as a movie or holds sound that is not
// exported.
int64_t SvConvertedSizeEstimate(const std::string& path);

// Prepares the media service at launch; it needs nothing, so true.
bool SvStartQuickTime();
