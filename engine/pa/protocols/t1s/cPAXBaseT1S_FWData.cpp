/*
 * Turns device words into frame and beacon records. Plain data bytes go straight to storeByte(),
 * while words with event bits go through eventWord(), which tracks symbols and errors and opens
 * and closes frames. A finished frame passes through completeFrame(), which counts it, then
 * writeFrame() fills the shared m_record and append() stores it. Statistics are counted before
 * append(), because append() moves statRecordNumber on to the next record. The helpers at the top
 * read addresses and types back from stored records.
 */
#include "engine/pa/protocols/t1s/cPAXBaseT1S_FWData.h"

#include "engine/foundation/HexDigit.h"
#include "engine/pa/framework/PACellText.h"
#include "engine/pa/protocols/t1s/T1SNames.h"
#include "engine/pa/protocols/t1s/cXBaseT1SStat.h"

#include <cstring>

namespace {

enum Symbol { kEsdErr = 3, kEsdHb = 4, kEsdOk = 5, kBeacon = 7, kEsdJab = 8 };

const char kNone[] = "---";

char* putDotted(char* p, const quint8* a) {
    for (int k = 0; k < 4; ++k) {
        if (k)
            *p++ = '.';
        p = pacell::putDec(p, a[k]);
    }
    return p;
}

} // namespace

namespace {

// Two hexadecimal digits a byte, "-" between bytes when dashed; false for
// any other text.
bool readHexField(const PARecordCells& c, int cell, int bytes, bool dashed, quint64* out) {
    if (c.type(cell) != PARecordCells::Text)
        return false;
    QByteArray keep;
    int n = 0;
    const char* t = c.textOf(cell, &n, &keep);
    // The length must match exactly: 17 characters for a dashed six-byte address, 4 for an
    // undashed two-byte type. This also keeps the reads below inside the text.
    if (n != (dashed ? 3 * bytes - 1 : 2 * bytes))
        return false;
    quint64 v = 0;
    for (int k = 0; k < bytes; ++k) {
        const char* p = t + (dashed ? 3 * k : 2 * k);
        const int hi = hexDigitValue(uchar(p[0])), lo = hexDigitValue(uchar(p[1]));
        // The last byte has no dash after it, so p[2] is looked at only for the earlier ones.
        if (hi < 0 || lo < 0 || (dashed && k + 1 < bytes && p[2] != '-'))
            return false;
        v = (v << 8) | quint64(hi << 4 | lo);
    }
    *out = v;
    return true;
}

} // namespace

bool t1sRecordAddress(const PARecordCells& cells, bool destination, quint64* address) {
    const int number = destination ? kT1SDestinationCell : kT1SSourceCell;
    // The numeric cell wins when present; the displayed text is parsed only for records without
    // it.
    if (!cells.isNull(number)) {
        *address = cells.value(number).toULongLong();
        return true;
    }
    return readHexField(cells, destination ? 0 : 1, 6, true, address);
}

quint32 t1sRecordType(const PARecordCells& cells) {
    if (!cells.isNull(kT1STypeCell))
        return quint32(cells.toInt(kT1STypeCell)) & 0xFFFF;
    quint64 v = 0;
    return readHexField(cells, 2, 2, false, &v) ? quint32(v) : 0;
}

void t1sParseIpv4Header(const quint8* b, int n, T1sIpv4Info* info) {
    *info = T1sIpv4Info();
    // Too short a header leaves info zeroed rather than partly filled.
    if (!b || n < 20)
        return;
    // Multi-byte fields are most significant byte first: 0x00, 0x54 gives a length of 84.
    info->totalLength = b[2] * 256 + b[3];
    info->protocol = b[9];
    std::memcpy(info->source, b + 12, 4);
    std::memcpy(info->destination, b + 16, 4);
}

cPAXBaseT1S_FWData::cPAXBaseT1S_FWData(PAProtocolInstance* instance, int columnCount, cXBaseT1SStat* stat)
    : cPAFWData(instance, columnCount), m_stat(stat), m_etherTypeNames(t1sEtherTypeNames()) {
    // The tag and sub-tag never change, so they are set once here; writeFrame() fills only bytes
    // 1-4 and storeByte() the payload from byte 6.
    m_cell[0] = 3;
    m_cell[5] = 1;
}

void cPAXBaseT1S_FWData::clearSymbols() {
    m_beaconSeen = m_beaconEmitted = false;
    m_esdHbSeen = m_esdOkSeen = m_brsSeen = m_esdErrSeen = m_esdJabSeen = false;
}

void cPAXBaseT1S_FWData::startCapture(int bytes, bool waveform, bool triggerSet) {
    beginCapture(bytes, waveform);
    if (m_stat)
        m_stat->statRecordNumber = int(mainRecordCount());
    m_inFrame = m_frameEnded = m_open = false;
    m_byteCount = 0;
    m_errorFlags = 0;
    m_fcs = m_tail = 0;
    m_ipv4 = T1sIpv4Info();
    m_ipv4Parsed = false;
    std::memset(m_head, 0, sizeof m_head);
    // Nothing of the previous capture arms a beacon record or an ESD text.
    clearSymbols();
    m_marking = triggerSet;
    m_markFrame = false;
    // With a trigger set, a flagged data byte must leave the short path too, or eventWord() would
    // never see its flag and mark the frame.
    m_slowBits = kEventBits | (triggerSet ? PADeviceWord::kProtocolFlag : 0u);
}

void cPAXBaseT1S_FWData::parseHeader() {
    // Called by storeByte() when payload byte 19 has just arrived, so exactly the 20 bytes read
    // here are in place.
    t1sParseIpv4Header(m_cell + 6, 20, &m_ipv4);
    m_ipv4Parsed = true;
}

quint64 cPAXBaseT1S_FWData::address(int first) const {
    quint64 a = 0;
    for (int k = 0; k < 6; ++k)
        a = (a << 8) | m_head[first + k];
    return a;
}

void cPAXBaseT1S_FWData::startFrame() {
    m_inFrame = m_open = true;
    m_frameEnded = false;
    m_byteCount = 0;
    m_fcs = m_tail = 0;
    m_errorFlags = 0;
    m_ipv4Parsed = false;
    std::memset(m_head, 0, sizeof m_head);
    m_markFrame = false;
    // The start word's time is kept now because the record is written only when the frame ends.
    setPacketStartTime(m_runningTime);
}

// The order of the steps matters. A start closes the old frame before this word's error code is
// recorded, so the error belongs to the new frame. The end is handled before the data, so a byte
// on an end word is not stored, whereas a byte on a start word becomes the new frame's first.
void cPAXBaseT1S_FWData::eventWord(quint32 w) {
    const int symbol = int((w >> 14) & 15);
    const int error = int((w >> 11) & 7);
    const bool flagged = m_marking && (w & PADeviceWord::kProtocolFlag);
    switch (symbol) {
    case kEsdErr:
        m_esdErrSeen = true;
        break;
    case kEsdHb:
        m_esdHbSeen = true;
        break;
    // Symbol 5 has two readings: after an HB symbol it is the second part, OK; without one it
    // counts as BRS.
    case kEsdOk:
        (m_esdHbSeen ? m_esdOkSeen : m_brsSeen) = true;
        break;
    case kBeacon:
        m_beaconSeen = true;
        break;
    case kEsdJab:
        m_esdJabSeen = true;
        break;
    default:
        break;
    }
    // One beacon record per run of beacon symbols; a start of frame re-arms it.
    if (m_beaconSeen && !m_beaconEmitted) {
        writeBeacon();
        if (flagged)
            m_record.kind |= 0x80;
        append();
        m_beaconEmitted = true;
    } else if (flagged) {
        m_markFrame = true;
    }
    if (w & kStartOfFrame) {
        m_beaconEmitted = m_beaconSeen = false;
        if (m_stat)
            m_stat->setFrameLength(0);
        if (m_byteCount != 0 || m_open) {
            // The open frame is written as it stands: no end, so no FCS and
            // no address statistics.
            if (m_stat)
                m_stat->countErrors(m_errorFlags);
            writeFrame();
            append();
        }
        startFrame();
        // startFrame() has just cleared the mark, so the start word's own flag is applied
        // afterwards.
        m_markFrame = flagged;
    }
    if (error >= 1 && error <= 4)
        m_errorFlags |= quint8(1u << (error - 1));
    if (w & kEndOfFrame) {
        m_frameEnded = true;
        m_open = false;
        // A runt's FCS holds only the bytes received, the missing ones 0.
        m_fcs = m_tail;
        // The payload count still includes the FCS: a 64-byte frame has 64 - 14 = 50 bytes here,
        // giving a length of 46.
        const int payload = payloadCount();
        if (m_stat)
            m_stat->setFrameLength(payload > 4 ? payload - 4 : 0);
    }
    if (m_open && (w & kDataValid))
        storeByte(quint8(w));
    // An end word without a started frame completes nothing.
    if (m_frameEnded && m_inFrame)
        completeFrame();
}

void cPAXBaseT1S_FWData::completeFrame() {
    if (m_stat) {
        m_stat->countErrors(m_errorFlags);
        // Frames with any error count as errors only; their addresses may be damaged and stay out
        // of the address statistics.
        if (m_errorFlags == 0) {
            m_stat->countDestination(address(0));
            m_stat->countLength(m_stat->destinationRow());
            m_stat->countSource(address(6));
            m_stat->countLength(m_stat->sourceRow());
        }
    }
    writeFrame();
    append();
    m_byteCount = 0;
    m_inFrame = m_frameEnded = m_open = false;
    m_fcs = m_tail = 0;
    m_markFrame = false;
    clearSymbols();
}

// The address cells get empty texts, which readHexField() rejects by length, so t1sRecordAddress()
// returns false for a beacon.
void cPAXBaseT1S_FWData::writeBeacon() {
    PAReportRecord& r = m_record;
    r.cells.clear();
    // The beacon's own time, not that of the last frame start.
    r.timestamp = m_runningTime;
    r.kind = 1;
    PARecordCells& c = r.cells;
    c.setLatin1(0, "", 0);
    c.setLatin1(1, "", 0);
    for (int i : {3, 4, 5, 6, 8, 9})
        c.setLatin1(i, "", 0);
    static const char kBeaconText[] = "BEACON (0x08)";
    c.setLatin1(10, kBeaconText, int(sizeof kBeaconText - 1));
}

void cPAXBaseT1S_FWData::writeFrame() {
    PAReportRecord& r = m_record;
    r.cells.clear();
    r.timestamp = packetStartTime();
    quint8 kind = 3;
    PARecordCells& c = r.cells;
    char text[64];
    const quint64 dest = address(0), src = address(6);
    cXBaseT1SStat::addressText(dest, text);
    c.setLatin1(0, text, 17);
    cXBaseT1SStat::addressText(src, text);
    c.setLatin1(1, text, 17);
    const quint16 type = quint16(m_head[12] << 8 | m_head[13]);
    c.setLatin1(2, text, int(pacell::putHex(text, type, 4) - text));
    // A short IPv4 frame has no header of its own to show.
    if (type == 0x0800 && m_ipv4Parsed) {
        c.setLatin1(3, text, int(putDotted(text, m_ipv4.destination) - text));
        c.setLatin1(4, text, int(putDotted(text, m_ipv4.source) - text));
        const char* name = t1sIpProtocolName(m_ipv4.protocol);
        c.setLatin1(5, name, int(std::strlen(name)));
        c.setLatin1(6, text, int(pacell::putDec(text, m_ipv4.totalLength) - text));
    } else {
        for (int i = 3; i <= 6; ++i)
            c.setLatin1(i, kNone, 3);
    }
    // The last four bytes are the FCS and are left out of the Data cell: 50 received bytes show
    // 46, and 2100 show 2048 after the cap. Fewer than four bytes cannot hold a whole FCS and are
    // all shown.
    const int payload = qMin(payloadCount(), kT1SPayloadSize);
    const int shown = payloadCount() < 4 ? payload : qMin(payloadCount() - 4, kT1SPayloadSize);
    // The type is stored twice, high byte first, as the key that t1sFormatDetail() reads.
    m_cell[1] = m_cell[3] = quint8(type >> 8);
    m_cell[2] = m_cell[4] = quint8(type);
    c.setBytes(7, m_cell, 6 + shown);
    // The first FCS byte received is the lowest, so bytes 11 22 33 44 print as 44332211, and a
    // runt with only the first three prints 33221100.
    char* p = pacell::putHex(text, m_fcs, 8);
    if (m_errorFlags & 8)
        p = pacell::putText(p, "(FCS Error)");
    c.setLatin1(8, text, int(p - text));

    // ESD code: first part, then second.
    p = text;
    if (m_esdHbSeen) {
        p = pacell::putText(p, "HB ");
    } else if (m_brsSeen) {
        p = pacell::putText(p, "BRS ");
        kind = 2;
    }
    if (m_esdOkSeen) {
        p = pacell::putText(p, "OK");
    } else if (m_esdErrSeen) {
        p = pacell::putText(p, "ERR");
        kind = 6;
    } else if (m_esdJabSeen) {
        p = pacell::putText(p, "JAB");
        kind = 6;
    }
    const int esdLength = int(p - text);

    // Information; its kind comes before the ESD code's.
    quint8 infoKind = 0;
    char info[32];
    char* q = info;
    const char* name = nullptr;
    // Codes 2 and 3 hide the others, code 2 first. Codes 1 and 4 can appear together, so flags of
    // 9 join both names.
    if (m_errorFlags & 6) {
        q = pacell::putText(q, t1sErrorNames[(m_errorFlags & 2) ? 1 : 2]);
        infoKind = 7;
    } else {
        if (m_errorFlags & 1) {
            q = pacell::putText(q, t1sErrorNames[0]);
            infoKind = 6;
        }
        if (m_errorFlags & 8) {
            q = pacell::putText(q, t1sErrorNames[3]);
            infoKind = 6;
        }
        // Only a frame without an error text shows the name of its EtherType.
        if (q == info)
            name = m_etherTypeNames[type];
    }
    c.setLatin1(9, text, esdLength);
    if (name)
        c.setLatin1(10, name, int(std::strlen(name)));
    else
        c.setLatin1(10, info, int(q - info));
    c.setULongLong(kT1SDestinationCell, dest);
    c.setULongLong(kT1SSourceCell, src);
    c.setUInt(kT1STypeCell, type);
    if (infoKind && kind == 3)
        kind = infoKind;
    r.kind = quint8(kind | (m_markFrame ? 0x80 : 0));
}

void cPAXBaseT1S_FWData::append() {
    // The count before appending is the index the new record will get, so the mark must be added
    // first.
    if (m_record.kind & 0x80)
        addMarkedRecord(int(mainRecordCount()));
    appendMainRecord(m_record);
    if (m_stat)
        m_stat->statRecordNumber = int(mainRecordCount());
}
