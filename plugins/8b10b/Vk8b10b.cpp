#include "plugins/8b10b/Vk8b10b.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/8b10b/Code8b10b.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

using namespace enc8b10b;

namespace {

const char kDecoderTitle[] = "8b10b";
const char* const kReportColumns8b10b[] = {"Character", "Symbol", "Data(hex)", "Error", nullptr};
uint32_t g_columnWidths8b10b[] = {70, 100, 70, 100, 0};

// The longest run of equal bits a symbol sequence can hold.
constexpr int64_t kLongestRun = 5;

// The disparity tracker as an index: 0 is +1, 1 is -1, 2 is +2, 3 is -2
// (the two unknown states); marks by kind and tracker, and the tracker's
// change of sign.
constexpr uint32_t kMarks8b10b[8] = {2u << 16, 0u << 16, 3u << 16, 3u << 16,
                                     2u << 16, 4u << 16, 3u << 16, 3u << 16};
// Bits of a symbol's entry beside its code: the tracker it sets, and a K code.
constexpr uint32_t kSetsNegative = 1u << 20, kSetsPositive = 1u << 21, kSpecialEntry = 1u << 22;
constexpr uint32_t kEntryCode = 0xF000FFFFu;

// The item of a symbol's entry: a data symbol first sets the tracker by
// its form (entry bits 20-21: 1 negative, 2 positive), the mark is taken,
// and the tracker changes its sign.
inline uint32_t symbolItem(uint32_t entry, int* tracker) {
    const int own = int(entry >> 20 & 3);
    const int set = own ? own - 1 : *tracker;
    *tracker = set ^ 1;
    return (entry & kEntryCode) | kMarks8b10b[(entry >> 22 & 1) * 4 + set];
}

} // namespace

// The state of one decode: the cells of the symbol being gathered (their
// starts in a ring, their levels in a shift register, the first cell
// highest), the alignment and the disparity tracker. The decode's loop keeps
// the aligned state in locals and hands it here for the rare runs.
struct Vk8b10b::Walk {
    Vk8b10b& d;
    uint32_t entries[1024]; // by the window as received (reversed first with LSB)
    int8_t sync[1024];      // the tracker a sync symbol sets (0 or 1), -1 none
    bool syncOn = false;
    bool aligned = true;
    int tracker = 2;
    uint32_t sym = 0;
    int count = 0;
    int head = 0;
    int64_t ring[16] = {};
    paDivider cellDivider[kLongestRun + 1];

    Walk(Vk8b10b& decoder, bool lsb, uint32_t syncWord) : d(decoder) {
        for (uint32_t raw = 0; raw < 1024; ++raw) {
            const uint32_t s = lsb ? reverse10(raw) : raw;
            const SymbolClass c = classify(s);
            switch (c.kind) {
            case SymbolClass::kSpecial:
                entries[raw] = kKindSpecial << 28 | c.index | kSpecialEntry;
                break;
            case SymbolClass::kDataNegative:
                entries[raw] = kKindData << 28 | c.index | kSetsNegative;
                break;
            case SymbolClass::kDataPositive:
                entries[raw] = kKindData << 28 | c.index | kSetsPositive;
                break;
            default:
                entries[raw] = kKindNotInTable << 28 | s;
                break;
            }
            sync[raw] = -1;
        }
        for (int r = 0; r < kKRows; ++r) {
            if (!(syncWord & (2u << r)))
                continue;
            syncOn = true;
            const CodeRow& row = codeRow(r);
            // The later row wins where forms coincide.
            sync[lsb ? reverse10(row.negative) : row.negative] = 0;
            sync[lsb ? reverse10(row.positive) : row.positive] = 1;
        }
        aligned = !syncOn;
        for (int n = 1; n <= kLongestRun; ++n)
            cellDivider[n].set(n);
    }

    void complete() {
        const uint32_t raw = sym & 0x3FF;
        if (!aligned) {
            const int m = sync[raw];
            if (m < 0) {
                // Slide by one cell: the oldest belongs to no symbol.
                d.addItem(ring[head], kKindIdle);
                head = (head + 1) & 15;
                count = 9;
                return;
            }
            tracker = m;
            aligned = true;
        }
        d.addItem(ring[head], symbolItem(entries[raw], &tracker));
        count = 0;
    }

    void cell(int64_t position, uint32_t level) {
        ring[(head + count) & 15] = position;
        sym = sym << 1 | level;
        if (++count == 10)
            complete();
    }

    // A run the decode's loop leaves: while unaligned, of no cell counted,
    // or longer than any symbol holds. The last: what was pending is idle,
    // and the run's last five cells open the next symbol.
    __attribute__((noinline)) void run(int64_t start, int64_t length, int64_t n, uint32_t level) {
        if (n == 0)
            n = 1;
        if (n <= kLongestRun) {
            for (int c = 0; c < n; ++c)
                cell(start + cellDivider[n].quotient(length * c), level);
            return;
        }
        // Right after a symbol, the idle begins where that symbol ended.
        d.addItem(count ? ring[head] : start, kKindIdle);
        head = 0;
        sym = 0;
        for (int64_t l = 0; l < kLongestRun; ++l) {
            const __int128 offset = (__int128)length * (n - kLongestRun + l) / n;
            ring[l] = start + int64_t(offset);
            sym = sym << 1 | level;
        }
        count = kLongestRun;
        if (syncOn)
            aligned = false;
    }
};

namespace {

// The aligned symbol as the common runs carry it on: its cells (the newest
// lowest), their count, its first cell's start, the tracker index, the
// start of the run being read and its level.
struct AlignedState {
    uint32_t sym;
    int count;
    int tracker;
    uint32_t level;
    int64_t symStart;
    int64_t runStart;
};

// floor(2^64 / k) + 1: x / k is the high half of x times it for x below
// 2^64 / k (the product's excess, x (k - 2^64 mod k) / (k 2^64), stays
// under 1 / k); for k = 1 only x = 0 is asked.
constexpr uint64_t kCellReciprocal[kLongestRun + 1] = {
    0, 0, 0x8000000000000001ull, 0x5555555555555556ull, 0x4000000000000001ull, 0x3333333333333334ull};

// The cells of a common run of `length` samples (1 to 5), 0 for any other
// run: none, more than five, or too long for the arithmetic. The cells in
// 32.32 fixed point, rounded half up.
struct CellsByProduct {
    uint64_t fixed;
    uint32_t operator()(int64_t length) const {
        const uint64_t n = uint64_t(((unsigned __int128)uint64_t(length) * fixed + (1u << 31)) >> 32);
        return n - 1 < uint64_t(kLongestRun) && length < (int64_t(1) << 31) ? uint32_t(n) : 0;
    }
};
// The same from a table of every length below 2^14 samples, which holds
// every common run.
struct CellsByTable {
    enum { kLengths = 1 << 14 };
    const uint8_t* cells;
    uint32_t operator()(int64_t length) const { return uint64_t(length) < kLengths ? cells[length] : 0; }
};

// A symbol's entry by the window: its item without the mark, and in bits
// 10-15, which no item uses, the tracker a data symbol's form sets (bits
// 10-11) under kSetsTracker and a special symbol's kSpecialMarks, the
// offset of its row of marks in kMarks8b10b (by the tracker it meets).
constexpr uint32_t kSetsTracker = 1u << 12, kOwnTracker = 3u << 10, kSpecialMarks = 1u << 14;
constexpr uint32_t kEntryBits = kSetsTracker | kOwnTracker | kSpecialMarks;

// Reads changes from `i` while their runs hold 1 to 5 cells, writing each
// completed symbol's start and item into the arrays' room; returns the
// first change it leaves, or got. The one watched line flips at every
// change; a run completes at most one symbol.
template <class Cells>
__attribute__((noinline)) int alignedRuns(const int64_t* at, int i, int got, const Cells& cellsIn,
                                          AlignedState* state, const uint32_t* items, int64_t* toPosition,
                                          uint32_t* toCode, int64_t* written) {
    const Cells cellsOf = cellsIn;
    uint32_t levelMask = 0u - state->level;
    // The cells as received, inverted while the run being read is high:
    // a run of k cells turns r into ~(r << k) either way.
    uint32_t r = state->sym ^ levelMask;
    int64_t rest = state->count - 10; // the cells past a whole symbol
    uint32_t trk = uint32_t(state->tracker) << 10;
    int64_t symStart = state->symStart;
    int64_t runStart = state->runStart;
    int64_t* const firstPosition = toPosition;
    toPosition += *written;
    toCode += *written;
    const int64_t* p = at + i;
    const int64_t* const last = at + got;
    // The level after the change at p flips with p's element index: kept
    // in no register of its own.
    const uintptr_t levelAfter = (state->level ^ 1u ^ (uintptr_t(p) >> 3)) & 1u;
    // A symbol opens at the next run's start.
    symStart = rest == -10 ? runStart : symStart;
    for (; p != last; ++p) {
        const int64_t end = *p;
        const int64_t length = end - runStart;
        const uint32_t k = cellsOf(length);
        if (k == 0)
            break;
        r = ~(r << k);
        rest += k;
        if (rest >= 0) {
            const uint32_t mask = 0u - uint32_t((levelAfter ^ (uintptr_t(p) >> 3)) & 1u);
            const uint32_t window = ((r ^ mask) >> rest) & 0x3FF;
            const uint32_t entry = items[window];
            const uint32_t set = entry & kSetsTracker ? entry & kOwnTracker : trk;
            *toPosition++ = symStart;
            *toCode++ = (entry & ~kEntryBits) | kMarks8b10b[(entry & kSpecialMarks) >> 12 | set >> 10];
            trk = set ^ (1u << 10);
            // The first cell left over, floor(length (k - rest) / k) from the
            // run's start, is ceil(length rest / k) before its end: with none
            // left over, the next run's start.
            const uint64_t x = uint64_t(length) * uint64_t(rest) + (k - 1);
            symStart = end - int64_t((unsigned __int128)x * kCellReciprocal[k] >> 64);
            rest -= 10;
        }
        runStart = end;
    }
    if ((p - (at + i)) & 1)
        levelMask = ~levelMask;
    i = int(p - at);
    state->sym = r ^ levelMask;
    state->count = int(rest + 10);
    state->tracker = int(trk >> 10);
    state->level = levelMask & 1u;
    state->symStart = symStart;
    state->runStart = runStart;
    *written = toPosition - firstPosition;
    return i;
}

} // namespace

double Vk8b10b::bitTime(DecodeDataSetting* context, paSampleCursor& cursor, int channel) {
    const int64_t rate = context->sampleRate;
    if (rate <= 0) {
        vqplugin::showDecodeMessage(kDecoderTitle, "The sample rate is 0: the capture cannot be decoded.");
        return 0;
    }
    const uint32_t options = uint32_t(context->settingWords[kWordOptions]);
    if (options & kOptionAuto) {
        const double samples = estimateBitPeriodAtSampleRate(&cursor, channel);
        if (!(samples > 0)) {
            vqplugin::showDecodeMessage(kDecoderTitle,
                                        "The bit time of the Data channel could not be measured: "
                                        "set a Manual data rate.");
            return 0;
        }
        return samples * 1e12 / double(rate);
    }
    const uint32_t dataRate = uint32_t(context->settingWords[kWordRate]);
    if (dataRate == 0) {
        vqplugin::showDecodeMessage(kDecoderTitle, "The data rate is 0: set a data rate in the settings.");
        return 0;
    }
    return double(int64_t(1000000000000LL / dataRate));
}

void Vk8b10b::decode(DecodeDataSetting* context) {
    m_bitPs = 0;
    const int channel = context->roleChannels[0];
    if (channel < 0 || channel > 127)
        return;
    const uint32_t options = uint32_t(context->settingWords[kWordOptions]);
    selectorRange(context, options & 0xFF, &m_start, &m_end);
    paSampleCursor cursor;
    cursor.setRange(context, m_start, m_end);
    cursor.clearChannels();
    cursor.addChannel(channel);
    m_start = cursor.rangeStart();
    m_end = cursor.rangeEnd();
    uint8_t state[16];
    if (m_start >= m_end || !cursor.seek(m_start, state))
        return; // nothing in range, or no transition to decode
    const double bitPs = bitTime(context, cursor, channel);
    if (!(bitPs > 0) || !cursor.seek(m_start, state))
        return;
    m_bitPs = bitPs;
    // Cells per sample of a run.
    const double cellsPerSample = 1e12 / (double(context->sampleRate) * bitPs);
    // The same for the common runs, rounded up so that an exact half cell
    // still rounds up; runs of many cells fail its range check and take the
    // exact path.
    const double fixed = std::ceil(cellsPerSample * 4294967296.0);
    const uint64_t cellsFixed = fixed < 1.8e19 ? uint64_t(fixed) : ~uint64_t(0);
    const CellsByProduct byProduct{cellsFixed};
    // The cells by a table where every common run is short enough for it.
    std::vector<uint8_t> cellTable;
    if (byProduct(CellsByTable::kLengths - 1) == 0 &&
        ((unsigned __int128)(CellsByTable::kLengths - 1) * cellsFixed + (1u << 31)) >> 32 > kLongestRun) {
        cellTable.resize(CellsByTable::kLengths);
        for (int64_t length = 0; length < CellsByTable::kLengths; ++length)
            cellTable[size_t(length)] = uint8_t(byProduct(length));
    }
    const CellsByTable byTable{cellTable.data()};

    const int byte = channel >> 3;
    const uint8_t mask = uint8_t(1u << (channel & 7));
    const uint32_t invert = (options & kOptionInvert) ? 1u : 0u;
    Walk w(*this, (options & kOptionLsb) != 0, uint32_t(context->settingWords[kWordSync]));
    uint32_t items[1024];
    for (uint32_t raw = 0; raw < 1024; ++raw) {
        const uint32_t entry = w.entries[raw], own = entry >> 20 & 3;
        items[raw] = (entry & kEntryCode) | (own ? kSetsTracker | (own - 1) << 10 : 0) |
                     (entry & kSpecialEntry ? kSpecialMarks : 0);
    }
    uint32_t level = ((state[byte] & mask) ? 1u : 0u) ^ invert;

    paProgress progress(context, m_start, m_end, 0);
    int64_t positions[256];
    uint8_t states[256][16];
    AlignedState s = {0, 0, w.tracker, level, m_start, m_start};
    bool aligned = w.aligned;
    for (;;) {
        const int got = cursor.nextChanges(positions, states, 256);
        if (got <= 0 || !progress.update(positions[got - 1]))
            break;
        // A common run completes at most one symbol: the aligned reader
        // writes straight into the arrays' room.
        int64_t* toPosition = this->positions.room(got);
        uint32_t* toCode = toPosition ? codes.room(got) : nullptr;
        if (!toCode)
            break; // the arrays cannot grow: the decode reports nothing
        int64_t written = 0;
        for (int i = 0; i < got; ++i) {
            if (aligned) {
                i = cellTable.empty()
                        ? alignedRuns(positions, i, got, byProduct, &s, items, toPosition, toCode, &written)
                        : alignedRuns(positions, i, got, byTable, &s, items, toPosition, toCode, &written);
                if (i >= got)
                    break;
            }
            const int64_t length = positions[i] - s.runStart;
            const double cells = double(length) * cellsPerSample + 0.5;
            const int64_t n = int64_t(cells < 1e15 ? cells : 1e15);
            this->positions.commitTo(toPosition + written);
            codes.commitTo(toCode + written);
            w.sym = s.sym;
            w.count = s.count;
            w.ring[w.head] = s.symStart;
            w.tracker = s.tracker;
            w.aligned = aligned;
            w.run(s.runStart, length, n, s.level);
            s.sym = w.sym;
            s.count = w.count;
            s.symStart = w.ring[w.head];
            s.tracker = w.tracker;
            aligned = w.aligned;
            s.runStart = positions[i];
            s.level ^= 1;
            written = 0;
            toPosition = this->positions.room(got - i);
            toCode = toPosition ? codes.room(got - i) : nullptr;
            if (!toCode)
                return;
        }
        // The line's level as the last change left it.
        s.level = ((states[got - 1][byte] & mask) ? 1u : 0u) ^ invert;
        this->positions.commitTo(toPosition + written);
        codes.commitTo(toCode + written);
    }
}

void Vk8b10b::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    for (int i = 0; i < 16; ++i)
        writer->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    vqplugin::reportDeclareColumns(writer, kReportColumns8b10b);
    const int64_t n = codes.count();
    if (n == 0)
        return;
    for (int c = 0; c < 4; ++c)
        writer->setColumnColour(c, 7);
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    const int kPair = int(colours >> 28 & 15), dPair = int(colours >> 24 & 15);
    paProgress progress(context, m_start, m_end, 1);
    // The cells of each row and form, written once.
    struct RowTexts {
        char name[12];
        char bits[12];
        char hex[4];
        int nameLength;
    };
    std::vector<RowTexts> rowTexts(size_t(2 * kRows));
    const auto bitsText = [](uint32_t symbol, char* text) {
        for (int b = 0; b < 10; ++b)
            text[b] = char('0' + ((symbol >> (9 - b)) & 1));
        text[10] = 0;
    };
    for (int row = 0; row < kRows; ++row)
        for (int negative = 0; negative < 2; ++negative) {
            const CodeRow& r = codeRow(row);
            RowTexts& t = rowTexts[size_t(2 * row + negative)];
            t.nameLength = snprintf(t.name, sizeof t.name, "%s%c", r.name, negative ? '-' : '+');
            bitsText(negative ? r.negative : r.positive, t.bits);
            snprintf(t.hex, sizeof t.hex, "%02X", r.byte);
        }
    char text[16];
    // The four columns share one pair a row; they are set only when it changes.
    int pairNow = 7;
    const auto allColumns = [writer, &pairNow](int pair) {
        if (pair == pairNow)
            return;
        pairNow = pair;
        for (int c = 0; c < 4; ++c)
            writer->setColumnColour(c, pair);
    };
    // The stop check is a call: asked again after 256 items, or at the last
    // limit it gave (a stream's item count can have grown).
    int64_t checked = 0;
    for (int64_t i = 0;; ++i) {
        if (i >= checked) {
            if (!reportContinues(context, i, n))
                break;
            checked = std::min(i + 256, context->streamWord != 0 ? itemCount() : n);
        }
        const int64_t at = positions.at(i);
        if (!progress.update(at))
            return;
        const uint32_t code = codes.at(i);
        const uint32_t kind = itemKind(code);
        if (kind == kKindSpecial || kind == kKindData) {
            const int row = kind == kKindSpecial ? int(code & 0xFF) % kKRows : kKRows + int(code & 0xFF);
            const RowTexts& t = rowTexts[size_t(2 * row + (disparityMark(code) != 0 ? 1 : 0))];
            writer->setTime(at);
            allColumns(kind == kKindSpecial ? kPair : dPair);
            writer->setCell(0, t.name, t.nameLength);
            writer->setCell(1, t.bits, 10);
            writer->setCell(2, t.hex, 2);
            writer->writeRow();
        } else if (kind == kKindNotInTable) {
            writer->setTime(at);
            allColumns(14);
            bitsText(code & 0x3FF, text);
            writer->setCell(1, text, 10);
            writer->setCell(3, "Not In Table");
            writer->writeRow();
        }
    }
}

namespace enc8b10b {

namespace {

const vqplugin::SettingChoice kEnc8b10bRateModes[] = {{"Manual", "radio8043"}, {"Auto", "radio8042"}};
constexpr vqplugin::Setting syncSetting(int row, const char* name, const char* label) {
    return vqplugin::checkSetting(name, label, vqplugin::wordBits(kWordSync, 1 + row, 1), true);
}

const vqplugin::Setting kEnc8b10bSettingRows[] = {
    vqplugin::channelSetting("spin7006", "Data Channel (SD)", 0),
    vqplugin::checkSetting("check8026", "Invert", vqplugin::wordBits(kWordOptions, 9, 1), false),
    vqplugin::checkSetting("check8019", "LSB", vqplugin::wordBits(kWordOptions, 8, 1), false),
    vqplugin::radioSetting("Data Rate", vqplugin::wordBits(kWordOptions, 10, 1), 1, kEnc8b10bRateModes, 2),
    // The rate's entry and its unit are the dialog's own.
    vqplugin::numberSetting(nullptr, "Data Rate", vqplugin::wordBits(kWordRate), 400000000, 10000, 800000000,
                            "bit/s"),
    syncSetting(0, "check8029", "K.28.0"),
    syncSetting(1, "check8030", "K.28.1"),
    syncSetting(2, "check8031", "K.28.2"),
    syncSetting(3, "check8032", "K.28.3"),
    syncSetting(4, "check8033", "K.28.4"),
    syncSetting(5, "check8034", "K.28.5"),
    syncSetting(6, "check8035", "K.28.6"),
    syncSetting(7, "check8036", "K.28.7"),
    syncSetting(8, "check8037", "K.23.7"),
    syncSetting(9, "check8038", "K.27.7"),
    syncSetting(10, "check8039", "K.29.7"),
    syncSetting(11, "check8040", "K.30.7"),
    vqplugin::colourSetting("colour8020", "K Code", kWordColours, 7, 0x24000000u),
    vqplugin::colourSetting("colour4005", "D Code", kWordColours, 6, 0x24000000u),
    vqplugin::rangeFromSetting(kWordOptions, 0),
    vqplugin::rangeToSetting(kWordOptions, 4),
    // The defaults also set the sync word's bit 0, which no symbol row has.
    vqplugin::fixedSetting(vqplugin::wordBits(kWordSync, 0, 1), 1, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {
    "8b10b Decode Settings",
    kEnc8b10bSettingRows,
    int(std::size(kEnc8b10bSettingRows)),
    0,
    1,
    1u << kWordOptions | 1u << kWordColours | 1u << kWordSync | 1u << kWordRate,
    vqplugin::flagBits(0),
    1,
    {0, 1, 2, 3},
    nullptr};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    uint32_t code;
    if (!vqplugin::dataConvCode(context, codeOrList, text, size, &code))
        return 0;
    text[0] = 0;
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    const size_t room = size_t(size);
    int index;
    switch (itemKind(code)) {
    case kKindSpecial: {
        const CodeRow& r = codeRow(int(code & 0xFF) % kKRows);
        snprintf(text, room, disparityMark(code) == 2 ? "%s-" : "%s+", r.name);
        index = int(colours >> 28 & 15);
        break;
    }
    case kKindData: {
        const CodeRow& r = codeRow(kKRows + int(code & 0xFF));
        snprintf(text, room, disparityMark(code) == 0 ? "%s+(%02Xh)" : "%s-(%02Xh)", r.name, r.byte);
        index = int(colours >> 24 & 15);
        break;
    }
    case kKindNotInTable:
        snprintf(text, room,
                 (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) ? "%03Xh"
                                                                        : "Not In Table Error(%03Xh)",
                 code & 0x3FF);
        index = 14;
        break;
    case kKindUnknown:
        snprintf(text, room, "Unknown");
        index = 1;
        break;
    default:
        return 0; // idle
    }
    vqplugin::setItemColours(context, index);
    return 1;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    static const char* const kClockedRoles[] = {"SCK", "DATA"};
    static const char* const kDataRole[] = {"DATA"};
    if (context && context->roleCount == 2)
        return vqplugin::channelNameText(context, role, kClockedRoles, 2, text, size);
    return vqplugin::channelNameText(context, 0, kDataRole, 1, text, size);
}

int32_t reportColumnText(DecodeDataSetting*, char* text, int32_t size) {
    vqplugin::writeColumnText(text, size, kReportColumns8b10b, 4);
    return 1;
}

uint32_t* columnWidthTable() {
    return g_columnWidths8b10b;
}

} // namespace enc8b10b
