#pragma once
// SPDM (message type 5) and secured messages (type 6): their field rows and
// value tables, and the sizes learnt from the traffic that place the rows
// whose offsets and lengths depend on earlier messages.
#include "engine/protocols/mctp/SpdmNames.h"
#include "plugins/mctp/mctpFieldTable.h"

#include <cstdint>
#include <vector>

namespace mctp {

extern const MctpValueName kSpdmVersions[];
extern const MctpValueName kSpdmAlgTypes[];

// Key of field n of the body of request or response `code`, and the
// body's selector.
constexpr uint32_t spdmKey(uint32_t code, uint32_t n) {
    return n << 16 | (code & 0xFF) << 8 | 0xB8;
}
constexpr int32_t spdmSelector(uint32_t code) {
    return int32_t((code & 0xFF) << 8 | 0x05);
}
// Keys of the AlgStructs of NEGOTIATE_ALGORITHMS (E3h) and ALGORITHMS (63h),
// of the ResponseNotReady extended data and of a secured message.
constexpr uint32_t spdmAlgKey(uint32_t code, uint32_t n) {
    return n << 16 | (code & 0xFF) << 8 | 0xF8;
}
constexpr uint32_t spdmNotReadyKey(uint32_t n) {
    return n << 16 | 0x7FFA;
}
constexpr uint32_t securedKey(uint32_t n) {
    return n << 16 | 0xBE;
}
constexpr int32_t kSelectorSpdmNotReady = 0x9F;

// The header rows (selector 5).
constexpr uint32_t kKeySpdmVersion = 0xB3;
constexpr uint32_t kKeySpdmCode = 0xB5;

// What the decoder learns from SPDM traffic. The first five carry from
// message to message (and from decode to decode, apart from the four the
// settings set at every decode start); the rest go back to their initial
// values at the end of every message.
struct SpdmSizes {
    int32_t extAsymCount = 4;
    int32_t extHashCount = 4;
    int32_t hashSize = 32;
    int32_t signatureSize = 4;
    int32_t summaryHash = 1;
    int32_t opaqueLength = 4;
    int32_t recordLength = 4;
    int32_t signatureRequested = 1;
    int32_t version = 0x12;
    int32_t vendorLen = 4;
    int32_t vendorLength = 4;
};

void addSpdmRows(std::vector<MctpFieldRow>& rows);

} // namespace mctp
