#include "plugins/smi/VkSMI.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

namespace smi {

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    const uint32_t word = uint32_t(context->settingWords[kWordRange]);
    uint32_t from = word & 0xF, to = (word >> 4) & 0xF;
    // A selector past the markers picks the buffer's own end.
    if (from >= VQ_POS_COUNT)
        from = 0;
    if (to >= VQ_POS_COUNT)
        to = 0;
    int64_t s = from ? int64_t(context->PositionTable[from]) : 0;
    int64_t e = to ? int64_t(context->PositionTable[to]) : int64_t(context->PositionTable[0]) - 1;
    if (e < s) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    *start = s;
    *end = e;
}

} // namespace smi

namespace {

enum State { Idle, Select, ReadWrite, Address, Data };

bool usableChannel(int channel) {
    return channel >= 0 && channel < 128;
}

} // namespace

void VkSMI::decode(DecodeDataSetting* context) {
    m_last = 0;
    clockChannel = context->roleChannels[0];
    dataChannel = context->roleChannels[1];
    smi::decodeRange(context, &rangeStart, &rangeEnd);

    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    put(0, smi::kIdle);
    // A stored channel outside the sample state reads nothing.
    if (!usableChannel(clockChannel) || !usableChannel(dataChannel)) {
        idleUnlessLast(cursor.endPosition());
        return;
    }
    cursor.clearChannels();
    cursor.addChannel(clockChannel);
    cursor.addChannel(dataChannel);
    const int cb = clockChannel >> 3, db = dataChannel >> 3;
    const uint8_t cm = uint8_t(1u << (clockChannel & 7)), dm = uint8_t(1u << (dataChannel & 7));

    uint8_t first[16] = {};
    cursor.seek(cursor.rangeStart(), first);
    int clock = (first[cb] & cm) != 0;

    State state = Idle;
    // Idle starts as if an event stood at the range start, so that an
    // attention pulse that is the capture's first change opens its transaction.
    int step = 1;
    int64_t mark = cursor.rangeStart();
    bool note = false;
    bool reading = false;
    int countdown = 0;
    int bits = 0;
    uint32_t acc = 0;
    int64_t bytePosition = 0;

    paProgress progress(context, cursor.rangeStart(), cursor.endPosition(), 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int n;
    bool aborted = false;
    while (!aborted && (n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        for (int k = 0; k < n; ++k) {
            const int64_t p = positions[k];
            const int c = (states[k][cb] & cm) != 0;
            const uint32_t d = (states[k][db] & dm) != 0;
            const bool edge = c != clock;
            clock = c;
            switch (state) {
            case Idle:
                if (edge) {
                    // Clock activity outside a transaction: one idle marker.
                    idleUnlessLast(mark);
                    mark = p;
                    step = 1;
                } else if (step == 2) {
                    put(mark, smi::kAttention);
                    state = Select;
                    step = 0;
                } else if (d) {
                    step = 2;
                } else {
                    mark = p;
                }
                break;
            case Select:
                if (edge) {
                    put(p, d ? smi::kDeselect : smi::kSelect);
                    state = ReadWrite;
                }
                break;
            case ReadWrite:
                if (edge) {
                    reading = d == 0;
                    put(p, reading ? smi::kRead : smi::kWrite);
                    // A read's first transition after the address is the turnaround.
                    countdown = reading ? 1 : 0;
                    state = Address;
                    bits = 0;
                    acc = 0;
                }
                break;
            case Address:
                if (edge) {
                    if (bits == 0)
                        bytePosition = p;
                    acc = acc << 1 | d;
                    if (++bits == 8) {
                        put(bytePosition, smi::kAddress | (acc & 0xFF));
                        state = Data;
                        bits = 0;
                        // The last address bit's transition opens the end-pulse
                        // watch, so that an end pulse right after the address
                        // is seen and placed at that transition.
                        step = 1;
                        mark = p;
                        note = d != 0;
                    }
                }
                break;
            case Data: {
                bool ended = false;
                if (edge || step == 0) {
                    step = 1;
                    mark = p;
                    note = d != 0;
                } else if (step == 1) {
                    if (d)
                        step = 2;
                    else if (note)
                        note = false;
                    else
                        step = 0;
                } else {
                    ended = true;
                }
                if (edge) {
                    if (countdown == 0)
                        bits = 0;
                    if (bits == 0) {
                        acc = 0;
                        bytePosition = p;
                    }
                    acc = acc << 1 | d;
                    ++bits;
                    if (countdown >= 0)
                        --countdown;
                    if (bits == 8) {
                        put(bytePosition, smi::kData | (acc & 0xFF));
                        bits = 0;
                    }
                } else if (ended) {
                    // The level at the pulse's end is no bit: the bits before it
                    // stand right-aligned (never completing a byte with it).
                    if (bits >= 2)
                        put(bytePosition, smi::kData | (acc & 0xFF));
                    bits = 0;
                    put(mark, smi::kAttentionDeselect);
                    if (reading) {
                        // A new transaction may follow without a new attention.
                        state = Select;
                    } else {
                        state = Idle;
                        idleUnlessLast(p);
                        mark = p;
                        step = 1;
                    }
                }
                break;
            }
            }
        }
        if (!progress.update(positions[n - 1]))
            aborted = true;
    }
    idleUnlessLast(cursor.endPosition());
    if (!aborted)
        setProgressWord(context, VQ_PROGRESS_MAX);
}

void VkSMI::updateColumnWidths(DecodeDataSetting*) {
    smi::setColumnWidths();
}
