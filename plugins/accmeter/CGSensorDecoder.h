#pragma once
// The accelerometer SPI decoder core: four lines (CS, CLK, SDI, SDO) read as
// command bytes (R/W, M/S, register address) and data bytes. Each item is two
// codes at one position, its kind and (high byte << 8) | low byte; texts are
// made when shown.
#include "engine/plugins/paBuildReport.h"
#include "plugins/accmeter/AccChipTable.h"

#include <cstdint>
#include <string>
#include <vector>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
struct SettingBoxLayout;
} // namespace vqplugin
class paReportWriter;
class paSampleCursor;

enum GSensorItemKind : uint32_t { kGsRW = 0, kGsMS = 1, kGsAddress = 2, kGsData = 3, kGsEnd = 7 };

namespace accmeter {

// Settings words (index into DecodeDataSetting::settingWords).
enum { kWordRange = 0, kWordMode = 1, kWordColours = 2 };
enum : uint32_t {
    kModeCsHigh = 1u << 0,
    kModeSdiFalling = 1u << 1,
    kModeSdoFalling = 1u << 2,
    kModeCurveX = 1u << 3,
    kModeCurveY = 1u << 4,
    kModeCurveZ = 1u << 5,
    kModePlot = 1u << 6,
    kModeAdvanced = 1u << 7,
};
// The display flag of a row whose curve is on.
constexpr uint32_t kDisplayCurve = 1u << 15;
inline int chipOf(uint32_t mode) {
    return int((mode >> 12) & 0xFF);
}
inline int rangeOf(uint32_t mode) {
    return int((mode >> 8) & 0xF);
}

// Bits of DecodeDataSetting::settingsFlags.
enum : uint16_t { kFlagSettingsValid = 1u << 4, kFlagAverage = 1u << 5 };

extern const char* const kMessageTitle;

// The report's column widths after "clock", ended by 0: the plain set until
// the first decode with items, then the set of its mode.
constexpr int kWidthSlots = 16;
uint32_t* columnWidthTable();
void fillColumnWidths(bool advanced);
const char* const* reportColumns(const DecodeDataSetting* context); // null-ended

// The exports' bodies.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
// The text of one item into text; its palette index. `idle` when the host
// shows no item (a single code, an End).
int32_t dataConvText(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size, bool* idle);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int32_t role, char* text, int32_t size);
// The settings, declared once, and the dialog's sections; the indexes the
// dialog's hooks and accessors use.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingBoxLayout kSettingsLayout;
enum SettingIndex {
    kSetChannels = 0, // CS, CLK, SDI, SDO
    kSetCsLevel = 4,
    kSetSdiEdge = 5,
    kSetSdoEdge = 6,
    kSetModel = 7,
    kSetFullScale = 8,
    kSetPlot = 9,
    kSetAxes = 10, // X, Y, Z
    kSetAdvanced = 13,
    kSetAverage = 14,
    kSetNMinus = 15,
    kSetNPlus = 16,
    kSetColours = 17, // R/W, M/S, Address, Data
    kSetFrom = 21,
    kSetTo = 22,
};
void writeDefaults(DecodeDataSetting* context);
// A byte as the texts show it: the context's radix, ASCII shown in hexadecimal.
int formatByte(const DecodeDataSetting* context, uint32_t value, char* text, int size);
// "%.3lfG": a raw 16-bit value of an axis at a full scale in g.
void accelerationText(int32_t raw, int32_t fullScale, char* text, int size);
// printf's "%.3lf" of v followed by `suffix`, without its format pass; the
// length it needed.
int fixed3Text(double v, const char* suffix, char* text, int size);

// Whether the curve file must be collected again before the next draw: set
// when the library loads and after every settings dialog, cleared by an
// Analysis that wrote a report. One a loaded library.
bool& curveRefresh();

} // namespace accmeter

// A data byte of a transaction the averaged report holds.
struct AccDataByte {
    int64_t position;
    int32_t raw;  // the byte in the high half of a signed 16-bit value
    int32_t byte; // as read on SDO
};
// A transaction the averaged report holds until its window is complete.
struct AccTransaction {
    bool reported = false;
    int32_t rw = -1, ms = -1, address = -1; // -1: none yet
    int64_t position = 0;                   // the R/W item's
    std::vector<AccDataByte> bytes;
    int64_t rawSum = 0; // of the bytes' raw values
};
// The transactions of one averaging slot, oldest first. Dropped ones are
// kept for reuse, so a long report allocates nothing a transaction.
class AccSlot {
public:
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    AccTransaction& operator[](size_t i) { return m_items[(m_head + i) % m_items.size()]; }
    const AccTransaction& operator[](size_t i) const { return m_items[(m_head + i) % m_items.size()]; }
    const AccTransaction& back() const { return (*this)[m_count - 1]; }
    void pop_front() {
        m_head = (m_head + 1) % m_items.size();
        --m_count;
    }
    // Appends t's transaction; t is left empty (its byte list keeps its room).
    void take(AccTransaction& t);

private:
    std::vector<AccTransaction> m_items;
    size_t m_head = 0, m_count = 0;
};

class CGSensorDecoder : public paBuildReport {
public:
    ~CGSensorDecoder() override;
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The report of the last decode in one of three shapes: plain, a row a
    // data byte (advanced) or, with Calculate Average, the rows held back
    // until the transactions around them are known.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void writeReportRows(paReportWriter* writer, DecodeDataSetting* context, int64_t count);
    void setColumnColours(paReportWriter* writer) const;

    // The curve data file: made on first use, removed with the decoder.
    const std::string& curveFilePath() const { return m_curveFile; }
    bool makeCurveFileName();
    // Rewrites the curve file from the first `count` codes (and their
    // positions); false when there is nothing to collect or no file.
    bool collectCurveData(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                          int64_t count);

    enum ByteResult { kByteComplete = 0, kFrameEnded = 1, kNoMoreData = 2 };
    void emitItem(int64_t position, uint32_t kind, uint32_t high, uint32_t low);
    void dropLastItemOfKind(uint32_t kind);
    // The name of a register of the last decode's chip; "Reserved" when it has none.
    const char* registerName(int32_t address) const { return accmeter::registerName(chipIndex, address); }

    int64_t rangeStart = 0, rangeEnd = 0;
    int chipIndex = 0, rangeIndex = 0, fullScale = 0;
    int32_t registerAddress = 0;
    bool rwBit = true, msBit = true;

private:
    void writeReadyRow(paReportWriter* writer, AccSlot& slot, int k);
    void writeAveragedRows(paReportWriter* writer, AccSlot& slot, int k, size_t i);
    void registerCell(paReportWriter* writer, int32_t address);
    // The texts a report run repeats, made once for its settings: a byte's,
    // a register cell's and a data byte's acceleration, by byte value.
    void prepareTexts(const DecodeDataSetting* context);
    const char* byteText(uint32_t value);
    const char* accelerationCell(uint32_t byte);
    struct TextTable {
        bool made[256] = {};
        std::string text[256];
    };
    TextTable m_byteTexts, m_registerCells, m_accelerationTexts;
    uint32_t m_textFlags = 0, m_textRadix = 0;
    int m_textChip = -1;
    int32_t m_textScale = -1;

    // The report's settings and state.
    const DecodeDataSetting* m_reportContext = nullptr;
    bool m_advanced = false;
    int32_t m_nMinus = 0, m_nPlus = 0, m_window = 1;
    std::string m_curveFile;

    void run(paSampleCursor* cursor, DecodeDataSetting* context);
    int readByte(paSampleCursor* cursor);
    int readCommandByte(paSampleCursor* cursor);
    int readDataByte(paSampleCursor* cursor);
    bool refill(paSampleCursor* cursor);
    bool csActive() const;
    bool level(int channel) const { return (m_state[channel >> 3] >> (channel & 7)) & 1; }
    void flushPending();

    int m_cs = 0, m_clk = 1, m_sdi = 2, m_sdo = 3;
    bool m_csHigh = false, m_sdiFalling = false, m_sdoFalling = false;
    int64_t m_current = 0;
    uint8_t m_state[16] = {}; // the state at the range start
    // The byte just read.
    uint8_t m_sdiByte = 0, m_sdoByte = 0;
    int64_t m_rising[8] = {}, m_falling[8] = {};
    int64_t m_byteEnd = 0;
    // Only the newest item can still be corrected (an End replaced or
    // dropped); everything before it goes to the arrays at once.
    bool m_hasPending = false;
    uint32_t m_pendingKind = 0, m_pendingValue = 0;
    int64_t m_pendingPosition = 0;
    // A batch of changes from the cursor, and of it the changes the byte
    // loop reads: their positions and lines (bit 0 CS inactive, bit 1 CLK,
    // bit 2 SDI, bit 3 SDO); the lines of the batch's last change.
    static constexpr int kBatch = 256;
    int64_t m_batchPositions[kBatch];
    uint8_t m_batchStates[kBatch][16];
    int m_edgeAt = 0, m_edgeCount = 0;
    int64_t m_edgePositions[kBatch];
    uint8_t m_edgeLines[kBatch];
    uint32_t m_lastLines = 0;
    // The byte of the state that holds all four lines (-1: they are spread)
    // and its values as line bytes.
    int m_linesByte = -1;
    uint8_t m_linesTable[256];
};
