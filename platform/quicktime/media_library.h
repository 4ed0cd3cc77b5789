#pragma once
// The media library's functions, resolved from its shared libraries on the
// first use that needs them. Linked in, the library and the many libraries
// it brings would be mapped by every process that links this layer (tens of
// MiB and most of a short bounce's start-up), though most never open a
// compressed file. Its headers still give the types, and they fix which
// versions of its files are loaded: those the layer was compiled against.
// Private to the layer.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/quicktime/status.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

namespace platform::quicktime {

// The library's files, in the order they are loaded: each needs only those
// before it.
enum MediaLibraryFile : size_t { kUtilities, kResampler, kCodecs, kContainers };

// Every function the layer calls, beside the file that holds it.
#define SENVOLA_MEDIA_LIBRARY_FUNCTIONS(X)                  \
  X(kUtilities, av_malloc)                                  \
  X(kUtilities, av_free)                                    \
  X(kUtilities, av_freep)                                   \
  X(kUtilities, av_max_alloc)                               \
  X(kUtilities, av_log_set_level)                           \
  X(kUtilities, av_dict_set)                                \
  X(kUtilities, av_dict_free)                               \
  X(kUtilities, av_frame_alloc)                             \
  X(kUtilities, av_frame_free)                              \
  X(kUtilities, av_frame_unref)                             \
  X(kUtilities, av_channel_layout_compare)                  \
  X(kUtilities, av_channel_layout_copy)                     \
  X(kUtilities, av_channel_layout_default)                  \
  X(kUtilities, av_channel_layout_uninit)                   \
  X(kResampler, swr_alloc_set_opts2)                        \
  X(kResampler, swr_set_matrix)                             \
  X(kResampler, swr_init)                                   \
  X(kResampler, swr_get_out_samples)                        \
  X(kResampler, swr_convert)                                \
  X(kResampler, swr_free)                                   \
  X(kCodecs, avcodec_find_decoder)                          \
  X(kCodecs, avcodec_alloc_context3)                        \
  X(kCodecs, avcodec_parameters_to_context)                 \
  X(kCodecs, avcodec_open2)                                 \
  X(kCodecs, avcodec_send_packet)                           \
  X(kCodecs, avcodec_receive_frame)                         \
  X(kCodecs, avcodec_free_context)                          \
  X(kCodecs, av_packet_alloc)                               \
  X(kCodecs, av_packet_unref)                               \
  X(kCodecs, av_packet_free)                                \
  X(kContainers, avio_alloc_context)                        \
  X(kContainers, avio_context_free)                         \
  X(kContainers, avformat_alloc_context)                    \
  X(kContainers, av_find_input_format)                      \
  X(kContainers, avformat_open_input)                       \
  X(kContainers, avformat_find_stream_info)                 \
  X(kContainers, av_read_frame)                             \
  X(kContainers, avformat_close_input)

// One pointer for each function, named as the library names it.
struct MediaLibrary {
#define SENVOLA_MEDIA_LIBRARY_MEMBER(file, name) decltype(&::name) name = nullptr;
  SENVOLA_MEDIA_LIBRARY_FUNCTIONS(SENVOLA_MEDIA_LIBRARY_MEMBER)
#undef SENVOLA_MEDIA_LIBRARY_MEMBER
};

// Loads the library the first time it is called, from any thread; later
// calls answer at once. False when a file of it cannot be loaded or lacks a
// function: mediaLibraryFailure() (status.h) then says which.
bool loadMediaLibrary();

// The functions; only after loadMediaLibrary() answered true.
const MediaLibrary& mediaLibrary();

// The file names loaded, indexed by MediaLibraryFile: those of the major
// versions the layer was compiled against.
std::vector<std::string> mediaLibraryFileNames();

// Tests load other file names in place of those (one that does not exist, to
// see the failure). Effective only before the first load.
void setMediaLibraryFileNamesForTesting(std::vector<std::string> fileNames);

}  // namespace platform::quicktime
