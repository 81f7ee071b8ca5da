#include "engine/triggers/pmbus/PMBus_ClauseStruct.h"

#include "engine/triggers/pmbus/PMBus_TrigObj.h"

namespace {
constexpr int kPecOffset = 345;
constexpr quint8 kGroupCommandBit = 0x40;
} // namespace

void PMBus_ClauseStruct::encodeProtocolSettings(bool encode) {
    SMBusFamilyClause::encodeProtocolSettings(encode);
    quint8* b = block().bytes();
    if (encode) {
        b[kPecOffset] = quint8((b[kPecOffset] & ~kGroupCommandBit) | (fGroupCommand ? kGroupCommandBit : 0));
        return;
    }
    // Read back like the PEC check it belongs to, so that reopening the
    // dialog and pressing OK keeps the trigger the user set.
    fGroupCommand = b[kPecOffset] & kGroupCommandBit;
}
