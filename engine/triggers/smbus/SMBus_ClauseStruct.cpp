#include "engine/triggers/smbus/SMBus_ClauseStruct.h"

#include "engine/triggers/smbus/SMBus_TrigObj.h"

namespace {
constexpr int kMainProtocolOffset = 118;
constexpr int kSubProtocolOffset = 119;
constexpr quint8 kMaxMainProtocol = 2;
constexpr quint8 kMaxSubProtocol = 4;
} // namespace

void SMBus_ClauseStruct::encodeProtocolSettings(bool encode) {
    SMBusFamilyClause::encodeProtocolSettings(encode);
    quint8* b = block().bytes();
    if (encode) {
        b[kMainProtocolOffset] = ucMainProtocol;
        b[kSubProtocolOffset] = ucSubProtocol;
        return;
    }
    // Blocks come from files: an index outside its list reads as "SMBus" or
    // "DDR4", the choices the editors fall back to as well.
    ucMainProtocol = b[kMainProtocolOffset] <= kMaxMainProtocol ? b[kMainProtocolOffset] : 0;
    ucSubProtocol = b[kSubProtocolOffset] <= kMaxSubProtocol ? b[kSubProtocolOffset] : 0;
}
