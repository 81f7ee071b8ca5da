#include "engine/pa/protocols/pmbus/cPMBusParam.h"

#include "engine/pa/framework/PABlobBytes.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "engine/protocols/i2c/ClkStretchSettings.h"

#include <QtEndian>
#include <cstring>

namespace {
// format, value type, name, width, stretch. The Address cell keeps the
// not-acknowledged flag in bit 24, which value type 5 shows as "*".
#define PMBUS_COLUMNS(ADDRESS)                                                                               \
    kPATimestampColumn, {10, 9, "Status", 100, false}, {6, 5, ADDRESS, 95, false}, {10, 9, "RW", 65, false}, \
        {6, 3, "Extended Command", 120, false}, {2, 1, "Command/Status Mask", 250, false},                   \
        {3, 4, "Data", 150, true}, {2, 1, "ASCII", 100, false}, {2, 1, "PEC", 60, false},                    \
        {2, 1, "Error", 60, false}, paInformationColumn(200), {}

const PAColumnInfo kLayout7[] = {PMBUS_COLUMNS("Address(7b)")};
const PAColumnInfo kLayout8[] = {PMBUS_COLUMNS("Address(8b)")};
#undef PMBUS_COLUMNS

using namespace PABlobBytes;
} // namespace

const int kPMBusColumnOrder[8] = {7, 0, 1, 2, 3, 4, 5, 6};

const PAColumnInfo* pmbusColumnTable(int addressMode) {
    return addressMode == 1 ? kLayout8 : kLayout7;
}

cPMBusParam::cPMBusParam() : cSMBusFamilyParam(kPMBusTriggerId) {
    setDefaults();
}

void cPMBusParam::setDefaults() {
    familyDefaults();
}

void cPMBusParam::normalize() {
    // The mode byte of the set-up is 1 << exponent: it must fit the byte.
    normalizeFamily(0, 7);
}

void cPMBusParam::buildDescriptor(quint8* d) const {
    const PMBusSettingsBlob& s = m_settings;
    writeLADescriptor(
        d, {0, 0x13210u, 0xBAC65u}, quint16(1 | (s.pecCheck ? 2 : 0) | (s.addressMode == 1 ? 4 : 0)),
        {quint16(s.header.extPort ? 9 : s.sckChannel), quint16(s.header.extPort ? 10 : s.sdaChannel)});
}

int cPMBusParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void*) {
    return answerDescriptor(out, len, nameOut, "PMBus");
}

quint8* cPMBusParam::buildDeviceConfig() {
    return newCopy(fillFamilySetup(), kPMBusDeviceSetupSize);
}
