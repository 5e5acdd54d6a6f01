// Result codes of the frame's Direct3D-style operations: 0 for success, negative for failure,
// with the numeric values callers compare against.
#pragma once

#include <cstdint>

using HResult = std::int32_t;

inline constexpr HResult ResultOk = 0;
inline constexpr HResult ResultFalse = 1;
inline constexpr HResult ResultFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult ResultInvalidArgument = static_cast<HResult>(0x80070057u);
inline constexpr HResult ResultOutOfMemory = static_cast<HResult>(0x8007000Eu);
inline constexpr HResult ResultNotInitialized = static_cast<HResult>(0x800401F0u);

inline constexpr bool Failed(HResult result)
{
    return result < 0;
}
