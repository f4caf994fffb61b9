// Built like a file of the game library; it must not compile, since only the platform library
// may see SDL.
#include <SDL.h>

int ProbeSdlVersion() { return SDL_MAJOR_VERSION; }
