#pragma once
// The SMI decoder core: a two-wire serial management interface (clock role 0,
// bidirectional data role 1) read one bit per clock transition, rising and
// falling alike. A transaction opens with an attention pulse on the data line
// while the clock holds; select, read/write, an 8-bit address and data bytes
// follow, and a pulse while the clock holds ends the data phase.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
class paReportWriter;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace smi {

// Item codes: one kind bit each; address and data bytes carry their value in bits 0-7.
enum : uint32_t {
    kIdle = 0x80000000u,
    kAttention = 0x40000000u,
    kSelect = 0x20000000u,
    kDeselect = 0x10000000u,
    kRead = 0x08000000u,
    kWrite = 0x04000000u,
    kAddress = 0x02000000u,
    kData = 0x01000000u,
    kAttentionDeselect = 0x00800000u
};

// Settings words: the range selectors (bits 0-3 from, 4-7 to), the colour
// nibbles (Attn, Sel/Desel, R/W, Address, Data, Attn desel), a word the
// defaults clear.
enum { kWordRange = 0, kWordColour = 1, kWordSpare = 2 };
constexpr uint32_t kDefaultColours = 0x00067320u;
constexpr int kColourCount = 6;
// Display flags of this plug-in: short item texts, no report.
constexpr uint32_t kShortTexts = 0x400u;
constexpr uint32_t kNoReport = 0x200u;

// The palette index of colour nibble n (0-5) of the context's colour word.
int colourIndex(const DecodeDataSetting* context, int nibble);
// The item text of `code` as DataConv gives it (full, or short with
// kShortTexts) into `text` of `size` bytes; the palette index of its colour,
// -1 for the idle marker.
int itemText(const DecodeDataSetting* context, uint32_t code, char* text, int size);

// The report's columns after the time.
constexpr int kReportColumnCount = 8;
extern const char* const kReportColumnNames[kReportColumnCount];

// The exports' work.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
// The 13-entry ColumnWidthTable: zeros until the first decode with items.
uint32_t* columnWidthTable();
void setColumnWidths();

// The decode range of the range word: start selector 0 is sample 0, end
// selector 0 the last captured sample; a selector past the markers counts as
// 0; a reversed range is swapped.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

} // namespace smi

class VkSMI : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    int clockChannel = 0;
    int dataChannel = 1;
    int64_t rangeStart = 0;
    int64_t rangeEnd = 0;

private:
    // The last item written is the idle marker.
    bool lastIsIdle() const { return m_last == smi::kIdle; }
    void put(int64_t position, uint32_t code) {
        addItem(position, code);
        m_last = code;
    }
    void idleUnlessLast(int64_t position) {
        if (m_last != smi::kIdle)
            put(position, smi::kIdle);
    }
    uint32_t m_last = 0;
};
