// The I2C EEPROM report: one row per START, a continuation row for every
// further 16 data bytes, each with its ASCII cell.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/i2c_eeprom/CVkI2CEEPROM.h"

#include <cstring>

using namespace i2c_eeprom;

namespace {

// Display flag: the host wants no report.
constexpr uint32_t kEepromNoReport = 0x200u;
// The colour pair every column starts a row with (palette index 7).
constexpr int kEepromPlainPair = 13;

// The row's data bytes (16 at most) as the report field; the writer escapes
// the line itself.
void eepromAsciiCell(paReportWriter* w, int column, const uint8_t* bytes, int count) {
    // Holds the 16 data bytes a row can carry plus the closing 0, so count must not go past 16;
    // writeReport keeps to that by closing a row at 16.
    char cell[16 + 1];
    vqplugin::asciiCellText(cell, int(sizeof cell), bytes, count);
    w->setCell(column, cell);
}

} // namespace

void CVkI2CEEPROM::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kEepromNoReport)
        return;
    writeSection(context, items);
}

void CVkI2CEEPROM::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    const int64_t items = itemCount();
    // An empty decode writes nothing, not even the header.
    if (items <= 0)
        return;
    // Pair numbers equal the Colour values, which lets the cell helper below take a Colour
    // directly as its pair. The plain pair 13 comes right after them, so a new Colour has to move
    // it as well.
    for (int pair = 0; pair < kColourCount; ++pair) {
        const int index = colourIndex(context, Colour(pair));
        w->setColourPair(pair, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(kEepromPlainPair, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    const Layout l = layout(context);
    for (int c = 0; c < l.count; ++c)
        w->setColumnName(c, l.names[c]);
    w->writeHeader();
    auto plainColours = [&] {
        for (int c = 0; c < l.count; ++c)
            w->setColumnColour(c, kEepromPlainPair);
    };
    plainColours();
    // The column indexes of a layout are -1 where it has no such column, and those cells are
    // dropped here. The switch below can therefore treat items the same way for every addressing
    // style: with 7-bit addressing, for example, l.second is -1 and a chip-select item leaves no
    // trace.
    auto cell = [&](int column, const char* text, int pair) {
        if (column < 0)
            return;
        w->setCell(column, text);
        w->setColumnColour(column, pair);
    };

    uint8_t bytes[16];
    int dataCount = 0;
    bool rowOpen = false;
    // Closes the current row. The ASCII cell has to be set before writeRow because it belongs to
    // the same row, and the colours go back to plain so the next row colours only the cells it
    // fills. Zeroing dataCount makes the next byte land in D0 again. rowOpen is left alone; both
    // callers set it to true straight afterwards.
    auto emitRow = [&] {
        if (dataCount > 0)
            eepromAsciiCell(w, l.ascii, bytes, dataCount);
        w->writeRow();
        plainColours();
        dataCount = 0;
    };
    const int32_t step = vqplugin::reportProgressStep(int32_t(items > INT32_MAX ? INT32_MAX : items));
    char value[80];
    for (int64_t i = 0; reportContinues(context, i, items); ++i) {
        // Progress runs from 500 to 1000 over the items: item 250 of 1000 gives 625.
        if (i % step == 0)
            setProgressWord(context, int32_t(500 + 500 * i / items));
        const uint32_t code = codes.at(i);
        const uint32_t kind = code & kClassMask;
        const bool nibble = kind == kControlCode || kind == kChipSelect;
        vqplugin::formatValueAscii(context->displayFlags, code & (nibble ? 0xFu : 0xFFu),
                                   context->displayRadix, nibble ? 4 : 8, value, sizeof value);
        switch (kind) {
        case kStart:
            // The low bit that marks a repeated START is masked out of kind, so a repeated START
            // also ends the open row and begins its own.
            if (rowOpen)
                emitRow();
            w->setTime(positions.at(i));
            rowOpen = true;
            break;
        case kData:
            // Keeps dataCount within 0 to 15 for the store below. A transfer of 40 bytes gives
            // rows of 16, 16 and 8, each continuation row timed by its own first byte. Data with
            // no START before it opens a row too.
            if (!rowOpen || dataCount == 16) {
                if (rowOpen)
                    emitRow();
                w->setTime(positions.at(i));
                rowOpen = true;
            }
            cell(l.data + dataCount, value, kColourData);
            bytes[dataCount++] = uint8_t(code);
            break;
        case kControlCode:
        case kAddr7:
            cell(l.first, value, kColourControl);
            break;
        case kAddr8Read:
        case kAddr8Write:
        case kRead:
        case kWrite: {
            // An 8-bit address includes the direction bit, so this one item fills both the address
            // and the Read/Write cell. Plain read and write items fill only the latter.
            if (kind == kAddr8Read || kind == kAddr8Write)
                cell(l.first, value, kColourControl);
            const bool read = kind == kAddr8Read || kind == kRead;
            cell(l.readWrite, read ? "Read" : "Write", read ? kColourRead : kColourWrite);
            break;
        }
        case kChipSelect:
            cell(l.second, value, kColourChip);
            break;
        case kOutputEnable:
            cell(l.second, value, kColourOutputEnable);
            break;
        case kCommandSelect: {
            // Values past the four named commands give null and are shown as the formatted number.
            const char* text = reportCommandText(code & 0xFF);
            cell(l.command, text ? text : value, kColourCommandSelect);
            break;
        }
        case kDeviceId:
            cell(l.deviceId, value, kColourDeviceId);
            break;
        case kWordAddress:
            cell(l.wordAddress, value, kColourAddress);
            break;
        case kAddressHigh:
            cell(l.high, value, kColourAddress);
            break;
        case kAddressLow:
            cell(l.low, value, kColourAddress);
            break;
        default: // acknowledges, STOP, unknown and idle items add nothing
            break;
        }
    }
    // The last row goes out with the writer's finish, its ASCII cell with it.
    if (dataCount > 0)
        eepromAsciiCell(w, l.ascii, bytes, dataCount);
}
