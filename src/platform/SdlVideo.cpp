#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/SdlPlatform.h"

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
    if (renderer_) return true;
    const Uint32 vsync = DisplayKeepsPace() ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!renderer_) {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    backBuffer_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 800, 600);
    if (!backBuffer_ || SDL_SetRenderTarget(renderer_, backBuffer_) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        ReleaseDevice();
        return false;
    }
    // Scaled to the window as a whole picture: smooth at any size.
    SDL_SetTextureScaleMode(backBuffer_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(backBuffer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    deviceLost_ = false;
    return true;
}

void SdlPlatform::ReleaseDevice() {
    // Destroying the renderer destroys every texture made with it. The back buffer goes first,
    // while the renderer still draws to the window: SDL leaks the commands it queues when the
    // render target dies with the renderer.
    liveTextures_.clear();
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
    if (!renderer_ || image.width <= 0 || image.height <= 0) return nullptr;
    if (image.argb.size() != static_cast<std::size_t>(image.width) * image.height) return nullptr;
    SDL_Texture* native = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!native) return nullptr;
    SDL_UpdateTexture(native, nullptr, image.argb.data(), image.width * 4);
    // Straight alpha, blended; cells are drawn 1:1, so no filtering may blur their edges. A
    // picture without a transparent pixel is copied instead: the same pixels, and without a
    // graphics card far cheaper. Draw knows it by this mode and blends it when faded.
    bool opaque = true;
    for (uint32_t pixel : image.argb) opaque = opaque && (pixel >> 24) == 0xFF;
    SDL_SetTextureBlendMode(native, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native, SDL_ScaleModeNearest);
    liveTextures_.insert(native);
    auto* texture = new PlatformTexture();
    texture->width = image.width;
    texture->height = image.height;
    texture->name = name;
    texture->native = native;
    texture->alpha.resize(image.argb.size());
    for (std::size_t i = 0; i < texture->alpha.size(); ++i) texture->alpha[i] = image.argb[i] >> 24;
    return texture;
}

void SdlPlatform::ReleaseTexture(PlatformTexture* texture) {
    if (!texture) return;
    auto* native = static_cast<SDL_Texture*>(texture->native);
    if (native && liveTextures_.erase(native) > 0) SDL_DestroyTexture(native);
    delete texture;
}

bool SdlPlatform::BeginScene() {
    if (!renderer_ || !backBuffer_) return false;
    return SDL_SetRenderTarget(renderer_, backBuffer_) == 0;
}

void SdlPlatform::Draw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t argb) {
    if (!renderer_ || !texture || !texture->native) return;
    auto* native = static_cast<SDL_Texture*>(texture->native);
    if (liveTextures_.count(native) == 0) return;
    // The source rectangle comes from level files: work in 64 bits and cut it to the
    // texture, moving the destination by what was cut, so a cell is never stretched.
    int64_t left = 0, top = 0, right = texture->width, bottom = texture->height;
    if (src) {
        left = src->left;
        top = src->top;
        right = src->right;
        bottom = src->bottom;
    }
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(right, texture->width);
    const int64_t y1 = std::min<int64_t>(bottom, texture->height);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect s = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0)};
    const SDL_FRect d = {x + static_cast<float>(x0 - left), y + static_cast<float>(y0 - top),
                         static_cast<float>(s.w), static_cast<float>(s.h)};
    SDL_SetTextureColorMod(native, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    SDL_SetTextureAlphaMod(native, argb >> 24);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(native, &mode);
    const bool faded = mode == SDL_BLENDMODE_NONE && (argb >> 24) != 0xFF;
    if (faded) SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, native, &s, &d);
    if (faded) SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);
}

void SdlPlatform::Present() {
    if (!renderer_ || !backBuffer_) return;
    for (const ScreenshotRequest& shot : config_.screenshots) {
        if (currentFrame_ == static_cast<uint64_t>(shot.frame)) SaveScreenshot(shot.file.c_str());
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

bool SdlPlatform::SaveScreenshot(const char* path) {
    if (!renderer_ || !backBuffer_) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    SDL_SetRenderTarget(renderer_, backBuffer_);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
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
