#pragma once
// What the SMBus decoder shares with those over SMBus (PMBus, MCTP): the
// device word, the Packet Error Code, a packet's bytes as they come and the
// text cells of a record.
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/smbus/cSMBusStat.h"
#include "engine/protocols/smbus/SMBusPec.h"

#include <QByteArray>
#include <QtGlobal>

// The SMBus Packet Error Code (CRC-8, x^8 + x^2 + x + 1, register 0, no
// reflection) of n bytes continued from crc.
inline quint8 smbusCrc8(quint8 crc, const quint8* data, int n) {
    for (int i = 0; i < n; ++i)
        crc = kSMBusCrc8.t[crc ^ data[i]];
    return crc;
}

// The fields of the SMBus family's device word: bit 0 not acknowledged,
// 1..8 the byte, 9 STOP, 10 repeated START, 11 START, 12 the word carries a
// byte, 13..16 event code, 17..27 the waveform value.
constexpr quint32 kSMBusWordNack = 1u << 0;
constexpr int kSMBusWordByteShift = 1;
constexpr quint32 kSMBusWordStop = 1u << 9;
constexpr quint32 kSMBusWordRepeatedStart = 1u << 10;
constexpr quint32 kSMBusWordStart = 1u << 11;
constexpr quint32 kSMBusWordByteValid = 1u << 12;
constexpr int kSMBusWordEventShift = 13;

// A word's fields cut with constant shifts: the word base's field table then
// keeps only the levels the waveform feed reads.
struct SMBusWordFields {
    explicit SMBusWordFields(quint32 w)
        : nack((w & kSMBusWordNack) != 0), byte(quint8(w >> kSMBusWordByteShift)),
          stop((w & kSMBusWordStop) != 0), repeatedStart((w & kSMBusWordRepeatedStart) != 0),
          start((w & kSMBusWordStart) != 0), byteValid((w & kSMBusWordByteValid) != 0),
          event(int(w >> kSMBusWordEventShift & 15u)) {}
    bool nack;
    quint8 byte;
    bool stop;
    bool repeatedStart;
    bool start;
    bool byteValid;
    int event;
};

// The running code of a transaction: over every byte so far, and before the
// last byte, which is the PEC when the transaction ends there.
struct SMBusPecRun {
    int bytes = 0;
    quint8 all = 0;
    quint8 beforeLast = 0;
    quint8 last = 0;

    void add(quint8 b) {
        if (bytes == 0)
            all = 0;
        beforeLast = all;
        all = kSMBusCrc8.t[all ^ b];
        last = b;
        ++bytes;
    }
};

// Takes the next byte of the open packet (the caller has made room): its
// acknowledge flag, the statistics of an address or data byte and, with the
// PEC checked, the running code.
Q_ALWAYS_INLINE void smbusTakeByte(quint8* bytes, quint8* nack, int& count, quint8 b, bool notAcknowledged,
                                   cSMBusStat& stat, SMBusPecRun* pec) {
    nack[count] = notAcknowledged;
    if (count == 0) {
        stat.countAddressByte(b, notAcknowledged, true);
    } else {
        stat.appendAsciiByte(b);
        stat.countDataByte(b, notAcknowledged);
    }
    bytes[count++] = b;
    if (pec)
        pec->add(b);
}

// A text cell of Latin-1 text; empty text leaves the cell null.
inline void smbusSetTextCell(PAReportRecord& r, int cell, const QByteArray& text) {
    if (text.isEmpty())
        r.cells.setNull(cell);
    else
        r.cells.setLatin1(cell, text.constData(), text.size());
}
