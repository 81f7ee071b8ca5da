#pragma once
// The sideband message layouts of DisplayPort multi-stream topology
// management, one table of requests and one of replies, read by the PA
// module's message rows and by the plug-in's report, and the message header
// both describe.
#include "engine/protocols/dpaux/DPAUXNames.h"

#include <cstdint>
#include <cstdio>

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

// A message header: the link counts, the relative address of every link
// after the first, the body length and the transaction marks, sequence
// number and CRC; `length` counts its bytes, so the body starts there.
struct SidebandHeader {
    int linkCountTotal = 0, linkCountRemaining = 0, length = 0;
    int relativeAddress[15] = {};
    int broadcast = 0, path = 0, bodyLength = 0;
    int startOfTransaction = 0, endOfTransaction = 0, zero = 0, sequenceNo = 0, crc = 0;
};
// Bytes from `count` on read as 0.
SidebandHeader sidebandHeader(const uint8_t* bytes, int count);

// The header's rows after its title, each through row(name, value). The PA
// module names every relative address "Relative_Address" with its index
// after the value ("5[0]") and writes each value in its own base; the
// plug-in puts the index in the name and writes every value in upper-case
// hexadecimal.
template <class Row> void writeSidebandHeader(const SidebandHeader& h, dpaux::Spelling spelling, Row&& row) {
    const bool module = spelling == dpaux::Spelling::Module;
    char name[32], text[16];
    auto value = [&](const char* label, const char* moduleFormat, int v) {
        std::snprintf(text, sizeof text, module ? moduleFormat : "%X", unsigned(v));
        row(label, text);
    };
    value("Link_Count_Total", "%x", h.linkCountTotal);
    value("Link_Count_Remaining", "%x", h.linkCountRemaining);
    for (int i = 0; i < h.linkCountTotal - 1; ++i) {
        if (module) {
            std::snprintf(text, sizeof text, "%x[%d]", unsigned(h.relativeAddress[i]), i);
            row("Relative_Address", text);
        } else {
            std::snprintf(name, sizeof name, "Relative_Address[%d]", i);
            std::snprintf(text, sizeof text, "%X", unsigned(h.relativeAddress[i]));
            row(name, text);
        }
    }
    value("Broadcast_Message", "%u", h.broadcast);
    value("Path_Message", "%u", h.path);
    value("Sideband_MSG_Body_Length", "%02x", h.bodyLength);
    value("Start_Of_Message Transaction", "%u", h.startOfTransaction);
    value("End_Of_Message Transaction", "%u", h.endOfTransaction);
    value("zero", "%u", h.zero);
    value("Message_Sequence_No", "%u", h.sequenceNo);
    value("Sideband_MSG_Header_CRC", "%x", h.crc);
}
