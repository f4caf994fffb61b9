#pragma once
// Which SDL renderer draws a window. A graphics card's renderer when there is one. When the
// only OpenGL is a CPU rasterizer (no GPU, a virtual machine, Xvfb, a remote X display),
// SDL's own software renderer instead: it copies 2D sprites several times faster than a
// rasterized OpenGL pipeline and does not load a shader compiler of some 60 MB.
#include <SDL.h>

// Creates the renderer; `flags` are added to the accelerated attempt (vsync, render targets).
// A renderer named in SDL_RENDER_DRIVER is taken as it comes. Null when none could be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, Uint32 flags);

// The renderer of a graphics card, or null when the machine has none that is not a CPU
// rasterizer, or when SDL_RENDER_DRIVER asks for "software": the game then draws its sprites
// itself (SoftwareSprite) onto the window's surface.
SDL_Renderer* CreateGpuRenderer(SDL_Window* window, Uint32 flags);

// True for the names CPU rasterizers give as their OpenGL renderer string.
bool IsCpuRasterizerName(const char* glRenderer);
