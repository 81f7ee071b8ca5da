// What the user sees of the UFCS items: their texts and colours, the channel
// names, the report columns and the defaults.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/protocols/ProtocolField.h"
#include "engine/protocols/ufcs/UfcsVocabulary.h"
#include "plugins/ufcs/VkUFCS.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace ufcs {

// The extra element is the closing nullptr. The order is that of the column numbers UfcsReportPass
// passes to cell().
const char* const kReportColumnNames[kReportColumns + 1] = {
    "State", "Header Info", "CMD/DataMsg/Vendor", "No", "Data", "CRC", "Information", nullptr};

namespace {
// All zero until fillColumnWidths() runs, which sets the first kReportColumns entries and leaves
// the others at 0.
uint32_t g_ufcsColumnWidths[40];
const uint32_t kUfcsWidths[kReportColumns] = {35, 280, 280, 150, 280, 50, 280};
} // namespace

uint32_t* columnWidthTable() {
    // Hands out the table itself, so a later fillColumnWidths() shows through a pointer obtained
    // earlier.
    return g_ufcsColumnWidths;
}

void fillColumnWidths() {
    memcpy(g_ufcsColumnWidths, kUfcsWidths, sizeof kUfcsWidths);
}

const char* slotName(const DecodeDataSetting* c, int slot) {
    const bool rxShown = (uint32_t(c->settingWords[kWordRange]) & kRxShown) != 0;
    // The comparison flips the names when Rx is shown: slot 0 is then Rx and slot 1 Tx, otherwise
    // slot 0 is Tx and slot 1 Rx.
    return (slot == 0) != rxShown ? "Tx" : "Rx";
}

int32_t channelName(const DecodeDataSetting* c, int role, char* text, int32_t size) {
    if (!c || !text || size <= 0 || role < 0 || role >= 256)
        return 0;
    // Any role but 0 is named as slot 1. Role 0 on channel 5 with Tx shown reads "5 Tx".
    snprintf(text, size_t(size), "%d %s", c->roleChannels[role], slotName(c, role == 0 ? 0 : 1));
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kReportColumnNames, kReportColumns) ? 1 : 0;
}

namespace {

// Slot 0 holds the direction the waveform row shows; the dialog shows Tx
// and Rx wherever they are.
int32_t shownSlot(const DecodeDataSetting* c) {
    // The result is the slot that holds Tx: 1 when Rx is shown, as Rx then occupies slot 0.
    return (uint32_t(c->settingWords[kWordRange]) & kRxShown) ? 1 : 0;
}
int32_t storedTx(const DecodeDataSetting* c) {
    return c->roleChannels[shownSlot(c)];
}
int32_t storedRx(const DecodeDataSetting* c) {
    // Rx is in whichever slot Tx is not.
    return c->roleChannels[1 - shownSlot(c)];
}

const vqplugin::SettingChoice kUfcsDirections[] = {{"Tx", nullptr}, {"Rx", nullptr}};
// CUFCSDlg::adjustStored() reaches the first three rows by index as Tx, Rx and waveform choice, so
// they must keep these places.
const vqplugin::Setting kUfcsSettingRows[] = {
    vqplugin::readBy(vqplugin::channelSetting("txChannel", "Tx", 0, 0), storedTx),
    vqplugin::readBy(vqplugin::channelSetting("rxChannel", "Rx", 1, 1), storedRx),
    vqplugin::choiceSetting("waveformDecode", "Waveform Decode", vqplugin::wordBits(kWordRange, 27, 1), 0,
                            kUfcsDirections, 2),
    vqplugin::colourSetting("colourTx", "Tx", kWordColour, 0, kDefaultColours),
    vqplugin::colourSetting("colourRx", "Rx", kWordColour, 1, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
    // The defaults leave the record unchosen; OK marks it chosen.
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"UFCS Settings",
                                                 kUfcsSettingRows,
                                                 int(std::size(kUfcsSettingRows)),
                                                 0,
                                                 0,
                                                 1u << kWordRange | 1u << kWordSpare | 1u << kWordColour,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {2, 3, 2, 3},
                                                 "Channel Settings"};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

// Writes the text of one item and returns 1. IDLE is the exception: its text is written too, but
// the result is 0, as it is when no code could be obtained.
int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, text, size, &code))
        return 0;
    // Set ahead of the tests below, so IDLE gets the same colours as the other kinds.
    c->textColour = vqplugin::textColour(7);
    c->backColour = vqplugin::backgroundColour(7);
    c->colourValid = 0;
    if (code < 0x01000000u) {
        vqplugin::copyTextField(text, size_t(size), "IDLE");
        return 0;
    }
    const uint32_t b = code & 0xFFu;
    // The byte's index within its part of the message, kept in bits 8 to 15: 0x10000305 is kind
    // 0x10, index 3, value 05, and reads "D1:05".
    const uint32_t k = (code >> 8) & 0xFFu;
    const size_t n = size_t(size);
    switch (code >> 24) {
    case 0x80:
        snprintf(text, n, "SYNC");
        break;
    case 0x40:
        // Header bytes are numbered from 1, the high byte first: 0x4000012A reads
        // "Header[15:8]:2A".
        snprintf(text, n, "Header%s:%02X", k == 1 ? "[15:8]" : k == 2 ? "[7:0]" : "", b);
        break;
    case 0x20:
        // Only the low four bits choose the name, which keeps the index within 0 to 15, while the
        // full byte is printed behind it.
        if (k == 0)
            snprintf(text, n, "Control CMD%s:%02X", kControlNames[b & 0x0Fu], b);
        else
            snprintf(text, n, "D%u:%02X", k - 1, b);
        break;
    case 0x10:
        // Command and length take indices 0 and 1, so data numbering starts at k = 2.
        if (k == 0)
            snprintf(text, n, "DataMsg CMD:%02X", b);
        else if (k == 1)
            snprintf(text, n, "Len:%u", b);
        else
            snprintf(text, n, "D%u:%02X", k - 2, b);
        break;
    case 0x08:
        // Both vendor bytes get the same label; with the length at index 2, data numbering starts
        // at k = 3.
        if (k <= 1)
            snprintf(text, n, "VendorID:%02X", b);
        else if (k == 2)
            snprintf(text, n, "Len:%u", b);
        else
            snprintf(text, n, "D%u:%02X", k - 3, b);
        break;
    case 0x04:
        // The index is not reset behind a control command: the command took 0, so the first byte
        // after it reads R1.
        snprintf(text, n, "R%u:%02X", k, b);
        break;
    case 0x02:
        snprintf(text, n, "CRC:%02X", b);
        break;
    default:
        break; // the text stays as it was
    }
    return 1;
}

bool headerRowText(int i, uint32_t header, char* text, int size) {
    return formatHeaderField(i, header, text, size);
}

// Gives detail row i of a message: one row for a control command, two for a data message, three
// for a vendor message. False means the kind has no such row, and nothing is added to the text.
bool commandRowText(Kind kind, int i, const uint8_t* p, int count, char* text, int size) {
    protocols::TextOut out(text, size_t(size));
    // Bytes that have not arrived read as 0, so a vendor message cut off after two bytes shows
    // "Len:0" and not a byte left from an earlier message.
    const auto byte = [&](int k) { return k < count ? uint32_t(p[k]) : 0u; };
    switch (kind) {
    case Kind::None:
        return true;
    case Kind::Control:
        if (i != 0)
            return false;
        {
            // A one-character string for the low four bits, the same bits that choose the name:
            // 0x12 shows name 2 and "(2)".
            const char digit[2] = {"0123456789ABCDEF"[byte(0) & 0x0Fu], 0};
            out.add("Control CMD:").add(kControlNames[byte(0) & 0x0Fu]).add("(").add(digit).add(")");
        }
        return true;
    case Kind::Data:
        if (i == 0) {
            const uint32_t command = byte(0);
            // 0xFF lies outside the name table and is tested first. Commands 1 to 11 have names;
            // others, such as 0 or 0x0C, are shown as reserved.
            if (command == 0xFF)
                out.add("DataMsg CMD:Test Request(");
            else if (command >= 1 && command <= 11)
                out.add("DataMsg CMD:").add(kDataNames[command]).add("(");
            else
                out.add("Reserved(");
            // Closes the bracket each branch above left open, as in "Reserved(0C)".
            out.hex2(command).add(")");
            return true;
        }
        if (i == 1) {
            out.add("Len:").dec(byte(1));
            return true;
        }
        return false;
    case Kind::User:
        if (i == 0)
            out.add("Vendor:").hex2(byte(0)).add("(MSB)");
        else if (i == 1)
            out.add("Vendor:").hex2(byte(1)).add("(LSB)");
        else if (i == 2)
            out.add("Len:").dec(byte(2));
        else
            return false;
        return true;
    }
    return false;
}

} // namespace ufcs
