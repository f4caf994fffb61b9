#include "platform/SdlRendererChoice.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool ContainsNoCase(const std::string& text, const char* word) {
    std::string a = text;
    std::string b = word;
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}

// An OpenGL renderer makes its context current when it is created, so the driver can be
// asked for its name here.
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;  // opengl and opengles2
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    return name && IsCpuRasterizerName(reinterpret_cast<const char*>(name));
}

// Every GPU driver works through a device node: the kernel's DRM nodes, NVIDIA's own, or
// WSL's. Without one any OpenGL is a CPU rasterizer, and merely making its context would load
// the shader compiler and cost a third of a second at start-up.
bool MachineHasGpuNode() {
    for (const char* node : {"/dev/nvidia0", "/dev/nvidiactl", "/dev/dxg"}) {
        if (access(node, F_OK) == 0) return true;
    }
    DIR* dri = opendir("/dev/dri");
    if (!dri) return false;
    bool found = false;
    while (const dirent* entry = readdir(dri)) {
        if (std::strncmp(entry->d_name, "card", 4) == 0 ||
            std::strncmp(entry->d_name, "render", 6) == 0) {
            found = true;
            break;
        }
    }
    closedir(dri);
    return found;
}

}  // namespace

bool IsCpuRasterizerName(const char* glRenderer) {
    if (!glRenderer) return false;
    const std::string name = glRenderer;
    for (const char* word : {"llvmpipe", "softpipe", "software rasterizer", "swrast"}) {
        if (ContainsNoCase(name, word)) return true;
    }
    return false;
}

SDL_Renderer* CreateGpuRenderer(SDL_Window* window, Uint32 flags) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool userChoice = chosen && *chosen;
    if (userChoice && std::strcmp(chosen, "software") == 0) return nullptr;
    if (!userChoice && !MachineHasGpuNode()) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
    if (renderer && !userChoice && DrawsOnTheCpu(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, Uint32 flags) {
    // The software renderer's picture goes to the X server as it is; by default SDL would pass
    // it through an OpenGL texture, which without a GPU is the slow path avoided here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool userChoice = chosen && *chosen;
    SDL_Renderer* renderer = nullptr;
    if (userChoice || MachineHasGpuNode()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
    }
    if (renderer && !userChoice && DrawsOnTheCpu(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (renderer) return renderer;
    return SDL_CreateRenderer(window, -1,
                              SDL_RENDERER_SOFTWARE | (flags & SDL_RENDERER_TARGETTEXTURE));
}
