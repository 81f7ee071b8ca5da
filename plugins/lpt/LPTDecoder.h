#pragma once
// The printer port (EPP) decoder: the cycles of an IEEE 1284 enhanced
// parallel port from its eight data lines, /nWrite, /nWait and the two
// strobes, one item a cycle and an IDLE item at each end of a cycle. Qt-free;
// the exports are VqLPT64.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
struct SettingBoxLayout;
} // namespace vqplugin

namespace lpt {

constexpr int kRoles = 14;
constexpr int kFixedRoles = 12;
enum Role {
    kData0 = 0,
    kWrite = 8,
    kWait = 9,
    kDataStrobe = 10,
    kAddressStrobe = 11,
    kInit = 12,
    kIntr = 13
};
extern const char* const kRoleNames[kRoles];

// Settings words (from +1688).
enum Word { kWordSettings = 0, kWordColours = 1 };
constexpr uint32_t kInitEnabled = 1u << 8, kIntrEnabled = 1u << 9, kAddressReport = 1u << 12;

// Item kinds (code bits 0-15); bits 16-23 carry the byte of kinds 0-3.
enum Kind { kReadAddress = 0, kWriteAddress = 1, kReadData = 2, kWriteData = 3, kIdle = 4, kError = 5 };
constexpr int kErrorPalette = 14;
inline uint32_t cycleCode(int kind, uint32_t byte) {
    return uint32_t(kind) | (byte & 0xFF) << 16;
}

const char* settingsErrorText();

// The settings, declared once, and the dialog's boxes.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingBoxLayout kSettingsLayout;
// Indexes of kSettings the dialog's hooks and accessors use.
enum SettingIndex {
    kSetData0 = 3,  // then the seven lines above it, fixed
    kSetWrite = 11, // /nWrite, /nWait, /nDStrb, /nAStrb
    kSetInit = 15,  // its box, then its channel
    kSetIntr = 17,  // its box, then its channel
    kSetAddressTable = 19,
    kSetColours = 20, // four
    kSetFrom = 24,
    kSetTo = 25,
};

// The settings words and role channels of a record, read and written
// through the roles (the two optional ones packed behind the fixed ones).
class LPTSettingsView {
public:
    explicit LPTSettingsView(DecodeDataSetting* context);
    int roleChannel(int role) const;
    void setRoleChannel(int role, int channel);
    bool roleEnabled(int role) const;
    void setRoleEnabled(int role, bool on);
    int colour(int kind) const;
    void setColour(int kind, int palette);
    int rangeStartSelector() const;
    int rangeEndSelector() const;
    void setRangeSelectors(int start, int end);
    bool addressTableReport() const;
    void setAddressTableReport(bool on);
    // The role of host role slot i: i below 12, then the enabled optional
    // roles in order; -1 past them.
    int logicalRole(int slot) const;

private:
    void pack();
    DecodeDataSetting* m_context;
    int m_channels[kRoles];
};

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidthTable();
// The report's rows: items of one kind within this many samples share one.
int64_t reportGapLimit(int64_t sampleRate);

} // namespace lpt

class LPTDecoder : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void writeAddressTableReport(paReportWriter* writer, DecodeDataSetting* context);
};
