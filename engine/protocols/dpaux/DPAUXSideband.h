#pragma once
// The sideband message layouts of DisplayPort multi-stream topology
// management, one table of requests and one of replies, read by the PA
// module's message rows and by the plug-in's report.
#include <cstdint>

// count: 0 a single value; k (1-253) repeats as many times as the value of
// field k; kSidebandIfGroupZero (replies) only when the first field of the
// group pass is 0; kSidebandPadding in replies only when that field is not
// 0, in requests padding up to the next byte boundary.
constexpr int kSidebandIfGroupZero = 254;
constexpr int kSidebandPadding = 255;
// A width of 128 is a 16-byte identifier shown byte by byte.
constexpr int kSidebandGuidBits = 128;

struct SidebandFieldEntry {
    int16_t count;
    int16_t width; // -1 ends the list
    int32_t group; // 0, or the field whose value counts the group's passes
    const char* name;
};

struct SidebandMessageType {
    uint32_t id;
    const char* name;
    const SidebandFieldEntry* fields;
};

constexpr int kSidebandRequestTypes = 15;
constexpr int kSidebandReplyTypes = 11;
extern const SidebandMessageType sidebandRequestTypes[kSidebandRequestTypes];
// The last row (0xFE, no name) stands for every identifier not listed.
extern const SidebandMessageType sidebandReplyTypes[kSidebandReplyTypes];

// The request or reply layout of `id`; null for a request not listed.
const SidebandMessageType* sidebandRequestType(uint32_t id);
const SidebandMessageType* sidebandReplyType(uint32_t id);

// The printf format of a field value of `width` bits.
const char* sidebandValueFormat(int width);
