#include <SDL.h>
#include <SDL_image.h>

#include "platform/SdlPlatform.h"

bool SdlPlatform::CreateDevice(bool fullScreen) {
    (void)fullScreen;
    if (!window_) return false;
    if (renderer_) return true;
    // Frames are paced by the 64 Hz tick, so presenting must not wait for a slower display.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_RenderSetLogicalSize(renderer_, 800, 600);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    deviceLost_ = false;
    return true;
}

void SdlPlatform::ReleaseDevice() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

bool SdlPlatform::DeviceLost() {
    const bool lost = deviceLost_;
    deviceLost_ = false;
    return lost;
}

PlatformTexture* SdlPlatform::CreateTexture(Image&& image, const std::string& name) {
    if (!renderer_ || image.width <= 0 || image.height <= 0) return nullptr;
    SDL_Texture* native = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!native) return nullptr;
    SDL_UpdateTexture(native, nullptr, image.argb.data(), image.width * 4);
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    auto* texture = new PlatformTexture();
    texture->width = image.width;
    texture->height = image.height;
    texture->name = name;
    texture->native = native;
    texture->alpha.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < texture->alpha.size(); ++i) texture->alpha[i] = image.argb[i] >> 24;
    return texture;
}

void SdlPlatform::ReleaseTexture(PlatformTexture* texture) {
    if (!texture) return;
    if (texture->native && renderer_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture->native));
    delete texture;
}

bool SdlPlatform::BeginScene() { return renderer_ != nullptr; }

void SdlPlatform::Draw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t argb) {
    if (!renderer_ || !texture || !texture->native) return;
    auto* native = static_cast<SDL_Texture*>(texture->native);
    SDL_SetTextureColorMod(native, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    SDL_SetTextureAlphaMod(native, argb >> 24);
    SDL_Rect s = {0, 0, texture->width, texture->height};
    if (src) s = {src->left, src->top, src->right - src->left, src->bottom - src->top};
    if (s.w <= 0 || s.h <= 0) return;
    const SDL_FRect d = {x, y, static_cast<float>(s.w), static_cast<float>(s.h)};
    SDL_RenderCopyF(renderer_, native, &s, &d);
}

void SdlPlatform::Present() {
    if (!renderer_) return;
    if (config_.screenshotFrame > 0 && currentFrame_ == static_cast<uint64_t>(config_.screenshotFrame)) {
        SaveScreenshot(config_.screenshotFile.c_str());
    }
    SDL_RenderPresent(renderer_);
}

bool SdlPlatform::SaveScreenshot(const char* path) {
    if (!renderer_) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path) == 0;
    SDL_FreeSurface(shot);
    return ok;
}
