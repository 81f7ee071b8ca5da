// The texts and colours of the APML items.
#include "engine/plugins/PluginInterface.h"
#include "engine/protocols/apml/ApmlVocabulary.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/apml/VqAPMLAnalysis.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace apml {

namespace {

// Gives null for a register number that the TSI table lacks, so callers put an empty name in its
// place.
const char* tsiItemName(uint32_t reg) {
    const TsiRegister* r = tsiRegister(reg);
    return r ? r->shortName : nullptr;
}

} // namespace

// Turns one item code into its text and colours. Codes that stand for a whole item are matched
// first, then the flag bits are tested in a fixed order: stop, command, address, items without the
// data flag, data. A code with several flags gets the text of the first test it meets, so
// reordering the tests changes the output. Returns 0 for bad arguments and for idle, otherwise 1.
int32_t dataConv(DecodeDataSetting* context, uint64_t code64, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    context->colourValid = 24;
    const uint32_t code = uint32_t(code64);
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    // Palette indexes are packed four bits each, slot 0 lowest. With colours 0x320, palette(1)
    // gives 2 and palette(2) gives 3. The slot numbers match those of the colour rows in
    // kApmlSettingRows, so change both together.
    const auto palette = [colours](int n) { return int((colours >> (4 * n)) & 0xF); };
    char buf[96];
    int palIndex = 15;
    // Every exit after the argument check goes through here, so text and colours are always set
    // together. The text is cut to fit size and stays terminated.
    const auto done = [&](const char* t, int index, int32_t result) {
        std::snprintf(text, size_t(size), "%s", t);
        vqplugin::setItemColours(context, index);
        return result;
    };
    // Compares all 32 bits, so kWrite and kRead match only when they stand alone. Combined with
    // count or data flags they fall through and pick the label further down.
    switch (code) {
    case kUnknown:
        return done("Unknown", 15, 1);
    case kIdle:
        return done("Idle", 15, 0);
    case kAck:
        return done("A", palette(4), 1);
    case kNack:
        return done("N", palette(4), 1);
    case kRestart:
        return done("Sr", palette(3), 1);
    case kStart:
        return done("S", palette(3), 1);
    case kWrite:
        return done("Wr", palette(2), 1);
    case kRead:
        return done("Rd", palette(2), 1);
    case kRestartGap:
        // The stretch before a repeated START is no STOP.
        return done("", palette(3), 1);
    default:
        break;
    }
    if (code & kStop)
        return done("P", palette(3), 1);

    const uint32_t byte = code & 0xFF;
    char value[40];
    // An ASCII radix setting is replaced by hex before the byte is formatted; other settings pass
    // unchanged.
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    vqplugin::formatValueAscii(context->displayFlags & 0xFF, byte, radix, 8, value, sizeof value);
    const char* label = "";
    char name[48];
    // Tested before the data branch because kTsiMark occurs in both: here it selects the TSI table
    // for the command name.
    if (code & kCommand) {
        palIndex = palette(0);
        const char* found = nullptr;
        if (code & kTsiMark) {
            found = tsiItemName(byte);
        } else if (code & kRmiMark) {
            // The byte is looked up as a command first and as a register second. The register name
            // is written into the local buffer, which found then points to, so that buffer must
            // live until the text is built.
            const RmiCommandFormat* f = rmiCommandFormat(byte);
            found = f ? f->itemName : nullptr;
            if (!found && rmiRegisterShortName(byte, name, sizeof name))
                found = name;
        }
        std::snprintf(buf, sizeof buf, "Cmd:%s(%s)", found ? found : "", value);
        return done(buf, palIndex, 1);
    }
    if (code & kAddress) {
        palIndex = palette(1);
        // The type is looked up by the 7-bit address, without the R/W bit, in both display modes.
        // A byte of 0x99 is looked up as 0x4C.
        const int t = addressType(byte >> 1);
        if (context->settingWords[kWordOptions] & kEightBit) {
            const bool read = byte & 1;
            label = t == kSbTsi   ? (read ? "Rd:SB_TSI(" : "Wr:SB_TSI(")
                    : t == kSbRmi ? (read ? "Rd:SB_RMI(" : "Wr:SB_RMI(")
                                  : (read ? "Rd:" : "Wr: ");
        } else {
            label = t == kSbTsi ? "Addr:SB_TSI(" : t == kSbRmi ? "Addr:SB_RMI(" : "Addr:(";
            // Overwrites the value formatted above, which still held the R/W bit: for byte 0x99
            // the number shown becomes that of 0x4C.
            vqplugin::formatValueAscii(context->displayFlags & 0xFF, byte >> 1, radix, 8, value,
                                       sizeof value);
        }
        std::snprintf(buf, sizeof buf, "%s%s)", label, value);
        return done(buf, palIndex, 1);
    }
    // PEC, word halves and counts share colour slot 5. A code with none of these flags yields an
    // empty text but still returns 1.
    if (!(code & kData)) {
        palIndex = palette(5);
        if (code & kPec)
            label = (code & kPecBad) ? "Invalid PEC: " : "PEC: ";
        else if (code & 0x00010000u)
            label = (code & 0x4000u) ? "Byte_L: " : "Byte_H: ";
        else if (code & kCount)
            label = (code & kCountInvalid) ? ((code & kWrite)  ? "Invalid WrDataLen:"
                                              : (code & kRead) ? "Invalid RdDataLen:"
                                                               : "Invalid ByteCount:")
                    : (code & kWrite)      ? "WrDataLen:"
                    : (code & kRead)       ? "RdDataLen:"
                                           : "ByteCount:";
        else
            return done("", palIndex, 1);
        // Labels of this group end in a colon, so no closing bracket is added, unlike for
        // commands, addresses and data.
        std::snprintf(buf, sizeof buf, "%s%s", label, value);
        return done(buf, palIndex, 1);
    }
    palIndex = palette(6);
    // Bits 8 to 15 hold a number whose meaning depends on the flags: a TSI register for kTsiData,
    // a byte position for RMI data.
    const uint32_t index = (code >> 8) & 0xFF;
    if (code & kTsiMark) {
        // With kTsiMark the data byte is itself the register number and gives the name; with
        // kTsiData the register comes from index and the byte is its content.
        const char* n = tsiItemName(byte);
        std::snprintf(name, sizeof name, "Data:%s(", n ? n : "");
        label = name;
    } else if (code & kTsiData) {
        const TsiRegister* r = tsiRegister(index);
        label = r ? r->itemLabel : "Data:(";
    } else if (!(code & kRmiMark)) {
        label = "Data:(";
    } else if (!(code & (kWrite | kRead))) {
        // This index is printed as it stands, while the read and write labels below add one: index
        // 3 gives "Data Byte3(" here but "RdData4:(" there.
        std::snprintf(name, sizeof name, "Data Byte%u(", index);
        label = name;
    } else if (code & kRead) {
        // Only the low four bits count. Positions 0 to 7 become RdData1 to RdData8, and position 8
        // is the status byte that follows them.
        const uint32_t i = index & 0xF;
        if (i <= 7) {
            std::snprintf(name, sizeof name, "RdData%u:(", i + 1);
            label = name;
        } else if (i == 8) {
            label = "Status:(";
        }
    } else {
        // Writes have no status position, so 0 to 9 all become data labels, WrData1 to WrData10.
        const uint32_t i = index & 0xF;
        if (i <= 9) {
            std::snprintf(name, sizeof name, "WrData%u:(", i + 1);
            label = name;
        }
    }
    std::snprintf(buf, sizeof buf, "%s%s)", label, value);
    return done(buf, palIndex, 1);
}

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    static const char* const kNames[] = {"Address", "Value", "Description"};
    vqplugin::writeColumnText(text, size, kNames, 3);
    return 1;
}

namespace {

// The three check boxes take separate bits of one word, and the seven colours separate slots of
// another. A new row needs a bit or slot that no other row uses.
const vqplugin::Setting kApmlSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("sclChannel", "SCL", 0, 0), "sclLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("sdaChannel", "SDA", 1, 1), "sdaLabel"),
    vqplugin::inGroup(vqplugin::checkSetting("eightBit", "8-bit addressing (Include R/W in Address)",
                                             vqplugin::wordBits(kWordOptions, 0, 1), false,
                                             vqplugin::SettingSlot::Left),
                      "Address"),
    vqplugin::inGroup(vqplugin::checkSetting("pec", "PEC", vqplugin::wordBits(kWordOptions, 1, 1), false,
                                             vqplugin::SettingSlot::Left),
                      "Address"),
    vqplugin::inGroup(vqplugin::checkSetting("ignoreGlitch", "Ignore glitch", vqplugin::wordBits(kWordOptions, 2, 1),
                                             false, vqplugin::SettingSlot::Left),
                      "Address"),
    vqplugin::colourSetting("colourCommand", "Command", kWordColours, 0, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kWordColours, 1, kDefaultColours),
    vqplugin::colourSetting("colourReadWrite", "Write / Read", kWordColours, 2, kDefaultColours),
    vqplugin::colourSetting("colourStartStop", "Start / Stop / Sr", kWordColours, 3, kDefaultColours),
    vqplugin::colourSetting("colourAck", "ACK / NACK", kWordColours, 4, kDefaultColours),
    vqplugin::colourSetting("colourPec", "PEC / Byte Count /Word", kWordColours, 5, kDefaultColours),
    vqplugin::colourSetting("colourData", "Data ", kWordColours, 6, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    // OK marks the block as this plug-in's alone; the defaults leave the flags.
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), kSettingsFlag, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
};

} // namespace

// The row count is taken from the array, so it follows added rows. The mask names the three
// settings words that the rows use.
const vqplugin::SettingsDeclaration kSettings = {"APML Rev. 1.06 Settings",
                                                 kApmlSettingRows,
                                                 int(std::size(kApmlSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColours | 1u << kWordOptions,
                                                 vqplugin::flagBits(12),
                                                 1,
                                                 {1, 2, 3, 4},
                                                 "Parameter"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// The table is static, so the pointer stays valid after the return; all callers share the same
// array.
uint32_t* columnWidthTable() {
    static uint32_t widths[] = {100, 300, 550, 120, 0};
    return widths;
}

} // namespace apml
