#pragma once
// The edges of one watched line from the cursor's start, in batches: what the
// infrared decoders walk, and the one-wire decoders (SDQ, RT_SWI) with their
// own progress. Header-only so that the decoder's step inlines into
// the loop.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdint>
#include <memory>
#include <new>

namespace vqplugin {

// f(level after the edge, edge) for each edge; false when the host aborted.
// The progress word is what `progress` makes of the per-mille share.
template <class F, class P>
__attribute__((always_inline)) inline bool walkLineEdges(paSampleCursor& cursor, int channel, P&& progress,
                                                         F&& f) {
    DecodeDataSetting* c = cursor.context();
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    uint8_t state[16];
    if (!cursor.seek(start, state))
        return true;
    const int byteIndex = channel >> 3, mask = 1 << (channel & 7);
    int64_t positions[256];
    uint8_t states[256][16];
    for (;;) {
        if (abortRequested(c))
            return false;
        const int n = cursor.nextChanges(positions, states, 256);
        if (n <= 0)
            return true;
        setProgressWord(c, progress(end > start ? (positions[0] - start) * 1000 / (end - start) : 0));
        for (int i = 0; i < n; ++i)
            f((states[i][byteIndex] & mask) != 0, positions[i]);
    }
}

// A cursor over [start, end] watching `channel` alone; null without the
// memory for one.
inline std::unique_ptr<paSampleCursor> lineCursor(DecodeDataSetting* context, int64_t start, int64_t end,
                                                  int channel) {
    std::unique_ptr<paSampleCursor> cursor(new (std::nothrow) paSampleCursor);
    if (cursor) {
        cursor->setRange(context, start, end);
        cursor->clearChannels();
        cursor->addChannel(channel);
    }
    return cursor;
}

// The passes of an infrared decoder (RC-5, RC-6) over `channel` in [start,
// end]: by the envelope (method 1), or by the carrier (method 2) at one
// polarity and, where that pass `found` no frame, at the other. A pass that
// ran to its end with items left open closes with `errorCode` at the range's
// end (the envelope's own pass says so by its answer).
template <class Envelope, class Carrier, class Found>
void runInfraredPasses(paBuildReport& d, DecodeDataSetting* context, int channel, int64_t start, int64_t end,
                       int method, uint32_t errorCode, Envelope envelope, Carrier carrier, Found found) {
    const std::unique_ptr<paSampleCursor> cursor = lineCursor(context, start, end, channel);
    if (!cursor)
        return;
    if (method == 1) {
        if (envelope(*cursor))
            d.codes.append(errorCode);
    } else {
        bool done = carrier(*cursor, false, 1);
        if (done && !found()) {
            d.resetArrays();
            done = carrier(*cursor, true, 2);
            if (done && d.codes.count() == 0)
                d.resetArrays();
        }
        if (done && d.codes.count() > 0) {
            if (d.positions.count() <= d.codes.count())
                d.positions.append(end);
            d.codes.append(errorCode);
        }
    }
}

// f(level after the change, position) for each change of the watched line
// from where the cursor was sought, in batches; `progress` (over the decode
// range) is asked once a batch, at its first change or, with `atBatchEnd`, its
// last. False when it says stop.
template <class F>
__attribute__((always_inline)) inline bool walkLineChanges(paSampleCursor& cursor, int channel,
                                                           paProgress& progress, bool atBatchEnd, F&& f) {
    const int byteIndex = channel >> 3;
    const uint8_t mask = uint8_t(1u << (channel & 7));
    int64_t positions[256];
    uint8_t states[256][16];
    for (int n; (n = cursor.nextChanges(positions, states, 256)) > 0;) {
        if (!progress.update(positions[atBatchEnd ? n - 1 : 0]))
            return false;
        for (int i = 0; i < n; ++i)
            f((states[i][byteIndex] & mask) != 0, positions[i]);
    }
    return true;
}

} // namespace vqplugin
