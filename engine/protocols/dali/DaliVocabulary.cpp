/*
 * Classifies DALI address bytes and turns opcodes and answers into text. Small name lists are
 * scanned in place, while the command, instruction and answer tables are built once, at their
 * first use, and only read after that. Commands and answers share one numbering: 0..255 for the
 * plain opcodes and 256 + k for special command k, so 260 is COMPARE in both tables. An answer is
 * written by taking its row's kind and fields, cutting the bits with the protocols functions and
 * wording them as the given AnswerReading says.
 */
#include "engine/protocols/dali/DaliVocabulary.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dali {

// Expects a single byte, since 0x100 has bit 7 clear and would pass for a short address. The tests
// build on each other: 0x03 is a short address only because bit 7 is looked at before the limit
// 0x9F, 0x83 is a group and 0xFF is broadcast. Only 0xA0..0xFD get as far as the special command
// test.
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

// The result can differ from classOf16 only for a byte that isSpecialAddress accepts and that
// classOf16 would settle earlier, below 0xA0 or from 0xFE up.
AddressClass classOf24(uint32_t b) {
    // The 16-bit classes, the special commands tested first.
    return isSpecialAddress(b) ? kSpecialCommand : classOf16(b);
}

namespace {

// Rows 0..15 stay without a name, 16..47 hold the 32 special commands and 48..303 the opcodes
// 0..255, so kCommandEntries has to be at least 304. "GO TO SCENE 3" is opcode 16 + 3 = 19 and
// stands in row 48 + 19 = 67.
struct CommandTable {
    // The entries point into these strings, so a copied table would still refer to the strings of
    // its source.
    std::vector<std::string> names; // owns the numbered names
    CommandEntry entries[kCommandEntries];

    CommandTable() {
        // Reserved up front so that push_back never reallocates: a move of the strings would break
        // the c_str() pointers already taken, above all for short names stored inside the string
        // object. The runs below add 6 * 16 = 96 names, well within the reserve.
        names.reserve(kCommandEntries);
        for (CommandEntry& e : entries)
            e = {0, nullptr};
        // Seventeen names are given for 32 places; the remaining pointers are null and become
        // "RESERVED" in the loop below.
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
        // For k = 4, COMPARE goes to row 20 with opcode 260; the offset of 256 keeps special
        // commands apart from the plain opcodes.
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
        // Filled in layers: "RESERVED" everywhere first, then the single names, the numbered runs
        // and the extended block. The last three do not overlap, so only the default has to come
        // first; opcode 9, listed nowhere, keeps it.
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
        // Each format takes exactly one int, the index within the run, which starts at 0 whatever
        // the first opcode is: opcode 176 + 5 = 181 becomes "QUERY SCENE 5 LEVEL".
        static const Run runs[] = {{16, 16, "GO TO SCENE %d"},        {64, 16, "STORE THE DTR AS SCENE %d"},
                                   {80, 16, "REMOVE FROM SCENE %d"},  {96, 16, "ADD TO GROUP %d"},
                                   {112, 16, "REMOVE FROM GROUP %d"}, {176, 16, "QUERY SCENE %d LEVEL"}};
        for (const Run& r : runs)
            for (int i = 0; i < r.count; ++i) {
                char b[64];
                snprintf(b, sizeof b, r.format, i);
                names.push_back(b);
                // The pointer must come from the stored string, as the buffer b ends with this
                // pass of the loop.
                opcodes[r.first + i] = names.back().c_str();
            }
        for (int o = 224; o < 256; ++o)
            opcodes[o] = "APPLICATION EXTENDED COMMANDS";
        for (int o = 0; o < 256; ++o)
            entries[48 + o] = {o, opcodes[o]};
    }
};

// Built in place at the first call, which C++ makes safe against concurrent first calls, and
// handed out by reference so that the name pointers stay valid.
const CommandTable& commands() {
    static const CommandTable t;
    return t;
}

struct NamedOpcode {
    int opcode;
    const char* name;
};

// The device commands by byte 3; the rest of 0..72 have no name.
const NamedOpcode kDeviceCommands[] = {
    {0, "IDENTIFY DEVICE"},
    {1, "RESET POWER CYCLE SEEN"},
    {16, "RESET"},
    {17, "RESET MEMORY BANK (DTR0)"},
    {20, "SET SHORT ADDRESS (DTR0)"},
    {21, "ENABLE WRITE MEMORY"},
    {22, "ENABLE APPLICATION CONTROLLER"},
    {23, "DISABLE APPLICATION CONTROLLER"},
    {24, "SET OPERATING MODE (DTR0)"},
    {25, "ADD TO DEVICE GROUPS 0-15 (DTR2:DTR1)"},
    {26, "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )"},
    {27, "REMOVE FROM DEVICE GROUPS 0-15 (DTR2:DTR1)"},
    {28, "REMOVE FROM DEVICE GROUPS 16-31 (DTR2:DTR1)"},
    {29, "START QUIESCENT MODE"},
    {30, "STOP QUIESCENT MODE"},
    {31, "ENABLE POWER CYCLE NOTIFICATION"},
    {32, "DISABLE POWER CYCLE NOTIFICATION"},
    {33, "SAVE PERSISTENT VARIABLES"},
    {48, "QUERY DEVICE STATUS"},
    {49, "QUERY APPLICATION CONTROLLER ERROR"},
    {50, "QUERY INPUT DEVICE ERROR"},
    {51, "QUERY MISSING SHORT ADDRESS"},
    {52, "QUERY VERSION NUMBER"},
    {53, "QUERY NUMBER OF INSTANCES"},
    {54, "QUERY CONTENT DTR0"},
    {55, "QUERY CONTENT DTR1"},
    {56, "QUERY CONTENT DTR2"},
    {57, "QUERY RANDOM ADDRESS (H)"},
    {58, "QUERY RANDOM ADDRESS (M)"},
    {59, "QUERY RANDOM ADDRESS (L)"},
    {60, "READ MEMORY LOCATION (DTR1, DTR0)"},
    {61, "QUERY APPLICATION CONTROL ENABLED"},
    {62, "QUERY OPERATING MODE"},
    {63, "QUERY MANUFACTURER SPECIFIC MODE"},
    {64, "QUERY QUIESCENT MODE"},
    {65, "QUERY DEVICE GROUPS 0-7"},
    {66, "QUERY DEVICE GROUPS 8-15"},
    {67, "QUERY DEVICE GROUPS 16-23"},
    {68, "QUERY DEVICE GROUPS 24-31"},
    {69, "QUERY POWER CYCLE NOTIFICATION"},
    {70, "QUERY DEVICE CAPABILITIES"},
    {71, "QUERY EXTENDED VERSION NUMBER(DTR0)"},
    {72, "QUERY RESET STATE"},
};

// Indexed directly by the opcode, so kInstructionCount must be above 72, the highest one listed.
// Places without a command hold an empty string and not null, which lets instructionName return
// them as they are.
struct InstructionTable {
    const char* names[kInstructionCount];
    InstructionTable() {
        for (const char*& n : names)
            n = "";
        for (const NamedOpcode& e : kDeviceCommands)
            names[e.opcode] = e.name;
    }
};

const InstructionTable& instructions() {
    static const InstructionTable t;
    return t;
}

// Scanned and not indexed; numbers missing between the rows, such as 133 and 135, read as an empty
// name.
const NamedOpcode kInstanceCommands[] = {
    {97, "SET EVENT PRIORITY (DTR0)"},
    {98, "ENABLE INSTANCE"},
    {99, "DISABLE INSTANCE"},
    {100, "SET PRIMARY INSTANCE GROUP (DTR0)"},
    {101, "SET INSTANCE GROUP 1 (DTR0)"},
    {102, "SET INSTANCE GROUP 2 (DTR0)"},
    {103, "SET EVENT SCHEME (DTR0)"},
    {104, "SET EVENT FILTER (DTR2, DTR1, DTR0)"},
    {128, "QUERY INSTANCE TYPE"},
    {129, "QUERY RESOLUTION"},
    {130, "QUERY INSTANCE ERROR"},
    {131, "QUERY INSTANCE STATUS"},
    {132, "QUERY EVENT PRIORITY"},
    {134, "QUERY INSTANCE ENABLED"},
    {136, "QUERY PRIMARY INSTANCE GROUP"},
    {137, "QUERY INSTANCE GROUP 1"},
    {138, "QUERY INSTANCE GROUP 2"},
    {139, "QUERY EVENT SCHEME"},
    {140, "QUERY INPUT VALUE"},
    {141, "QUERY INPUT VALUE LATCH"},
    {142, "QUERY FEATURE TYPE"},
    {143, "QUERY NEXT FEATURE TYPE"},
    {144, "QUERY EVENT FILTER 0-7"},
    {145, "QUERY EVENT FILTER 8-15"},
    {146, "QUERY EVENT FILTER 16-23"},
};

// One command chosen by byte 2; the flag tells whether the frame also brings a data byte.
struct EnableDevice {
    int byte2;
    const char* name;
    bool data;
};
// Row 33 has the plug-in's spelling, with a UTF-8 dash; enableDeviceName replaces it for the other
// two spellings.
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
// Has to stay equal to the byte 2 of the NO REPLY row, the one command whose name depends on the
// spelling.
constexpr uint32_t kNoReplyByte = 33;
// The module's name text holds the bytes 0xA1 0x56 for the dash, no UTF-8:
// they show as the replacement character and "V". The trigger's list has a
// plain dash.
const char* const kModuleNoReply = "WRITE MEMORY LOCATION \xEF\xBF\xBD"
                                   "V NO REPLY (DTR1, DTR0, data)";
const char* const kTriggerNoReply = "WRITE MEMORY LOCATION - NO REPLY (DTR1, DTR0, data)";

const EnableDevice* enableDevice(uint32_t byte2) {
    for (const EnableDevice& e : kEnableDevice)
        if (uint32_t(e.byte2) == byte2)
            return &e;
    return nullptr;
}

using protocols::Field;
using protocols::fieldOf;
using protocols::ValueName;

const Field kVersionField[] = {fieldOf("VERSION NUMBER = ", 0, 7, 0, 255)};
const Field kDtrField[] = {fieldOf("DTR = ", 0, 7, 0, 255)};
const Field kPhysicalMinField[] = {fieldOf("PHYSICAL MIN. LEVEL = ", 0, 7, 0, 255)};
const Field kLevelField[] = {fieldOf("level = ", 0, 7, 0, 255)};
// Which nibble is the fade time depends on the bit order: with MsbFirst, bits 0..3 are the upper
// one, so 0x47 reads as fade time 4 and fade rate 7.
const Field kFadeFields[] = {fieldOf("Fade time = ", 0, 3, 0, 255), fieldOf("Fade rate = ", 4, 7, 0, 255)};
const Field kGroupField[] = {fieldOf("not belonging to group, belonging to group", 7, 7, 0, 1)};
const Field kRandomAddressField[] = {fieldOf("random address = ", 0, 7, 0, 255)};
// The limits 1..127 do work here: a value outside them, such as 255, makes describeAnswer write
// the row's alternative label in place of this one.
const Field kShortAddressField[] = {fieldOf("0AAAAAA1 = ", 0, 7, 1, 127)};
const Field kPlainByteField[] = {fieldOf(nullptr, 0, 7, 0, 255)};
// One field for each status bit, none with a label, which decides how many of them describeAnswer
// writes.
const Field kStatusFields[] = {fieldOf(nullptr, 0, 0, 0, 1), fieldOf(nullptr, 1, 1, 0, 1),
                               fieldOf(nullptr, 2, 2, 0, 1), fieldOf(nullptr, 3, 3, 0, 1),
                               fieldOf(nullptr, 4, 4, 0, 1), fieldOf(nullptr, 5, 5, 0, 1),
                               fieldOf(nullptr, 6, 6, 0, 1), fieldOf(nullptr, 7, 7, 0, 1)};
// Each range holds a single value; an answer of 7 or more finds no name, and describeAnswer then
// falls back to the number.
const ValueName kDeviceTypes[] = {
    {0, 0, "device for fluorescent lamps"},
    {1, 1, "device for emergency lighting"},
    {2, 2, "device for HID lamps"},
    {3, 3, "device for low voltage halogen lamps"},
    {4, 4, "device for dimming of incandescent lamps "},
    {5, 5, "device for conversion of digital signals according E.4 into d.c. signals according E.2"},
    {6, 6, "device for light-emitting diodes (LED) "}};
// The final 7 is the row count of kDeviceTypes and has to change with it, because valueName trusts
// it as its loop bound.
const Field kDeviceTypeField[] = {
    fieldOf(nullptr, 0, 7, 0, 255, protocols::Unit::Byte, protocols::Base::Dec, kDeviceTypes, 7)};

// The kinds are 1 for yes or no, 2 for a named value, 3 for a list of fields and 4 for one field
// with an alternative label. The highest row set is 272, so kAnswerRows must be at least 273. A
// row not set here keeps what AnswerRow itself starts with.
struct AnswerTable {
    AnswerRow rows[kAnswerRows];
    AnswerTable() {
        // Stores the pointer only, so the field arrays have to outlive the table, and the count
        // has to match the array passed.
        auto set = [this](int row, int kind, const Field* fields, int count) {
            rows[row].kind = kind;
            rows[row].fields = fields;
            rows[row].fieldCount = count;
        };
        set(144, 3, kStatusFields, 8);
        // Besides the plain queries, 260 is COMPARE and 268 VERIFY SHORT ADDRESS, by the 256 + k
        // numbering.
        for (int row : {145, 146, 147, 148, 149, 150, 155, 260, 268})
            set(row, 1, nullptr, 0);
        set(151, 3, kVersionField, 1);
        set(152, 3, kDtrField, 1);
        // A reading that honours this flag treats the row as having no description: an answer of 5
        // gives "DTR = 5(0x05h)" for the plug-in but "Res = 5(0x05h)" for the module.
        rows[152].moduleQuiet = true;
        set(153, 2, kDeviceTypeField, 1);
        set(154, 3, kPhysicalMinField, 1);
        for (int row = 160; row <= 164; ++row)
            set(row, 3, kLevelField, 1);
        for (int row = 176; row <= 191; ++row)
            set(row, 3, kLevelField, 1);
        set(165, 3, kFadeFields, 2);
        rows[165].moduleQuiet = true;
        for (int row : {192, 193}) {
            set(row, 3, kGroupField, 1);
            // Fixes the bit count to LsbFirst for either reading, so the field's bit 7 is the 0x80
            // bit; in the plug-in's own MsbFirst count it would be the 0x01 bit.
            rows[row].standardBits = true;
        }
        // Rows 264..266 are the three SEARCHADDR commands, which share the label of the random
        // address queries.
        for (int row : {194, 195, 196, 264, 265, 266})
            set(row, 3, kRandomAddressField, 1);
        set(257, 3, kDtrField, 1);
        set(269, 4, kShortAddressField, 1);
        // Needed for kind 4, as describeAnswer hands it to TextOut::add, which reads through the
        // pointer without a test.
        rows[269].altLabel = "MASK";
        set(272, 3, kPlainByteField, 1);
    }
};

const AnswerTable& answers() {
    static const AnswerTable t;
    return t;
}

} // namespace

// An index out of range gets an entry with a null name, just like rows 0..15, so callers have to
// test the name before printing it.
const CommandEntry& commandEntry(int index) {
    static const CommandEntry none = {0, nullptr};
    return index >= 0 && index < kCommandEntries ? commands().entries[index] : none;
}

// The empty string stands both for a byte beyond the table and for one without a command.
const char* instructionName(uint32_t byte3) {
    return byte3 < uint32_t(kInstructionCount) ? instructions().names[byte3] : "";
}

const char* instanceCommandName(uint32_t opcode) {
    for (const NamedOpcode& e : kInstanceCommands)
        if (uint32_t(e.opcode) == opcode)
            return e.name;
    return "";
}

// Null for an unknown byte, unlike the two lookups above, which return an empty string.
const char* enableDeviceName(uint32_t byte2, Spelling spelling) {
    const EnableDevice* e = enableDevice(byte2);
    if (!e)
        return nullptr;
    if (byte2 == kNoReplyByte && spelling != Spelling::Plugin)
        return spelling == Spelling::Module ? kModuleNoReply : kTriggerNoReply;
    return e->name;
}

// False for an unknown byte as well as for a command without data; enableDeviceName tells the two
// apart.
bool enableDeviceCarriesData(uint32_t byte2) {
    const EnableDevice* e = enableDevice(byte2);
    return e && e->data;
}

// When the result is false, both outputs are left untouched, so they may be read only after a true
// result. Neither pointer may be null.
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

// Null past the end of the table; a row within it may still be one that describes nothing.
const AnswerRow* answerRow(uint32_t row) {
    return row < uint32_t(kAnswerRows) ? &answers().rows[row] : nullptr;
}

// The plug-in reading writes its parts without a separator, ignores moduleQuiet and has no text
// for an answer without description, which leaves just the hexadecimal byte.
const AnswerReading kPluginAnswers = {protocols::BitOrder::MsbFirst, "Yes", "No",  "",
                                      protocols::Base::Dec,          false, false, nullptr};
// The module reading ends each part with a line break, writes kind 4 in binary and puts "Res = "
// and the raw number where nothing else was written.
const AnswerReading kModuleAnswers = {protocols::BitOrder::LsbFirst, "YES", "NO", "\n",
                                      protocols::Base::Bin,          true,  true, "Res = "};

// Appends to whatever the caller has already put into out. Each kind writes its own parts, then
// the fallback and the hexadecimal byte follow for all of them.
void describeAnswer(uint32_t row, int32_t answer, const AnswerReading& r, TextOut& out) {
    const AnswerRow* e = answerRow(row);
    // A missing row becomes kind 0, so the branches below may use e without testing it again.
    const int kind = !e || (r.honoursQuiet && e->moduleQuiet) ? 0 : e->kind;
    const protocols::BitOrder order = e && e->standardBits ? protocols::BitOrder::LsbFirst : r.order;
    const uint32_t bits = uint32_t(answer);
    // Remembered because out may already hold text; comparing with it later shows whether this
    // answer added anything.
    const size_t start = out.n;
    if (kind == 1) {
        // Only 255 counts as yes; any other value, a negative one included, is a no.
        out.add(answer == 255 ? r.yes : r.no).add(r.partEnd);
    } else if (kind == 2) {
        // A negative answer would turn into a huge unsigned value, so it is kept from the name
        // table.
        const char* name = answer >= 0 ? protocols::valueName(e->fields[0], bits) : nullptr;
        if (name)
            out.add(name).add(r.partEnd);
    } else if (kind == 3) {
        // The number of labelled fields sets the limit for a reading that does not ask for labels
        // only.
        int labelled = 0;
        for (int j = 0; j < e->fieldCount; ++j)
            labelled += e->fields[j].label ? 1 : 0;
        for (int j = 0; j < e->fieldCount; ++j) {
            const protocols::Field& f = e->fields[j];
            const uint32_t v = protocols::fieldValue(f, bits, order);
            // Without labelledOnly, the fields 0..labelled are written: a list with labels
            // throughout appears in full, while one without any shows just its first field. That
            // is how the unlabelled byte of row 272 appears for the plug-in, whereas the module
            // skips it and falls back to "Res = ".
            const bool counted = r.labelledOnly ? f.label != nullptr : j <= labelled;
            // A value outside the field's limits drops the label and the number together.
            if (protocols::fieldDescribes(f, v) && counted) {
                if (f.label)
                    out.add(f.label);
                out.dec(v).add(r.partEnd);
            }
        }
    } else if (kind == 4) {
        const protocols::Field& f = e->fields[0];
        const uint32_t v = protocols::fieldValue(f, bits, order);
        out.add(protocols::fieldDescribes(f, v) ? f.label : e->altLabel);
        // The field in the table is shared and constant, so the base is changed on a copy. For
        // 0x0B the plug-in writes "0AAAAAA1 = 11" and the module "0AAAAAA1 = 00001011", eight
        // digits because the unit is a byte.
        protocols::Field shown = f;
        shown.base = r.alternativeBase;
        protocols::writeNumber(out, shown, v);
        out.add(r.partEnd);
    }
    // Reached with nothing added for kind 0, for an unnamed device type and when no field
    // qualified. signedDec keeps a negative answer readable as such.
    if (out.n == start && r.nothing)
        out.add(r.nothing).signedDec(answer);
    // Shows the low byte only, so an answer of -1 ends in "(0xFFh)".
    out.add("(0x").hex2(bits & 0xFFu).add("h)");
}

// The caller's buffer must hold at least 120 bytes, as that size is assumed and not passed; a
// longer text is cut. The mask keeps the answer in 0..255, so the negative cases do not arise
// here. Row 161 with byte 254 gives "level = 254(0xFEh)".
void describeResponse(uint32_t row, uint32_t byte, char* out) {
    TextOut t(out, 120);
    describeAnswer(row, int32_t(byte & 0xFFu), kPluginAnswers, t);
}

} // namespace dali
