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
    uint32_t clock = (first[cb] & cm) != 0;

    State state = Idle;
    // Idle's watch for the attention pulse: step 1 has an event at `mark`, 2
    // saw the data rise after it. Idle starts as if an event stood at the
    // range start (and after a write at the end pulse), so that an attention
    // pulse that is the first change opens its transaction.
    uint32_t step = 1;
    int64_t mark = cursor.rangeStart();
    bool reading = false;
    // Bits of the byte being read; -1 before a read's turnaround transition,
    // whose level is no data bit.
    int bits = 0;
    uint32_t acc = 0;
    int64_t bytePosition = 0;

    paProgress progress(context, cursor.rangeStart(), cursor.endPosition(), 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int n;
    bool aborted = false;
    uint8_t levels[kBatch];
    int edgeAt[kBatch + 1];
    // The data phase's watch for its end pulse: the data line flips at every
    // change of its own, so after a clock transition with the data at `note`
    // the pulse is over at the (2 + note)-th change of the data alone (the
    // first being a fall when the data were high); `run` counts them.
    uint32_t note = 0;
    int run = 0;
    while (!aborted && (n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        // Both lines of each change as two bits (clock 0, data 1), and where
        // the clock moved, in a loop of its own.
        int edges = 0;
        for (int k = 0, c = int(clock); k < n; ++k) {
            const uint32_t l = uint32_t((states[k][cb] & cm) != 0) | uint32_t((states[k][db] & dm) != 0) << 1;
            levels[k] = uint8_t(l);
            edgeAt[edges] = k;
            edges += int((l ^ uint32_t(c)) & 1);
            c = int(l & 1);
        }
        edgeAt[edges] = n;
        int e = 0; // the next clock transition at or after k
        for (int k = 0; k < n;) {
            if (state == Data) {
                // The data phase, nearly every change of a capture: from one
                // clock transition to the next, the data changes between them
                // only counted.
                while (edgeAt[e] < k)
                    ++e;
                bool ended = false;
                for (;;) {
                    const int next = edgeAt[e];
                    const int need = 2 + int(note);
                    if (__builtin_expect(run + (next - k) >= need, 0)) {
                        k += need - run - 1; // the change that ends the pulse
                        ended = true;
                        break;
                    }
                    run += next - k;
                    if (next == n) {
                        k = n;
                        break;
                    }
                    const int64_t p = positions[next];
                    const uint32_t d = levels[next] >> 1;
                    mark = p;
                    note = d;
                    run = 0;
                    if (bits == 0)
                        bytePosition = p;
                    acc = acc << 1 | d;
                    if (++bits == 8) {
                        put(bytePosition, smi::kData | (acc & 0xFF));
                        bits = 0;
                    }
                    k = next + 1;
                    ++e;
                }
                if (!ended)
                    break;
                clock = levels[k] & 1;
                // The level at the pulse's end is no bit: the bits before it
                // stand right-aligned, from two on, never completing a byte.
                if (bits >= 2)
                    put(bytePosition, smi::kData | (acc & ((1u << bits) - 1)));
                put(mark, smi::kAttentionDeselect);
                if (reading) {
                    // A new transaction may follow without a new attention.
                    state = Select;
                } else {
                    state = Idle;
                    idleUnlessLast(positions[k]);
                    mark = positions[k];
                    step = 1;
                }
                ++k;
                continue;
            }
            if (state != Idle) {
                // Select, read/write and address take clock transitions only.
                while (edgeAt[e] < k)
                    ++e;
                k = edgeAt[e];
                if (k == n)
                    break;
            }
            const int64_t p = positions[k];
            const uint32_t c = levels[k] & 1, d = levels[k] >> 1;
            const bool edge = c != clock;
            clock = c;
            ++k;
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
                        // A write's data start at the next transition, a read's
                        // after the turnaround.
                        bits = reading ? -1 : 0;
                        // The last address bit's transition opens the end-pulse
                        // watch, so that an end pulse right after the address
                        // is seen and placed at that transition.
                        mark = p;
                        note = d;
                        run = 0;
                    }
                }
                break;
            case Data:
                break;
            }
        }
        clock = levels[n - 1] & 1;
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
