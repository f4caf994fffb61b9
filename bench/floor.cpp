// floor: what a frame of this game costs at the least on this machine, as a plain SDL program.
// It does what a frame of play must do and nothing else: one opaque background and 217 sprites
// of the game's mix of transparent, opaque and partly transparent pixels (1.6 million pixels in
// all) drawn into an 800 x 600 picture, the picture scaled to the window, 64 frames a second,
// and a song playing. The live benchmark runs it beside the game and reports game / floor.
//
//   floor [-WINDOWMODE] [--rle] [--frames N] [--trace FILE] [--music FILE] [--smooth]
//
// Without --rle the sprites are alpha textures of SDL's software renderer; with --rle they are
// RLE-encoded surfaces blitted into a back buffer in the window's pixel format, which is then
// scaled (nearest unless --smooth) onto the window's own surface. Without -WINDOWMODE the
// window is borderless and desktop-sized, the picture letterboxed. --trace writes a line after
// every presented frame (the first line marks the end of the start-up); --frames N ends after
// N frames, otherwise SIGTERM or SIGINT ends it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t g_stop = 0;
extern "C" void OnStop(int) { g_stop = 1; }

constexpr int kSprites = 217;
constexpr int kSpriteW = 98;
constexpr int kSpriteH = 76;

// A sprite as the game's are: a rounded shape with an inked, anti-aliased rim: about a
// fifth transparent, a tenth partly transparent, the rest opaque.
SDL_Surface* MakeSprite(int variant) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSpriteW, kSpriteH, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    const double cx = kSpriteW / 2.0, cy = kSpriteH / 2.0;
    const double rx = kSpriteW / 2.0 - 1, ry = kSpriteH / 2.0 - 1;
    for (int y = 0; y < kSpriteH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSpriteW; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double edge = (1.0 - d) * rx;  // pixels inside the rim
            double a = edge >= 1.5 ? 1.0 : edge <= -1.5 ? 0.0 : (edge + 1.5) / 3.0;
            const int shade = 80 + (x * 3 + y * 2 + variant * 17) % 150;
            uint32_t rgb = edge < 3 ? 0x1A1A2Au : (static_cast<uint32_t>(shade) << 16) |
                                                      (static_cast<uint32_t>(255 - shade) << 8) |
                                                      static_cast<uint32_t>(shade / 2);
            const uint32_t alpha = static_cast<uint32_t>(a * 255 + 0.5);
            row[x] = alpha == 0 ? 0 : (alpha << 24) | rgb;
        }
    }
    return s;
}

SDL_Surface* MakeBackground() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 600; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 800; ++x) {
            row[x] = 0xFF000000u | (static_cast<uint32_t>(90 + y / 6) << 16) |
                     (static_cast<uint32_t>(140 + y / 8) << 8) | 220u;
        }
    }
    return s;
}

// Where sprite i stands in frame f: spread over the picture, drifting so that no two frames
// are the same.
void SpritePlace(int i, long f, int& x, int& y) {
    x = static_cast<int>((i * 131 + f * (1 + i % 3)) % 860) - 30;
    y = static_cast<int>((i * 71) % 560) - 20;
}

struct Args {
    bool window = false;
    bool rle = false;
    bool smooth = false;
    long frames = -1;
    std::string trace;
    std::string music;
};

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "-WINDOWMODE") {
            a.window = true;
        } else if (w == "--rle") {
            a.rle = true;
        } else if (w == "--smooth") {
            a.smooth = true;
        } else if (w == "--frames" && i + 1 < argc) {
            a.frames = std::atol(argv[++i]);
        } else if (w == "--trace" && i + 1 < argc) {
            a.trace = argv[++i];
        } else if (w == "--music" && i + 1 < argc) {
            a.music = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

void PictureArea(int w, int h, SDL_Rect& area) {
    double scale = std::fmin(w / 800.0, h / 600.0);
    if (scale <= 0) scale = 1;
    area.w = static_cast<int>(800 * scale + 0.5);
    area.h = static_cast<int>(600 * scale + 0.5);
    area.x = (w - area.w) / 2;
    area.y = (h - area.h) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, a)) {
        std::fputs("usage: floor [-WINDOWMODE] [--rle] [--smooth] [--frames N] [--trace FILE] "
                   "[--music FILE]\n",
                   stderr);
        return 2;
    }
    signal(SIGTERM, OnStop);
    signal(SIGINT, OnStop);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface goes to the X server as it is, not through an OpenGL texture: without
    // a GPU that would be a CPU rasterizer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window;
    if (a.window) {
        window = SDL_CreateWindow("floor", 100, 100, 800, 600, 0);
    } else {
        SDL_Rect bounds = {0, 0, 800, 600};
        SDL_GetDisplayBounds(0, &bounds);
        window = SDL_CreateWindow("floor", bounds.x, bounds.y, bounds.w, bounds.h,
                                  SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (!window) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    if (!a.music.empty() && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) == 0) {
        if (Mix_Music* song = Mix_LoadMUS(a.music.c_str())) {
            Mix_VolumeMusic(96);
            Mix_PlayMusic(song, -1);
        }
    }
    std::FILE* trace = a.trace.empty() ? nullptr : std::fopen(a.trace.c_str(), "w");

    SDL_Surface* background = MakeBackground();
    std::vector<SDL_Surface*> sprites;
    for (int i = 0; i < 8; ++i) sprites.push_back(MakeSprite(i));

    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    SDL_Texture* bgTexture = nullptr;
    std::vector<SDL_Texture*> textures;
    SDL_Surface* back = nullptr;
    SDL_Surface* screen = nullptr;
    if (a.rle) {
        screen = SDL_GetWindowSurface(window);
        back = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, screen->format->format);
        SDL_Surface* bg = SDL_ConvertSurface(background, back->format, 0);
        SDL_FreeSurface(background);
        background = bg;
        for (SDL_Surface* s : sprites) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(s, 1);
        }
    } else {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   800, 600);
        SDL_SetTextureScaleMode(target, a.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        bgTexture = SDL_CreateTextureFromSurface(renderer, background);
        SDL_SetTextureBlendMode(bgTexture, SDL_BLENDMODE_NONE);
        for (SDL_Surface* s : sprites) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures.push_back(t);
        }
    }

    bool barsDrawn = false;
    const Uint64 start = SDL_GetTicks64();
    for (long f = 0; !g_stop && (a.frames < 0 || f < a.frames); ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) g_stop = 1;
            if (e.type == SDL_WINDOWEVENT) {
                barsDrawn = false;
                if (a.rle) screen = SDL_GetWindowSurface(window);
            }
        }
        if (a.rle) {
            SDL_BlitSurface(background, nullptr, back, nullptr);
            for (int i = 0; i < kSprites; ++i) {
                SDL_Rect d;
                SpritePlace(i, f, d.x, d.y);
                SDL_BlitSurface(sprites[i % sprites.size()], nullptr, back, &d);
            }
            SDL_Rect area;
            PictureArea(screen->w, screen->h, area);
            if (!barsDrawn && (area.w != screen->w || area.h != screen->h)) {
                SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
                barsDrawn = true;
            }
            if (area.w == 800 && area.h == 600) {
                SDL_BlitSurface(back, nullptr, screen, &area);
            } else if (a.smooth) {
                SDL_BlitScaled(back, nullptr, screen, &area);
            } else {
                SDL_SoftStretch(back, nullptr, screen, &area);
            }
            SDL_UpdateWindowSurface(window);
        } else {
            SDL_SetRenderTarget(renderer, target);
            SDL_RenderCopy(renderer, bgTexture, nullptr, nullptr);
            for (int i = 0; i < kSprites; ++i) {
                SDL_Rect d = {0, 0, kSpriteW, kSpriteH};
                SpritePlace(i, f, d.x, d.y);
                SDL_RenderCopy(renderer, textures[i % textures.size()], nullptr, &d);
            }
            SDL_SetRenderTarget(renderer, nullptr);
            int w = 800, h = 600;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            SDL_Rect area;
            PictureArea(w, h, area);
            if (area.w != w || area.h != h) {
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
            }
            SDL_RenderCopy(renderer, target, nullptr, &area);
            SDL_RenderPresent(renderer);
        }
        if (trace) {
            std::fprintf(trace, "{\"frame\": %ld}\n", f + 1);
            std::fflush(trace);
        }
        // The next 64 Hz tick.
        const Uint64 next = start + static_cast<Uint64>((f + 1) * 1000 / 64);
        const Uint64 now = SDL_GetTicks64();
        if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
    }
    if (trace) std::fclose(trace);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
