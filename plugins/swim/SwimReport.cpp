// Item texts and colours, the settings defaults, the report's columns and the
// report of the SWIM decoder with its register descriptions.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/swim/SwimRegisters.h"
#include "plugins/swim/VkSWIM.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace swimdec {

// The position in this table is the column number the report uses: 0 command, 1 length, 2 to 4 the
// address bytes, 5 to 12 the data bytes and 13 the information text. Moving a title means changing
// the numbers in SwimReportRows too; the null entry closes the list.
const char* const kReportColumns[15] = {"Command", "Len(Dec)", "A0", "A1", "A2", "D0",          "D1",   "D2",
                                        "D3",      "D4",       "D5", "D6", "D7", "Information", nullptr};

// The pointer leads to one static, writable table, so a change made through it stays for later
// callers.
uint32_t* columnWidthTable() {
    // The fourteen columns, two entries no column uses, and the table's end.
    static uint32_t widths[17] = {90, 50, 40, 40, 40, 30, 30, 30, 30, 30, 30, 30, 30, 700, 80, 80, 0};
    return widths;
}

namespace {

const vqplugin::SettingChoice kSwimFormats[] = {{"Byte", nullptr}, {" Bit", nullptr}};
// The colour word holds reset first, in its top nibble.
const vqplugin::Setting kSwimSettingRows[] = {
    vqplugin::channelSetting("swimChannel", "Swim pin", 0, 0),
    vqplugin::channelSetting("resetChannel", "Rst pin", 1, 1),
    vqplugin::checkSetting("detailReport", "Detail Report", vqplugin::wordBits(kModeWord, 1, 1), true),
    // Stored only: nothing reads the display format, so the dialog keeps it hidden.
    vqplugin::choiceSetting("displayFormat", "Display format", vqplugin::wordBits(kModeWord, 0, 1), 0,
                            kSwimFormats, 2, vqplugin::SettingSlot::None),
    vqplugin::colourSetting("colour2092", "Reset", kColourWord, 7 - kColourReset, kDefaultColourWord),
    vqplugin::colourSetting("colour2093", "pulse (1Khz)", kColourWord, 7 - kColourPulse1k,
                            kDefaultColourWord),
    vqplugin::colourSetting("colour2094", "pulse (2Khz)", kColourWord, 7 - kColourPulse2k,
                            kDefaultColourWord),
    vqplugin::colourSetting("colour2095", "Header", kColourWord, 7 - kColourHeader, kDefaultColourWord),
    vqplugin::colourSetting("colour2096", "Command", kColourWord, 7 - kColourCommand, kDefaultColourWord),
    vqplugin::colourSetting("colour2097", "Data", kColourWord, 7 - kColourData, kDefaultColourWord),
    vqplugin::colourSetting("colour2098", "Parity Error", kColourWord, 7 - kColourParityError,
                            kDefaultColourWord),
    vqplugin::colourSetting("colour2099", "NACK", kColourWord, 7 - kColourNack, kDefaultColourWord),
    vqplugin::rangeFromSetting(kRangeWord, 0, "From", "from"),
    vqplugin::rangeToSetting(kRangeWord, 4, "To", nullptr, "to"),
    vqplugin::fixedSetting(vqplugin::wordBits(kRangeWord, 28, 4), int32_t(kRangeStored >> 28)),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2),
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
};

} // namespace

// The defaults leave the flags as they are.
const vqplugin::SettingsDeclaration kSettings = {"SWIM Settings",
                                                 kSwimSettingRows,
                                                 int(std::size(kSwimSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kRangeWord | 1u << kColourWord | 1u << kModeWord,
                                                 vqplugin::wordBits(kRangeWord, 28, 4),
                                                 1,
                                                 {6, 2, 4, 14},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kReportColumns, 14);
    return 1;
}

// Turns one item code into its text and colours. Returns 1 when the item has both, and 0 when the
// code can't be obtained or the item is an idle mark.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    const uint32_t colours = uint32_t(context->settingWords[kColourWord]);
    const uint32_t v = code & 0xFFu;
    const size_t n = size_t(size);
    const uint32_t kind = code & kKindMask;
    int colour = 0;
    // Pulse trains and the idle mark are matched as whole codes first. What is left carries its
    // element, its kind and a value in separate bits, so the default branch takes it apart with
    // the masks.
    switch (code) {
    case 0x80000u:
        snprintf(text, n, "2KHz");
        colour = colourIndex(colours, kColourPulse2k);
        break;
    case 0x40000u:
        snprintf(text, n, "1.5KHz");
        colour = colourIndex(colours, kColourPulse2k);
        break;
    case 0x20000u:
        snprintf(text, n, "1KHz");
        colour = colourIndex(colours, kColourPulse1k);
        break;
    case 0x10000u:
        snprintf(text, n, "0.75KHz");
        colour = colourIndex(colours, kColourPulse1k);
        break;
    // An idle mark still gets its text, but colourValid goes back to 0 and the return skips
    // setItemColours.
    case kIdle:
        snprintf(text, n, "IDLE");
        context->colourValid = 0;
        return 0;
    default:
        switch (code & kElementMask) {
        case kAck:
            snprintf(text, n, v == 1 ? "ACK(1)" : v == 0 ? "NACK(0)" : "");
            colour = v ? 11 : colourIndex(colours, kColourNack);
            break;
        case kParity:
            // Bit 0 is the parity bit as received and bit 1 tells whether it matched the data. Low
            // bits 10 give "Parity(0)" in colour 11, while low bits 01 give "Parity(1)" in the
            // parity error colour.
            snprintf(text, n, "Parity(%u)", code & 1u);
            colour = (code & 2u) ? 11 : colourIndex(colours, kColourParityError);
            break;
        case kValue:
            // The command colour also serves length and address values; the data kind alone
            // replaces it below.
            colour = colourIndex(colours, kColourCommand);
            if (kind == kKindCommand) {
                snprintf(text, n, "%s(%01X)", swim::commandName(v), v);
            } else if (kind == kKindLength) {
                // Decimal first, then hex: a length of 16 reads "16(10)".
                snprintf(text, n, "%u(%02X)", v, v);
            } else {
                snprintf(text, n, "%02X", v);
                if (kind == kKindData)
                    colour = colourIndex(colours, kColourData);
            }
            break;
        case kHeader:
            colour = colourIndex(colours, kColourHeader);
            // The three address kinds share the last text, so the item itself doesn't show which
            // address byte follows.
            snprintf(text, n, "%s",
                     kind == kKindCommand  ? "CMD"
                     : kind == kKindLength ? "Length"
                     : kind == kKindData   ? "Data"
                                           : "Address");
            break;
        default:
            break; // the text is left as it is
        }
        break;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

} // namespace swimdec

using namespace swimdec;

void VkSWIM::buildReport(DecodeDataSetting* context, int64_t items) {
    if (!context || (context->displayFlags & 0x200u))
        return; // the host wants no report; the previous section stays
    // The range is worked out again from the settings because writeReport measures its progress
    // against rangeStart and rangeEnd.
    swimdec::decodeRange(context, &rangeStart, &rangeEnd);
    writeSection(context, items);
}

namespace {

// Pairs 4 to 6 are filled by writeReport's loop from the colours of the same index, so these
// numbers must stay in step with the colour order. Pair 8 is set separately there.
constexpr int kPairCommand = 4, kPairData = 5, kPairParityError = 6, kPairPlain = 8;
constexpr int kInformationColumn = 13;

// One report pass: the transaction being gathered and its row.
class SwimReportRows {
public:
    SwimReportRows(paReportWriter* writer, const DecodeDataSetting* context)
        : m_writer(writer), m_flags(context->displayFlags), m_radix(context->displayRadix),
          m_detail((uint32_t(context->settingWords[kModeWord]) & kModeDetailReport) != 0) {}

    void resetColours() {
        for (int c = 0; c < 14; ++c)
            m_writer->setColumnColour(c, kPairPlain);
    }

    // Takes the items in stream order. Value items fill the cells of the open row, and a command
    // header closes the transaction before it, so a row is written only once its successor starts
    // or the pass ends.
    void item(int64_t position, uint32_t code) {
        const uint32_t element = code & kElementMask;
        const uint32_t kind = code & kKindMask;
        if (element == kHeader && kind == kKindCommand) {
            // The old transaction must be written before the clearing below, since its description
            // still reads m_record, m_data and m_count.
            endTransaction();
            std::memset(m_record, 0, sizeof m_record);
            std::memset(m_data, 0, sizeof m_data);
            m_index = 0;
            m_count = 0;
            return;
        }
        if (element != kValue)
            return; // headers of other fields, parity, acknowledge, idle, pulse trains
        const uint32_t v = code & 0xFFu;
        // Both bits are needed: a NACK has kAckSeen without kAckBit, and a frame nobody answered
        // has neither. Either way the cell gets the "*" that the legend explains.
        const bool acked = (code & (kAckBit | kAckSeen)) == (kAckBit | kAckSeen);
        const int pair = (code & kParityOk) ? kPairCommand : kPairParityError;
        char cell[32];
        switch (kind) {
        case kKindCommand:
            // Slot 0 holds the command; store() then appends the length and the address bytes in
            // order of arrival, which puts the address in slots 2 to 4, where describe() looks for
            // it.
            m_record[0] = v;
            m_index = 1;
            m_time = position;
            m_writer->setTime(position);
            snprintf(cell, sizeof cell, "%s(%X%s)", swim::commandName(v), v, acked ? "" : "*");
            set(0, cell, pair);
            // A command value or a data byte makes the row worth writing; a length or an address
            // byte alone does not.
            m_pending = true;
            m_count = 0;
            break;
        case kKindLength:
            // The length is formatted with radix 1 whatever display radix is set; address and data
            // bytes follow m_radix.
            valueCell(cell, sizeof cell, v, 1, acked);
            set(1, cell, pair);
            store(v);
            break;
        case kKindAddressE:
        case kKindAddressH:
        case kKindAddressL:
            valueCell(cell, sizeof cell, v, m_radix, acked);
            set(kind == kKindAddressE ? 2 : kind == kKindAddressH ? 3 : 4, cell, pair);
            store(v);
            m_count = 0;
            break;
        case kKindData:
            valueCell(cell, sizeof cell, v, m_radix, acked);
            // The full row is written when the next byte arrives, not at the eighth. Eight bytes
            // therefore give one row, and the ninth (m_count 8) opens a second one and lands in
            // column 5 again.
            if (m_count > 0 && m_count % 8 == 0) {
                // A continuation row: this byte's time, no command, length or address.
                m_writer->writeRow();
                resetColours();
                // The description rows take m_time, so after a continuation they carry the time of
                // the last data row.
                m_time = position;
                m_writer->setTime(position);
            }
            set(5 + m_count % 8, cell, (code & kParityOk) ? kPairData : kPairParityError);
            m_pending = true;
            // Only the first eight bytes are kept for the register description, while m_count goes
            // on counting for the column and row arithmetic.
            if (m_count < 8)
                m_data[m_count] = uint8_t(v);
            ++m_count;
            break;
        default:
            break;
        }
    }

    // The transaction's row, when one is pending, and its description.
    void endTransaction() {
        // Without this test the first command header of a pass would write an empty row.
        if (!m_pending)
            return;
        // The data row goes out before describe(), which reuses the same writer for rows of its
        // own.
        m_writer->writeRow();
        resetColours();
        m_pending = false;
        if (m_detail)
            describe();
    }

private:
    void set(int column, const char* text, int pair) {
        m_writer->setCell(column, text);
        m_writer->setColumnColour(column, pair);
    }
    void store(uint32_t v) {
        // Values past the eighth slot are dropped, but the index still moves on.
        if (m_index < 8)
            m_record[m_index] = v;
        ++m_index;
    }
    void valueCell(char* cell, size_t size, uint32_t v, uint32_t radix, bool acked) const {
        // Two characters are held back for the "*" and the terminator: a 32 byte cell offers 30 to
        // the formatter. A negative result gets no mark.
        const int n = vqplugin::formatValueAscii(m_flags, v, radix, 8, cell, int(size) - 2);
        if (!acked && n >= 0)
            std::strcat(cell, "*");
    }

    void describe() {
        const int number = swim::selectRegister(m_record[2], m_record[3], m_record[4]);
        const swim::Register* r = swim::registerEntry(number);
        // An address without a register entry gets no description, just its data row.
        if (!r)
            return;
        m_writer->setTime(m_time);
        m_writer->setCell(kInformationColumn, r->name);
        m_writer->setColumnColour(kInformationColumn, kPairCommand);
        m_writer->writeRow();
        m_writer->setColumnColour(kInformationColumn, kPairPlain);
        for (int i = 0; i < 3000; ++i) {
            const swim::RegisterField& f = r->fields[i];
            // A negative firstByte ends the field list. A field reaching past the received bytes
            // ends it as well, so fields listed after it are not shown even if they would fit.
            if (f.firstByte < 0 || f.lastByte > m_count)
                break;
            const int64_t value = swim::fieldValue(f, m_data, m_count < 8 ? m_count : 8);
            // A field row applies to the values from minimum to maximum; outside them it is passed
            // over and the search goes on.
            if (value < int64_t(f.minimum) || value > int64_t(f.maximum))
                continue;
            // Direction 3 fits every command; any other number must equal the command value in
            // slot 0.
            if (f.direction != 3 && f.direction != m_record[0])
                continue;
            char text[256];
            protocols::TextOut out(text, sizeof text);
            swim::writeFieldRow(out, f, value);
            m_writer->setTime(m_time);
            m_writer->setCell(kInformationColumn, text);
            m_writer->writeRow();
        }
    }

    paReportWriter* m_writer;
    uint32_t m_flags, m_radix;
    bool m_detail;
    uint32_t m_record[8] = {};
    int m_index = 0;
    uint8_t m_data[8] = {};
    int m_count = 0;
    bool m_pending = false;
    int64_t m_time = 0;
};

} // namespace

void VkSWIM::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    const int64_t n = itemCount();
    // A lone item with streamWord 0 leaves the report without columns or legend.
    if (n == 1 && context->streamWord == 0)
        return;
    const uint32_t colours = uint32_t(context->settingWords[kColourWord]);
    for (int i = 0; i < kColourCount; ++i) {
        const int index = colourIndex(colours, i);
        writer->setColourPair(i, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    writer->setColourPair(kPairPlain, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    vqplugin::reportDeclareColumns(writer, kReportColumns);
    SwimReportRows rows(writer, context);
    rows.resetColours();
    // Two legend rows at time 0 come before the items: one in the parity error colours, one
    // explaining the star.
    writer->setTime(0);
    writer->setCell(kInformationColumn, "Parity Error");
    writer->setColumnColour(kInformationColumn, kPairParityError);
    writer->writeRow();
    writer->setTime(0);
    writer->setCell(kInformationColumn, "* = NACK / No ACK");
    // This also puts the information column back to plain, so the legend's error colour doesn't
    // carry over into the first transaction.
    writer->setColumnColour(kInformationColumn, kPairPlain);
    writer->writeRow();
    paProgress progress(context, rangeStart, rangeEnd, 1);
    for (int64_t i = 0; reportContinues(context, i, n - 1); ++i) {
        const int64_t position = positions.at(i);
        if (!progress.update(position))
            return; // stopped, or an empty range: no closing row
        rows.item(position, codes.at(i));
    }
    // The last transaction has no command header after it to close it, so its row and description
    // are written here.
    rows.endTransaction();
}
