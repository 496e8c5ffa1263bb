// ffmpeg_library.h — FFmpeg's libraries, opened the first time a song needs them rather than at
// launch: linked in, their symbols alone cost every start a tenth of the memory and time budget,
// though libsndfile reads most songs without them. Seen only by the FFmpeg half of the decoder.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <string>

// The functions the decoder calls, each taken from the library of the version it was built with.
struct FfmpegLibrary {
    decltype(&::av_strerror) av_strerror;
    decltype(&::av_log_set_level) av_log_set_level;
    decltype(&::av_frame_alloc) av_frame_alloc;
    decltype(&::av_frame_free) av_frame_free;
    decltype(&::av_frame_unref) av_frame_unref;
    decltype(&::av_channel_layout_uninit) av_channel_layout_uninit;
    decltype(&::av_channel_layout_default) av_channel_layout_default;
    decltype(&::av_channel_layout_copy) av_channel_layout_copy;
    decltype(&::av_channel_layout_compare) av_channel_layout_compare;
    decltype(&::av_packet_alloc) av_packet_alloc;
    decltype(&::av_packet_free) av_packet_free;
    decltype(&::av_packet_unref) av_packet_unref;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
    decltype(&::avcodec_free_context) avcodec_free_context;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
    decltype(&::avcodec_open2) avcodec_open2;
    decltype(&::avcodec_send_packet) avcodec_send_packet;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame;
    decltype(&::avformat_open_input) avformat_open_input;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info;
    decltype(&::avformat_close_input) avformat_close_input;
    decltype(&::av_find_best_stream) av_find_best_stream;
    decltype(&::av_read_frame) av_read_frame;
    decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2;
    decltype(&::swr_init) swr_init;
    decltype(&::swr_free) swr_free;
    decltype(&::swr_get_out_samples) swr_get_out_samples;
    decltype(&::swr_convert) swr_convert;
};

// Opens the libraries on the first call (once, whichever thread asks first; they stay open for the
// run) and returns their functions; null when they cannot be opened, with why in reason, worded to
// follow the name FFmpeg: "is not installed (<the loader's words>)", or "is installed without what
// the game needs (<library> lacks <function>)".
const FfmpegLibrary* ffmpeg_library(std::string& reason);
