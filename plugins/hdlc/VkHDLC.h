#pragma once
// The HDLC decoder core: one data line read as NRZI, UART characters,
// NRZ-Space or Manchester; the line decoders fill a block of received bytes
// and the frame parser gives every byte its role in the frame.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}
class paSampleCursor;

namespace hdlc {

// Entry kinds of the byte block; also the top nibble of a code.
enum : uint32_t { kEntryData = 0x40000000u, kEntryIdle = 0x80000000u, kEntrySync = 0x20000000u };
// Field roles, bits 24..27 of a code.
enum : uint32_t {
    kRoleFlag = 0xF,
    kRoleAddress = 0xE,
    kRoleAddress1 = 0xD,
    kRoleAddress2 = 0xC,
    kRoleControl = 0xB,
    kRoleControl1 = 0xA,
    kRoleControl2 = 0x9,
    kRoleInfo = 0x8,
    kRoleFcs16 = 0x7,
    kRoleFcs32 = 0x6,
    kRoleClosing = 0x3,
    kRoleAfterEnd = 0x1
};
// Frame types, bits 20..23 of a code.
enum : uint32_t { kFrameI = 0xF, kFrameS = 0xE, kFrameU = 0xD, kFrameNone = 0xC };
enum { kModeNrzi0 = 0, kModeNrzi1 = 1, kModeUart = 2, kModeNrzSpace = 3, kModeManchester = 4 };

constexpr uint32_t kDefaultColours = 0x546C8321u;
constexpr int kDefaultBaud = 9600;
// Entries one block keeps; far above the bytes any frame of a capture holds.
constexpr int64_t kBlockLimit = int64_t(1) << 22;

inline uint32_t codeKind(uint32_t c) {
    return c >> 28;
}
inline uint32_t codeRole(uint32_t c) {
    return (c >> 24) & 0xF;
}
inline uint32_t codeFrame(uint32_t c) {
    return (c >> 20) & 0xF;
}
inline uint32_t codeIndex(uint32_t c) {
    return (c >> 8) & 0xFFF;
}

inline int modeOf(const DecodeDataSetting* c);
int baudOf(const DecodeDataSetting* c);

struct UModifier {
    int code;
    const char* m12;
    const char* m345;
    const char* command; // null when none
    const char* response;
};
// The U-frame row of a 5-bit modifier code, null when there is none.
const UModifier* uModifier(int code);
// The modifier code of a U-frame control byte (bits 5, 4, 2, 1, 0).
int modifierCode(uint32_t control);
// The frame type a control byte gives.
uint32_t frameTypeOf(uint32_t control);

// The settings: the Data channel, the line and field options, eight colours
// and the decode range; a block of version 0 opens the dialog on its
// defaults. The settings' rows the dialog reads.
extern const vqplugin::SettingsDeclaration kSettings;
enum SettingRow { kRowData = 0, kRowMode, kRowParity, kRowBaud, kRowAddressBits, kRowControlBits, kRowFcsBits,
                  kRowOrder, kRowColours };
// DefaultSettings: a block of version 0, which the decode migrates.
void writeDefaults(DecodeDataSetting* context);
// Rewrites a settings block of version 0 or 1 as version 2.
void migrateSettings(DecodeDataSetting* c);

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
uint32_t* columnWidthTable();
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);

} // namespace hdlc

class VkHDLC : public paBuildReport {
public:
    struct Entry {
        uint32_t kind;
        uint32_t value;
        int64_t end;
    };

    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // Nothing with display flag 0x200.
    void buildReport(DecodeDataSetting* context, int64_t items) override;

    // Block filling, as the line decoders do.
    void appendEntry(uint32_t kind, uint32_t value, int64_t end) {
        if (m_count < hdlc::kBlockLimit) {
            if (size_t(m_count) >= m_block.size())
                growBlock(m_count + 1);
            Entry& e = m_block[size_t(m_count)];
            e.kind = kind;
            e.value = value;
            e.end = end;
        }
        ++m_count;
        if (kind == hdlc::kEntryData)
            ++m_dataCount;
    }
    // Turns the block into codes and empties it.
    void parseBlock();
    int64_t blockCount() const { return m_count; }

    DecodeDataSetting* context = nullptr;
    int64_t rangeStart = 0, rangeEnd = 0;

private:
    // Each walks the data line over the range; false when the host aborted.
    bool decodeNrzi(paSampleCursor& cursor);
    bool decodeNrzSpace(paSampleCursor& cursor);
    bool decodeManchester(paSampleCursor& cursor);

    // Sizes the storage for `entries` kept entries.
    void growBlock(int64_t entries);
    // Room for `more` entries written in place; false near the block limit.
    bool blockRoom(int64_t more);

    // The storage; the first min(m_count, kBlockLimit) entries are the block.
    std::vector<Entry> m_block;
    int64_t m_count = 0, m_dataCount = 0;
    int64_t m_current = 0, m_previous = 0;
};

namespace hdlc {
inline int modeOf(const DecodeDataSetting* c) {
    return int((uint32_t(c->settingWords[0]) >> 12) & 0xF);
}
} // namespace hdlc
