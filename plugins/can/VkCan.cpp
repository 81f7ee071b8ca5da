#include "plugins/can/VkCan.h"
#include "plugins/framework/PluginInterface.h"
#include "plugins/framework/PluginUtil.h"
#include "plugins/framework/paSampleCursor.h"

#include <cstdio>
#include <cstring>

namespace can {

namespace {

const char* const kShortNames[32] = {
    "",    "",      "BS",     "SOF",        "BaseID",      "ExtID",   "SRR",      "IDE",
    "RTR", "R0",    "R1",     "DLC",        "DAT",         "DAT",     "CRC",      "E_R0",
    "BRS", "ESI",   "SC",     "CRC17",      "CRC21",       "Del",     "ACK",      "Del",
    "EOF", "EOF_F", "BS Err", "Active Err", "Passive Err", "Err Del", "Overload", "Overload Del"};

const int kFdLengths[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};

uint32_t settingWord(const DecodeDataSetting* context, int index) {
    return uint32_t(context->settingWords[index]);
}

} // namespace

bool codeHasValue(uint32_t code) {
    switch (code) {
    case kUnknown:
    case kIdle:
    case kStuffBit:
    case kSof:
    case kEofFinish:
    case kBitStuffing:
        return false;
    default:
        return code < 32;
    }
}

const char* shortName(uint32_t code) {
    return code < 32 ? kShortNames[code] : "";
}

uint32_t crcOfBits(const uint8_t* bits, size_t count, int length, uint32_t init) {
    const uint32_t poly = length == 15 ? 0xC599u : length == 17 ? 0x3685Bu : 0x302899u;
    uint32_t r = init;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t top = (r >> (length - 1)) & 1u;
        r = top != (bits[i] & 1u) ? (r << 1) ^ poly : r << 1;
    }
    return r & ((1u << length) - 1u);
}

int64_t bitRateFromSetting(int64_t kbit) {
    if (kbit < 5)
        return 5000;
    if (kbit > 5000)
        return 5000000;
    return kbit * 1000;
}

int64_t dataRateFromSettings(uint32_t optionWord, uint32_t rangeWord) {
    int64_t rate;
    if (rangeWord & (1u << 12))
        rate = (int64_t((optionWord >> 9) & 0x3F) + 1) * 250;
    else
        rate = (int64_t((optionWord >> 10) & 0x1F) + 1) * 500;
    if (rate < 250)
        rate = 250;
    if (rate > 10000)
        rate = 10000;
    return rate;
}

int samplePointFromSetting(uint32_t word) {
    const int sp = int(word & 0xFF);
    return sp >= 70 && sp <= 80 ? sp : 80;
}

void writeDefaults(DecodeDataSetting* context) {
    // CAN_L-free single line (CAN_H), 500 kbit/s, data rate 2 Mbit/s, 80 % sample point.
    context->settingsFlags = uint16_t((1u << 1) | (1u << 5) | (3u << 10));
    context->settingWords[0] = int32_t(500u << 16);
    context->settingWords[1] = 0;
    context->settingWords[2] = 0;
    context->settingWords[3] = 80 | (16 << 8);
}

void migrateSettings(DecodeDataSetting* context) {
    const uint32_t old = context->settingsFlags;
    if (old & (1u << 5))
        return;
    uint32_t flags = 0x29u | ((old & (1u << 2)) ? 0x10u : 0u);
    flags |= (old & (1u << 4)) ? 1u << 1 : 2u << 1;
    context->settingsFlags = uint16_t(flags);
    uint32_t low = 0, high = 0;
    for (int i = 0; i < 8; ++i)
        low |= uint32_t(i) << (4 * i);
    for (int i = 8; i < 13; ++i)
        high |= uint32_t(i) << (4 * (i - 8));
    high |= 14u << 20;
    context->settingWords[1] = int32_t(low);
    context->settingWords[2] = int32_t(high);
}

int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size) {
    static const char* const modeRoles[4][2] = {{"CAN_H", "CAN_L"}, {"CAN_H", ""}, {"CAN_L", ""}, {"Tx", ""}};
    if (!context)
        return 0;
    const int mode = int((context->settingsFlags >> 1) & 3);
    return vqplugin::channelNameText(context, role, modeRoles[mode], mode == 0 ? 2 : 1, text, size);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    text[0] = 0;
    const uint32_t c = uint32_t(code);
    const uint32_t value = uint32_t(code >> 32);
    if (c >= 32)
        return 0;
    if (codeHasValue(c))
        snprintf(text, size_t(size), "%s %X", shortName(c), value);
    else
        snprintf(text, size_t(size), "%s", shortName(c));
    (void)context;
    return 1;
}

} // namespace can

using namespace can;

// ---- cCANSignal ----

cCANSignal::cCANSignal(int mode, const int32_t* lineLevel, const int64_t* edgePosition)
    : m_mode(mode), m_level(lineLevel), m_edge(edgePosition) {}

void cCANSignal::start(int startLevel, int64_t rangeStart) {
    m_segmentLevel = startLevel;
    m_start = rangeStart;
}

int cCANSignal::next() {
    const int level = m_segmentLevel;
    m_closedStart = m_start;
    m_closedLength = *m_edge - m_start;
    m_start = *m_edge;
    m_segmentLevel = *m_level;
    // CAN_H (and the differential source) is high when dominant.
    return (m_mode == 0 || m_mode == 1) ? !level : level;
}

// ---- VkCan ----

void VkCan::decode(DecodeDataSetting* context) {
    if (!decodeRun(context))
        addItem(0, 0);
}

bool VkCan::decodeRun(DecodeDataSetting* context) {
    m_context = context;
    migrateSettings(context);
    const uint32_t options = context->settingsFlags;
    const uint32_t rangeWord = settingWord(context, 0);
    int64_t start = 0, end = 0;
    const bool haveRange = decodeRange(context, &start, &end);

    m_samplePoint = samplePointFromSetting(settingWord(context, 3));
    m_mode = int((options >> 1) & 3);
    m_tx = m_mode == 3;
    // The differential oscilloscope source needs analog channels, which this
    // host does not serve to decoders: the source cannot be opened.
    if (m_mode == 0)
        return false;
    const int channel = context->roleChannels[0];
    if (channel < 0 || channel >= 128)
        return false;
    m_fdEnabled = (options & (1u << 7)) != 0;

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    cursor.addChannel(channel);

    const int64_t rate = context->sampleRate;
    int64_t kbit;
    if ((options & (1u << 3)) && !m_fdEnabled) {
        const int64_t estimate = int64_t(estimateBitPeriod(&cursor, channel, 5000000));
        if (estimate <= 0)
            return false;
        kbit = (rate / estimate) / 1000;
    } else {
        kbit = int64_t((rangeWord >> 16) & 0xFFF);
    }
    const int64_t bitRate = bitRateFromSetting(kbit);
    m_nominalT = rate > 0 ? rate / bitRate : 0;
    m_T = m_nominalT;
    context->reserved252 = ((options & (1u << 4)) && !m_fdEnabled) ? int32_t(m_nominalT) : 0;
    const int64_t dataRate = dataRateFromSettings(options, rangeWord);
    m_dataT = rate > 0 ? rate / (dataRate * 1000) : 0;
    m_iso = (options & (1u << 8)) == 0;

    // A bit time of 0 is a settings error: nothing to decode.
    if (m_nominalT == 0 || (m_fdEnabled && m_dataT == 0) || !haveRange)
        return true;
    runEdgeLoop(&cursor, start, end);
    return true;
}

void VkCan::runEdgeLoop(paSampleCursor* cursor, int64_t start, int64_t end) {
    const int channel = m_context->roleChannels[0];
    const int byte = channel >> 3, shift = channel & 7;
    uint8_t state[16];
    if (!cursor->seek(start, state))
        return;
    int32_t lineLevel = (state[byte] >> shift) & 1;
    int64_t edge = start;
    cCANSignal signal(m_mode, &lineLevel, &edge);
    signal.start(lineLevel, start);

    m_kind = 5;
    m_state = kIdle;
    m_afterError = false;
    m_consumed = 0;
    resetFrame();

    paProgress progress(m_context, start, end, 0);
    enum { kBatch = 256 };
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    bool stop = false;
    while (!stop) {
        const int got = cursor->nextChanges(positions, states, kBatch);
        if (got <= 0)
            break;
        for (int i = 0; i < got; ++i) {
            if (!progress.update(positions[i]) || m_consumed > 5) {
                stop = true;
                break;
            }
            edge = positions[i];
            lineLevel = (states[i][byte] >> shift) & 1;
            const int m = signal.next();
            const int64_t P = signal.segmentStart();
            const int64_t len = signal.segmentLength();
            int64_t n = len / m_T;
            if (double(m_T) / 3.0 + double(len % m_T) > double(m_T))
                ++n;
            if (n > 0xFFFFFFFFll)
                n = 0xFFFFFFFFll;
            if (n == 0)
                continue; // a pulse shorter than a bit
            if (m_inFrame) {
                if (checkErrorFlag(m, n, P)) {
                    ++m_consumed;
                    continue;
                }
            } else if (checkOverload(m, n, P)) {
                flushPending();
                ++m_consumed;
                continue;
            }
            processRun(m, n, P, edge, false);
            m_consumed = 0;
        }
    }

    if (!stop && m_state >= kCrc15 && m_state <= kEofFinish) {
        // The range ends inside the frame's tail: count the last run to the end.
        edge = end;
        const int m = signal.next();
        const int64_t P = signal.segmentStart();
        int64_t n = (end - P) / m_T;
        if ((end - P) % m_T * 2 >= m_T)
            ++n;
        if (n > 0)
            processRun(m, n, P, end, true);
    }
    if (m_codePending && m_inFrame)
        pushCode(m_expectedPos, m_fieldCode);
    flushPending();
    if (!stop && m_state == kOverload) {
        edge = end;
        const int m = signal.next();
        const int64_t P = signal.segmentStart();
        if (checkOverload(m, signal.segmentLength() / m_T, P)) {
            flushPending();
            addItem(P + 8 * m_T, kIdle);
        }
    }
}

void VkCan::processRun(int m, int64_t n, int64_t P, int64_t runEnd, bool tail) {
    int64_t left = n, pos = P;
    while (left > 0) {
        if (m_inFrame && m_state >= kSof && m_state <= kEof) {
            frameBits(m, left, pos, runEnd, tail);
            continue;
        }
        switch (m_state) {
        case kUnknown:
            handleState0(m, left, pos);
            return;
        case kEofFinish: {
            const uint32_t status = m_eofIndex >= 0 ? m_pending[size_t(m_eofIndex)].word : 0;
            if (status & 1u) {
                lastCodeTo(kUnknown);
                flushPending();
                m_state = kUnknown;
                handleState0(m, left, pos);
            } else if (m) {
                lastCodeTo(kIdle);
                flushPending();
                resetFrame();
                m_state = kIdle;
            } else {
                m_pending.pop_back(); // a dominant bit after EOF is no new SOF
                flushPending();
                resetFrame();
                m_state = kIdle;
                if (checkOverload(m, left, pos))
                    m_state = kOverloadDel;
            }
            return;
        }
        case kOverload:
            m_state = checkOverload(m, left, pos) ? kOverloadDel : kIdle;
            return;
        case kOverloadDel:
            if (m) {
                pushCode(pos, kOverloadDel);
                flushPending();
            }
            m_state = kIdle;
            return;
        default: // Idle and the error states
            handleIdle(m, left, pos, runEnd);
            if (!m_inFrame)
                return;
            --left; // the SOF bit
            pos += m_T;
            break;
        }
    }
}

bool VkCan::dynamicStuffField() const {
    if (m_state >= kSof && m_state <= kCrc15)
        return !(m_state == kCrc15 && m_fdFrame);
    if (m_state >= kEdlR0 && m_state <= kEsi)
        return true;
    // A stuff bit may follow the last CRC bit of a classic frame.
    return m_state == kCrcDel && !m_fdFrame && m_codePending;
}

bool VkCan::fixedStuffField() const {
    return m_fdFrame && m_state >= kStuffCount && m_state <= kCrc21;
}

void VkCan::frameBits(int m, int64_t& left, int64_t& pos, int64_t runEnd, bool tail) {
    while (left > 0 && m_inFrame && m_state >= kSof && m_state <= kEof) {
        const int64_t bitPos = pos;
        --left;
        pos += m_T;
        bool stuffBit = false;
        if (fixedStuffField()) {
            if (m_fixedCount < 0 || m_fixedCount == 4) {
                if (m_fixedCount == 4 && m == m_prev) {
                    if (tail) {
                        left = 0;
                        return;
                    }
                    ++left;
                    pos = bitPos;
                    stuffError(bitPos);
                    return;
                }
                m_fixedCount = 0;
                stuffBit = true;
            } else {
                ++m_fixedCount;
            }
            m_prev = m;
        } else if (dynamicStuffField()) {
            if (m_same == 5) {
                if (m == m_prev) {
                    if (tail) {
                        left = 0;
                        return;
                    }
                    ++left;
                    pos = bitPos;
                    stuffError(bitPos);
                    return;
                }
                stuffBit = true;
                if (m_stuffedBits.size() < 4096)
                    m_stuffedBits.push_back(uint8_t(m));
                m_same = 1;
            } else if (m == m_prev) {
                ++m_same;
            } else {
                m_same = 1;
            }
            m_prev = m;
        }
        if (stuffBit) {
            // A stuff bit where a field begins: the field starts one bit later.
            if (m_codePending) {
                pushCode(bitPos, kStuffBit);
                m_expectedPos = pos;
            }
            continue;
        }
        feedFieldBit(m, bitPos, left, pos, runEnd);
    }
}

void VkCan::beginField(uint32_t code, int width) {
    m_fieldCode = code;
    m_fieldWidth = width;
    m_fieldBits = 0;
    m_fieldValue = 0;
    m_codePending = true;
    m_state = code;
}

void VkCan::feedFieldBit(int b, int64_t bitPos, int64_t& left, int64_t& nextPos, int64_t runEnd) {
    if (m_codePending) {
        if (m_fieldCode == kSrr)
            m_srrIndex = int(m_pending.size());
        pushCode(bitPos, m_fieldCode);
        m_codePending = false;
    }
    const uint32_t s = m_fieldCode;
    const bool crcBit = (s >= kBaseId && s <= kDataNext) || (s >= kEdlR0 && s <= kStuffCount);
    if (crcBit && m_stuffedBits.size() < 4096) {
        m_stuffedBits.push_back(uint8_t(b));
        if (s != kStuffCount)
            m_bits.push_back(uint8_t(b));
    }
    m_fieldValue = (m_fieldValue << 1) | uint32_t(b & 1);
    if (++m_fieldBits < m_fieldWidth)
        return;
    m_expectedPos = nextPos;
    const uint32_t v = m_fieldValue;
    const bool remote = m_kind == 2 || m_kind == 3;
    switch (s) {
    case kBaseId:
        pushValue(v);
        beginField(kSrr, 1);
        break;
    case kSrr:
        pushValue(v);
        m_res = v; // the SRR flag until IDE tells whether it was RTR
        beginField(kIde, 1);
        break;
    case kIde:
        pushValue(v);
        if (!v) {
            if (m_srrIndex >= 0)
                m_pending[size_t(m_srrIndex)].word = kRtr;
            m_kind = m_res ? 2 : 0;
            beginField(kR0, 1);
        } else {
            m_kind = 1;
            beginField(kExtendedId, 18);
        }
        break;
    case kExtendedId:
        pushValue(v);
        beginField(kRtr, 1);
        break;
    case kRtr:
        pushValue(v);
        if (v)
            m_kind = 3;
        beginField(kR1, 1);
        break;
    case kR1:
    case kR0:
        pushValue(v);
        // The FDF bit counts only when FD decoding is on: a classic frame may
        // send its reserved bits recessive.
        if (m_fdEnabled)
            m_fdFrame = v != 0;
        if (m_fdFrame && !remote)
            beginField(kEdlR0, 1);
        else if (s == kR1)
            beginField(kR0, 1);
        else
            beginField(kDlc, 4);
        break;
    case kEdlR0:
        pushValue(v);
        m_res = v;
        beginField(kBrs, 1);
        break;
    case kBrs: {
        pushValue(v);
        m_brs = v != 0;
        // A dominant BRS keeps the nominal bit time: the run goes on as it is.
        if (!m_brs) {
            beginField(kEsi, 1);
            break;
        }
        // The data phase begins at the sample point of the BRS bit.
        const int64_t sw = bitPos + int64_t(m_samplePoint / 100.0 * double(m_nominalT));
        int64_t bits = 0, p = runEnd;
        if (sw <= runEnd) {
            p = sw;
            bits = (runEnd - sw) / (m_brs ? m_dataT : m_nominalT);
            if (bits > 8) {
                resetFrame();
                m_state = kUnknown;
                left = 0;
                return;
            }
            if (bits == 0)
                p = runEnd;
        }
        beginField(kEsi, 1);
        pushCode(p, kEsi);
        m_codePending = false;
        if (m_brs)
            m_T = m_dataT;
        left = bits;
        nextPos = p;
        break;
    }
    case kEsi:
        pushValue(v);
        beginField(kDlc, 4);
        break;
    case kDlc: {
        uint32_t shown = v;
        if (m_fdFrame) {
            m_length = kFdLengths[v & 15];
            shown = uint32_t(m_length);
        } else if (remote) {
            m_length = 0;
        } else {
            m_length = v > 8 ? 8 : int(v);
            shown = uint32_t(m_length);
        }
        pushValue(shown);
        m_byteIndex = 0;
        if (remote)
            beginField(kCrc15, 15);
        else if (m_length == 0)
            beginField(afterData(), 0);
        else
            beginField(kData, 8);
        break;
    }
    case kData:
    case kDataNext:
        pushValue(v);
        if (++m_byteIndex < m_length)
            beginField(kDataNext, 8);
        else
            beginField(afterData(), 0);
        break;
    case kStuffCount:
        pushValue(v);
        beginField(m_length <= 16 ? kCrc17 : kCrc21, 0);
        break;
    case kCrc15:
    case kCrc17:
    case kCrc21:
        m_crcReceived = v;
        m_crcKindLength = s == kCrc15 ? 15 : s == kCrc17 ? 17 : 21;
        m_crcValueIndex = int(m_pending.size());
        pushValue(v);
        beginField(kCrcDel, 1);
        break;
    case kCrcDel: {
        if (m_crcValueIndex >= 0) {
            const uint32_t kindBits = m_crcKindLength == 15 ? 0u : m_crcKindLength == 17 ? 1u : 2u;
            uint32_t& w = m_pending[size_t(m_crcValueIndex)].word;
            w = (w & 0x1FFFFFu) | (kindBits << 29) | (checkCrc() ? 0u : 0x80000000u);
        }
        pushValue(v);
        m_crcDelim = v != 0;
        beginField(kAck, 1);
        if (m_fdFrame && m_brs && m_T != m_nominalT) {
            // Back to the nominal bit time: what is left of the run counts in nominal bits.
            const int64_t k = (left + 1) * m_T / m_nominalT;
            m_T = m_nominalT;
            if (k == 0) {
                pushCode(runEnd, kAck);
                m_codePending = false;
                left = 0;
            } else {
                left = k - 1;
                nextPos = bitPos + m_T;
            }
        }
        break;
    }
    case kAck: {
        const bool flagged = m_tx ? v == 0 : v != 0;
        pushValue(v | (flagged ? 0x80000000u : 0u));
        beginField(kAckDel, 1);
        break;
    }
    case kAckDel:
        pushValue(v);
        m_ackDelim = v != 0;
        beginField(kEof, 7);
        break;
    case kEof: {
        const uint32_t status = (m_crcDelim ? 0u : 4u) | (m_ackDelim ? 0u : 2u) | (v == 0x7F ? 0u : 1u);
        m_eofIndex = int(m_pending.size());
        pushValue(status);
        pushCode(nextPos, kEofFinish);
        m_codePending = false;
        m_state = kEofFinish;
        break;
    }
    default:
        break;
    }
    // Fields of width 0 are set up by their predecessor: give them their width.
    if (m_codePending && m_fieldWidth == 0) {
        switch (m_fieldCode) {
        case kCrc15:
            m_fieldWidth = 15;
            break;
        case kStuffCount:
            m_fieldWidth = 4;
            break;
        case kCrc17:
            m_fieldWidth = 17;
            break;
        case kCrc21:
            m_fieldWidth = 21;
            break;
        default:
            break;
        }
    }
}

uint32_t VkCan::afterData() const {
    if (!m_fdFrame)
        return kCrc15;
    if (m_iso)
        return kStuffCount;
    return m_length <= 16 ? kCrc17 : kCrc21;
}

bool VkCan::checkCrc() const {
    if (m_crcKindLength == 15)
        return crcOfBits(m_bits.data(), m_bits.size(), 15, 0) == m_crcReceived;
    const int L = int(m_crcKindLength);
    const uint32_t init = m_iso ? 1u << (L - 1) : 0u;
    return crcOfBits(m_stuffedBits.data(), m_stuffedBits.size(), L, init) == m_crcReceived;
}

void VkCan::stuffError(int64_t P) {
    const int64_t last = flushPending();
    addItem(P, kUnknown);
    addItem(P, last != 0 ? kErrPassive : kErrActive);
    resetFrame();
    m_state = kUnknown;
}

void VkCan::handleState0(int m, int64_t k, int64_t P) {
    resetFrame();
    if (!m) {
        // Dominant bits while the bus is in an unknown state: nothing new to say.
        if (m_state != kUnknown) {
            addItem(P, kUnknown);
            m_state = kUnknown;
        }
        return;
    }
    if (k >= 8) {
        if (codes.count() == 0 || codes.last() != kIdle)
            addItem(P, kIdle);
        m_state = kIdle;
        return;
    }
    if (m_state != kUnknown)
        addItem(P, kUnknown);
    m_state = kUnknown;
}

void VkCan::handleIdle(int m, int64_t k, int64_t P, int64_t) {
    resetFrame();
    m_state = kIdle;
    if (m || k > 5)
        return;
    // SOF: the frame begins with this dominant bit.
    m_bits.assign(1, 0);
    m_stuffedBits.assign(1, 0);
    m_fdFrame = m_brs = m_res = false;
    m_crcDelim = m_ackDelim = true;
    m_srrIndex = m_crcValueIndex = m_eofIndex = -1;
    m_length = m_byteIndex = 0;
    m_crcReceived = 0;
    m_prev = 0;
    m_same = 1;
    m_fixedCount = -1;
    m_inFrame = true;
    m_kind = 0;
    pushCode(P, kSof);
    beginField(kBaseId, 11);
    m_expectedPos = P + m_T;
}

bool VkCan::checkErrorFlag(int m, int64_t k, int64_t P) {
    if (k < 6)
        return false;
    const uint32_t s = m_state;
    if (s < kAckDel && s != kCrc15 && s != kCrc17 && s != kCrc21 && s != kCrcDel)
        m_state = m ? kErrPassive : kErrActive;
    else if (s == kErrActive) {
        m_state = kErrDel;
        m_afterError = true;
        resetFrame();
    } else if (s == kErrPassive)
        m_state = kErrActive;
    else if (s != kErrDel)
        return false;
    // A field cut off before its value: call it Unknown, with a value 0.
    if (m_pending.size() >= 2) {
        size_t lastCode = m_pending.size();
        for (size_t i = m_pending.size(); i-- > 0;)
            if (!m_pending[i].value) {
                lastCode = i;
                break;
            }
        if (lastCode < m_pending.size() && lastCode + 1 == m_pending.size() &&
            codeHasValue(m_pending[lastCode].word)) {
            m_pending[lastCode].word = kUnknown;
            m_pending.push_back({m_pending[lastCode].pos, 0, true});
        }
    }
    flushPending();
    addItem(P, uint32_t(m_state));
    addItem(P, 0);
    if (m_afterError || m_state == kErrPassive) {
        addItem(P + 8 * m_T, kIdle);
        m_state = kIdle;
        m_afterError = false;
        resetFrame(); // the frame is over: a long idle run is no further flag
    } else {
        m_codePending = false;
    }
    return true;
}

bool VkCan::checkOverload(int m, int64_t k, int64_t P) {
    if (m_state == kIdle && !m && k >= 6) {
        pushCode(P, kOverload);
        pushValue(0);
        m_state = kOverload;
        return true;
    }
    if ((m_state == kOverload || m_state == kOverloadDel) && m && k >= 8) {
        pushCode(P, kOverloadDel);
        pushValue(0);
        m_state = kIdle;
        return true;
    }
    return false;
}

void VkCan::resetFrame() {
    m_inFrame = false;
    m_bits.clear();
    m_stuffedBits.clear();
    m_pending.clear();
    m_T = m_nominalT;
    m_codePending = false;
    m_fieldCode = 0;
    m_fieldWidth = m_fieldBits = 0;
}

int64_t VkCan::flushPending() {
    int64_t last = -1;
    for (const Pending& p : m_pending) {
        addItem(p.pos, p.word);
        last = p.word;
    }
    m_pending.clear();
    return last;
}

void VkCan::pushCode(int64_t pos, uint32_t code) {
    m_pending.push_back({pos, code, false});
}

void VkCan::pushValue(uint32_t value) {
    const int64_t pos = m_pending.empty() ? 0 : m_pending.back().pos;
    m_pending.push_back({pos, value, true});
}

void VkCan::lastCodeTo(uint32_t code) {
    if (!m_pending.empty())
        m_pending.back().word = code;
}
