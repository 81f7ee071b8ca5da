// The report of both chip sets.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/1_wire/OneWireAnalysis.h"

#include <cstring>
#include <new>

using namespace onewire;

namespace {

const char* const kOneWireColumns[] = {"Reset/Presence", "Data(h)", "ASCII", "Information", nullptr};

// Cuts one four-bit colour index out of the colour word. With 0x321 in the word, shifts 0, 4 and 8
// give 1, 2 and 3.
int colourOfWord(const DecodeDataSetting* context, int shift) {
    return int((uint32_t(context->settingWords[kColourWord]) >> shift) & 0xF);
}

// A pair's number is its place in the list. The report methods name pairs by that number, so a
// colour inserted in the middle renumbers those after it.
void declarePairs(paReportWriter* writer, std::initializer_list<int> palette) {
    int pair = 0;
    for (int index : palette)
        writer->setColourPair(pair++, vqplugin::textColour(index), vqplugin::backgroundColour(index));
}

void pairOf(paReportWriter* writer, int first, int last, int pair) {
    for (int c = first; c <= last; ++c)
        writer->setColumnColour(c, pair);
}

// Only the low eight bits are formatted, so a caller may hand over a whole result code.
void hexText(const DecodeDataSetting* context, uint32_t value, char* text, int size) {
    vqplugin::formatValue(context->displayFlags, value & 0xFF, VQ_RADIX_HEX, 8, text, size, nullptr);
}

void asciiText(const uint8_t* bytes, int count, char* text, int size) {
    text[0] = 0;
    vqplugin::asciiCellText(text, size, bytes, count);
}

// One byte's value in hexadecimal (column 1) and as ASCII (column 2).
void valueCells(paReportWriter* writer, const DecodeDataSetting* context, uint32_t value) {
    char cell[16];
    hexText(context, value, cell, sizeof cell);
    writer->setCell(1, cell);
    const uint8_t b = uint8_t(value);
    asciiText(&b, 1, cell, sizeof cell);
    writer->setCell(2, cell);
}

// Bytes gathered into one row: their hexadecimal texts, blank-separated.
struct ByteRow {
    uint8_t bytes[32];
    int count = 0;
    char hex[32 * 3 + 1];
    void add(const DecodeDataSetting* context, uint32_t value) {
        // Bytes past the arrays' end are dropped. Raw rows take at most 32 and the serial row is
        // written at 6, so neither report reaches this.
        if (count >= 32)
            return;
        // The first byte starts at the buffer's head whatever it held before. With two-digit
        // texts, "28 FF" is 5 long, so the third byte's text starts at 6 with 91 of the 97
        // characters left.
        char* at = hex + (count == 0 ? 0 : strlen(hex));
        if (count > 0)
            *at++ = ' ';
        hexText(context, value, at, int(sizeof hex - size_t(at - hex)));
        bytes[count++] = uint8_t(value);
    }
    void clear() {
        count = 0;
        hex[0] = 0;
    }
};

} // namespace

void OneWire_Analysis::buildReport(DecodeDataSetting* context, int64_t) {
    if (!context || (context->displayFlags & 0x200u))
        return; // the host wants no report
    // From here on, a failed allocation or open returns with the old section closed and no new one
    // assigned.
    section.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return;
    if (writer->open(context, positions.count(), false)) {
        if (chipSet(context) == kDs2401Set)
            writeDs2401Report(writer, context);
        else
            writeRawReport(writer, context);
        // Reached after a cancelled report too, since the two methods just return: the rows
        // written until then still become the section.
        section = writer->finish();
    }
    delete writer;
}

// Successive data codes share a row until it is full or a reset, presence, unknown or incomplete
// code arrives, which then gets its own row. Pairs 0 to 2 are the user's reset, presence and data
// colours, 3 is the resting colour and 4 marks unknown and incomplete items.
void OneWire_Analysis::writeRawReport(paReportWriter* writer, DecodeDataSetting* context) {
    declarePairs(writer, {colourOfWord(context, 0), colourOfWord(context, 4), colourOfWord(context, 8), 7, 14});
    vqplugin::reportDeclareColumns(writer, kOneWireColumns);
    pairOf(writer, 0, 3, 3);
    const uint32_t sizeIndex = (uint32_t(context->settingWords[kRangeWord]) >> 8) & 0xF;
    // Bits 8 to 11 of the range word choose the row length: 0x200 gives index 2 and so 32 bytes,
    // and an index other than 1 or 2 gives 8. ByteRow holds no more than 32.
    const int perRow = sizeIndex == 1 ? 16 : sizeIndex == 2 ? 32 : 8;
    int64_t start = 0, end = 0;
    onewire::decodeRange(context, &start, &end);
    paProgress progress(context, start, end, 1);
    ByteRow row;
    row.clear();
    char cell[128];
    auto writeData = [&] {
        if (row.count == 0)
            return;
        writer->setColumnColour(1, 2);
        writer->setCell(1, row.hex);
        asciiText(row.bytes, row.count, cell, sizeof cell);
        writer->setColumnColour(2, 3);
        writer->setCell(2, cell);
        writer->writeRow();
        // Column colours are set apart from the cells, so each row puts them back to the resting
        // pair for the next one.
        pairOf(writer, 0, 3, 3);
        row.clear();
    };
    const int64_t stored = codes.count();
    for (int64_t k = 0; reportContinues(context, k, stored - 1); ++k) {
        const int64_t position = positions.at(k);
        if (!progress.update(position))
            return;
        const uint32_t code = codes.at(k);
        const uint32_t kind = code >> 28;
        if (kind == kKindData) {
            // Fullness is tested before adding, so a full row waits for the next data byte, a
            // marker or the end. At 8 a row, ten successive bytes make rows of 8 and 2, each timed
            // by its first byte.
            if (row.count == perRow)
                writeData();
            if (row.count == 0)
                writer->setTime(position);
            row.add(context, code);
            continue;
        }
        // Passed over before writeData runs, so these kinds do not split a run of data bytes.
        if (kind != kKindReset && kind != kKindPresence && kind != kKindUnknown && kind != kKindUncomplete)
            continue;
        writeData();
        writer->setTime(position);
        if (kind == kKindReset) {
            writer->setColumnColour(0, 0);
            writer->setCell(0, "Reset Pulse");
        } else if (kind == kKindPresence) {
            writer->setColumnColour(0, 1);
            writer->setCell(0, "Presence Pulse");
        } else if (kind == kKindUnknown) {
            writer->setColumnColour(3, 4);
            writer->setCell(3, "Unknown");
        } else {
            pairOf(writer, 1, 3, 4);
            valueCells(writer, context, code);
            writer->setCell(3, "Uncomplete Byte");
        }
        writer->writeRow();
        pairOf(writer, 0, 3, 3);
    }
    writeData();
}

// Pairs 0 to 2 are the user's colours as in the raw report; 3 is a known command, 4 the family
// code, 5 a passed check, 6 the resting colour and 7 a failure or unknown item.
void OneWire_Analysis::writeDs2401Report(paReportWriter* writer, DecodeDataSetting* context) {
    declarePairs(writer,
                 {colourOfWord(context, 0), colourOfWord(context, 4), colourOfWord(context, 8), 10, 4, 11, 7, 14});
    vqplugin::reportDeclareColumns(writer, kOneWireColumns);
    pairOf(writer, 0, 3, 6);
    int64_t start = 0, end = 0;
    onewire::decodeRange(context, &start, &end);
    paProgress progress(context, start, end, 1);
    ByteRow serial;
    serial.clear();
    char cell[128];
    auto writeRow = [&] {
        writer->writeRow();
        pairOf(writer, 0, 3, 6);
    };
    // One byte's row: its value, its ASCII and what it is, in `pair`.
    auto byteRow = [&](uint32_t value, int pair, const char* info) {
        // Sets no time itself; the unknown and incomplete rows set theirs before calling.
        pairOf(writer, 1, 3, pair);
        valueCells(writer, context, value);
        writer->setCell(3, info);
        writeRow();
    };
    // Serial bytes cut short by anything else keep a row of their own.
    auto writeSerial = [&] {
        if (serial.count == 0)
            return;
        pairOf(writer, 1, 3, 2);
        writer->setCell(1, serial.hex);
        asciiText(serial.bytes, serial.count, cell, sizeof cell);
        writer->setCell(2, cell);
        writer->setCell(3, "Serial Number");
        writeRow();
        serial.clear();
    };
    const int64_t stored = codes.count();
    for (int64_t k = 0; reportContinues(context, k, stored - 1); ++k) {
        const int64_t position = positions.at(k);
        if (!progress.update(position))
            return;
        const uint32_t code = codes.at(k);
        const uint32_t kind = code >> 28;
        const uint32_t v = code & 0xFF;
        if (kind == kKindIdle)
            continue;
        if (kind == kKindUnknown || kind == kKindUncomplete) {
            writeSerial();
            writer->setTime(position);
            byteRow(v, 7, kind == kKindUnknown ? "Unknown" : "Uncomplete Byte");
            continue;
        }
        if (kind != kKindState)
            continue;
        const uint32_t step = dsStep(code);
        if (step == kDsSerial) {
            serial.add(context, v);
            // Six bytes complete the serial number and are written at once. A shorter run stays
            // gathered until another step, an unknown or incomplete item, or the end writes it.
            if (serial.count == 6)
                writeSerial();
            continue;
        }
        writeSerial();
        // The twelve bits between the kind and the low half. For a command, 0 is read and 1 is
        // search; for the CRC, bit 0 set means it passed.
        const uint32_t extra = (code >> 16) & 0xFFF;
        switch (step) {
        case kDsReset:
        case kDsPresence:
            writer->setTime(position);
            writer->setColumnColour(0, step == kDsReset ? 0 : 1);
            writer->setCell(0, step == kDsReset ? "Reset" : "Presence");
            writeRow();
            break;
        case kDsRomCommand:
            byteRow(v, extra < 2 ? 3 : 7,
                    extra == 0 ? "Read Rom Command" : extra == 1 ? "Search Rom Command" : "Unknown Command");
            break;
        case kDsFamily:
            byteRow(v, 4, "Family Code");
            break;
        case kDsCrc:
            byteRow(v, (extra & 1) ? 5 : 7, (extra & 1) ? "CRC Pass" : "CRC Fail");
            break;
        case kDsMatch0:
        case kDsMatch1: {
            // Only bit 0 counts: a 1 matches in the kDsMatch1 step and fails in kDsMatch0. The
            // ASCII column stays unwritten.
            const bool match = (v & 1) == (step == kDsMatch1 ? 1u : 0u);
            pairOf(writer, 1, 3, match ? 5 : 7);
            writer->setCell(1, (v & 1) ? "1" : "0");
            writer->setCell(3, match ? "Match" : "Not Match");
            writeRow();
            break;
        }
        case kDsMatchByte:
            pairOf(writer, 1, 3, v == 0x63 ? 5 : 7);
            hexText(context, v, cell, sizeof cell);
            writer->setCell(1, cell);
            writer->setCell(3, v == 0x63 ? "Match" : "Not Match");
            writeRow();
            break;
        default:
            break;
        }
    }
    // Writes a serial number that the end of the codes cut short.
    writeSerial();
}
