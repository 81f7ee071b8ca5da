// The report of the DALI decoder: a row per frame, written at its first stop
// bit (or when the pass ends), with the frame value, the address class, the
// address and the command, level or answer.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/dali/DaliTexts.h"
#include "plugins/dali/VkDALI.h"

#include <cstdio>
#include <new>

using namespace dali;

namespace {

// The pair every column starts with; a class given palette index 15, whose
// pair the report refuses, shows it too.
constexpr int kPlainPair = 7;

// A cell of a literal, its length known.
template <size_t N> void fixedCell(paReportWriter* w, int column, const char (&text)[N]) {
    w->setCell(column, text, int(N - 1));
}
// A cell as a TextOut wrote it.
void cellOf(paReportWriter* w, int column, const TextOut& t) {
    w->setCell(column, t.p, int(t.n));
}

// Type and Address of a short, group or broadcast address.
void addressCells(paReportWriter* w, AddressClass a, uint32_t b1) {
    char number[16];
    if (a == kShortAddress || a == kGroupAddress) {
        if (a == kShortAddress)
            fixedCell(w, 1, "Short address");
        else
            fixedCell(w, 1, "Group address");
        TextOut t(number, sizeof number);
        t.dec(uint32_t(a == kShortAddress ? shortNumber(b1) : groupNumber(b1)));
        cellOf(w, 2, t);
    } else if (a == kBroadcast) {
        fixedCell(w, 1, "Broadcast");
        fixedCell(w, 2, "All");
    }
}

void describe24(paReportWriter* w, uint32_t value, char* cell, size_t size) {
    const uint32_t b1 = (value >> 16) & 0xFFu, b2 = (value >> 8) & 0xFFu, b3 = value & 0xFFu;
    const AddressClass a = classOf24(b1);
    if (a == kSpecialCommand) {
        fixedCell(w, 1, "Special command");
        const char *first, *second;
        TextOut t(cell, size);
        if (b1 == 0xC1) {
            const char* name = enableDeviceName(b2);
            if (name && !enableDeviceCarriesData(b2))
                t.add(name);
            else
                t.add(name ? name : "Reserved").add(" = ").dec(b3);
        } else if (specialPair(b1, &first, &second)) {
            t.add(first).add(" = ").dec(b2).add(", ").add(second).add(" = ").dec(b3);
        } else {
            return;
        }
        cellOf(w, 3, t);
        return;
    }
    addressCells(w, a, b1);
    TextOut t(cell, size);
    if (b3 < uint32_t(kInstructionCount)) {
        if (b2 == 0xFE)
            t.add(instructionName(b3));
        else
            t.dec(b3).add("_").add(instructionName(b3)).add(" = ").dec(b2);
    } else {
        // No instruction entry: what the item shows for that byte.
        t.hex2(b3).add("h");
    }
    cellOf(w, 3, t);
}

void describe16(paReportWriter* w, uint32_t value, char* cell, size_t size) {
    const uint32_t b1 = (value >> 8) & 0xFFu, b2 = value & 0xFFu;
    const AddressClass a = classOf16(b1);
    if (a == kNoClass)
        return;
    TextOut t(cell, size);
    if (a == kSpecialCommand) {
        const CommandEntry& e = specialCommand(b1);
        fixedCell(w, 1, "Special command");
        t.add("(").dec(uint32_t(e.value)).add(")").add(e.name).add(" = ").dec(b2);
    } else {
        addressCells(w, a, b1);
        if (b1 & 1u)
            t.add("(").dec(b2).add(")").add(opcodeName(b2));
        else
            t.add("Arc power level = ").dec(b2);
    }
    cellOf(w, 3, t);
}

} // namespace

void VkDALI::buildReport(DecodeDataSetting* context, int64_t) {
    if (!context || (context->displayFlags & 0x200u))
        return;
    writeSection(context, positions.count());
}

void VkDALI::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    static const char* const names[5] = {"Data(h)", "Type", "Address", "(CMD)Description", "Information"};
    for (int i = 0; i < 5; ++i)
        w->setColumnName(i, names[i]);
    for (int i = 0; i < 16; ++i)
        w->setColourPair(i, vqplugin::textColour(i), vqplugin::backgroundColour(i));
    const int64_t items = codes.count() - 1;
    if (items <= 0 && context->streamWord == 0)
        return;
    w->writeHeader();
    for (int i = 0; i < 5; ++i)
        w->setColumnColour(i, kPlainPair);
    int64_t start = 0, end = 0;
    lineDecodeRange(context, &start, &end);
    paProgress progress(context, start, end, 1);
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    char cell[128];
    // The finished arrays are read in place; a live host's streams through
    // the arrays, which follow them.
    const uint32_t* codeView = codes.view();
    const int64_t* positionView = positions.view();
    const bool live = context->streamWord != 0 || !codeView || !positionView;
    volatile int32_t* const abort = context->abortFlag;
    for (int64_t b = 0;; ++b) {
        const bool more = live ? reportContinues(context, b, items)
                               : b < items && !(abort && __atomic_load_n(abort, __ATOMIC_RELAXED));
        if (!more) {
            w->writeRow(); // the row in hand is kept
            return;
        }
        const int64_t p = live ? positions.at(b) : positionView[b];
        if (!progress.update(p))
            return;
        const uint32_t c = live ? codes.at(b) : codeView[b], value = c & kValueMask;
        switch (c >> 28) {
        case 0xA: {
            fixedCell(w, 1, "Response");
            TextOut t(cell, 120); // the answer's room, as describeResponse gives it
            describeAnswer((c >> 8) & 0xFFFu, int32_t(c & 0xFFu), kPluginAnswers, t);
            cellOf(w, 3, t);
            break;
        }
        case 0xF: {
            w->setTime(p);
            int pair = reportColourOf(value, colours);
            if (pair >= paReportWriter::kMaxPairs)
                pair = kPlainPair;
            for (int i = 0; i < 4; ++i)
                w->setColumnColour(i, pair);
            TextOut t(cell, sizeof cell);
            if (value >= 65536)
                t.hex2(value >> 16);
            if (value >= 256)
                t.hex2(value >> 8);
            t.hex2(value);
            cellOf(w, 0, t);
            break;
        }
        case 0x3:
            if (frameClass(value) == k16Bit)
                describe16(w, value, cell, sizeof cell);
            else if (frameClass(value) == k24Bit)
                describe24(w, value, cell, sizeof cell);
            break;
        case 0x6:
            w->writeRow();
            break;
        default:
            break;
        }
    }
}
