#pragma once
// The ISO 7816 contact interface: the UART decoder reads the characters of
// the I/O line (start, eight data bits, parity, guard time), and this decoder
// turns its items into the card's own: reset deassertions from RST, character
// starts, data bytes with the clock cycles per ETU counted on CLK, parity
// results, character ends, idle-timeout resets and idle.
#include "plugins/uart/VkUart.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}
class paReportWriter;

namespace smartcard {

// Item kinds, bits 31..28 of a code.
enum : uint32_t {
    kTimeout = 0x9u,
    kReset = 0xAu,
    kEnd = 0xBu,
    kParityResult = 0xCu,
    kDataByte = 0xDu,
    kCharStart = 0xEu,
    kIdleItem = 0xFu
};

inline uint32_t kindOf(uint32_t code) {
    return code >> 28;
}
inline uint32_t dataCode(uint32_t clocksPerEtu, uint32_t byte) {
    return kDataByte << 28 | (clocksPerEtu & 0xFFFFFu) << 8 | (byte & 0xFFu);
}

// Settings words: version, range and timeout; colours; baud and options.
enum { kMainWord = 0, kColourWord = 1, kOptionWord = 2 };
enum : uint32_t {
    kClkUsed = 1u << 24,
    kMsbFirst = 1u << 25,
    kInvertBits = 1u << 26,
    kRstUsed = 1u << 27,
    kBaudMask = 0xFFFFFFu
};
constexpr int kSettingsVersion = 6;
constexpr int32_t kDefaultMainWord = 0x06002580;
constexpr int32_t kDefaultColourWord = 0x15B1E000;
constexpr int32_t kDefaultOptionWord = 0x09000000;
// Where the CLK, DATA and RST channel numbers are kept, whether used or not.
enum { kClkChannelRole = 3, kDataChannelRole = 4, kRstChannelRole = 5 };

// The settings: the lines, the protocol options, five colours and the
// decode range; the rows the dialog reads.
extern const vqplugin::SettingsDeclaration kSettings;
enum SettingRow { kRowClkUsed = 0, kRowClk, kRowData, kRowRstUsed, kRowRst, kRowBaud, kRowInitState, kRowTimeout,
                  kRowMsbFirst, kRowInvert, kRowColours, kRowFrom = kRowColours + 5, kRowTo, kRowVersion,
                  kRowRoles, kRowRoleCount = kRowRoles + 3 };
// The defaults: roles, the three channels and the three words.
void writeDefaults(DecodeDataSetting* context);
// Brings an older record up to the current version (a version-0 record
// takes the defaults).
void migrateSettings(DecodeDataSetting* context);
// The "Init State" of the option word.
int initialState(const DecodeDataSetting* context);

// The report columns' widths ("Raw", "Description", "Parity", "ETU", then 0),
// the live table handed to the host, and the column names after "Clock,".
extern const uint32_t kColumnWidths[5];
uint32_t* columnWidthTable();
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The DataConv export: the item's text and colours; 0 for an idle item, else 1.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
// The explanation `text` cut into the report's rows at its line breaks, a
// longer line going on in the next: at most kExplanationLines rows of at
// most kExplanationLength characters; the number of rows.
constexpr int kExplanationLines = 16;
constexpr int kExplanationLength = 255;
int splitExplanation(const char* text, char (*lines)[kExplanationLength + 1]);
// "<channel> <name>" of a used role (CLK, DATA, RST as enabled); 0 for another.
int32_t channelName(const DecodeDataSetting* context, int32_t role, char* text, int32_t size);

} // namespace smartcard

class VkSmartCard : public VkUart {
public:
    VkSmartCard();
    ~VkSmartCard() override;

    // The decode run; false when the host asked to stop or the settings
    // cannot be decoded (no items then).
    bool analyse(DecodeDataSetting* context);
    // The Analysis export: the decode, its items finished and handed to the
    // host; their count, 0 when there are none to show.
    int32_t analysis(DecodeDataSetting* context);
    // The report of the last decode, written by Analysis when the host names one.
    bool buildReport(DecodeDataSetting* context);
    // The report pass: a row per character with the interpreter's explanation.
    void writeReport(paReportWriter* writer, DecodeDataSetting* context);
    // The UART items of direction 0 turned into card items.
    void postDecode() override;
    // Raises the progress word for a report pass; false on abort or an empty range.
    bool updateReportProgress(DecodeDataSetting* context, int64_t pos, int pass);

    // The host's answer for the DATA line alone, from the changes of the last walk.
    int64_t replayDataLine(int64_t position, uint8_t state[16]) const;

    // The text of the last settings error, "" when none.
    const char* settingsError() const { return m_error; }

    DecodeDataSetting* hostContext = nullptr;
    paResultArray<uint32_t> cardCodes;
    paResultArray<int64_t> cardPositions;
    paResultArray<int64_t> rstEdges;
    int64_t rstNext = 0;
    paResultArray<int64_t> clkEdges;
    int64_t clkNext = 0;
    int timeoutEtu = 0;
    int64_t lastByteEnd = 0;
    int clocksPerEtu = 0;
    int64_t rangeStart = 0, rangeEnd = 0;
    bool byteOpen = false;

private:
    // The rising edges of the RST and CLK channels (-1: not collected) and
    // the changes of the DATA channel in one walk of the range; false when
    // the host aborted.
    bool collectLines(DecodeDataSetting* context, int rstChannel, int clkChannel, int dataChannel);
    void emitResetsUpTo(int64_t position);
    void emitReset(int64_t edge);
    void append(int64_t position, uint32_t code) {
        cardPositions.append(position);
        cardCodes.append(code);
    }
    // CLK edges from clkNext on that lie before (or, with `inclusive`, at) `position`.
    int64_t countClocks(int64_t position, bool inclusive);

    paResultArray<int64_t> dataChanges;
    int m_dataChannel = 0;
    int m_dataInitial = 1;
    mutable int64_t m_replayHint = 0;
    const char* m_error = "";
    bool m_aborted = false;
};
