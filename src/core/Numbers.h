#pragma once
// Number helpers for values that come from files: conversions and arithmetic that stay defined
// whatever the value.
#include <cstdint>

// The texture table's slots; ids 0 to 9999.
constexpr int kTextureSlots = 10000;

// Truncation toward zero, as every conversion of a position to an integer does. Values from
// files can be anything, so out-of-range values saturate and NaN gives 0 instead of being
// undefined behaviour.
inline int32_t TruncInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Cell and rectangle arithmetic on values from files is done wide and saturated.
inline int32_t SaturateInt(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// True when `id` names a slot of the texture table; ids come from files, so every lookup by
// a record's TexId goes through this.
inline bool ValidTexId(int32_t id) { return id >= 0 && id < kTextureSlots; }
