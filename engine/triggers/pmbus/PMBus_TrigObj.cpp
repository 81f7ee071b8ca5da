/*
 * Adds the extended command choice to the SMBus-family condition and stores it in a host byte of
 * its own beside the family's data.
 */
#include "engine/triggers/pmbus/PMBus_TrigObj.h"

namespace {
// Offset, data NACK and data acknowledge choices of the editor.
constexpr SMBusFamilyTrigObj::HostBytes kHostBytes = {118, 134, 142};
constexpr int kExtendedOffset = 126;
} // namespace

PMBus_TrigObj::PMBus_TrigObj(int ownerState, int index) : SMBusFamilyTrigObj(ownerState, index, kHostBytes) {
    installEditor(editorFactory());
}

void PMBus_TrigObj::storeExtended(bool extended, quint8 value, quint8 mask) {
    fExtended = extended;
    // With a zero mask the count stays 2 and the value is dropped; fExtended still remembers the
    // choice, which the count alone could not show.
    const bool compared = extended && mask != 0;
    ucHeaderCount = compared ? 3 : 2;
    ucExtCmd = compared ? value : 0;
    ucExtCmdMask = compared ? mask : 0;
}

void PMBus_TrigObj::storeRecord(quint8* r, quint8* b) {
    SMBusFamilyTrigObj::storeRecord(r, b);
    b[kExtendedOffset + index()] = fExtended ? 1 : 0;
}

void PMBus_TrigObj::loadRecord(quint8* r, const quint8* b) {
    SMBusFamilyTrigObj::loadRecord(r, b);
    fExtended = b[kExtendedOffset + index()] != 0;
}
