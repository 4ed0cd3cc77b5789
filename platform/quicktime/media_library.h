#pragma once
// The media library's functions, resolved from its shared libraries on the
// first use that needs them. Linked in, the library and the many libraries
// it brings would be mapped by every process that links this layer (tens of
// MiB and most of a short bounce's start-up), though most never open a
// compressed file. Its headers still give the types, and they fix which
// versions of its files are loaded: those the layer was compiled against.
// Private to the layer.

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

// Every function the layer calls, beside the file of the library that holds
// it (the index into mediaLibraryFileNames()).
#define SENVOLA_MEDIA_LIBRARY_FUNCTIONS(X)                                   \
  X(0, av_malloc)                                                            \
  X(0, av_free)                                                              \
  X(0, av_freep)                                                             \
  X(0, av_max_alloc)                                                         \
  X(0, av_log_set_level)                                                     \
  X(0, av_dict_set)                                                          \
  X(0, av_dict_free)                                                         \
  X(0, av_frame_alloc)                                                       \
  X(0, av_frame_free)                                                        \
  X(0, av_frame_unref)                                                       \
  X(0, av_channel_layout_compare)                                            \
  X(0, av_channel_layout_copy)                                               \
  X(0, av_channel_layout_default)                                            \
  X(0, av_channel_layout_uninit)                                             \
  X(1, swr_alloc_set_opts2)                                                  \
  X(1, swr_set_matrix)                                                       \
  X(1, swr_init)                                                             \
  X(1, swr_get_out_samples)                                                  \
  X(1, swr_convert)                                                          \
  X(1, swr_free)                                                             \
  X(2, avcodec_find_decoder)                                                 \
  X(2, avcodec_alloc_context3)                                               \
  X(2, avcodec_parameters_to_context)                                        \
  X(2, avcodec_open2)                                                        \
  X(2, avcodec_send_packet)                                                  \
  X(2, avcodec_receive_frame)                                                \
  X(2, avcodec_free_context)                                                 \
  X(2, av_packet_alloc)                                                      \
  X(2, av_packet_unref)                                                      \
  X(2, av_packet_free)                                                       \
  X(3, avio_alloc_context)                                                   \
  X(3, avio_context_free)                                                    \
  X(3, avformat_alloc_context)                                               \
  X(3, av_find_input_format)                                                 \
  X(3, avformat_open_input)                                                  \
  X(3, avformat_find_stream_info)                                            \
  X(3, av_read_frame)                                                        \
  X(3, avformat_close_input)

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

// The file names loaded, in the order their libraries depend on each other:
// the utilities, the resampler, the codecs, the containers.
std::vector<std::string> mediaLibraryFileNames();

// Tests load other file names in place of those (one that does not exist, to
// see the failure). Effective only before the first load.
void setMediaLibraryFileNamesForTesting(std::vector<std::string> fileNames);

}  // namespace platform::quicktime
