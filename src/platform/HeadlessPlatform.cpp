/*
 * Implements the Platform interface with no window or sound device, for scripted and test runs.
 * Time comes from a simulated clock moved by Sleep and BeginTurn. Input comes from the script,
 * applied to keys_ and events_ at each turn, and draws are recorded in draws_ and copied to
 * lastFrame_ at Present. When raster is on, textures also get software sprites that paint into an
 * 800×600 ARGB picture, which Present saves as PNG on the frames that screenshots request. Sound
 * calls are logged as text lines in soundCalls_ rather than played.
 */
#include "platform/HeadlessPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "platform/InputMapping.h"
#include "platform/KeyCodes.h"
#include "platform/SoftwareSprite.h"

HeadlessPlatform::HeadlessPlatform(HeadlessConfig config)
    : config_(std::move(config)), script_(config_.script), joystick_(NeutralJoyState()) {
    // Screenshots need painted pixels, so asking for any screenshot turns raster on.
    if (!config_.screenshots.empty()) config_.raster = true;
}

HeadlessPlatform::~HeadlessPlatform() {
    ReleaseDevice();
}

uint32_t HeadlessPlatform::Ticks() { return clock_.Ticks(); }

void HeadlessPlatform::Sleep(uint32_t ms) {
    // Sleep returns at once and only moves the simulated clock, so Sleep(16) advances it by 16000
    // microseconds.
    clock_.AdvanceTo(clock_.NowMicroseconds() + static_cast<uint64_t>(ms) * 1000);
}

void HeadlessPlatform::BeginTurn(uint64_t nextFrame, uint32_t lastFrameTick) {
    (void)lastFrameTick;
    // The clock steps to the next tick before the script's input for `nextFrame` is applied; the
    // real frame tick is not used.
    clock_.AdvanceToNextTick();
    currentFrame_ = nextFrame;
    script_.Apply(nextFrame, keys_, events_);
}

void HeadlessPlatform::StartTimer(std::atomic<bool>* running, TimerTick tick) {
    clock_.StartTimer(running, tick);
}

void HeadlessPlatform::StopTimers() { clock_.StopTimers(); }

bool HeadlessPlatform::CreateGameWindow(bool fullScreen, const char* caption) {
    (void)fullScreen;
    (void)caption;
    return true;
}

bool HeadlessPlatform::PollEvent(PlatformEvent& event) {
    // Events come out in the order the script queued them.
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void HeadlessPlatform::MessageBox(const char* caption, const char* text, bool owned) {
    (void)owned;
    std::fprintf(stderr, "%s: %s\n", caption, text);
    // Each message box is printed and also kept, so a run can check which ones appeared.
    messageBoxes_.push_back(std::string(caption) + ": " + text);
}

bool HeadlessPlatform::SaveScreenshot(const char* path) {
    // There is no picture when raster is off or the device has been released, so no file is
    // written. The row pitch is 800 pixels of 4 bytes.
    if (picture_.empty()) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(picture_.data(), 800, 600, 32, 800 * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    const bool ok = IMG_SavePNG(shot, path) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

bool HeadlessPlatform::CreateDevice(bool fullScreen) {
    (void)fullScreen;
    hasDevice_ = true;
    // The picture starts black and opaque, as a window does.
    if (config_.raster && picture_.empty()) picture_.assign(800 * 600, 0xFF000000u);
    return true;
}

void HeadlessPlatform::ReleaseDevice() {
    hasDevice_ = false;
    // shrink_to_fit returns the picture's memory, not just its contents.
    picture_.clear();
    picture_.shrink_to_fit();
}

bool HeadlessPlatform::DeviceLost() {
    // A requested device loss is reported once and then cleared.
    const bool lost = loseDevice_;
    loseDevice_ = false;
    return lost;
}

PlatformTexture* HeadlessPlatform::CreateTexture(Image&& image, const std::string& name) {
    // Without a device, or for an image with no area, no texture is made and null is returned.
    if (!hasDevice_ || image.width <= 0 || image.height <= 0) return nullptr;
    auto* texture = new PlatformTexture();
    texture->width = image.width;
    texture->height = image.height;
    texture->name = name;
    texture->opaque = ImageOpaque(image);
    if (config_.raster) {
        // The sprite belongs to the texture and is deleted with it in ReleaseTexture.
        texture->native = new SoftwareSprite(image.argb.data(), image.width, image.height);
    }
    return texture;
}

void HeadlessPlatform::ReleaseTexture(PlatformTexture* texture) {
    if (!texture) return;
    delete static_cast<SoftwareSprite*>(texture->native);
    delete texture;
}

bool HeadlessPlatform::BeginScene() {
    draws_.clear();
    // The draw list is cleared even when the scene cannot begin for lack of a device.
    return hasDevice_;
}

void HeadlessPlatform::Draw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t argb) {
    if (!texture) return;
    const Rect whole = {0, 0, texture->width, texture->height};
    // A null source rectangle means the whole texture.
    const Rect r = src ? *src : whole;
    // Every draw is recorded, even one that paints nothing, because raster is off or it falls off
    // the picture.
    draws_.push_back({texture, texture->name, r, x, y, argb});
    // Cut to the texture as the live backend does; a cell reaching past it is not stretched.
    Rect cut;
    if (!picture_.empty() && texture->native && CutToTexture(*texture, src, x, y, cut) &&
        ShowsOnPicture(cut, x, y)) {
        // The canvas pitch equals its width of 800. Positions are truncated toward zero, so 10.9
        // paints at 10.
        const Canvas canvas = {picture_.data(), 800, 600, 800};
        static_cast<const SoftwareSprite*>(texture->native)
            ->Draw(canvas, cut, static_cast<int>(x), static_cast<int>(y), argb);
    }
}

void HeadlessPlatform::Present() {
    // Every request for the current frame is written, several per frame if asked, and a failed
    // write is reported without stopping the run.
    lastFrame_ = draws_;
    for (const ScreenshotRequest& shot : config_.screenshots) {
        if (currentFrame_ != static_cast<uint64_t>(shot.frame)) continue;
        if (!SaveScreenshot(shot.file.c_str())) {
            std::fprintf(stderr, "could not write the screenshot %s\n", shot.file.c_str());
        }
    }
}

void HeadlessPlatform::ReadJoystick(JoyState& state) { state = joystick_; }

// The whole 256-entry key state is copied as the script last set it.
void HeadlessPlatform::ReadKeyboard(uint8_t keys[256]) { std::copy(keys_, keys_ + 256, keys); }

bool HeadlessPlatform::SoundInit(int rate, int channels) {
    soundCalls_.push_back("SoundInit " + std::to_string(rate) + " " + std::to_string(channels));
    // soundInitError_ lets a test simulate a failed init; SoundInit succeeds only when it is 0.
    soundError_ = soundInitError_;
    soundReady_ = soundInitError_ == 0;
    return soundReady_;
}

PlatformSample* HeadlessPlatform::LoadSample(const char* path) {
    soundCalls_.push_back(std::string("LoadSample ") + path);
    // The file is opened only to prove it exists and is not read. The sample is owned by samples_
    // until SoundClose.
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    std::fclose(f);
    samples_.push_back(std::make_unique<PlatformSample>());
    samples_.back()->name = path;
    return samples_.back().get();
}

void HeadlessPlatform::PlaySample(PlatformSample* sample) {
    soundCalls_.push_back(std::string("PlaySample ") + (sample ? sample->name : "-"));
}

void HeadlessPlatform::SetSampleVolume(int volume) {
    soundCalls_.push_back("SetSampleVolume " + std::to_string(volume));
}

PlatformSong* HeadlessPlatform::LoadSong(const char* path) {
    soundCalls_.push_back(std::string("LoadSong ") + path);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    std::fclose(f);
    // A song is owned by the caller and freed through FreeSong.
    auto* song = new PlatformSong();
    song->name = path;
    return song;
}

void HeadlessPlatform::SetSongVolume(PlatformSong* song, int volume) {
    (void)song;
    soundCalls_.push_back("SetSongVolume " + std::to_string(volume));
}

void HeadlessPlatform::SetSongLooping(PlatformSong* song, bool loop) {
    (void)song;
    soundCalls_.push_back(std::string("SetSongLooping ") + (loop ? "1" : "0"));
}

void HeadlessPlatform::PlaySong(PlatformSong* song) {
    soundCalls_.push_back(std::string("PlaySong ") + (song ? song->name : "-"));
    // A song's `native` pointing at itself serves only as a non-null playing mark, and StopSong
    // clears it.
    if (song) song->native = song;  // marks it playing
}

bool HeadlessPlatform::SongPlaying(PlatformSong* song) { return song && song->native; }

void HeadlessPlatform::StopSong(PlatformSong* song) {
    soundCalls_.push_back("StopSong");
    if (song) song->native = nullptr;
}

void HeadlessPlatform::FreeSong(PlatformSong* song) {
    soundCalls_.push_back("FreeSong");
    delete song;
}

void HeadlessPlatform::SoundClose() {
    soundCalls_.push_back("SoundClose");
    samples_.clear();
    soundReady_ = false;
}

// No window and no clock to play against: the movie is skipped like one that cannot play.
int HeadlessPlatform::PlayMovie(const char* path, bool fullScreen) {
    (void)path;
    (void)fullScreen;
    // This method always returns -1.
    return -1;
}
