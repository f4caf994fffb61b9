/*
 * Renders an S3M module held in memory to 16-bit interleaved stereo through one of three player
 * libraries, which RenderModule picks from the request. Each renderer fills result.pcm and the
 * player's own length estimate. It also keeps the loop bookkeeping. It records the render time at
 * which each order is first reached and treats a move to an earlier position as a jump back.
 * loopAt is then the render time of the first such jump, and loopTo the time its target order was
 * first heard. RenderModule clears the result before dispatch, and Measure then derives the peak
 * and the clipping count from the finished samples.
 */
#include "Player.h"

#include <libmodplug/modplug.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Works on the magnitude widened to int, so -32768 gives 32768 without overflow; both -32768 and
// 32767 reach the threshold and count as clipped.
void Measure(RenderResult& result) {
    for (int16_t s : result.pcm.samples) {
        const int magnitude = std::abs(static_cast<int>(s));
        result.peak = std::max(result.peak, magnitude);
        if (magnitude >= 32767) ++result.clipped;
    }
}

bool RenderXmp(const std::vector<uint8_t>& module, const RenderRequest& request,
               RenderResult& result, std::string& error) {
    // Each failure path below frees what was created so far, in reverse order of creation; on
    // success the same teardown runs at the end.
    xmp_context player = xmp_create_context();
    if (!player) {
        error = "libxmp: no context";
        return false;
    }
    // libxmp's loader takes a non-const pointer but only reads.
    if (xmp_load_module_from_memory(player, const_cast<uint8_t*>(module.data()),
                                    static_cast<long>(module.size())) != 0) {
        xmp_free_context(player);
        error = "libxmp cannot load the module";
        return false;
    }
    if (xmp_start_player(player, request.rate, 0) != 0) {
        xmp_release_module(player);
        xmp_free_context(player);
        error = "libxmp cannot start";
        return false;
    }
    if (request.only != 0) {
        // Bit c of the mask keeps channel c audible and mutes every other one of the first 32:
        // only = 0b101 leaves channels 0 and 2.
        for (int c = 0; c < 32; ++c) xmp_channel_mute(player, c, (request.only >> c & 1) ? 0 : 1);
    }
    xmp_frame_info info;
    xmp_get_frame_info(player, &info);
    result.lengthMs = info.total_time;
    // Counts int16 values, two per stereo frame: 2.5 s at 44100 Hz gives 110250 frames, so 220500
    // values.
    const std::size_t wanted = static_cast<std::size_t>(request.seconds * request.rate) * 2;
    std::vector<int16_t>& out = result.pcm.samples;
    // A safety bound for a module whose one pass never ends.
    const std::size_t limit = static_cast<std::size_t>(request.rate) * 2 * 60 * 20;
    // The seconds at which each order was first reached, for where a jump back lands.
    std::vector<double> reached;
    // Starts below any real position, so the first frame is never taken for a jump back.
    int last = -1;
    while (out.size() < limit) {
        if (xmp_play_frame(player) != 0) break;
        xmp_get_frame_info(player, &info);
        // The time of the frame about to be appended, taken from the frames already written, so it
        // is where this frame starts.
        const double now = static_cast<double>(out.size() / 2) / request.rate;
        // Back to an earlier row: a new pass begins with this frame. (libxmp's own loop
        // counter moves a little before the jump is heard.)
        const int position = info.pos * 256 + info.row;
        // Order then row in one number: order 2 row 10 is 522 and order 1 row 63 is 319, so going
        // from the first to the second reads as a jump back.
        if (position < last) {
            // Only the first jump back sets loopAt and loopTo; later passes only raise the count.
            if (result.loops == 0) {
                result.loopAt = now;
                // A target order that was never reached has no recorded time and lands at 0.
                result.loopTo = static_cast<std::size_t>(info.pos) < reached.size()
                                    ? reached[static_cast<std::size_t>(info.pos)]
                                    : 0;
            }
            ++result.loops;
            // With no duration requested, rendering stops at the first jump back, before this
            // frame's audio is added, so the output holds exactly one pass.
            if (request.seconds <= 0) break;
        }
        // Fills every slot up to the current order, so an order skipped by a jump forward gets the
        // time of the first order reached after it.
        while (info.pos >= 0 && reached.size() <= static_cast<std::size_t>(info.pos)) {
            reached.push_back(now);
        }
        last = position;
        const auto* pcm = static_cast<const int16_t*>(info.buffer);
        // buffer_size counts bytes of 16-bit interleaved stereo, hence the halving.
        const int count = info.buffer_size / 2;
        for (int i = 0; i < count; ++i) {
            // The volume is out of 256: at 192 each sample is scaled to three quarters, with
            // integer division truncating toward zero.
            out.push_back(static_cast<int16_t>(pcm[i] * request.volume / 256));
        }
        if (request.seconds > 0 && out.size() >= wanted) break;
    }
    // The last frame usually overshoots the requested length; the trim cuts to the exact value
    // count.
    if (request.seconds > 0 && out.size() > wanted) out.resize(wanted);
    xmp_end_player(player);
    xmp_release_module(player);
    xmp_free_context(player);
    return true;
}

// Reads float stereo in blocks of 1024 frames and converts it to 16-bit here, with the same
// jump-back bookkeeping as the libxmp path. Rendering does not stop at the first jump: with
// seconds at 0 the repeat count of 0 plays one pass, and a read that returns 0 ends the loop.
bool RenderOpenMpt(const std::vector<uint8_t>& module, const RenderRequest& request,
                   RenderResult& result, std::string& error) {
    int code = 0;
    const char* message = nullptr;
    openmpt_module* player = openmpt_module_create_from_memory2(
        module.data(), module.size(), nullptr, nullptr, nullptr, nullptr, &code, &message, nullptr);
    // The message text goes unused; it is freed so that the library's allocation is released.
    if (message) openmpt_free_string(message);
    if (!player) {
        error = "libopenmpt cannot load the module";
        return false;
    }
    // Its own defaults otherwise, as openmpt123 renders. One pass, or looping as the game does.
    openmpt_module_set_repeat_count(player, request.seconds > 0 ? -1 : 0);
    result.lengthMs =
        static_cast<int>(std::lround(openmpt_module_get_duration_seconds(player) * 1000));
    const std::size_t wanted = static_cast<std::size_t>(request.seconds * request.rate) * 2;
    const std::size_t limit = static_cast<std::size_t>(request.rate) * 2 * 60 * 20;
    std::vector<int16_t>& out = result.pcm.samples;
    std::vector<float> buffer(2048);
    std::vector<double> reached;
    int last = -1;
    while (out.size() < limit && (request.seconds <= 0 || out.size() < wanted)) {
        const std::size_t got = openmpt_module_read_interleaved_float_stereo(
            player, request.rate, buffer.size() / 2, buffer.data());
        if (got == 0) break;
        // Order and row are read after the block is rendered, so a jump is seen in the block that
        // contains it, and loopAt is that block's start, up to 1024 frames (about 23 ms at 44100
        // Hz) before the jump itself.
        const int order = openmpt_module_get_current_order(player);
        const int position = order * 256 + openmpt_module_get_current_row(player);
        const double now = static_cast<double>(out.size() / 2) / request.rate;
        if (position < last) {
            if (result.loops == 0) {
                result.loopAt = now;
                result.loopTo = static_cast<std::size_t>(order) < reached.size()
                                    ? reached[static_cast<std::size_t>(order)]
                                    : 0;
            }
            ++result.loops;
        }
        while (order >= 0 && reached.size() <= static_cast<std::size_t>(order)) {
            reached.push_back(now);
        }
        last = position;
        // got counts frames, so there are 2 * got floats; each is scaled to 16-bit, and the clamp
        // keeps +1.0 from wrapping around to -32768.
        for (std::size_t i = 0; i < 2 * got; ++i) {
            const double v = buffer[i] * 32768.0 * request.volume / 256;
            out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0))));
        }
    }
    if (request.seconds > 0 && out.size() > wanted) out.resize(wanted);
    openmpt_module_destroy(player);
    return true;
}

bool RenderModPlug(const std::vector<uint8_t>& module, const RenderRequest& request,
                   RenderResult& result, std::string& error) {
    // The settings SDL2_mixer gives libmodplug.
    ModPlug_Settings settings;
    // The settings are applied before the file is loaded; the length to render is known up front,
    // either from the requested seconds or from the player's own estimate of one pass.
    ModPlug_GetSettings(&settings);
    settings.mFlags = MODPLUG_ENABLE_OVERSAMPLING;
    settings.mChannels = 2;
    settings.mBits = 16;
    settings.mFrequency = request.rate;
    settings.mResamplingMode = MODPLUG_RESAMPLE_FIR;
    settings.mReverbDepth = 0;
    settings.mReverbDelay = 100;
    settings.mBassAmount = 0;
    settings.mBassRange = 50;
    settings.mSurroundDepth = 0;
    settings.mSurroundDelay = 10;
    // With a loop count of 0, reads return nothing at the end of the order list; the loop below
    // restarts the song itself when seconds are requested.
    settings.mLoopCount = 0;
    ModPlug_SetSettings(&settings);
    ModPlugFile* file = ModPlug_Load(module.data(), static_cast<int>(module.size()));
    if (!file) {
        error = "libmodplug cannot load the module";
        return false;
    }
    // SDL2_mixer passes its music volume (0-128) times four.
    ModPlug_SetMasterVolume(file, static_cast<unsigned>(request.volume * 128 / 256 * 4));
    result.lengthMs = ModPlug_GetLength(file);
    // With no seconds requested, one estimated pass: 30000 ms at 44100 Hz gives 30000 * 44100 /
    // 1000 * 2 = 2646000 values.
    const std::size_t wanted =
        request.seconds > 0 ? static_cast<std::size_t>(request.seconds * request.rate) * 2
                            : static_cast<std::size_t>(result.lengthMs) * request.rate / 1000 * 2;
    std::vector<int16_t>& out = result.pcm.samples;
    std::vector<int16_t> buffer(2048);
    int lastOrder = 0;
    // Order 0 is taken to start at 0 s. Only a drop in the order number counts as a jump back in
    // this path; rows are not compared.
    std::vector<double> reached = {0};
    while (out.size() < wanted) {
        // The size argument and got are both in bytes: 2048 values are 4096 bytes, hence got / 2
        // values appended below.
        const int got = ModPlug_Read(file, buffer.data(), static_cast<int>(buffer.size() * 2));
        if (got <= 0) {
            // The end of the order list: SDL2_mixer starts the song again from its beginning.
            if (request.seconds <= 0) break;
            if (result.loops == 0) {
                result.loopAt = static_cast<double>(out.size() / 2) / request.rate;
            }
            ++result.loops;
            // A restart from the end of the list leaves loopTo at its default of 0, the start of
            // the song.
            ModPlug_Seek(file, 0);
            // Reset together with the seek, so that order 0 of the new pass is not taken for
            // another jump back.
            lastOrder = 0;
            continue;
        }
        const int order = ModPlug_GetCurrentOrder(file);
        const double now = static_cast<double>(out.size() / 2) / request.rate;
        if (order < lastOrder) {
            // The song jumped back by itself.
            if (result.loops == 0) {
                result.loopAt = now;
                result.loopTo = static_cast<std::size_t>(order) < reached.size()
                                    ? reached[static_cast<std::size_t>(order)]
                                    : 0;
            }
            ++result.loops;
        }
        while (order >= 0 && reached.size() <= static_cast<std::size_t>(order)) {
            reached.push_back(now);
        }
        lastOrder = order;
        out.insert(out.end(), buffer.begin(), buffer.begin() + got / 2);
    }
    if (out.size() > wanted) out.resize(wanted);
    ModPlug_Unload(file);
    return true;
}

}  // namespace

const char* PlayerName(ModulePlayer player) {
    switch (player) {
        case ModulePlayer::Xmp:
            return "libxmp";
        case ModulePlayer::OpenMpt:
            return "libopenmpt";
        // Any value other than the first two names libmodplug, which matches RenderModule's
        // fallback.
        default:
            return "libmodplug";
    }
}

bool RenderModule(const std::vector<uint8_t>& module, const RenderRequest& request,
                  RenderResult& result, std::string& error) {
    // Cleared first, because each renderer appends to pcm.samples and counts loops up from zero.
    result = RenderResult();
    result.pcm.rate = request.rate;
    result.pcm.channels = 2;
    const bool ok = request.player == ModulePlayer::Xmp ? RenderXmp(module, request, result, error)
                    : request.player == ModulePlayer::OpenMpt
                        ? RenderOpenMpt(module, request, result, error)
                        : RenderModPlug(module, request, result, error);
    // Peak and clipping are measured only when the render succeeded.
    if (ok) Measure(result);
    return ok;
}

// The end is clamped to the sample count, so the default SIZE_MAX means to the end. An empty or
// reversed range and pure silence both give -200 dB instead of minus infinity. A constant 16384
// gives 20 * log10(0.5), about -6.0 dB.
double RmsDb(const std::vector<int16_t>& samples, std::size_t from, std::size_t to) {
    to = std::min(to, samples.size());
    if (from >= to) return -200;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
    return rms > 0 ? 20 * std::log10(rms) : -200;
}
