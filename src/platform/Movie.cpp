// Movie reading with FFmpeg: video frames as BGRA, the sound track to the output.
#include "platform/Movie.h"

#include "platform/Audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace plat {
namespace {

// Demuxes a movie with FFmpeg, turns its pictures into BGRA in one reused buffer and sends its
// sound to a queue. Open builds the whole chain and decodes the first picture; NextFrame and Seek
// then run the same decoding loop, which handles sound packets as it meets them on the way to the
// next picture. Sound therefore advances only when pictures are asked for. A movie whose sound
// cannot be set up still plays, silently.
constexpr int kMaxDimension = 4096;
// Packets read in a row without a picture before the data counts as broken.
constexpr int kMaxPacketsWithoutFrame = 4096;

// FFmpeg's free functions mostly take the address of the pointer and null it; here that clears
// only the deleter's own copy.
struct FormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* c) const { sws_freeContext(c); }
};
struct SwrFree {
  void operator()(SwrContext* c) const { swr_free(&c); }
};

// Null on any failure; a half-built context is freed by its owner on the way out.
std::unique_ptr<AVCodecContext, CodecCloser> OpenDecoder(AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  std::unique_ptr<AVCodecContext, CodecCloser> ctx(avcodec_alloc_context3(codec));
  if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
  // One thread avoids the extra pictures of delay that frame threading brings.
  ctx->thread_count = 1;
  if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
  return ctx;
}

}  // namespace

struct MovieReader::Impl {
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecCloser> video;
  std::unique_ptr<AVCodecContext, CodecCloser> audio;
  // Either allocation can fail and leave null, so Open checks both before anything uses them.
  const std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
  const std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
  std::unique_ptr<SwsContext, SwsFree> scaler;
  std::unique_ptr<SwrContext, SwrFree> resampler;
  // The movie's own output when the program has none (its sound is off);
  // declared before the queue so that it closes after it.
  std::unique_ptr<AudioOutput> ownOutput;
  AudioQueue sound;
  bool soundOn = false;
  int soundChannels = 0;
  std::vector<int16_t> soundSamples;
  int videoIndex = -1;
  int audioIndex = -1;
  int width = 0;
  int height = 0;
  double fps = 25.0;
  int frameIndex = -1;
  bool eof = false;
  std::vector<uint8_t> pixels;
  // In ticks of the video stream's time base; AV_NOPTS_VALUE means no seek is in progress.
  int64_t seekTarget = AV_NOPTS_VALUE;

  // Writes one packed plane with rows of width * 4 bytes, 2560 for a picture 640 wide. The scaler
  // and the buffer are made for one size, which is why DecodeNext refuses a frame of another.
  void Convert() {
    uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
    int dstPitch[4] = {width * 4, 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, height, dst, dstPitch);
  }

  // Every early return leaves soundOn false, and DecodeSound then ignores the sound packets.
  void SetUpSound() {
    if (audioIndex < 0) return;
    if (!AudioOutput::IsOpen()) {
      AudioFormat own;
      own.rate = 44100;
      ownOutput = AudioOutput::Open(own, nullptr);
      if (!ownOutput) return;
    }
    AVStream* stream = format->streams[audioIndex];
    audio = OpenDecoder(stream);
    if (!audio) return;
    // More than two channels are mixed down to stereo: 6 give 2, 1 stays 1. The rate is the same
    // on both sides, so only layout and sample format change.
    int channels = audio->ch_layout.nb_channels >= 2 ? 2 : 1;
    int rate = audio->sample_rate;
    if (rate < kMinSoundRate || rate > kMaxSoundRate || audio->ch_layout.nb_channels < 1) return;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &audio->ch_layout, audio->sample_fmt,
                            rate, 0, nullptr) < 0 ||
        !swr || swr_init(swr) < 0) {
      swr_free(&swr);
      return;
    }
    resampler.reset(swr);
    if (!sound.Create(channels, rate)) return;
    soundChannels = channels;
    soundOn = true;
  }

  void DecodeSound(const AVPacket* pkt) {
    if (!soundOn || avcodec_send_packet(audio.get(), pkt) < 0) return;
    AVFrame* f = av_frame_alloc();
    if (!f) return;
    while (avcodec_receive_frame(audio.get(), f) >= 0) {
      // An upper bound that includes samples the resampler still holds, so the buffer sized from
      // it cannot be overrun. It counts samples per channel, as got does below; the buffer needs
      // that times the channels.
      int maxOut = swr_get_out_samples(resampler.get(), f->nb_samples);
      if (maxOut <= 0 || maxOut > (1 << 20)) break;
      soundSamples.resize(static_cast<size_t>(maxOut) * static_cast<size_t>(soundChannels));
      uint8_t* out[1] = {reinterpret_cast<uint8_t*>(soundSamples.data())};
      int got = swr_convert(resampler.get(), out, maxOut, const_cast<const uint8_t**>(f->extended_data),
                            f->nb_samples);
      if (got > 0) sound.Push(soundSamples.data(), static_cast<size_t>(got));
      av_frame_unref(f);
    }
    av_frame_free(&f);
  }

  // Decodes until the next picture (at or past the seek target, if any).
  bool DecodeNext() {
    // Counts the packets of every stream read in this call, sound included, not just the video
    // ones.
    int idle = 0;
    for (;;) {
      // The decoder is asked before a packet is read, since one packet may yield several pictures;
      // EAGAIN means it needs more input.
      int rc = avcodec_receive_frame(video.get(), frame.get());
      if (rc >= 0) {
        if (frame->width != width || frame->height != height) return false;  // size changes are not followed
        if (seekTarget != AV_NOPTS_VALUE) {
          int64_t pts = frame->best_effort_timestamp;
          // Pictures before the target must be decoded because later ones build on them, but they
          // are neither converted nor counted.
          if (pts != AV_NOPTS_VALUE && pts < seekTarget) continue;
          seekTarget = AV_NOPTS_VALUE;
        }
        Convert();
        return true;
      }
      if (rc != AVERROR(EAGAIN)) return false;  // end of stream or a broken decoder state
      if (eof) return false;
      if (++idle > kMaxPacketsWithoutFrame) return false;
      rc = av_read_frame(format.get(), packet.get());
      if (rc < 0) {
        eof = true;
        // The held pictures come out on the next turns; after the last one the decoder reports its
        // end and the loop returns false.
        avcodec_send_packet(video.get(), nullptr);  // drain what is buffered
        continue;
      }
      if (packet->stream_index == videoIndex) {
        int sent = avcodec_send_packet(video.get(), packet.get());
        // A damaged packet is passed over, so a single bad one does not end the movie.
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
          av_packet_unref(packet.get());
          return false;
        }
      } else if (packet->stream_index == audioIndex) {
        DecodeSound(packet.get());
      }
      av_packet_unref(packet.get());
    }
  }
};

MovieReader::MovieReader(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
MovieReader::~MovieReader() = default;

std::unique_ptr<MovieReader> MovieReader::Open(const std::string& hostPath, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return nullptr;
  };
  // Applies to FFmpeg's logging in the whole process, not just this reader.
  av_log_set_level(AV_LOG_QUIET);
  auto impl = std::make_unique<Impl>();
  if (!impl->frame || !impl->packet) return fail("out of memory");
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, hostPath.c_str(), nullptr, nullptr) < 0)
    return fail("cannot open the movie file");
  // Ownership is taken only after success: a failed avformat_open_input frees the context itself.
  impl->format.reset(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) return fail("cannot read the movie's streams");
  impl->videoIndex = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (impl->videoIndex < 0) return fail("no picture in the movie");
  impl->audioIndex = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, impl->videoIndex, nullptr, 0);
  AVStream* stream = raw->streams[impl->videoIndex];
  impl->video = OpenDecoder(stream);
  if (!impl->video) return fail("no decoder for the movie's pictures");
  impl->width = impl->video->width;
  impl->height = impl->video->height;
  if (impl->width <= 0 || impl->height <= 0 || impl->width > kMaxDimension || impl->height > kMaxDimension)
    return fail("unsupported picture size");
  if (impl->video->pix_fmt == AV_PIX_FMT_NONE) return fail("unknown picture format");
  AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                     : stream->r_frame_rate;
  if (rate.num > 0 && rate.den > 0) impl->fps = av_q2d(rate);
  // 30000/1001 gives about 29.97 and is kept; 1000/1 falls outside the range and becomes 25.
  if (!(impl->fps >= 1.0 && impl->fps <= 240.0)) impl->fps = 25.0;
  impl->scaler.reset(sws_getContext(impl->width, impl->height, impl->video->pix_fmt, impl->width,
                                    impl->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!impl->scaler) return fail("cannot convert the movie's pictures");
  // Sized once and not resized later, so the pointer from Frame stays valid while the reader
  // lives, though each new picture overwrites its contents.
  impl->pixels.assign(static_cast<size_t>(impl->width) * static_cast<size_t>(impl->height) * 4, 0);
  // Comes before the first DecodeNext, so that sound packets stored ahead of the first picture are
  // queued too.
  impl->SetUpSound();
  if (!impl->DecodeNext()) return fail("no decodable picture in the movie");
  impl->frameIndex = 0;
  return std::unique_ptr<MovieReader>(new MovieReader(std::move(impl)));
}

int MovieReader::Width() const { return m_impl->width; }
int MovieReader::Height() const { return m_impl->height; }
double MovieReader::FramesPerSecond() const { return m_impl->fps; }
const uint8_t* MovieReader::Frame() const { return m_impl->pixels.data(); }
int MovieReader::FrameIndex() const { return m_impl->frameIndex; }

// On false the last picture and its index stay as they were.
bool MovieReader::NextFrame() {
  if (!m_impl->DecodeNext()) return false;
  ++m_impl->frameIndex;
  return true;
}

bool MovieReader::Seek(int frameIndex) {
  Impl& m = *m_impl;
  if (frameIndex < 0) return false;
  AVStream* stream = m.format->streams[m.videoIndex];
  AVRational frameTime = av_d2q(1.0 / m.fps, 1 << 20);
  // At 25 fps and a time base of 1/12800, frame 50 is 2 seconds in, so 25600 ticks, plus the
  // stream's start time.
  int64_t target = av_rescale_q(frameIndex, frameTime, stream->time_base);
  if (stream->start_time != AV_NOPTS_VALUE) target += stream->start_time;
  // Lands on a key frame at or before the target where it can; DecodeNext then decodes forward to
  // the target.
  if (av_seek_frame(m.format.get(), m.videoIndex, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Drops reference pictures of the old position and ends the drained state, in which a decoder
  // takes no more packets.
  avcodec_flush_buffers(m.video.get());
  if (m.audio) avcodec_flush_buffers(m.audio.get());
  m.sound.Clear();
  m.eof = false;
  m.seekTarget = target;
  if (!m.DecodeNext()) {
    // A target left set would make a later NextFrame skip pictures.
    m.seekTarget = AV_NOPTS_VALUE;
    return false;
  }
  m.frameIndex = frameIndex;
  return true;
}

void MovieReader::PauseSound(bool paused) { m_impl->sound.SetPaused(paused); }

}  // namespace plat
