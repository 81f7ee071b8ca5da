#pragma once
// The runs of DDR3 Serial Presence Detect bytes that share one name, in
// byte order: the SMBus module's Command cell and the SMBus condition
// editor's DDR3 list read them.
#include <cstdint>

struct SpdByteRange {
    int32_t from, to;
    const char* name;
};

inline constexpr SpdByteRange spdByteRanges[6] = {
    {39, 59, "Reserved"},
    {60, 116, "Module Type Specific Section"},
    {122, 125, "Module Serial Number"},
    {128, 145, "Module Part Number"},
    {150, 175, "Manufacturer Specific Data"},
    {176, 255, "Open for Customer Use"},
};
