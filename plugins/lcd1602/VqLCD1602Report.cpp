// Item texts and colours, channel names, the report's columns and the plain
// and merged reports of the LCD1602 decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/lcd1602/VqLCD1602Analysis.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace lcd1602 {

const char* const kKindNames[kKinds] = {"Screen Clear",   "Cursor Return",   "Input Set",
                                        "Display Switch", "Shift",           "Function Set",
                                        "CGRAM AD Set",   "DDRAM AD Set",    "Busy/AD Read CT",
                                        "CGRAM/DDRAM Data Write", "CDRAM/DDRAM Data Read"};
const char* const kRoleNames[kRoles8] = {"RS", "RW", "E", "DB0", "DB1", "DB2", "DB3", "DB4", "DB5", "DB6", "DB7"};

namespace {

const char* const kPlainColumns[] = {"Command", "Data", nullptr};
const char* const kMergedColumns[] = {"Command", "Data", "ASCII", nullptr};
// Pairs 0 to 10 are the kinds themselves, so a kind number can be passed as its pair. These two
// follow directly and would have to move if a kind were added.
constexpr int kPairPlain = 11, kPairUnknown = 12;
constexpr int kPlainColour = 7, kUnknownColour = 14;
// A merged row's limits: Data text and the bytes of its ASCII text.
constexpr size_t kDataTextLimit = 127;
constexpr int kAsciiLimit = 128;

// One array for the whole module: columnWidthTable() hands out its address, and
// updateColumnWidths() changes the contents in place when the report layout changes.
uint32_t g_widths[5] = {0, 0, 0, 0, 0};

// Emptying the buffer first leaves a valid string even if the formatter writes nothing.
void valueText(const DecodeDataSetting* c, uint8_t byte, char* text, int size) {
    text[0] = 0;
    vqplugin::formatValue(c->displayFlags, byte, c->displayRadix, 8, text, size, vqplugin::asciiNameTable());
}

} // namespace

uint32_t* columnWidthTable() {
    return g_widths;
}

int32_t columns(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const bool m = merged(context);
    vqplugin::writeColumnText(text, size, m ? kMergedColumns : kPlainColumns, m ? 3 : 2);
    return 1;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    return vqplugin::channelNameText(context, role, kRoleNames, kRoles8, text, size);
}

// An unknown code still gets its text, but returns 0 with colourValid cleared. A code without a
// kind bit returns 1 and shows the bare value, with no item colours set.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    // A group record shows its first code.
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    if (code & kUnknown) {
        vqplugin::putValueText(text, size, "Unknown");
        context->colourValid = 0;
        return 0;
    }
    char value[64];
    valueText(context, uint8_t(code), value, sizeof value);
    const int k = kindOf(code);
    if (k < 0) {
        vqplugin::putValueText(text, size, value);
        return 1;
    }
    vqplugin::setItemColours(context, kindColour(context, k));
    // The longest kind name has 22 characters and the value at most 63, so with the colon the text
    // needs 87 bytes including its end.
    char out[128];
    snprintf(out, sizeof out, "%s:%s", kKindNames[k], value);
    vqplugin::putValueText(text, size, out);
    return 1;
}

} // namespace lcd1602

using namespace lcd1602;

// Both lists carry their closing zero into the array. Going from merged to plain, that zero
// overwrites the old third width of 150, so nothing of the longer list stays visible.
void LCD1602_Analysis::updateColumnWidths(DecodeDataSetting* context) {
    static const uint32_t plain[] = {170, 65, 0}, mergedWidths[] = {170, 350, 150, 0};
    if (merged(context))
        memcpy(g_widths, mergedWidths, sizeof mergedWidths);
    else
        memcpy(g_widths, plain, sizeof plain);
}

void LCD1602_Analysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kNoReportFlag)
        return;
    writeSection(context, items);
}

void LCD1602_Analysis::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    // The pairs have to be set before the rows refer to them. Kinds take their colours from the
    // settings, the last two pairs from the fixed constants.
    for (int pair = 0; pair <= kPairUnknown; ++pair) {
        const int colour = pair < kKinds ? kindColour(c, pair) : pair == kPairPlain ? kPlainColour : kUnknownColour;
        w->setColourPair(pair, vqplugin::textColour(colour), vqplugin::backgroundColour(colour));
    }
    vqplugin::reportDeclareColumns(w, merged(c) ? kMergedColumns : kPlainColumns);
    for (int i = 0; i < 3; ++i)
        w->setColumnColour(i, kPairPlain);
    if (merged(c))
        writeMerged(w, c);
    else
        writePlain(w, c);
}

namespace {

// The report pass's progress word before item i.
struct ReportProgress {
    // Chosen so that a long list adds about 250 to the starting 750: 10000 items give a step of
    // 40, and the last item reports 999. Below 1000 items the step is 1, never 0, since at()
    // divides by it.
    int64_t step;
    explicit ReportProgress(int64_t n) : step(n / 1000 ? 4 * (n / 1000) : 1) {}
    void at(DecodeDataSetting* c, int64_t i) const {
        const int64_t p = 750 + i / step;
        // Rounding in the step can carry the word past the end of the scale: with 1999 items the
        // step is 4 and the last item would give 1249. Such values are not written.
        if (p <= 1000)
            setProgressWord(c, int32_t(p));
    }
};

// The texts of the 256 byte values, made once a report.
struct ValueTexts {
    char text[256][24];
    int length[256];
    explicit ValueTexts(const DecodeDataSetting* c) {
        for (int b = 0; b < 256; ++b) {
            valueText(c, uint8_t(b), text[b], sizeof text[b]);
            length[b] = int(strlen(text[b]));
        }
    }
};

// kindOf: the highest of the kind bits is the first kind.
inline int firstKind(uint32_t code) {
    // The mask keeps bits 30 to 20, the eleven kinds, and drops kUnknown and the byte. Bit 30 has
    // one leading zero and gives 0, bit 20 has eleven and gives 10; the zero test keeps
    // __builtin_clz() defined.
    const uint32_t bits = code & 0x7FF00000u;
    return bits ? __builtin_clz(bits) - 1 : -1;
}

int kindNameLength(int k) {
    static const int lengths[kKinds] = {
        int(strlen(kKindNames[0])), int(strlen(kKindNames[1])), int(strlen(kKindNames[2])),
        int(strlen(kKindNames[3])), int(strlen(kKindNames[4])), int(strlen(kKindNames[5])),
        int(strlen(kKindNames[6])), int(strlen(kKindNames[7])), int(strlen(kKindNames[8])),
        int(strlen(kKindNames[9])), int(strlen(kKindNames[10]))};
    return lengths[k];
}

} // namespace

void LCD1602_Analysis::writePlain(paReportWriter* w, DecodeDataSetting* c) {
    const int64_t n = itemCount();
    const ReportProgress progress(n);
    // Held on the heap because the table of 256 texts and lengths takes about 7 KB.
    const std::unique_ptr<ValueTexts> values(new ValueTexts(c));
    int nameLength[kKinds];
    for (int k = 0; k < kKinds; ++k)
        nameLength[k] = kindNameLength(k);
    const ReportItems items = reportItems(c);
    // The word rises only where i reaches a multiple of the step.
    int64_t stepLeft = 0;
    for (int64_t i = 0; reportContinues(c, i, n); ++i) {
        // Starts at zero, so item 0 reports 750 at once. Counting down spares the other items the
        // division in at().
        if (stepLeft == 0) {
            progress.at(c, i);
            stepLeft = progress.step;
        }
        --stepLeft;
        const uint32_t code = items.code(i);
        // This also drops the closing item, which marks the end of decoding and is no transfer.
        if (code & kUnknown)
            continue;
        w->setTime(items.position(i));
        const int k = firstKind(code);
        const int pair = k < 0 ? kPairUnknown : k;
        w->setColumnColour(0, pair);
        w->setColumnColour(1, pair);
        // A code without a kind has just a name in the first column; its byte is not shown.
        if (k < 0) {
            w->setCell(0, "Unknown Command");
        } else {
            w->setCell(0, kKindNames[k], nameLength[k]);
            const uint8_t byte = uint8_t(code);
            w->setCell(1, values->text[byte], values->length[byte]);
        }
        w->writeRow();
        // Back to the plain pair once the row is out, so that the colour of a kind does not
        // outlast its row.
        w->setColumnColour(0, kPairPlain);
        w->setColumnColour(1, kPairPlain);
    }
}

// Joins consecutive items of one kind into a row. One group is open at a time: kind, data and
// bytes describe it, and its time and name are already set in the writer. It is written when the
// kind changes, when a limit is reached or when the loop ends.
void LCD1602_Analysis::writeMerged(paReportWriter* w, DecodeDataSetting* c) {
    const int64_t n = itemCount();
    const ReportProgress progress(n);
    int kind = -1;
    std::string data;
    uint8_t bytes[kAsciiLimit];
    int count = 0;
    char text[4 * kAsciiLimit + 8];
    const std::unique_ptr<ValueTexts> values(new ValueTexts(c));
    auto close = [&] {
        // No group is open before the first item, nor at the end of a report without usable items,
        // and then no row may be written.
        if (kind < 0)
            return;
        w->setCell(1, data.c_str(), int(data.size()));
        w->setCell(2, text, vqplugin::asciiCellText(text, sizeof text, bytes, count));
        w->writeRow();
        for (int i = 0; i < 3; ++i)
            w->setColumnColour(i, kPairPlain);
        kind = -1;
    };
    for (int64_t i = 0; reportContinues(c, i, n); ++i) {
        progress.at(c, i);
        const uint32_t code = codes.at(i);
        // Skipped without closing the group, so equal kinds on both sides of an unknown item still
        // share a row.
        if (code & kUnknown)
            continue;
        const int k = firstKind(code);
        if (k < 0)
            continue; // no kind: nothing to group it with
        const char* value = values->text[uint8_t(code)];
        const size_t valueLength = size_t(values->length[uint8_t(code)]);
        // A group too long for one row goes on in a new row of its kind.
        if (k == kind && count < kAsciiLimit && data.size() + 1 + valueLength <= kDataTextLimit) {
            // Each further value costs a space and its text. With two-character values 42 of them
            // take 125 characters; the next would make 128 and starts a new row.
            data += ' ';
            data.append(value, valueLength);
            bytes[count++] = uint8_t(code);
            continue;
        }
        // Has to come before the new kind, time and name are set, because it writes the row of the
        // old group from the same variables and writer.
        close();
        kind = k;
        w->setTime(positions.at(i));
        for (int col = 0; col < 3; ++col)
            w->setColumnColour(col, k);
        w->setCell(0, kKindNames[k]);
        data.assign(value, valueLength);
        bytes[0] = uint8_t(code);
        count = 1;
    }
    // The last group has no following item to close it.
    close();
}
