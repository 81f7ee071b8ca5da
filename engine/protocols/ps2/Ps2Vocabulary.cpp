#include "engine/protocols/ps2/Ps2Vocabulary.h"

#include <vector>

namespace ps2 {

namespace {

const NameEntry kKeyboardCommands[] = {{0xED, "Set LEDs"},
                                       {0xEE, "Echo"},
                                       {0xF0, "Get / Set Current Scan Code Set"},
                                       {0xF2, "Identify Keyboard"},
                                       {0xF3, "Set Typematic Rate and Delay"},
                                       {0xF4, "Enable Scanning"},
                                       {0xF5, "Disable Scanning"},
                                       {0xF6, "Set Default Parameters"},
                                       {0xF7, "Set All Keys to Typematic / AutoRepeat only"},
                                       {0xF8, "Set All Keys to Make / Release"},
                                       {0xF9, "Set All Keys to Make Only"},
                                       {0xFA, "Set All Keys to Typematic / AutoRepeat / Make / Release"},
                                       {0xFB, "Set Specific Key to Typematic / AutoRepeat Only"},
                                       {0xFC, "Set Sepcific Key to Make / Release"},
                                       {0xFD, "Set Specific Key to Make Only"},
                                       {0xFE, "Resend Last Byte"},
                                       {0xFF, "Reset and Start Self-test"},
                                       {kTableEnd, nullptr}};

const NameEntry kMouseCommands[] = {{0xE6, "Set Scalling 1:1"},
                                    {0xE7, "Set Scalling 2:1"},
                                    {0xE8, "Set Resolution"},
                                    {0xE9, "Status Request"},
                                    {0xEA, "Set Stream Mode"},
                                    {0xEB, "Read Data"},
                                    {0xEC, "Reset Wrap Mode"},
                                    {0xEE, "Set Wrap Mode"},
                                    {0xF0, "Set Remote Mode"},
                                    {0xF2, "Get Device ID"},
                                    {0xF3, "Set Sample Rate"},
                                    {0xF4, "Enable Data Reporting"},
                                    {0xF5, "Disable Data Reporting"},
                                    {0xF6, "Set Defaults"},
                                    {0xFE, "Resend"},
                                    {0xFF, "Reset"},
                                    {kTableEnd, nullptr}};

const NameEntry kMouseTypes[] = {
    {0x00, "Standard Mouse"}, {0x03, "Scroll Mouse"}, {0x04, "Five Button Mouse"}, {kTableEnd, nullptr}};

const NameEntry kMouseSampleRates[] = {{10, "10"}, {20, "20"},   {40, "40"},   {60, "60"},
                                       {80, "80"}, {100, "100"}, {200, "200"}, {kTableEnd, nullptr}};

const NameEntry kMouseResolutions[] = {
    {0, "1 counts/mm"}, {1, "2 counts/mm"}, {2, "4 counts/mm"}, {3, "8 counts/mm"}, {kTableEnd, nullptr}};

// Characters a second, by bits 4-0 of the typematic parameter (no row for 0x15).
const NameEntry kRepeatRates[] = {
    {0x00, "30.0"}, {0x01, "26.7"},      {0x02, "24.0"}, {0x03, "21.8"}, {0x04, "20.7"}, {0x05, "18.5"},
    {0x06, "17.1"}, {0x07, "16.0"},      {0x08, "15.0"}, {0x09, "13.3"}, {0x0A, "12.0"}, {0x0B, "10.9"},
    {0x0C, "10.0"}, {0x0D, "9.2"},       {0x0E, "8.6"},  {0x0F, "8.0"},  {0x10, "7.5"},  {0x11, "6.7"},
    {0x12, "6.0"},  {0x13, "5.5"},       {0x14, "5.0"},  {0x16, "4.3"},  {0x17, "4.0"},  {0x18, "3.7"},
    {0x19, "3.3"},  {0x1A, "3.0"},       {0x1B, "2.7"},  {0x1C, "2.5"},  {0x1D, "2.3"},  {0x1E, "2.1"},
    {0x1F, "2.0"},  {kTableEnd, nullptr}};

const NameEntry kMakeSet1[] = {{0x01, "Escape"},
                               {0x02, "1"},
                               {0x03, "2"},
                               {0x04, "3"},
                               {0x05, "4"},
                               {0x06, "5"},
                               {0x07, "6"},
                               {0x08, "7"},
                               {0x09, "8"},
                               {0x0A, "9"},
                               {0x0B, "0"},
                               {0x0C, "-"},
                               {0x0D, "="},
                               {0x0E, "Backspace"},
                               {0x0F, "Tab"},
                               {0x10, "Q"},
                               {0x11, "W"},
                               {0x12, "E"},
                               {0x13, "R"},
                               {0x14, "T"},
                               {0x15, "Y"},
                               {0x16, "U"},
                               {0x17, "I"},
                               {0x18, "O"},
                               {0x19, "P"},
                               {0x1A, "["},
                               {0x1B, "]"},
                               {0x1C, "Enter"},
                               {0x1D, "Left Ctrl"},
                               {0x1E, "A"},
                               {0x1F, "S"},
                               {0x20, "D"},
                               {0x21, "F"},
                               {0x22, "G"},
                               {0x23, "H"},
                               {0x24, "J"},
                               {0x25, "K"},
                               {0x26, "L"},
                               {0x27, ";"},
                               {0x28, "'"},
                               {0x29, "`"},
                               {0x2A, "Left Shift"},
                               {0x2B, "\\"},
                               {0x2C, "Z"},
                               {0x2D, "X"},
                               {0x2E, "C"},
                               {0x2F, "V"},
                               {0x30, "B"},
                               {0x31, "N"},
                               {0x32, "M"},
                               {0x33, ","},
                               {0x34, "."},
                               {0x35, "/"},
                               {0x36, "Right Shift"},
                               {0x37, "Keypad *"},
                               {0x38, "Left Alt"},
                               {0x39, "Space"},
                               {0x3A, "Caps Lock"},
                               {0x3B, "F1"},
                               {0x3C, "F2"},
                               {0x3D, "F3"},
                               {0x3E, "F4"},
                               {0x3F, "F5"},
                               {0x40, "F6"},
                               {0x41, "F7"},
                               {0x42, "F8"},
                               {0x43, "F9"},
                               {0x44, "F10"},
                               {0x45, "Number Lock"},
                               {0x46, "Scroll Lock"},
                               {0x47, "Keypad 7"},
                               {0x48, "Keypad 8"},
                               {0x49, "Keypad 9"},
                               {0x4A, "Keypad -"},
                               {0x4B, "Keypad 4"},
                               {0x4C, "Keypad 5"},
                               {0x4D, "Keypad 6"},
                               {0x4E, "Keypad +"},
                               {0x4F, "Keypad 1"},
                               {0x50, "Keypad 2"},
                               {0x51, "Keypad 3"},
                               {0x52, "Keypad 0"},
                               {0x53, "Keypad ."},
                               {0x57, "F11"},
                               {0x58, "F12"},
                               {0xE010, "(Multimedia) Previous Track"},
                               {0xE019, "(Multimedia) Next Track"},
                               {0xE01C, "Keypad Enter"},
                               {0xE01D, "Right Ctrl"},
                               {0xE020, "(Multimedia) Mute"},
                               {0xE021, "(Multimedia) Calculator"},
                               {0xE022, "(Multimedia) Play"},
                               {0xE024, "(Multimedia) Stop"},
                               {0xE02E, "(Multimedia) Volume Down"},
                               {0xE030, "(Multimedia) Volume Up"},
                               {0xE032, "(Multimedia) WWW Home"},
                               {0xE035, "Keypad /"},
                               {0xE038, "Right Alt"},
                               {0xE047, "Home"},
                               {0xE048, "Up Arrow"},
                               {0xE049, "Page Up"},
                               {0xE04B, "Left Arrow"},
                               {0xE04D, "Right Arrow"},
                               {0xE04F, "End"},
                               {0xE050, "Down Arrow"},
                               {0xE051, "Page Down"},
                               {0xE052, "Insert"},
                               {0xE053, "Delete"},
                               {0xE05B, "Left GUI"},
                               {0xE05C, "Right GUI"},
                               {0xE05D, "Apps"},
                               {0xE05E, "(ACPI) Power"},
                               {0xE05F, "(ACPI) Sleep"},
                               {0xE063, "(ACPI) Wake"},
                               {0xE065, "(Multimedia) WWW Search"},
                               {0xE066, "(Multimedia) WWW Favorites"},
                               {0xE067, "(Multimedia) WWW Refresh"},
                               {0xE068, "(Multimedia) WWW Stop"},
                               {0xE069, "(Multimedia) WWW Forward"},
                               {0xE06A, "(Multimedia) WWW Back"},
                               {0xE06B, "(Multimedia) My Computer"},
                               {0xE06C, "(Multimedia) E-mail"},
                               {0xE06D, "(Multimedia) Media Select"},
                               {0xE02AE037, "Print Screen"},
                               {0xE11D45E19DC5ull, "Pause"},
                               {kTableEnd, nullptr}};

// The one-byte keys in the order of their codes, then the extended keys.
const NameEntry kMakeSet2[] = {{0x01, "F9"},
                               {0x03, "F5"},
                               {0x04, "F3"},
                               {0x05, "F1"},
                               {0x06, "F2"},
                               {0x07, "F12"},
                               {0x09, "F10"},
                               {0x0A, "F8"},
                               {0x0B, "F6"},
                               {0x0C, "F4"},
                               {0x0D, "Tab"},
                               {0x0E, "`"},
                               {0x11, "Left Alt"},
                               {0x12, "Left Shift"},
                               {0x14, "Left Ctrl"},
                               {0x15, "Q"},
                               {0x16, "1"},
                               {0x1A, "Z"},
                               {0x1B, "S"},
                               {0x1C, "A"},
                               {0x1D, "W"},
                               {0x1E, "2"},
                               {0x21, "C"},
                               {0x22, "X"},
                               {0x23, "D"},
                               {0x24, "E"},
                               {0x25, "4"},
                               {0x26, "3"},
                               {0x29, "Space"},
                               {0x2A, "V"},
                               {0x2B, "F"},
                               {0x2C, "T"},
                               {0x2D, "R"},
                               {0x2E, "5"},
                               {0x31, "N"},
                               {0x32, "B"},
                               {0x33, "H"},
                               {0x34, "G"},
                               {0x35, "Y"},
                               {0x36, "6"},
                               {0x3A, "M"},
                               {0x3B, "J"},
                               {0x3C, "U"},
                               {0x3D, "7"},
                               {0x3E, "8"},
                               {0x41, ","},
                               {0x42, "K"},
                               {0x43, "I"},
                               {0x44, "O"},
                               {0x45, "0"},
                               {0x46, "9"},
                               {0x49, "."},
                               {0x4A, "/"},
                               {0x4B, "L"},
                               {0x4C, ";"},
                               {0x4D, "P"},
                               {0x4E, "-"},
                               {0x52, "'"},
                               {0x54, "["},
                               {0x55, "="},
                               {0x58, "Caps Lock"},
                               {0x59, "Right Shift"},
                               {0x5A, "Enter"},
                               {0x5B, "]"},
                               {0x5D, "\\"},
                               {0x66, "Backspace"},
                               {0x69, "Keypad 1"},
                               {0x6B, "Keypad 4"},
                               {0x6C, "Keypad 7"},
                               {0x70, "Keypad 0"},
                               {0x71, "Keypad ."},
                               {0x72, "Keypad 2"},
                               {0x73, "Keypad 5"},
                               {0x74, "Keypad 6"},
                               {0x75, "Keypad 8"},
                               {0x76, "Escape"},
                               {0x77, "Number Lock"},
                               {0x78, "F11"},
                               {0x79, "Keypad +"},
                               {0x7A, "Keypad 3"},
                               {0x7B, "Keypad -"},
                               {0x7C, "Keypad *"},
                               {0x7D, "Keypad 9"},
                               {0x7E, "Scroll Lock"},
                               {0x83, "F7"},
                               {0xE010, "(Multimedia) WWW Search"},
                               {0xE011, "Right Alt"},
                               {0xE014, "Right Ctrl"},
                               {0xE015, "(Multimedia) Previous Track"},
                               {0xE018, "(Multimedia) WWW Favorites"},
                               {0xE01F, "Left GUI"},
                               {0xE020, "(Multimedia) WWW Refresh"},
                               {0xE021, "(Multimedia) Volume Down"},
                               {0xE023, "(Multimedia) Mute"},
                               {0xE027, "Right GUI"},
                               {0xE028, "(Multimedia) WWW Stop"},
                               {0xE02B, "(Multimedia) Calculator"},
                               {0xE02F, "Apps"},
                               {0xE030, "(Multimedia) WWW Forward"},
                               {0xE032, "(Multimedia) Volume Up"},
                               {0xE034, "(Multimedia) Play / Pause"},
                               {0xE037, "(ACPI) Power"},
                               {0xE038, "(Multimedia) WWW Back"},
                               {0xE03A, "(Multimedia) WWW Home"},
                               {0xE03B, "(Multimedia) Stop"},
                               {0xE03F, "(ACPI) Sleep"},
                               {0xE040, "(Multimedia) My Computer"},
                               {0xE048, "(Multimedia) E-mail"},
                               {0xE04A, "Keypad /"},
                               {0xE04D, "(Multimedia) Next Track"},
                               {0xE050, "(Multimedia) Media Select"},
                               {0xE05A, "Keypad Enter"},
                               {0xE05E, "(ACPI) Wake"},
                               {0xE069, "End"},
                               {0xE06B, "Left Arrow"},
                               {0xE06C, "Home"},
                               {0xE070, "Insert"},
                               {0xE071, "Delete"},
                               {0xE072, "Down Arrow"},
                               {0xE074, "Right Arrow"},
                               {0xE075, "Up Arrow"},
                               {0xE07A, "Page Down"},
                               {0xE07D, "Page Up"},
                               {0xE012E07C, "Print Screen"},
                               {0xE11477E1F014F077ull, "Pause"},
                               {kTableEnd, nullptr}};

// No multimedia or ACPI keys; 0x4A and 0x4E stand twice, and table order
// names them.
const NameEntry kMakeSet3[] = {{0x1C, "A"},
                               {0x32, "B"},
                               {0x21, "C"},
                               {0x23, "D"},
                               {0x24, "E"},
                               {0x2B, "F"},
                               {0x34, "G"},
                               {0x33, "H"},
                               {0x43, "I"},
                               {0x3B, "J"},
                               {0x42, "K"},
                               {0x4B, "L"},
                               {0x3A, "M"},
                               {0x31, "N"},
                               {0x44, "O"},
                               {0x4D, "P"},
                               {0x15, "Q"},
                               {0x2D, "R"},
                               {0x1B, "S"},
                               {0x2C, "T"},
                               {0x3C, "U"},
                               {0x2A, "V"},
                               {0x1D, "W"},
                               {0x22, "X"},
                               {0x35, "Y"},
                               {0x1A, "Z"},
                               {0x45, "0"},
                               {0x16, "1"},
                               {0x1E, "2"},
                               {0x26, "3"},
                               {0x25, "4"},
                               {0x2E, "5"},
                               {0x36, "6"},
                               {0x3D, "7"},
                               {0x3E, "8"},
                               {0x46, "9"},
                               {0x0E, "`"},
                               {0x4E, "-"},
                               {0x55, "="},
                               {0x5C, "\\"},
                               {0x66, "Backspace"},
                               {0x29, "Space"},
                               {0x0D, "Tab"},
                               {0x14, "Caps Lock"},
                               {0x12, "Left Shift"},
                               {0x11, "Left Ctrl"},
                               {0x8B, "Left Windows"},
                               {0x19, "Left Alt"},
                               {0x59, "Right Shift"},
                               {0x58, "Right Ctrl"},
                               {0x8C, "Right Windows"},
                               {0x39, "Right Alt"},
                               {0x8D, "Apps"},
                               {0x5A, "Enter"},
                               {0x08, "Escape"},
                               {0x07, "F1"},
                               {0x0F, "F2"},
                               {0x17, "F3"},
                               {0x1F, "F4"},
                               {0x27, "F5"},
                               {0x2F, "F6"},
                               {0x37, "F7"},
                               {0x3F, "F8"},
                               {0x47, "F9"},
                               {0x4F, "F10"},
                               {0x56, "F11"},
                               {0x5E, "F12"},
                               {0x57, "Print Screen"},
                               {0x5F, "Scroll Lock"},
                               {0x62, "Pause"},
                               {0x54, "["},
                               {0x67, "Insert"},
                               {0x6E, "Home"},
                               {0x6F, "Page Up"},
                               {0x64, "Delete"},
                               {0x65, "End"},
                               {0x6D, "Page Down"},
                               {0x63, "Up Arrow"},
                               {0x61, "Left Arrow"},
                               {0x60, "Down Arrow"},
                               {0x6A, "Right Arrow"},
                               {0x76, "Number Lock"},
                               {0x4A, "Keypad /"},
                               {0x7E, "Keypad *"},
                               {0x4E, "Keypad -"},
                               {0x7C, "Keypad +"},
                               {0x79, "Keypad Enter"},
                               {0x71, "Keypad ."},
                               {0x70, "Keypad 0"},
                               {0x69, "keypad 1"},
                               {0x72, "Keypad 2"},
                               {0x7A, "Keypad 3"},
                               {0x6B, "Keypad 4"},
                               {0x73, "Keypad 5"},
                               {0x74, "Keypad 6"},
                               {0x6C, "Keypad 7"},
                               {0x75, "Keypad 8"},
                               {0x7D, "Keypad 9"},
                               {0x5B, "]"},
                               {0x4C, ";"},
                               {0x52, "'"},
                               {0x41, ","},
                               {0x49, "."},
                               {0x4A, "/"},
                               {kTableEnd, nullptr}};

constexpr uint64_t kPrintScreenBreak1 = 0xE0B7E0AAull, kPrintScreenBreak2 = 0xE0F07CE0F012ull;
constexpr uint64_t kPrintScreenMake1 = 0xE02AE037ull, kPrintScreenMake2 = 0xE012E07Cull;

// The break code of a set-1 or set-2 make code of one byte or E0 and one byte.
uint64_t breakCode(int set, uint64_t make) {
    if (set == 1)
        return make | 0x80;
    if (set == 2)
        return make > 0xFF ? 0xE0F000 | (make & 0xFF) : 0xF000 | make;
    return 0xF000 | make;
}

// The make table's rows under their break codes; keys without one stay out.
std::vector<NameEntry> breakTable(int set, const NameEntry* make) {
    std::vector<NameEntry> rows;
    for (const NameEntry* e = make; e->code != kTableEnd; ++e) {
        uint64_t code;
        if (set != 3 && e->code > 0xFFFFFFFFull)
            continue; // Pause has no break code in sets 1 and 2
        else if (set == 1 && e->code == kPrintScreenMake1)
            code = kPrintScreenBreak1;
        else if (set == 2 && e->code == kPrintScreenMake2)
            code = kPrintScreenBreak2;
        else
            code = breakCode(set, e->code);
        rows.push_back({code, e->name});
    }
    rows.push_back({kTableEnd, nullptr});
    return rows;
}

const NameEntry* breakRows(int set) {
    static const std::vector<NameEntry> tables[3] = {breakTable(1, kMakeSet1), breakTable(2, kMakeSet2),
                                                     breakTable(3, kMakeSet3)};
    return tables[set - 1].data();
}

} // namespace

const NameEntry* nameTable(NameTable table) {
    switch (table) {
    case NameTable::KeyboardCommands:
        return kKeyboardCommands;
    case NameTable::MouseCommands:
        return kMouseCommands;
    case NameTable::MouseTypes:
        return kMouseTypes;
    case NameTable::MouseSampleRates:
        return kMouseSampleRates;
    case NameTable::MouseResolutions:
        return kMouseResolutions;
    case NameTable::RepeatRates:
        return kRepeatRates;
    case NameTable::MakeSet1:
        return kMakeSet1;
    case NameTable::MakeSet2:
        return kMakeSet2;
    case NameTable::MakeSet3:
        return kMakeSet3;
    case NameTable::BreakSet1:
        return breakRows(1);
    case NameTable::BreakSet2:
        return breakRows(2);
    case NameTable::BreakSet3:
        return breakRows(3);
    }
    return nullptr;
}

const NameEntry* keyTable(int setIndex, bool breakCodes) {
    if (setIndex < 0 || setIndex > 2)
        return nullptr;
    const NameTable makes[3] = {NameTable::MakeSet1, NameTable::MakeSet2, NameTable::MakeSet3};
    const NameTable breaks[3] = {NameTable::BreakSet1, NameTable::BreakSet2, NameTable::BreakSet3};
    return nameTable(breakCodes ? breaks[setIndex] : makes[setIndex]);
}

int tableRows(const NameEntry* table) {
    int n = 0;
    while (table && table[n].code != kTableEnd)
        ++n;
    return n;
}

bool lookupName(const NameEntry* table, uint64_t code, const char** text) {
    for (const NameEntry* e = table; e && e->code != kTableEnd; ++e) {
        if (e->code == code) {
            *text = e->name;
            return true;
        }
    }
    *text = "Not in Table";
    return false;
}

} // namespace ps2
