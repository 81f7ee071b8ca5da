#pragma once
// The capture's labels as operand records: a plug-in that evaluates labels
// (the math channel) lists them in this form and stores it in its files.
#include <cstddef>
#include <cstdint>

namespace vqplugin {

constexpr int kLabelRecordChannels = 88;
constexpr uint8_t kLabelChannelEnd = 0xFF;
// The most records the host's label table can give (one per row).
constexpr int kMaxLabelRecords = 256;

enum LabelRecordKind : int32_t { kLabelSingle = 0, kLabelBus = 1 };

struct LabelRecord {
    uint32_t size; // 128 once the record is complete
    char name[32];
    int32_t kind;
    // Capture channels 0..127, the first listed first, ended by kLabelChannelEnd.
    uint8_t channels[kLabelRecordChannels];
};
static_assert(sizeof(LabelRecord) == 128, "LabelRecord size");
static_assert(offsetof(LabelRecord, name) == 4, "offset");
static_assert(offsetof(LabelRecord, kind) == 36, "offset");
static_assert(offsetof(LabelRecord, channels) == 40, "offset");

// The records of the label table the host last sent (SetMsgInfo type 8),
// into out[0 .. capacity - 1]: a single channel gives a record of kind 0, a
// bus a record of kind 1 listing its channels in row order. Rows flagged
// for leaving out (flags bit 1) are skipped unless includeFlagged. At most
// 256 rows are read; a bus longer than the list keeps its first 87 channels
// and the end mark, a channel outside 0..127 is not listed, and a bus the
// table leaves open ends where the next label begins. Returns the number of
// records (0 without a table).
int32_t buildLabelRecords(LabelRecord* out, int capacity, bool includeFlagged);

// The channels a record lists, up to its end mark (0xFE also ends a bus).
int labelChannelCount(const LabelRecord& record);

} // namespace vqplugin
