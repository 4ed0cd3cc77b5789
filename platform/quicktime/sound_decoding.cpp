#include "platform/quicktime/sound_decoding.h"

#include <algorithm>
#include <vector>

#include "platform/quicktime/media_library.h"

namespace platform::quicktime {

namespace {

// Sound outside these rates is taken as damaged: a rate far below them would
// make the resampler turn a few bytes into hours of output, and one far
// above them makes it build enormous filter tables.
constexpr int kLowestRateHz = 1000;
constexpr int kHighestRateHz = 768000;

struct PacketDeleter {
  void operator()(AVPacket* packet) const { mediaLibrary().av_packet_free(&packet); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { mediaLibrary().av_frame_free(&frame); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* codec) const { mediaLibrary().avcodec_free_context(&codec); }
};

// The rate and channel conversion to the export format. It is set up for the
// layout of the frames it gets and set up again when a stream changes them
// part way (MP3 files joined from pieces do).
class Resampler {
 public:
  ~Resampler() { release(); }

  Status convert(const AVFrame* frame, const StereoFrameSink& sink) {
    if (!matches(frame)) {
      if (Status drained = drain(sink); drained != Status::ok) return drained;
      if (!setUp(frame)) return Status::damagedSound;
    }
    return run(frame->extended_data, frame->nb_samples, sink);
  }

  // Hands out what the converter still holds.
  Status drain(const StereoFrameSink& sink) {
    if (swr_ == nullptr) return Status::ok;
    do {
      if (Status status = run(nullptr, 0, sink); status != Status::ok) return status;
    } while (lastCount_ > 0);
    return Status::ok;
  }

 private:
  bool matches(const AVFrame* frame) const {
    return swr_ != nullptr && frame->format == format_ && frame->sample_rate == rateHz_ &&
           mediaLibrary().av_channel_layout_compare(&frame->ch_layout, &layout_) == 0;
  }

  bool setUp(const AVFrame* frame) {
    const MediaLibrary& av = mediaLibrary();
    release();
    if (frame->sample_rate < kLowestRateHz || frame->sample_rate > kHighestRateHz ||
        frame->ch_layout.nb_channels <= 0)
      return false;
    if (av.av_channel_layout_copy(&layout_, &frame->ch_layout) < 0) return false;
    AVChannelLayout input{};
    if (layout_.order == AV_CHANNEL_ORDER_UNSPEC) av.av_channel_layout_default(&input, layout_.nb_channels);
    else av.av_channel_layout_copy(&input, &layout_);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int made = av.swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, kExportRateHz, &input,
                                            static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    const int channels = input.nb_channels;
    av.av_channel_layout_uninit(&input);
    if (made < 0 || swr_ == nullptr) return false;
    // A single channel plays at full level on both sides, not lowered as a
    // centre channel would be.
    if (channels == 1) {
      const double bothSides[2] = {1.0, 1.0};
      if (av.swr_set_matrix(swr_, bothSides, 1) < 0) return false;
    }
    if (av.swr_init(swr_) < 0) return false;
    format_ = frame->format;
    rateHz_ = frame->sample_rate;
    return true;
  }

  Status run(uint8_t* const* input, int count, const StereoFrameSink& sink) {
    const int room = mediaLibrary().swr_get_out_samples(swr_, count);
    if (room < 0) return Status::damagedSound;
    output_.resize(static_cast<size_t>(std::max(room, 1)) * kExportChannels);
    auto* out = reinterpret_cast<uint8_t*>(output_.data());
    lastCount_ = mediaLibrary().swr_convert(swr_, &out, std::max(room, 1), const_cast<const uint8_t**>(input), count);
    if (lastCount_ < 0) return Status::damagedSound;
    return lastCount_ > 0 ? sink(output_.data(), lastCount_) : Status::ok;
  }

  void release() {
    mediaLibrary().swr_free(&swr_);
    mediaLibrary().av_channel_layout_uninit(&layout_);
    format_ = -1;
    rateHz_ = 0;
  }

  SwrContext* swr_ = nullptr;
  AVChannelLayout layout_{};
  int format_ = -1;
  int rateHz_ = 0;
  int lastCount_ = 0;
  std::vector<std::int16_t> output_;
};

// The fraction of the track read so far: by time when the file gives the
// track's length, else by bytes.
class Headway {
 public:
  Headway(const Movie::Impl& movie, const AVStream* stream) : movie_(movie), stream_(stream) {}

  double after(const AVFrame* frame) {
    double fraction = byBytes();
    const std::int64_t time = frame->best_effort_timestamp;
    if (stream_->duration > 0 && time != AV_NOPTS_VALUE) {
      const std::int64_t start = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
      fraction = static_cast<double>(time - start + frame->pkt_duration) / static_cast<double>(stream_->duration);
    }
    last_ = std::clamp(fraction, last_, 1.0);
    return last_;
  }

 private:
  double byBytes() const {
    const std::int64_t size = movie_.rangeEnd - movie_.rangeStart;
    return size > 0 ? static_cast<double>(movie_.position) / static_cast<double>(size) : 0.0;
  }

  const Movie::Impl& movie_;
  const AVStream* stream_;
  double last_ = 0.0;
};

class TrackDecoder {
 public:
  TrackDecoder(Movie::Impl& movie, int streamIndex, const StereoFrameSink& sink, const ExportProgress& progress)
      : movie_(movie), stream_(movie.format->streams[streamIndex]), sink_(sink), progress_(progress),
        headway_(movie, stream_) {}

  Status run() {
    if (Status opened = openDecoder(); opened != Status::ok) return opened;
    for (unsigned i = 0; i < movie_.format->nb_streams; ++i)
      if (static_cast<int>(i) != stream_->index) movie_.format->streams[i]->discard = AVDISCARD_ALL;
    std::unique_ptr<AVPacket, PacketDeleter> packet(mediaLibrary().av_packet_alloc());
    frame_.reset(mediaLibrary().av_frame_alloc());
    if (!packet || !frame_) return Status::damagedSound;
    if (progress_ && !progress_(0.0)) return Status::cancelled;
    for (;;) {
      const int read = mediaLibrary().av_read_frame(movie_.format, packet.get());
      if (read == AVERROR_EOF) break;
      if (read == AVERROR(EAGAIN)) continue;
      if (read < 0) return Status::damagedSound;
      Status status = Status::ok;
      if (packet->stream_index == stream_->index) status = decode(packet.get());
      mediaLibrary().av_packet_unref(packet.get());
      if (status != Status::ok) return status;
    }
    if (Status flushed = decode(nullptr); flushed != Status::ok) return flushed;
    if (Status drained = resampler_.drain(sink_); drained != Status::ok) return drained;
    if (framesDecoded_ == 0) return Status::damagedSound;
    if (progress_ && !progress_(1.0)) return Status::cancelled;
    return Status::ok;
  }

 private:
  Status openDecoder() {
    const MediaLibrary& av = mediaLibrary();
    const AVCodec* codec = av.avcodec_find_decoder(stream_->codecpar->codec_id);
    if (codec == nullptr) return Status::noDecoder;
    codec_.reset(av.avcodec_alloc_context3(codec));
    if (!codec_ || av.avcodec_parameters_to_context(codec_.get(), stream_->codecpar) < 0) return Status::noDecoder;
    codec_->pkt_timebase = stream_->time_base;
    // The decoder's own threads, as many as the machine has processors: a
    // lossless file decodes several frames at once, the same samples in the
    // same order as on one thread.
    codec_->thread_count = 0;
    codec_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (av.avcodec_open2(codec_.get(), codec, nullptr) < 0) return Status::noDecoder;
    return Status::ok;
  }

  // Sends one packet (null: the end) and takes every frame it gives. A
  // damaged packet is passed over, as a player would; a file that decodes
  // to nothing at all fails at the end.
  Status decode(const AVPacket* packet) {
    if (mediaLibrary().avcodec_send_packet(codec_.get(), packet) < 0 && packet != nullptr) return Status::ok;
    for (;;) {
      const int received = mediaLibrary().avcodec_receive_frame(codec_.get(), frame_.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return Status::ok;
      if (received < 0) return Status::ok;  // a damaged frame: go on with the next packet
      framesDecoded_ += frame_->nb_samples;
      Status status = resampler_.convert(frame_.get(), sink_);
      if (status == Status::ok && progress_ && !progress_(headway_.after(frame_.get()))) status = Status::cancelled;
      mediaLibrary().av_frame_unref(frame_.get());
      if (status != Status::ok) return status;
    }
  }

  Movie::Impl& movie_;
  const AVStream* stream_;
  const StereoFrameSink& sink_;
  const ExportProgress& progress_;
  Headway headway_;
  std::unique_ptr<AVCodecContext, CodecDeleter> codec_;
  std::unique_ptr<AVFrame, FrameDeleter> frame_;
  Resampler resampler_;
  std::int64_t framesDecoded_ = 0;
};

}  // namespace

Status decodeSoundTrack(Movie::Impl& movie, int streamIndex, const StereoFrameSink& sink,
                        const ExportProgress& progress) {
  if (movie.format == nullptr || streamIndex < 0 || static_cast<unsigned>(streamIndex) >= movie.format->nb_streams)
    return Status::noSound;
  return TrackDecoder(movie, streamIndex, sink, progress).run();
}

}  // namespace platform::quicktime
