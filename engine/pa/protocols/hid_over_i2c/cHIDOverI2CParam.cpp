/*
 * Holds the column layouts and turns the settings into two binary forms, a decode descriptor and a
 * device configuration block. Both replace the chosen channels with fixed numbers when extPort is
 * set, but each form uses its own pair.
 */
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"

#include <QtEndian>
#include <cstring>

namespace {
// format, value type, name, width, stretch
#define HID_COLUMNS(ADDRESS_FORMAT, ADDRESS, AWIDTH)                                                         \
    kPATimestampColumn, {10, 9, "Status", 100, false}, {ADDRESS_FORMAT, 5, ADDRESS, AWIDTH, false},          \
        {10, 9, "RW", 65, false}, {2, 1, "Field", 250, true}, paInformationColumn(400), {}

// The tables are handed out as bare pointers without a length, so the empty last entry has to
// stay.
const PAColumnInfo kLayout7[] = {HID_COLUMNS(6, "Address(7b)", 95)};
const PAColumnInfo kLayout8[] = {HID_COLUMNS(6, "Address(8b)", 95)};
const PAColumnInfo kLayout10[] = {HID_COLUMNS(7, "Address(10b)", 105)};
#undef HID_COLUMNS

using namespace PABlobBytes;
} // namespace

const int kHIDOverI2CColumnOrder[6] = {5, 0, 1, 2, 3, 4};

const PAColumnInfo* hidOverI2CColumnTable(int addressMode) {
    // Any mode other than 1 or 2 gets the 7-bit layout.
    return addressMode == 2 ? kLayout10 : addressMode == 1 ? kLayout8 : kLayout7;
}

cHIDOverI2CParam::cHIDOverI2CParam() {
    setDefaults();
}

void cHIDOverI2CParam::setDefaults() {
    setI2CBlobDefaults(this, resetBlob());
}

int cHIDOverI2CParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut,
                                          void*) {
    return answerOneDescriptor(out, len, nameOut, "HIDoverI2C", kLADecodeDescriptorSize, [this](quint8* d) {
        const HIDOverI2CSettingsBlob& s = m_settings;
        // Modes 0, 1 and 2 give 1, 2 and 4; combined with the 8 below, the descriptor gets 9, 10
        // or 12.
        const quint32 width = s.addressMode == 1 ? 2 : s.addressMode == 2 ? 4 : 1;
        const bool port = s.header.extPort != 0;
        writeLADescriptor(d, {0, 0x06ED3415u, 8u | width}, 1,
                          {quint16(port ? 9 : s.sclChannel), quint16(port ? 10 : s.sdaChannel)});
    });
}

quint8* cHIDOverI2CParam::buildDeviceConfig() {
    // The caller owns the returned array and must release it with delete[]. Clearing it first
    // leaves every byte not written below at 0.
    auto* out = new quint8[kHIDOverI2CDeviceConfigSize];
    std::memset(out, 0, kHIDOverI2CDeviceConfigSize);
    const HIDOverI2CSettingsBlob& s = m_settings;
    const bool port = s.header.extPort != 0;
    // A stored blob may carry any channel: the shift stays within the mask.
    putU16(out, 0, quint16(1u << ((port ? 14 : s.sclChannel) & 15)));
    // A one-bit mask: channel 3 gives 0x0008, channel 17 wraps to 1 and gives 0x0002, and extPort
    // gives 0x8000.
    putU16(out, 2, quint16(1u << ((port ? 15 : s.sdaChannel) & 15)));
    out[104] = 0;
    // Masking with 7 keeps the bit inside the byte: kind 2 gives 4, and kind 9 wraps to 1 and
    // gives 2.
    out[108] = quint8(1u << (s.portKind & 7));
    return out;
}
