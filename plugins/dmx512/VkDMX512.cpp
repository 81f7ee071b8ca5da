#include "plugins/dmx512/VkDMX512.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

namespace dmx512 {

namespace {
uint32_t g_widths[kColumns + 1] = {};
const uint32_t kWidths[kColumns] = {80, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 200};
const char* const kColumnNames[kColumns] = {"State", "D0",  "D1",  "D2",  "D3",  "D4",
                                            "D5",    "D6",  "D7",  "D8",  "D9",  "D10",
                                            "D11",   "D12", "D13", "D14", "D15", "Information"};
constexpr uint32_t kTextColour = 0x3333E1u;
constexpr int kBreakBits = 22;
constexpr int kSlotBits = 10; // a space this long reaches the stop bits
constexpr int kLastStopBit = 10;
constexpr int kWindowPairs = 15;
constexpr int kEmptyPair = 14;
// Changes a false slot's history holds at most; a longer slot is read again.
constexpr size_t kKeptChanges = 1u << 16;
constexpr int kInformation = kColumns - 1;
} // namespace

const char* settingsErrorText() {
    return "Settings error: no bit time (baud rate above the sample rate, or sample rate 0)";
}

namespace {

constexpr vqplugin::Setting kDmxSettingRows[] = {
    vqplugin::asChannelList(vqplugin::channelSetting("dataChannel", "Data", 0, 0)),
    // The defaults show "Auto Detect", yet the decode keeps the fixed rate.
    vqplugin::checkSetting("autoDetect", "Auto Detect", vqplugin::wordBits(kWordDialog, 4, 1), true),
    // Typed in the dialog's own edit: 0 while detected.
    vqplugin::fixedSetting(vqplugin::wordBits(kWordBaud), kDefaultBaud),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1, vqplugin::kWrittenByDefaults),
};
static_assert(kDmxSettingRows[kRowAutoDetect].bits.shift == 4 &&
                  kDmxSettingRows[kRowBaud].bits.index == kWordBaud,
              "the rows the dialog's hook finds");
static_assert(kAutoDetectShown == 1 << 4, "the box's bit");

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"DMX512 Settings",
                                                 kDmxSettingRows,
                                                 int(std::size(kDmxSettingRows)),
                                                 0,
                                                 1,
                                                 1u << kWordRange | 1u << kWordDialog | 1u << kWordBaud,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {12, 5, 4, 11},
                                                 "Channel"};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

int32_t dataConv(DecodeDataSetting* c, uint64_t codeOrList, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, codeOrList, text, size, &code))
        return 0;
    if (code & kIdle) {
        snprintf(text, size_t(size), "Idle");
        c->colourValid = 0;
        return 0;
    }
    if (code & kSlot) {
        const uint32_t v = code & 0xFFu;
        char value[64];
        vqplugin::formatValue(c->displayFlags, v, c->displayRadix, 8, value, sizeof value,
                              vqplugin::asciiNameTable());
        snprintf(text, size_t(size), "Data: %s", value);
        c->backColour = v * 0x010101u;
        c->textColour = kTextColour;
        c->colourValid = 24;
        return 1;
    }
    const char* name = "Unknown";
    if (code == kBreak)
        name = "BREAK";
    else if (code == kMbb)
        name = "MBB";
    else if (code == kMab)
        name = "MAB";
    else if (code == kUnknown)
        name = "unknown";
    else if (code == kSettingsError)
        name = settingsErrorText();
    snprintf(text, size_t(size), "%s", name);
    c->colourValid = 0;
    c->backColour = 0;
    c->textColour = kTextColour;
    return 1;
}

int32_t columns(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kColumnNames, kColumns) ? 1 : 0;
}

uint32_t* columnWidths() {
    return g_widths;
}

} // namespace dmx512

using namespace dmx512;

void VkDMX512::prepareTiming(DecodeDataSetting* c) {
    m_context = c;
    m_period = 0;
    m_baud = 0;
    m_channel = c->roleChannels[0];
    if (m_channel < 0 || m_channel > 127)
        m_channel = 0;
    m_start = rangeStartPosition(c);
    m_end = rangeEndPosition(c);
    if (((c->settingWords[kWordRange] >> 4) & 0xF) == 0 && m_end > 0)
        --m_end; // "Buffer Tail": the last sample
    if (m_end < m_start) {
        const int64_t t = m_start;
        m_start = m_end;
        m_end = t;
    }
    const int64_t rate = c->sampleRate;
    const int64_t baud = c->settingWords[kWordBaud];
    if (rate <= 0)
        return;
    if (baud > 0) {
        m_period = rate / baud;
        if (m_period > 0)
            m_baud = baud;
        return;
    }
    paSampleCursor cursor;
    cursor.setRange(c, m_start, m_end);
    cursor.clearChannels();
    cursor.addChannel(m_channel);
    // Every distance of a sample or more counts: a tolerance of one sample.
    const double estimate = estimateBitPeriodAtSampleRate(&cursor, m_channel);
    m_period = estimate > 0 ? int64_t(estimate) : 0;
    m_baud = m_period > 0 ? rate / m_period : 0;
}

void VkDMX512::decode(DecodeDataSetting* c) {
    prepareTiming(c);
    if (m_period <= 0) {
        addItem(m_start, kUnknown);
        addItem(m_start, kSettingsError);
        addItem(m_end, kUnknown);
        setProgressWord(c, VQ_PROGRESS_MAX);
        return;
    }
    if (pass(1))
        return;
    resetArrays();
    pass(0);
}

bool VkDMX512::pass(int idle) {
    DecodeDataSetting* c = m_context;
    paSampleCursor cursor;
    cursor.setRange(c, m_start, m_end);
    cursor.clearChannels();
    cursor.addChannel(m_channel);
    const int byte = m_channel >> 3, shift = m_channel & 7;
    paDivider period;
    period.set(m_period);
    const int64_t bitLen = m_period, rangeEnd = m_end;
    // The common steps count bits to the nearest (a half up) in one quotient: (d + half) / bit.
    const int64_t halfBit = bitLen / 2;
    paProgress progress(c, m_start, m_end, 0);

    // The newest item, kept back in locals: a following BREAK relabels it.
    bool pending = false;
    int64_t pendingAt = 0;
    uint32_t pendingCode = 0;
    auto put = [&](int64_t position, uint32_t code) {
        // The store's record at the buffer tail lies one past the range end of
        // "Buffer Tail": an item there would follow the closing one at the end.
        if (position > rangeEnd)
            position = rangeEnd;
        if (pending)
            addItem(pendingAt, pendingCode);
        pending = true;
        pendingAt = position;
        pendingCode = code;
    };
    auto putUnknown = [&](int64_t position) {
        if (!(pending && pendingCode == kUnknown))
            put(position, kUnknown);
    };

    uint8_t state[16] = {};
    put(m_start, kUnknown);
    cursor.seek(m_start, state);
    int level = (state[byte] >> shift) & 1;
    int64_t segStart = m_start;

    bool decoded = false;
    bool inSlot = false, breakPending = false;
    int64_t slotStart = 0, breakStart = 0;
    int bit = 0;
    uint32_t word = 0;

    enum { kBatch = 256 };
    uint8_t states[kBatch][16];
    // The changes read, kept from the open slot's start: a false slot goes
    // on two changes past its start, and taking them from here rather than
    // seeking back spares the host a re-read of the slot for every one. A
    // walk's start is held as the last change taken: a slot may open there.
    std::vector<int64_t> seen;
    std::vector<uint8_t> seenLevel;
    size_t next = 0;
    auto walkFrom = [&](int64_t at) {
        seen.assign(1, at);
        seenLevel.assign(1, uint8_t(level));
        next = 1;
    };
    walkFrom(m_start);
    bool stopped = false;
    for (;;) {
        if (next == seen.size()) {
            // Keep the last change (a slot may open there) and the open slot's.
            size_t keep = next > 0 ? next - 1 : 0;
            while (inSlot && keep > 0 && seen[keep] > slotStart)
                --keep;
            if (next - keep > kKeptChanges)
                keep = next;
            seen.erase(seen.begin(), seen.begin() + std::ptrdiff_t(keep));
            seenLevel.erase(seenLevel.begin(), seenLevel.begin() + std::ptrdiff_t(keep));
            next -= keep;
            const size_t base = seen.size();
            seen.resize(base + kBatch);
            const int got = cursor.nextChanges(seen.data() + base, states, kBatch);
            seen.resize(base + size_t(got > 0 ? got : 0));
            if (got <= 0)
                break;
            if (abortRequested(c) || !progress.update(seen.back())) {
                stopped = true;
                break;
            }
            seenLevel.resize(base + size_t(got));
            uint8_t* const levels = seenLevel.data() + base;
            for (int i = 0; i < got; ++i)
                levels[i] = uint8_t((states[i][byte] >> shift) & 1);
        }
        const int64_t* const seenAt = seen.data();
        const uint8_t* const seenLv = seenLevel.data();
        const size_t held = seen.size();
        while (next < held) {
            if (!breakPending) {
                SlotWalk w{segStart, slotStart, pendingAt, word, pendingCode, level, bit, inSlot, pending, decoded};
                next = commonSteps(w, seenAt, seenLv, next, held, idle, period, halfBit, rangeEnd);
                segStart = w.seg;
                slotStart = w.slotStart;
                pendingAt = w.pendingAt;
                word = w.word;
                pendingCode = w.pendingCode;
                level = w.level;
                bit = w.bit;
                inSlot = w.open;
                pending = w.pending;
                decoded = w.decoded;
                if (next == held)
                    break;
            }
            const size_t i = next++;
            const int64_t p = seenAt[i];
            const int b = level;
            level = seenLv[i];
            int64_t rest = 0;
            int64_t n = period.divide(p - segStart, &rest);
            // Slot bits to the nearest bit, as sampling at bit centres reads
            // them: an edge a sample late at a few samples a bit drops none.
            // BREAK and MAB keep their own count.
            const int64_t bits = n + (rest * 2 >= bitLen);
            if (rest * 5 > bitLen * 4)
                ++n;
            const bool space = b != idle;
            if (breakPending) {
                if (pending && (pendingCode == kUnknown || pendingCode == kIdle))
                    pendingCode = kMbb;
                put(breakStart, kBreak);
                if (n >= 2)
                    put(segStart, kMab);
                else
                    putUnknown(segStart);
                breakPending = false;
            } else if (space && n >= kBreakBits) {
                breakPending = true;
                breakStart = segStart;
                inSlot = false;
            } else if (space && bits >= kSlotBits) {
                putUnknown(segStart);
                inSlot = false;
            } else if (!inSlot) {
                if (space) {
                    inSlot = true;
                    slotStart = segStart;
                    bit = int(bits);
                    word = 0;
                } else if (segStart == 0 && pending) {
                    pendingCode = kIdle;
                } else {
                    put(segStart, kIdle);
                }
            } else if (space) {
                bit += int(bits);
                if (bit > kLastStopBit - 1) {
                    // A space reached the stop bits: resynchronise on the edge
                    // after the start bit, which lies past the slot's start.
                    putUnknown(slotStart);
                    inSlot = false;
                    size_t from = i;
                    while (from > 0 && seenAt[from - 1] > slotStart)
                        --from;
                    if (from > 0 && seenAt[from - 1] == slotStart && from + 1 <= i) {
                        next = from + 2;
                        segStart = seenAt[from + 1];
                        level = seenLv[from + 1];
                        continue;
                    }
                    uint8_t s[16];
                    int64_t q = slotStart;
                    cursor.seek(slotStart, s);
                    int skipped = 0;
                    while (skipped < 2 && cursor.nextChange(&q, s))
                        ++skipped;
                    if (skipped < 2) {
                        segStart = p;
                        stopped = false;
                        goto done;
                    }
                    segStart = q;
                    level = (s[byte] >> shift) & 1;
                    // The cursor goes on after q: what was read past it is read again.
                    walkFrom(q);
                    break;
                }
            } else {
                // The mark's bits up to the last stop bit are ones, set at once.
                const int64_t used = std::min<int64_t>(bits, kLastStopBit + 1 - bit);
                word |= ((1u << used) - 1u) << bit;
                bit += int(used);
                if (bit > kLastStopBit) {
                    put(slotStart, kSlot + ((word >> 1) & 0xFFu));
                    decoded = true;
                    inSlot = false;
                    if (used < bits)
                        put(segStart + used * bitLen, kIdle);
                }
            }
            segStart = p;
        }
    }
done:
    if (stopped) {
        resetArrays();
        return true; // a stop keeps no items and tries no second pass
    }
    if (inSlot)
        put(slotStart, kUnknown);
    else if (breakPending)
        put(breakStart, kUnknown);
    else
        putUnknown(segStart);
    put(m_end, kUnknown);
    if (pending)
        addItem(pendingAt, pendingCode);
    setProgressWord(c, VQ_PROGRESS_MAX);
    return decoded && itemCount() > 0;
}

// The common steps on locals: a slot's start, its spaces and marks. Anything
// else (a long space, an idle mark, a space into the stop bits) stops the
// loop at that change, left to the general step. Out of line: in the general
// loop the walk's state lived on the stack. Whether a mark ends the slot is
// the data's, so it is taken by masks, not a branch, with the bit count the
// only state carried from change to change (-1 between slots); the items go
// through a small buffer that a slot's end moves on or not.
size_t VkDMX512::commonSteps(SlotWalk& s, const int64_t* seenAt, const uint8_t* seenLv, size_t j,
                             size_t held, int idle, const paDivider& rounded, int64_t halfBit,
                             int64_t rangeEnd) {
    if (!s.pending)
        return j; // the walk puts its first item before it starts: never here
    const int64_t bitLen = m_period;
    int64_t seg = s.seg, slotStart = s.slotStart;
    uint32_t word = s.word;
    int lv = s.level;
    int64_t at = s.open ? s.bit : -1;
    enum { kHeld = 64 };
    int64_t heldAt[kHeld];
    uint32_t heldCode[kHeld];
    // The pending item sits in the buffer after the moved ones: in locals it
    // and its code were kept on the stack, a store and load at every mark.
    int heldCount = 0;
    heldAt[0] = s.pendingAt;
    heldCode[0] = s.pendingCode;
    // Only a slot's end moves an item on: any moved means a slot decoded.
    // Counted at the flushes, not kept a flag at every mark, which spilled.
    int64_t moved = 0;
    // The divider's reciprocal in a local: read through the reference it was
    // loaded and tested again at every change (the items' stores may alias it).
    const uint64_t reciprocal =
        bitLen > 1 && bitLen < (int64_t(1) << 32) ? ~uint64_t(0) / uint64_t(bitLen) + 1 : 0;
    const auto steps = [&](auto byReciprocal) __attribute__((always_inline)) {
        for (; j < held; ++j) {
            const int64_t p = seenAt[j];
            const int64_t x = p - seg + halfBit;
            int64_t bits;
            if constexpr (decltype(byReciprocal)::value)
                bits = __builtin_expect(uint64_t(x) < (uint64_t(1) << 32), 1)
                           ? int64_t((unsigned __int128)uint64_t(x) * reciprocal >> 64)
                           : x / bitLen;
            else
                bits = rounded.quotient(x);
            if (lv != idle) {
                // Bits reached: at least 10 for a space too long for a slot,
                // over 9 where it runs into the stop bits.
                const int64_t opens = at >> 63; // all ones between slots
                const int64_t reached = (at & ~opens) + bits;
                if (reached > kLastStopBit - 1)
                    break;
                slotStart ^= (slotStart ^ seg) & opens;
                word &= ~uint32_t(opens);
                at = reached;
            } else {
                if (at < 0)
                    break;
                const int64_t reached = at + bits;
                const int64_t top = reached < kLastStopBit + 1 ? reached : kLastStopBit + 1;
                // The mark's bits up to the last stop bit are ones.
                word |= (1u << top) - (1u << at);
                const int64_t ended = -int64_t(reached > kLastStopBit); // all ones at the slot's end
                // The slot written past the pending item: the new pending one at its end.
                heldAt[heldCount + 1] = slotStart < rangeEnd ? slotStart : rangeEnd;
                heldCode[heldCount + 1] = kSlot + ((word >> 1) & 0xFFu);
                heldCount -= int(ended);
                if (reached > kLastStopBit + 1) {
                    // The mark goes on past the stop bits: idle from their end.
                    const int64_t idleAt = seg + (kLastStopBit + 1 - at) * bitLen;
                    ++heldCount;
                    heldAt[heldCount] = idleAt < rangeEnd ? idleAt : rangeEnd;
                    heldCode[heldCount] = kIdle;
                }
                at = top | ended;
                if (heldCount > kHeld - 3) {
                    positions.append(heldAt, heldCount);
                    codes.append(heldCode, heldCount);
                    moved += heldCount;
                    heldAt[0] = heldAt[heldCount];
                    heldCode[0] = heldCode[heldCount];
                    heldCount = 0;
                }
            }
            seg = p;
            lv = seenLv[j];
        }
    };
    if (reciprocal)
        steps(std::true_type{});
    else
        steps(std::false_type{});
    positions.append(heldAt, heldCount);
    codes.append(heldCode, heldCount);
    moved += heldCount;
    s = SlotWalk{seg,        slotStart, heldAt[heldCount], word, heldCode[heldCount], lv, int(at < 0 ? s.bit : at), at >= 0, true,
                 s.decoded || moved > 0};
    return j;
}

void VkDMX512::updateColumnWidths(DecodeDataSetting*) {
    uint32_t* w = columnWidths();
    for (int i = 0; i < kColumns; ++i)
        w[i] = kWidths[i];
    w[kColumns] = 0;
}

void VkDMX512::buildReport(DecodeDataSetting* c, int64_t items) {
    if (c->displayFlags & kNoReportFlag)
        return;
    section.close();
    paReportWriter writer;
    if (writer.open(c, items, true))
        writeReport(&writer, c);
    section = writer.finish();
}

void VkDMX512::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    for (int i = 0; i < kColumns; ++i)
        w->setColumnName(i, kColumnNames[i]);
    for (int i = 0; i < kWindowPairs; ++i)
        w->setColourPair(i, kTextColour, uint32_t((i * 17 + 16) & 0xFF) * 0x010101u);
    w->writeHeader();
    auto plainColumns = [w] {
        for (int i = 0; i < kColumns; ++i)
            w->setColumnColour(i, kEmptyPair);
    };
    plainColumns();
    char text[64];
    if (m_baud > 0) {
        snprintf(text, sizeof text, "Baud rate = %lld bps", (long long)m_baud);
        w->setCell(kInformation, text);
    }
    // Each value's text, made once a report: a slot's formatting was a fifth
    // of the report's time.
    std::vector<char> valueTexts(256 * sizeof text);
    int valueLengths[256];
    for (uint32_t v = 0; v < 256; ++v)
        valueLengths[v] = vqplugin::formatValue(c->displayFlags, v, c->displayRadix, 8, &valueTexts[v * sizeof text],
                                                sizeof text, vqplugin::asciiNameTable());
    int slot = 0;     // the slot number since the last other item
    int inRow = 0;    // slots in the open row
    int rowFirst = 0; // number of the row's first slot
    char state[32];
    auto closeRow = [&](int last) {
        snprintf(state + strlen(state), sizeof state - strlen(state), "%d]", last);
        w->setCell(0, state);
        w->writeRow();
        plainColumns();
        inRow = 0;
    };
    const int64_t n = itemCount();
    for (int64_t i = 0; reportContinues(c, i, n - 1); ++i) {
        const uint32_t code = codes.at(i);
        const int64_t at = positions.at(i);
        if ((code & 0xF0000000u) == kSlot) {
            const uint32_t v = code & 0xFFu;
            if (inRow == 0) {
                rowFirst = slot;
                w->setTime(at);
                snprintf(state, sizeof state, "D[%d:", rowFirst);
            }
            w->setCell(1 + inRow, &valueTexts[v * sizeof text], valueLengths[v]);
            w->setColumnColour(1 + inRow, int(v / 18));
            ++inRow;
            if (inRow == 16)
                closeRow(slot);
            ++slot;
            continue;
        }
        if (inRow > 0)
            closeRow(slot - 1);
        const char* name = nullptr;
        switch (code) {
        case kBreak:
            name = "Break";
            break;
        case kMab:
            name = "MAB";
            break;
        case kMbb:
            name = "MBB";
            break;
        case kIdle:
            name = "Idle";
            break;
        case kUnknown:
            name = "Unknown";
            break;
        default:
            break;
        }
        if (name) {
            w->setTime(at);
            w->setCell(0, name);
            w->writeRow();
        }
        slot = 0;
    }
    if (inRow > 0)
        closeRow(slot - 1);
}
