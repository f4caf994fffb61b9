// Movie playback with libavformat and libavcodec: pictures go to an SDL texture (converted by
// libswscale when they are not planar 4:2:0), sound is resampled by libswresample into an SDL
// audio queue. The wall clock is the master: each picture is shown when its time comes.
#include "platform/MoviePlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/FfmpegLibrary.h"
#include "platform/SdlRendererChoice.h"

namespace {

// FFmpeg's functions while a movie plays.
const FfmpegLibrary* ff = nullptr;

constexpr const char* kCaption = "Salt Mariner v1.0";
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kAudioRate = 44100;
constexpr int kAudioBytesPerFrame = 4;  // 16-bit stereo
// The longest sleep between two looks at the keys and the window.
constexpr uint32_t kPollMs = 10;
// Timestamps from a damaged file must not make the player wait for ages.
constexpr double kLongestStep = 1.0;
constexpr double kLongestSilence = 5.0;
constexpr double kLongestDrain = 0.5;
constexpr int kLargestPicture = 8192;

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

struct Decoder {
    AVCodecContext* context = nullptr;
    int stream = -1;

    ~Decoder() { ff->avcodec_free_context(&context); }

    bool Open(AVFormatContext* format, AVMediaType type) {
        const AVCodec* codec = nullptr;
        const int index = ff->av_find_best_stream(format, type, -1, -1, &codec, 0);
        if (index < 0 || !codec) return false;
        context = ff->avcodec_alloc_context3(codec);
        if (!context ||
            ff->avcodec_parameters_to_context(context, format->streams[index]->codecpar) < 0) {
            ff->avcodec_free_context(&context);
            return false;
        }
        context->pkt_timebase = format->streams[index]->time_base;
        if (ff->avcodec_open2(context, codec, nullptr) < 0) {
            ff->avcodec_free_context(&context);
            return false;
        }
        stream = index;
        return true;
    }
};

class MoviePlayer {
public:
    MoviePlayer(const MovieOptions& options, MovieReport& report)
        : options_(options), report_(report) {}
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    MovieResult Play(const char* path);

private:
    bool OpenFile(const char* path);
    bool OpenWindow();
    void OpenSound();
    // Reads and decodes until a picture is in frame_; false when there are no more.
    bool NextPicture();
    void DecodeSound();
    void QueueSound(const AVFrame* frame);
    double PictureTime(const AVFrame* frame);
    bool Show(const AVFrame* frame);
    void Redraw();
    // Handles the window's events and looks at Escape; true when the movie must stop.
    bool StopRequested();

    const MovieOptions& options_;
    MovieReport& report_;

    AVFormatContext* format_ = nullptr;
    Decoder video_;
    Decoder audio_;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVFrame* soundFrame_ = nullptr;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    uint8_t* converted_[4] = {};
    int convertedPitch_[4] = {};
    bool readEnded_ = false;

    bool videoStarted_ = false;
    bool audioStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    SDL_AudioDeviceID audioDevice_ = 0;
    bool quitSeen_ = false;

    double origin_ = 0;          // the file's first timestamp, in seconds
    double frameDuration_ = 0.04;
    double lastPicture_ = -1;    // movie time of the last picture decoded
    double soundQueuedTo_ = 0;   // movie time up to which sound is queued
};

MoviePlayer::~MoviePlayer() {
    if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A quit request (Ctrl+C, the session ending) belongs to the game, which is still to come.
    if (quitSeen_ && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event quit;
        SDL_zero(quit);
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    if (converted_[0]) ff->av_freep(&converted_[0]);
    ff->sws_freeContext(scaler_);
    ff->swr_free(&resampler_);
    ff->av_frame_free(&frame_);
    ff->av_frame_free(&soundFrame_);
    ff->av_packet_free(&packet_);
    ff->avformat_close_input(&format_);
}

bool MoviePlayer::OpenFile(const char* path) {
    // Only plain files: a container that names other sources must not reach the network.
    AVDictionary* settings = nullptr;
    ff->av_dict_set(&settings, "protocol_whitelist", "file", 0);
    const int opened = ff->avformat_open_input(&format_, path, nullptr, &settings);
    ff->av_dict_free(&settings);
    if (opened < 0) return false;
    if (ff->avformat_find_stream_info(format_, nullptr) < 0) return false;
    if (!video_.Open(format_, AVMEDIA_TYPE_VIDEO)) return false;
    const AVCodecContext* v = video_.context;
    if (v->width <= 0 || v->height <= 0 || v->width > kLargestPicture ||
        v->height > kLargestPicture) {
        return false;
    }
    audio_.Open(format_, AVMEDIA_TYPE_AUDIO);  // a silent movie plays all the same

    // MPEG program streams start at a timestamp other than zero.
    if (format_->start_time != AV_NOPTS_VALUE) {
        origin_ = static_cast<double>(format_->start_time) / AV_TIME_BASE;
    }
    const AVRational rate =
        ff->av_guess_frame_rate(format_, format_->streams[video_.stream], nullptr);
    if (rate.num > 0 && rate.den > 0) {
        frameDuration_ = std::min(av_q2d(av_inv_q(rate)), kLongestStep);
    }

    packet_ = ff->av_packet_alloc();
    frame_ = ff->av_frame_alloc();
    soundFrame_ = ff->av_frame_alloc();
    return packet_ && frame_ && soundFrame_;
}

bool MoviePlayer::OpenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoStarted_ = true;
    int width = kWindowWidth;
    int height = kWindowHeight;
    Uint32 flags = 0;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (options_.fullScreen) {
        // The desktop's own size: drivers place a smaller full-screen window badly.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        }
        flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
        x = y = SDL_WINDOWPOS_UNDEFINED;
    }
    window_ = SDL_CreateWindow(kCaption, x, y, width, height, flags);
    if (!window_) return false;
    renderer_ = CreateWindowRenderer(window_, 0);
    if (!renderer_) return false;
    // The picture keeps its shape; the rest of the window is black.
    const AVCodecContext* v = video_.context;
    double aspect = static_cast<double>(v->width) / v->height;
    if (v->sample_aspect_ratio.num > 0 && v->sample_aspect_ratio.den > 0) {
        aspect *= av_q2d(v->sample_aspect_ratio);
    }
    const int logicalWidth = std::max(1, static_cast<int>(v->height * aspect + 0.5));
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, v->height);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

void MoviePlayer::OpenSound() {
    if (!audio_.context) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioStarted_ = true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to the device, the queue always holds 16-bit stereo.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

bool MoviePlayer::NextPicture() {
    for (;;) {
        const int received = ff->avcodec_receive_frame(video_.context, frame_);
        if (received == 0) return true;
        if (received != AVERROR(EAGAIN) || readEnded_) return false;
        if (ff->av_read_frame(format_, packet_) < 0) {
            // The end of the file: the decoders give up what they still hold.
            readEnded_ = true;
            ff->avcodec_send_packet(video_.context, nullptr);
            if (audio_.context && audioDevice_) {
                ff->avcodec_send_packet(audio_.context, nullptr);
                DecodeSound();
            }
            continue;
        }
        // A damaged packet is skipped; the decoder picks up again at the next picture.
        if (packet_->stream_index == video_.stream) {
            ff->avcodec_send_packet(video_.context, packet_);
        } else if (packet_->stream_index == audio_.stream && audioDevice_) {
            if (ff->avcodec_send_packet(audio_.context, packet_) == 0) DecodeSound();
        }
        ff->av_packet_unref(packet_);
    }
}

void MoviePlayer::DecodeSound() {
    while (ff->avcodec_receive_frame(audio_.context, soundFrame_) == 0) {
        QueueSound(soundFrame_);
        ff->av_frame_unref(soundFrame_);
    }
}

void MoviePlayer::QueueSound(const AVFrame* frame) {
    if (!resampler_) {
        AVChannelLayout in;
        const AVChannelLayout& layout = frame->ch_layout;
        if (layout.order == AV_CHANNEL_ORDER_UNSPEC || layout.nb_channels == 0) {
            ff->av_channel_layout_default(&in, std::max(1, layout.nb_channels));
        } else if (ff->av_channel_layout_copy(&in, &layout) < 0) {
            return;
        }
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        const int made = ff->swr_alloc_set_opts2(
            &resampler_, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &in,
            static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        ff->av_channel_layout_uninit(&in);
        if (made < 0 || ff->swr_init(resampler_) < 0) {
            // No sound then; the pictures go on.
            ff->swr_free(&resampler_);
            SDL_CloseAudioDevice(audioDevice_);
            audioDevice_ = 0;
            return;
        }
    }
    // Sound that starts after the pictures is preceded by silence, so that both keep in step.
    const int64_t pts = frame->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
        const double at = pts * av_q2d(format_->streams[audio_.stream]->time_base) - origin_;
        const double gap = std::min(at - soundQueuedTo_, kLongestSilence);
        if (gap > 0.02) {
            const int frames = static_cast<int>(gap * kAudioRate);
            std::vector<uint8_t> silence(static_cast<std::size_t>(frames) * kAudioBytesPerFrame, 0);
            SDL_QueueAudio(audioDevice_, silence.data(), static_cast<Uint32>(silence.size()));
            soundQueuedTo_ += static_cast<double>(frames) / kAudioRate;
        }
    }
    const int capacity = ff->swr_get_out_samples(resampler_, frame->nb_samples);
    if (capacity <= 0) return;
    std::vector<uint8_t> pcm(static_cast<std::size_t>(capacity) * kAudioBytesPerFrame);
    uint8_t* out = pcm.data();
    const int frames =
        ff->swr_convert(resampler_, &out, capacity,
                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (frames <= 0) return;
    SDL_QueueAudio(audioDevice_, pcm.data(), static_cast<Uint32>(frames * kAudioBytesPerFrame));
    soundQueuedTo_ += static_cast<double>(frames) / kAudioRate;
    report_.hadSound = true;
}

double MoviePlayer::PictureTime(const AVFrame* frame) {
    double at = lastPicture_ + frameDuration_;
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        at = frame->best_effort_timestamp * av_q2d(format_->streams[video_.stream]->time_base) -
             origin_;
    }
    if (lastPicture_ < 0) {
        at = std::clamp(at, 0.0, kLongestStep);
    } else {
        at = std::clamp(at, lastPicture_, lastPicture_ + kLongestStep);
    }
    lastPicture_ = at;
    return at;
}

bool MoviePlayer::Show(const AVFrame* frame) {
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kLargestPicture ||
        frame->height > kLargestPicture) {
        return false;
    }
    if (!texture_ || frame->width != textureWidth_ || frame->height != textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING,
                                     frame->width, frame->height);
        if (!texture_) return false;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        textureWidth_ = frame->width;
        textureHeight_ = frame->height;
        if (converted_[0]) ff->av_freep(&converted_[0]);
    }
    const uint8_t* const* planes = frame->data;
    const int* pitches = frame->linesize;
    const auto format = static_cast<AVPixelFormat>(frame->format);
    if (format != AV_PIX_FMT_YUV420P && format != AV_PIX_FMT_YUVJ420P) {
        scaler_ = ff->sws_getCachedContext(scaler_, frame->width, frame->height, format,
                                           frame->width, frame->height, AV_PIX_FMT_YUV420P,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler_) return false;
        if (!converted_[0] && ff->av_image_alloc(converted_, convertedPitch_, frame->width,
                                             frame->height, AV_PIX_FMT_YUV420P, 16) < 0) {
            return false;
        }
        ff->sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, converted_,
                  convertedPitch_);
        planes = converted_;
        pitches = convertedPitch_;
    }
    SDL_UpdateYUVTexture(texture_, nullptr, planes[0], pitches[0], planes[1], pitches[1],
                         planes[2], pitches[2]);
    Redraw();
    ++report_.framesShown;
    return true;
}

void MoviePlayer::Redraw() {
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool MoviePlayer::StopRequested() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quitSeen_ = true;
                return true;
            case SDL_KEYDOWN:
                if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) return true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    Redraw();
                }
                break;
            default:
                break;
        }
    }
    if (SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE]) return true;
    return options_.escapeHeld && options_.escapeHeld();
}

MovieResult MoviePlayer::Play(const char* path) {
    if (!path || !OpenFile(path) || !OpenWindow()) return MovieUnplayable;
    OpenSound();
    if (!NextPicture()) return MovieUnplayable;

    const double start = Seconds();
    if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, 0);
    bool havePicture = true;
    double due = PictureTime(frame_);
    double shownUntil = 0;  // movie time at which the last picture shown ends
    for (;;) {
        if (StopRequested()) return MovieStopped;
        const double now = Seconds() - start;
        if (havePicture) {
            if (now < due) {
                // Wait for the picture's time in slices, still watching the keys.
                const double wait = std::min(due - now, kPollMs / 1000.0);
                SDL_Delay(static_cast<Uint32>(wait * 1000.0) + 1);
                continue;
            }
            if (!Show(frame_)) return report_.framesShown > 0 ? MovieCompleted : MovieUnplayable;
            shownUntil = due + frameDuration_;
            ff->av_frame_unref(frame_);
            havePicture = NextPicture();
            if (havePicture) due = PictureTime(frame_);
            continue;
        }
        // The last picture stays for its time, and the sound plays out of the device too.
        const double end = std::max(shownUntil, audioDevice_ ? soundQueuedTo_ : 0.0);
        const bool soundLeft = audioDevice_ && SDL_GetQueuedAudioSize(audioDevice_) > 0;
        if (now >= end && (!soundLeft || now >= end + kLongestDrain)) return MovieCompleted;
        SDL_Delay(kPollMs);
    }
}

}  // namespace

MovieResult PlayMovieFile(const char* path, const MovieOptions& options, MovieReport* report) {
    MovieReport local;
    MovieReport& out = report ? *report : local;
    out = MovieReport();
    // FFmpeg is opened only for a file that is there to play; without FFmpeg installed the
    // movie is skipped like a damaged one.
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return MovieUnplayable;
    std::fclose(file);
    ff = OpenFfmpeg();
    if (!ff) return MovieUnplayable;
    MovieResult result;
    {
        // Damaged or missing movies are skipped silently, FFmpeg included.
        ff->av_log_set_level(AV_LOG_FATAL);
        MoviePlayer player(options, out);
        result = player.Play(path);
    }
    ff = nullptr;
    CloseFfmpeg();
    return result;
}
