/*
 * Turns one captured line into the list of positioned items that dataConv later labels. decode()
 * estimates the bit time from the distances between rising edges, gives it to the sample cursor
 * and then calls message() in a loop, with the first symbol already read. message() puts an item
 * for a field as soon as it has read it, so the fields before a break stay in the list. The cursor
 * and the running CRC are reached through a Message object that lives for one decode;
 * samplesPerBit, measured on an address, later places the idle items after a silent client.
 */
#include "plugins/peci/VkPECI.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <cstring>

namespace peci {

namespace {
uint32_t g_columnWidths[10] = {60, 70, 70, 120, 190, 75, 190, 75, 400, 0}; // the Normal report's

// Symbols as the code below uses them: 0 is the end of the data, 2 a 0 bit, 3 a 1 bit, and the
// value 8 added to a bit marks it as the last one before an idle line, so 11 is a marked 1. Symbol
// 4 is treated as a break.
bool flagged(int symbol) {
    return (symbol & 8) || symbol == 4;
}
} // namespace

uint32_t* columnWidthTable() {
    return g_columnWidths;
}

// The bits are shifted in at the low end, so the eight FCS bits must be part of `bits` for the
// remainder to become 0. A 1 followed by eight 0 bits leaves 0x07; the same 1 followed by 00000111
// leaves 0.
uint8_t fcsRemainder(const uint8_t* bits, int count) {
    uint8_t crc = 0;
    for (int i = 0; i < count; ++i) {
        const bool top = (crc & 0x80) != 0;
        crc = uint8_t(crc << 1 | (bits[i] & 1));
        if (top)
            crc ^= 0x07;
    }
    return crc;
}

} // namespace peci

using namespace peci;

// What one message holds while it is read.
struct VkPECI::Message {
    paSampleCursor* cursor;
    bool detectSync;
    bool compareSync;
    // The remainder of the bits kept so far (fcsRemainder, carried along),
    // of at most kBitCells bits; a word, not a byte, whose stores the
    // compiler would take to alias the cursor's state.
    uint32_t crc = 0;
    // The longest run between two restarts is 288 bits: address, two lengths, 32 written bytes and
    // the FCS. If a larger kMaxBytes took this past kBitCells, keep() would ignore the excess bits
    // and the remainder would no longer cover the message.
    int bitCount = 0;
    uint8_t written[kMaxBytes];
    uint8_t read[kMaxBytes];
    int64_t lastStart = 0; // start of the last symbol read

    int next(int64_t* start) {
        const int s = cursor->readNextPwmBit(start);
        if (s)
            lastStart = *start;
        return s;
    }
    void restart() {
        bitCount = 0;
        crc = 0;
    }
    void keep(int bit) {
        if (bitCount < kBitCells) {
            ++bitCount;
            // crc stays below 0x100, so crc >> 7 is 0 or 1 and the product stands in for a branch:
            // 0x80 with a 0 bit gives 0x100 ^ 0x07, and the mask leaves 0x07.
            crc = ((crc << 1 | uint32_t(bit & 1)) ^ (crc >> 7) * 0x07) & 0xFF;
        }
    }
    enum Field { Complete, Flagged, End };
    // Eight bits into *value, stopping at a flagged symbol (not kept; its
    // start in *flagStart) or the end of the data.
    Field byte(uint32_t* value, int64_t* position, int64_t* flagStart) {
        *value = 0;
        for (int i = 0; i < 8; ++i) {
            int64_t p = 0;
            const int s = next(&p);
            if (!s)
                return End;
            // Set before the flag test, so the caller has a position for its idle item even when
            // the first symbol is flagged.
            if (i == 0)
                *position = p;
            if (flagged(s)) {
                *flagStart = p;
                return Flagged;
            }
            const int bit = s == 3;
            keep(bit);
            *value = *value << 1 | uint32_t(bit);
        }
        return Complete;
    }
};

// The code takes each change as a flip of this channel, so the cursor must have only this channel
// added, as decode() arranges. Apart from the first distance, which runs from the range start, it
// measures from one rising edge to the next, which is one bit period whatever the pulse width.
int64_t VkPECI::estimateBitTime(paSampleCursor& cursor, int channel) {
    const int c = channel & 127;
    uint8_t st[16];
    int64_t p = cursor.rangeStart();
    if (!cursor.seek(p, st))
        return 0;
    // A line that starts high is first followed to its falling edge, so that the next change is a
    // rising one.
    if ((st[c >> 3] >> (c & 7)) & 1) {
        if (!cursor.nextChange(&p, st))
            return 0;
    }
    struct Entry {
        int64_t distance;
        int count;
    };
    std::vector<Entry> histogram;
    int64_t reference = cursor.rangeStart();
    if (!cursor.nextChange(&p, st))
        return 0;
    for (int n = 0; n < 501; ++n) {
        const int64_t d = p - reference;
        bool found = false;
        for (Entry& e : histogram)
            if (e.distance == d) {
                ++e.count;
                found = true;
                break;
            }
        if (!found)
            histogram.push_back({d, 1});
        reference = p;
        if (!cursor.nextChange(&p, st) || !cursor.nextChange(&p, st))
            break;
    }
    if (histogram.empty())
        return 0;
    const Entry* most = &histogram[0];
    for (const Entry& e : histogram)
        if (e.count > most->count)
            most = &e;
    const int64_t d = most->distance;
    int64_t upper = int64_t(1.3 * double(d));
    // Truncation makes 1.3 * d equal to d for 1 to 3, and the exclusive bound would then shut out
    // d itself. For d = 10 the bounds are 7 and 13, so distances 8 to 12 are averaged.
    if (upper == d)
        upper = d + 1;
    const int64_t lower = int64_t(0.7 * double(d));
    int64_t sum = 0, count = 0;
    for (const Entry& e : histogram)
        if (e.distance > lower && e.distance < upper) {
            sum += e.distance * e.count;
            count += e.count;
        }
    // The mean is rounded to the nearest integer: three distances of 10 and two of 11 give (104 +
    // 5) / 10 = 10.
    return count ? (2 * sum + count) / (2 * count) : 0;
}

void VkPECI::decode(DecodeDataSetting* context) {
    rateMissing = false;
    dataRate = 0;
    samplesPerBit = 0;
    rates.reset();
    m_lastCode = 0;
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    channel = context->roleChannels[0];
    m_sampleRate = context->sampleRate;
    if (m_sampleRate <= 0) {
        // Every time and rate is counted in samples: nothing to decode.
        rateMissing = true;
        return;
    }
    if (channel < 0 || channel >= 128 || !decodeRange(context, &rangeStart, &rangeEnd))
        return;
    paSampleCursor cursor;
    cursor.setRange(context, 0, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(channel);
    if (positions.count() == 0)
        put(0, kIdle);
    cursor.pwmDuty = 50;
    cursor.pwmStartLevel = 1;
    cursor.pwmInvert = 0;
    cursor.pwmChannel = channel;
    const int64_t bitTime = estimateBitTime(cursor, channel);
    // A bit time of 0 skips the symbol loop, but the closing position is still written.
    if (bitTime > 0) {
        cursor.pwmBitTime = bitTime;
        Message m;
        m.cursor = &cursor;
        m.detectSync = !(option & kOptionNoSync);
        m.compareSync = !(option & kOptionNoSyncCompare);
        int64_t p0 = 0;
        int s = cursor.readFirstPwmBit(rangeStart, &p0);
        const int64_t span = cursor.rangeEnd() - cursor.rangeStart();
        while (s) {
            setProgressWord(context, span > 0 ? int32_t((p0 - cursor.rangeStart()) * 1000 / span) : 0);
            if (abortRequested(context)) {
                // A stopped decode publishes nothing.
                resetArrays();
                return;
            }
            // The first symbol comes from readFirstPwmBit and not through next(), so its start has
            // to be noted here.
            m.lastStart = p0;
            if (!message(m, s, p0))
                break;
            s = m.next(&p0);
        }
    }
    // The range end closes the positions; it has no code.
    positions.append(rangeEnd);
}

// True means go on with the next symbol, also when the message was dropped; items already put
// stay.
bool VkPECI::message(Message& m, int s, int64_t p0) {
    m.restart();
    int64_t p = 0;
    // Timing negotiation: two 0 bits.
    if (m.detectSync) {
        // With the compare option off the first bit may be anything, but the second must still be
        // a 0. A mismatch here uses up only one symbol, so the search slides along bit by bit.
        if (m.compareSync && s != 2)
            return true;
        const int s2 = m.next(&p);
        if (!s2)
            return false;
        if (s2 != 2) {
            if (m_lastCode != kIdle)
                put(p0, kIdle);
            return true;
        }
        put(p0, kSync);
    }
    // Client address, most significant bit first.
    uint32_t address = 0;
    int64_t addressPos = p0, eighthBit = p0;
    int last = s;
    for (int i = 0; i < 8; ++i) {
        int64_t b = p0;
        // Without sync detection the symbol in hand is already the first address bit.
        if (m.detectSync || i > 0) {
            last = m.next(&b);
            if (!last)
                return false;
        }
        if (i == 0)
            addressPos = b;
        if (i == 7)
            eighthBit = b;
        const int bit = last == 3;
        m.keep(bit);
        address = address << 1 | uint32_t(bit);
    }
    if (flagged(last)) {
        put(addressPos, kIdle);
        return true;
    }
    put(addressPos, kAddress | address);
    int64_t p3 = 0;
    if (m.detectSync) {
        const int t = m.next(&p3);
        if (!t)
            return false;
        // This negotiation bit, like the two before the address, is not passed to keep(), so it
        // stays out of the CRC.
        if (t != 2) {
            put(p3, kIdle);
            return true;
        }
        put(p3, kSync);
    }
    // Measured once per decode. With sync the span reaches to the negotiation bit after the
    // address, 8 bit periods; without it, from the first to the eighth bit start, 7 periods. At
    // 100,000,000 samples per second a span of 800 with sync gives a rate of 1,000,000 and 100
    // samples per bit.
    if (dataRate == 0) {
        const int64_t rate = m_sampleRate;
        // Integer division, as the rate is shown; a span of 0 has no rate.
        const int64_t span = m.detectSync ? p3 - addressPos : eighthBit - addressPos;
        const int64_t bits = m.detectSync ? 8 : 7;
        if (span > 0 && bits * rate / span > 0) {
            dataRate = double(bits * rate / span);
            samplesPerBit = double(rate) / dataRate;
            rates.appendDouble(dataRate);
        }
    }
    // Write and read lengths.
    uint32_t lengths[2];
    for (int k = 0; k < 2; ++k) {
        int64_t pos = 0, flagAt = 0;
        const Message::Field f = m.byte(&lengths[k], &pos, &flagAt);
        if (f == Message::End)
            return false;
        if (f == Message::Flagged) {
            put(pos, kIdle);
            return true;
        }
        // Longer messages would overrun the byte stores: dropped unlabelled.
        if (lengths[k] > uint32_t(kMaxBytes))
            return true;
        put(pos, (k == 0 ? kWriteLength : kReadLength) | lengths[k]);
    }
    const uint32_t writeLength = lengths[0], readLength = lengths[1];
    int64_t messageEnd = -1;

    // Ping: the FCS follows the lengths; no read phase.
    auto readFcs = [&](bool ping, uint32_t* fcs, int64_t* fcsPos, bool* interrupted) {
        *fcs = 0;
        *interrupted = false;
        for (int i = 0; i < 8; ++i) {
            int64_t b = 0;
            const int t = m.next(&b);
            if (!t)
                return false;
            if (i == 0)
                *fcsPos = b;
            // The eighth bit may carry the idle mark, since the line can go idle right after the
            // FCS; a mark on an earlier bit, or symbol 4 at any bit, breaks the message off.
            if (flagged(t) && !(i == 7 && (t & 8))) {
                *interrupted = true;
                return true;
            }
            if (i == 7 && (t & 8))
                messageEnd = b + m.cursor->pwmBitTime;
            const int bit = (t & 3) == 3;
            m.keep(bit);
            *fcs = *fcs << 1 | uint32_t(bit);
        }
        (void)ping;
        return true;
    };
    if (writeLength == 0) {
        uint32_t fcs = 0;
        int64_t fcsPos = 0;
        bool interrupted = false;
        if (!readFcs(true, &fcs, &fcsPos, &interrupted))
            return false;
        if (interrupted)
            return true;
        const bool good = m.crc == 0;
        put(fcsPos, kPingFcs | uint32_t(good) << 8 | fcs);
        put(messageEnd >= 0 ? messageEnd : m.lastStart, kIdle);
        return true;
    }

    // Write data; the command field of its items.
    uint32_t command = 0, field = 0;
    for (uint32_t j = 0; j < writeLength; ++j) {
        uint32_t b = 0;
        int64_t pos = 0, flagAt = 0;
        const Message::Field f = m.byte(&b, &pos, &flagAt);
        if (f == Message::End)
            return false;
        if (f == Message::Flagged) {
            put(pos, kIdle);
            return true;
        }
        m.written[j] = uint8_t(b);
        if (j == 0) {
            command = b;
            // 0xC2 makes writeByteLabel use the layout with separate address bytes; the length
            // checks below and the read items keep the real command.
            field = command == 0xC1 && (writeLength == 14 || writeLength == 18) ? 0xC2 : command;
        }
        put(pos, kWriteByte | j << 16 | field << 8 | b);
    }
    // Commands whose lengths are fixed are dropped when they do not match.
    auto readIs = [&](std::initializer_list<uint32_t> allowed) {
        for (uint32_t a : allowed)
            if (readLength == a)
                return true;
        return false;
    };
    bool fits = true;
    switch (command) {
    case 0x01:
        fits = writeLength == 1 && readLength == 2;
        break;
    case 0xA1:
    case 0xB1:
        fits = writeLength == 5 && readIs({2, 3, 5, 9});
        break;
    case 0xA5:
        fits = (writeLength == 7 || writeLength == 8 || writeLength == 10) && readLength == 1;
        break;
    case 0xF7:
        fits = writeLength == 1 && readLength == 8;
        break;
    // Commands without a case, 0xC1 and 0xC5 among them, pass with any lengths.
    default:
        break;
    }
    if (!fits)
        return true;

    // Write FCS, read to its eighth bit whatever the symbols.
    uint32_t fcs = 0;
    int64_t fcsPos = 0;
    int lastFcs = 0;
    for (int i = 0; i < 8; ++i) {
        int64_t b = 0;
        lastFcs = m.next(&b);
        if (!lastFcs)
            return false;
        if (i == 0)
            fcsPos = b;
        // A client that does not answer leaves the last bit before an idle
        // line: it counts as the read FCS's does, or a right FCS reads bad.
        const int bit = i == 7 && (lastFcs & 8) ? (lastFcs & 3) == 3 : lastFcs == 3;
        m.keep(bit);
        fcs = fcs << 1 | uint32_t(bit);
    }
    put(fcsPos, kWriteFcs | uint32_t(m.crc == 0) << 8 | fcs);
    if (flagged(lastFcs)) {
        // The client did not answer.
        put(int64_t(double(m.lastStart) + samplesPerBit), kIdle);
        return true;
    }

    // The client's read data and FCS.
    m.restart();
    for (uint32_t y = 0; y < readLength; ++y) {
        uint32_t b = 0;
        int64_t pos = 0, flagAt = 0;
        const Message::Field f = m.byte(&b, &pos, &flagAt);
        if (f == Message::End)
            return false;
        if (f == Message::Flagged) {
            put(int64_t(double(flagAt) + samplesPerBit), kIdle);
            return true;
        }
        m.read[y] = uint8_t(b);
        put(pos, kReadByte | y << 16 | command << 8 | b);
    }
    bool interrupted = false;
    if (!readFcs(false, &fcs, &fcsPos, &interrupted))
        return false;
    if (interrupted) {
        put(fcsPos, kIdle);
        return true;
    }
    put(fcsPos, kReadFcs | uint32_t(m.crc == 0) << 8 | fcs);
    put(messageEnd >= 0 ? messageEnd : m.lastStart, kIdle);
    return true;
}
