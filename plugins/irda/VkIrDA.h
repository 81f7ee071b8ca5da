#pragma once
// The IrDA decoder core: one captured channel read as SIR (return-to-zero
// bytes), HDLC (bit-stuffed frames between flags, FCS-16) or 4PPM (chips of
// four-position symbols between a preamble, start and stop flags, CRC-32).
// Every field becomes one item; texts and the report are made from the codes.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}
class paSampleCursor;

namespace irda {

// Item kinds: one bit each, the value in the low bits.
enum : uint32_t {
    kIdle = 0x80000000u,
    kData = 0x40000000u,
    kStart = 0x20000000u,
    kStop = 0x10000000u,
    kAddress = 0x08000000u,
    kFcs = 0x04000000u,
    kFcsError = 0x02000000u,
    kPreamble = 0x01000000u
};

// Settings words.
enum { kWordRange = 0, kWordColour = 1, kWordMode = 2, kWordRate = 3 };
constexpr uint32_t kInvertBit = 1u << 20;
constexpr uint32_t kDefaultColours = 0x43210;
enum : uint32_t { kModeSir = 1, kModeHdlc = 2, kModeFir = 4 };
// Colour nibbles of the colour word.
enum { kColourStart = 0, kColourData, kColourStop, kColourAddress, kColourCrc };
constexpr int32_t kFirRate = 4000000;
// Longest HDLC frame (bytes collected) and 4PPM frame (bytes decoded).
constexpr int kHdlcMaxBytes = 2047;
constexpr int kFirMaxBytes = 2045;
// The text of the sample-rate refusal, in the dialog and for a decode whose
// pulse unit comes to no sample.
extern const char* const kRateTooLowText;

// The settings: what the defaults write and the dialog shows and stores;
// the indexes of the mode and of the rate among them.
extern const vqplugin::SettingsDeclaration kSettings;
extern const int kSettingMode, kSettingRate;

// The mode a settings word selects: its first set bit (0 when none).
int modeOf(uint32_t modeWord);
// FCS-16 of HDLC framing (reflected CCITT, all ones in, complemented out).
uint16_t fcs16(const uint8_t* bytes, int count);
// CRC-32 of 4PPM framing (IEEE 802.3).
uint32_t crc32(const uint8_t* bytes, int count);

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The width row of the mode into the column table.
void setColumnWidths(const DecodeDataSetting* context);

} // namespace irda

class VkIrDA : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // Nothing with display flag 0x200; else one row a position.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // A decode of the opening idle item alone counts as none.
    int64_t closingItems() const override { return itemCount() == 1 ? 1 : 0; }

    int mode = 0;
    int channel = 0;
    int64_t rangeStart = 0, rangeEnd = 0;
    int32_t unit = 0;    // pulse width u, samples
    int32_t bitRate = 0; // bit/s
    int64_t bitTime = 0; // samples a bit

private:
    // Each walks the edges to the range end; false when the host aborted.
    bool runSir(paSampleCursor& cursor, bool invert);
    bool runHdlc(paSampleCursor& cursor, bool invert);
    bool runFir(paSampleCursor& cursor, bool invert);

    void writeSirRows(paReportWriter* w, DecodeDataSetting* context, int64_t count);
    void writeFramedRows(paReportWriter* w, DecodeDataSetting* context, int64_t count, bool hdlc);

    bool m_noClosing = false; // the HDLC byte limit ended the run
    // A frame's bytes and their positions, kept from frame to frame.
    std::vector<uint8_t> m_bytes;
    std::vector<int64_t> m_bytePositions;
};
