/*
 * Turns a capture of four SPI lines into items, each a kind and a value at a position. decode
 * checks the settings and lets run loop over the bytes: the first one after CS goes active is a
 * command, those after it are data. refill reduces batches of state changes to clock edges and
 * idle changes, from which readByte builds the SDI and SDO bytes. Items pass through one pending
 * slot, where an End can still be withdrawn, so a finished run has to flush it.
 */
#include "plugins/accmeter/CGSensorDecoder.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/accmeter/AccChipTable.h"

#include <algorithm>
#include <cstring>

namespace accmeter {
const char* const kMessageTitle = "AccMeter";
} // namespace accmeter

using namespace accmeter;

namespace {

// A channel's level in its byte of a state.
inline uint32_t accLineLevel(uint32_t byte, int channel) {
    return (byte >> (channel & 7)) & 1;
}

} // namespace

void CGSensorDecoder::decode(DecodeDataSetting* context) {
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    chipIndex = chipOf(mode);
    rangeIndex = rangeOf(mode);
    if (!chipModel(chipIndex)) {
        vqplugin::showDecodeMessage(kMessageTitle, "The sensor model of the settings is unknown. Choose a "
                                                   "model in the settings and decode again.");
        return;
    }
    fullScale = accmeter::fullScale(chipIndex, rangeIndex);
    m_cs = context->roleChannels[0];
    m_clk = context->roleChannels[1];
    m_sdi = context->roleChannels[2];
    m_sdo = context->roleChannels[3];
    // A state holds 16 bytes and so 128 channels; any other number would index outside m_state.
    for (int ch : {m_cs, m_clk, m_sdi, m_sdo})
        if (ch < 0 || ch >= 128) {
            vqplugin::showDecodeMessage(kMessageTitle,
                                        "A line of the settings is not a capture channel. "
                                        "Choose the channels in the settings and decode again.");
            return;
        }
    m_csHigh = mode & kModeCsHigh;
    m_sdiFalling = mode & kModeSdiFalling;
    m_sdoFalling = mode & kModeSdoFalling;

    selectorRange(context, uint32_t(context->settingWords[kWordRange]) & 0xFF, &rangeStart, &rangeEnd);
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    for (int ch : {m_cs, m_clk, m_sdi, m_sdo})
        cursor.addChannel(ch);
    // The decoder object outlives a decode, so a pending item or unread edges of an earlier run
    // must not reach this one.
    m_hasPending = false;
    m_edgeAt = m_edgeCount = 0;
    m_linesByte = -1;
    // With all four channels in one byte, its 256 values are translated beforehand and refill
    // needs one lookup a change. With CS on channel 0 and CLK, SDI, SDO on 1 to 3, the byte 0x06
    // gives 0x06 if CS is active low, and 0x07, CS inactive, if it is active high.
    if (m_cs >> 3 == m_clk >> 3 && m_cs >> 3 == m_sdi >> 3 && m_cs >> 3 == m_sdo >> 3) {
        m_linesByte = m_cs >> 3;
        for (uint32_t v = 0; v < 256; ++v)
            m_linesTable[v] =
                uint8_t((accLineLevel(v, m_cs) ^ (m_csHigh ? 1 : 0)) | accLineLevel(v, m_clk) << 1 |
                        accLineLevel(v, m_sdi) << 2 | accLineLevel(v, m_sdo) << 3);
    }
    run(&cursor, context);
    setProgressWord(context, 750);
    if (codes.count() != positions.count() - 1)
        positions.append(cursor.rangeEnd());
    codes.append(kGsEnd);
}

void CGSensorDecoder::run(paSampleCursor* cursor, DecodeDataSetting* context) {
    emitItem(0, kGsEnd, 0, 0);
    m_current = cursor->rangeStart();
    cursor->seek(m_current, m_state);
    // Only the clock bit matters here: refill compares it to find the first edge and ignores the
    // other bits of the previous lines.
    m_lastLines = uint32_t(level(m_clk)) << 1;
    registerAddress = 0;
    rwBit = msBit = true;
    // With CS already active at the range start the command byte may lie before it, so bytes count
    // as data until CS goes inactive.
    bool data = csActive();
    paProgress progress(context, cursor->rangeStart(), cursor->rangeEnd(), 0);
    for (;;) {
        if (!progress.update(m_current) && abortRequested(context)) {
            m_hasPending = false; // what is still open is lost
            return;
        }
        const int r = data ? readDataByte(cursor) : readCommandByte(cursor);
        if (r == kNoMoreData)
            break;
        data = r == kByteComplete;
    }
    emitItem(m_current, kGsEnd, 0, 0);
    flushPending();
}

bool CGSensorDecoder::csActive() const {
    return level(m_cs) == m_csHigh;
}

bool CGSensorDecoder::refill(paSampleCursor* cursor) {
    m_edgeAt = m_edgeCount = 0;
    const int count = cursor->nextChanges(m_batchPositions, m_batchStates, kBatch);
    if (count <= 0)
        return false;
    // Only the clock's edges and the changes with CS inactive reach the byte
    // loop: data lines moving between edges would be an unforeseeable branch
    // there. Each is kept with its four lines in a byte; lines in one byte of
    // the state (the usual case) take a table.
    uint32_t previous = m_lastLines;
    int kept = 0;
    const auto keep = [&](int i, uint32_t lines) {
        m_edgePositions[kept] = m_batchPositions[i];
        m_edgeLines[kept] = uint8_t(lines);
        kept += int((((lines ^ previous) >> 1) | lines) & 1);
        previous = lines;
    };
    if (m_linesByte >= 0) {
        const int b = m_linesByte;
        for (int i = 0; i < count; ++i)
            keep(i, m_linesTable[m_batchStates[i][b]]);
    } else {
        const int csByte = m_cs >> 3, clkByte = m_clk >> 3, sdiByte = m_sdi >> 3, sdoByte = m_sdo >> 3;
        const uint32_t csIdle = m_csHigh ? 0 : 1;
        for (int i = 0; i < count; ++i) {
            const uint8_t* s = m_batchStates[i];
            keep(i, uint32_t(accLineLevel(s[csByte], m_cs) == csIdle) | accLineLevel(s[clkByte], m_clk) << 1 |
                        accLineLevel(s[sdiByte], m_sdi) << 2 | accLineLevel(s[sdoByte], m_sdo) << 3);
        }
    }
    m_lastLines = previous;
    m_edgeCount = kept;
    return true;
}

int CGSensorDecoder::readByte(paSampleCursor* cursor) {
    const uint32_t sdiEdge = m_sdiFalling ? 1 : 0, sdoEdge = m_sdoFalling ? 1 : 0;
    if (m_edgeAt + 16 <= m_edgeCount) {
        // The usual byte: sixteen clock edges in the batch with CS active all
        // along. They alternate, so the first one's direction places them all.
        const uint8_t* lines = m_edgeLines + m_edgeAt;
        uint64_t w0, w1;
        memcpy(&w0, lines, 8);
        memcpy(&w1, lines + 8, 8);
        // Bit 0 of a line byte is CS inactive, so one test covers all sixteen entries; a single
        // idle one sends the byte to the loop below.
        if (((w0 | w1) & 0x0101010101010101ull) == 0) {
            const int64_t* at = m_edgePositions + m_edgeAt;
            const int first = ((lines[0] >> 1) & 1) ^ 1; // 1: the first edge falls
            int64_t* const firstList = first ? m_falling : m_rising;
            int64_t* const secondList = first ? m_rising : m_falling;
            for (int k = 0; k < 8; ++k) {
                firstList[k] = at[2 * k];
                secondList[k] = at[2 * k + 1];
            }
            // The offset of the sampling edge within each pair. If the first edge rises, SDI
            // sampled on rising edges takes entries 0, 2 to 14 and SDO sampled on falling ones
            // takes 1, 3 to 15.
            const int sdiAt = uint32_t(first) == sdiEdge ? 0 : 1, sdoAt = uint32_t(first) == sdoEdge ? 0 : 1;
            uint32_t sdi = 0, sdo = 0;
            for (int k = 0; k < 8; ++k) {
                sdi = (sdi << 1) | ((lines[2 * k + sdiAt] >> 2) & 1);
                sdo = (sdo << 1) | ((lines[2 * k + sdoAt] >> 3) & 1);
            }
            m_edgeAt += 16;
            m_current = at[15];
            m_sdiByte = uint8_t(sdi);
            m_sdoByte = uint8_t(sdo);
            m_byteEnd = at[15];
            return kByteComplete;
        }
    }
    uint32_t sdi = 0, sdo = 0;
    int rising = 0, falling = 0;
    // Locals in the loop: the edge lists' stores could alias the members.
    int at = m_edgeAt;
    int64_t rise[8], fall[8];
    while (rising < 8 || falling < 8) {
        if (at == m_edgeCount) {
            // A byte cut off by the end of the range is dropped, and m_current stays where it was.
            if (!refill(cursor))
                return kNoMoreData;
            at = 0;
            continue;
        }
        const uint32_t lines = m_edgeLines[at];
        const int64_t position = m_edgePositions[at];
        ++at;
        // CS is inactive: the bits gathered so far are discarded and the frame ends here. Further
        // idle changes return the same way, but emitItem ignores their Ends.
        if (lines & 1) {
            m_edgeAt = at;
            m_current = position;
            emitItem(position, kGsEnd, 0, 0);
            return kFrameEnded;
        }
        // An edge: falling when CLK is now low.
        const uint32_t isFalling = ((lines >> 1) & 1) ^ 1;
        if (isFalling) {
            if (falling < 8)
                fall[falling] = position;
            ++falling;
        } else {
            if (rising < 8)
                rise[rising] = position;
            ++rising;
        }
        if (isFalling == sdiEdge)
            sdi = (sdi << 1) | ((lines >> 2) & 1);
        if (isFalling == sdoEdge)
            sdo = (sdo << 1) | ((lines >> 3) & 1);
    }
    m_edgeAt = at;
    m_current = m_edgePositions[at - 1];
    memcpy(m_rising, rise, sizeof m_rising);
    memcpy(m_falling, fall, sizeof m_falling);
    m_sdiByte = uint8_t(sdi);
    m_sdoByte = uint8_t(sdo);
    m_byteEnd = std::max(m_rising[7], m_falling[7]);
    return kByteComplete;
}

int CGSensorDecoder::readCommandByte(paSampleCursor* cursor) {
    const int r = readByte(cursor);
    if (r != kByteComplete)
        return r;
    // Bit 7 is R/W, bit 6 M/S and the low six bits the address: 0xE8 gives 1, 1 and 0x28. Each
    // item starts at the SDI sampling edge of its first bit.
    registerAddress = m_sdiByte & 0x3F;
    msBit = (m_sdiByte >> 6) & 1;
    rwBit = (m_sdiByte >> 7) & 1;
    const int64_t* edges = m_sdiFalling ? m_falling : m_rising;
    emitItem(edges[0], kGsRW, rwBit, 0);
    emitItem(edges[1], kGsMS, msBit, 0);
    emitItem(edges[2], kGsAddress, uint32_t(registerAddress), 0);
    emitItem(m_byteEnd, kGsEnd, 0, 0);
    return kByteComplete;
}

int CGSensorDecoder::readDataByte(paSampleCursor* cursor) {
    const int r = readByte(cursor);
    if (r != kByteComplete)
        return r;
    // The End of the byte before is withdrawn, so the bytes of a frame follow one another without
    // a gap and the last one keeps its End. This must come before emitItem, which would flush an
    // End that lies earlier than this byte.
    dropLastItemOfKind(kGsEnd);
    const int64_t* edges = m_sdiFalling ? m_falling : m_rising;
    emitItem(edges[0], kGsData, m_sdiByte, m_sdoByte);
    emitItem(m_byteEnd, kGsEnd, 0, 0);
    return kByteComplete;
}

void CGSensorDecoder::emitItem(int64_t position, uint32_t kind, uint32_t high, uint32_t low) {
    // Of two Ends in a row the first stays. An End at or after the new item's position gives way
    // to it, so the positions do not run backwards; an earlier one is flushed and marks a real
    // gap.
    if (m_hasPending && m_pendingKind == kGsEnd) {
        if (kind == kGsEnd)
            return;
        if (m_pendingPosition >= position)
            m_hasPending = false;
    }
    flushPending();
    m_hasPending = true;
    m_pendingKind = kind;
    m_pendingValue = ((high & 0xFF) << 8) | (low & 0xFF);
    m_pendingPosition = position;
}

void CGSensorDecoder::dropLastItemOfKind(uint32_t kind) {
    if (m_hasPending && m_pendingKind == kind)
        m_hasPending = false;
}

void CGSensorDecoder::flushPending() {
    if (!m_hasPending)
        return;
    addItem(m_pendingPosition, m_pendingKind);
    addItem(m_pendingPosition, m_pendingValue);
    m_hasPending = false;
}
