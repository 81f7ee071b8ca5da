// The tunnel decoders of cPALTPI_FWData: I2C/SMBus channels from the event
// code pairs of both lanes, four UART receivers sampling their line once a
// frame, and the GPIO words with their baselines.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cLTPIStat.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

namespace {
// An I2C event is one of these codes in the top four bits with its value in the lower 28. Address
// 0x50 is 0xD0000050, and the channel's state holds the last event in that form.
constexpr quint32 kI2cIdle = 0xF, kI2cStart = 0xE, kI2cAddress = 0xD, kI2cRw = 0xC, kI2cAck = 0xB,
                  kI2cReadByte = 0xA, kI2cWriteByte = 0x9, kI2cStop = 0x8;

// Low byte first. The casts drop the higher bits, which lets put32 hand over its whole value:
// 115200 (0x1C200) becomes 00 C2 01 00.
void put16(quint8* p, quint32 v) {
    p[0] = quint8(v);
    p[1] = quint8(v >> 8);
}
void put32(quint8* p, quint32 v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

// Mode 2 gives a record for each single step; other values, and absent settings, give combined
// records.
int tunnelMode(const LTPISettingsBlob* s) {
    return s ? s->tunnelDisplayMode : 0;
}

LtpiUartConfig uartConfigOf(const LTPISettingsBlob* s) {
    return s ? ltpiUartConfig(s->uartBaud, s->uartDataBits, s->uartParity, s->uartStopBits,
                              s->uartIdlePolarity)
             : LtpiUartConfig();
}

// Fills 14 bytes, so the caller's array must be at least that long. Event 0 is a received byte, 1
// a change of the RTS level and 2 the missing-clock notice; value holds the byte or the level
// accordingly.
void uartEventArray(quint8* a, const LtpiUartConfig& c, int event, int value, int flags, int frameCounter) {
    a[0] = 0x02;
    a[1] = 0x01;
    a[2] = quint8(event);
    a[3] = quint8(value);
    a[4] = quint8(flags);
    a[5] = quint8(c.dataBits);
    a[6] = quint8(c.parity);
    a[7] = quint8(c.stopBits);
    a[8] = c.idleHigh ? 1 : 0;
    a[9] = quint8(frameCounter);
    put32(a + 10, quint32(c.baud));
}
} // namespace

// Must run before the first decodeTunnels, since decodeGpio dereferences m_gpio without a test.
// Open I2C transactions and gathered UART bytes are dropped without a record, so a caller who
// wants the UART remainder calls flushUarts first.
void cPALTPI_FWData::resetTunnels() {
    for (LtpiI2cChannel& c : m_i2c)
        c = LtpiI2cChannel{};
    for (auto& u : m_uart)
        for (LtpiUartLine& l : u)
            l = LtpiUartLine();
    if (!m_gpio)
        m_gpio.reset(new LtpiGpioState());
    else
        *m_gpio = LtpiGpioState();
    for (int L = 0; L < 2; ++L) {
        m_dioTime[L] = 0;
        m_dioPeriod[L] = 0;
        m_dioCounter[L] = ~0u;
    }
}

void cPALTPI_FWData::decodeTunnels(int L, const quint8* f, quint64 t) {
    L &= 1;
    // The period is the distance between two successive frames of the same lane. It stays 0 after
    // the first frame, and a time that does not advance keeps the previous period. decodeUart
    // depends on it, so this runs first.
    if (m_dioTime[L] && m_dioTime[L] < t)
        m_dioPeriod[L] = t - m_dioTime[L];
    m_dioTime[L] = t;
    m_dioCounter[L] = f[2];
    for (int c = 0; c < kLtpiI2cChannels; ++c) {
        const quint8 b = f[8 + c / 2];
        // Two channels share a byte, the even one in the low nibble: channel 3 is the high nibble
        // of f[9]. The new code is paired with the last one the other lane sent, so the channel is
        // stepped on frames of either lane.
        m_i2c[c].code[L] = (c & 1) ? b >> 4 : b & 15;
        stepI2c(c, t);
    }
    decodeGpio(L, f, t);
    decodeUart(L, f, t);
}

// Builds one record and either queues it by time or appends it at once, depending on whether both
// reports share a table. Without a secondary list nothing is emitted, though the decoders keep
// their state running.
void cPALTPI_FWData::emitTunnelRecord(int channel, int dirCode, int eventCode, const QByteArray& valueSource,
                                      const QByteArray& statusSource, quint64 time, bool error, bool warn,
                                      const QByteArray& data) {
    if (!secondaryRecordList())
        return;
    PAReportRecord r;
    r.timestamp = time;
    // An error outranks a warning, and both outrank the direction. Codes 0 and 1 are the lanes, 10
    // and 11 an I2C write and read; the neutral code 12 ends in the last case.
    r.kind = error                             ? 0
             : warn                            ? 6
             : (dirCode == 0 || dirCode == 10) ? 4
             : (dirCode == 1 || dirCode == 11) ? 3
                                               : 15;
    PARecordCells& c = r.cells;
    c.setInt(0, 16 + channel);
    c.setInt(1, dirCode);
    c.setInt(2, eventCode);
    c.setBytes(3, valueSource);
    c.setBytes(4, statusSource);
    if (!data.isEmpty()) {
        m_tunnelRaw.resize(0);
        m_tunnelRaw.append(char(0x03));
        m_tunnelRaw.append(data);
        c.setBytes(5, m_tunnelRaw);
    }
    if (secondaryRecordList() == recordList()) {
        // One table: the row takes its place in time among the frame rows
        // the window still holds, not ahead of them.
        LtpiPendingRecord& q = queueRecord(time);
        // The channel, event and error flag travel with the queued record because
        // appendTunnelRecord needs them for the statistics.
        q.record = r;
        q.tunnelChannel = channel;
        q.tunnelEvent = eventCode;
        q.errorMask = error ? 1 : 0;
        q.marked = false;
        return;
    }
    appendTunnelRecord(r, channel, eventCode, error);
}

// The record is appended before it is counted: the count then includes it, and count - 1 is its
// row index, which the statistics receive with the event.
void cPALTPI_FWData::appendTunnelRecord(PAReportRecord& r, int channel, int eventCode, bool error) {
    appendSecondaryRecord(r);
    if (m_owner && m_owner->stat2) {
        auto* stat = static_cast<cLTPIStat*>(m_owner->stat2);
        const quint64 count = secondaryRecordCount();
        stat->statRecordNumber = int(count);
        stat->countTunnelEvent(channel, eventCode, int(count) - 1, error);
    }
}

// ---- I2C/SMBus ----

void cPALTPI_FWData::stepI2c(int ch, quint64 t) {
    LtpiI2cChannel& c = m_i2c[ch];
    const int a = c.code[0], b = c.code[1];
    const quint32 kind = c.state >> 28;
    quint32 event;
    // Code 5 on one lane with 6 or 7 on the other is a data bit, 0 or 1, whichever lane carries
    // which.
    if ((a == 5 && (b == 6 || b == 7)) || (b == 5 && (a == 6 || a == 7))) {
        // The same pair is seen again on later frames while it lasts. One bit is taken per data
        // phase, and a pair of another sort must come between two bits, even equal ones.
        if (c.bitTaken)
            return;
        const quint32 bit = (a == 7 || b == 7) ? 1 : 0;
        ++c.bitCount;
        c.bitTaken = true;
        c.shifter = c.shifter * 2 + bit;
        if (c.bitCount == 7 && kind == kI2cStart)
            event = kI2cAddress << 28 | (c.shifter & 0x7F);
        else if (c.bitCount == 1 && kind == kI2cAddress)
            event = kI2cRw << 28 | bit, c.read = bit == 1;
        else if (c.bitCount == 1 && (kind == kI2cRw || kind == kI2cReadByte || kind == kI2cWriteByte))
            event = kI2cAck << 28 | bit;
        else if (c.bitCount == 8 && kind == kI2cAck)
            event = (c.read ? kI2cReadByte : kI2cWriteByte) << 28 | (c.shifter & 0xFF);
        else
            return;
    } else {
        c.bitTaken = false;
        if (a == 0 && b == 0)
            event = kI2cIdle << 28;
        else if (a == 1 && b == 2)
            event = kI2cStart << 28;
        else if (a == 3 && b == 4)
            event = kI2cStop << 28;
        else
            return;
        // A start, stop or idle pair that lasts over several frames counts once. A repeated start
        // still passes, as the address bits before it have changed the kind.
        if ((event >> 28) == kind)
            return;
    }
    // Set before the switch so that the boundary record of a transaction closed below carries the
    // time of this stop or start.
    c.lastEventTime = t;
    const quint32 value = event & 0x0FFFFFFF;
    switch (event >> 28) {
    case kI2cStart:
        // A start while a transaction is open is a repeated start. The old transaction must be
        // emitted before the fields below are cleared, as emitI2cTransaction reads them from the
        // channel.
        if (c.open && (c.address != -1 || c.dataCount > 0))
            emitI2cTransaction(ch, 1);
        c.open = true;
        c.address = -1;
        c.rw = -1;
        c.nackSeen = c.nackEndRead = false;
        c.firstNack = -1;
        c.ackCount = 0;
        c.dataCount = 0;
        c.startTime = c.lastEventTime = t;
        break;
    case kI2cAddress:
        c.address = int(value);
        break;
    case kI2cRw:
        c.rw = int(value);
        break;
    case kI2cAck: {
        // ACK 0 belongs to the address and ACK i + 1 to data byte i. A NACK after a read byte is
        // the usual end of a read, so it is kept apart from nackSeen, which marks the record as an
        // error.
        const int n = c.ackCount++;
        if (value == 1) {
            if (kind == kI2cReadByte) {
                c.nackEndRead = true;
            } else {
                c.nackSeen = true;
                if (c.firstNack == -1)
                    c.firstNack = n;
            }
        }
        break;
    }
    case kI2cReadByte:
    case kI2cWriteByte:
        // Bytes beyond the buffer are not stored, while their ACKs still count, so ackCount can
        // exceed dataCount + 1.
        if (c.dataCount < kLtpiI2cMaxData) {
            c.byteTime[c.dataCount] = t;
            c.data[c.dataCount] = quint8(value);
            ++c.dataCount;
        }
        break;
    case kI2cStop:
        // The transaction must still be open here, or emitI2cTransaction returns without a record.
        emitI2cTransaction(ch, 0);
        c.open = false;
        break;
    default:
        break;
    }
    // Stored last because the ACK case needs the kind before this event. The bit count restarts
    // with every accepted event, which is what the tests for 1, 7 and 8 bits rely on.
    c.state = event;
    c.shifter = 0;
    c.bitCount = 0;
}

// Reports the open transaction; endKind is 0 for a stop, 1 for a repeated start and 2 for the end
// of capture. Without a complete address there is no record. The channel is left unchanged, so the
// caller closes or restarts it.
void cPALTPI_FWData::emitI2cTransaction(int ch, int endKind) {
    const LtpiI2cChannel& c = m_i2c[ch];
    if (!c.open || c.address == -1)
        return;
    const int dir = c.rw == 1 ? 11 : c.rw == 0 ? 10 : 12;
    const int combinedEvent = c.rw == 1 ? kLtpiEvRead : c.rw == 0 ? kLtpiEvWrite : kLtpiEvAddress;
    quint8 h[kLtpiI2cBlobHeader];
    h[0] = 0x01;
    h[1] = 0x01;
    h[2] = quint8(c.address);
    h[3] = c.rw < 0 ? 0xFF : quint8(c.rw);
    h[4] = quint8((c.nackSeen ? 1 : 0) | (c.nackEndRead ? 2 : 0));
    h[5] = quint8(c.ackCount);
    // This holds the low eight bits of the count; the acks cell below carries it up to 0xFFFF.
    h[6] = c.firstNack < 0 ? 0xFF : quint8(qMin(c.firstNack, 0xFE));
    // 0xFF means no NACK, so a real index is capped at 0xFE.
    h[7] = quint8(endKind);
    put16(h + 8, quint32(c.dataCount));
    QByteArray blob(reinterpret_cast<const char*>(h), kLtpiI2cBlobHeader);
    blob.append(reinterpret_cast<const char*>(c.data), c.dataCount);
    quint8 acks[2];
    put16(acks, quint32(qMin(c.ackCount, 0xFFFF)));
    const int mode = tunnelMode(settings());
    if (mode != 2) {
        // One record at the start time. The value text gets at most 16 data bytes, while the blob
        // holds every stored one.
        emitTunnelRecord(
            ch, dir, combinedEvent,
            ltpiTunnelTextCell(kLtpiValueTextTag, combinedEvent, 1, h, kLtpiI2cBlobHeader, c.data,
                               qMin(c.dataCount, 16)),
            ltpiTunnelTextCell(kLtpiStatusTextTag, combinedEvent, 1, h, kLtpiI2cBlobHeader, acks, 2),
            c.startTime, c.nackSeen, false, blob);
        return;
    }
    const QByteArray status =
        ltpiTunnelTextCell(kLtpiStatusTextTag, kLtpiEvAddress, 2, h, kLtpiI2cBlobHeader);
    // In single-step mode a NACK marks just the row it answered: firstNack 0 marks the address,
    // firstNack 2 marks data byte 1. Each row carries the whole transaction's blob.
    emitTunnelRecord(ch, dir, kLtpiEvAddress,
                     ltpiTunnelTextCell(kLtpiValueTextTag, kLtpiEvAddress, 2, h, kLtpiI2cBlobHeader), status,
                     c.startTime, c.nackSeen && c.firstNack == 0, false, blob);
    for (int i = 0; i < c.dataCount; ++i) {
        // The byte's index sits above the low eight bits of the event code: index 2 adds 0x200.
        const int code = (i << 8) | kLtpiEvData;
        emitTunnelRecord(ch, dir, code,
                         ltpiTunnelTextCell(kLtpiValueTextTag, code, 2, h, kLtpiI2cBlobHeader, c.data + i, 1),
                         ltpiTunnelTextCell(kLtpiStatusTextTag, code, 2, h, kLtpiI2cBlobHeader),
                         c.byteTime[i], c.nackSeen && c.firstNack == i + 1, false, blob);
    }
    const int boundary = endKind == 1 ? kLtpiEvRepeatedStart : endKind == 2 ? kLtpiEvCaptureEnd : kLtpiEvStop;
    emitTunnelRecord(ch, 12, boundary,
                     ltpiTunnelTextCell(kLtpiValueTextTag, boundary, 2, h, kLtpiI2cBlobHeader),
                     ltpiTunnelTextCell(kLtpiStatusTextTag, boundary, 2, h, kLtpiI2cBlobHeader),
                     c.lastEventTime, false, false, blob);
}

// ---- GPIO ----

void cPALTPI_FWData::decodeGpio(int L, const quint8* f, quint64 t) {
    LtpiGpioState& g = *m_gpio;
    const int fc = f[2];
    const quint16 ll = quint16(f[3] | (f[4] << 8));
    const quint16 nl = quint16(f[5] | (f[6] << 8));
    const bool first = !g.llSeen[L];
    const bool sliceSeen = g.nlSeen[L][fc];
    const quint16 prevLL = first ? ll : quint16(g.llPrevious[L]);
    // An unseen slice is its own baseline and so shows no change. After the first frame it raises
    // no record by itself; flag 8 marks it if another change does.
    const quint16 prevNL = sliceSeen ? quint16(g.nlPrevious[L][fc]) : nl;
    const bool llChanged = ll != prevLL;
    const bool nlChanged = sliceSeen && nl != prevNL;
    if (first || llChanged || nlChanged) {
        if (tunnelMode(settings()) != 2) {
            quint8 b[12];
            b[0] = 0x03;
            b[1] = 0x02;
            b[2] = quint8(fc);
            b[3] = quint8((first ? 1 : 0) | (llChanged ? 2 : 0) | (nlChanged ? 4 : 0) | (sliceSeen ? 0 : 8));
            put16(b + 4, prevLL);
            put16(b + 6, ll);
            put16(b + 8, prevNL);
            put16(b + 10, nl);
            const int ev = (llChanged || nlChanged) ? kLtpiEvGpioChange : kLtpiEvGpioState;
            emitTunnelRecord(kLtpiGpioChannel, L, ev, ltpiTunnelTextCell(kLtpiValueTextTag, ev, 1, b, 12),
                             ltpiTunnelTextCell(kLtpiStatusTextTag, ev, 1, b, 12), t, false, false,
                             QByteArray(reinterpret_cast<const char*>(b), 12));
        } else {
            const auto word = [&](bool nlWord, int ev, quint16 now, quint16 old) {
                quint8 b[8];
                b[0] = 0x03;
                b[1] = 0x01;
                b[2] = nlWord ? 1 : 0;
                put16(b + 3, now);
                // The bits that changed: 0x0005 after 0x0001 gives 0x0004. In an initial record
                // old equals now and this is 0.
                put16(b + 5, quint16(now ^ old));
                b[7] = quint8(fc);
                emitTunnelRecord(kLtpiGpioChannel, L, ev, ltpiTunnelTextCell(kLtpiValueTextTag, ev, 2, b, 8),
                                 ltpiTunnelTextCell(kLtpiStatusTextTag, ev, 2, b, 8), t, false, false,
                                 QByteArray(reinterpret_cast<const char*>(b), 8));
            };
            if (first || llChanged)
                word(false, first ? kLtpiEvLLInitial : kLtpiEvLLChange, ll, prevLL);
            if (first || nlChanged)
                word(true, first ? kLtpiEvNLInitial : kLtpiEvNLChange, nl, prevNL);
        }
    }
    // Updated after the records, which need the old words, and on every frame, whether or not one
    // was emitted.
    g.llPrevious[L] = ll;
    g.nlPrevious[L][fc] = nl;
    g.nlSeen[L][fc] = true;
    g.llSeen[L] = true;
}

// ---- UART ----

int cPALTPI_FWData::uartSamplesPerBit(int L) const {
    L &= 1;
    const quint64 period = m_dioPeriod[L];
    if (period == 0)
        return 0;
    const int baud = uartConfigOf(settings()).baud;
    if (period != m_spbPeriod[L] || baud != m_spbBaud[L]) {
        const double v = 1e12 / (double(period) * double(baud));
        m_spb[L] = v >= 2 && v <= 100000 ? int(v + 0.5) : 0;
        m_spbPeriod[L] = period;
        m_spbBaud[L] = baud;
    }
    return m_spb[L];
}

void cPALTPI_FWData::decodeUart(int L, const quint8* f, quint64 t) {
    const int spb = uartSamplesPerBit(L);
    const LtpiUartConfig cfg = uartConfigOf(settings());
    const int idle = cfg.idleHigh ? 1 : 0;
    for (int u = 0; u < 2; ++u) {
        LtpiUartLine& line = m_uart[u][L];
        const int nibble = (f[7] >> (4 * u)) & 15;
        const int samples = nibble & 7;
        // The level is the majority of three samples, and the nibble's top bit is RTS. Nibble 0xD
        // has samples 101, so level 1 and RTS 1.
        const int level = ((samples & 1) + ((samples >> 1) & 1) + ((samples >> 2) & 1)) >= 2 ? 1 : 0;
        const int rts = (nibble >> 3) & 1;
        if (rts != line.lastRts) {
            // The first value seen is just stored, since -1 means nothing to compare with. On a
            // change the gathered burst goes out first, so bytes received before it are reported
            // before it.
            if (line.lastRts != -1) {
                flushUartBurst(u, L);
                quint8 a[14];
                uartEventArray(a, cfg, 1, rts, 0, f[2]);
                emitTunnelRecord(kLtpiUart0Channel + u, L, kLtpiEvFlowControl,
                                 ltpiTunnelTextCell(kLtpiValueTextTag, kLtpiEvFlowControl, 0, a, 14),
                                 ltpiTunnelTextCell(kLtpiStatusTextTag, kLtpiEvFlowControl, 0, a, 14), t,
                                 false, false, QByteArray(reinterpret_cast<const char*>(a), 14));
            }
            line.lastRts = rts;
        }
        if (!line.initialised) {
            line.initialised = true;
            line.state = 0;
        }
        if (spb < 1) {
            // The twelfth frame in a row without a usable clock raises one warning, which
            // tolerates the start of a capture. No bits are decoded meanwhile, and a usable clock
            // arms the warning again.
            if (++line.noClockCount > 11 && !line.warned) {
                quint8 a[14];
                uartEventArray(a, cfg, 2, level, kLtpiUartClockWarning, f[2]);
                emitTunnelRecord(kLtpiUart0Channel + u, L, kLtpiEvDecodeStatus,
                                 ltpiTunnelTextCell(kLtpiValueTextTag, kLtpiEvDecodeStatus, 0, a, 14),
                                 ltpiTunnelTextCell(kLtpiStatusTextTag, kLtpiEvDecodeStatus, 0, a, 14), t,
                                 false, true, QByteArray(reinterpret_cast<const char*>(a), 14));
                line.warned = true;
            }
            continue;
        }
        line.noClockCount = 0;
        line.warned = false;
        if (line.state == 0) {
            if (level == idle) {
                line.idleSeen = true;
                ++line.idleCount;
                // A burst ends after one whole character time of idle, start bit included: with
                // totalBits() 9 and 9 samples per bit, after 90 idle samples.
                if (!line.burst.isEmpty() && line.idleCount >= (1 + cfg.totalBits()) * spb) {
                    flushUartBurst(u, L);
                    line.idleCount = 0;
                }
            } else if (line.idleSeen) {
                // A start edge counts only after an idle level was seen, so a capture that begins
                // inside a character, or a line held active, starts none. This edge is sample 0 of
                // the start bit.
                line.idleSeen = false;
                line.idleCount = 0;
                line.state = 1;
                line.sampleCount = 0;
                line.bitIndex = 0;
                line.shifter = 0;
                line.ninth = 0;
                line.ones = 0;
            }
            continue;
        }
        line.idleCount = 0;
        ++line.sampleCount;
        const int total = cfg.totalBits();
        // Each bit is read at its middle, past the start bit: at 9 samples per bit, bit 0 at
        // sample 13 and bit 1 at sample 22.
        if (line.sampleCount >= (line.bitIndex + 1) * spb + spb / 2 && line.bitIndex < total) {
            // On a line that idles low the data is inverted, so the parity test below works on
            // logical bits. The stop bits are compared as raw levels.
            const int bit = cfg.idleHigh ? level : 1 - level;
            const int i = line.bitIndex;
            if (i < cfg.dataBits) {
                // The ninth data bit is data: kept apart from the error bits.
                if (i == 8)
                    line.ninth = bit;
                else
                    line.shifter |= bit << i;
                line.ones += bit;
            } else if (i < cfg.dataBits + cfg.parityBits()) {
                const int sum = line.ones + bit;
                // Parity 1 wants an odd sum, 2 an even one, 3 a parity bit of 1 and 4 a parity bit
                // of 0. 0x41 has two ones, so parity bit 0 passes for 2 and fails for 1.
                const bool bad = (cfg.parity == 1 && sum % 2 == 0) || (cfg.parity == 2 && sum % 2 == 1) ||
                                 (cfg.parity == 3 && bit == 0) || (cfg.parity == 4 && bit == 1);
                if (bad)
                    line.shifter |= 0x100;
            } else if (level != idle) {
                line.shifter |= 0x200;
            }
            ++line.bitIndex;
            if (line.bitIndex == total) {
                const int flags = ((line.shifter & 0x100) ? kLtpiUartParityError : 0) |
                                  ((line.shifter & 0x200) ? kLtpiUartFramingError : 0) |
                                  (line.ninth ? kLtpiUartNinthBit : 0);
                // The character ends in the middle of its last stop bit. The idle level must be
                // seen again before a new start edge, which the rest of a good stop bit supplies.
                line.state = 0;
                line.idleSeen = false;
                emitUartByte(u, L, line.shifter & 0xFF, flags, f[2], t);
            }
        }
    }
}

void cPALTPI_FWData::emitUartByte(int u, int L, int value, int flags, int frameCounter, quint64 t) {
    LtpiUartLine& line = m_uart[u][L];
    const LtpiUartConfig cfg = uartConfigOf(settings());
    // A nine-bit character is reported alone: a burst keeps 8-bit bytes and
    // one flags byte for all of them.
    const bool alone = (flags & (kLtpiUartParityError | kLtpiUartFramingError)) || cfg.dataBits == 9;
    if (tunnelMode(settings()) != 2) {
        // Earlier bytes go out first, so the error flags of this one do not mark them and the
        // order is kept.
        if (alone && !line.burst.isEmpty())
            flushUartBurst(u, L);
        if (line.burst.isEmpty()) {
            line.burstStart = t;
            line.firstCounter = frameCounter;
        }
        line.burst.append(char(value));
        line.lastCounter = frameCounter;
        line.burstFlags |= flags;
        if (alone || line.burst.size() >= kLtpiUartBurstMax)
            flushUartBurst(u, L);
        return;
    }
    // Bytes gathered while another mode was set are reported before this one.
    flushUartBurst(u, L);
    quint8 a[14];
    uartEventArray(a, cfg, 0, value, flags, frameCounter);
    const bool error = flags & (kLtpiUartParityError | kLtpiUartFramingError);
    emitTunnelRecord(kLtpiUart0Channel + u, L, kLtpiEvDataByte,
                     ltpiTunnelTextCell(kLtpiValueTextTag, kLtpiEvDataByte, 2, a, 14),
                     ltpiTunnelTextCell(kLtpiStatusTextTag, kLtpiEvDataByte, 2, a, 14), t, error,
                     !error && (flags & kLtpiUartStopMissing),
                     QByteArray(reinterpret_cast<const char*>(a), 14));
}

// Emits the gathered bytes as one record at the time the first of them was completed, then empties
// the line's burst. An empty burst does nothing, so callers need not test. The format fields come
// from the settings at this moment.
void cPALTPI_FWData::flushUartBurst(int u, int L) {
    LtpiUartLine& line = m_uart[u][L];
    if (line.burst.isEmpty())
        return;
    const LtpiUartConfig cfg = uartConfigOf(settings());
    quint8 h[kLtpiUartBurstHeader];
    h[0] = 0x02;
    h[1] = 0x02;
    h[2] = 0x03;
    h[3] = quint8(line.burstFlags);
    h[4] = quint8(cfg.dataBits);
    h[5] = quint8(cfg.parity);
    h[6] = quint8(cfg.stopBits);
    h[7] = cfg.idleHigh ? 1 : 0;
    h[8] = quint8(line.firstCounter);
    h[9] = quint8(line.lastCounter);
    put32(h + 10, quint32(cfg.baud));
    put16(h + 14, quint32(line.burst.size()));
    QByteArray blob(reinterpret_cast<const char*>(h), kLtpiUartBurstHeader);
    blob.append(line.burst);
    const bool error = line.burstFlags & (kLtpiUartParityError | kLtpiUartFramingError);
    const auto* bytes = reinterpret_cast<const quint8*>(line.burst.constData());
    emitTunnelRecord(kLtpiUart0Channel + u, L, kLtpiEvDataBurst,
                     ltpiTunnelTextCell(kLtpiValueTextTag, kLtpiEvDataBurst, 1, h, kLtpiUartBurstHeader,
                                        bytes, line.burst.size()),
                     ltpiTunnelTextCell(kLtpiStatusTextTag, kLtpiEvDataBurst, 1, h, kLtpiUartBurstHeader),
                     line.burstStart, error, !error && (line.burstFlags & kLtpiUartStopMissing), blob);
    // Cleared after the record is made, since bytes points into this array.
    line.burst.clear();
    line.burstStart = 0;
    line.burstFlags = 0;
    line.firstCounter = line.lastCounter = 0;
}

// Ends the receivers when no more frames follow. A character whose data and parity bits are in but
// whose stop bits are not complete is still reported, flagged as lacking its stop; one with fewer
// bits gives no record.
void cPALTPI_FWData::flushUarts() {
    const LtpiUartConfig cfg = uartConfigOf(settings());
    for (int u = 0; u < 2; ++u)
        for (int L = 0; L < 2; ++L) {
            LtpiUartLine& line = m_uart[u][L];
            if (line.state == 1 && line.bitIndex >= cfg.dataBits + cfg.parityBits()) {
                line.state = 0;
                emitUartByte(u, L, line.shifter & 0xFF,
                             ((line.shifter & 0x100) ? kLtpiUartParityError : 0) | kLtpiUartStopMissing |
                                 (line.ninth ? kLtpiUartNinthBit : 0),
                             int(m_dioCounter[L] & 0xFF), m_dioTime[L]);
            }
        }
    // The oldest burst goes first so the records follow in time order. The loop ends because each
    // flush empties one burst.
    for (;;) {
        LtpiUartLine* oldest = nullptr;
        int ou = 0, oL = 0;
        for (int u = 0; u < 2; ++u)
            for (int L = 0; L < 2; ++L) {
                LtpiUartLine& line = m_uart[u][L];
                if (!line.burst.isEmpty() && (!oldest || line.burstStart < oldest->burstStart))
                    oldest = &line, ou = u, oL = L;
            }
        if (!oldest)
            break;
        flushUartBurst(ou, oL);
    }
}
