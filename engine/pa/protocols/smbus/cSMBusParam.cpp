/*
 * Checks, corrects and hands out the SMBus settings. A blob from outside must pass
 * smbusFamilyBlobBounded() before it is taken, and normalize() then corrects its fields. The port,
 * descriptor and set-up answers normalise again first, so a field changed in between is corrected
 * before it is used.
 */
#include "engine/pa/protocols/smbus/cSMBusParam.h"

#include "engine/pa/framework/PABlobBytes.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/protocols/i2c/ClkStretchSettings.h"

#include <QtEndian>
#include <cstring>

namespace {
// format, value type, name, width, stretch. The Address cell keeps the
// not-acknowledged flag in bit 24, which value type 5 shows as "*".
#define SMBUS_COLUMNS(ADDRESS)                                                                               \
    kPATimestampColumn, {10, 9, "Status", 130, false}, {6, 5, ADDRESS, 95, false}, {10, 9, "RW", 65, false}, \
        {2, 1, "Command", 200, false}, {6, 1, "Byte Count", 95, false}, {3, 4, "Data", 200, true},           \
        {2, 1, "ASCII", 130, false}, {2, 1, "PEC", 100, false}, {2, 1, "Error", 100, false},                 \
        paInformationColumn(400), {}

const PAColumnInfo kLayout7[] = {SMBUS_COLUMNS("Address(7b)")};
const PAColumnInfo kLayout8[] = {SMBUS_COLUMNS("Address(8b)")};
#undef SMBUS_COLUMNS

quint16 readU16(const uchar* p, int at) {
    return qFromLittleEndian<quint16>(p + at);
}
qint32 readI32(const uchar* p, int at) {
    return qFromLittleEndian<qint32>(p + at);
}
using namespace PABlobBytes;
} // namespace

const int kSMBusColumnOrder[8] = {7, 0, 1, 2, 3, 4, 5, 6};

const PAColumnInfo* smbusColumnTable(int addressMode) {
    return addressMode == 1 ? kLayout8 : kLayout7;
}

cSMBusParam::cSMBusParam() : cSMBusFamilyParam(kSMBusTriggerId) {
    setDefaults();
}

void cSMBusParam::setDefaults() {
    familyDefaults().samplePeriodNs = 20;
    normalize();
}

void cSMBusParam::normalize() {
    // Must come first: it replaces a sample rate of 0 before the period is worked out from the
    // rate.
    normalizeFamily(1, 5);
    SMBusSettingsBlob& s = m_settings;
    s.samplePeriodNs = qint32(qMax<qint64>(1, blobSamplePeriodNs(s.header.sampleRate)));
}

bool smbusFamilyBlobBounded(const void* blob, int capacity) {
    const auto* src = static_cast<const uchar*>(blob);
    // Only the size is read before it is known to be in bounds.
    const int size = readI32(src, 0);
    if (size < 1 || size > capacity)
        return false;
    // A size of at least 68 makes the tag at 64 and the header length at 66 readable. A 160-byte
    // blob with a 120-byte header leaves 40 bytes, the most a protocol part may have.
    if (size >= 68 && readU16(src, 64) == kPAParamHeaderTag) {
        const int hdr = readU16(src, 66);
        return hdr >= 68 && hdr <= size && hdr <= kPAParamHeaderSize && size - hdr <= kSMBusMaxProtocolPart;
    }
    if (size < kPAParamOldestHeaderSize)
        return false;
    return src[9] == kPAParamFormatMark || size - kPAParamOldestHeaderSize <= kSMBusMaxProtocolPart;
}

bool cSMBusParam::getPortSelection(char* out, int len) {
    if (!out || len < 2)
        return false;
    normalize();
    return writePortSelection(out, m_settings.header.extPort != 0);
}

// Expects normalised settings, which answerDescriptor() sees to. PEC checking turns 0x1000 into
// 0x1004. With the external port on, channels 9 and 10 are written and the chosen ones are left
// out.
void cSMBusParam::buildDescriptor(quint8* d) const {
    const SMBusSettingsBlob& s = m_settings;
    writeLADescriptor(
        d, {s.addressMode == 1 ? 0x1000u : 0u, 0x101BA5u, 0x0643DCu}, quint16(0x1000 | (s.pecCheck ? 4 : 0)),
        {quint16(s.header.extPort ? 9 : s.sckChannel), quint16(s.header.extPort ? 10 : s.sdaChannel)});
}

int cSMBusParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void*) {
    return answerDescriptor(out, len, nameOut, "SMBus");
}

// The result points to this object's own work area, which the next call clears and fills again.
const quint8* cSMBusParam::fillDeviceSetup() {
    return fillFamilySetup();
}

quint8* cSMBusParam::buildDeviceConfig() {
    return newCopy(fillDeviceSetup(), kSMBusDeviceSetupSize);
}
