/*
 * Turns the host's channel label table into a flat array of records, one per single channel or
 * bus. buildLabelRecords walks the rows in order, openRecord starts the record at out[count] and
 * addChannel extends it; count moves on only once a record is complete. labelChannelCount reads a
 * list back up to its end mark.
 */
#include "engine/plugins/LabelRecords.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cstring>

namespace vqplugin {

namespace {

constexpr uint32_t kRowLeftOut = 1u << 1;

// size stays 0 here and is set only on completion. The end mark goes in at once because the zeroed
// bytes would otherwise read as channel 0.
void openRecord(LabelRecord* r, const ChannelLabelRow& row, int32_t kind) {
    memset(r, 0, sizeof *r);
    // The host's name field need not hold its NUL.
    char name[sizeof row.name + 1];
    const size_t n = strnlen(row.name, sizeof row.name);
    memcpy(name, row.name, n);
    name[n] = 0;
    copyTextField(r->name, sizeof r->name, name);
    r->kind = kind;
    r->channels[0] = kLabelChannelEnd;
}

// Appends a channel, keeping room for the end mark.
void addChannel(LabelRecord* r, int32_t channel, int* listed) {
    // One slot stays reserved for the mark: with 86 listed, a channel takes index 86 and the mark
    // 87; with 87 listed, a further one is dropped.
    if (channel < 0 || channel > 127 || *listed >= kLabelRecordChannels - 1)
        return;
    r->channels[(*listed)++] = uint8_t(channel);
    r->channels[*listed] = kLabelChannelEnd;
}

} // namespace

int32_t buildLabelRecords(LabelRecord* out, int capacity, bool includeFlagged) {
    uint64_t pointer = 0;
    if (!out || capacity <= 0 || !getMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &pointer) || pointer == 0)
        return 0;
    const ChannelLabelTable* table = reinterpret_cast<const ChannelLabelTable*>(uintptr_t(pointer));
    int count = 0;
    int listed = 0;
    bool open = false; // out[count] is a bus being filled
    const auto close = [&] {
        if (open) {
            out[count++].size = sizeof(LabelRecord);
            open = false;
        }
    };
    for (int i = 0; i < VQ_CHANNEL_LABEL_ROWS; ++i) {
        const ChannelLabelRow& row = table->rows[i];
        if (row.kind == VQ_LABEL_END)
            break;
        if (!includeFlagged && (row.flags & kRowLeftOut))
            continue;
        switch (row.kind) {
        case VQ_LABEL_SINGLE:
            // Closing first moves count past an open bus, so the capacity test sees the slot this
            // row would take.
            close();
            if (count >= capacity)
                return count;
            openRecord(&out[count], row, kLabelSingle);
            listed = 0;
            addChannel(&out[count], row.channel, &listed);
            out[count++].size = sizeof(LabelRecord);
            break;
        case VQ_LABEL_BUS_FIRST:
            close();
            if (count >= capacity)
                return count;
            openRecord(&out[count], row, kLabelBus);
            listed = 0;
            addChannel(&out[count], row.channel, &listed);
            open = true;
            break;
        case VQ_LABEL_BUS_MIDDLE:
            if (open)
                addChannel(&out[count], row.channel, &listed);
            break;
        case VQ_LABEL_BUS_LAST:
            if (open) {
                addChannel(&out[count], row.channel, &listed);
                close();
            }
            break;
        default:
            break; // a kind the table does not define adds nothing
        }
    }
    // A bus still open when the rows end is completed and counted too.
    close();
    return count;
}

int labelChannelCount(const LabelRecord& record) {
    int n = 0;
    // The index bound comes first, so a full list without a mark stops at 88.
    while (n < kLabelRecordChannels && record.channels[n] != kLabelChannelEnd &&
           !(record.kind == kLabelBus && record.channels[n] == 0xFE))
        ++n;
    return n;
}

} // namespace vqplugin
