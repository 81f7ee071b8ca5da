/*
 * Presents decoded M-Bus codes as short label texts and as report rows, and declares the settings
 * that steer both. A code holds its line in the top four bits, its character in the low eight and
 * a field kind between them. The report walks the codes in order and, in the advanced form, passes
 * each data character to one MBusInterpreter, which gathers values of several bytes and gives an
 * empty text until there is something to show. That state makes order matter: a frame start resets
 * it, the C and CI fields are handed over before the data, and each text must be used before the
 * next is built.
 */
#include "plugins/mbus/MBusReport.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/mbus/MBusTables.h"
#include "plugins/mbus/VkMBus.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace mbus {

const char* const kColumnNames[8] = {"Telegram Format", "L Field(h)",   "C Field(h)",   "A Field(h)",
                                     "CI Field(h)",     "User Data(h)", "Check Sum(h)", "Information"};

// Texts built into a fixed buffer, cut at its end as snprintf would cut
// them, without a format string to parse or a heap string per piece.
class TextOut {
public:
    // The size must be at least 1: m_last is the buffer's last byte and is kept for the NUL, so 8
    // bytes take 7 characters.
    TextOut(char* buffer, size_t size) : m_start(buffer), m_at(buffer), m_last(buffer + size - 1) {
        *m_at = 0;
    }
    TextOut& operator<<(const char* s) {
        // A null string prints as "(null)", so a missing name does not stop the text.
        for (s = s ? s : "(null)"; *s && m_at < m_last; ++s)
            *m_at++ = *s;
        *m_at = 0;
        return *this;
    }
    // Takes a uint8_t as a number too, which is why captured bytes can be streamed directly: a
    // byte of 65 prints "65", not "A".
    template <class T, class = std::enable_if_t<std::is_integral<T>::value>> TextOut& operator<<(T v) {
        char digits[24];
        int n = 0;
        const bool negative = std::is_signed<T>::value && v < 0;
        // Negating in unsigned arithmetic also covers the most negative value, whose magnitude
        // does not fit the signed type.
        unsigned long long u = negative ? 0ull - (unsigned long long)v : (unsigned long long)v;
        // The digits come out lowest first and are copied backwards below; the test at the end of
        // the loop lets 0 print one digit.
        do
            digits[n++] = char('0' + u % 10);
        while (u /= 10);
        if (negative)
            digits[n++] = '-';
        while (n > 0 && m_at < m_last)
            *m_at++ = digits[--n];
        *m_at = 0;
        return *this;
    }
    // Captured characters: printable ASCII, '.' for the rest.
    TextOut& printable(const std::string& s) {
        // Bytes from 0x80 up fail this test whether char is signed or not: they are either
        // negative or above 0x7E.
        for (size_t i = 0; i < s.size() && m_at < m_last; ++i)
            *m_at++ = (s[i] >= 0x20 && s[i] < 0x7F) ? s[i] : '.';
        *m_at = 0;
        return *this;
    }
    // ", Power low" and the others for the bits set, or ", no error".
    TextOut& errorFlags(uint8_t s) {
        // Bit 1 is left out of the test, so 0x02 alone reads as no error. The named bits add up:
        // 0x0C gives ", Power low, Permanent error", and a set bit without a name, such as 0x01,
        // adds no text.
        if (!(s & 0xFD))
            return *this << ", no error";
        if (s & 0x04)
            *this << ", Power low";
        if (s & 0x08)
            *this << ", Permanent error";
        if (s & 0x10)
            *this << ", Temporary error";
        return *this;
    }
    // The text lives in the caller's buffer, so the pointer outlasts this object, which may be a
    // temporary in a return statement.
    operator const char*() const { return m_start; }

private:
    char* m_start;
    char* m_at;
    char* m_last;
};

namespace {

// Filled by updateColumnWidths and all zero before its first call. The second row of kWidths, for
// the advanced report, differs in the user data column, 400 instead of 200.
uint32_t g_widths[9] = {};
const uint32_t kWidths[2][9] = {{140, 70, 100, 70, 160, 200, 120, 400, 0},
                                {140, 70, 100, 70, 160, 400, 120, 400, 0}};

// Palette index of colour slot 0..6 (the nibbles of the colour word), 7 and 8
// the fixed indexes 7 and 14.
int slotColour(const DecodeDataSetting* c, int slot) {
    if (slot >= 7)
        return slot == 7 ? 7 : 14;
    // Slot 5 is bits 20 to 23 of the colour word, so 0x06543210 gives index 5.
    return int((uint32_t(c->settingWords[kWordColours]) >> (4 * slot)) & 0xFu);
}

int bcd(uint8_t b) {
    // Each half is reduced to one digit, so the result stays within 0 to 99 even for a byte that
    // is not BCD: 0x47 gives 47 and 0xFA gives 50.
    return 10 * ((b >> 4) % 10) + (b & 0xF) % 10;
}

// "%f" without trailing zeros and a trailing point, into `text`.
const char* plainNumberInto(double v, char (&text)[512]) {
    // Whole values print as their digits; the others as "%f" trimmed.
    if (v == std::floor(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v)))
        return TextOut(text, sizeof text) << (long long)v;
    // The largest double needs 309 digits, a sign, a point and six decimals, which the 512 bytes
    // hold. Negative zero and whole values from 1e15 up come this way too.
    snprintf(text, sizeof text, "%f", v);
    vqplugin::trimTrailingZeros(text);
    return text;
}

// A character in hexadecimal as the display flags show it, into `text` (at least 16 bytes).
const char* hexInto(uint32_t flags, uint8_t v, char* text) {
    // Without a Gray code flag the two digits are written directly, which spares the general
    // formatter for each character of the report.
    if (!(flags & (VQ_DISPLAY_GRAY_ENCODE | VQ_DISPLAY_GRAY_DECODE))) {
        static const char kDigits[] = "0123456789ABCDEF";
        text[0] = kDigits[v >> 4];
        text[1] = kDigits[v & 15];
        text[2] = 0;
        return text;
    }
    vqplugin::formatValue(flags, v, 0, 8, text, 16, nullptr);
    return text;
}
// Room for a cell's text before the writer cuts it to the cell's size.
using CellText = char[2 * paReportWriter::kCellSize];

// "name(hex)" into `text`.
const char* namedHexInto(const char* name, uint32_t flags, uint8_t v, CellText& text) {
    char digits[16];
    hexInto(flags, v, digits);
    // One byte is kept for the NUL; a long name is cut first and may leave no room for the digits.
    // The name "X" with 0x5B gives "X(5B)".
    const size_t room = sizeof text - 1;
    size_t n = strnlen(name, room);
    memcpy(text, name, n);
    // The cast gives the three list elements one type; the bare array would be deduced as char*
    // beside two const char*.
    for (const char* s : {"(", static_cast<const char*>(digits), ")"})
        for (; *s && n < room; ++s)
            text[n++] = *s;
    text[n] = 0;
    return text;
}

} // namespace

// The same text as an owned string, for callers without a buffer: 3.0 gives "3" and 2.5 gives
// "2.5".
std::string plainNumber(double v) {
    char text[512];
    return plainNumberInto(v, text);
}

namespace {

using namespace vqplugin;

int32_t mbusTwoLines(const DecodeDataSetting* c) {
    return c->roleCount == 2 ? 1 : 0;
}
// With a single line the stored slave polarity is ignored and idle low is shown.
int32_t mbusSlavePolarity(const DecodeDataSetting* c) {
    return c->roleCount == 2 ? polarityOf(uint32_t(c->settingWords[kWordMode]), 1)
                             : int32_t(kPolarityIdleLow);
}
// An automatic rate, or none stored, shows 9600.
int32_t mbusShownRate(const DecodeDataSetting* c) {
    const bool automatic = (uint32_t(c->settingWords[kWordMode]) & kModeAutoRate) != 0;
    return automatic || c->settingWords[kWordRate] == 0 ? 9600 : c->settingWords[kWordRate];
}

const SettingChoice kMBusPolarities[] = {{"Auto", nullptr}, {"Idle high", nullptr}, {"Idle low", nullptr}};
const SettingChoice kMBusRates[] = {
    {"110", nullptr},    {"300", nullptr},    {"600", nullptr},    {"1200", nullptr},  {"2400", nullptr},
    {"4800", nullptr},   {"9600", nullptr},   {"19200", nullptr},  {"38400", nullptr}, {"57600", nullptr},
    {"115200", nullptr}, {"230400", nullptr}, {"460800", nullptr}, {"921600", nullptr}};
const SettingChoice kMBusParities[] = {{"None", nullptr}, {"Odd", nullptr}, {"Even", nullptr}};
// Nibble n of the word is n, so slots 0 to 6 start with the palette index of their own number.
constexpr uint32_t kMBusDefaultColours = 0x06543210;
// The slave's settings are stored while "Slave" is checked, the rate while
// "Auto Detect" is clear; the defaults write them all.
constexpr uint8_t kMBusWhileEnabled = kWrittenByDefaults | kWrittenByHook;

// The order of the rows is fixed by others: kMBusPlaces runs parallel to it, and kSetSlave and
// kMBusAuto index into it. The mode word is shared, with bit 8 and bits 12 to 21 taken by the rows
// here besides the range selectors, so a new setting needs bits of its own.
const Setting kMBusSettingRows[] = {
    asChannelList(channelSetting("masterChannel", "Master", 0, 0)),
    // The Default button's polarity; DefaultSettings leaves it on Auto.
    writtenBy(choiceSetting("masterPolarity", "Polarity", wordBits(kWordMode, 18, 2), kPolarityIdleHigh,
                            kMBusPolarities, 3),
              kWrittenByDialog),
    writtenBy(readBy(checkSetting("slave", "Slave", roleCountBits(), false), mbusTwoLines), kWrittenByHook),
    writtenBy(asChannelList(channelSetting("slaveChannel", "Slave", 1, 1)), kMBusWhileEnabled),
    writtenBy(choiceSetting("slavePolarity", "Polarity", wordBits(kWordMode, 20, 2), kPolarityIdleLow,
                            kMBusPolarities, 3, SettingSlot::ChannelBox, mbusSlavePolarity),
              kWrittenByHook),
    checkSetting("autoDetect", "Auto Detect", wordBits(kWordMode, 14, 1), true),
    writtenBy(readBy(typedNumberSetting("baudRate", "Baud Rate", wordBits(kWordRate), 9600, 1, 0x7FFFFFFF,
                                        kMBusRates, int(std::size(kMBusRates))),
                     mbusShownRate),
              kMBusWhileEnabled),
    choiceSetting("parity", "Parity", wordBits(kWordMode, 15, 3), 0, kMBusParities, 3),
    checkSetting("msbFirst", "MSB first", wordBits(kWordMode, 12, 1), false),
    checkSetting("advReport", "Adv. report", wordBits(kWordMode, 13, 1), false),
    colourSetting("colour0", "Start / Stop", kWordColours, 0, kMBusDefaultColours),
    colourSetting("colour1", "L Field", kWordColours, 1, kMBusDefaultColours),
    colourSetting("colour2", "C Field", kWordColours, 2, kMBusDefaultColours),
    colourSetting("colour3", "A Field", kWordColours, 3, kMBusDefaultColours),
    colourSetting("colour4", "CI Field", kWordColours, 4, kMBusDefaultColours),
    colourSetting("colour5", "Data", kWordColours, 5, kMBusDefaultColours),
    colourSetting("colour6", "Check Sum", kWordColours, 6, kMBusDefaultColours),
    rangeFromSetting(kWordMode, 0), rangeToSetting(kWordMode, 4),
    fixedSetting(roleCountBits(), 1),                               // two with "Slave", by the dialog
    fixedSetting(wordBits(kWordMode, 8, 1), 1, kWrittenByDefaults), // read by nothing
};

// The index of the "autoDetect" row, counted from 0; it moves when a row is put in before it.
constexpr int kMBusAuto = 5;
// The last argument ties a place to a check box by its row index plus 1, and a minus sign turns
// the condition round: the baud rate carries -6 and follows "Auto Detect" being clear, while the
// slave's places follow "Slave" being checked.
const SettingBoxPlace kMBusPlaces[] = {
    placeAt(0, 0, 0),
    placeAt(0, 0, 2),
    placeAt(0, 1, 0, kBoxCaptionOfNext),
    placeAt(0, 1, 0, 0, 1 + kSetSlave),
    placeAt(0, 1, 2, 0, 1 + kSetSlave),
    placeAt(0, 2, 0),
    placeAt(0, 2, 2, 0, -(1 + kMBusAuto)),
    placeAt(0, 3, 2),
    placeAt(0, 3, 0),
    placeAt(0, 4, 0),
    placeAt(1, 0, 0),
    placeAt(1, 0, 2),
    placeAt(1, 1, 0),
    placeAt(1, 1, 2),
    placeAt(1, 2, 0),
    placeAt(1, 2, 2),
    placeAt(1, 3, 0),
    placeAt(2, 0, 0),
    placeAt(2, 1, 0),
    placeAt(-1, 0, 0, kBoxDefaultStores), // "Default" sets one line at once
    placeAt(-1, 0, 0),
};
// Catches a row without a place or a place without a row, but not two places swapped.
static_assert(std::size(kMBusPlaces) == std::size(kMBusSettingRows), "one place a row");

const SettingBox kMBusBoxes[] = {
    {"Channel", "picture1467", 0, nullptr},
    {"Color", "picture1468", 0, "User can assign color for specific pattern."},
    {"Range", "picture1466", 0, nullptr},
};

} // namespace

const SettingsDeclaration kSettings = {"MBus Settings",
                                       kMBusSettingRows,
                                       int(std::size(kMBusSettingRows)),
                                       0,
                                       1,
                                       1u << kWordMode | 1u << kWordColours | 1u << kWordRate,
                                       flagBits(0),
                                       1,
                                       {0, 1, 2, 3},
                                       "Channel"};
const SettingBoxLayout kSettingsLayout = {
    kMBusBoxes, int(std::size(kMBusBoxes)), kMBusPlaces, false, "Button", 0, true};

void writeDefaults(DecodeDataSetting* c) {
    writeDeclaredDefaults(kSettings, c);
}

uint32_t* columnWidths() {
    return g_widths;
}

// The widths are copied into the one shared array, so a pointer handed out by columnWidths stays
// valid and sees the new values.
void updateColumnWidths(const DecodeDataSetting* c) {
    const bool advanced = (uint32_t(c->settingWords[kWordMode]) & kModeAdvanced) != 0;
    memcpy(g_widths, kWidths[advanced ? 1 : 0], sizeof g_widths);
}

int32_t columns(const DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kColumnNames, 8) ? 1 : 0;
}

int32_t channelName(const DecodeDataSetting* c, int role, char* text, int32_t size) {
    if (!c || !text || size <= 0 || role < 0 || role >= 256)
        return 0;
    // Channel 12 in role 0 gives "12 Master"; any other role reads as the slave.
    snprintf(text, size_t(size), "%d %s", c->roleChannels[role], role == 0 ? "Master" : "Slave");
    return 1;
}

int32_t dataConv(DecodeDataSetting* c, uint64_t codeOrList, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    uint32_t code = uint32_t(codeOrList);
    if (c->displayFlags & VQ_DISPLAY_CODE_LIST) {
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrList));
        // Of a list only the first code is shown; a null or empty list is treated as kIdle.
        code = list && list->count > 0 ? list->codes[0] : kIdle;
    }
    // The line is the top four bits, 1 or 2 for a captured character; any other value has no text
    // of its own and clears the label's colour.
    const uint32_t line = code >> 28;
    if (line != 1 && line != 2) {
        vqplugin::copyTextField(text, size_t(size), "UNKNOWN");
        c->colourValid = 0;
        return 0;
    }
    const char* prefix = "";
    // The default of the switch keeps this slot, so a field it does not name takes the data colour
    // without a prefix.
    int slot = 5;
    switch (fieldOf(code)) {
    case kFieldStop:
        prefix = "Stop: ", slot = 0;
        break;
    case kFieldChecksum:
        prefix = "CS: ", slot = 6;
        break;
    case kFieldData:
        prefix = "D: ", slot = 5;
        break;
    case kFieldCi:
        prefix = "CI: ", slot = 4;
        break;
    case kFieldA:
        prefix = "A: ", slot = 3;
        break;
    case kFieldC:
        prefix = "C: ", slot = 2;
        break;
    case kFieldL:
        prefix = "L: ", slot = 1;
        break;
    case kFieldLongStart:
    case kFieldControlStart:
    case kFieldShortStart:
    case kFieldSingle:
        prefix = "S: ", slot = 0;
        break;
    default:
        break;
    }
    // The short form drops both the field prefix and the ", E" of an error; the value and its
    // radix letter stay.
    const bool shortForm = (c->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) != 0;
    char value[64];
    vqplugin::formatValue(c->displayFlags, code & 0xFFu, c->displayRadix, 8, value, sizeof value, nullptr);
    const char* suffix = c->displayRadix == VQ_RADIX_HEX ? "h" : c->displayRadix == VQ_RADIX_BIN ? "b" : " ";
    const bool error = (code & kErrorMask) != 0 && !shortForm;
    snprintf(text, size_t(size), "%s%s%s%s", shortForm ? "" : prefix, value, suffix, error ? ", E" : "");
    vqplugin::setItemColours(c, slotColour(c, slot));
    return 1;
}

// Each call empties m_out and starts again, so a text returned earlier from that buffer is gone;
// the report copies nothing and must use it at once.
TextOut MBusInterpreter::out() {
    return TextOut(m_out, sizeof m_out);
}

// The remaining state needs no reset here: multi-byte values restart at their lowest byte and
// record state restarts at a DIF.
void MBusInterpreter::startTelegram() {
    m_block = 0;
    m_plainText = false;
    m_manufacturerText = false;
}

// Adds one byte of a four-byte counter, lowest first. In BCD, 0x34 then 0x12 give 34 and 12 * 100
// + 34 = 1234; in binary, 0x10 then 0x27 give 0x2710 = 10000. Index 0 drops what the previous
// counter left, and the remainder keeps the digits below the new pair.
void MBusInterpreter::counterByte(int index, uint8_t b) {
    static const int64_t kScale[4] = {1, 100, 10000, 1000000};
    if (m_binaryCounters) {
        m_counter = index == 0 ? b : (m_counter | int64_t(b) << (8 * index));
    } else {
        const int64_t below = index == 0 ? 0 : m_counter % kScale[index];
        m_counter = bcd(b) * kScale[index] + below;
    }
}

// Interprets one data character by its place in the telegram, df. An empty text means nothing to
// show yet, and the report then goes on collecting values in the same row.
const char* MBusInterpreter::text(uint8_t df, uint8_t b) {
    switch (df) {
    case kDfResetSubcode:
        // The low half is the subtelegram and the high half the type: 0x23 is type 2, subtelegram
        // 3, while a low half of 0 addresses all.
        if (!(b & 0x0F))
            return out() << "Reset telegram: " << resetTelegramType(b >> 4) << ", subtelegram No.: all";
        return out() << "Reset telegram: " << resetTelegramType(b >> 4)
                     << ", subtelegram No.: " << (b & 0x0F);
    case kDfAppError:
        return applicationError(b);
    // Eight BCD digits arrive lowest pair first: 0x78, 0x56, 0x34, 0x12 grow through 78, 5678 and
    // 345678 to 12345678, and the text waits for the last pair.
    case kDfId0:
        m_id = bcd(b);
        return "";
    case kDfId1:
        m_id = bcd(b) * 100 + m_id % 100;
        return "";
    case kDfId2:
        m_id = bcd(b) * 10000 + m_id % 10000;
        return "";
    case kDfId3:
        m_id = bcd(b) * 1000000 + m_id % 1000000;
        return out() << "Identification number = " << m_id;
    case kDfAccess:
        return out() << "Transmission counter = " << b;
    case kDfManufacturerLow:
        m_manufacturer = b;
        return "";
    case kDfManufacturerHigh: {
        m_manufacturer = uint32_t(b) << 8 | (m_manufacturer & 0xFF);
        // Three letters of five bits each, counted from 1 for 'A': 0x0421 splits into 1, 1 and 1
        // and reads "AAA".
        const char letters[4] = {char(64 + ((m_manufacturer >> 10) & 31)),
                                 char(64 + ((m_manufacturer >> 5) & 31)), char(64 + (m_manufacturer & 31)),
                                 0};
        return out() << "Manufr.: " << letters;
    }
    case kDfGeneration:
        return out() << "Generation = " << b;
    case kDfMedium:
        return out() << "medium: " << mediumName(b & 15);
    case kDfStatus:
        return (out() << applicationStatus(b & 3)).errorFlags(b);
    case kDfSignatureHigh:
        return "Reserved";
    case kDfFixedStatus:
        // counterByte reads this flag, so the status has to come before the counters of the
        // telegram.
        m_binaryCounters = (b & 1) != 0;
        return (out() << (m_binaryCounters ? "Counters coded signed binary" : "Counters coded BCD")
                      << ((b & 2) ? ", stored at fixed data" : ", actual values"))
            .errorFlags(b);
    case kDfUnitsLow:
        m_units = b;
        return "";
    case kDfUnitsHigh: {
        m_units = uint32_t(b) << 8 | (m_units & 0xFF);
        // The medium is spread over the top two bits of both unit bytes, the low byte giving the
        // low half: 0x45C5 gives 3 and 1, so 3 + 1 * 4 = 7, and both units are 5.
        const int medium = int((m_units >> 6) & 3) | int((m_units >> 14) & 3) << 2;
        return out() << "medium: " << mediumName(medium) << ", unit1: " << fixedUnitName(m_units & 63)
                     << ", unit2: " << fixedUnitName((m_units >> 8) & 63);
    }
    case kDfCounter1_0:
    case kDfCounter2_0:
        counterByte(0, b);
        return "";
    case kDfCounter1_1:
    case kDfCounter2_1:
        counterByte(1, b);
        return "";
    case kDfCounter1_2:
    case kDfCounter2_2:
        counterByte(2, b);
        return "";
    case kDfCounter1_3:
        counterByte(3, b);
        // The cast gives a binary counter its sign: four bytes of 0xFF are gathered as 4294967295
        // and print as -1. Eight BCD digits fit without change.
        return out() << "Counter 1 = " << int32_t(m_counter) << " " << fixedUnitName(m_units & 63);
    case kDfCounter2_3: {
        counterByte(3, b);
        // Unit code 62 for the second counter means the unit of the first.
        const int unit2 = int((m_units >> 8) & 63);
        return out() << "Counter 2 = " << int32_t(m_counter) << " "
                     << fixedUnitName(unit2 == 62 ? int(m_units & 63) : unit2);
    }
    case kDfFab0:
        m_fab = bcd(b);
        return "";
    case kDfFab1:
        m_fab = bcd(b) * 100 + m_fab % 100;
        return "";
    case kDfFab2:
        m_fab = bcd(b) * 10000 + m_fab % 10000;
        return "";
    case kDfFab3:
        m_fab = bcd(b) * 1000000 + m_fab % 1000000;
        return out() << "fabrication number = " << m_fab;
    case kDfPrimaryAddress:
        // Also the record's only data character.
        ++m_seen;
        return out() << "Primary address " << b;
    case kDfLvar: {
        // Replaces the length and the coding taken from the DIF, so that record() knows where the
        // variable data ends.
        m_length = lvarLength(b);
        m_bcd = b >= 0xC0 && b < 0xE0;
        const char* what = b < 0xC0 ? "characters" : b < 0xE0 ? "* 2 digital BCD" : "bytes";
        return out() << m_length << " " << what;
    }
    // A DIF opens a new data record, so everything gathered for the one before is dropped,
    // including the VIF's quantity.
    case kDfDif: {
        ++m_block;
        m_value.clear();
        m_text.clear();
        m_seen = 0;
        m_length = difDataLength(b);
        const int field = b & 0x0F;
        // True for field codes 9 to 12 and 14, so 0x0C reads as BCD and 0x04 as binary.
        m_bcd = field >= 9 && field <= 12 ? true : field == 14;
        m_dife = 0;
        m_unit = m_tariff = 0;
        m_storage = (b >> 6) & 1;
        m_vifes = 0;
        m_quantity = false;
        m_plainText = false;
        m_manufacturerText = false;
        // With the extension bit set, unit, storage number and tariff are still incomplete and are
        // printed by the last DIFE instead.
        if (b & 0x80)
            return out() << "Block " << m_block << ": " << difFunction((b >> 4) & 3) << ", "
                         << difDataType(field);
        return out() << "Block " << m_block << ": unit 0, storage No. " << (long long)m_storage
                     << ", no tariff, " << difFunction((b >> 4) & 3) << ", " << difDataType(field);
    }
    case kDfDife: {
        // Each DIFE adds one unit bit, two tariff bits and four storage bits above those already
        // held; the DIF gave storage bit 0. With that bit set, a first DIFE of 0x42 gives unit 1,
        // tariff 0 and storage 1 + (2 << 1) = 5.
        const int n = m_dife++;
        if (n < 32) { // shifts beyond the counters' width add nothing
            m_unit |= uint64_t((b >> 6) & 1) << n;
            // A shift by 64 or more is undefined, so each number has its own last step: n = 30 for
            // the tariff and n = 14 for the storage number, which is then shifted by 57.
            if (2 * n < 62)
                m_tariff |= uint64_t((b >> 4) & 3) << (2 * n);
            if (4 * n + 1 < 60)
                m_storage |= uint64_t(b & 0x0F) << (4 * n + 1);
        }
        if (b & 0x80)
            return "";
        return out() << "Unit " << m_unit << ", storage No. " << m_storage << ", tariff " << m_tariff;
    }
    case kDfVif: {
        m_vif = b;
        m_vifes = 0;
        m_multiplier = 1;
        m_text.clear();
        m_quantity = false;
        // Bit 7 just announces that VIFEs follow, so both forms of a code mean the same here.
        // These two flags decide later whether characters are collected as text.
        m_plainText = b == 0x7C || b == 0xFC;
        m_manufacturerText = b == 0x7F || b == 0xFF;
        // These codes have no entry of their own to look up; for 0xFB and 0xFD the meaning comes
        // with the first VIFE.
        if (b == 0x7C || b == 0xFC || b == 0xFB || b == 0xFD || b == 0x7F || b == 0xFF || b == 0x7D ||
            b == 0x7E || b == 0xFE)
            return "";
        Quantity q{};
        // The quantity is kept, not shown: record() prints it together with the value once the
        // data is complete.
        if (primaryVif(b & 0x7F, &q)) {
            m_quantity = true;
            m_name = q.name;
            m_unitText = q.unit;
            m_multiplier = q.multiplier;
        }
        return "";
    }
    case kDfVife:
        return vife(b);
    case kDfRecordData:
        return record(b);
    default:
        return "";
    }
}

const char* MBusInterpreter::vife(uint8_t b) {
    const int first = m_vifes++ == 0;
    // After 0xFD the first VIFE is described by a text at once and no quantity is set, so the
    // record's data brings no value line.
    if (first && m_vif == 0xFD)
        return vifExtensionFd(b & 0x7F);
    if (first && m_vif == 0xFB) {
        const Quantity q = vifExtensionFb(b & 0x7F);
        m_quantity = true;
        m_name = q.name;
        m_unitText = q.unit;
        m_multiplier = q.multiplier;
        return "";
    }
    // Manufacturer text comes as seven-bit characters, and a clear bit 7 marks the last one.
    if (m_manufacturerText) {
        m_text += char(b & 0x7F);
        if (b & 0x80)
            return "";
        // The text is copied to m_out before m_text is cleared, so the returned pointer does not
        // depend on it.
        out().printable(m_text);
        m_text.clear();
        return m_out;
    }
    return combinableVife(b & 0x7F, m_masterToSlave);
}

const char* MBusInterpreter::record(uint8_t b) {
    m_value += char(b);
    const int k = m_seen++;
    // A negative length means the end is unknown; such a record has no last character and
    // therefore gives no value.
    const bool last = m_length >= 0 && m_seen >= m_length;
    if (m_plainText) {
        m_text += char(b);
        // Plain text is shown in pieces of eight characters, the last one shorter: a length of 20
        // gives 8, 8 and 4.
        if (!last && m_text.size() < 8)
            return "";
        out().printable(m_text);
        m_text.clear();
        return m_out;
    }
    // A value for records of up to four characters, those of VIF 0xFB too.
    if (!m_quantity || k > 3 || !last)
        return "";
    uint64_t value = 0;
    // The bytes were captured lowest first, so the value is built from the end: 0x34, 0x12 give
    // 1234 in BCD and 0x1234 = 4660 in binary.
    for (int i = int(m_value.size()) - 1; i >= 0; --i) {
        const uint8_t c = uint8_t(m_value[size_t(i)]);
        value = m_bcd ? value * 100 + uint64_t(bcd(c)) : value << 8 | c;
    }
    char number[512];
    // The number needs its own buffer, since m_out is already being written. A value of 1234 with
    // a multiplier of 0.001 prints as 1.234.
    return out() << m_name << " " << plainNumberInto(double(value) * m_multiplier, number) << " "
                 << m_unitText;
}

} // namespace mbus

using namespace mbus;

void VkMBus::updateColumnWidths(DecodeDataSetting* context) {
    // The namespace must be named: inside the class the plain name finds this method, which would
    // call itself without end.
    mbus::updateColumnWidths(context);
}

void VkMBus::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    const bool advanced = (mode & kModeAdvanced) != 0;
    const uint32_t flags = c->displayFlags;
    // Pairs 0 to 6 come from the settings, 7 and 8 are the fixed ones; each column then takes the
    // pair of its own number.
    for (int p = 0; p < 9; ++p) {
        const int palette = slotColour(c, p);
        w->setColourPair(p, vqplugin::textColour(palette), vqplugin::backgroundColour(palette));
    }
    for (int col = 0; col < 8; ++col) {
        w->setColumnName(col, kColumnNames[col]);
        w->setColumnColour(col, col);
    }
    w->writeHeader();
    // A settings error gets a first row of its own at time 0, and the codes are still reported
    // after it.
    if (m_settingsError) {
        w->setTime(0);
        w->setCell(kColInfo, m_settingsError);
        w->writeRow();
    }

    MBusInterpreter info;
    char data[paReportWriter::kCellSize]; // user-data values not yet in a row
    int dataLength = 0, values = 0;
    // Moves the pending values into the current row's cell but does not write the row, so each
    // caller decides when the row ends.
    auto putData = [&] {
        if (values > 0) {
            data[dataLength] = 0;
            w->setCell(kColData, data, dataLength);
        }
        dataLength = 0;
        values = 0;
    };
    const int64_t items = itemCount();
    // The count is cut to 32 bits because the step function takes no more.
    const int64_t step = vqplugin::reportProgressStep(int32_t(items > INT32_MAX ? INT32_MAX : items));
    uint32_t lastField = 0;
    CellText cell; // one cell's text, reused for every cell
    const ReportItems item = reportItems(c);
    const bool live = c->streamWord != 0;
    // The stop check runs once in 256 items, and again at the last count it gave.
    int64_t nextCheck = 0;
    // Has no end condition of its own: the walk ends when reportContinues says so.
    for (int64_t i = 0;; ++i) {
        if (i >= nextCheck) {
            if (!reportContinues(c, i, items))
                break;
            // A live capture can grow during the report, so its count is read afresh and the walk
            // asks again on reaching it. A finished run of 600 items is checked at 0, 256, 512 and
            // 600.
            const int64_t now = live ? itemCount() : items;
            nextCheck = i + 256 < now ? i + 256 : now;
        }
        if (i % 4096 == 0) {
            // The report fills the last quarter of the progress, 750 to 1000, and the word is
            // moved upwards only.
            const int64_t p = 750 + i / step;
            if (p > progressWord(c) && p <= 1000)
                setProgressWord(c, int32_t(p));
        }
        const uint32_t code = item.code(i);
        const uint8_t b = uint8_t(code & 0xFFu);
        const uint32_t t = code == kIdle ? 0 : fieldOf(code);
        const int64_t at = item.position(i);
        switch (t) {
        case kFieldLongStart:
        case kFieldControlStart:
            // A long frame sends its start character, two L fields and the start again; taking the
            // second start as a new telegram would split the frame over two rows.
            if (lastField == kFieldL)
                break; // the start character repeated after the L fields
            // fall through
        case kFieldShortStart:
        case kFieldSingle: {
            static const char* const kFormats[4] = {"Long Frame", "Control Frame", "Short Frame",
                                                    "Single Character"};
            // The order matters: values still pending belong to the row before, which is written
            // out before the new time and format are set.
            putData();
            w->writeRow();
            w->setTime(at);
            // Relies on the four start fields having consecutive values in the order of kFormats.
            w->setCell(kColFormat, kFormats[t - kFieldLongStart]);
            info.startTelegram();
            break;
        }
        case kFieldL:
            // A repeated L field lands in the same cell, so the later one stays.
            w->setCell(kColL, hexInto(flags, b, cell));
            break;
        case kFieldC:
            w->setCell(kColC, namedHexInto(cFieldName(b), flags, b, cell));
            // The interpreter is told the C field here and the CI field below, before the data
            // whose meaning depends on them.
            info.setC(b);
            break;
        case kFieldA:
            w->setCell(kColA, hexInto(flags, b, cell));
            break;
        case kFieldCi:
            w->setCell(kColCi, namedHexInto(ciFieldName(b), flags, b, cell));
            info.setCi(b);
            break;
        case kFieldData: {
            if (values++ > 0) {
                data[dataLength++] = ',';
                data[dataLength++] = ' ';
            }
            char v[16];
            const char* t2 = hexInto(flags, b, v);
            while (*t2 && dataLength < int(sizeof data) - 4)
                data[dataLength++] = *t2++;
            const char* text = advanced ? info.text(uint8_t(dataFieldOf(code)), b) : "";
            // A text closes the row of the values that led to it, this character included, and
            // then takes a row to itself.
            if (*text) {
                putData();
                w->writeRow();
                w->setCell(kColInfo, text);
                w->writeRow();
            } else if (values >= 8) {
                putData();
                w->writeRow();
            }
            break;
        }
        case kFieldChecksum:
            // Values left over from the last full row share the row with the checksum.
            putData();
            w->setCell(kColChecksum, hexInto(flags, b, cell));
            break;
        case kFieldStop:
            w->writeRow();
            break;
        default:
            w->writeRow();
            if (code != kIdle) {
                // An unknown character: a row of its own; no user data of
                // its frame carries past it.
                putData();
                w->writeRow();
                w->setTime(at);
                w->setCell(kColData, hexInto(flags, b, cell));
                w->writeRow();
            }
            break;
        }
        // An idle code leaves lastField alone, so a pause between the L fields and the repeated
        // start does not open a new telegram.
        if (code != kIdle)
            lastField = t;
    }
    // Writes what a telegram cut off by the end of the walk had gathered so far.
    putData();
    w->writeRow();
}
