// The CEC report: one row per frame with data bytes, Default (header as a
// number) or Advanced (initiator, destination and opcode named).
#include "engine/plugins/PluginUtil.h"
#include "plugins/cec/VqCEC_Analysis.h"

#include <cstdio>
#include <cstring>

using namespace cec;

namespace {

// How the next block of a frame is read. The start item sets it, and each block moves it on:
// header, then opcode in Advanced, then data until the next start.
enum CecExpect { kExpectAdvancedHeader, kExpectHeader, kExpectOpcode, kExpectData };
// Which cell the last block went to, so that the ACK item following it can colour that same cell.
enum CecPlaced { kPlacedHeader, kPlacedOpcode, kPlacedData };

} // namespace

void VqCEC_Analysis::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200u)
        return;
    writeSection(context, items);
}

void VqCEC_Analysis::declareReportColours(paReportWriter* w, const DecodeDataSetting* c) {
    const uint32_t f = uint32_t(c->settingWords[kWordFormat]);
    // Nibble shifts as in the settings rows of VqCEC_Texts.cpp; the opcode's starts at 21 because
    // bit 20 holds the format choice.
    const int header = int((f >> 4) & 0xF), data = int((f >> 8) & 0xF), ack = int((f >> 16) & 0xF),
              opcode = int((f >> 21) & 0xF);
    // Pairs 0 to 4 are accepted header, data, ACK, opcode, then the ASCII cell with fixed palette
    // entry 4. The numbers used in writeReport and writeAsciiCell depend on this order.
    const int plain[5] = {header, data, ack, opcode, 4};
    for (int i = 0; i < 5; ++i)
        w->setColourPair(i, vqplugin::textColour(plain[i]), vqplugin::backgroundColour(plain[i]));
    // Pairs 5, 6 and 7 mark a refused header, data byte or opcode: the cell keeps its own
    // background, and its text takes the background colour of entry 14, the index formatItem
    // returns for a refused ACK.
    const int refused[3] = {header, data, opcode};
    for (int i = 0; i < 3; ++i)
        w->setColourPair(5 + i, vqplugin::backgroundColour(14), vqplugin::backgroundColour(refused[i]));
    // Pair 8 is the resting colour: CecRow::clear and resetRowColours put it on whatever no item
    // has coloured.
    w->setColourPair(8, vqplugin::textColour(7), vqplugin::backgroundColour(7));
}

void VqCEC_Analysis::resetRowColours(paReportWriter* w) {
    // The list's length depends on the advanced member, so writeReport must set that before it
    // calls this.
    const char* const* names = columnNames(advanced);
    for (int i = 0; names[i]; ++i)
        w->setColumnColour(i, 8);
}

namespace {

// A row as it is collected: the writer sees it only when it is written, so
// a frame without data bytes leaves no row pending.
struct CecRow {
    // Twelve columns cover both formats: the highest one filled here is 9, the eighth data byte in
    // Advanced.
    char cells[12][64];
    int lengths[12];
    int pairs[12];
    // Emptying the first character is enough, since flush skips a cell whose text begins with a
    // null.
    void clear() {
        for (int i = 0; i < 12; ++i) {
            cells[i][0] = 0;
            lengths[i] = 0;
            pairs[i] = 8;
        }
    }
    void set(int column) { lengths[column] = int(strlen(cells[column])); }
};

// The text of each byte value, made once a report: the display flags and
// radix hold for all of it.
struct CecByteTexts {
    uint32_t flags, radix;
    char texts[256][64];
    int lengths[256];
    CecByteTexts(uint32_t f, uint32_t r) : flags(f), radix(r) {
        // -1 means not formatted yet, which keeps a text of length 0 a valid stored result.
        for (int& n : lengths)
            n = -1;
    }
    void copy(uint8_t b, char* cell, int* length) {
        if (lengths[b] < 0) {
            vqplugin::formatValueAscii(flags, b, radix, 8, texts[b], sizeof texts[b]);
            lengths[b] = int(strlen(texts[b]));
        }
        // The extra byte is the terminating null. The cell must have room for 64 characters, as
        // the stored text has.
        memcpy(cell, texts[b], size_t(lengths[b]) + 1);
        *length = lengths[b];
    }
};

} // namespace

void VqCEC_Analysis::writeAsciiCell(paReportWriter* w, const uint8_t* bytes, int count) {
    // The text holds 15 characters, one a byte: the writer escapes them.
    char text[16] = {};
    vqplugin::asciiCellText(text, sizeof text, bytes, count);
    const int column = advanced ? 10 : 9;
    w->setColumnColour(column, 4);
    w->setCell(column, text);
}

void VqCEC_Analysis::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    // Read again from the settings, so the layout follows the format chosen now, even if the items
    // were decoded under the other one.
    advanced = (uint32_t(c->settingWords[kWordFormat]) & kAdvancedFlag) != 0;
    const int64_t items = itemCount() - closingItems();
    if (items <= 0 && c->streamWord == 0)
        return;
    declareReportColours(w, c);
    vqplugin::reportDeclareColumns(w, columnNames(advanced));
    resetRowColours(w);
    const uint32_t radix = c->displayRadix == 4 ? 0 : c->displayRadix;
    // Advanced has an opcode column between header and data, which moves D0 and ASCII one to the
    // right.
    const int firstData = advanced ? 2 : 1, asciiColumn = advanced ? 10 : 9;
    // A CEC frame has at most 16 blocks. In Default the opcode counts as a data byte, so 15 hold
    // everything after the header.
    uint8_t bytes[kRowBytes];
    int n = 0;
    int expect = kExpectAdvancedHeader, placed = kPlacedHeader;
    int64_t time = 0;
    CecRow row;
    row.clear();
    CecByteTexts byteTexts(c->displayFlags, radix);
    // Writes the collected row and empties it for the next frame. The ASCII cell needs bytes and
    // n, so it comes before n is set to 0.
    auto flush = [&] {
        w->setTime(time);
        for (int col = 0; col < asciiColumn; ++col) {
            w->setColumnColour(col, row.pairs[col]);
            if (row.cells[col][0])
                w->setCell(col, row.cells[col], row.lengths[col]);
        }
        writeAsciiCell(w, bytes, n);
        w->writeRow();
        resetRowColours(w);
        row.clear();
        n = 0;
    };
    for (int64_t i = 0; reportContinues(c, i, items); ++i) {
        const uint32_t code = codes.at(i);
        const uint32_t kind = code & kKindMask;
        // The cast drops the header and opcode flags: the role of a block comes from its place in
        // the frame, through expect.
        const uint8_t b = uint8_t(code);
        if (code == kTerminator)
            continue;
        if (kind == kStart) {
            // A frame ends only where the next one starts or the items run out. Without data bytes
            // it is dropped, and its header and opcode cells are overwritten before a later row
            // can be written.
            if (n)
                flush();
            time = positions.at(i);
            expect = advanced ? kExpectAdvancedHeader : kExpectHeader;
            placed = kPlacedHeader;
        } else if (kind == kBlock) {
            switch (expect) {
            case kExpectAdvancedHeader:
                // addressName masks to four bits, so b goes in whole as the destination: 0x4F
                // gives "DVD1 (4) -> Broadcast (15)".
                snprintf(row.cells[0], sizeof row.cells[0], "%s -> %s", addressName(b >> 4), addressName(b));
                row.set(0);
                expect = kExpectOpcode;
                placed = kPlacedHeader;
                break;
            case kExpectHeader:
                byteTexts.copy(b, row.cells[0], &row.lengths[0]);
                // Default has no opcode column, so the opcode becomes the first data byte, in D0.
                expect = kExpectData;
                placed = kPlacedHeader;
                break;
            case kExpectOpcode:
                if (const char* name = opcodeName(b))
                    snprintf(row.cells[1], sizeof row.cells[1], "%s (%02X)", name, b);
                else
                    snprintf(row.cells[1], sizeof row.cells[1], "Undefined OPCode (%020X)", unsigned(b));
                row.set(1);
                expect = kExpectData;
                placed = kPlacedOpcode;
                break;
            default:
                // Bytes past the eighth have no cell; past the row's store
                // they are not kept.
                if (n < 8)
                    byteTexts.copy(b, row.cells[firstData + n], &row.lengths[firstData + n]);
                // n stops at 15, and bytes past the eighth still reach the ASCII cell.
                if (n < kRowBytes)
                    bytes[n++] = b;
                placed = kPlacedData;
                break;
            }
        } else if (kind == kAck) {
            // The decoder has already inverted the bit for broadcast frames, so nonzero means
            // refused for both kinds of frame.
            const bool refused = (code & 3u) != 0;
            // The item colours the cell of the block before it. For data, n already counts that
            // byte: in Advanced the third byte has n = 3, so column 2 + 3 - 1 = 4, which is D2.
            // Past the eighth byte there is no cell to colour.
            if (placed == kPlacedHeader)
                row.pairs[0] = refused ? 5 : 0;
            else if (placed == kPlacedOpcode)
                row.pairs[1] = refused ? 7 : 3;
            else if (n <= 8)
                row.pairs[firstData + n - 1] = refused ? 6 : 1;
        }
    }
    if (abortRequested(c))
        return; // the pending row is not written
    // No start item follows the last frame, so its row is written here.
    if (n)
        flush();
}
