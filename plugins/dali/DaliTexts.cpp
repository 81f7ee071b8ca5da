#include "plugins/dali/DaliTexts.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/dali/VkDALI.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace dali {

AddressClass classOf16(uint32_t b) {
    if (!(b & 0x80u))
        return kShortAddress;
    if (b <= 0x9Fu)
        return kGroupAddress;
    if (b >= 0xFEu)
        return kBroadcast;
    if (isSpecialAddress(b))
        return kSpecialCommand;
    return kNoClass;
}

AddressClass classOf24(uint32_t b) {
    if (isSpecialAddress(b))
        return kSpecialCommand;
    if (!(b & 0x80u))
        return kShortAddress;
    if (b <= 0x9Fu)
        return kGroupAddress;
    if (b >= 0xFEu)
        return kBroadcast;
    return kNoClass;
}

namespace {

struct CommandTable {
    std::vector<std::string> names; // owns the numbered names
    CommandEntry entries[kCommandEntries];

    CommandTable() {
        names.reserve(kCommandEntries);
        for (CommandEntry& e : entries)
            e = {0, nullptr};
        static const char* const special[32] = {"TERMINATE",
                                                "DATA TRANSFER REGISTER (DTR)",
                                                "INITIALISE",
                                                "RANDOMISE",
                                                "COMPARE",
                                                "WITHDRAW",
                                                "RESERVED",
                                                "RESERVED",
                                                "SEARCHADDRH",
                                                "SEARCHADDRM",
                                                "SEARCHADDRL",
                                                "PROGRAM SHORT ADDRESS",
                                                "VERIFY SHORT ADDRESS",
                                                "QUERY SHORT ADDRESS",
                                                "PHYSICAL SELECTION",
                                                "RESERVED",
                                                "ENABLE DEVICE TYPE"};
        for (int k = 0; k < 32; ++k)
            entries[16 + k] = {256 + k, special[k] ? special[k] : "RESERVED"};
        struct Named {
            int opcode;
            const char* name;
        };
        static const Named named[] = {{0, "OFF"},
                                      {1, "UP"},
                                      {2, "DOWN"},
                                      {3, "STEP UP"},
                                      {4, "STEP DOWN"},
                                      {5, "RECALL MAX LEVEL"},
                                      {6, "RECALL MIN LEVEL"},
                                      {7, "STEP DOWN AND OFF"},
                                      {8, "ON AND STEP UP"},
                                      {10, "GO TO LAST ACTIVE LEVEL"},
                                      {32, "RESET"},
                                      {33, "STORE ACTUAL LEVEL IN THE DTR"},
                                      {34, "SAVE PERSISTENT VARIABLES"},
                                      {35, "SET OPERATION MODE(DTR0)"},
                                      {36, "RESET MEMORY BANK(DTR0)"},
                                      {37, "IDENTIFY DEVICE"},
                                      {42, "STORE THE DTR AS MAX LEVEL"},
                                      {43, "STORE THE DTR AS MIN LEVEL"},
                                      {44, "STORE THE DTR AS SYSTEM FAILURE LEVEL"},
                                      {45, "STORE THE DTR AS POWER ON LEVEL"},
                                      {46, "STORE THE DTR AS FADE TIME"},
                                      {47, "STORE THE DTR AS FADE RATE"},
                                      {48, "SET EXTENDED FADE TIME(DTR0)"},
                                      {128, "STORE DTR AS SHORT ADDRESS"},
                                      {144, "QUERY STATUS"},
                                      {145, "QUERY BALLAST"},
                                      {146, "QUERY LAMP FAILURE"},
                                      {147, "QUERY LAMP POWER ON"},
                                      {148, "QUERY LIMIT ERROR"},
                                      {149, "QUERY RESET STATE"},
                                      {150, "QUERY MISSING SHORT ADDRESS"},
                                      {151, "QUERY VERSION NUMBER"},
                                      {152, "QUERY CONTENT DTR"},
                                      {153, "QUERY DEVICE TYPE"},
                                      {154, "QUERY PHYSICAL MINIMUM LEVEL"},
                                      {155, "QUERY POWER FAILURE"},
                                      {157, "QUERY OPERATION MODE"},
                                      {158, "QUERY LIGHT SOURCE TYPE"},
                                      {160, "QUERY ACTUAL LEVEL"},
                                      {161, "QUERY MAX LEVEL"},
                                      {162, "QUERY MIN LEVEL"},
                                      {163, "QUERY POWER ON LEVEL"},
                                      {164, "QUERY SYSTEM FAILURE LEVEL"},
                                      {165, "QUERY FADE TIME / FADE RATE"},
                                      {166, "QUERY MANUFACTURER SPECIFIC MODE"},
                                      {167, "QUERY NEXT DEVICE TYPE"},
                                      {168, "QUERY EXTENDED FADE TIME"},
                                      {170, "QUERY CONTROL GEAR FAILURE"},
                                      {173, "PING"},
                                      {192, "QUERY GROUPS 0-7"},
                                      {193, "QUERY GROUPS 8-15"},
                                      {194, "QUERY RANDOM ADDRESS (H)"},
                                      {195, "QUERY RANDOM ADDRESS (M)"},
                                      {196, "QUERY RANDOM ADDRESS (L)"},
                                      {201, "WRITE MEMORY LOCATION - NO REPLY"}};
        const char* opcodes[256];
        for (const char*& o : opcodes)
            o = "RESERVED";
        for (const Named& n : named)
            opcodes[n.opcode] = n.name;
        // The numbered runs.
        struct Run {
            int first, count;
            const char* format;
        };
        static const Run runs[] = {{16, 16, "GO TO SCENE %d"},        {64, 16, "STORE THE DTR AS SCENE %d"},
                                   {80, 16, "REMOVE FROM SCENE %d"},  {96, 16, "ADD TO GROUP %d"},
                                   {112, 16, "REMOVE FROM GROUP %d"}, {176, 16, "QUERY SCENE %d LEVEL"}};
        for (const Run& r : runs)
            for (int i = 0; i < r.count; ++i) {
                char b[64];
                snprintf(b, sizeof b, r.format, i);
                names.push_back(b);
                opcodes[r.first + i] = names.back().c_str();
            }
        for (int o = 224; o < 256; ++o)
            opcodes[o] = "APPLICATION EXTENDED COMMANDS";
        for (int o = 0; o < 256; ++o)
            entries[48 + o] = {o, opcodes[o]};
    }
};

const CommandTable& commands() {
    static const CommandTable t;
    return t;
}

const char* const kInstructions[kInstructionCount] = {"IDENTIFY DEVICE",
                                                      "RESET POWER CYCLE SEEN",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "RESET",
                                                      "RESET MEMORY BANK (DTR0)",
                                                      "",
                                                      "",
                                                      "SET SHORT ADDRESS (DTR0)",
                                                      "ENABLE WRITE MEMORY",
                                                      "ENABLE APPLICATION CONTROLLER",
                                                      "DISABLE APPLICATION CONTROLLER",
                                                      "SET OPERATING MODE (DTR0)",
                                                      "ADD TO DEVICE GROUPS 0-15 (DTR2:DTR1)",
                                                      "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )",
                                                      "REMOVE FROM DEVICE GROUPS 0-15 (DTR2:DTR1)",
                                                      "REMOVE FROM DEVICE GROUPS 16-31 (DTR2:DTR1)",
                                                      "START QUIESCENT MODE",
                                                      "STOP QUIESCENT MODE",
                                                      "ENABLE POWER CYCLE NOTIFICATION",
                                                      "DISABLE POWER CYCLE NOTIFICATION",
                                                      "SAVE PERSISTENT VARIABLES",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "QUERY DEVICE STATUS",
                                                      "QUERY APPLICATION CONTROLLER ERROR",
                                                      "QUERY INPUT DEVICE ERROR",
                                                      "QUERY MISSING SHORT ADDRESS",
                                                      "QUERY VERSION NUMBER",
                                                      "QUERY NUMBER OF INSTANCES",
                                                      "QUERY CONTENT DTR0",
                                                      "QUERY CONTENT DTR1",
                                                      "QUERY CONTENT DTR2",
                                                      "QUERY RANDOM ADDRESS (H)",
                                                      "QUERY RANDOM ADDRESS (M)",
                                                      "QUERY RANDOM ADDRESS (L)",
                                                      "READ MEMORY LOCATION (DTR1, DTR0)",
                                                      "QUERY APPLICATION CONTROL ENABLED",
                                                      "QUERY OPERATING MODE",
                                                      "QUERY MANUFACTURER SPECIFIC MODE",
                                                      "QUERY QUIESCENT MODE",
                                                      "QUERY DEVICE GROUPS 0-7",
                                                      "QUERY DEVICE GROUPS 8-15",
                                                      "QUERY DEVICE GROUPS 16-23",
                                                      "QUERY DEVICE GROUPS 24-31",
                                                      "QUERY POWER CYCLE NOTIFICATION",
                                                      "QUERY DEVICE CAPABILITIES",
                                                      "QUERY EXTENDED VERSION NUMBER(DTR0)",
                                                      "QUERY RESET STATE"};

struct EnableDevice {
    int byte2;
    const char* name;
    bool data;
};
const EnableDevice kEnableDevice[] = {
    {0, "TERMINATE", false},
    {1, "INITIALISE (device)", true},
    {2, "RANDOMISE", false},
    {3, "COMPARE", false},
    {4, "WITHDRAW", false},
    {5, "SEARCHADDRH (data)", true},
    {6, "SEARCHADDRM (data)", true},
    {7, "SEARCHADDRL (data)", true},
    {8, "PROGRAM SHORT ADDRESS (data)", true},
    {9, "VERIFY SHORT ADDRESS (data)", true},
    {10, "QUERY SHORT ADDRESS", false},
    {32, "WRITE MEMORY LOCATION (DTR1, DTR0, data)", true},
    {33, "WRITE MEMORY LOCATION \xE2\x80\x93 NO REPLY (DTR1, DTR0, data)", true},
    {48, "DTR0 (data)", true},
    {49, "DTR1 (data)", true},
    {50, "DTR2 (data)", true},
    {51, "SEND TESTFRAME (data)", true}};

const EnableDevice* enableDevice(uint32_t byte2) {
    for (const EnableDevice& e : kEnableDevice)
        if (uint32_t(e.byte2) == byte2)
            return &e;
    return nullptr;
}

struct ResponseTable {
    ResponseEntry entries[kResponseEntries];
    ResponseTable() {
        auto fields1 = [](ResponseEntry& e, int first, int last, int lo, int hi) {
            e.fields[0] = {first, last, lo, hi};
            e.fields[1] = {-1, 0, 0, 0};
        };
        auto oneLabel = [&](int i, const char* label) {
            entries[i].kind = 3;
            entries[i].count = 1;
            entries[i].labels[0] = label;
            fields1(entries[i], 0, 7, 0, 255);
        };
        ResponseEntry& status = entries[144];
        status.kind = 3;
        for (int b = 0; b < 8; ++b)
            status.fields[b] = {b, b, 0, 1};
        for (int i : {145, 146, 147, 148, 149, 150, 155, 260, 268})
            entries[i].kind = 1;
        oneLabel(151, "VERSION NUMBER = ");
        oneLabel(152, "DTR = ");
        ResponseEntry& type = entries[153];
        type.kind = 2;
        type.count = 7;
        static const char* const devices[7] = {
            "device for fluorescent lamps",
            "device for emergency lighting",
            "device for HID lamps",
            "device for low voltage halogen lamps",
            "device for dimming of incandescent lamps ",
            "device for conversion of digital signals according E.4 into d.c. signals according E.2",
            "device for light-emitting diodes (LED) "};
        for (int i = 0; i < 7; ++i)
            type.labels[i] = devices[i];
        oneLabel(154, "PHYSICAL MIN. LEVEL = ");
        for (int i = 160; i <= 164; ++i)
            oneLabel(i, "level = ");
        for (int i = 176; i <= 191; ++i)
            oneLabel(i, "level = ");
        ResponseEntry& fade = entries[165];
        fade.kind = 3;
        fade.count = 2;
        fade.labels[0] = "Fade time = ";
        fade.labels[1] = "Fade rate = ";
        fade.fields[0] = {0, 3, 0, 255};
        fade.fields[1] = {4, 7, 0, 255};
        fade.fields[2] = {-1, 0, 0, 0};
        for (int i : {192, 193}) {
            entries[i].kind = 3;
            entries[i].count = 2;
            entries[i].labels[0] = "not belonging to group, belonging to group";
            fields1(entries[i], 7, 7, 0, 1);
        }
        for (int i : {194, 195, 196, 264, 265, 266})
            oneLabel(i, "random address = ");
        oneLabel(257, "DTR = ");
        ResponseEntry& address = entries[269];
        address.kind = 4;
        address.count = 2;
        address.labels[0] = "0AAAAAA1 = ";
        address.labels[1] = "MASK";
        fields1(address, 0, 7, 1, 127);
        ResponseEntry& enable = entries[272];
        enable.kind = 3;
        fields1(enable, 0, 7, 0, 255);
    }
};

const ResponseTable& responses() {
    static const ResponseTable t;
    return t;
}

// Bits first..last of a byte, bit 0 the most significant.
uint32_t bitsOf(uint32_t byte, int first, int last) {
    if (first < 0 || last > 7 || first > last)
        return 0;
    return (byte >> (7 - last)) & ((1u << (last - first + 1)) - 1u);
}

int nibble(uint32_t word, int index) {
    return int((word >> (4 * index)) & 0xFu);
}

} // namespace

const CommandEntry& commandEntry(int index) {
    static const CommandEntry none = {0, nullptr};
    return index >= 0 && index < kCommandEntries ? commands().entries[index] : none;
}

const char* instructionName(uint32_t byte3) {
    return byte3 < uint32_t(kInstructionCount) ? kInstructions[byte3] : "";
}

const char* enableDeviceName(uint32_t byte2) {
    const EnableDevice* e = enableDevice(byte2);
    return e ? e->name : nullptr;
}

bool enableDeviceCarriesData(uint32_t byte2) {
    const EnableDevice* e = enableDevice(byte2);
    return e && e->data;
}

bool specialPair(uint32_t byte1, const char** first, const char** second) {
    switch (byte1) {
    case 0xC5:
        *first = "DIRECT WRITE MEMORY (offset";
        *second = ",data";
        return true;
    case 0xC7:
        *first = "DTR1";
        *second = "DTR0";
        return true;
    case 0xC9:
        *first = "DTR2";
        *second = "DTR1";
        return true;
    default:
        return false;
    }
}

const ResponseEntry* responseEntry(uint32_t index) {
    return index < uint32_t(kResponseEntries) ? &responses().entries[index] : nullptr;
}

void describeResponse(uint32_t index, uint32_t byte, char* out) {
    byte &= 0xFFu;
    TextOut t(out, 120);
    const ResponseEntry* e = responseEntry(index);
    const int kind = e ? e->kind : 0;
    if (kind == 1) {
        t.add(byte == 255 ? "Yes" : "No");
    } else if (kind == 2) {
        if (int(byte) < e->count && byte < 8)
            t.add(e->labels[byte]);
    } else if (kind == 3) {
        for (int j = 0; j < 8 && e->fields[j].first != -1; ++j) {
            const ResponseField& f = e->fields[j];
            const uint32_t v = bitsOf(byte, f.first, f.last);
            if (int(v) >= f.minimum && int(v) <= f.maximum && j <= e->count) {
                if (e->labels[j])
                    t.add(e->labels[j]);
                t.dec(v);
            }
        }
    } else if (kind == 4) {
        const ResponseField& f = e->fields[0];
        const uint32_t v = bitsOf(byte, f.first, f.last);
        t.add(e->labels[int(v) >= f.minimum && int(v) <= f.maximum ? 0 : 1]);
        t.dec(v);
    }
    t.add("(0x").hex2(byte).add("h)");
}

int colourOf(uint32_t value, uint32_t word) {
    value &= kValueMask;
    const FrameClass fc = frameClass(value);
    if (fc == k8Bit)
        return nibble(word, 5);
    const AddressClass a = fc == k16Bit ? classOf16((value >> 8) & 0xFFu) : classOf24((value >> 16) & 0xFFu);
    switch (a) {
    case kShortAddress:
        return nibble(word, 1);
    case kGroupAddress:
        return nibble(word, 2);
    case kBroadcast:
        return nibble(word, 3);
    case kSpecialCommand:
        return nibble(word, 4);
    default:
        return 0;
    }
}

int reportColourOf(uint32_t value, uint32_t word) {
    value &= kValueMask;
    // Any other first byte takes the special-command colour here.
    const int c = colourOf(value, word);
    if (frameClass(value) == k8Bit)
        return c;
    const AddressClass a =
        frameClass(value) == k16Bit ? classOf16((value >> 8) & 0xFFu) : classOf24((value >> 16) & 0xFFu);
    return a == kNoClass ? nibble(word, 4) : c;
}

int32_t dataConv(DecodeDataSetting* c, uint64_t argument, char* text, int32_t size) {
    if (!c)
        return 0;
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, argument, &code)) {
        c->colourValid = 0;
        return 0;
    }
    const uint32_t kind = code >> 28;
    const bool drawn = kind == 0xF || kind == 0xA || kind == 0x6 || kind == 0x5 || kind == 0x3 ||
                       kind == 0x2 || kind == 0x1 || code == kSettingsError;
    if (!drawn) {
        c->colourValid = 0; // idle: not drawn
        return 0;
    }
    c->colourValid = 24;
    const uint32_t word = uint32_t(c->settingWords[kWordColours]);
    const uint32_t value = code & kValueMask;
    const uint32_t b16_1 = (value >> 8) & 0xFFu, b16_2 = value & 0xFFu;
    const uint32_t b24_1 = (value >> 16) & 0xFFu, b24_2 = (value >> 8) & 0xFFu, b24_3 = value & 0xFFu;
    const FrameClass fc = frameClass(value);
    // The texts fit the 64-byte work buffer of the item; the caller's may be smaller.
    char work[64];
    const bool direct = text && size > 0;
    TextOut w(direct ? text : work,
              direct ? (size_t(size) < sizeof work ? size_t(size) : sizeof work) : sizeof work);
    int palette = colourOf(value, word);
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
    case 0x3:
        if (fc == k16Bit) {
            switch (classOf16(b16_1)) {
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
            switch (classOf24(b24_1)) {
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
            if (!isSpecialAddress(b16_1) && (b16_1 & 1u))
                w.add("_").add(opcodeName(b16_2));
        } else {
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
        if (fc == k24Bit) {
            if (b24_1 == 0xC1) {
                if (enableDeviceCarriesData(b24_2))
                    w.dec(b24_3);
                else
                    w.hex2(b24_3).add("h");
            } else if (specialPair(b24_1, &first, &second)) {
                w.add(second).add(" = ").dec(b24_3);
            } else if (isSpecialAddress(b24_1) || b24_3 >= uint32_t(kInstructionCount)) {
                w.hex2(b24_3).add("h");
            } else {
                w.dec(b24_3).add("_").add(instructionName(b24_3));
            }
        }
        break;
    default: // the settings error
        w.add(settingsErrorText());
        palette = 14;
        break;
    }
    vqplugin::setItemColours(c, palette);
    return 1;
}

int32_t channelName(DecodeDataSetting* c, int32_t, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    snprintf(text, size_t(size), "%d %s", c->roleChannels[0], "DATA");
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    static const char* const names[5] = {"Data(h)", "Type", "Address", "(CMD)Description", "Information"};
    return vqplugin::writeColumnText(text, size, names, 5) ? 1 : 0;
}

void writeDefaults(DecodeDataSetting* c) {
    c->roleCount = 1;
    c->roleChannels[0] = 0;
    c->settingWords[kWordRange] = 0;
    c->settingWords[kWordColours] = int32_t(kDefaultColours);
    c->settingWords[kWordSpare] = 0;
    // The host keeps settings only under an accepted result.
    c->dialogResult = VQ_DIALOG_ACCEPTED;
}

} // namespace dali
