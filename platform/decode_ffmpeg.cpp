// decode_ffmpeg.cpp — FFmpeg's half of the decoder: MP3, AAC/M4A, ALAC, WMA, Opus, tracker modules
// and whatever else libavformat knows. Picks the best audio stream, so cover art and video are
// ignored, and converts every frame to interleaved s16 at the stream's first rate and layout.
#include "platform/ffmpeg_library.h"

#include <mutex>
#include <vector>

#include "platform/decode_ffmpeg.h"
#include "platform/platform_error.h"

namespace {

// The libraries' functions, once an entry point below has made sure they are open.
const FfmpegLibrary& ff()
{
    std::string unused;
    return *ffmpeg_library(unused);
}

std::string av_error_text(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff().av_strerror(code, text, sizeof text);
    return text;
}

// The FFmpeg objects of one decode, released in reverse order however it ends.
struct FfmpegDecode {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVChannelLayout out_layout{};
    int out_rate = 0;
    // What the converter was set up for; a stream may change format mid-way.
    int swr_format = -1;
    int swr_rate = 0;
    AVChannelLayout swr_layout{};
    SampleBuffer* out = nullptr;  // the song's block: the converter writes straight into it

    ~FfmpegDecode()
    {
        ff().av_frame_free(&frame);
        ff().av_packet_free(&packet);
        ff().swr_free(&swr);
        ff().avcodec_free_context(&codec);
        ff().avformat_close_input(&format);
        ff().av_channel_layout_uninit(&out_layout);
        ff().av_channel_layout_uninit(&swr_layout);
    }

    void prepare_converter(const AVFrame* f)
    {
        AVChannelLayout in_layout{};
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f->ch_layout.nb_channels <= 0)
            ff().av_channel_layout_default(
                &in_layout, f->ch_layout.nb_channels > 0 ? f->ch_layout.nb_channels : out_layout.nb_channels);
        else
            ff().av_channel_layout_copy(&in_layout, &f->ch_layout);
        if (swr && swr_format == f->format && swr_rate == f->sample_rate &&
            ff().av_channel_layout_compare(&swr_layout, &in_layout) == 0) {
            ff().av_channel_layout_uninit(&in_layout);
            return;
        }
        if (swr) flush_converter();
        ff().swr_free(&swr);
        const int r = ff().swr_alloc_set_opts2(&swr, &out_layout, AV_SAMPLE_FMT_S16, out_rate, &in_layout,
                                               static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
        if (r < 0 || ff().swr_init(swr) < 0) {
            ff().av_channel_layout_uninit(&in_layout);
            throw PlatformError("cannot convert the samples");
        }
        swr_format = f->format;
        swr_rate = f->sample_rate;
        ff().av_channel_layout_uninit(&swr_layout);
        swr_layout = in_layout;
    }

    void convert(const std::uint8_t** data, int in_samples)
    {
        const int room = ff().swr_get_out_samples(swr, in_samples);
        if (room <= 0) return;
        const std::size_t channels = static_cast<std::size_t>(out_layout.nb_channels);
        std::uint8_t* into[] = {
            reinterpret_cast<std::uint8_t*>(out->room_for(static_cast<std::size_t>(room) * channels))};
        const int got = ff().swr_convert(swr, into, room, data, in_samples);
        if (got > 0) out->commit(static_cast<std::size_t>(got) * channels);
    }

    void flush_converter()
    {
        for (int i = 0; i < 64; ++i) {
            const std::size_t before = out->size();
            convert(nullptr, 0);
            if (out->size() == before) break;
        }
    }

    void receive_frames()
    {
        for (;;) {
            const int r = ff().avcodec_receive_frame(codec, frame);
            if (r < 0) return;  // needs more input, or drained
            if (frame->nb_samples > 0) {
                prepare_converter(frame);
                convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
            }
            ff().av_frame_unref(frame);
        }
    }
};

// FFmpeg's own log lines would reach the player's terminal; the game says what went wrong itself.
void quiet_ffmpeg_logs()
{
    static std::once_flag quiet_logs;
    std::call_once(quiet_logs, [] { ff().av_log_set_level(AV_LOG_QUIET); });
}

// Frames at the output rate that the stream's or the container's duration promises; 0 when neither
// says. Durations of files without an index are estimates from the bit rate.
std::int64_t expected_frames(const AVFormatContext* format, const AVStream* stream, int rate)
{
    double seconds = 0;
    if (stream->duration > 0 && stream->time_base.den > 0)
        seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (format->duration > 0)
        seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    if (!(seconds > 0) || seconds * rate > 1e15) return 0;  // also what would overflow the count
    return static_cast<std::int64_t>(seconds * rate);
}

}  // namespace

namespace decode_detail {

bool ffmpeg_can_load(std::string& reason) { return ffmpeg_library(reason) != nullptr; }

bool probe_with_ffmpeg(const std::string& path, std::int64_t& frames, int& rate)
{
    std::string unavailable;
    if (!ffmpeg_library(unavailable)) return false;
    quiet_ffmpeg_logs();
    AVFormatContext* format = nullptr;
    if (ff().avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
    bool known = false;
    if (ff().avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = ff().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVStream* stream = format->streams[index];
            rate = stream->codecpar->sample_rate;
            frames = rate > 0 ? expected_frames(format, stream, rate) : 0;
            known = frames > 0;
        }
    }
    ff().avformat_close_input(&format);
    return known;
}

bool decode_with_ffmpeg(const std::string& path, DecodedSong& song, std::string& reason)
{
    if (!ffmpeg_library(reason)) return false;
    quiet_ffmpeg_logs();

    FfmpegDecode d;
    int r = ff().avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
    if (r < 0) {
        reason = av_error_text(r);
        return false;
    }
    r = ff().avformat_find_stream_info(d.format, nullptr);
    if (r < 0) {
        reason = av_error_text(r);
        return false;
    }
    const AVCodec* decoder = nullptr;
    const int stream_index = ff().av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream_index == AVERROR_STREAM_NOT_FOUND) {
        reason = "no audio stream";
        return false;
    }
    if (stream_index < 0 || !decoder) {
        reason = "no decoder for its audio stream";
        return false;
    }
    AVStream* stream = d.format->streams[stream_index];
    for (unsigned i = 0; i < d.format->nb_streams; ++i)
        if (static_cast<int>(i) != stream_index) d.format->streams[i]->discard = AVDISCARD_ALL;
    d.codec = ff().avcodec_alloc_context3(decoder);
    if (!d.codec || ff().avcodec_parameters_to_context(d.codec, stream->codecpar) < 0) {
        reason = "cannot set up its decoder";
        return false;
    }
    d.codec->pkt_timebase = stream->time_base;
    r = ff().avcodec_open2(d.codec, decoder, nullptr);
    if (r < 0) {
        reason = "cannot open its decoder: " + av_error_text(r);
        return false;
    }
    const int channels = d.codec->ch_layout.nb_channels;
    d.out_rate = d.codec->sample_rate;
    if (channels <= 0 || d.out_rate <= 0) {
        reason = "its audio stream has no channels or no sample rate";
        return false;
    }
    if (d.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        ff().av_channel_layout_default(&d.out_layout, channels);
    else
        ff().av_channel_layout_copy(&d.out_layout, &d.codec->ch_layout);
    d.packet = ff().av_packet_alloc();
    d.frame = ff().av_frame_alloc();
    if (!d.packet || !d.frame) throw PlatformError("cannot read song '" + path + "': out of memory");

    d.out = &song.samples;
    try {
        // Room for the length the container gives, and a little more, since it may be an estimate;
        // only what is written is ever touched, and the rest is given back at the end.
        const std::int64_t expected = expected_frames(d.format, stream, d.out_rate);
        if (expected > 0) {
            const std::uint64_t frames = static_cast<std::uint64_t>(expected) + expected / 50 + d.out_rate;
            song.samples.reserve(static_cast<std::size_t>(frames * static_cast<std::uint64_t>(channels)));
        }
        while (ff().av_read_frame(d.format, d.packet) >= 0) {
            if (d.packet->stream_index == stream_index) {
                // A damaged packet is skipped, as players do; the rest of the song still plays.
                ff().avcodec_send_packet(d.codec, d.packet);
                d.receive_frames();
            }
            ff().av_packet_unref(d.packet);
        }
        ff().avcodec_send_packet(d.codec, nullptr);
        d.receive_frames();
        if (d.swr) d.flush_converter();
    } catch (const PlatformError& e) {
        throw PlatformError("cannot read song '" + path + "': " + e.what());
    }
    song.samples.shrink_to_fit();
    song.channel_count = channels;
    song.sample_rate = d.out_rate;
    return true;
}

}  // namespace decode_detail
