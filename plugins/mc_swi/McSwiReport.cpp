// Item texts and colours, the report's columns and the report of the MC
// single-wire decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/mc_swi/SwiVocabulary.h"
#include "plugins/mc_swi/VkMC_SWI.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace mcswi {

// The index of a name here is the column number that SwiReportRows passes to setCell, so
// reordering the table means changing those numbers too. The null ends the list for
// reportDeclareColumns; reportColumnText passes the count of 14 instead.
const char* const kReportColumns[15] = {"I/O Flag", "Length(Dec)", "OpCode", "Param1",   "Param2",
                                        "D0",       "D1",          "D2",     "D3",       "D4",
                                        "D5",       "D6",          "D7",     "CheckSum", nullptr};

const char* settingsErrorText() {
    return "Settings error: no sample rate or no SWI channel";
}

// One static table shared by all callers. It holds zeros until VkMC_SWI::updateColumnWidths fills
// its 15 entries, the last of them 0.
uint32_t* columnWidthTable() {
    static uint32_t widths[15] = {};
    return widths;
}

namespace {

// The dataSheet row below passes the length of this list as a literal 1, so another entry needs
// that count changed as well.
const vqplugin::SettingChoice kMcSwiDataSheets[] = {{"ATECC608B", nullptr}};
// The mode word's bit 27 marks a block the dialog stored; the defaults leave
// it, and the flags, clear.
const vqplugin::Setting kMcSwiSettingRows[] = {
    vqplugin::channelSetting("channel", "SWI", 0),
    vqplugin::choiceSetting("dataSheet", "Data Sheet", vqplugin::wordBits(kModeWord, 0, 1), 0,
                            kMcSwiDataSheets, 1, vqplugin::SettingSlot::Left),
    vqplugin::colourSetting("colourFromDevice", "From Crypto Device", kColourWord, 0, kDefaultColourWord),
    vqplugin::colourSetting("colourToDevice", "To Crypto Device", kColourWord, 1, kDefaultColourWord),
    vqplugin::rangeFromSetting(kModeWord, 16),
    vqplugin::rangeToSetting(kModeWord, 20),
    vqplugin::fixedSetting(vqplugin::wordBits(kModeWord, 27, 1), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
};
// The setting rows and kSettings spell the bit as a literal 27; this stops the build if
// kModeStored moves away from them.
static_assert(kModeStored == 1u << 27, "the stored mark");

} // namespace

// The dialog, its check for stored settings and writeDefaults all work from this one declaration,
// which keeps their defaults in step.
const vqplugin::SettingsDeclaration kSettings = {"Microchip_SWI Settings",
                                                 kMcSwiSettingRows,
                                                 int(std::size(kMcSwiSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kModeWord | 1u << kSpareWord | 1u << kColourWord,
                                                 vqplugin::wordBits(kModeWord, 27, 5),
                                                 1,
                                                 {2, 5, 7, 11},
                                                 "Parameter"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kReportColumns, 14);
    return 1;
}

namespace {

// The palette index of an item: its timing set's colour, else the code's own.
int swiItemColour(const DecodeDataSetting* context, uint32_t code) {
    const uint32_t colours = uint32_t(context->settingWords[kColourWord]);
    // The top two bits must be tested first, because bits 8-15 hold a palette index only in codes
    // of neither set; in a data item they hold the byte's number. A wake item, 0x4E000000, gives 1
    // and so takes the colour in bits 4-7 of the colour word.
    switch (code >> 30) {
    case 2:
        return int(colours & 0xF);
    case 1:
        return int((colours >> 4) & 0xF);
    default:
        return int((code >> 8) & 0xFF);
    }
}

} // namespace

// Turns one stored item into its text and colours. The fields are those SwiPacket's emit() packed:
// kind in bits 24-27, command row in bits 16-23, received byte in bits 0-7. Returns 1 for an item
// with colours, 0 for an idle one.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    const uint32_t kind = (code >> 24) & 0xF;
    const uint32_t byte = code & 0xFF;
    const int row = int((code >> 16) & 0xFF);
    const size_t n = size_t(size);
    // Chosen before the switch so that the two checksum cases can replace it with their fixed
    // palette entries.
    int colour = swiItemColour(context, code);
    switch (kind) {
    case swi::kKindCrcWrong:
        snprintf(text, n, "CheckSum:%02X", byte);
        colour = 14;
        break;
    case swi::kKindCrcRight:
        snprintf(text, n, "CheckSum:%02X", byte);
        colour = 11;
        break;
    case swi::kKindData:
        // The number was set by emit() relative to the packet's first data byte: packet index 9 of
        // a command shows as D3 (9 - 6), of a transmit packet as D7 (9 - 2). It is kept in 8 bits,
        // so it starts again at D0 after D255.
        snprintf(text, n, "D%u: %02X", (code >> 8) & 0xFF, byte);
        break;
    case swi::kKindParam2:
        snprintf(text, n, "%s:%02X", swi::param2Name(row), byte);
        break;
    case swi::kKindParam1:
        snprintf(text, n, "%s:%02X", swi::param1Name(row), byte);
        break;
    case swi::kKindOpcode:
        snprintf(text, n, "Opcode:%s(%02X)", swi::commandRow(row).name, byte);
        break;
    case swi::kKindCount:
        snprintf(text, n, "Len:%u", byte);
        break;
    case swi::kKindSleep:
        snprintf(text, n, "Sleep:%02X", byte);
        break;
    case swi::kKindIdleFlag:
        snprintf(text, n, "Idle:%02X", byte);
        break;
    case swi::kKindTransmit:
        snprintf(text, n, "Transmit:%02X", byte);
        break;
    case swi::kKindCommand:
        snprintf(text, n, "CMD:%02X", byte);
        break;
    case swi::kKindReserved:
        snprintf(text, n, "Reserved:%02X", byte);
        break;
    case swi::kKindWake:
        snprintf(text, n, "Wake");
        break;
    case swi::kKindIdle:
        snprintf(text, n, "Idle");
        // Takes back the 24 set above and leaves before setItemColours: an idle stretch has text
        // but no colours.
        context->colourValid = 0;
        return 0;
    case swi::kKindSettingsError:
        snprintf(text, n, "%s", settingsErrorText());
        break;
    default:
        break; // the text is left as it is
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

} // namespace mcswi

using namespace mcswi;

void VkMC_SWI::buildReport(DecodeDataSetting* context, int64_t items) {
    if (!context || (context->displayFlags & 0x200u))
        return; // the host wants no report
    writeSection(context, items);
}

namespace {

// One report pass: the row being built and what it has gathered.
class SwiReportRows {
public:
    SwiReportRows(paReportWriter* writer) : m_writer(writer) {}

    // Pair 2 is the neutral one writeReport defines; a cell that gets text is given its own pair
    // afterwards.
    void resetColours() {
        for (int c = 0; c < 14; ++c)
            m_writer->setColumnColour(c, 2);
    }
    // Leaves the gathered fields alone, since a continuation row belongs to the same packet;
    // callers that end a packet clear them.
    void writeRow() {
        m_writer->writeRow();
        resetColours();
        m_used = false;
    }
    // Starts a row for a flag or an error, first writing out the row before it if that holds
    // anything. Packets have no end item, so the next flag is what closes a packet's row.
    void flagRow(int64_t time, const char* text, int pair) {
        if (m_used)
            writeRow();
        resetColours();
        clearFields();
        m_rowTime = time;
        m_writer->setTime(time);
        m_writer->setCell(0, text);
        m_writer->setColumnColour(0, pair);
        m_used = true; // a flag with nothing after it keeps its row
    }
    // Adds one decoded item to the row. Items must come in stored order, because multi-byte cells
    // and the data columns depend on what came before.
    void item(int64_t time, uint32_t code) {
        const int pair = (code & kSet1) ? 1 : 0;
        const uint32_t byte = code & 0xFF;
        const int row = int((code >> 16) & 0xFF);
        char cell[64];
        switch ((code >> 24) & 0xF) {
        case swi::kKindCrcWrong:
        case swi::kKindCrcRight:
            // The checksum is two items. The first is only gathered; the second fills the cell, so
            // 3A then 7F show as "3A 7F " in pair 4 when wrong, pair 3 when right.
            appendPending("%02X ", byte);
            if (m_crcSeen) {
                set(13, m_pending, ((code >> 24) & 0xF) == swi::kKindCrcWrong ? 4 : 3);
                m_pending[0] = 0;
                m_pendingLength = 0;
            }
            m_crcSeen = true;
            break;
        case swi::kKindData:
            // Columns 5-12 hold D0 to D7. Of ten data bytes, the last two land under D0 and D1 of
            // a second row, and the checksum follows on that row.
            if (m_dataColumn == 8) {
                // Nine bytes and more: a continuation row at the packet's time keeps them all.
                writeRow();
                m_writer->setTime(m_rowTime);
                m_dataColumn = 0;
            }
            snprintf(cell, sizeof cell, "%02X", byte);
            set(5 + m_dataColumn++, cell, pair);
            break;
        case swi::kKindParam2:
            appendPending("%02X", byte);
            // Param2 also spans two items: the first byte and a space wait in m_pending, the
            // second completes the cell. Bytes 01 and 00 show as "(01 00)" after the name, in the
            // order received.
            if (m_param2First) {
                snprintf(cell, sizeof cell, "%s(%s)", swi::param2Name(row), m_pending);
                set(4, cell, pair);
                m_pending[0] = 0;
                m_pendingLength = 0;
                m_param2First = false;
            } else {
                appendPending(" ", 0);
                m_param2First = true;
            }
            break;
        case swi::kKindParam1:
            snprintf(cell, sizeof cell, "%s(%02X)", swi::param1Name(row), byte);
            set(3, cell, pair);
            // Makes the next Param2 byte count as the first of its two.
            m_param2First = false;
            break;
        case swi::kKindOpcode:
            snprintf(cell, sizeof cell, "%s(%02X)", swi::commandRow(row).name, byte);
            set(2, cell, pair);
            break;
        case swi::kKindCount:
            snprintf(cell, sizeof cell, "%u", byte);
            set(1, cell, pair);
            m_dataColumn = 0;
            break;
        case swi::kKindSleep:
        case swi::kKindIdleFlag:
        case swi::kKindWake: {
            const uint32_t kind = (code >> 24) & 0xF;
            if (kind == swi::kKindWake)
                snprintf(cell, sizeof cell, "Wake");
            else
                snprintf(cell, sizeof cell, kind == swi::kKindSleep ? "Sleep(%02X)" : "Idle(%02X)", byte);
            // These rows are complete at once, as emit() makes no items for bytes that follow a
            // sleep or idle flag.
            flagRow(time, cell, pair);
            writeRow();
            clearFields();
            break;
        }
        case swi::kKindTransmit:
        case swi::kKindCommand:
            snprintf(cell, sizeof cell,
                     ((code >> 24) & 0xF) == swi::kKindTransmit ? "Transmit(%02X)" : "CMD(%02X)", byte);
            // The row stays open here for the count, parameters, data and checksum of the packet.
            flagRow(time, cell, pair);
            break;
        case swi::kKindSettingsError:
            flagRow(time, "Error", 4);
            set(13, settingsErrorText(), 4);
            writeRow();
            break;
        default:
            break; // idle, reserved flag
        }
    }
    // Writes the last packet's row, which no later flag pushes out.
    void end() {
        if (m_used)
            writeRow();
        resetColours();
    }

private:
    void set(int column, const char* text, int pair) {
        m_writer->setCell(column, text);
        m_writer->setColumnColour(column, pair);
        m_used = true;
    }
    void appendPending(const char* format, uint32_t byte) {
        // An append needs at most three characters and the terminator. Stopping at a length of 252
        // keeps snprintf from cutting the text, so the length it returns matches what was stored.
        if (m_pendingLength < int(sizeof m_pending) - 4)
            m_pendingLength += snprintf(m_pending + m_pendingLength,
                                        sizeof m_pending - size_t(m_pendingLength), format, byte);
    }
    void clearFields() {
        m_pending[0] = 0;
        m_pendingLength = 0;
        m_crcSeen = false;
        m_param2First = false;
        m_dataColumn = 0;
    }

    paReportWriter* m_writer;
    // Shared by Param2 and the checksum, so each empties it after filling its cell.
    char m_pending[256] = {};
    int m_pendingLength = 0;
    bool m_crcSeen = false;
    bool m_param2First = false;
    // The next data column, 0 to 8; at 8 the row is full and the next data byte opens another.
    int m_dataColumn = 0;
    // Set once the row holds a cell not yet written out.
    bool m_used = false;
    int64_t m_rowTime = 0;
};

} // namespace

void VkMC_SWI::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    const int64_t n = itemCount();
    // A single item is just the opening idle that decode() stores for an empty range.
    if (n == 1 && context->streamWord == 0)
        return;
    const uint32_t colours = uint32_t(context->settingWords[kColourWord]);
    // The writer's colour pairs as SwiReportRows uses them: 0 and 1 for the two timing sets, 2
    // neutral, 3 checksum right, 4 checksum wrong or an error. Entries 11 and 14 match the
    // checksum colours in dataConv.
    const int pairs[5] = {int(colours & 0xF), int((colours >> 4) & 0xF), 7, 11, 14};
    for (int i = 0; i < 5; ++i)
        writer->setColourPair(i, vqplugin::textColour(pairs[i]), vqplugin::backgroundColour(pairs[i]));
    vqplugin::reportDeclareColumns(writer, kReportColumns);
    SwiReportRows rows(writer);
    rows.resetColours();
    int64_t start = 0, end = 0;
    // The same range decode() walked, so that item positions measure the progress.
    mcswi::decodeRange(context, &start, &end);
    paProgress progress(context, start, end, 1);
    for (int64_t i = 0; reportContinues(context, i, n - 1); ++i) {
        const int64_t position = positions.at(i);
        // A stopped report returns without rows.end(), leaving the row in progress unwritten by
        // this pass.
        if (!progress.update(position))
            return;
        rows.item(position, codes.at(i));
    }
    rows.end();
}
