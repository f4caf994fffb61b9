/*
 * Loads FFmpeg's shared objects at run time with dlopen and fills a single FfmpegLibrary table of
 * function pointers with dlsym, driven by the header's function list. The handles and the table
 * are file-level state shared by OpenFfmpeg and CloseFfmpeg, so only one opening exists at a time.
 */
#include "platform/FfmpegLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {

// The two-step macro expands a version macro to its number before stringizing it, so the file name
// gets the number and not the macro's name.
#define SM_TEXT(x) #x
#define SM_NUMBER(x) SM_TEXT(x)

// The shared objects, in the order they depend on each other, named by the major version of
// the headers: another major version has another interface.
enum Library { avutil, swresample, swscale, avcodec, avformat, kLibraries };
const char* const kFileNames[kLibraries] = {
    "libavutil.so." SM_NUMBER(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." SM_NUMBER(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." SM_NUMBER(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." SM_NUMBER(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." SM_NUMBER(LIBAVFORMAT_VERSION_MAJOR),
};

void* handles[kLibraries] = {};
FfmpegLibrary functions;

}  // namespace

const FfmpegLibrary* OpenFfmpeg() {
    for (int i = 0; i < kLibraries; ++i) {
        // RTLD_NOW resolves every symbol at load, so an incomplete library fails here rather than
        // at a later call.
        handles[i] = dlopen(kFileNames[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            CloseFfmpeg();
            return nullptr;
        }
    }
    bool complete = true;
#define SM_FFMPEG_LOOKUP(library, name)                                                   \
    functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handles[library], #name)); \
    complete = complete && functions.name != nullptr;
    // A missing function does not stop the lookups; all of them are tried, and then the whole set
    // is closed.
    SM_FFMPEG_FUNCTIONS(SM_FFMPEG_LOOKUP)
#undef SM_FFMPEG_LOOKUP
    if (!complete) {
        CloseFfmpeg();
        return nullptr;
    }
    return &functions;
}

void CloseFfmpeg() {
    functions = FfmpegLibrary();
    // Handles are closed in the reverse of their load order, and the table is emptied first so no
    // stale pointer survives.
    for (int i = kLibraries - 1; i >= 0; --i) {
        if (handles[i]) dlclose(handles[i]);
        handles[i] = nullptr;
    }
}
