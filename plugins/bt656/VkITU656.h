#pragma once
// The ITU-R BT.656 decoder core: a clock channel and 8 or 10 data channels
// read on the rising clock edges. Timing references (all ones, two zero words
// and the XY word) become EAV and SAV items with their protection-bit check,
// the active video of a line becomes Cb, Y, Cr, Y words and the horizontal
// blanking between EAV and SAV one blanking run. The interleaved mode reads
// four streams word by word in turn, each named by the low nibble of its XY
// words.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace bt656 {

// Item kinds, bits 24-31 of a code.
enum : uint32_t {
    kY = 0x01000000u,
    kCb = 0x02000000u,
    kCr = 0x04000000u,
    kPreamble = 0x08000000u, // interleaved mode only
    kEav = 0x10000000u,
    kBlanking = 0x20000000u,
    kSav = 0x40000000u,
    kUnknown = 0x80000000u
};
constexpr uint32_t kCheckFailed = 1u << 23; // EAV or SAV whose XY word failed its check
constexpr uint32_t kWordMask = 0xFFFu;
// Interleaved codes: the stream (XY nibble + 1) and a component's luma index.
constexpr int kStreamShift = 12;
constexpr int kLumaShift = 16;
constexpr uint32_t kLumaModulo = 127;

// Settings words.
enum { kWordRange = 0, kWordColour = 1, kWordOptions = 2 };
constexpr uint32_t kRangeTenBits = 0xF00u;      // bits 8-11: data width 10
constexpr uint32_t kRangeInterleaved = 0xF000u; // bits 12-15: four streams
constexpr uint32_t kOptionSaveRaw = 1u;         // "Save RAW Data"
// Colour nibbles.
enum { kColourSav = 0, kColourEav, kColourBlanking, kColourCr, kColourCb, kColourY };
constexpr uint32_t kDefaultColours = 0x654321u;
constexpr int kRoleCount = 11; // clock, Data0 to Data9

// The XY word's protection bits against F, V and H (P3 = V^H, P2 = F^H,
// P1 = F^V, P0 = F^V^H), and at 10 bits the two low bits clear.
bool xyCheckPasses(uint32_t word, int width);
// The data width the range word selects, 8 or 10.
int dataWidth(const DecodeDataSetting* context);

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
// Their rows the dialog's hook finds (the declaration's order).
enum SettingRow { kRowDataBits = 11, kRowRoleCount = 23 };
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
void setColumnWidths();
// The report's text of an EAV or SAV: the value, ": ", then "Error" or the
// field and blanking words of the F and V bits.
void referenceText(const DecodeDataSetting* context, uint32_t code, char* text, int size);

// "Save RAW Data": the low bytes of the active-video words a report places,
// in files "ITU656_<yyyymmdd>_<hhmmss>_<ms>(<n>).bin" of at most
// kRawFileLimit bytes in the host's working folder, each created anew.
constexpr int kRawFileLimit = 65536;
class RawDataFiles {
public:
    explicit RawDataFiles(bool on);
    ~RawDataFiles();
    void add(uint32_t word) {
        if (m_on) {
            m_bytes[m_count++] = uint8_t(word);
            if (m_count == kRawFileLimit)
                flush();
        }
    }
    // Writes what was collected; a file that cannot be made is told once and
    // ends the saving, never the report.
    void flush();
    int filesWritten() const { return m_files; }

private:
    bool m_on;
    int m_count = 0;
    int m_files = 0;
    uint8_t* m_bytes = nullptr;
};

} // namespace bt656

class VkITU656 : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override { bt656::setColumnWidths(); }
    // The end marker at the range end is not counted.
    int64_t closingItems() const override { return 1; }

    int streamCount = 1;
    int clockChannel = 0;
    int dataChannels[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int width = 8;
    int64_t rangeStart = 0, rangeEnd = 0;

private:
    // False when the host asked to stop.
    bool singleStream(paSampleCursor& cursor, const uint8_t* first);
    bool interleaved(paSampleCursor& cursor, const uint8_t* first);
};
