/*
 * Turns decoded DALI codes into the item texts and colours, and declares the plug-in's settings. A
 * code carries its kind in the top four bits and the frame value below; dataConv fetches the code,
 * classifies the frame by size and first byte, then writes the text and picks a palette index.
 * That index is a nibble of the colour word, which the rows of kSettings lay out. The report uses
 * the same classes through reportColourOf, with a different fallback colour.
 */
#include "plugins/dali/DaliTexts.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/dali/VkDALI.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace dali {

namespace {

// nibble(0x5310, 2) is 3. The index must stay within 0 to 7, as a shift of 32 or more is
// undefined.
int nibble(uint32_t word, int index) {
    return int((word >> (4 * index)) & 0xFu);
}

// The palette's colours, read once: an item's text sets them for every item.
struct Palette {
    uint32_t back[16], text[16];
};
// Filled once during static initialisation and const from then on, so setColours needs only two
// array reads per item.
const Palette kPalette = [] {
    Palette q;
    for (int i = 0; i < 16; ++i) {
        q.back[i] = vqplugin::backgroundColour(i);
        q.text[i] = vqplugin::textColour(i);
    }
    return q;
}();
// vqplugin::setItemColours from the table.
inline void setColours(DecodeDataSetting* c, int index) {
    // An index outside 0 to 15 gives zero for both colours, while colourValid is still set to 24.
    const bool known = index >= 0 && index < 16;
    c->backColour = known ? kPalette.back[index] : 0;
    c->textColour = known ? kPalette.text[index] : 0;
    c->colourValid = 24;
}

// TextOut whose texts are copied whole where they fit, as add copies them.
struct FastOut : TextOut {
    using TextOut::TextOut;
    FastOut& add(const char* s) {
        const size_t length = strlen(s);
        // The strict comparison leaves room for the terminator: with size 64 and n at 60, three
        // characters copy four bytes into 60 to 63, while four characters go to the base version.
        if (n + length < size) {
            memcpy(p + n, s, length + 1);
            n += length;
        } else {
            TextOut::add(s);
        }
        return *this;
    }
    // Wrapped, like dec, only to return FastOut&; otherwise an add chained after it would be the
    // one of TextOut.
    FastOut& hex2(uint32_t b) {
        TextOut::hex2(b);
        return *this;
    }
    FastOut& dec(uint32_t v) {
        TextOut::dec(v);
        return *this;
    }
};

// colourOf for a frame of class fc whose first byte has class a.
inline int colourOfClass(FrameClass fc, AddressClass a, uint32_t word) {
    // An 8-bit frame is an answer and has no address, so it takes the Response nibble before the
    // class is looked at.
    if (fc == k8Bit)
        return nibble(word, 5);
    switch (a) {
    case kShortAddress:
        return nibble(word, 1);
    case kGroupAddress:
        return nibble(word, 2);
    case kBroadcast:
        return nibble(word, 3);
    case kSpecialCommand:
        return nibble(word, 4);
    // A 16-bit or 24-bit frame without a class gets palette index 0, not a nibble of the word.
    default:
        return 0;
    }
}

} // namespace

namespace {

// The address class of a frame's first byte, none for an 8-bit frame.
AddressClass classOfFrame(FrameClass fc, uint32_t value) {
    // The first byte is the highest one of the frame: bits 8 to 15 for 16 bits, bits 16 to 23 for
    // 24. A frame class other than k8Bit and k16Bit is read as 24-bit.
    return fc == k8Bit ? kNoClass : fc == k16Bit ? classOf16((value >> 8) & 0xFFu) : classOf24((value >> 16) & 0xFFu);
}

} // namespace

int colourOf(uint32_t value, uint32_t word) {
    value &= kValueMask;
    const FrameClass fc = frameClass(value);
    return colourOfClass(fc, classOfFrame(fc, value), word);
}

int reportColourOf(uint32_t value, uint32_t word) {
    value &= kValueMask;
    const FrameClass fc = frameClass(value);
    const AddressClass a = classOfFrame(fc, value);
    const int c = colourOfClass(fc, a, word);
    // Must come before the kNoClass test: classOfFrame gives kNoClass for an 8-bit frame too,
    // which would then lose its Response colour, nibble 5, to nibble 4.
    if (fc == k8Bit)
        return c;
    // Any other first byte takes the special-command colour here.
    return a == kNoClass ? nibble(word, 4) : c;
}

// Returns 1 when the item is to be drawn, with its colours set, and 0 when not, with colourValid
// cleared if c is given. A null text is accepted: the colours are still worked out.
int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    if (!c)
        return 0;
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, &code)) {
        c->colourValid = 0;
        return 0;
    }
    const uint32_t kind = code >> 28;
    // The settings error is compared as a whole code, the others by kind alone.
    const bool drawn = kind == 0xF || kind == 0xA || kind == 0x6 || kind == 0x5 || kind == 0x3 ||
                       kind == 0x2 || kind == 0x1 || code == kSettingsError;
    if (!drawn) {
        c->colourValid = 0; // idle: not drawn
        return 0;
    }
    c->colourValid = 24;
    const uint32_t word = uint32_t(c->settingWords[kWordColours]);
    // The two most frequent texts copied whole where the caller's buffer holds them.
    if ((kind == 0x6 || kind == 0x5) && text && size >= 5) {
        // Five bytes are the four letters and the terminator, hence the size test. A smaller
        // buffer falls through to the switch below, which gives the same colour.
        memcpy(text, "Stop", 5);
        setColours(c, nibble(word, 6));
        return 1;
    }
    if (kind == 0xF && text && size >= 6) {
        memcpy(text, "Start", 6);
        setColours(c, nibble(word, 0));
        return 1;
    }
    const uint32_t value = code & kValueMask;
    // The value is split both ways at once, and only the set matching fc has meaning. 0xC10605 as
    // a 24-bit frame gives 0xC1, 0x06 and 0x05, while b16_1 would be 0x06, its middle byte.
    const uint32_t b16_1 = (value >> 8) & 0xFFu, b16_2 = value & 0xFFu;
    const uint32_t b24_1 = (value >> 16) & 0xFFu, b24_2 = (value >> 8) & 0xFFu, b24_3 = value & 0xFFu;
    const FrameClass fc = frameClass(value);
    // The texts fit the 64-byte work buffer of the item; the caller's may be smaller.
    char work[64];
    // Without a usable caller buffer the text goes to work and is dropped. A caller's buffer is
    // used up to 64 bytes at most, so a larger one does not lengthen the text.
    const bool direct = text && size > 0;
    FastOut w(direct ? text : work,
              direct ? (size_t(size) < sizeof work ? size_t(size) : sizeof work) : sizeof work);
    // A byte's colour comes from its frame's class; the other kinds have their own.
    const bool byte = kind <= 0x3 && code != kSettingsError;
    const AddressClass cls = byte ? classOfFrame(fc, value) : kNoClass;
    // Kinds 3, 2 and 1 keep this colour, so the bytes of one frame look alike; the remaining cases
    // set their own.
    int palette = byte ? colourOfClass(fc, cls, word) : 0;
    const char *first, *second;
    switch (kind) {
    case 0xF:
        w.add("Start");
        palette = nibble(word, 0);
        break;
    case 0xA:
        w.add("Resp: ").hex2(code & 0xFFu).add("h");
        palette = nibble(word, 5);
        break;
    case 0x6:
    case 0x5:
        w.add("Stop");
        palette = nibble(word, 6);
        break;
    // First byte of the frame: its hex value and address class, with the number for a short or
    // group address. A frame without a class adds no text here but still gets its colour.
    case 0x3:
        if (fc == k16Bit) {
            switch (cls) {
            case kShortAddress:
                w.add("(").hex2(b16_1).add("h) Shrot Address:").dec(uint32_t(shortNumber(b16_1)));
                break;
            case kGroupAddress:
                w.add("(").hex2(b16_1).add("h) Group Address:").dec(uint32_t(groupNumber(b16_1)));
                break;
            case kBroadcast:
                w.add("(").hex2(b16_1).add("h) Broadcast:");
                break;
            case kSpecialCommand:
                w.add("(").hex2(b16_1).add("h) Special command:");
                break;
            default:
                break;
            }
        } else if (fc == k24Bit) {
            switch (cls) {
            case kSpecialCommand:
                w.add("(").hex2(b24_1).add("h) Special command:");
                break;
            case kShortAddress:
                w.add("(").hex2(b24_1).add("h) Short address:").dec(uint32_t(shortNumber(b24_1)));
                break;
            case kGroupAddress:
                w.add("(").hex2(b24_1).add("h) Group address:").dec(uint32_t(groupNumber(b24_1)));
                break;
            case kBroadcast:
                w.add("(").hex2(b24_1).add("h) Broadcast");
                break;
            default:
                break;
            }
        }
        break;
    case 0x2:
        if (fc == k8Bit) {
            w.add("00h");
        } else if (fc == k16Bit) {
            // A special command's data or a direct arc power level: the number alone.
            w.dec(b16_2);
            // Bit 0 of a non-special first byte tells a command from a level: with second byte 5,
            // an odd first byte gives "5_" and the opcode name, an even one just "5".
            if (!isSpecialAddress(b16_1) && (b16_1 & 1u))
                w.add("_").add(opcodeName(b16_2));
        } else {
            // Three steps, the most specific first: a named entry under 0xC1, then a command with
            // two named values, then plain hex. first and second may be read only after
            // specialPair has returned true.
            const char* name = b24_1 == 0xC1 ? enableDeviceName(b24_2) : nullptr;
            if (name)
                w.add("(").hex2(b24_2).add("h) ").add(name);
            else if (specialPair(b24_1, &first, &second))
                w.add(first).add(" = ").dec(b24_2);
            else
                w.hex2(b24_2).add("h");
        }
        break;
    case 0x1:
        // Only a 24-bit frame has a third byte to describe.
        if (fc == k24Bit) {
            if (b24_1 == 0xC1) {
                // The second byte decides how the third reads under 0xC1: data is shown in
                // decimal, anything else in hex.
                if (enableDeviceCarriesData(b24_2))
                    w.dec(b24_3);
                else
                    w.hex2(b24_3).add("h");
            } else if (specialPair(b24_1, &first, &second)) {
                w.add(second).add(" = ").dec(b24_3);
            } else if (isSpecialAddress(b24_1) || b24_3 >= uint32_t(kInstructionCount)) {
                // This test keeps instructionName to indexes below kInstructionCount, and keeps
                // special commands, whose third byte is no instruction, out of that table.
                w.hex2(b24_3).add("h");
            } else {
                w.dec(b24_3).add("_").add(instructionName(b24_3));
            }
        }
        break;
    default: // the settings error
        w.add(settingsErrorText());
        // A fixed palette index, so the message does not depend on the colour word.
        palette = 14;
        break;
    }
    setColours(c, palette);
    return 1;
}

// The role argument is ignored, as there is one role: channel 5 gives "5 DATA". snprintf cuts the
// text to size and terminates it.
int32_t channelName(DecodeDataSetting* c, int32_t, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    snprintf(text, size_t(size), "%d %s", c->roleChannels[0], "DATA");
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    // writeReport in DaliReport.cpp holds the same five names in its own array, so a renamed
    // column has to change in both.
    static const char* const names[5] = {"Data(h)", "Type", "Address", "(CMD)Description", "Information"};
    return vqplugin::writeColumnText(text, size, names, 5) ? 1 : 0;
}

namespace {

// Row order matters: copySetting refers to row 0 by number, and the dialog's caption ids follow
// the rows. The range word holds the channel in bits 0 to 7, with Start and End from bits 8 and
// 12. The seven colours fill bits 0 to 27 of their word and the valid mark takes 28 to 31, which
// leaves no nibble for another colour.
const vqplugin::Setting kDaliSettingRows[] = {
    // The dialog shows the channel of the settings word; the role follows it.
    vqplugin::storedAt(vqplugin::channelSetting("data", "Data", 0), vqplugin::wordBits(kWordRange, 0, 8)),
    vqplugin::copySetting(0, vqplugin::roleChannel(0)),
    vqplugin::colourSetting("colour0", "Start", kWordColours, 0, kDefaultColours),
    vqplugin::colourSetting("colour1", "Short address", kWordColours, 1, kDefaultColours),
    vqplugin::colourSetting("colour2", "Group address", kWordColours, 2, kDefaultColours),
    vqplugin::colourSetting("colour3", "Broadcast", kWordColours, 3, kDefaultColours),
    vqplugin::colourSetting("colour4", "Special Command", kWordColours, 4, kDefaultColours),
    vqplugin::colourSetting("colour5", "Response", kWordColours, 5, kDefaultColours),
    vqplugin::colourSetting("colour6", "Stop", kWordColours, 6, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 8, "Start", "start"),
    vqplugin::rangeToSetting(kWordRange, 12, "End", nullptr, "end"),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordColours, 28, 4), int32_t(kColoursValid >> 28)),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordSpare), 0, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 0x2001, vqplugin::kWrittenByDialog),
};

} // namespace

// The defaults leave the flags as they are; OK writes them whole.
const vqplugin::SettingsDeclaration kSettings = {"DALI2 Settings",
                                                 kDaliSettingRows,
                                                 int(std::size(kDaliSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColours,
                                                 vqplugin::wordBits(kWordColours, 28, 4),
                                                 kColoursValid >> 28,
                                                 {8, 3, 5, 6},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

} // namespace dali
