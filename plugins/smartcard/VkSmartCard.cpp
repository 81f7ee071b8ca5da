/*
 * Turns the characters the inherited UART decoder reads on the DATA line into smart card items,
 * adding resets from RST and clock cycles per ETU counted on CLK. analysis() runs analyse() and
 * hands the finished arrays to the host. analyse() migrates the settings, collectLines() gathers
 * the edges of the three lines, the UART decode replays the DATA changes through a borrowed
 * callback, and postDecode() converts its items. The edge lists are consumed in order through
 * rstNext and clkNext, so collection has to come before conversion. cardCodes and cardPositions
 * run in parallel, one code to one position.
 */
#include "plugins/smartcard/VkSmartCard.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <iterator>
#include <new>

using namespace smartcard;

namespace smartcard {

namespace {

// The unsigned view matters for the shifts below: the top byte or top four bits come down with
// zeros above them, where a signed word with bit 31 set would bring down copies of its sign.
inline uint32_t word(const DecodeDataSetting* c, int n) {
    return uint32_t(c->settingWords[n]);
}

// 128 channels fill the 16 bytes of a sample state, so a channel that passes here can index such a
// state by channel / 8.
inline bool channelInRange(int ch) {
    return ch >= 0 && ch < 128;
}

} // namespace

namespace {

// The version is the top byte of the main word: 0x06002580 gives 6. These readers let the dialog
// show an older record without changing it, and their version tests mirror the steps of
// migrateSettings.
int cardVersion(const DecodeDataSetting* c) {
    return int(word(c, kMainWord) >> 24);
}
// Older versions kept the lines in the roles, and knew fewer line choices.
int32_t cardClkUsed(const DecodeDataSetting* c) {
    return cardVersion(c) == 1 || (word(c, kOptionWord) & kClkUsed) ? 1 : 0;
}
int32_t cardRstUsed(const DecodeDataSetting* c) {
    return cardVersion(c) <= 2 || (word(c, kOptionWord) & kRstUsed) ? 1 : 0;
}
int32_t cardClk(const DecodeDataSetting* c) {
    // Before version 4 the channels sat in roles 0 to 2. Later records keep them in roles 3 to 5,
    // because analyse packs the lines in use into roles 0 to 2 and so overwrites those.
    return c->roleChannels[cardVersion(c) < 4 ? 0 : kClkChannelRole];
}
int32_t cardData(const DecodeDataSetting* c) {
    return c->roleChannels[cardVersion(c) < 4 ? 1 : kDataChannelRole];
}
int32_t cardRst(const DecodeDataSetting* c) {
    const int v = cardVersion(c);
    if (v >= 4)
        return c->roleChannels[kRstChannelRole];
    // Version 1 takes channel 2 for RST whatever role 2 holds. Versions 2 and 3 use role 2 unless
    // it is negative, and then fall back to channel 2 as well.
    return v >= 2 && c->roleChannels[2] >= 0 ? c->roleChannels[2] : 2;
}

constexpr uint32_t kCardDefaultColours = uint32_t(kDefaultColourWord);

// The order of the rows is fixed by the SettingRow enum in the header, which indexes them: the
// five colours fill rows 10 to 14, "From" is row 15 and the role count row 21. A row inserted here
// needs the same insertion there.
const vqplugin::Setting kCardSettingRows[] = {
    vqplugin::readBy(vqplugin::checkSetting("clkUsed", "CLK", vqplugin::wordBits(kOptionWord, 24, 1), true),
                     cardClkUsed),
    vqplugin::readBy(vqplugin::channelSetting("clkChannel", "CLK", kClkChannelRole, 0), cardClk),
    vqplugin::readBy(vqplugin::channelSetting("dataChannel", "Data", kDataChannelRole, 1), cardData),
    vqplugin::readBy(vqplugin::checkSetting("rstUsed", "RST", vqplugin::wordBits(kOptionWord, 27, 1), true),
                     cardRstUsed),
    vqplugin::readBy(vqplugin::channelSetting("rstChannel", "RST", kRstChannelRole, 2), cardRst),
    // The baud's entry ("AUTO" for 0) and the timeout's are the dialog's own.
    vqplugin::numberSetting(nullptr, "Baud Rate", vqplugin::wordBits(kOptionWord, 0, 24), 0, 0, 0xFFFFF, nullptr),
    vqplugin::choiceSetting("initState", "Init State", vqplugin::wordBits(kOptionWord, 28, 4), 0, nullptr, 0),
    vqplugin::numberSetting(nullptr, "Timeout", vqplugin::wordBits(kMainWord, 0, 16), 9600, 0, 65535, "etu"),
    vqplugin::checkSetting("msbFirst", "MSB First", vqplugin::wordBits(kOptionWord, 25, 1), false),
    vqplugin::checkSetting("invertBits", "Invert Bits", vqplugin::wordBits(kOptionWord, 26, 1), false),
    vqplugin::colourSetting("colour0", "Start", kColourWord, 7, kCardDefaultColours),
    vqplugin::colourSetting("colour1", "Data", kColourWord, 6, kCardDefaultColours),
    vqplugin::colourSetting("colour2", "Parity", kColourWord, 5, kCardDefaultColours),
    vqplugin::colourSetting("colour3", "End", kColourWord, 4, kCardDefaultColours),
    vqplugin::colourSetting("colour4", "Error", kColourWord, 3, kCardDefaultColours),
    vqplugin::rangeFromSetting(kMainWord, 20, "From", "from"),
    vqplugin::rangeToSetting(kMainWord, 16, "To", nullptr, "to"),
    vqplugin::fixedSetting(vqplugin::wordBits(kMainWord, 24, 8), kSettingsVersion),
    // The lines in use, packed from role 0 (-1 after them), and their count:
    // the dialog's hook gives them; the defaults use all three.
    vqplugin::fixedSetting(vqplugin::roleChannel(0), 0),
    vqplugin::fixedSetting(vqplugin::roleChannel(1), 1),
    vqplugin::fixedSetting(vqplugin::roleChannel(2), 2),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 3),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 0x2080, vqplugin::kWrittenByDialog),
};

} // namespace

// A block of any version but 0 is shown (older ones through the readers).
const vqplugin::SettingsDeclaration kSettings = {"SmartCard Settings",
                                                 kCardSettingRows,
                                                 int(std::size(kCardSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kMainWord | 1u << kColourWord | 1u << kOptionWord,
                                                 vqplugin::wordBits(kMainWord, 24, 8),
                                                 kSettingsVersion,
                                                 {1, 5, 11, 1},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* c) {
    // Also the decode's repair of a version-0 block: the dialog's result is
    // the DefaultSettings export's to set.
    const int32_t result = c->dialogResult;
    vqplugin::writeDeclaredDefaults(kSettings, c);
    c->dialogResult = result;
}

// The steps add up: v keeps the version found at the start, so a version-1 record passes through
// all of them, while a version-5 record takes just the last one and the new version stamp. A
// second call returns early, as the stamp is then current.
void migrateSettings(DecodeDataSetting* c) {
    int v = int(word(c, kMainWord) >> 24);
    // Version 0 marks a block without settings. Once the defaults are written the version is read
    // again, so the steps for older records are skipped when it comes back current.
    if (v == 0) {
        writeDefaults(c);
        v = int(word(c, kMainWord) >> 24);
    }
    // A record with a higher version than this code knows is left untouched too.
    if (v >= kSettingsVersion)
        return;
    if (v == 1)
        c->settingWords[kOptionWord] = int32_t(word(c, kOptionWord) | kClkUsed);
    if (v <= 2)
        c->settingWords[kOptionWord] = int32_t(word(c, kOptionWord) | kRstUsed);
    if (v <= 3) {
        // Older records kept the lines in the roles; one that named no
        // channel there (a line left off, or a damaged record) takes the
        // line's default channel instead of an index past the levels.
        for (int i = 0; i < 3; ++i) {
            const int ch = c->roleChannels[i];
            // Roles {5, -1, 7} become CLK 5, DATA 1 and RST 7 in roles 3 to 5. The old roles stay
            // as they are until analyse packs them anew.
            c->roleChannels[kClkChannelRole + i] = channelInRange(ch) ? ch : i;
        }
    }
    // Records up to version 5 lose their timeout, which becomes 9600, and their init state, which
    // becomes 0. The range selectors in bits 16 to 23 of the main word and the baud and line
    // options are kept.
    if (v <= 5) {
        c->settingWords[kMainWord] = int32_t((word(c, kMainWord) & 0xFFFF0000u) | 9600u);
        c->settingWords[kOptionWord] = int32_t(word(c, kOptionWord) & 0x0FFFFFFFu);
    }
    // Only the top byte changes: 0x03122580 becomes 0x06122580. The stamp comes last, when the
    // record has the layout that the version promises.
    c->settingWords[kMainWord] =
        int32_t((word(c, kMainWord) & 0x00FFFFFFu) | uint32_t(kSettingsVersion) << 24);
}

int initialState(const DecodeDataSetting* c) {
    return int(word(c, kOptionWord) >> 28);
}

} // namespace smartcard

namespace {

// The words the UART decoder reads, lent to it for one decode and given
// back however the decode ends.
class UartContextLoan {
public:
    // The initialiser list copies the old values before the body writes any of them. The
    // destructor restores exactly these fields, so a further field changed in the body needs a
    // saved copy and a line in the destructor.
    UartContextLoan(DecodeDataSetting* c, int dataChannel, int clkChannel, SampleStateCallback lines)
        : m_c(c), m_role0(c->roleChannels[0]), m_role1(c->roleChannels[1]), m_word1(c->settingWords[1]),
          m_word2(c->settingWords[2]), m_flags(c->settingsFlags), m_lines(c->sampleStateCallback) {
        c->sampleStateCallback = lines;
        const uint32_t w0 = uint32_t(c->settingWords[kMainWord]);
        const uint32_t from = (w0 >> 20) & 15, to = (w0 >> 16) & 15;
        c->roleChannels[0] = dataChannel;
        c->roleChannels[1] = clkChannel;
        // The two range selectors are carried over from the card's main word into bits 8 to 15 of
        // the UART's word: from 3 and to 5 give 0x5300. Both decoders thus work on the same
        // stretch of the capture.
        c->settingWords[uart::kRangeWord] = int32_t((uint32_t(m_word1) & ~0xFF00u) | from << 8 | to << 12);
        // These bits are forced whatever the word holds, since in this record it carries card
        // settings. postDecode looks for start and stop items to bound a character.
        c->settingWords[uart::kOptionWord] =
            int32_t((uint32_t(m_word2) | uart::kShowStartStop) & ~uart::kInvertData);
        c->settingsFlags = uint16_t(m_flags & ~(uart::kFlagMsbFirst | uart::kFlagTwoDirections));
    }
    ~UartContextLoan() {
        m_c->roleChannels[0] = m_role0;
        m_c->roleChannels[1] = m_role1;
        m_c->settingWords[1] = m_word1;
        m_c->settingWords[2] = m_word2;
        m_c->settingsFlags = m_flags;
        m_c->sampleStateCallback = m_lines;
    }
    // A copy would write the saved values back a second time, perhaps over changes made after the
    // first return.
    UartContextLoan(const UartContextLoan&) = delete;
    UartContextLoan& operator=(const UartContextLoan&) = delete;

private:
    DecodeDataSetting* m_c;
    int32_t m_role0, m_role1, m_word1, m_word2;
    uint16_t m_flags;
    SampleStateCallback m_lines;
};

// A range selector names a position-table entry; one past the table reads as 0.
inline int64_t selected(const DecodeDataSetting* c, unsigned selector, bool end) {
    // Selector 0 has two meanings: sample 0 as a start and the buffer's tail as an end, so a
    // record with both at 0 covers the whole capture.
    if (selector == 0 || selector >= VQ_POS_COUNT)
        return end ? int64_t(c->PositionTable[VQ_POS_BUFFER_TAIL]) : 0;
    return int64_t(c->PositionTable[selector]);
}

const char kErrorTitle[] = "Smart Card";
const char kNoBaudText[] = "No baud rate could be found on the DATA channel. Set the baud rate in the "
                           "settings dialog.";
const char kBaudAboveRateText[] = "The baud rate is above the sample rate. Set a lower baud rate or capture "
                                  "at a higher sample rate.";
const char kNoRateText[] = "The sample rate is 0: nothing can be decoded.";
const char kDataChannelText[] = "The DATA channel is not one of the analyzer's channels. Choose it again in "
                                "the settings dialog.";

} // namespace

VkSmartCard::VkSmartCard() = default;

VkSmartCard::~VkSmartCard() {
    cardCodes.release();
    cardPositions.release();
    rstEdges.release();
    clkEdges.release();
    dataChanges.release();
}

// A pass takes 500 steps of the progress word: halfway through pass 1 gives 500 + 250 = 750. The
// test for an empty range also keeps the division below from dividing by zero.
bool VkSmartCard::updateReportProgress(DecodeDataSetting* c, int64_t pos, int pass) {
    if (abortRequested(c) || rangeStart == rangeEnd)
        return false;
    const int64_t p = int64_t(pass) * 500 + (pos - rangeStart) * 500 / (rangeEnd - rangeStart);
    // The progress word only rises here; a smaller value, or one above the maximum, is dropped
    // without ending the pass.
    if (p > progressWord(c) && p <= VQ_PROGRESS_MAX)
        setProgressWord(c, int32_t(p));
    return true;
}

// Fills the lists that the later stages read: rising edges for RST and CLK, changes in both
// directions for DATA. An empty range is a success with empty lists and a DATA line that stays
// high.
bool VkSmartCard::collectLines(DecodeDataSetting* c, int rstChannel, int clkChannel, int dataChannel) {
    rstEdges.reset();
    clkEdges.reset();
    dataChanges.reset();
    rstNext = clkNext = 0;
    m_replayHint = 0;
    m_dataChannel = dataChannel;
    m_dataInitial = 1;
    if (rangeEnd <= rangeStart)
        return true;
    // The three lines in one walk: every change of the capture passes the
    // host's callback once, not once a line. The I/O line's changes are kept
    // for the UART decode, which then reads only those.
    paSampleCursor cur;
    cur.setRange(c, rangeStart, rangeEnd, 0, 0);
    cur.clearChannels();
    cur.addChannel(dataChannel);
    if (rstChannel >= 0)
        cur.addChannel(rstChannel);
    if (clkChannel >= 0)
        cur.addChannel(clkChannel);
    uint8_t state[16] = {};
    // The levels at the range start are the base for the comparisons below, so a line that is
    // already high there does not count as a rising edge.
    cur.seek(rangeStart, state);
    // A channel splits into a byte and a bit of the state: channel 13 is byte 1, bit 5. A line
    // that is not collected gets byte 0 to stay within the array, and its mask clears what is read
    // there.
    const int rByte = rstChannel >= 0 ? rstChannel >> 3 : 0, rBit = rstChannel >= 0 ? rstChannel & 7 : 0;
    const int cByte = clkChannel >= 0 ? clkChannel >> 3 : 0, cBit = clkChannel >= 0 ? clkChannel & 7 : 0;
    const int dByte = dataChannel >> 3, dBit = dataChannel & 7;
    // A line not collected reads as steady low: it never rises.
    const uint32_t rMask = rstChannel >= 0 ? 1u : 0u, cMask = clkChannel >= 0 ? 1u : 0u;
    uint32_t rst = (uint32_t(state[rByte]) >> rBit) & rMask, clk = (uint32_t(state[cByte]) >> cBit) & cMask;
    uint32_t data = (uint32_t(state[dByte]) >> dBit) & 1u;
    m_dataInitial = int(data);
    constexpr int kBatch = 256;
    int64_t pos[kBatch], risingAt[kBatch];
    uint8_t states[kBatch][16];
    const int64_t end = rangeEnd;
    for (;;) {
        const int got = cur.nextChanges(pos, states, kBatch);
        if (got > 0 && !VkUart::reportProgress(c, rangeStart, rangeEnd,
                                               pos[got - 1] < end ? pos[got - 1] : end, 2, 1, 2))
            return false;
        // The range end is exclusive: changes at or past it are cut from the batch, and a batch
        // cut short ends the walk below.
        int cut = got;
        while (cut > 0 && pos[cut - 1] >= end)
            --cut;
        // The clock's rising edges of the batch gathered by a select and
        // appended at once; the other lines move rarely.
        int rising = 0;
        for (int k = 0; k < cut; ++k) {
            const uint32_t r = (uint32_t(states[k][rByte]) >> rBit) & rMask;
            const uint32_t l = (uint32_t(states[k][cByte]) >> cBit) & cMask;
            const uint32_t d = (uint32_t(states[k][dByte]) >> dBit) & 1u;
            // The position is written each time, but the index moves on just for a rising edge, so
            // the next round overwrites the others. With the clock low before, levels 1, 1, 0, 1
            // at 10, 20, 30, 40 leave 10 and 40. This spares a branch on the busiest line.
            risingAt[rising] = pos[k];
            rising += int(l & ~clk);
            if (__builtin_expect((r & ~rst) | (d ^ data), 0)) {
                if (r & ~rst)
                    rstEdges.append(pos[k]);
                // Both directions have to be kept, with none dropped or doubled: replayDataLine
                // derives the level from whether the number of changes so far is odd.
                if (d != data)
                    dataChanges.append(pos[k]);
            }
            rst = r;
            clk = l;
            data = d;
        }
        clkEdges.append(risingAt, rising);
        const int k = cut;
        if (got <= 0 || k < got)
            break;
    }
    return !abortRequested(c);
}

int64_t VkSmartCard::replayDataLine(int64_t position, uint8_t state[16]) const {
    // The level at `position` and the next change after it, as the host
    // answers, for the I/O line alone; the walks ask in order, so the last
    // answer's index is tried before a search.
    const int64_t n = dataChanges.count();
    // i is the number of changes at or before the position, and so also the index of the next one.
    // The hint is written although the method is const, so one object should not be replayed from
    // two threads at once.
    int64_t i = m_replayHint;
    if (!(i <= n && (i == 0 || dataChanges.at(i - 1) <= position) &&
          (i == n || dataChanges.at(i) > position))) {
        int64_t lo = 0, hi = n;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (dataChanges.at(mid) <= position)
                lo = mid + 1;
            else
                hi = mid;
        }
        i = lo;
    }
    m_replayHint = i;
    // Every other channel reads as low in the replayed state, whatever it was in the capture.
    memset(state, 0, 16);
    if (position < 0)
        return -1;
    // Each change flips the line, so an odd count means the opposite of the initial level. With a
    // high start and changes at 100 and 180, position 150 gives i = 1, a low level and 180 as the
    // next change.
    if ((m_dataInitial ^ int(i & 1)) != 0)
        state[m_dataChannel >> 3] = uint8_t(1u << (m_dataChannel & 7));
    return i < n ? dataChanges.at(i) : -1;
}

namespace {

// The sample callback takes no object, so the decoder being replayed is found through this
// pointer. Being thread_local, it serves calls made on the thread that runs analyse.
thread_local const VkSmartCard* t_replaying = nullptr;

int64_t replayedSampleState(int64_t position, uint8_t state[16]) {
    if (!t_replaying) {
        memset(state, 0, 16);
        return -1;
    }
    return t_replaying->replayDataLine(position, state);
}

} // namespace

// Counting also consumes: clkNext moves past the counted edges, so no edge is counted twice. With
// edges at 10, 20, 30 and 40, an exclusive call for 30 returns 2, and an inclusive one for 30
// after it returns 1.
int64_t VkSmartCard::countClocks(int64_t position, bool inclusive) {
    // The first edge from clkNext on past `position` (or at it, when not
    // inclusive), found by halving: a character asks twice, the edges are
    // hundreds a character.
    int64_t lo = clkNext, hi = clkEdges.count();
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        const int64_t at = clkEdges.at(mid);
        if (inclusive ? at <= position : at < position)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int64_t counted = lo - clkNext;
    clkNext = lo;
    return counted;
}

void VkSmartCard::emitReset(int64_t edge) {
    if (byteOpen) {
        append(edge, kEnd << 28);
        byteOpen = false;
    }
    append(edge, kReset << 28);
    // With lastByteEnd at 0 no timeout is looked for until another data byte has come, so the
    // silence around a reset is not reported as one. The measured ETU is dropped as well, since
    // the card may run at another rate afterwards.
    lastByteEnd = 0;
    clocksPerEtu = 0;
}

// An edge at exactly the position is emitted too, so a reset precedes a UART item at the same
// sample. rstNext keeps an edge from being emitted twice.
void VkSmartCard::emitResetsUpTo(int64_t position) {
    const int64_t n = rstEdges.count();
    while (rstNext < n && rstEdges.at(rstNext) <= position)
        emitReset(rstEdges.at(rstNext++));
}

void VkSmartCard::postDecode() {
    using namespace uart;
    const int64_t n = codes[0].count() < positions[0].count() ? codes[0].count() : positions[0].count();
    // The idle item before a character waits for it: a timeout found at the
    // character's start lies before it, and the items stay in order.
    int64_t heldIdle = -1;
    int64_t lastAppended = rangeStart;
    auto flushIdle = [&] {
        if (heldIdle >= 0) {
            append(heldIdle, kIdleItem << 28);
            lastAppended = heldIdle;
            heldIdle = -1;
        }
    };
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t c = codes[0].at(i);
        int64_t p = positions[0].at(i);
        p = p < rangeStart ? rangeStart : p > rangeEnd ? rangeEnd : p;
        const uint32_t kind = c & kKindMask;
        const bool resetDue = rstNext < rstEdges.count() && rstEdges.at(rstNext) <= p;
        // The held idle goes out at once unless a start item follows with no reset before it; a
        // reset due now lies after the idle and must follow it in the list.
        if (kind != kStart || resetDue)
            flushIdle();
        emitResetsUpTo(p);
        if ((kind == uart::kStop || kind == kIdle || kind == kShortIdle) && byteOpen) {
            append(p, kEnd << 28);
            byteOpen = false;
        }
        switch (kind) {
        case kStart: {
            // Moves clkNext to the first edge at or after the start edge. The count is the clocks
            // since the last character's stop, and the clocks from here on belong to the new
            // character.
            const int64_t clocks = countClocks(p, false);
            if (timeoutEtu > 0 && lastByteEnd > 0) {
                // The gap is in whole ETU, by the last measured clocks per ETU or 372 while there
                // is none: 3,720,000 clocks at 372 make 10000, above a limit of 9600. Without
                // clock edges the gap is 0 and no timeout appears.
                const int64_t gap = clocks / (clocksPerEtu > 0 ? clocksPerEtu : 372);
                if (gap > timeoutEtu) {
                    if (byteOpen) {
                        append(p, kEnd << 28);
                        byteOpen = false;
                    }
                    // The timeout is placed midway through the silence, at 5000 for a byte that
                    // ended at 1000 and a start at 9000, but not before the last item already
                    // written, to keep the positions in order.
                    int64_t at = (lastByteEnd + p) / 2;
                    at = at < lastAppended ? lastAppended : at;
                    if (heldIdle >= 0 && heldIdle < at)
                        flushIdle();
                    append(at, kTimeout << 28 | uint32_t(gap & 0xFFFFF));
                }
            }
            flushIdle();
            append(p, kCharStart << 28);
            break;
        }
        case kData: {
            const uint32_t byte = (c >> 4) & 0xFF;
            int64_t stop = p;
            // Looks ahead for the stop item, as the clocks per ETU go into the data item, which is
            // written first. If an idle item comes sooner, the data item's own position serves as
            // the end.
            for (int64_t j = i + 1; j < n; ++j) {
                const uint32_t k = codes[0].at(j) & kKindMask;
                if (k == uart::kStop) {
                    stop = positions[0].at(j);
                    break;
                }
                if (k == kIdle || k == kShortIdle)
                    break;
            }
            const int64_t clocks = countClocks(stop, true);
            uint32_t carried = 0;
            if (clocks > 0) {
                // A character spans ten ETU from its start edge to its stop position.
                clocksPerEtu = int((clocks + 9) / 10);
                carried = uint32_t(clocksPerEtu);
            }
            append(p, smartcard::dataCode(carried, byte));
            byteOpen = true;
            lastByteEnd = stop;
            break;
        }
        case kParity:
            // The sense is turned round: bit 1 set in the UART code gives 0 here, and clear gives
            // 1.
            append(p, kParityResult << 28 | ((c >> 1) & 1 ? 0u : 1u));
            break;
        case kIdle:
        case kShortIdle:
            heldIdle = p;
            // Skips the update of lastAppended, because the idle has not been written yet;
            // flushIdle does that when it is.
            continue;
        default:
            break;
        }
        lastAppended = p;
        if ((i & 4095) == 4095 && abortRequested(hostContext)) {
            m_aborted = true;
            break;
        }
    }
    flushIdle();
    codes[0].reset();
    positions[0].reset();
}

bool VkSmartCard::analyse(DecodeDataSetting* c) {
    m_error = "";
    m_aborted = false;
    hostContext = c;
    if (c->stopCheckCallback && (c->stopCheckCallback(this, c, 1) & 1))
        return false;
    cardCodes.reset();
    cardPositions.reset();
    rstEdges.reset();
    clkEdges.reset();
    rstNext = clkNext = 0;

    // Has to run before any setting is read: the code below knows just the current layout, with
    // the channels in roles 3 to 5.
    migrateSettings(c);
    const uint32_t options = word(c, kOptionWord);
    const bool clkOn = options & kClkUsed, rstOn = options & kRstUsed;
    const int clkChannel = c->roleChannels[kClkChannelRole];
    const int dataChannel = c->roleChannels[kDataChannelRole];
    const int rstChannel = c->roleChannels[kRstChannelRole];
    // Packs the lines in use from role 0 in the order CLK, DATA, RST. With CLK off the roles
    // become DATA, RST, -1 and the count 2. The channels themselves stay in roles 3 to 5 for the
    // next run.
    int roles = 0;
    if (clkOn)
        c->roleChannels[roles++] = clkChannel;
    c->roleChannels[roles++] = dataChannel;
    if (rstOn)
        c->roleChannels[roles++] = rstChannel;
    for (int i = roles; i < 3; ++i)
        c->roleChannels[i] = -1;
    c->roleCount = roles;

    const uint32_t w0 = word(c, kMainWord);
    rangeStart = selected(c, (w0 >> 20) & 15, false);
    rangeEnd = selected(c, (w0 >> 16) & 15, true);
    // Markers set in reverse order are swapped, so the later code can rely on rangeStart <=
    // rangeEnd.
    if (rangeStart > rangeEnd) {
        const int64_t t = rangeStart;
        rangeStart = rangeEnd;
        rangeEnd = t;
    }

    codes[0].reset();
    positions[0].reset();
    byteOpen = false;
    lastByteEnd = 0;
    clocksPerEtu = 0;
    timeoutEtu = int(w0 & 0xFFFF);

    if (!channelInRange(dataChannel)) {
        m_error = kDataChannelText;
        vqplugin::showDecodeMessage(kErrorTitle, m_error);
        return false;
    }
    // A line on no channel the analyzer has is a line not wired.
    const int rstUsed = rstOn && channelInRange(rstChannel) ? rstChannel : -1;
    const int clkUsed = clkOn && channelInRange(clkChannel) ? clkChannel : -1;
    if (!collectLines(c, rstUsed, clkUsed, dataChannel))
        return false;

    const uint32_t baudSetting = options & kBaudMask;
    UartFrameParams params{
        baudSetting ? double(baudSetting) : 9600.0, 1, 8, options & kInvertBits ? 1.0 : 2.0, 2, 0, 0};
    {
        // The UART decode and the baud search read the I/O line from the
        // changes kept by the walk above.
        t_replaying = this;
        // Clears the pointer on every way out of the block. It is declared before the loan and so
        // destroyed after it: the host's own callback is back in place before the replay pointer
        // goes.
        struct Replaying {
            ~Replaying() { t_replaying = nullptr; }
        } replaying;
        UartContextLoan loan(c, dataChannel, clkUsed >= 0 ? clkUsed : 0, replayedSampleState);
        if (c->sampleRate <= 0) {
            m_error = kNoRateText;
        } else if (baudSetting == 0) {
            // Only the rate is taken: the character shape of the card stays,
            // as the parity the user chose through "Invert Bits".
            UartFrameParams found{};
            detectFrameFormat(&found, c, 0);
            // An abort during the search is tested before the baud found, so that stopping the
            // decode does not bring up the message about a missing baud rate.
            if (abortRequested(c))
                return false;
            params.baud = found.baud;
            // The negated comparison also catches NaN, for which any ordered comparison is false;
            // isfinite is there for infinity.
            if (!(params.baud >= 1) || !std::isfinite(params.baud))
                m_error = kNoBaudText;
        }
        if (!m_error[0] && params.baud > double(c->sampleRate))
            m_error = kBaudAboveRateText;
        if (m_error[0]) {
            vqplugin::showDecodeMessage(kErrorTitle, m_error);
            return false;
        }
        delete cursor;
        cursor = new (std::nothrow) paSampleCursor;
        if (!cursor)
            return false;
        const int decoded = decodeFrames(c, &params);
        // The cursor is freed before the result is looked at, so both outcomes release it, and the
        // null lets the next run's delete do nothing.
        delete cursor;
        cursor = nullptr;
        if (!decoded) {
            codes[0].reset();
            positions[0].reset();
            return false;
        }
    }
    if (codes[0].count() > 0)
        postDecode();
    if (m_aborted)
        return false;
    // Resets after the last UART item have not been met by postDecode, and with no UART items at
    // all they are emitted here alone.
    const int64_t resets = rstEdges.count();
    while (rstNext < resets)
        emitReset(rstEdges.at(rstNext++));
    // A character still open when the range ends is closed at the range end, so that its data item
    // has a matching end. The idle item after it closes the list even when nothing was decoded.
    if (byteOpen) {
        append(rangeEnd, kEnd << 28);
        byteOpen = false;
    }
    append(rangeEnd, kIdleItem << 28);
    return true;
}

int32_t VkSmartCard::analysis(DecodeDataSetting* c) {
    c->resultCodes = nullptr;
    c->resultPositions = nullptr;
    cardCodes.reset();
    cardPositions.reset();
    analyse(c);
    cardCodes.finish();
    cardPositions.finish();
    // Codes and positions pair up by index, so the shorter array sets the number of usable items.
    int64_t n = cardCodes.count() < cardPositions.count() ? cardCodes.count() : cardPositions.count();
    // Items the spill files could not hold: none rather than a short view.
    if (cardCodes.failed() || cardPositions.failed() || !cardCodes.isMapped() || !cardPositions.isMapped())
        n = 0;
    if (n > 0) {
        // The host gets views into arrays this object owns, so they hold until the next run resets
        // the arrays or the decoder is destroyed.
        c->resultCodes = cardCodes.view();
        c->resultPositions = cardPositions.view();
        uint32_t* widths = smartcard::columnWidthTable();
        for (int i = 0; i < 5; ++i)
            widths[i] = smartcard::kColumnWidths[i];
        if (c->reportName[0])
            buildReport(c);
    }
    finishProgress(c);
    // The export returns 32 bits, so a larger count is capped rather than wrapping to a negative
    // number.
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}
