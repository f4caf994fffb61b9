#pragma once
// FFmpeg's libraries, opened only while a movie plays: loading them (and the hundred libraries
// they bring) at start-up cost every run time and memory for a movie most runs never show.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every FFmpeg function the movie player calls, with the library that holds it.
#define SM_FFMPEG_FUNCTIONS(X)                                                               \
    X(avutil, av_channel_layout_copy)                                                         \
    X(avutil, av_channel_layout_default)                                                      \
    X(avutil, av_channel_layout_uninit)                                                       \
    X(avutil, av_dict_free)                                                                   \
    X(avutil, av_dict_set)                                                                    \
    X(avutil, av_frame_alloc)                                                                 \
    X(avutil, av_frame_free)                                                                  \
    X(avutil, av_frame_unref)                                                                 \
    X(avutil, av_freep)                                                                       \
    X(avutil, av_image_alloc)                                                                 \
    X(avutil, av_log_set_level)                                                               \
    X(avcodec, av_packet_alloc)                                                               \
    X(avcodec, av_packet_free)                                                                \
    X(avcodec, av_packet_unref)                                                               \
    X(avcodec, avcodec_alloc_context3)                                                        \
    X(avcodec, avcodec_free_context)                                                          \
    X(avcodec, avcodec_open2)                                                                 \
    X(avcodec, avcodec_parameters_to_context)                                                 \
    X(avcodec, avcodec_receive_frame)                                                         \
    X(avcodec, avcodec_send_packet)                                                           \
    X(avformat, av_find_best_stream)                                                          \
    X(avformat, av_guess_frame_rate)                                                          \
    X(avformat, av_read_frame)                                                                \
    X(avformat, avformat_close_input)                                                         \
    X(avformat, avformat_find_stream_info)                                                    \
    X(avformat, avformat_open_input)                                                          \
    X(swresample, swr_alloc_set_opts2)                                                        \
    X(swresample, swr_convert)                                                                \
    X(swresample, swr_free)                                                                   \
    X(swresample, swr_get_out_samples)                                                        \
    X(swresample, swr_init)                                                                   \
    X(swscale, sws_freeContext)                                                               \
    X(swscale, sws_getCachedContext)                                                          \
    X(swscale, sws_scale)

struct FfmpegLibrary {
#define SM_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    SM_FFMPEG_FUNCTIONS(SM_FFMPEG_POINTER)
#undef SM_FFMPEG_POINTER
};

// Opens the libraries of the FFmpeg version the game was built against (by their major
// versions) and looks up every function; null, with everything closed again, when any is
// missing. Each successful call must be paired with CloseFfmpeg.
const FfmpegLibrary* OpenFfmpeg();
// Closes what OpenFfmpeg opened, so that a played movie leaves no memory behind.
void CloseFfmpeg();
