/*
 * Turns the I3C settings into the two binary records built from them, the LA decoder descriptor
 * and the capture set-up record, and holds the column table shared by the I3C windows. The
 * descriptor path reads the custom address file, keeps the first six addresses and passes them
 * with flags and channels to writeDecoderDescriptor().
 */
#include "engine/pa/protocols/i3c/cI3CParam.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i3c/I3CStaticAddrFiles.h"

#include <QtEndian>
#include <atomic>
#include <cstring>

namespace {
#define I3C_COMMON_COLUMNS                                                                                   \
    kPATimestampColumn, {10, 11, "Type", 100, false}, {10, 11, "Common Command Codes", 200, false},          \
        {10, 11, "S/Sr", 50, false}, {2, 1, "Address(h)", 180, false}, {10, 11, "RW", 50, false},            \
        {10, 11, "ACK", 50, false}, {                                                                        \
        2, 1, "Data(h)", 250, false                                                                          \
    }

// emitRecord() numbers its cells by this order, less one for the timestamp: "Error" is column 8
// and cell 7, "RAW(h)" column 11 and cell 10. A column moved here must move there too. The empty
// entry closes a table that is passed on without a length.
const PAColumnInfo kCurrent[] = {I3C_COMMON_COLUMNS,          {2, 1, "Error", 80, false},
                                 paInformationColumn(300),    {10, 11, "End", 50, false},
                                 {3, 4, "RAW(h)", 250, true}, {}};
const PAColumnInfo kEarlier[] = {I3C_COMMON_COLUMNS,          {10, 11, "Stop", 50, false},
                                 {2, 1, "Error", 80, false},  paInformationColumn(300),
                                 {3, 4, "RAW(h)", 250, true}, {}};
#undef I3C_COMMON_COLUMNS

// Shared by all I3C windows; a capture start on a worker thread may set it.
std::atomic<const PAColumnInfo*> g_columnsInUse{kCurrent};

constexpr quint64 kRates[3] = {4000000, 10000000, 200000000};

using namespace PABlobBytes;

} // namespace

const int kI3CColumnOrder[8] = {7, 0, 1, 2, 3, 4, 5, 7};

const PAColumnInfo* i3cCurrentColumns() {
    return kCurrent;
}

const PAColumnInfo* i3cEarlierColumns() {
    return kEarlier;
}

const PAColumnInfo* i3cColumnsForMarker(quint8 marker) {
    return marker >= kI3CCurrentLayoutMarker ? kCurrent : kEarlier;
}

const PAColumnInfo* i3cColumnsInUse() {
    return g_columnsInUse.load();
}

// Null is ignored, so i3cColumnsInUse() has a table to return at any time.
void setI3CColumnsInUse(const PAColumnInfo* table) {
    if (table)
        g_columnsInUse.store(table);
}

cI3CParam::cI3CParam() {
    setDefaults();
    m_paramBuffer = new ParamBuffer;
}

void cI3CParam::setDefaults() {
    I3CSettingsBlob& s = resetBlob({900, 0xC000, kRates[1], 0, 1, 900});
    s.header.layoutSelector = kI3CCurrentLayoutMarker;
    s.setupShift = 5;
    s.sclChannel = 14;
    s.sdaChannel = 15;
    // Index of the kRates entry passed to resetBlob() above; change the two together.
    s.rateIndex = 1;
}

// Fills only the first n entries of out and leaves the rest untouched, so callers must go by the
// returned count.
int i3cReadCustomStaticAddresses(const QString& folder, quint8 out[6]) {
    if (!out)
        return 0;
    const QVector<quint8> all = i3cCustomStaticAddresses(folder);
    const int n = qMin(6, all.size());
    for (int k = 0; k < n; ++k)
        out[k] = all.at(k);
    return n;
}

void i3cLADecodeDescriptor(const I3CSettingsBlob& s, const QString& folder, quint8* d) {
    quint8 addresses[6];
    const int n = i3cReadCustomStaticAddresses(folder, addresses);
    // With bytes 200 and 205 set and 204 clear, the flags are 5 | 0x80 = 0x85.
    quint16 flags = s.reserved200[0] ? 5 : 1;
    if (s.reserved200[4])
        flags |= 0x20;
    if (s.option205)
        flags |= 0x80;
    cI3CParam::writeDecoderDescriptor(d, addresses, n, flags, quint16(s.header.extPort ? 9 : s.sclChannel),
                                      quint16(s.header.extPort ? 10 : s.sdaChannel));
}

// The count is bounded because each address takes eight bytes from offset 17 on. Two addresses
// give the count word 0x02080000, and address 0x50 is stored as 0x00500000 at 21 + 8 * k. With a
// count of 0 the word is 0 and addresses is not read.
void cI3CParam::writeDecoderDescriptor(quint8* d, const quint8* addresses, int count, quint16 flags,
                                       quint16 scl, quint16 sda) {
    const int n = qBound(0, count, 6);
    writeLADescriptor(d, {0, 0x76543210u, 8, n > 0 ? (quint32(n) << 24) | 0x80000u : 0u}, flags, {scl, sda});
    for (int k = 0; k < n; ++k) {
        putU32(d, 17 + 8 * k, 0x30000u);
        putU32(d, 21 + 8 * k, quint32(addresses[k]) << 16);
    }
}

int cI3CParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void*) {
    return answerOneDescriptor(out, len, nameOut, "I3C", kI3CLADecodeDescriptorSize, [this](quint8* d) {
        i3cLADecodeDescriptor(m_settings, paWorkingFolderText(), d);
    });
}

quint8* cI3CParam::buildDeviceConfig() {
    quint8 area[kI3CDeviceConfigSize] = {};
    const I3CSettingsBlob& s = m_settings;
    putChannelPair(area, s.sclChannel, s.sdaChannel, s.header.extPort != 0);
    area[112] = 0;
    // The mask keeps the shift defined for any stored value. The default 5 gives 0x20; 8 to 31
    // leave 0 in the byte.
    area[116] = quint8(1u << (quint32(s.setupShift) & 31));
    area[117] = 16;
    return newCopy(area, kI3CDeviceConfigSize);
}
