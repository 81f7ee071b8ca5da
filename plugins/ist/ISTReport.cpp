// Item texts and colours, the report's columns and the report of the IST
// decoder, and the settings the exports write.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/ist/VkIST.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace ist {

namespace {
// Indexed by Column below. The count 5 is written out where the names are used, in
// reportColumnText and in writeReport, so a new column has to change there too.
const char* const kColumns[] = {"R/W", "Address", "Data", "CRC", "Status"};
enum Column { kColReadWrite, kColAddress, kColData, kColCrc, kColStatus };
} // namespace

// One table for the whole process: the static array outlives each call, so the returned pointer
// stays valid and all callers write to the same widths.
uint32_t* columnWidthTable() {
    // Zeros until a decode first finds items.
    static uint32_t widths[8] = {};
    return widths;
}

namespace {

// The channel row has to stay first, because the copy row after it refers to it by index 0. The
// colour rows share one word whose top nibble is the stored mark, written by the fixed row that
// follows them.
const vqplugin::Setting kIstSettingRows[] = {
    // The channel is kept in the range word and as the role's channel.
    vqplugin::storedAt(vqplugin::channelSetting("channel", "OUTPUT", 0),
                       vqplugin::wordBits(kRangeWord, 0, 8)),
    vqplugin::copySetting(0, vqplugin::roleChannel(0)),
    vqplugin::colourSetting("colourSync", "SYNC", kColourWord, kSlotSync, kDefaultColours),
    vqplugin::colourSetting("colourReadWrite", "R/W", kColourWord, kSlotReadWrite, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kColourWord, kSlotAddress, kDefaultColours),
    vqplugin::colourSetting("colourDummy", "Dummy", kColourWord, kSlotDummy, kDefaultColours),
    vqplugin::colourSetting("colourData", "Data", kColourWord, kSlotData, kDefaultColours),
    vqplugin::colourSetting("colourCrcOk", "CRC OK", kColourWord, kSlotCrcOk, kDefaultColours),
    vqplugin::colourSetting("colourCrcErr", "CRC Err", kColourWord, kSlotCrcErr, kDefaultColours),
    vqplugin::fixedSetting(vqplugin::wordBits(kColourWord, 28, 4), int32_t(kColoursStored >> 28)),
    vqplugin::rangeFromSetting(kRangeWord, 8),
    vqplugin::rangeToSetting(kRangeWord, 12),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
    vqplugin::fixedSetting(vqplugin::wordBits(kSpareWord), 0, vqplugin::kWrittenByDefaults),
    // The defaults leave the flags as they are; OK writes them whole.
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 0x2001, vqplugin::kWrittenByDialog),
};

} // namespace

// Stored colours carry 1 in their top nibble; else the dialog opens on the defaults.
const vqplugin::SettingsDeclaration kSettings = {"IST Manchester Settings",
                                                 kIstSettingRows,
                                                 int(std::size(kIstSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kRangeWord | 1u << kColourWord,
                                                 vqplugin::wordBits(kColourWord, 28, 4),
                                                 1,
                                                 {8, 3, 5, 13},
                                                 nullptr};

// Works from the same declaration as the dialog, so a default changed in the rows above changes in
// both places.
void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// The number comes from role 0's channel, the copy of the channel setting, so channel 3 reads "3
// OUTPUT". A short buffer cuts the text, which stays terminated.
int32_t channelName(const DecodeDataSetting* context, int, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    snprintf(text, size_t(size), "%d OUTPUT", context->roleChannels[0]);
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kColumns, 5);
    return 1;
}

// Turns one item into its text and colours: the code is resolved first, then its type picks both
// the wording and the colour slot. A return of 0 leaves the text buffer untouched.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // Items sharing a position: the first one speaks for them.
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, codeOrList, &code)) {
        context->colourValid = 0;
        return 0;
    }
    char buf[64];
    // Has no initial value: each case that reaches the colour call below must set it, and the
    // default case returns before that.
    ColourSlot slot;
    switch (itemType(code)) {
    case kSync:
        snprintf(buf, sizeof buf, "SYNC");
        slot = kSlotSync;
        break;
    case kReadWrite:
        snprintf(buf, sizeof buf, "%s", isRead(code) ? "Read" : "Write");
        slot = kSlotReadWrite;
        break;
    case kAddress:
        snprintf(buf, sizeof buf, "Addr:%02Xh", addressOf(code));
        slot = kSlotAddress;
        break;
    case kDummy:
        snprintf(buf, sizeof buf, "DUM");
        slot = kSlotDummy;
        break;
    case kData:
        snprintf(buf, sizeof buf, "Data:%02Xh", dataOf(code));
        slot = kSlotData;
        break;
    case kCrcOk:
        snprintf(buf, sizeof buf, "CRC:%Xh OK", crcOf(code));
        slot = kSlotCrcOk;
        break;
    case kCrcError:
        // The expected CRC is not stored but worked out again from the read flag, address and
        // data, which the CRC item's code carries along with the received CRC.
        snprintf(buf, sizeof buf, "CRC:%Xh Error(Exp %Xh)", crcOf(code),
                 expectedCrc(isRead(code), addressOf(code), dataOf(code)));
        slot = kSlotCrcErr;
        break;
    case kFramingError:
        snprintf(buf, sizeof buf, "Framing Err");
        slot = kSlotCrcErr;
        break;
    default:
        context->colourValid = 0;
        return 0;
    }
    // The text is built in the local buffer and copied only here, so the caller's size limits the
    // copy and not the formatting.
    vqplugin::copyTextField(text, size_t(size), buf);
    vqplugin::setItemColours(context, colourOf(context, slot));
    return 1;
}

} // namespace ist

using namespace ist;

namespace {

// `value` in `digits` upper-case hex digits and an "h", as "%02Xh" or "%Xh"
// give a value that fits them: no format parsing for every row.
const char* hexCell(char* cell, uint32_t value, int digits) {
    // Takes the highest digit first: 0x3A in 2 digits shifts by 4 for '3', then by 0 for 'A',
    // giving "3Ah". The cell needs digits + 2 bytes, and higher bits of a wider value are dropped.
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < digits; ++i)
        cell[i] = kHex[(value >> (4 * (digits - 1 - i))) & 0xF];
    cell[digits] = 'h';
    cell[digits + 1] = 0;
    return cell;
}

} // namespace

void VkIST::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200u)
        return; // the label asks for no report
    paBuildReport::buildReport(context, items);
}

// Gathers the items of a frame into one row. A sync opens the row, the field items fill its cells,
// and the first item of a type not listed in the switch writes it out.
void VkIST::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    for (int c = 0; c < 5; ++c)
        writer->setColumnName(c, kColumns[c]);
    // Pair p is palette index p; the writer takes pairs 0-14 only.
    for (int p = 0; p < 16; ++p)
        writer->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    writer->writeHeader();

    const int rw = colourOf(context, kSlotReadWrite), address = colourOf(context, kSlotAddress),
              data = colourOf(context, kSlotData), ok = colourOf(context, kSlotCrcOk),
              err = colourOf(context, kSlotCrcErr);
    // A pair the writer refuses (index 15) leaves the column on pair 0, as
    // opened, rather than on the colour of the row before.
    const auto colour = [writer](int column, int pair) {
        if (!writer->setColumnColour(column, pair))
            writer->setColumnColour(column, 0);
    };
    const int64_t count = codes.count();
    paProgress progress(context, m_start, m_end, 1);
    bool open = false;
    char cell[64];
    // The last item is never read as a field, so a list of none or one gives a header without
    // rows.
    for (int64_t j = 0; j + 1 < count; ++j) {
        const int64_t at = positions.at(j);
        // Stopping here still passes the final check after the loop, so a row already begun is
        // written with the cells it has.
        if (!progress.update(at))
            break;
        const uint32_t code = codes.at(j);
        switch (itemType(code)) {
        case kSync:
            // A further sync while a row is open neither starts a new row nor moves its time.
            if (!open) {
                open = true;
                writer->setTime(at);
                colour(kColReadWrite, rw);
                colour(kColAddress, address);
                colour(kColData, data);
                // CRC and Status go back to the OK colour for each new row, since an error in an
                // earlier row leaves both on the error colour.
                colour(kColCrc, ok);
                colour(kColStatus, ok);
            }
            break;
        case kReadWrite:
            writer->setCell(kColReadWrite, isRead(code) ? "Read" : "Write");
            break;
        case kAddress:
            writer->setCell(kColAddress, hexCell(cell, addressOf(code), 2));
            break;
        // Dummy bits have no column, but need their own case: the default would end the row in the
        // middle of the frame.
        case kDummy:
            break;
        case kData:
            writer->setCell(kColData, hexCell(cell, dataOf(code), 2));
            break;
        case kCrcOk:
            writer->setCell(kColCrc, hexCell(cell, crcOf(code), 1));
            writer->setCell(kColStatus, "OK");
            break;
        case kCrcError:
            writer->setCell(kColCrc, hexCell(cell, crcOf(code), 1));
            // The 11 characters go in without a terminator. The digit lands at 11, the "h" at 12
            // and a zero at 13, which the next copy replaces with ")" and a new zero: an expected
            // CRC of 5 gives "Error (Exp 5h)".
            memcpy(cell, "Error (Exp ", 11);
            hexCell(cell + 11, expectedCrc(isRead(code), addressOf(code), dataOf(code)), 1);
            memcpy(cell + 13, ")", 2);
            writer->setCell(kColStatus, cell);
            colour(kColCrc, err);
            colour(kColStatus, err);
            break;
        case kFramingError:
            // An error with no sync before it gets a row of its own, timed at the error. Within an
            // open row it only fills Status, and the row keeps the time of its sync.
            if (!open) {
                open = true;
                writer->setTime(at);
            }
            writer->setCell(kColStatus, "Framing Err");
            colour(kColStatus, err);
            break;
        default:
            // Several such items in a row write nothing more, because the first one has already
            // closed the row.
            if (open) {
                writer->writeRow();
                open = false;
            }
            break;
        }
    }
    // Writes the frame that was still open when the items ran out or the progress check ended the
    // loop.
    if (open)
        writer->writeRow();
}
