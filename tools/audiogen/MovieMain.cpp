// moviegen: the intro movie.
//
//   moviegen OUT.mpg [--ffmpeg PATH]     the whole movie, encoded by ffmpeg
//   moviegen --frame N OUT.png           one frame as a picture, for looking at
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Movie.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: moviegen OUT.mpg [--ffmpeg PATH]\n"
                 "       moviegen --frame N OUT.png\n");
    return 2;
}

int Frame(int index, const char* path) {
    const MovieFormat format;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(format.width * format.height * 4));
    DrawIntroFrame(format, index, pixels.data());
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        pixels.data(), CAIRO_FORMAT_ARGB32, format.width, format.height, format.width * 4);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

// Cairo and fontconfig hold their font caches until told to let them go, and the sanitizer
// build's leak check counts whatever is still held at exit.
int ReleaseFonts(int code) {
    cairo_debug_reset_static_data();
    FcFini();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--frame") {
        return ReleaseFonts(Frame(std::atoi(argv[2]), argv[3]));
    }
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--ffmpeg")) return Usage();
    // A failing encoder closes its end of the pipe; that is reported, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string ffmpeg = argc == 4 ? argv[3] : "ffmpeg";
    try {
        std::string error;
        if (!MakeIntroMovie(MovieFormat(), ffmpeg, argv[1], error)) {
            std::fprintf(stderr, "moviegen: %s\n", error.c_str());
            return ReleaseFonts(1);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moviegen: %s\n", e.what());
        return ReleaseFonts(1);
    }
    return ReleaseFonts(0);
}
