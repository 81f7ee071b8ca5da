// What the user sees of the UART items: their texts and colours, the report
// columns, and the report of data bytes in rows per direction.
#include "VkUart.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "engine/plugins/VocabularyChoices.h"
#include "engine/protocols/uart/UartVocabulary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace uart {

namespace {

// Turns decoded UART codes and the packed settings record into text, colours and report rows, and
// declares the settings dialog over that same record. columnSet picks one of three layouts from
// the range word, and the column names, the widths and the row writer each follow that choice, so
// they must change together. Direction 0 is the shown direction, and one option bit says whether
// that is Tx or Rx. buildReport opens a writer and hands it to writeReport, which merges the two
// directions by position and feeds data bytes to a RowBuilder that decides where rows break. The
// dialog tables are matched to one another by position.
enum ColumnSet { kSetAscii, kSet16, kSet32 };

// ASCII-only wins over the 32-column bit, so a record with both bits set gets the ASCII layout.
ColumnSet columnSet(const DecodeDataSetting* c) {
    const uint32_t w1 = uint32_t(c->settingWords[kRangeWord]);
    if (w1 & kAsciiOnly)
        return kSetAscii;
    return (w1 & kReport32) ? kSet32 : kSet16;
}

// The names after "Clock"; dataNames holds the "D<n>" texts.
int columnNames(ColumnSet set, const char** names, char (*dataNames)[4]) {
    // The caller's names array needs room for 35 entries in the widest case: State, 32 data
    // columns, ASCII and Information.
    int n = 0;
    names[n++] = "State";
    const int data = set == kSetAscii ? 0 : set == kSet32 ? 32 : 16;
    for (int i = 0; i < data; ++i) {
        // Four chars just hold "D31" and its terminator. names points into dataNames, so that
        // buffer must outlive the use of names.
        snprintf(dataNames[i], 4, "D%d", i);
        names[n++] = dataNames[i];
    }
    names[n++] = "ASCII";
    names[n++] = "Information";
    return n;
}

// One table shared by the whole module; updateColumnWidths refills it and columnWidthTable hands
// out its address, so a later update changes what an earlier caller sees.
uint32_t g_columnWidths[40];

// Palette index of a direction's rows: Tx in bits 3..0, Rx in bits 7..4.
int directionColour(const DecodeDataSetting* c, int direction) {
    // With a low byte of 0x53, Tx rows get palette index 3 and Rx rows get 5.
    const uint32_t w3 = uint32_t(c->settingWords[kColourWord]);
    const bool rxShown = (uint32_t(c->settingWords[kOptionWord]) & kShownIsRx) != 0;
    // Direction 0 is Tx unless Rx is the shown direction, and direction 1 is the opposite.
    // directionName uses the same test, so name and colour agree.
    const bool isTx = (direction == 0) != rxShown;
    return int(isTx ? w3 & 15 : (w3 >> 4) & 15);
}

const char* directionName(const DecodeDataSetting* c, int direction) {
    const bool rxShown = (uint32_t(c->settingWords[kOptionWord]) & kShownIsRx) != 0;
    return (direction == 0) != rxShown ? "Tx" : "Rx";
}

} // namespace

// Rounds the bit count up to whole hex digits: 4 gives 4, 5 gives 8, 9 gives 12. Counts below 1
// are treated as one digit.
int valueWidth(int dataBits) {
    if (dataBits < 1)
        return 4;
    return (dataBits + 3) / 4 * 4;
}

// Writes the text of one code and, as a side effect, stores the shown direction's colours in the
// record. The colours are set before the kind is looked at, so they are valid even when no text is
// written. Returns 0 for a null record and for the idle and break kinds, otherwise 1.
int32_t dataConv(DecodeDataSetting* c, uint64_t code64, char* text, int32_t size) {
    if (!c)
        return 0;
    const int index = directionColour(c, 0);
    c->textColour = vqplugin::textColour(index);
    c->backColour = vqplugin::backgroundColour(index);
    c->colourValid = 0;
    // Bit 29 is not part of the kind or the value; writeReport clears it the same way before
    // comparing.
    const uint32_t code = uint32_t(code64) & ~(1u << 29);
    const bool canWrite = text && size > 0;
    auto put = [&](const char* t) {
        if (canWrite)
            vqplugin::copyTextField(text, size_t(size), t);
    };
    switch (code & kKindMask) {
    case kStart:
        put("S");
        return 1;
    case kParity:
        put((code >> 4) & 1 ? "1" : "0");
        return 1;
    case kStop:
        put("P");
        return 1;
    case kData: {
        // A data code holds the width less 4 in bits 23..20, the value in bits 19..4 and a nonzero
        // low nibble for an error. 0x400410 reads as 4 + 4 = 8 bits, value 0x41, no error.
        const int n = int((code >> 20) & 15) + 4;
        const uint32_t value = (code >> 4) & 0xFFFFu & ((1u << n) - 1u);
        if (canWrite) {
            const int len = vqplugin::formatValueAscii(c->displayFlags, value, c->displayRadix, valueWidth(n),
                                                       text, size);
            // The error star is dropped rather than cutting the value when there is no room for it
            // and the terminator.
            if ((code & 15) && len >= 0 && len + 1 < size) {
                text[len] = '*';
                text[len + 1] = 0;
            }
        }
        return 1;
    }
    case kBreakStart:
    case kIdle:
    case kShortIdle:
        put("IDLE");
        return 0;
    // An unknown kind leaves the text buffer as the caller passed it.
    default:
        return 1;
    }
}

// Builds the same names as writeReport, through columnNames, so the view's headings and the
// report's cannot drift apart.
int32_t reportColumnText(const DecodeDataSetting* c, char* text, int32_t size) {
    if (!c || !text || size <= 0)
        return 0;
    const char* names[40];
    char dataNames[32][4];
    const int n = columnNames(columnSet(c), names, dataNames);
    vqplugin::writeColumnText(text, size, names, n);
    return 1;
}

uint32_t* columnWidthTable() {
    return g_columnWidths;
}

// Fills one width per name that columnNames gives, in the same order: 3 entries for ASCII, 19 for
// 16 columns, 35 for 32. Call it after the range word changes, since the table does not follow the
// record by itself.
void updateColumnWidths(const DecodeDataSetting* c) {
    const ColumnSet set = columnSet(c);
    int n = 0;
    g_columnWidths[n++] = 65;
    if (set == kSetAscii) {
        g_columnWidths[n++] = 350;
        g_columnWidths[n++] = 150;
    } else {
        for (int i = 0; i < (set == kSet32 ? 32 : 16); ++i)
            g_columnWidths[n++] = 35;
        g_columnWidths[n++] = 150;
        g_columnWidths[n++] = 220;
    }
    // Clears what a wider layout left behind, such as going from 32 columns to 16.
    while (n < 40)
        g_columnWidths[n++] = 0;
}

// Formats the frame as, for example, "Baud rate: 115200bps, N-8-1.5". A null pointer falls into
// the defaults too, because it yields baud 0.
void formatText(const UartFrameParams* p, char* text, int size) {
    if (!text || size <= 0)
        return;
    // Truncated as integers; anything outside the ranges reads as 9600 8N1.
    auto whole = [](double v) { return std::isfinite(v) && v > -1e9 && v < 1e9 ? int(v) : -1; };
    int baud = p ? whole(p->baud) : 0;
    int bits = p ? whole(p->dataBits) : 0;
    int parity = p ? whole(p->parity) : -1;
    double stop = p ? p->stopBits : 0;
    // One bad field replaces all four, so the text never mixes given and default values. The
    // parity limit also guards the index into the five letters: the settings field has three bits
    // and can hold 5 to 7.
    if (baud < 1 || bits < 1 || parity < 0 || parity > 4 || !(stop > 0) || !std::isfinite(stop)) {
        baud = 9600;
        bits = 8;
        parity = 0;
        stop = 1;
    }
    static const char* const letters[5] = {"N", "O", "E", "M", "S"};
    // Whole stop counts print without a decimal, and the upper bound keeps the cast to int in
    // range.
    if (stop == std::floor(stop) && stop < 1e9)
        snprintf(text, size_t(size), "Baud rate: %dbps, %s-%d-%d", baud, letters[parity], bits, int(stop));
    else
        snprintf(text, size_t(size), "Baud rate: %dbps, %s-%d-%.1f", baud, letters[parity], bits, stop);
}

// Unpacks the frame fields of the settings words. The declared defaults, 9600 and 0x01200000, give
// 9600 baud, idle high, parity 0 and 1 stop bit; the data bits field is (0x01200000 >> 19) & 31 =
// 4, which means 8 bits.
UartFrameParams paramsFromSettings(const DecodeDataSetting* c) {
    const uint32_t w0 = uint32_t(c->settingWords[kBaudWord]);
    const uint32_t w1 = uint32_t(c->settingWords[kRangeWord]);
    UartFrameParams p{};
    p.baud = double(w0 & 0x3FFFFFFFu);
    // The two bits above the 30-bit baud must be clear for idle high.
    p.idleHigh = w0 < 0x40000000u ? 1.0 : 0.0;
    p.dataBits = double(((w1 >> 19) & 31) + 4);
    p.parity = double((w1 >> 16) & 7);
    // The field counts half bits above one: 0 is 1, 1 is 1.5 and 7 is 4.5, in step with
    // kUartStopBits.
    p.stopBits = 1.0 + double((w1 >> 5) & 7) / 2.0;
    p.score = 0;
    return p;
}

namespace {

using namespace vqplugin;

// Settings the dialog stored before (colour word's top byte 1) show as they
// are; a record without them shows the dialog's own choices there.
bool uartStored(const DecodeDataSetting* c) {
    return ((uint32_t(c->settingWords[kColourWord]) >> 24) & 0xFF) == 1;
}
// The direction bit counts only in a record the dialog has stored; any other shows Tx.
bool uartRxShown(const DecodeDataSetting* c) {
    return uartStored(c) && (uint32_t(c->settingWords[kOptionWord]) & kShownIsRx);
}
// Role 0 belongs to the shown direction. While Rx is shown the two roles are swapped, so the Tx
// box must read role 1, and uartRxChannel mirrors this.
int32_t uartTxChannel(const DecodeDataSetting* c) {
    return c->roleChannels[uartRxShown(c) ? 1 : 0];
}
// One direction: the Rx channel shows 1 (the record keeps its own until OK).
int32_t uartRxChannel(const DecodeDataSetting* c) {
    if (!(c->settingsFlags & kFlagTwoDirections))
        return 1;
    return c->roleChannels[uartRxShown(c) ? 0 : 1];
}
// Shift selects the nibble of the colour word, and Default is what a record without the stored
// mark shows.
template <int Shift, int Default> int32_t uartColour(const DecodeDataSetting* c) {
    return uartStored(c) ? int32_t((uint32_t(c->settingWords[kColourWord]) >> Shift) & 0xF) : Default;
}
template <int Shift> int32_t uartRangeEnd(const DecodeDataSetting* c) {
    return uartStored(c) ? int32_t((uint32_t(c->settingWords[kRangeWord]) >> Shift) & 0xF) : 0;
}
int32_t uartDecodeShown(const DecodeDataSetting* c) {
    return uartRxShown(c) ? 1 : 0;
}
// Never stored: a pattern of 00 shows both as 0A.
template <int Shift> int32_t uartPattern(const DecodeDataSetting* c) {
    // The replacement needs just one of the two bytes to be zero, and then both boxes show 0A.
    // Once stored, the bytes show as they are, so 00 stays a usable pattern.
    const uint32_t w2 = uint32_t(c->settingWords[kOptionWord]);
    if (!uartStored(c) && ((w2 & 0xFF) == 0 || ((w2 >> 8) & 0xFF) == 0))
        return 0x0A;
    return int32_t((w2 >> Shift) & 0xFF);
}
// The mask keeps the polarity bit out of the number, and a stored 0 shows as 9600.
int32_t uartShownBaud(const DecodeDataSetting* c) {
    const uint32_t baud = uint32_t(c->settingWords[kBaudWord]) & 0x3FFFFFFFu;
    return int32_t(baud ? baud : 9600u);
}
// Takes leading hex digits and keeps the low byte, so "1FF" gives FF and text without a hex digit
// gives 00. It accepts whatever is typed and reports success.
bool uartReadHex(const char* text, int32_t* value) {
    *value = int32_t(strtoul(text, nullptr, 16) & 0xFFu);
    return true;
}
void uartHexText(int32_t value, char* text, int size) {
    snprintf(text, size_t(size), "%02X", unsigned(value) & 0xFFu);
}
// Accepts any text too; baudFromText brings the number into the field's range.
bool uartReadBaud(const char* text, int32_t* value) {
    *value = int32_t(baudFromText(text));
    return true;
}
void uartBaudText(int32_t value, char* text, int size) {
    snprintf(text, size_t(size), "%u", unsigned(value));
}

const auto kUartBauds = choicesOfRows<uart::kBaudPresetCount>(uart::kBaudPresets);
// The list index is the stored bit: 0 is idle high, as paramsFromSettings reads it.
const SettingChoice kUartPolarities[] = {{"Idle high", nullptr}, {"Idle low", nullptr}};
const auto kUartParities = choicesOfTexts(uart::kParityNames);
// Index i stands for i + 4 bits, so the default index 4 is "8". An entry added or removed also
// changes the count of 13 given in kUartSettingRows.
const SettingChoice kUartDataBits[] = {{"4", nullptr},  {"5", nullptr},  {"6", nullptr},  {"7", nullptr},
                                       {"8", nullptr},  {"9", nullptr},  {"10", nullptr}, {"11", nullptr},
                                       {"12", nullptr}, {"13", nullptr}, {"14", nullptr}, {"15", nullptr},
                                       {"16", nullptr}};
// Index i stands for 1 + i / 2 stop bits; the count of 8 in kUartSettingRows goes with this list.
const SettingChoice kUartStopBits[] = {{"1", nullptr}, {"1.5", nullptr}, {"2", nullptr}, {"2.5", nullptr},
                                       {"3", nullptr}, {"3.5", nullptr}, {"4", nullptr}, {"4.5", nullptr}};
const SettingChoice kUartDirections[] = {{"Tx", nullptr}, {"Rx", nullptr}};
const SettingChoice kUartReportSizes[] = {{"16", nullptr}, {"32", nullptr}};
constexpr uint32_t kUartColours = 0x253; // Tx 3, Rx 5, pattern 2

// nibble counts from the low end of the colour word: 0 for Tx, 1 for Rx, 2 for the pattern. read
// must use the matching shift, 4 * nibble, or the box would show another colour than the one it
// writes.
constexpr Setting uartColourSetting(const char* name, int nibble, int32_t (*read)(const DecodeDataSetting*)) {
    // DefaultSettings leaves the colour word alone.
    return writtenBy(readBy(colourSetting(name, nullptr, kColourWord, nibble, kUartColours), read),
                     kWrittenByDialog);
}
constexpr Setting uartFlag(const char* name, const char* label, int bit) {
    return checkSetting(name, label, flagBits(bit), false);
}
// The default comes last here so that most lists can leave it out; choiceSetting takes it before
// the items.
constexpr Setting uartList(const char* name, const char* label, SettingBits bits, const SettingChoice* items,
                           int count, int32_t byDefault = 0) {
    return choiceSetting(name, label, bits, byDefault, items, count);
}

// Row order is a contract: kUartPlaces matches these rows one by one, and the kUart row numbers
// below count them from 0. The fixed rows stay at the end, where their places have box -1. The
// default option word 0x25330A0A sets both patterns to 0A, turns the idle and break wrap on
// through bit 16, and leaves bit 28 clear, so Tx is shown.
const Setting kUartSettingRows[] = {
    writtenBy(readBy(channelSetting("txChannel", "Tx", 0, 0), uartTxChannel), kWrittenByHook),
    uartColourSetting("txColour", 0, uartColour<0, 3>), uartFlag("rx", "Rx", 4),
    writtenBy(readBy(channelSetting("rxChannel", "Rx", 1, 1), uartRxChannel), kWrittenByHook),
    uartColourSetting("rxColour", 1, uartColour<4, 5>),
    uartFlag("autoDetect", "Auto Detect", 5), // shown checked while the bit is clear
    readBy(typedNumberSetting("baudRate", "Baud Rate", wordBits(kBaudWord, 0, 30), 9600, 0, 0x3FFFFFFF,
                              kUartBauds.data(), int(kUartBauds.size())),
           uartShownBaud),
    uartList("polarity", "Polarity", wordBits(kBaudWord, 30, 1), kUartPolarities, 2),
    uartList("parity", "Parity", wordBits(kRangeWord, 16, 3), kUartParities.data(),
             int(kUartParities.size())),
    uartList("dataBits", "Data Bits", wordBits(kRangeWord, 19, 5), kUartDataBits, 13, 4),
    uartList("stopBits", "Stop Bits", wordBits(kRangeWord, 5, 3), kUartStopBits, 8),
    uartFlag("msbFirst", "MSB First", 1),
    checkSetting("invertBits", "Invert Bits", wordBits(kOptionWord, 31, 1), false),
    checkSetting("showSP", "Show S/P", wordBits(kOptionWord, 30, 1), false),
    uartFlag("showScale", "Show Scale", 3), // shown checked while the bit is clear
    // Stored while Rx is on: the shown direction moves the Rx channel to role 0.
    writtenBy(readBy(uartList("decode", "Decode", wordBits(kOptionWord, 28, 1), kUartDirections, 2),
                     uartDecodeShown),
              kWrittenByHook),
    uartList("reportSize", "Report Size", wordBits(kRangeWord, 29, 1), kUartReportSizes, 2),
    checkSetting("idleBreakWrap", "Idle, Break Line Wrap", wordBits(kOptionWord, 16, 1), true),
    checkSetting("asciiOnly", "Show ASCII Only", wordBits(kRangeWord, 31, 1), false),
    uartFlag("lineWrap", "Line Wrap (<= 8Bits)", 6), uartColourSetting("patternColour", 2, uartColour<8, 2>),
    readBy(numberSetting("firstPattern", "1st pattern", wordBits(kOptionWord, 0, 8), 0x0A, 0, 255, nullptr),
           uartPattern<0>),
    uartFlag("secondPatternOn", "2nd pattern", 7),
    readBy(numberSetting("secondPattern", nullptr, wordBits(kOptionWord, 8, 8), 0x00, 0, 255, nullptr),
           uartPattern<8>),
    readBy(rangeFromSetting(kRangeWord, 8), uartRangeEnd<8>),
    readBy(rangeToSetting(kRangeWord, 12), uartRangeEnd<12>),
    // DefaultSettings' words, and what OK sets every time.
    fixedSetting(flagBits(5), 1, kWrittenByDefaults),
    fixedSetting(wordBits(kBaudWord), 9600, kWrittenByDefaults),
    fixedSetting(wordBits(kRangeWord), 0x01200000, kWrittenByDefaults),
    fixedSetting(wordBits(kOptionWord), 0x25330A0A, kWrittenByDefaults),
    fixedSetting(roleChannel(0), 0, kWrittenByDefaults), fixedSetting(roleChannel(1), 1, kWrittenByDefaults),
    fixedSetting(roleCountBits(), 2, kWrittenByDefaults),
    fixedSetting(wordBits(kRangeWord, 25, 1), 1, kWrittenByDialog),
    fixedSetting(wordBits(kOptionWord, 29, 1), 1, kWrittenByDialog),
    fixedSetting(wordBits(kColourWord, 12, 20), 0x1000, kWrittenByDialog), // the stored mark in the top byte
};

// Row numbers in kUartSettingRows, counted from 0: rx, autoDetect, lineWrap and secondPatternOn.
// Inserting a row above one of them means changing its number here; the compiler does not check
// it.
constexpr int kUartRx = 2, kUartAuto = 5, kUartLineWrap = 19, kUartSecond = 22;
// Places refer to another row by its number plus one. The format rows from baud rate to stop bits
// carry the negative form of autoDetect's, -6.
constexpr int kUartManual = -(1 + kUartAuto);
// The first argument of placeAt is an index into kUartBoxes, for instance 2 for Format and 5 for
// Range.
const SettingBoxPlace kUartPlaces[] = {
    namedAt(placeAt(1, 0, 0), nullptr, "txLabel"),
    placeAt(1, 0, 3),
    placeAt(1, 1, 0, kBoxCaptionOfNext),
    namedAt(placeAt(1, 1, 0), nullptr, "rxLabel"),
    placeAt(1, 1, 3, 0, 1 + kUartRx),
    placeAt(2, 0, 0, kBoxInverted),
    entryAt(placeAt(2, 1, 0, kBoxKeepOnDefault | kBoxSelectTypedItem, kUartManual), uartReadBaud,
            uartBaudText),
    placeAt(2, 2, 0, 0, kUartManual),
    placeAt(2, 3, 0, kBoxKeepOnDefault, kUartManual),
    placeAt(2, 4, 0, kBoxKeepOnDefault, kUartManual),
    placeAt(2, 5, 0, kBoxKeepOnDefault, kUartManual),
    placeAt(2, 8, 0),
    placeAt(2, 8, 1),
    placeAt(2, 9, 0),
    placeAt(3, 0, 0, kBoxInverted),
    placeAt(3, 1, 0, 0, 1 + kUartRx),
    placeAt(4, 0, 0),
    placeAt(4, 1, 0),
    placeAt(4, 2, 0, kBoxKeepOnDefault),
    placeAt(4, 3, 0),
    placeAt(4, 3, 1, 0, 1 + kUartSecond),
    entryAt(placeAt(4, 4, 0, 0, 1 + kUartLineWrap), uartReadHex, uartHexText),
    placeAt(4, 5, 0, 0, 1 + kUartLineWrap),
    entryAt(placeAt(4, 5, 1, 0, 1 + kUartSecond), uartReadHex, uartHexText),
    placeAt(5, 0, 0),
    placeAt(5, 1, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
    placeAt(-1, 0, 0),
};
// Catches a missing or extra place, but not two places in the wrong order.
static_assert(std::size(kUartPlaces) == std::size(kUartSettingRows), "one place a row");

// kUartPlaces names these boxes by index, so a box inserted in the middle renumbers the ones after
// it.
const SettingBox kUartBoxes[] = {
    sectionBox("Parameter", 0, 1),
    boxInside("Channel", 0, 0, 0),
    boxInside("Format", 0, 1, 0),
    sectionBox("Waveform Area Settings", 1, 2),
    sectionBox("Report Area Settings", 1, 3),
    sectionBox("Range", 1, 4),
};

constexpr SettingBoxLayout uartLayout() {
    SettingBoxLayout l{kUartBoxes, int(std::size(kUartBoxes)), kUartPlaces, false, "Button", 0};
    l.showUnstored = true;
    return l;
}

} // namespace

// Reads leading decimal digits and stops at the first other character: "115200x" gives 115200, and
// empty text gives 0. The text must not be null.
uint32_t baudFromText(const char* text) {
    uint64_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        v = v * 10 + uint64_t(*text - '0');
        // Checking after each digit also keeps the 64-bit product from overflowing on a long run
        // of digits.
        if (v > 0x3FFFFFFFu)
            return 0x3FFFFFFFu; // the field holds 30 bits; more would change the polarity bit
    }
    return uint32_t(v);
}

// The colour word's top byte with the value 1 is the mark that uartStored tests. The last fixed
// row writes it: 0x1000 placed at bit 12 is 0x01000000. These three places must stay in agreement.
const SettingsDeclaration kSettings = {"UART Settings",
                                       kUartSettingRows,
                                       int(std::size(kUartSettingRows)),
                                       0, // OK writes the flags whole
                                       0,
                                       1u << kBaudWord | 1u << kRangeWord | 1u << kOptionWord,
                                       wordBits(kColourWord, 24, 8),
                                       1,
                                       {0, 1, 2, 3},
                                       nullptr};
const SettingBoxLayout kSettingsLayout = uartLayout();

void writeDefaults(DecodeDataSetting* c) {
    writeDeclaredDefaults(kSettings, c);
}

} // namespace uart

using namespace uart;

// Replaces the report with one built from the current codes. It returns true even when the writer
// cannot be allocated; the old mapping is closed by then, so no earlier report stays behind.
bool VkUart::buildReport(DecodeDataSetting* c, const UartFrameParams* used) {
    reportMapping.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return true;
    // Without a mapping the report stays empty; the decode is still good.
    if (writer->open(c, codes[0].count() + codes[1].count(), false))
        writeReport(writer, c, used);
    // finish runs whether or not open succeeded, and its result must be taken before the writer is
    // deleted.
    reportMapping = writer->finish();
    delete writer;
    return true;
}

namespace {

// One data byte waiting for its row. pos becomes the row's time if the byte comes first in it, and
// bits is the width from the code, which sets the cell width and decides whether the byte appears
// in the ASCII text.
struct PendingByte {
    int64_t pos;
    int bits;
    uint32_t value;
    bool error;
};

// A value's cell text, made once a report for each value of up to eight bits:
// the display settings stay for the whole pass.
struct CellText {
    int8_t length; // -2 until made; -1 when the text is not kept here
    // Holds up to 14 characters and the terminator; longer texts are formatted afresh each time.
    char text[15];
};

// The rows of one report pass: the pending bytes of the run being built and
// how they are written.
struct RowBuilder {
    paReportWriter* w = nullptr;
    const DecodeDataSetting* c = nullptr;
    // Data bytes per full row: 16 or 32 with data columns, 128 in the ASCII layout.
    int rowSize = 16;
    int patternLen = 0;
    // Only the first patternLen entries are compared.
    uint32_t pattern[2] = {0, 0};
    bool asciiOnly = false;
    int patternColour = 0;
    char info[64] = {};
    // True until the first row is written, so the frame text appears once in a report.
    bool infoPending = true;
    // Between calls to append this holds fewer than rowSize + patternLen bytes, because reaching
    // that size writes a row.
    std::vector<PendingByte> row;
    CellText byteTexts[2][256]; // widths 4 and 8

    RowBuilder() {
        // CellText has no initial values of its own, so without this loop valueCell would read
        // indeterminate lengths.
        for (auto& width : byteTexts)
            for (CellText& t : width)
                t.length = -2;
    }

    // The value's text in cell, '*' after it for an error; its length, or -1
    // where the text's length is not known.
    int valueCell(const PendingByte& b, char* cell) {
        const int width = valueWidth(b.bits);
        int len;
        if (width <= 8 && b.value < 256) {
            // Widths 4 and 8 give index 0 and 1. The width is part of the key because the same
            // value is formatted differently for each.
            CellText& t = byteTexts[width / 8][b.value];
            if (t.length == -2) {
                char made[paReportWriter::kCellSize];
                const int n = vqplugin::formatValueAscii(c->displayFlags, b.value, c->displayRadix, width, made,
                                                         int(sizeof made) - 1);
                const size_t kept = strlen(made);
                // Kept only when the returned length equals the real string length and the text
                // fits; otherwise -1 sends later bytes of this value straight to the formatter.
                if (n >= 0 && size_t(n) == kept && kept < sizeof t.text) {
                    memcpy(t.text, made, kept + 1);
                    t.length = int8_t(n);
                } else {
                    t.length = -1;
                }
            }
            if (t.length >= 0) {
                len = t.length;
                memcpy(cell, t.text, sizeof t.text);
                // The star goes on the copy in cell, never into the kept text, since the next byte
                // with this value may have no error.
                if (b.error) {
                    cell[len] = '*';
                    cell[++len] = 0;
                }
                return len;
            }
        }
        // The formatter is told one byte less than the cell has, which leaves room for the star.
        len = vqplugin::formatValueAscii(c->displayFlags, b.value, c->displayRadix, width, cell,
                                         paReportWriter::kCellSize - 1);
        if (b.error && len >= 0) {
            cell[len] = '*';
            cell[len + 1] = 0;
        }
        return -1;
    }

    bool endsWithPattern() const {
        const size_t n = row.size();
        // A row that is nothing but the pattern does not count. A flush leaves the pattern as the
        // start of the next row, and a match there would ask write for a row of 0 bytes.
        if (patternLen == 0 || n <= size_t(patternLen))
            return false;
        for (int k = 0; k < patternLen; ++k)
            if (row[n - size_t(patternLen) + size_t(k)].value != pattern[k])
                return false;
        return true;
    }

    void append(const PendingByte& b) {
        row.push_back(b);
        // With pattern 0A, the bytes 41 42 0A write a row of 41 42 and keep 0A to open the next.
        // Waiting for patternLen bytes beyond a full row lets a pattern that begins right after
        // the last column be seen first. With no pattern, patternLen is 0 and the row is written
        // once it has rowSize bytes.
        if (endsWithPattern() || row.size() == size_t(rowSize + patternLen))
            write(row.size() - size_t(patternLen), true);
    }

    // Writes the first n bytes as one row; a pattern flush keeps the rest as
    // the start of the next row.
    void write(size_t n, bool patternFlush) {
        // A row holds at most rowSize + patternLen bytes (130).
        char ascii[160];
        int asciiLength = 0;
        // A CR LF carried over to the start of this row is left out of its ASCII text; its values
        // still go to the data columns.
        const bool crlf = patternFlush && row.size() >= 2 && row[0].value == 0x0D && row[1].value == 0x0A;
        char cell[paReportWriter::kCellSize];
        for (size_t j = 0; j < n; ++j) {
            const PendingByte& b = row[j];
            if (!asciiOnly) {
                const int len = valueCell(b, cell);
                if (len >= 0)
                    w->setCell(int(j) + 1, cell, len);
                else
                    w->setCell(int(j) + 1, cell);
            }
            // Bytes wider than 8 bits add nothing to the ASCII text, and values outside 20..7E
            // become a dot.
            if (b.bits <= 8 && !(crlf && j < 2))
                ascii[asciiLength++] = b.value >= 0x20 && b.value <= 0x7E ? char(b.value) : '.';
        }
        ascii[asciiLength] = 0;
        // Column 0 is State, so with 16 data columns D0 to D15 take 1 to 16 and the text goes to
        // 17.
        const int asciiColumn = asciiOnly ? 1 : rowSize + 1;
        w->setCell(asciiColumn, ascii, asciiLength);
        const int lastColumn = asciiOnly ? 3 : rowSize + 2;
        // The direction's colour goes on first, because the pattern colour below replaces it on
        // single columns.
        for (int col = 0; col <= lastColumn; ++col)
            w->setColumnColour(col, colour);
        // A pattern flush colours leading bytes up to the first mismatch; a row written at the end
        // of a run is coloured only if it starts with the whole pattern and has more bytes after
        // it.
        if (patternFlush) {
            for (int k = 0; k < patternLen && size_t(k) < n && row[size_t(k)].value == pattern[k]; ++k)
                w->setColumnColour(k + 1, patternColour);
        } else if (patternLen > 0 && n > size_t(patternLen)) {
            bool leading = true;
            for (int k = 0; k < patternLen; ++k)
                leading = leading && row[size_t(k)].value == pattern[k];
            if (leading)
                for (int k = 0; k < patternLen; ++k)
                    w->setColumnColour(k + 1, patternColour);
        }
        if (infoPending) {
            w->setCell(asciiColumn + 1, info);
            infoPending = false;
        }
        w->setCell(0, name);
        // The row takes the time of its first byte, so n and the row must not be empty; append and
        // flushRun both see to that.
        w->setTime(row[0].pos);
        w->writeRow();
        // Erased last, since the cells, colours and time above read from the front of the row.
        // What remains opens the next row.
        row.erase(row.begin(), row.begin() + std::ptrdiff_t(n));
    }

    // Writes the rest of a run when an idle or break ends it or the codes run out, so bytes of two
    // runs never share a row.
    void flushRun() {
        if (!row.empty())
            write(row.size(), false);
    }

    // colour and name belong to the current run; writeReport sets them before it appends the run's
    // bytes.
    int colour = 0;
    const char* name = "";
};

} // namespace

// Writes the header, then the rows run by run. The writer must already be open. used may be null:
// the frame text then shows the defaults and values keep up to 16 bits.
void VkUart::writeReport(paReportWriter* w, DecodeDataSetting* c, const UartFrameParams* used) {
    const ColumnSet set = columnSet(c);
    const char* names[40];
    char dataNames[32][4];
    const int columns = columnNames(set, names, dataNames);
    for (int i = 0; i < columns; ++i)
        w->setColumnName(i, names[i]);
    for (int p = 0; p < 16; ++p)
        w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    w->writeHeader();
    for (int i = 0; i < columns; ++i)
        w->setColumnColour(i, 2);

    const uint32_t flags = c->settingsFlags;
    const uint32_t w2 = uint32_t(c->settingWords[kOptionWord]);
    RowBuilder rb;
    rb.w = w;
    rb.c = c;
    rb.pattern[0] = w2 & 0xFFu;
    rb.pattern[1] = (w2 >> 8) & 0xFFu;
    rb.asciiOnly = set == kSetAscii;
    rb.patternColour = int((uint32_t(c->settingWords[kColourWord]) >> 8) & 15);
    formatText(used, rb.info, sizeof rb.info);
    rb.rowSize = set == kSetAscii ? 128 : set == kSet32 ? 32 : 16;
    // The flags add up to a length of 0, 1 or 2; with both set, the two bytes must arrive in order
    // to break a row.
    rb.patternLen = ((flags & kFlagPatternWrap) ? 1 : 0) + ((flags & kFlagSecondPattern) ? 1 : 0);
    const bool wrapOnIdle = (w2 & kIdleBreakWrap) || (flags & kFlagWrapOnIdle);
    const int usedBits = used ? int(used->dataBits) : 0;
    // Limits values to the width the decode used: 8 bits give 0xFF, and a width outside 1..16
    // gives no extra limit.
    const uint32_t mask = usedBits >= 1 && usedBits <= 16 ? (1u << usedBits) - 1u : 0xFFFFu;

    const bool two = (flags & kFlagTwoDirections) != 0;
    const int64_t count[2] = {codes[0].count(), two ? codes[1].count() : 0};
    // Reading begins at index 1 in both directions; entry 0 is not reported.
    int64_t next[2] = {1, 1};
    // The finished arrays read in place; a host stream or an array without
    // its view goes through at().
    const uint32_t* codeView[2] = {nullptr, nullptr};
    const int64_t* positionView[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
        // Both arrays must be mapped, and positions at least as long as codes, since one index
        // reads both views without a further check.
        if (codes[k].isMapped() && !codes[k].isStream() && positions[k].isMapped() && !positions[k].isStream() &&
            codes[k].count() <= positions[k].count()) {
            codeView[k] = static_cast<const uint32_t*>(codes[k].rawView());
            positionView[k] = static_cast<const int64_t*>(positions[k].rawView());
        }
    }
    // Each pass takes one run from the direction whose next code is earlier, direction 0 on a tie.
    // When wrapOnIdle is off a run has no inner end, so that direction's remaining codes are
    // written before the other's.
    while (next[0] < count[0] || next[1] < count[1]) {
        int d;
        if (next[0] >= count[0])
            d = 1;
        else if (next[1] >= count[1])
            d = 0;
        else
            d = positions[1].at(next[1]) < positions[0].at(next[0]) ? 1 : 0;
        rb.colour = directionColour(c, d);
        rb.name = directionName(c, d);
        rb.row.clear();
        const uint32_t* const cv = codeView[d];
        const int64_t* const pv = positionView[d];
        while (next[d] < count[d]) {
            // The index moves on before the kind is known, so the idle that ends a run is used up
            // and the outer loop always advances.
            const int64_t i = next[d]++;
            const uint32_t code = (cv ? cv[i] : codes[d].at(i)) & ~(1u << 29);
            const int64_t pos = pv ? pv[i] : positions[d].at(i);
            const uint32_t kind = code & kKindMask;
            // Start, parity, stop and short idle codes pass through without effect on the row.
            if (kind == kData) {
                const int bits = int((code >> 20) & 15) + 4;
                const uint32_t value = (code >> 4) & 0xFFFFu & ((1u << bits) - 1u) & mask;
                rb.append({pos, bits, value, (code & 15) != 0});
            } else if ((kind == kIdle || kind == kBreakStart) && wrapOnIdle) {
                break;
            }
        }
        rb.flushRun();
    }
}
