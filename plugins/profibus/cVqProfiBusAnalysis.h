#pragma once
// The PROFIBUS DP decoder: one line of 11-bit characters (start bit, 8 data
// bits, even parity, stop bit) grouped into SD1, SD2, SD3, SD4 and SC
// telegrams, with an optional measurement of bit rate and line polarity.
// Qt-free; the exports are VqProfiBus64.cpp.
#include "engine/plugins/paBuildReport.h"
#include "engine/protocols/profibus/ProfiBusVocabulary.h"

#include <cstddef>
#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace profibus {

// Result codes: field bits, the byte in bits 0-7, error bits, telegram type.
enum : uint32_t {
    kIdle = 0,
    kByteMask = 0xFFu,
    kSD = 0x100u,
    kLE = 0x200u,
    kDA = 0x400u,
    kSA = 0x800u,
    kFC = 0x1000u,
    kDSAP = 0x2000u,
    kSSAP = 0x4000u,
    kDU = 0x8000u,
    kFCS = 0x10000u,
    kED = 0x20000u,
    kUnknown = 0x80000u,
    kStopError = 0x100000u,
    kParityError = 0x200000u,
    kBadEnd = 0x800000u, // with kUnknown: no 0x16 where the end delimiter belongs
    kTypeSC = 0x08000000u,
    kTypeSD4 = 0x10000000u,
    kTypeSD3 = 0x20000000u,
    kTypeSD2 = 0x40000000u,
    kTypeSD1 = 0x80000000u,
    kTypeMask = 0xF8000000u
};

// The delimiters on the line.
enum : uint8_t {
    kSD1 = kProfiBusSD1Byte,
    kSD2 = kProfiBusSD2Byte,
    kSD3 = kProfiBusSD3Byte,
    kSD4 = kProfiBusSD4Byte,
    kSC = kProfiBusSCByte,
    kEndDelimiter = kProfiBusEndDelimiterByte
};

// Settings words (from +1688), their bits and the flag bits (+404).
enum { kWordRangeColours = 0, kWordColours = 1, kWordBitRate = 2 };
enum : uint32_t { kMsbFirst = 3u << 28, kPolarityShift = 30 };
enum : uint16_t { kFlagAutoDetect = 1u << 0, kFlagShowScale = 1u << 1, kFlagStored = 1u << 15 };
constexpr uint32_t kDefaultRangeColours = 0x54321000u;
constexpr uint32_t kDefaultColours = 0x0CBA9876u;
constexpr uint32_t kDefaultBitRate = 9600;

// The error ratio of a format nothing could be measured for.
constexpr double kNoRatio = 4294967295.0;

// Samples per bit at `bitRate` (0.9984 x sampleRate / bitRate, as the
// decoder times characters); 0 when either rate gives no usable bit time.
double bitTime(int64_t sampleRate, double bitRate);

// The settings: what the defaults write and the dialog shows and stores;
// the index of the bit rate among them.
extern const vqplugin::SettingsDeclaration kSettings;
extern const int kSettingBitRate;
// The settings of DefaultSettings: role count 1, channel 0, the default
// colours and ranges, 9600 bit/s, Auto Detect on (other flag bits kept).
void writeDefaults(DecodeDataSetting* context);

const char* settingsErrorText();

// --- texts and report ---
// The DataConv export: the item's text and colours; 0 for the idle code.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
// The GetReportColumnStr export: "Clock,Frame,Information".
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The text of an FC byte's function (its request or response table by bit 6); null where none.
const char* functionText(uint32_t fc);
// The service a DSAP value names; null where none.
const char* serviceName(int dsap);
// The report's bit-rate text: of the first start delimiter, or of a result of one item.
void bitRateText(double rate, bool single, char* text, int size);

} // namespace profibus

// The character format; six doubles, in this order.
struct ProfiBusCharFormat {
    double bitRate;
    double idleLevel; // 0 low, anything else high
    double dataBits;
    double parity; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    double stopBits;
    double errorRatio; // set by detection only
};
static_assert(sizeof(ProfiBusCharFormat) == 48, "ProfiBusCharFormat size");
static_assert(offsetof(ProfiBusCharFormat, errorRatio) == 40, "offset");

class paSampleCursor;

class cVqProfiBusAnalysis : public paBuildReport {
public:
    // One Analysis run after the framework's stop check and reset: the
    // character format, the range and channel, the walk and the scale word.
    void decode(DecodeDataSetting* context) override;
    // The bit rate and the idle level measured over the selected range.
    ProfiBusCharFormat detectFormat(DecodeDataSetting* context);
    // Walks the bound range into the result arrays: 1 when it was walked, 0
    // when the host's abort word stopped it.
    int decode(DecodeDataSetting* context, const ProfiBusCharFormat& format);
    // One character into the telegram assembler; `end` is where it ends.
    void onCharacter(int64_t end, uint8_t byte, bool parityError, bool stopError);
    // Appends the fields of the open telegram and resets the telegram state.
    void emitTelegram();
    // The report after every decode with items: a new section each time,
    // the last one closed first.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    // The format of the last run and whether its bit time was unusable (the
    // run then holds the idle item alone).
    const ProfiBusCharFormat& lastFormat() const { return m_format; }
    bool settingsError() const { return m_settingsError; }
    // The format a report pass prints, for a report over items made elsewhere.
    void setFormat(const ProfiBusCharFormat& format) { m_format = format; }
    bool telegramOpen() const { return m_open; }

    // SD, LE, LEr, repeated SD, DA, SA, FC, 256 DU, FCS, ED.
    enum { kMaxDataUnits = 256, kMaxFields = 7 + kMaxDataUnits + 2 };

private:
    // Channel of role 0 and the range of the selectors, in order.
    void selectRange(const DecodeDataSetting* context);
    void resetTelegram();
    void store(int64_t end, uint32_t code) {
        m_fieldPos[m_fields] = end;
        m_fieldCode[m_fields] = code;
        ++m_fields;
    }

    DecodeDataSetting* m_context = nullptr;
    int m_channel = 0;
    int64_t m_rangeStart = 0, m_rangeEnd = 0;
    paSampleCursor* m_cursor = nullptr;
    ProfiBusCharFormat m_format = {};
    bool m_settingsError = false;
    bool m_msbFirst = false;

    // The open telegram: its fields in arrival order, which is field order.
    bool m_open = false;
    uint32_t m_type = 0;
    int m_step = 0;         // the next field of the type's list
    int32_t m_expected = 0; // DU bytes the telegram carries
    int32_t m_duCount = 0;
    int m_fields = 0;
    int64_t m_fieldPos[kMaxFields];
    uint32_t m_fieldCode[kMaxFields];
};
