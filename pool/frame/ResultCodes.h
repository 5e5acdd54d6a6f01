// Result codes of the frame's Direct3D-style operations: 0 for success, negative for failure,
// with the numeric values callers compare against.
#pragma once

#include <cstdint>

using HResult = std::int32_t;

inline constexpr HResult ResultOk = 0;
// Positive, so Failed treats it as success even though it differs from ResultOk.
inline constexpr HResult ResultFalse = 1;
// This and every code below it have the top bit set, so as an int32 each is negative and Failed
// reports it.
inline constexpr HResult ResultFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult ResultInvalidArgument = static_cast<HResult>(0x80070057u);
inline constexpr HResult ResultOutOfMemory = static_cast<HResult>(0x8007000Eu);
inline constexpr HResult ResultNotInitialized = static_cast<HResult>(0x800401F0u);

// The application framework's own failures.
inline constexpr HResult FrameworkNoDirect3D = static_cast<HResult>(0x82000001u);
// The framework's codes share their high bits and differ only in the low word.
inline constexpr HResult FrameworkNoCompatibleDevices = static_cast<HResult>(0x82000003u);
inline constexpr HResult FrameworkNoWindowableDevices = static_cast<HResult>(0x82000004u);
inline constexpr HResult FrameworkNoHardwareDevice = static_cast<HResult>(0x82000005u);
inline constexpr HResult FrameworkHalIsRef = static_cast<HResult>(0x82000006u);
inline constexpr HResult FrameworkNoWindowedHal = static_cast<HResult>(0x82000007u);
inline constexpr HResult FrameworkNoDesktopHal = static_cast<HResult>(0x82000008u);
inline constexpr HResult FrameworkNoHalThisMode = static_cast<HResult>(0x82000009u);
inline constexpr HResult FrameworkNonZeroRefCount = static_cast<HResult>(0x8200000Au);
inline constexpr HResult FrameworkMediaNotFound = static_cast<HResult>(0x8200000Bu);
inline constexpr HResult FrameworkResizeFailed = static_cast<HResult>(0x8200000Cu);

// Only the sign is tested: ResultOk and ResultFalse pass, and any code with the top bit set fails.
inline constexpr bool Failed(HResult result)
{
    return result < 0;
}
