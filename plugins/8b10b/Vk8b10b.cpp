#include "plugins/8b10b/Vk8b10b.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/8b10b/Code8b10b.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace enc8b10b;

namespace {

const char kDecoderTitle[] = "8b10b";
const char* const kReportColumns8b10b[] = {"Character", "Symbol", "Data(hex)", "Error", nullptr};
uint32_t g_columnWidths8b10b[] = {70, 100, 70, 100, 0};

// The longest run of equal bits a symbol sequence can hold.
constexpr int64_t kLongestRun = 5;

} // namespace

namespace enc8b10b {

uint32_t itemCode(uint32_t kind, uint32_t value, int tracker) {
    uint32_t mark;
    if (kind == kKindSpecial)
        mark = tracker == 1 ? 2u : tracker == -1 ? 4u : 3u;
    else
        mark = tracker == 1 ? 2u : tracker == -1 ? 0u : 3u;
    return kind << 28 | mark << 16 | value;
}

} // namespace enc8b10b

// The state of one decode: the cells of the symbol being gathered (their
// starts in a ring, their levels in a shift register, the first cell
// highest), the alignment and the disparity tracker.
struct Vk8b10b::Walk {
    Vk8b10b& d;
    SymbolClass classes[1024]; // by the window as received (reversed first with LSB)
    uint16_t looked[1024];     // the symbol as looked up
    int8_t sync[1024];         // +1 negative form of a sync symbol, -1 positive, 0 none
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
            classes[raw] = classify(s);
            looked[raw] = uint16_t(s);
            sync[raw] = 0;
        }
        for (int r = 0; r < kKRows; ++r) {
            if (!(syncWord & (2u << r)))
                continue;
            syncOn = true;
            const CodeRow& row = codeRow(r);
            // The later row wins where forms coincide.
            sync[lsb ? reverse10(row.negative) : row.negative] = 1;
            sync[lsb ? reverse10(row.positive) : row.positive] = -1;
        }
        aligned = !syncOn;
        for (int n = 1; n <= kLongestRun; ++n)
            cellDivider[n].set(n);
    }

    void classifyAt(int64_t position, uint32_t raw) {
        const SymbolClass c = classes[raw];
        uint32_t code;
        switch (c.kind) {
        case SymbolClass::kSpecial:
            code = itemCode(kKindSpecial, c.index, tracker);
            break;
        case SymbolClass::kDataNegative:
            tracker = 1;
            code = itemCode(kKindData, c.index, tracker);
            break;
        case SymbolClass::kDataPositive:
            tracker = -1;
            code = itemCode(kKindData, c.index, tracker);
            break;
        default:
            code = itemCode(kKindNotInTable, looked[raw], tracker);
            break;
        }
        d.addItem(position, code);
        tracker = -tracker;
    }

    void complete() {
        const uint32_t raw = sym & 0x3FF;
        if (!aligned) {
            const int m = sync[raw];
            if (!m) {
                // Slide by one cell: the oldest belongs to no symbol.
                d.addItem(ring[head], kKindIdle);
                head = (head + 1) & 15;
                count = 9;
                return;
            }
            tracker = m;
            aligned = true;
        }
        classifyAt(ring[head], raw);
        count = 0;
    }

    void cell(int64_t position, uint32_t level) {
        ring[(head + count) & 15] = position;
        sym = sym << 1 | level;
        if (++count == 10)
            complete();
    }

    // n (1..5) cells of one run while aligned: only a symbol's first cell
    // needs its start.
    void alignedRun(int64_t start, int64_t length, int n, uint32_t level) {
        const int old = count;
        sym = sym << n | (level ? (1u << n) - 1 : 0u);
        if (old == 0)
            ring[head] = start;
        count = old + n;
        if (count >= 10) {
            const int rest = count - 10;
            classifyAt(ring[head], (sym >> rest) & 0x3FF);
            count = rest;
            if (rest)
                ring[head] = start + cellDivider[n].quotient(length * (n - rest));
        }
    }

    // A run longer than any symbol holds: what was pending is idle, and its
    // last five cells open the next symbol.
    void longRun(int64_t start, int64_t length, int64_t n, uint32_t level) {
        // Right after a symbol, the idle begins where that symbol ended.
        d.addItem(count ? ring[head] : start, 0);
        count = 0;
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

    const int byte = channel >> 3;
    const uint8_t mask = uint8_t(1u << (channel & 7));
    const uint32_t invert = (options & kOptionInvert) ? 1u : 0u;
    Walk w(*this, (options & kOptionLsb) != 0, uint32_t(context->settingWords[kWordSync]));
    uint32_t level = ((state[byte] & mask) ? 1u : 0u) ^ invert;
    int64_t runStart = m_start;

    paProgress progress(context, m_start, m_end, 0);
    int64_t positions[256];
    uint8_t states[256][16];
    for (;;) {
        const int got = cursor.nextChanges(positions, states, 256);
        if (got <= 0 || !progress.update(positions[got - 1]))
            break;
        for (int i = 0; i < got; ++i) {
            const int64_t length = positions[i] - runStart;
            const double cells = double(length) * cellsPerSample + 0.5;
            int64_t n = cells < 1e15 ? int64_t(cells) : int64_t(1e15);
            if (n == 0)
                n = 1;
            if (n > kLongestRun) {
                w.longRun(runStart, length, n, level);
            } else if (w.aligned) {
                w.alignedRun(runStart, length, int(n), level);
            } else {
                for (int c = 0; c < n; ++c)
                    w.cell(runStart + w.cellDivider[n].quotient(length * c), level);
            }
            runStart = positions[i];
            level = ((states[i][byte] & mask) ? 1u : 0u) ^ invert;
        }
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
    char text[16];
    const auto bitsText = [&text](uint32_t symbol) {
        for (int b = 0; b < 10; ++b)
            text[b] = char('0' + ((symbol >> (9 - b)) & 1));
        text[10] = 0;
    };
    const auto allColumns = [writer](int pair) {
        for (int c = 0; c < 4; ++c)
            writer->setColumnColour(c, pair);
    };
    for (int64_t i = 0; reportContinues(context, i, n); ++i) {
        const int64_t at = positions.at(i);
        if (!progress.update(at))
            return;
        const uint32_t code = codes.at(i);
        const uint32_t kind = itemKind(code);
        if (kind == kKindSpecial || kind == kKindData) {
            const int row = kind == kKindSpecial ? int(code & 0xFF) % kKRows : kKRows + int(code & 0xFF);
            const CodeRow& r = codeRow(row);
            const bool negative = disparityMark(code) != 0;
            writer->setTime(at);
            allColumns(kind == kKindSpecial ? kPair : dPair);
            snprintf(text, sizeof text, "%s%c", r.name, negative ? '-' : '+');
            writer->setCell(0, text);
            bitsText(negative ? r.negative : r.positive);
            writer->setCell(1, text);
            snprintf(text, sizeof text, "%02X", r.byte);
            writer->setCell(2, text);
            writer->writeRow();
            allColumns(7);
        } else if (kind == kKindNotInTable) {
            writer->setTime(at);
            allColumns(14);
            bitsText(code & 0x3FF);
            writer->setCell(1, text);
            writer->setCell(3, "Not In Table");
            writer->writeRow();
            allColumns(7);
        }
    }
}

namespace enc8b10b {

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::storeDefaults(context, 1,
                            {{kWordOptions, int32_t(kOptionAuto)},
                             {kWordColours, 0x24000000},
                             {kWordSync, 0x1FFF},
                             {kWordRate, 400000000}});
    context->settingsFlags = 1;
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
