/*
 * Decodes a SENT line by timing the periods between its falling edges. decode reads the settings
 * and opens the range; scan then runs a state machine through sync, status, data, CRC and pause,
 * with the sync setting the tick that the rest of the frame is measured in. Without serial
 * messages the periods themselves are the main result. With them the periods go to the separate
 * nibble arrays, while status bits pass through statusBits to checkMessage, which gathers them
 * over 16 or 18 frames. The codes pack kind and fields into 32 bits, and dataConv unpacks them
 * into text and a colour.
 */
#include "plugins/sent/SentDecoder.h"

#include "engine/plugins/Gen2Helpers.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace sent {

static_assert(kIdle == vqplugin::kGen2IdleCode, "idle code");

using namespace vqplugin;

namespace {

constexpr uint8_t kCrc4Table[16] = {0, 13, 7, 10, 14, 3, 9, 4, 1, 12, 6, 11, 15, 2, 8, 5};

// Built at compile time: an entry is the remainder of the index, followed by six zero bits, after
// division by 0x59 without carries. For index 1, v is 0x40, bit 6 is set, and 0x40 ^ 0x59 leaves
// 0x19.
constexpr std::array<uint8_t, 64> crc6Table() {
    std::array<uint8_t, 64> t{};
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t v = i << 6;
        for (int b = 11; b >= 6; --b)
            if (v & (1u << b))
                v ^= 0x59u << (b - 6);
        t[i] = uint8_t(v & 0x3F);
    }
    return t;
}
constexpr std::array<uint8_t, 64> kCrc6Table = crc6Table();

// Rounding of the window bounds must not turn a period right on the limit
// into an error.
constexpr double kSlack = 1e-9;

// std::lround of a positive period, without the library call: the fraction
// is exact, so a tie goes up as there.
inline long roundTicks(double t) {
    const long r = long(t);
    return r + (t - double(r) >= 0.5 ? 1 : 0);
}

// The tolerance lets in periods beyond the nominal 12 to 27 ticks, so the result is clamped: with
// offset 12, 17 ticks give 5, 11 give 0 and 28 give 15.
inline int nibbleValue(int ticks, int offset) {
    const int v = ticks - offset;
    return v < 0 ? 0 : v > 15 ? 15 : v;
}

} // namespace

// The recommended variant adds one more table step after the last nibble. Nibbles 1, 2, 4 take c
// from 5 through 2 and 5 to 7, which is the plain result; the recommended one is kCrc4Table[7] =
// 4.
uint32_t crc4(const uint8_t* nibbles, int count, bool recommended) {
    uint32_t c = 5;
    for (int i = 0; i < count; ++i)
        c = (nibbles[i] & 0xFu) ^ kCrc4Table[c];
    if (recommended)
        c = kCrc4Table[c];
    return c;
}

// Takes the 24 bits in groups of six from the top, then makes a final table step, as the
// recommended CRC4 does.
uint32_t crc6(uint32_t word24) {
    uint32_t c = 0x15;
    for (int shift = 18; shift >= 0; shift -= 6)
        c = ((word24 >> shift) & 0x3Fu) ^ kCrc6Table[c];
    return kCrc6Table[c];
}

namespace {
// The kind of a code by its highest bit: the message kinds first, bits 28
// and 27 none, then the frame's items.
constexpr uint8_t kKindOfTopBit[32] = {
    kKindNone, kKindNone,   kKindNone, kKindNone, kKindNone, kKindNone,  kKindNone,      kKindNone,
    kKindNone, kKindNone,   kKindNone, kKindNone, kKindNone, kKindNone,  kKindNone,      kKindNone,
    kKindNone, kKindNone,   kKindNone, kKindNone, kKindNone, kKindNone,  kKindPause,     kKindCrc,
    kKindData, kKindStatus, kKindSync, kKindNone, kKindNone, kKindShort, kKindEnhanced4, kKindEnhanced8};
} // namespace

Kind kindOf(uint32_t code) {
    // The codes from kSettingsError up include idle and the settings error, which the highest bit
    // cannot tell apart from a message, so they are compared first. Below, 0 is caught before
    // __builtin_clz, which is undefined for it.
    if (__builtin_expect(code >= kSettingsError, 0))
        return code == kIdle ? kKindIdle : code == kSettingsError ? kKindSettings : kKindEnhanced8;
    return code ? Kind(kKindOfTopBit[31 - __builtin_clz(code)]) : kKindNone;
}

// What the serial messages keep between frames; the frame itself is in the
// scan's locals.
struct SentDecoder::Line {
    bool frameShifted = false; // the frame's status is in the streams
    int64_t frameStart = 0;
    // The status bits 3 and 2 of the counted frames, the newest lowest, and
    // where each counted frame began.
    uint32_t bit3 = 0, bit2 = 0;
    int frames = 0;
    // Index 0 is the oldest frame, where a found message starts. There is room for the longer
    // message's 18 frames; checkMessage clears or slides the list once it is full, so statusBits
    // has a free place.
    int64_t framePositions[18] = {};
};

SentDecoder::SentDecoder() = default;

void SentDecoder::decode(DecodeParams* params) {
    nibbleCodes.reset();
    nibblePositions.reset();
    if (!beginDecode(params))
        return;
    const int kind = messageKind(params);
    // Frames that make up one message; 0 means that no messages are gathered and doubles as the
    // switch for that in scan.
    m_serialFrames = kind == kShortSerial ? 16 : kind == kEnhancedSerial ? 18 : 0;
    m_nibbles = dataNibbles(params);
    m_version2010 = field(params, kVersion) == kVersion2010;
    m_pause = m_version2010 && field(params, kPause) != 0;
    m_recommended = field(params, kCrcVariant) == kCrcRecommended;
    m_tolerance = tolerancePercent(params) / 100.0;
    // In samples, not necessarily whole: a 3 us tick at 10 MHz is 30.
    m_nominalTick = tickMicroseconds(params) * double(params->sampleRate) / 1e6;
    setRange(field(params, kRangeStart), field(params, kRangeEnd));

    append(kIdle, 0);
    nibblePositions.append(0);
    nibbleCodes.append(kIdle);
    // The negated comparison also catches a tick that is not a number, which would otherwise reach
    // the divisions in scan.
    if (params->sampleRate <= 0 || !(m_nominalTick > 0)) {
        append(kSettingsError, m_rangeStart);
        return;
    }
    if (cursorOpen(m_rangeStart, m_rangeEnd)) {
        scan();
        cursorClose();
    }
    nibbleCodes.finish();
    nibblePositions.finish();
}

void SentDecoder::scan() {
    if (!cursorSeek(&m_rangeStart, m_state))
        return;
    setProgressRange(0, 500, m_rangeEnd - m_rangeStart);
    // With the other polarity the bit's set state counts as low, so the same edge test works on an
    // inverted line.
    const int invert = field(m_params, kPolarity) == kIdleHigh ? 0 : 1;
    const int byte = m_channel >> 3;
    // The line's bit as the state holds it, and its value at a falling edge.
    const unsigned mask = 1u << (m_channel & 7), low = invert ? mask : 0;
    // The serial kinds keep the nibbles apart from the messages.
    paResultArray<uint32_t>& codeArray = m_serialFrames ? nibbleCodes : codes;
    paResultArray<int64_t>& positionArray = m_serialFrames ? nibblePositions : positions;
    const bool serial = m_serialFrames != 0, recommended = m_recommended;
    // The states that follow the data and the CRC. Without the 2010 version the data lead straight
    // back to the sync; a pause is expected only if the settings ask for one.
    const int nibbles = m_nibbles, afterData = m_version2010 ? 3 : 0, afterCrc = m_pause ? 4 : 0;
    const double nominal = m_nominalTick, tolerance = m_tolerance;
    // The windows of the periods, their bounds widened by the slack once.
    const double nibbleLow = 12 * (1 - tolerance) - kSlack, nibbleHigh = 27 * (1 + tolerance) + kSlack;
    // Limits in ticks: with a tolerance of 20 % a nibble may last 9.6 to 32.4 and a sync 44.8 to
    // 67.2, each widened by the slack.
    const double syncLow = 56 * (1 - tolerance) - kSlack, syncHigh = 56 * (1 + tolerance) + kSlack;
    const double syncTickLow = nominal * (1 - tolerance) - kSlack;
    const double pauseHigh = 768 * (1 + tolerance) + kSlack;
    Line line;
    // The frame between falling edges, in locals: the period's kind (0 sync,
    // 1 status, 2 data, 3 CRC, 4 pause), where it began, the tick the sync
    // measured, the data nibbles still to come, the status's nibble offset and
    // the CRC over the data nibbles.
    int state = 0, left = 0, offset = 12;
    uint32_t crc = 5;
    bool synced = false, frameError = false;
    int64_t itemStart = m_rangeStart;
    double tick = nominal;
    unsigned level = m_state[byte] & mask;
    int64_t at[kWalkBatch];
    uint8_t states[kWalkBatch][16];
    // A falling edge ends at most one period, so a batch makes at most one item
    // a change; they go straight into the arrays, or here where those give no room.
    int64_t spareAt[kWalkBatch];
    uint32_t spareCode[kWalkBatch];
    // The walk's batches, as walkChanges makes them, written out here: the
    // items' room is taken once a batch.
    for (;;) {
        const int got = cursorNextBatch(at, states, kWalkBatch);
        if (got <= 0 || (checkAbort() & 2))
            break;
        setProgress(at[got - 1] - m_rangeStart);
        // Both arrays must give room before either is written directly, as positions and codes
        // have to stay paired. If one does not, the batch goes through the local arrays and is
        // appended below.
        int64_t* itemAt = positionArray.room(got);
        uint32_t* itemCode = itemAt ? codeArray.room(got) : nullptr;
        const bool spare = !itemAt || !itemCode;
        if (spare) {
            itemAt = spareAt;
            itemCode = spareCode;
        }
        int64_t* const firstAt = itemAt;
        for (int i = 0; i < got; ++i) {
            // Only falling edges of the line end a period: the rest is a level kept.
            const unsigned now = states[i][byte] & mask;
            if (now == level)
                continue;
            level = now;
            if (now != low)
                continue;
            const int64_t p = at[i];
            const int64_t samples = p - itemStart;
            if (state == 1 || state == 2 || state == 3) {
                // The sync's own tick takes out the sender's clock error: a sync of 1736 samples
                // gives 1736 / 56 = 31, and a nibble of 527 samples is then 17 ticks, value 5.
                const double t = double(samples) / tick;
                uint32_t c;
                if (t >= nibbleLow && t <= nibbleHigh) {
                    const int ticks = int(roundTicks(t));
                    if (state == 2) {
                        c = kData + uint32_t(ticks);
                        crc = uint32_t(nibbleValue(ticks, offset)) ^ kCrc4Table[crc];
                        if (--left == 0)
                            state = afterData;
                    } else if (state == 1) {
                        c = kStatus + uint32_t(ticks);
                        // A status shorter than 12 ticks lowers the zero point for this frame's
                        // data and CRC: after a status of 10 ticks, a data period of 15 counts as
                        // 5.
                        offset = ticks > 11 ? 12 : ticks;
                        left = nibbles;
                        crc = 5;
                        state = 2;
                        // The status is stored here and skips the common store below, because
                        // statusBits may complete a message whose idle begins at p.
                        if (serial) {
                            *itemAt++ = itemStart;
                            *itemCode++ = c;
                            itemStart = p;
                            statusBits(line, uint32_t(nibbleValue(ticks, 12)), p);
                            continue;
                        }
                    } else {
                        const uint32_t v = uint32_t(nibbleValue(ticks, offset));
                        // crc has been run over the data nibbles as crc4 does it, so the
                        // recommended variant lacks just its last table step. The value is stored
                        // four bits up, which leaves the lowest four for the wrong mark.
                        if (v == (recommended ? uint32_t(kCrc4Table[crc]) : crc)) {
                            c = kCrc + (v << 4);
                        } else {
                            c = kCrc + kCrcWrong + (v << 4);
                            frameError = true;
                        }
                        state = afterCrc;
                    }
                } else {
                    // A period outside the window leaves the state and the nibble count alone, so
                    // the next period is judged as the same kind again.
                    c = (state == 1 ? kStatus : state == 2 ? kData : kCrc) + kNibbleError;
                    frameError = true;
                }
                *itemAt++ = itemStart;
                *itemCode++ = c;
                itemStart = p;
                continue;
            }
            if (state == 4) {
                const double t = double(samples) / tick;
                *itemAt++ = itemStart;
                *itemCode++ =
                    t >= nibbleLow && t <= pauseHigh ? kPauseItem + uint32_t(roundTicks(t)) : kPauseError;
                state = 0;
                itemStart = p;
                continue;
            }
            if (samples <= 0)
                continue;
            // A sync is measured against the nominal tick, not against the one left from the frame
            // before.
            tick = nominal;
            const double t = double(samples) / nominal;
            if (t >= syncLow && t <= syncHigh) {
                const double measured = double(samples) / 56;
                if (measured >= syncTickLow) {
                    // A status comes before its frame's data and CRC, so whether the frame was
                    // good is known only when the next sync arrives. This has to happen before
                    // frameError is cleared for the new frame.
                    if (line.frameShifted)
                        dropFailedFrame(line, frameError);
                    frameError = false;
                    state = 1;
                    synced = true;
                    tick = measured;
                    // Widths beyond the code's field are held to its largest.
                    const int64_t w = samples < 0x3FFFFFF ? samples : 0x3FFFFFF;
                    *itemAt++ = itemStart;
                    *itemCode++ = kSync + uint32_t(w);
                    line.frameStart = itemStart;
                } else {
                    synced = false;
                }
            } else if (synced) {
                *itemAt++ = itemStart;
                *itemCode++ = kSyncError;
            }
            itemStart = p;
        }
        if (spare) {
            const int64_t made = itemAt - firstAt;
            positionArray.append(spareAt, made);
            codeArray.append(spareCode, made);
        } else {
            positionArray.commitTo(itemAt);
            codeArray.commitTo(itemCode);
        }
    }
    // The last, unfinished period becomes idle from the last edge that counted.
    append(kIdle, itemStart);
}

void SentDecoder::dropFailedFrame(Line& s, bool frameError) {
    // frames is 0 if this status completed a message: the streams were cleared then and there is
    // nothing to take back. Otherwise a right shift removes the newest bit from both streams.
    if (frameError && s.frames > 0) {
        // The failed frame's status does not count towards a message.
        --s.frames;
        s.bit3 >>= 1;
        s.bit2 >>= 1;
    }
    s.frameShifted = false;
}

// Adds one frame's status to the streams. A value of 0xC shifts a 1 into both; the mask keeps as
// many bits as a message has frames.
void SentDecoder::statusBits(Line& s, uint32_t value, int64_t p) {
    const uint32_t keep = (1u << m_serialFrames) - 1;
    s.bit3 = ((s.bit3 << 1) | ((value >> 3) & 1)) & keep;
    s.bit2 = ((s.bit2 << 1) | ((value >> 2) & 1)) & keep;
    s.framePositions[s.frames++] = s.frameStart;
    s.frameShifted = true;
    if (s.frames >= m_serialFrames)
        checkMessage(s, p);
}

void SentDecoder::checkMessage(Line& s, int64_t p) {
    const int n = m_serialFrames;
    // Bit 3 or 2 of frame f (1 = the oldest).
    auto b3 = [&](int f) { return (s.bit3 >> (n - f)) & 1u; };
    auto b2 = [&](int f) { return (s.bit2 >> (n - f)) & 1u; };
    bool found = false;
    // A short message starts with bit 3 set in the oldest frame and clear in the other 15. Bit 2
    // then spells ID, data and CRC from the top: 0x3A5A is ID 3, data 0xA5 and CRC 0xA, which crc4
    // confirms over 3, 10 and 5.
    if (n == 16 && s.bit3 == 0x8000u) {
        const uint32_t id = s.bit2 >> 12, data = (s.bit2 >> 4) & 0xFF, crc = s.bit2 & 0xF;
        const uint8_t nib[3] = {uint8_t(id), uint8_t(data >> 4), uint8_t(data & 0xF)};
        const uint32_t wrong = crc4(nib, 3, true) != crc ? kMessageCrcWrong : 0;
        append(kShortMessage + (id << 12) + (data << 4) + crc + wrong, s.framePositions[0]);
        append(kIdle, p);
        found = true;
    } else if (n == 18 && ((s.bit3 >> 12) & 0x3F) == 0x3F && !b3(7) && !b3(13) && !b3(18)) {
        // The CRC runs over frames 7 to 18, oldest first, two bits a frame with bit 2 ahead of bit
        // 3. Its six received bits are bit 2 of frames 1 to 6.
        uint32_t word = 0;
        for (int f = 7; f <= 18; ++f)
            word = (word << 2) | (b2(f) << 1) | b3(f);
        const uint32_t crc = (s.bit2 >> 12) & 0x3F;
        const uint32_t wrong = crc6(word) != crc ? kMessageCrcWrong : 0;
        const uint32_t low12 = s.bit2 & 0xFFF;
        const uint32_t idHigh = (s.bit3 >> 6) & 0xF, idLow = (s.bit3 >> 1) & 0xF;
        // Bit 3 of frame 8 chooses the layout. Take idHigh 0xA, idLow 5 and low12 0x123: a 0 gives
        // the 8-bit ID 0xA5 with data 0x123, a 1 the 4-bit ID 0xA with the 16-bit data 0x5123.
        if (b3(8) == 0)
            append(kEnhanced8 + (((idHigh << 4) | idLow) << 18) + (crc << 12) + low12 + wrong,
                   s.framePositions[0]);
        else
            append(kEnhanced4 + ((idLow << 12 | low12) << 10) + (idHigh << 6) + crc + wrong,
                   s.framePositions[0]);
        found = true;
    }
    if (found) {
        // The frames of a message are used up whole, even if its CRC is wrong, so none of them can
        // begin another message.
        s.bit3 = s.bit2 = 0;
        s.frames = 0;
        return;
    }
    // Slide by one frame: the newest n - 1 stay, the oldest frame's place goes.
    const uint32_t keep = (1u << (n - 1)) - 1;
    s.bit3 &= keep;
    s.bit2 &= keep;
    --s.frames;
    // The positions move with the bit streams, so that index 0 is again the oldest frame; source
    // and target overlap, hence memmove.
    memmove(s.framePositions, s.framePositions + 1, sizeof(int64_t) * size_t(s.frames));
}

void SentDecoder::dataConv(DecodeParams* params, uint32_t code, char* text, int size, int32_t* colour) {
    if (!text || size <= 0)
        return;
    text[0] = 0;
    int32_t c = -1;
    char a[64] = {}, b[64] = {}, d[64] = {};
    const uint32_t radix = params->displayRadix;
    auto fmt = [&](char* out, uint32_t v, int width) { formatValueForContext(v, radix, width, out, 64); };
    // Read by the three message kinds alone; the frame's items mark their errors in their own low
    // bits.
    const bool wrong = (code & kMessageCrcWrong) != 0;
    const size_t n = size_t(size);
    const uint32_t low = code & 0x3FFFFFu;
    switch (kindOf(code)) {
    case kKindIdle:
        snprintf(text, n, "Idle");
        c = 15;
        break;
    case kKindSettings:
        snprintf(text, n, "Settings error: sample rate 0");
        c = 14;
        break;
    case kKindShort:
        fmt(a, (code >> 12) & 0xF, 4);
        fmt(b, (code >> 4) & 0xFF, 8);
        fmt(d, code & 0xF, 4);
        snprintf(text, n, wrong ? "Msg. ID:%s  Dat:%s  CRC4:%s(Err)" : "Msg. ID:%s  Dat:%s  CRC4:%s", a, b,
                 d);
        c = wrong ? 14 : 1;
        break;
    case kKindEnhanced4:
        fmt(a, (code >> 6) & 0xF, 4);
        fmt(b, (code >> 10) & 0xFFFF, 16);
        fmt(d, code & 0x3F, 6);
        snprintf(text, n, wrong ? "4b-ID:%s  16b-Dat:%s  CRC6:%s(Err)" : "4b-ID:%s  16b-Dat:%s  CRC6:%s", a,
                 b, d);
        c = wrong ? 14 : 1;
        break;
    case kKindEnhanced8:
        fmt(a, (code >> 18) & 0xFF, 8);
        fmt(b, code & 0xFFF, 12);
        fmt(d, (code >> 12) & 0x3F, 6);
        snprintf(text, n, wrong ? "8b-ID:%s  12b-Dat:%s  CRC6:%s(Err)" : "8b-ID:%s  12b-Dat:%s  CRC6:%s", a,
                 b, d);
        c = wrong ? 14 : 1;
        break;
    case kKindSync:
        if (code == kSyncError) {
            snprintf(text, n, "Sync_Err");
            c = 14;
        } else {
            const double rate = double(params->sampleRate);
            // The code holds the sync's width in samples: 1680 at 10 MHz shows as 168.00 us. A
            // rate of 0 shows 0.00 and avoids the division.
            snprintf(text, n, "Sync Width: %0.2f us",
                     rate > 0 ? double(code & 0x3FFFFFFu) * 1e6 / rate : 0.0);
            c = 0;
        }
        break;
    case kKindStatus:
    case kKindData:
        if ((code & 0xFFFFFFu) == kNibbleError) {
            snprintf(text, n, "Nibbles_Err");
            c = 14;
        } else {
            const bool status = kindOf(code) == kKindStatus;
            // The code keeps the ticks and not the value, so the value is worked out again here,
            // with the fixed offset 12.
            fmt(a, uint32_t(nibbleValue(int(code & 0xFFFFFFu), 12)), 4);
            snprintf(text, n, status ? "S & C: %s" : "Dat: %s", a);
            c = status ? 1 : 4;
        }
        break;
    case kKindCrc:
        // Tested before the value is taken apart, because an error item has no CRC value to show.
        if (low == kNibbleError) {
            snprintf(text, n, "Nibbles_Err");
            c = 14;
        } else {
            fmt(a, (low >> 4) & 0xF, 4);
            const bool bad = (low & 0xF) == kCrcWrong;
            snprintf(text, n, bad ? "CRC_Err: %s" : "CRC: %s", a);
            c = bad ? 14 : 3;
        }
        break;
    case kKindPause:
        if (code == kPauseError) {
            snprintf(text, n, "Pause_Err");
            c = 14;
        } else {
            snprintf(text, n, "Pause Ticks: %d", int(low));
            c = 5;
        }
        break;
    case kKindNone:
        break;
    }
    if (colour)
        *colour = c;
}

} // namespace sent
