// ffmpeg_library.cpp — opens FFmpeg's libraries by the names of the versions the game was built
// against, and looks up each function the decoder uses; one missing is as good as none.
#include "platform/ffmpeg_library.h"

#include <dlfcn.h>
#include <libswresample/version.h>

#include <algorithm>

#include "platform/library_symbol.h"

namespace {

// Joins the pieces into a versioned file name; for example, soname("avcodec", 60) gives
// "libavcodec.so.60", so only the major version the headers were built with is accepted.
std::string soname(const char* name, int major) { return std::string("lib") + name + ".so." + std::to_string(major); }

// Opens the four libraries in a fixed order and stops at the first that fails to open, returning
// with only the failure text set. When all four open, it looks up every function and records
// whether all were found.
OpenedLibrary<FfmpegLibrary> open_libraries()
{
    OpenedLibrary<FfmpegLibrary> opened;
    // names[n] and handles[n] share an index, and the find lambda relies on that to turn a handle
    // back into its library's file name.
    const std::string names[] = {
        soname("avutil", LIBAVUTIL_VERSION_MAJOR), soname("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
        soname("avcodec", LIBAVCODEC_VERSION_MAJOR), soname("avformat", LIBAVFORMAT_VERSION_MAJOR)};
    void* handles[4] = {};
    for (int n = 0; n < 4; ++n) {
        // RTLD_NOW resolves each library's own references at open, so a broken install fails here
        // rather than partway through decoding. RTLD_LOCAL keeps their symbols out of the global
        // namespace used by later loads.
        handles[n] = ::dlopen(names[n].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handles[n]) {
            opened.failure = "is not installed (" + library_load_failure(names[n]) + ")";
            return opened;
        }
    }
    void* const avutil = handles[0];
    void* const swresample = handles[1];
    void* const avcodec = handles[2];
    void* const avformat = handles[3];
    bool all_found = true;
    // Every lookup is still attempted after one fails, but all_found limits the message to the
    // first missing function. For example, if swr_init is missing, std::find locates the
    // swresample handle at index 1, and the message names libswresample's file.
    const auto find = [&](void* handle, const char* symbol, auto& into) {
        if (!take_symbol(handle, symbol, into) && all_found) {
            all_found = false;
            const int n = static_cast<int>(std::find(handles, handles + 4, handle) - handles);
            opened.failure = "is installed without what the game needs (" + names[n] + " lacks " + symbol + ")";
        }
    };
    FfmpegLibrary& f = opened.functions;
    find(avutil, "av_strerror", f.av_strerror);
    find(avutil, "av_log_set_level", f.av_log_set_level);
    find(avutil, "av_frame_alloc", f.av_frame_alloc);
    find(avutil, "av_frame_free", f.av_frame_free);
    find(avutil, "av_frame_unref", f.av_frame_unref);
    find(avutil, "av_channel_layout_uninit", f.av_channel_layout_uninit);
    find(avutil, "av_channel_layout_default", f.av_channel_layout_default);
    find(avutil, "av_channel_layout_copy", f.av_channel_layout_copy);
    find(avutil, "av_channel_layout_compare", f.av_channel_layout_compare);
    find(avcodec, "av_packet_alloc", f.av_packet_alloc);
    find(avcodec, "av_packet_free", f.av_packet_free);
    find(avcodec, "av_packet_unref", f.av_packet_unref);
    find(avcodec, "avcodec_alloc_context3", f.avcodec_alloc_context3);
    find(avcodec, "avcodec_free_context", f.avcodec_free_context);
    find(avcodec, "avcodec_parameters_to_context", f.avcodec_parameters_to_context);
    find(avcodec, "avcodec_open2", f.avcodec_open2);
    find(avcodec, "avcodec_send_packet", f.avcodec_send_packet);
    find(avcodec, "avcodec_receive_frame", f.avcodec_receive_frame);
    find(avformat, "avformat_open_input", f.avformat_open_input);
    find(avformat, "avformat_find_stream_info", f.avformat_find_stream_info);
    find(avformat, "avformat_close_input", f.avformat_close_input);
    find(avformat, "av_find_best_stream", f.av_find_best_stream);
    find(avformat, "av_read_frame", f.av_read_frame);
    find(swresample, "swr_alloc_set_opts2", f.swr_alloc_set_opts2);
    find(swresample, "swr_init", f.swr_init);
    find(swresample, "swr_free", f.swr_free);
    find(swresample, "swr_get_out_samples", f.swr_get_out_samples);
    find(swresample, "swr_convert", f.swr_convert);
    // Only true when every one of the lookups above succeeded.
    opened.complete = all_found;
    return opened;
}

}  // namespace

const FfmpegLibrary* ffmpeg_library(std::string& reason)
{
    // Built once, before any caller sees it, and only read afterwards.
    static const OpenedLibrary<FfmpegLibrary> opened = open_libraries();
    // A failed open is held in the same static, so later calls get null and the same reason again
    // without retrying the loader.
    return opened.get(reason);
}
