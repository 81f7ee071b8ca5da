#pragma once
// The DALI decoder: one channel carrying a DALI / DALI-2 lighting bus
// (Manchester bits at 1200 bit/s, idle high), turned into segment items:
// start bit, the bytes of 8-bit backward, 16-bit forward and 24-bit forward
// frames, two stop bits and the idle line. Every item is the segment from its
// position to the next item's; the walk closes with an item at the range end.
// Qt-free; the exports are VqDALI64.cpp.
#include "engine/plugins/paLineDecoder.h"

#include <cstdint>
#include <memory>

struct DecodeDataSetting;
class paSampleCursor;

namespace dali {

// Segment codes: the kind in bits 28-31, the frame value in bits 0-23.
enum Code : uint32_t {
    kStart = 0xF0000000u,    // + value
    kByte1 = 0x30000000u,    // + value (16- and 24-bit frames)
    kByte2 = 0x20000000u,    // + value
    kByte3 = 0x10000000u,    // + value (24-bit frames)
    kBackward = 0xA0000000u, // + (response index << 8) + byte
    kStop1 = 0x60000000u,
    kStop2 = 0x50000000u,
    kIdle = 0x40000000u,
    kKindMask = 0xF0000000u,
    kValueMask = 0x00FFFFFFu
};
// Kind 0, which no frame makes: the settings give no sample rate to time the
// bits with. Written alone between the idle items.
constexpr uint32_t kSettingsError = 0x00000001u;
const char* settingsErrorText();

// Settings word 0 (+1688): data channel bits 0-7, start selector bits 8-11,
// end selector bits 12-15. Word 1 (+1692): seven colour nibbles and bit 28
// set when the colour word is valid.
enum Word { kWordRange = 0, kWordColours = 1, kWordSpare = 2 };
constexpr uint32_t kColoursValid = 0x10000000u;

// The response index a frame leaves for the backward frame after it: the
// value of the command table's entry for a special-command address byte
// (0 for the group commands 0x81..0x9F, 256 + k for 0xA1 + 2k), else byte 2.
inline uint32_t responseIndexAfter(uint32_t byte1, uint32_t byte2) {
    if ((byte1 & 0x81u) == 0x81u && byte1 <= 0xDFu) {
        const uint32_t entry = (byte1 >> 1) & 0x3Fu;
        return entry < 16 ? 0 : 256 + (entry - 16);
    }
    return byte2;
}

// The table PluginInfo points at: zeros until the first decode with items.
uint32_t* columnWidths();

} // namespace dali

// beginDecode is false when the host refused or aborted (the arrays are then
// empty).
class VkDALI : public paLineDecoder {
public:
    VkDALI();
    ~VkDALI() override;

    // The closing idle item at the range end is no counted item.
    int64_t closingItems() const override { return 1; }
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The report of the last decode into the section the context names; none
    // when the host's display flags ask for none.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

protected:
    bool walk(paSampleCursor& cursor) override;

private:
    struct Walk;
    bool walkFrom(int level);
    // The open frame's items, `n` bits long with these bytes, its last
    // segment ending at `lastPosition`, each through put(code, end).
    template <class Put>
    void frameItems(const Walk& w, int n, uint32_t b1, uint32_t b2, uint32_t b3, int64_t lastPosition, Put&& put);
    // The open frame's items, its stop bits and the idle line from the
    // change at p, through put.
    template <class Put> void frameEnd(Walk& w, int64_t p, Put&& put);
    // frameEnd into the arrays, and the walk's state for the next frame.
    void closeFrame(Walk& w, int64_t p);
    // One change of the line to level `next` at p, in the general way.
    void takeChange(Walk& w, int64_t p, int next);
    // The changes of a batch where the general way reduces to the plain one
    // (see walkFrom).
    void plainBatch(Walk& w, const int64_t* pos, const uint8_t (*states)[16], int got, int byte, int shift,
                    int64_t dueStep);
    // An item whose segment ends at `end`, held between the last end and `limit`.
    void append(uint32_t code, int64_t end, int64_t limit);

    int64_t m_current = 0, m_previous = 0;
    int64_t m_segmentStart = 0; // where the next item's segment begins
    int m_byte = 0, m_shift = 0;
};
