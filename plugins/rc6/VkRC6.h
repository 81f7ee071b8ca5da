#pragma once
// The RC-6 decoder core: one captured channel read as RC-6 remote-control
// frames (leader, start bit, three mode bits, the double-length toggle bit,
// control and information fields of 8 or 16 bits), from the demodulated
// envelope ("Mancherster") or from the carrier bursts themselves
// ("Mancherster with carrier"). Code i describes the stretch from position i
// to position i + 1; the run ends in a closing code that is not counted.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paSampleCursor;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace rc6 {

enum : uint32_t {
    kError = 0x80000000u, // a broken frame; also the closing code
    kIdle = 0x40000000u,
    kLeader = 0x10000000u,
    kStartBit = 0x08000000u,
    kMode = 0x04000000u,
    kToggle = 0x02000000u,
    kControl = 0x01000000u,
    kInformation = 0x00800000u
};

// Settings words and flags.
enum { kWordColour = 0, kWordRange = 1, kWordWidth = 2 };
constexpr uint16_t kFlagValid = 1, kFlagNoIdleRows = 2, kFlagNewNumbering = 4;
constexpr uint32_t kDefaultColours = 0x654321;
// Colour nibbles.
enum { kColourLeader = 0, kColourStart, kColourMode, kColourToggle, kColourControl, kColourInformation };

// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

// The method a stored record selects: 1 envelope, 2 carrier, 0 none.
int methodOf(uint16_t flags, uint32_t widthWord);
// The field width of a stored record: 16 for selector 1, else 8.
int fieldWidthOf(uint32_t widthWord);

// The timing of a sample rate: lengths T1..T7 and their bands.
struct Rc6Timing {
    int32_t t[8];
    int32_t low[8];
    int32_t high[8];
    explicit Rc6Timing(int64_t sampleRate, bool carrierBands = false);
    bool in(int n, int64_t d) const { return low[n] < d && d < high[n]; }
};

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);

} // namespace rc6

class VkRC6 : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // Nothing with display flag 0x200; else one row a position.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // The closing code.
    int64_t closingItems() const override { return 1; }

    int channel = 0;
    int width = 8;
    int64_t rangeStart = 0, rangeEnd = 0;

private:
    // Each false when the host aborted.
    bool runEnvelope(paSampleCursor& cursor, int methodValue);
    bool runCarrier(paSampleCursor& cursor, bool invert, int pass);
};
