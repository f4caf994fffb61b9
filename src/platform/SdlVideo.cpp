#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/SdlPlatform.h"
#include "platform/SdlRendererChoice.h"
#include "platform/SoftwareSprite.h"

bool SdlPlatform::DisplayKeepsPace() {
    if (!window_) return false;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return false;
    // The game runs 64 frames a second; a slower display must not hold presenting back.
    return mode.refresh_rate >= 64;
}

bool SdlPlatform::CreateDevice(bool fullScreen) {
    (void)fullScreen;  // the window already has its mode
    if (!window_) return false;
    if (renderer_ || software_) return true;
    const Uint32 vsync = DisplayKeepsPace() ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = CreateGpuRenderer(window_, SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer_) {
        // No graphics card: the sprites are drawn here, the picture goes to the window's
        // surface, which SDL sends to the X server as it is.
        if (!SDL_GetWindowSurface(window_)) {
            std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
            return false;
        }
        software_ = true;
        picture_.assign(800 * 600, 0xFF000000u);
        barsDrawn_ = false;
        pictureStale_ = true;
        deviceLost_ = false;
        return true;
    }
    backBuffer_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 800, 600);
    if (!backBuffer_ || SDL_SetRenderTarget(renderer_, backBuffer_) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        ReleaseDevice();
        return false;
    }
    // Scaled to the window as a whole picture, sharply: every pixel becomes a block.
    SDL_SetTextureScaleMode(backBuffer_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(backBuffer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    pictureStale_ = true;
    deviceLost_ = false;
    return true;
}

std::string SdlPlatform::DeviceDescription() {
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_RendererInfo info = {};
    const bool named = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name;
    const std::string renderer = software_ ? "software sprites" : named ? info.name : "none";
    return std::string("video driver ") + (driver ? driver : "none") + ", renderer " + renderer;
}

void SdlPlatform::ReleaseDevice() {
    // Destroying the renderer destroys every texture made with it. The back buffer goes first,
    // while the renderer still draws to the window: SDL leaks the commands it queues when the
    // render target dies with the renderer.
    liveTextures_.clear();
    for (const void* sprite : liveSprites_) delete static_cast<const SoftwareSprite*>(sprite);
    liveSprites_.clear();
    software_ = false;
    picture_.clear();
    picture_.shrink_to_fit();
    frame_.clear();
    lastFrame_.clear();
    frameDrawn_ = 0;
    pictureStale_ = true;
    if (renderer_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (backBuffer_) SDL_DestroyTexture(backBuffer_);
        SDL_DestroyRenderer(renderer_);
    }
    renderer_ = nullptr;
    backBuffer_ = nullptr;
}

bool SdlPlatform::DeviceLost() {
    const bool lost = deviceLost_;
    deviceLost_ = false;
    return lost;
}

PlatformTexture* SdlPlatform::CreateTexture(Image&& image, const std::string& name) {
    if (!HasDevice() || image.width <= 0 || image.height <= 0) return nullptr;
    if (image.argb.size() != static_cast<std::size_t>(image.width) * image.height) return nullptr;
    auto* texture = new PlatformTexture();
    texture->width = image.width;
    texture->height = image.height;
    texture->name = name;
    texture->opaque = ImageOpaque(image);
    if (software_) {
        auto* sprite = new SoftwareSprite(image.argb.data(), image.width, image.height);
        liveSprites_.insert(sprite);
        texture->native = sprite;
        return texture;
    }
    SDL_Texture* native = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!native) {
        delete texture;
        return nullptr;
    }
    SDL_UpdateTexture(native, nullptr, image.argb.data(), image.width * 4);
    // Straight alpha, blended; cells are drawn 1:1, so no filtering may blur their edges. A
    // picture without a transparent pixel is copied instead: the same pixels, and cheaper.
    // Draw knows it by this mode and blends it when faded.
    SDL_SetTextureBlendMode(native, texture->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeNearest);
    liveTextures_.insert(native);
    texture->native = native;
    return texture;
}

void SdlPlatform::ReleaseTexture(PlatformTexture* texture) {
    if (!texture) return;
    auto* native = static_cast<SDL_Texture*>(texture->native);
    if (native && liveTextures_.count(native) > 0) {
        // Sprites queued from it were drawn, as far as the game knows: draw them now. Its
        // address may come back with another picture, so the next frame is sent whatever.
        DrawQueued();
        pictureStale_ = true;
        liveTextures_.erase(native);
        SDL_DestroyTexture(native);
    } else if (texture->native && liveSprites_.count(texture->native) > 0) {
        DrawQueued();
        pictureStale_ = true;
        liveSprites_.erase(texture->native);
        delete static_cast<SoftwareSprite*>(texture->native);
    }
    delete texture;
}

bool SdlPlatform::BeginScene() {
    if (software_) return true;
    if (!renderer_ || !backBuffer_) return false;
    return SDL_SetRenderTarget(renderer_, backBuffer_) == 0;
}

void SdlPlatform::Draw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t argb) {
    if (!texture || !texture->native || hidden_) return;
    if (software_ ? liveSprites_.count(texture->native) == 0
                  : (!renderer_ || liveTextures_.count(static_cast<SDL_Texture*>(texture->native)) == 0)) {
        return;
    }
    Rect cut;
    if (!CutToTexture(*texture, src, x, y, cut) || !ShowsOnPicture(cut, x, y)) return;
    const int w = cut.right - cut.left;
    const int h = cut.bottom - cut.top;
    frame_.push_back({texture->native, {cut.left, cut.top, w, h}, x, y, argb, texture->opaque});
}

bool SdlPlatform::QueuedDraw::operator==(const QueuedDraw& o) const {
    return native == o.native && std::equal(src, src + 4, o.src) && x == o.x && y == o.y &&
           argb == o.argb && opaque == o.opaque;
}

void SdlPlatform::DrawQueued() {
    if (software_) {
        const Canvas canvas = {picture_.data(), 800, 600, 800};
        for (; frameDrawn_ < frame_.size(); ++frameDrawn_) {
            const QueuedDraw& q = frame_[frameDrawn_];
            const Rect cell = {q.src[0], q.src[1], q.src[0] + q.src[2], q.src[1] + q.src[3]};
            static_cast<const SoftwareSprite*>(q.native)
                ->Draw(canvas, cell, static_cast<int>(q.x), static_cast<int>(q.y), q.argb);
        }
        return;
    }
    for (; frameDrawn_ < frame_.size(); ++frameDrawn_) {
        const QueuedDraw& q = frame_[frameDrawn_];
        auto* native = static_cast<SDL_Texture*>(q.native);
        const SDL_Rect s = {q.src[0], q.src[1], q.src[2], q.src[3]};
        const SDL_FRect d = {q.x, q.y, static_cast<float>(s.w), static_cast<float>(s.h)};
        SDL_SetTextureColorMod(native, (q.argb >> 16) & 0xFF, (q.argb >> 8) & 0xFF,
                               q.argb & 0xFF);
        SDL_SetTextureAlphaMod(native, q.argb >> 24);
        // A picture without a transparent pixel is copied; faded, it must be blended.
        const bool faded = q.opaque && (q.argb >> 24) != 0xFF;
        if (faded) SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer_, native, &s, &d);
        if (faded) SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
    }
}

bool SdlPlatform::FrameCoversPicture() const {
    // The game never clears the back buffer, so only a frame that copies an opaque picture
    // over all of it is sure to look the same when its sprites are the same.
    for (const QueuedDraw& q : frame_) {
        if (q.opaque && (q.argb >> 24) == 0xFF && q.x <= 0 && q.y <= 0 && q.x + q.src[2] >= 800 &&
            q.y + q.src[3] >= 600) {
            return true;
        }
    }
    return false;
}

void SdlPlatform::Present() {
    if (!HasDevice() || (!software_ && !backBuffer_)) return;
    if (hidden_) {
        ++turnsNotShown_;
        return;
    }
    const bool repeat = !pictureStale_ && frameDrawn_ == 0 && frame_ == lastFrame_ &&
                        FrameCoversPicture();
    if (!repeat) DrawQueued();
    for (const ScreenshotRequest& shot : config_.screenshots) {
        if (currentFrame_ == static_cast<uint64_t>(shot.frame)) SaveScreenshot(shot.file.c_str());
    }
    lastFrame_.swap(frame_);
    frame_.clear();
    frameDrawn_ = 0;
    if (repeat) return;
    pictureStale_ = false;
    ++picturesPresented_;
    if (config_.presentDelayMs > 0) SDL_Delay(config_.presentDelayMs);
    if (software_) {
        PresentSoftware();
        return;
    }
    // The picture, scaled to fit and centred, with black bars where the shapes differ.
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 800, h = 600;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    double scale;
    SDL_Rect area;
    PictureArea(w, h, scale, area.x, area.y, area.w, area.h);
    if (area.x > 0 || area.y > 0 || area.w < w || area.h < h) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, backBuffer_, nullptr, &area);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, backBuffer_);
}

void SdlPlatform::PresentSoftware() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    double scale;
    SDL_Rect area;
    PictureArea(surface->w, surface->h, scale, area.x, area.y, area.w, area.h);
    const bool wholeWindow = area.x <= 0 && area.y <= 0 && area.w >= surface->w &&
                             area.h >= surface->h;
    // The bars only need drawing once the window has changed.
    const bool drawBars = !wholeWindow && !barsDrawn_;
    if (drawBars) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        barsDrawn_ = true;
    }
    const uint32_t format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* picture = smoothScaling_ && (area.w != 800 || area.h != 600)
                                   ? SDL_CreateRGBSurfaceWithFormatFrom(picture_.data(), 800, 600,
                                                                        32, 800 * 4, format)
                                   : nullptr;
        // Smooth scaling is the player's choice; SDL's bilinear stretch does it on the CPU.
        if (!picture || SDL_SoftStretchLinear(picture, nullptr, surface, &area) != 0) {
            if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
            const Canvas from = {picture_.data(), 800, 600, 800};
            const Canvas to = {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                               surface->pitch / 4};
            ScaleNearest(from, to, area.x, area.y, area.w, area.h);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        }
        if (picture) SDL_FreeSurface(picture);
    } else {
        // Another pixel format: SDL converts while it scales.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
            picture_.data(), 800, 600, 32, 800 * 4, SDL_PIXELFORMAT_ARGB8888);
        if (picture) {
            SDL_BlitScaled(picture, nullptr, surface, &area);
            SDL_FreeSurface(picture);
        }
    }
    if (drawBars || wholeWindow) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, &area, 1);
    }
}

bool SdlPlatform::SaveScreenshot(const char* path) {
    if (!HasDevice()) return false;
    DrawQueued();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = true;
    if (software_) {
        for (int row = 0; row < 600; ++row) {
            std::memcpy(static_cast<uint8_t*>(shot->pixels) + row * shot->pitch,
                        picture_.data() + row * 800, 800 * 4);
        }
    } else {
        SDL_SetRenderTarget(renderer_, backBuffer_);
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                  shot->pitch) == 0;
    }
    if (ok) {
        // What the player sees is opaque, whatever alpha the blending left in the buffer.
        for (int row = 0; row < shot->h; ++row) {
            auto* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) +
                                                  row * shot->pitch);
            for (int col = 0; col < shot->w; ++col) p[col] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(shot, path) == 0;
    }
    SDL_FreeSurface(shot);
    return ok;
}

// Set again after every device creation: a new back buffer starts smooth.
void SdlPlatform::SetSmoothScaling(bool smooth) {
    smoothScaling_ = smooth;
    barsDrawn_ = false;
    pictureStale_ = true;
    if (!backBuffer_) return;
    SDL_SetTextureScaleMode(backBuffer_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    pictureStale_ = true;
}
