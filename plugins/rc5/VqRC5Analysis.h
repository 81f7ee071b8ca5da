#pragma once
// The RC-5 decoder core: one captured channel read as RC-5 remote-control
// frames of 14 bits (S1, S2, toggle, five address and six command bits), from
// the demodulated envelope ("Mancherster") or from the carrier pulses
// ("Mancherster with carrier"). Code i describes the stretch from position i
// to position i + 1; the run ends in a closing code that is not counted.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paSampleCursor;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace rc5 {

enum : uint32_t {
    kError = 0x80000000u, // noise or a broken frame; also the closing code
    kS1 = 0x40000000u,
    kS2 = 0x20000000u,
    kToggle = 0x10000000u,
    kAddress = 0x08000000u,
    kCommand = 0x04000000u,
    kIdle = 0x02000000u
};

// Settings words and flags.
enum { kWordColour = 0, kWordRange = 1, kWordMethod = 2 };
constexpr uint16_t kFlagValid = 1, kFlagExtended = 2, kFlagNoIdleRows = 4, kFlagNewNumbering = 8;
constexpr uint32_t kDefaultColours = 0x654321;
// Colour nibbles.
enum { kColourS1 = 0, kColourS2, kColourToggle0, kColourToggle1, kColourAddress, kColourCommand };

// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

// The method a stored record selects: 1 envelope, 2 carrier, 0 none.
int methodOf(uint16_t flags, uint32_t methodWord);

// The half-bit time of a sample rate and its bands.
struct Rc5Timing {
    int32_t t, lo, hi;            // envelope: 0.85 T .. 1.15 T
    int32_t carrierLo, carrierHi; // carrier: 0.9 T .. 1.1 T
    explicit Rc5Timing(int64_t sampleRate);
};

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The device an address names, "" for none.
const char* deviceName(uint32_t address);

} // namespace rc5

class VqRC5Analysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // Nothing with display flag 0x200; else one row a position.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // The closing code.
    int64_t closingItems() const override { return 1; }

    int channel = 0;
    int64_t rangeStart = 0, rangeEnd = 0;

private:
    // Each false when the host aborted.
    bool runEnvelope(paSampleCursor& cursor, int methodValue);
    bool runCarrier(paSampleCursor& cursor, bool invert, int pass);
};
