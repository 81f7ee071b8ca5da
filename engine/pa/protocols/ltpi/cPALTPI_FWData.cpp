/*
 * Turns protocol words into 16-byte frames on two lanes. processWord() splits a word,
 * feedLaneHalf() stores ordinary bytes, and feedLaneByte() handles frame starts, last bytes and
 * late bytes. A full frame goes to completeFrame() for its CRC, clock and tunnel data. Records
 * wait in a time-sorted queue until flushPending() writes and counts them. ltpiBeginCapture() must
 * come before a capture's words and finishCapture() after them, to write what still waits. In raw
 * decode mode the words hold line samples and skip the framing.
 */
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cLTPIStat.h"

#include <QMetaObject>
#include <algorithm>
#include <array>
#include <cstring>

namespace {
bool isComma(quint8 b) {
    return b == 0xBC || b == 0xDC || b == 0xFC;
}

// A table step replaces eight bit steps. The reflected register shifts right, so it uses 0xE0,
// which is 0x07 with its bits reversed: normal[0x01] is 0x07 and reflected[0x80] is 0xE0.
struct CrcTables {
    std::array<quint8, 256> normal;
    std::array<quint8, 256> reflected;
    CrcTables() {
        for (int i = 0; i < 256; ++i) {
            quint8 n = quint8(i), r = quint8(i);
            for (int b = 0; b < 8; ++b) {
                n = quint8((n & 0x80) ? (n << 1) ^ 0x07 : n << 1);
                r = quint8((r & 0x01) ? (r >> 1) ^ 0xE0 : r >> 1);
            }
            normal[i] = n;
            reflected[i] = r;
        }
    }
};
const CrcTables& crcTables() {
    static const CrcTables t;
    return t;
}

constexpr int kClockRates[9] = {10, 25, 50, 100, 200, 500, 1000, 1200, 1500};

constexpr int kErrCrc = 1, kErrSymbol = 2, kErrDisparity = 4, kErrIncomplete = 8;
} // namespace

// Kinds 0-1 belong to 0xBC, 2-4 to 0xDC and 5-6 to 0xFC, so 0xDC with subtype 2 gives 4.
// groupOfKind() in the statistics depends on these ranges.
int ltpiFrameKind(quint8 comma, quint8 subtype) {
    switch (comma) {
    case 0xBC:
        return subtype <= 1 ? subtype : 7;
    case 0xDC:
        return subtype <= 2 ? 2 + subtype : 7;
    case 0xFC:
        return subtype <= 1 ? 5 + subtype : 7;
    default:
        return 7;
    }
}

quint8 ltpiCrcNormal(const quint8* data, int n) {
    const auto& t = crcTables().normal;
    quint8 crc = 0;
    for (int i = 0; i < n; ++i)
        crc = t[crc ^ data[i]];
    return crc;
}

quint8 ltpiCrcReflected(const quint8* data, int n) {
    const auto& t = crcTables().reflected;
    quint8 crc = 0;
    for (int i = 0; i < n; ++i)
        crc = t[crc ^ data[i]];
    return crc;
}

int ltpiClockIndex(double mhz) {
    // Written this way round, the test also rejects NaN.
    if (!(mhz > 0))
        return -1;
    int best = 0;
    double bestRatio = 0;
    for (int i = 0; i < 9; ++i) {
        const double rate = kClockRates[i];
        // Nearness is a ratio, not a difference: 150 MHz is 1.5 from 100 but 1.33 from 200, so it
        // gives index 4.
        const double ratio = std::max(mhz / rate, rate / mhz);
        if (i == 0 || ratio < bestRatio) {
            best = i;
            bestRatio = ratio;
        }
    }
    return best;
}

cPALTPI_FWData::cPALTPI_FWData(PAProtocolInstance* instance, int columnCount) : cPAFWData(instance) {
    setColumnCount(columnCount);
    setProtocolTag(kLTPITriggerId);
    // No word fields: processWord() reads both lanes' halves straight from
    // the word, which saves the base's per-field pass on every word.
    resetDecoder();
}

cPALTPI_FWData::~cPALTPI_FWData() = default;

const cLTPIParam* cPALTPI_FWData::param() const {
    return m_owner ? static_cast<const cLTPIParam*>(m_owner->param) : nullptr;
}

const LTPISettingsBlob* cPALTPI_FWData::currentSettings() const {
    const cLTPIParam* p = param();
    return p ? &p->blob() : nullptr;
}

// Keeps a pointer into the parameter object, not a copy; while it is null, settings() looks the
// blob up on every call.
void cPALTPI_FWData::takeSettings() {
    const cLTPIParam* p = param();
    m_settings = p ? &p->blob() : nullptr;
}

void cPALTPI_FWData::updateTimeoutLimits() {
    for (int L = 0; L < 2; ++L) {
        const quint64 avg =
            m_lanes[L].averageByteTime ? m_lanes[L].averageByteTime : m_lanes[1 - L].averageByteTime;
        // Times are in picoseconds, so 1000000 is the 1 us floor: an average of 10000 gives
        // 640000, raised to 1000000, while 20000 gives 1280000.
        m_timeoutLimit[L] = avg ? std::max<quint64>(64 * avg, 1000000) : 0;
    }
}

void cPALTPI_FWData::resetDecoder() {
    for (LtpiLane& l : m_lanes)
        l = LtpiLane();
    m_linkLatchMode = -1;
    m_normalMatches = m_reflectedMatches = 0;
    m_useReflected.store(false, std::memory_order_relaxed);
    m_crcLocked = false;
    // Waiting records go back for reuse without being written; m_pool still owns them.
    m_free.insert(m_free.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    m_sequence = 0;
    m_rawSamples = 0;
    m_mark[0] = m_mark[1] = false;
    m_markLane = -1;
    m_timeoutLimit[0] = m_timeoutLimit[1] = 0;
    m_clockTime = ~quint64(0);
    m_clockDdr = false;
    m_clockIndex = -1;
    resetTunnels();
}

void cPALTPI_FWData::decodeWords() {
    // The class is final, so each word is a direct call.
    forEachProtocolWord([this] { processWord(); });
}

void cPALTPI_FWData::processWord() {
    const LTPISettingsBlob* settingsNow = settings();
    if (!settingsNow)
        return;
    const LTPISettingsBlob& s = *settingsNow;
    if (s.decodeMode == 1) {
        const quint32 w = m_word;
        // A word holds eight 4-bit samples, the lowest sample number in the top bits. Bit i moves
        // to channel laneChannel[i]: with channels 4-7, sample 0x5 becomes 0x50. The mask of 31
        // keeps the shift inside 32 bits.
        for (int k = 7; k >= 0; --k) {
            const quint32 sample = (w >> (4 * k)) & 0xF;
            quint32 value = 0;
            for (int i = 0; i < 4; ++i)
                if (sample & (1u << i))
                    value |= 1u << (s.laneChannel[i] & 31);
            setLevels(int(value));
            if (m_feedWaveform && m_sampleStore)
                appendSample(m_sampleStore, m_rawSamples, &value, 4);
            ++m_rawSamples;
        }
        return;
    }
    // Each lane has a 16-bit half of the word (lane 1 the upper): valid,
    // symbol error, disparity error, K flag and byte at bits 15, 14, 13, 8
    // and 7-0.
    const quint32 w = m_word;
    const quint32 h1 = w >> 16, h0 = w & 0xFFFF;
    constexpr quint32 kLaneFlags = 0xE100; // valid, both errors, K
    if (!s.triggerEnable) {
        m_mark[0] = m_mark[1] = false;
    } else if (m_triggerMarking) {
        if (s.triggerDataEnable) {
            if (s.triggerPattern[3] & 0x20)
                m_mark[0] = true, m_markLane = 0;
            else
                m_mark[1] = true, m_markLane = 1;
        } else {
            const bool active1 = (h1 & kLaneFlags) != 0;
            const bool active0 = (h0 & kLaneFlags) != 0;
            // With one active lane the mark follows it; with both or neither, the last choice
            // stands. Until there is a choice, each active lane is marked.
            if (active1 != active0)
                m_markLane = active0 ? 0 : 1;
            if (m_markLane == 0)
                m_mark[0] = true;
            else if (m_markLane == 1)
                m_mark[1] = true;
            else
                m_mark[1] |= active1, m_mark[0] |= active0;
        }
    }
    const quint64 t = m_runningTime;
    // Both halves share one time, and records with equal start times keep their queueing order, so
    // lane 1 comes first when both frames finish in this word.
    feedLaneHalf(1, h1, t);
    feedLaneHalf(0, h0, t);
}

inline void cPALTPI_FWData::feedLaneHalf(int L, quint32 half, quint64 t) {
    const quint8 byte = quint8(half);
    const bool sym = (half & 0x4000) != 0;
    const bool disp = (half & 0x2000) != 0;
    // A comma value without the K flag is plain data. With the flag it starts a frame even when
    // the valid bit is clear.
    const bool starts = (half & 0x100) && isComma(byte);
    if (!((half & 0xE000) || starts))
        return;
    LtpiLane& lane = m_lanes[L];
    // A byte inside an open frame, in time: stored in place.
    const quint64 limit = m_timeoutLimit[L];
    // Bytes 1-14 take this path. The sixteenth needs feedLaneByte() to complete the frame, and a
    // late byte needs it to close the frame. A limit of 0 means no byte time is known yet, so no
    // gap counts as late.
    if (!starts && lane.count >= 1 && lane.count < 15 && (limit == 0 || t - lane.lastByteTime <= limit)) {
        lane.frame[lane.count++] = byte;
        lane.lastByteTime = t;
        lane.symbolError |= sym;
        lane.disparityError |= disp;
        lane.anyCodeError |= sym || disp;
        return;
    }
    feedLaneByte(L, byte, starts, sym, disp, t);
}

void cPALTPI_FWData::feedLaneByte(int L, quint8 byte, bool startsFrame, bool sym, bool disp, quint64 t) {
    L &= 1;
    const int other = 1 - L;
    LtpiLane& lane = m_lanes[L];
    // The gap is checked before the byte is used, so a late byte does not join the old frame. The
    // timeout sets the count to 0, and a byte that starts no frame is then dropped below.
    if (lane.count > 0 && lane.lastByteTime != 0 && lane.lastByteTime < t) {
        const quint64 limit = m_timeoutLimit[L];
        if (limit && t - lane.lastByteTime > limit)
            emitIncompleteFrame(L, 0, t);
    }
    if (startsFrame) {
        lane.frame[0] = byte;
        lane.symbolError = sym;
        lane.disparityError = disp;
        lane.anyCodeError = sym || disp;
        lane.startTime = lane.lastByteTime = t;
        lane.count = 1;
        lane.oppositeAdvance = 0;
        return;
    }
    // Drops bytes outside a frame; the upper bound keeps the write inside the 16-byte array.
    if (lane.count < 1 || lane.count > 15)
        return;
    lane.frame[lane.count] = byte;
    lane.lastByteTime = t;
    if (lane.count == 15)
        lane.endTime = t;
    lane.symbolError |= sym;
    lane.disparityError |= disp;
    lane.anyCodeError |= sym || disp;
    if (++lane.count < 16)
        return;
    // oppositeAdvance counts the frames this lane finished while the other lane's frame stayed
    // open. The third one ends that frame as incomplete, even if no further byte arrives there to
    // reveal a timeout.
    LtpiLane& o = m_lanes[other];
    bool giveUp = false;
    if (o.count > 0)
        giveUp = ++o.oppositeAdvance >= 3;
    completeFrame(L);
    lane.count = 0;
    lane.lastByteTime = 0;
    lane.oppositeAdvance = 0;
    if (giveUp)
        emitIncompleteFrame(other, 1, t);
}

void cPALTPI_FWData::completeFrame(int L) {
    L &= 1;
    const LTPISettingsBlob* settingsNow = settings();
    if (!settingsNow)
        return;
    const LTPISettingsBlob& s = *settingsNow;
    LtpiLane& lane = m_lanes[L];
    const quint8* f = lane.frame;
    const bool marked = s.triggerEnable && m_mark[L];

    bool crcOk;
    if (!m_crcLocked) {
        // Byte 15 is the CRC of bytes 1-14, without the comma. Until one order reaches 256
        // matches, both are tried and the leader judges the frame, with ties going to the normal
        // order. Fourteen zero bytes give a CRC of 0 in both orders, so such a frame can raise
        // both counts.
        const bool n = ltpiCrcNormal(f + 1, 14) == f[15];
        const bool r = ltpiCrcReflected(f + 1, 14) == f[15];
        m_normalMatches += n;
        m_reflectedMatches += r;
        const bool reflected = m_normalMatches < m_reflectedMatches;
        m_useReflected.store(reflected, std::memory_order_relaxed);
        crcOk = reflected ? r : n;
        m_crcLocked = m_normalMatches >= 256 || m_reflectedMatches >= 256;
    } else {
        crcOk = (m_useReflected.load(std::memory_order_relaxed) ? ltpiCrcReflected(f + 1, 14)
                                                                : ltpiCrcNormal(f + 1, 14)) == f[15];
    }

    const int kind = ltpiFrameKind(f[0], f[1]);
    if (kind == 1)
        m_linkLatchMode = (f[4] >> 7) & 1;
    // A kind 1 frame sets the latch mode for itself and the frames after it; until one arrives,
    // the setting decides.
    const bool ddr = m_linkLatchMode >= 0 ? m_linkLatchMode == 1 : s.latchMode == 1;

    const quint64 dt = lane.endTime > lane.startTime ? lane.endTime - lane.startTime : 0;
    // First to last byte spans 15 byte times of 10 line bits: 150 clocks, or 75 when both edges
    // carry data. A dt of 6000000 gives 25 MHz, or with DDR 12.5 MHz, which is nearest to 10. The
    // same dt and mode reuse the index.
    if (dt != m_clockTime || ddr != m_clockDdr) {
        const double mhz = dt ? (ddr ? 75.0 : 150.0) * 1e6 / double(dt) : 0.0;
        m_clockIndex = ltpiClockIndex(mhz);
        m_clockTime = dt;
        m_clockDdr = ddr;
    }
    const int clock = m_clockIndex;

    const bool clean = crcOk && !lane.anyCodeError;
    if (clean && dt > 0) {
        // Only clean frames teach the byte time. The first sets it, and later ones between half
        // and double of it count for a quarter: 400000 followed by 440000 gives 410000. Values
        // outside that range leave the average and the timeout as they were.
        const quint64 h = dt / 15;
        quint64& avg = lane.averageByteTime;
        if (h > 0) {
            const quint64 before = avg;
            if (avg == 0)
                avg = h;
            else if (avg / 2 <= h && h <= 2 * avg)
                avg = (h + 3 * avg) >> 2;
            if (avg != before)
                updateTimeoutLimits();
        }
    }

    if (s.frameRecordsEnable) {
        // A reused record keeps old values in the fields queueRecord() does not reset, so they are
        // all set here. This must be done before flushPending(), which can write the record and
        // release it for reuse.
        LtpiPendingRecord& q = queueRecord(lane.startTime);
        PARecordCells& c = q.record.cells;
        c.setInt(0, L);
        c.setInt(1, (f[0] << 8) | 5);
        c.setInt(2, (f[1] << 16) | (f[0] << 8) | 7);
        quint8 raw[22];
        raw[0] = 0x03;
        std::memcpy(raw + 1, f, 4);
        raw[5] = 0x01;
        std::memcpy(raw + 6, f, 16);
        c.setBytes(3, raw, 22);
        c.setInt(4, crcOk ? 2 : 3);
        quint8 info[20];
        info[0] = 0xA1;
        info[1] = quint8(kind);
        // Shifted by one, so an unknown clock (-1) is stored as 0.
        info[2] = quint8(clock + 1);
        info[3] = quint8((ddr ? 1 : 0) | (lane.anyCodeError ? 2 : 0));
        std::memcpy(info + 4, f, 16);
        c.setBytes(5, info, 20);
        q.record.kind = clean ? quint8(f[0] == 0xBC ? 2 : f[0] == 0xDC ? 3 : f[0] == 0xFC ? 4 : 0) : 0;
        if (marked)
            q.record.kind |= 0x80;
        q.marked = marked;
        q.lane = L;
        q.frameKind = kind;
        q.statKey = (f[1] << 16) | (f[0] << 8) | 7;
        q.errorMask = (crcOk ? 0 : kErrCrc) | (lane.symbolError ? kErrSymbol : 0) |
                      (lane.disparityError ? kErrDisparity : 0);
        flushPending(false);
    }
    if (marked)
        m_mark[L] = false;
    // Kind 5 is 0xFC with subtype 0. Frames with errors are kept out, so damaged bytes do not
    // reach the tunnel decoders.
    if (s.tunnelDisplayMode && kind == 5 && clean)
        decodeTunnels(L, f, lane.startTime);
}

void cPALTPI_FWData::emitIncompleteFrame(int L, int reason, quint64 t) {
    L &= 1;
    LtpiLane& lane = m_lanes[L];
    if (lane.count <= 0)
        return;
    const LTPISettingsBlob* s = settings();
    const bool marked = s && s->triggerEnable && m_mark[L];
    if (s && s->frameRecordsEnable) {
        const int n = std::min(lane.count, 15);
        const quint8* f = lane.frame;
        LtpiPendingRecord& q = queueRecord(t);
        PARecordCells& c = q.record.cells;
        c.setInt(0, L);
        c.setInt(1, 6);
        // With only the comma received, f[1] is not a byte of this frame, so a fixed code stands
        // in for the pair.
        c.setInt(2, n < 2 ? 9 : (f[1] << 16) | (f[0] << 8) | 0x1000007);
        // Fifteen bytes take 30 digits and 14 spaces, 44 of the 48 characters. No terminator is
        // written, so the length is passed along.
        char text[16 * 3];
        static const char hexDigits[] = "0123456789ABCDEF";
        int k = 0;
        for (int i = 0; i < n; ++i) {
            if (i)
                text[k++] = ' ';
            text[k++] = hexDigits[f[i] >> 4];
            text[k++] = hexDigits[f[i] & 15];
        }
        c.setLatin1(3, text, k);
        c.setInt(4, 4);
        const quint8 info[3] = {0xA2, quint8(n), quint8(reason)};
        c.setBytes(5, info, 3);
        q.record.kind = marked ? 0x80 : 0;
        q.marked = marked;
        q.lane = L;
        q.frameKind = 7;
        q.statKey = n < 2 ? 8 : (f[1] << 16) | (f[0] << 8) | 7;
        q.errorMask = kErrIncomplete;
        flushPending(false);
    }
    if (marked)
        m_mark[L] = false;
    lane.count = 0;
    lane.endTime = 0;
    lane.lastByteTime = 0;
    lane.oppositeAdvance = 0;
}

LtpiPendingRecord& cPALTPI_FWData::queueRecord(quint64 timestamp) {
    LtpiPendingRecord* r;
    if (Q_LIKELY(!m_free.empty())) {
        r = m_free.back();
        m_free.pop_back();
        r->record.cells.clear();
    } else {
        m_pool.emplace_back(new LtpiPendingRecord);
        r = m_pool.back().get();
        // Both lists get room for every pooled record, so moving records between them needs no
        // allocation.
        m_pending.reserve(m_pool.size());
        m_free.reserve(m_pool.size());
    }
    r->record.timestamp = timestamp;
    r->sequence = m_sequence++;
    r->tunnelChannel = -1;
    // Sequences only grow, so the new record goes behind every equal time.
    auto at = std::upper_bound(m_pending.begin(), m_pending.end(), timestamp,
                               [](quint64 t, const LtpiPendingRecord* e) { return t < e->record.timestamp; });
    m_pending.insert(at, r);
    return *r;
}

quint64 cPALTPI_FWData::heldFrom() const {
    // Stays at the largest value when nothing is open, which holds no row back.
    quint64 held = ~quint64(0);
    for (const auto& lanes : m_uart)
        for (const LtpiUartLine& line : lanes)
            if (!line.burst.isEmpty())
                held = std::min(held, line.burstStart);
    for (const LtpiI2cChannel& c : m_i2c)
        if (c.open)
            held = std::min(held, c.startTime);
    return held;
}

void cPALTPI_FWData::flushPending(bool final) {
    // With 40 records waiting, the oldest 10 may leave; in a one-table report with a burst begun
    // between the fourth and fifth, only 4 do. The final flush ignores both limits.
    int n = int(m_pending.size()) - (final ? 0 : kWindow);
    if (n > 0 && !final && secondaryRecordList() == recordList()) {
        // A burst or transaction is written when it ends, under the time it
        // began: the rows after that time wait for it.
        const quint64 held = heldFrom();
        const auto firstHeld =
            std::lower_bound(m_pending.begin(), m_pending.begin() + n, held,
                             [](const LtpiPendingRecord* e, quint64 t) { return e->record.timestamp < t; });
        n = int(firstHeld - m_pending.begin());
    }
    if (n <= 0)
        return;
    auto* stat = m_owner ? static_cast<cLTPIStat*>(m_owner->stat) : nullptr;
    for (int i = 0; i < n; ++i) {
        LtpiPendingRecord* r = m_pending[size_t(i)];
        if (r->tunnelChannel >= 0) {
            appendTunnelRecord(r->record, r->tunnelChannel, r->tunnelEvent, r->errorMask != 0);
            m_free.push_back(r);
            continue;
        }
        // Read before the append, so the mark and the statistics get the same row number for this
        // record.
        const quint64 row = mainRecordCount();
        if (r->marked)
            addMarkedRecord(int(row));
        appendMainRecord(r->record);
        if (stat)
            stat->countFrame(r->lane, r->frameKind, r->statKey, row, r->errorMask);
        m_free.push_back(r);
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + n);
    if (stat)
        stat->statRecordNumber = int(mainRecordCount());
}

void cPALTPI_FWData::finishCapture() {
    runWordHook();
    // Open transactions and bursts end before the final flush, because the rows they write may
    // have to be sorted into the queue.
    for (int c = 0; c < kLtpiI2cChannels; ++c)
        if (m_i2c[c].open) {
            emitI2cTransaction(c, 2);
            m_i2c[c].open = false;
        }
    flushUarts();
    // One table: the rows the end wrote take their places among the rows
    // still waiting.
    flushPending(true);
    if (m_owner && m_owner->stat) {
        m_owner->stat->statRecordNumber = int(mainRecordCount());
        m_owner->stat->finishCapture();
        if (m_owner->stat2)
            m_owner->stat2->finishCapture();
    }
}

void ltpiBeginCapture(cPALTPI_FWData* decoder, int bytes, bool includeWaveform) {
    if (!decoder)
        return;
    if (includeWaveform)
        decoder->setAuxBuffer(&decoder->m_extraValues[0], 32, &decoder->m_extraValues[1]);
    else
        decoder->setAuxBuffer(nullptr, 0, nullptr);
    decoder->beginCapture(bytes, includeWaveform);
    if (PAProtocolInstance* instance = decoder->owner()) {
        if (instance->stat)
            instance->stat->statRecordNumber = int(decoder->mainRecordCount());
        if (instance->stat2)
            instance->stat2->statRecordNumber = int(decoder->secondaryRecordCount());
    }
    // The reset leaves the settings pointer and the marking flag alone, so both are renewed after
    // it for this capture.
    decoder->resetDecoder();
    decoder->takeSettings();
    const cLTPIParam* p = decoder->param();
    // Raw lane samples are stored by sample number; the base's per-word
    // sample at the running time would interleave with them.
    if (p && p->blob().decodeMode == 1)
        decoder->m_wordHook = nullptr;
    // Nothing else arms the marking: a capture with a trigger marks the
    // records its trigger condition picks.
    decoder->m_triggerMarking = p && p->blob().triggerEnable != 0;
}
