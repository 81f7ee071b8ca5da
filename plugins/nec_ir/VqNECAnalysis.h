#pragma once
// The NEC infrared decoder: one channel, demodulated or still on its
// carrier, turned into leader, repeat, address and command fields and stop
// bursts in the framework's result arrays. Qt-free.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace nec {

// Result codes: one kind bit, the field's value below.
enum Kind : uint32_t {
    kUnknown = 1u << 31,
    kIdle = 1u << 30,
    kBadComplement = 1u << 29, // on an inverted field
    kLeader = 1u << 27,
    kRepeat = 1u << 26,
    kStop = 1u << 25,
    kAddress = 1u << 23,
    kInvAddress = 1u << 22,
    kCommand = 1u << 21,
    kInvCommand = 1u << 20,
};

// Flags word bits.
enum Flag : uint32_t { kValid = 1, kExtended = 2, kNoIdle = 4, kSwapBits = 8, kIgnoreGlitch = 16 };
// Settings words.
enum Word { kWordColours = 0, kWordRange = 1 };
constexpr uint32_t kDefaultColours = 0x08654321u;

// Report columns after "Clock", null-terminated.
const char* const* columnNames(bool extended);
uint32_t* columnWidths();
void setColumnWidths(bool extended);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
// Item text (bounded by size) and colours; 0 for an Idle item.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);

} // namespace nec

class VqNECAnalysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // One pass over the range with marks at `activeLevel`.
    void scanFrames(DecodeDataSetting* context, int activeLevel);
    // Appends unless the last item has the same position.
    bool appendItem(uint32_t code, int64_t position);

    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    bool noFrameYet = true; // of the last scan

private:
    struct Windows;
    // An active edge that is no carrier cycle; returns the new mark start.
    int64_t onMark(const Windows& w, int64_t p, int64_t spaceTime, int64_t lastInactive, int64_t markStart);
    bool lastIsUnknown() const { return codes.count() > 0 && (codes.last() & nec::kUnknown) != 0; }
    void endOfData(const Windows& w, int64_t lastInactive, int64_t markStart);

    // Frame state of the running scan.
    int64_t fieldStart = 0;
    bool firstEdgeSeen = false, anyEdgeSeen = false, inFrame = false;
    int expect = 0; // 0 none, then the field: 1 address, 2 /address, 3 command, 4 /command
    int bitCount = 0;
    uint32_t bits = 0, previousField = 0;
    int width = 8;
    bool swapBits = false, extended = false;
};
