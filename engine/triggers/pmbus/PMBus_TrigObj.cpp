#include "engine/triggers/pmbus/PMBus_TrigObj.h"

namespace {
// Offset, data NACK and data acknowledge choices of the editor.
constexpr SMBusFamilyTrigObj::HostBytes kHostBytes = {118, 134, 142};
constexpr int kExtendedOffset = 126;
} // namespace

PMBus_TrigObj::PMBus_TrigObj(int ownerState, int index) : SMBusFamilyTrigObj(ownerState, index) {
    installEditor(editorFactory());
}

void PMBus_TrigObj::storeExtended(bool extended, quint8 value, quint8 mask) {
    fExtended = extended;
    const bool compared = extended && mask != 0;
    ucHeaderCount = compared ? 3 : 2;
    ucExtCmd = compared ? value : 0;
    ucExtCmdMask = compared ? mask : 0;
}

bool PMBus_TrigObj::encode(bool encode, TRIG* block) {
    if (!encodeCondition(encode, block, kHostBytes))
        return false;
    quint8& extended = block->bytes()[kExtendedOffset + index()];
    if (encode)
        extended = fExtended ? 1 : 0;
    else
        fExtended = extended != 0;
    return true;
}
