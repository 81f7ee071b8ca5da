#pragma once
// The DMX512 decoder: one line of 8-bit slots (a start bit, eight data bits
// least significant first, two stop bits) split into packets by a BREAK and
// the mark after it, turned into slot, BREAK, MAB, MBB, idle and unknown items
// in the framework's result arrays. Qt-free; the exports are VqDMX51264.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paDivider;
class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace dmx512 {

// Result codes, one an item at its start.
enum Code : uint32_t {
    kSlot = 0x40000000u, // + value
    kBreak = 0x80000000u,
    kMab = 0x08000000u,
    kMbb = 0x04000000u,
    kIdle = 0x10000000u,
    kUnknown = 0x20000000u,
    // No bit time: a baud rate above the sample rate, no rate estimate or a
    // sample rate of 0. Written alone between the range's two end markers.
    kSettingsError = 0x01000000u
};
const char* settingsErrorText();

// Settings words (from +1688) and the flag of the "Auto Detect" box.
enum Word { kWordRange = 0, kWordDialog = 1, kWordBaud = 2 };
constexpr int32_t kAutoDetectShown = 16;
constexpr int32_t kDefaultBaud = 250000;
constexpr uint32_t kNoReportFlag = 0x200u; // display flag: the host wants no report

constexpr int kColumns = 18; // State, D0 .. D15, Information

// Exports' work.
// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
// Their rows the dialog's hook finds (the declaration's order).
enum SettingRow { kRowAutoDetect = 1, kRowBaud = 2 };
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
// The table PluginInfo points at: zeros until the first Analysis fills it.
uint32_t* columnWidths();

} // namespace dmx512

class VkDMX512 : public paBuildReport {
public:
    // Bit timing from the settings: the bit period in samples and the baud
    // rate; both 0 when the settings give no bit time. Binds the cursor's
    // range when it has none yet.
    void prepareTiming(DecodeDataSetting* context);
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    int64_t bitPeriod() const { return m_period; }
    int64_t baud() const { return m_baud; }
    // The baud rate the report names; ReportProc sets it from the host's stream.
    void setBaud(int64_t baud) { m_baud = baud; }

private:
    // One pass with idle (mark) level `idle`; true when it decoded a slot.
    bool pass(int idle);
    // The walk's state the common steps read and move.
    struct SlotWalk {
        int64_t seg, slotStart, pendingAt;
        uint32_t word, pendingCode;
        int level, bit;
        bool open, pending, decoded;
    };
    __attribute__((noinline)) size_t commonSteps(SlotWalk& s, const int64_t* seenAt, const uint8_t* seenLv,
                                                 size_t from, size_t held, int idle, const paDivider& rounded,
                                                 int64_t halfBit, int64_t rangeEnd);

    DecodeDataSetting* m_context = nullptr;
    int64_t m_start = 0, m_end = 0;
    int m_channel = 0;
    int64_t m_period = 0;
    int64_t m_baud = 0;
    bool m_timed = false;
};
