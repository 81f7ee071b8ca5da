/*
 * Owns one static table of sample cursors that callers address by index. Opening fills it, each
 * indexed call first looks its cursor up and gives up with an error if there is none, and closing
 * frees it. The error word is cleared only by opening, so after a successful call it can still
 * hold an earlier failure.
 */
#include "plugins/hid_over_i2c/HidMultiCursor.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/paSampleCursor.h"

#include <memory>
#include <new>

namespace hidi2c {

namespace {

struct Table {
    std::unique_ptr<paSampleCursor> cursors[kMaxCursors];
    int count = 0;
    int32_t error = kMcNone;
};

Table& table() {
    static Table t;
    return t;
}

bool fail(int32_t e) {
    table().error = e;
    return false;
}

paSampleCursor* cursorAt(int i) {
    Table& t = table();
    if (i < 0 || i >= t.count || !t.cursors[i]) {
        t.error = kMcNoCursor;
        return nullptr;
    }
    return t.cursors[i].get();
}

} // namespace

int32_t multiCursorLastError() {
    return table().error;
}

bool multiCursorOpen(int n, const int64_t* starts, const int64_t* ends) {
    // Closing comes before the argument checks, so a refused open also drops the cursors of the
    // previous one.
    multiCursorClose();
    Table& t = table();
    t.error = kMcNone;
    DecodeDataSetting* context = vqplugin::currentContext();
    if (!context || n < 0 || n > kMaxCursors || (n > 0 && (!starts || !ends)))
        return fail(kMcNoContext);
    for (int i = 0; i < n; ++i) {
        t.cursors[i].reset(new (std::nothrow) paSampleCursor);
        if (!t.cursors[i]) {
            // The cursors before i are bound and stay reachable until the next close: a failure at
            // i = 2 leaves cursors 0 and 1.
            t.count = i;
            return fail(kMcNoCursor);
        }
        t.cursors[i]->setRange(context, starts[i], ends[i]);
    }
    t.count = n;
    return true;
}

int multiCursorCount() {
    return table().count;
}

int64_t multiCursorRangeStart(int i) {
    paSampleCursor* c = cursorAt(i);
    return c ? c->rangeStart() : -1;
}

int64_t multiCursorRangeEnd(int i) {
    paSampleCursor* c = cursorAt(i);
    return c ? c->rangeEnd() : -1;
}

bool multiCursorSeek(int i, const int64_t* position, uint8_t state[16]) {
    paSampleCursor* c = cursorAt(i);
    if (!c)
        return false;
    if (!state)
        return fail(kMcNoState);
    return c->seek(position ? *position : c->current(), state);
}

bool multiCursorNext(int i, int64_t* position, uint8_t state[16]) {
    paSampleCursor* c = cursorAt(i);
    if (!c)
        return false;
    if (!state)
        return fail(kMcNoState);
    // The position is written even when the step fails, so the caller must go by the result.
    int64_t p = 0;
    const bool ok = c->nextChange(&p, state);
    if (position)
        *position = p;
    return ok;
}

int multiCursorNextBatch(int i, int64_t* positions, uint8_t (*states)[16], int max) {
    paSampleCursor* c = cursorAt(i);
    if (!c)
        return 0;
    if (!positions || !states) {
        fail(kMcNoState);
        return 0;
    }
    return c->nextChanges(positions, states, max);
}

bool multiCursorAddChannel(int i, int channel) {
    paSampleCursor* c = cursorAt(i);
    if (!c)
        return false;
    c->addChannel(channel);
    return true;
}

bool multiCursorClearChannels(int i) {
    paSampleCursor* c = cursorAt(i);
    if (!c)
        return false;
    c->clearChannels();
    return true;
}

void multiCursorClose() {
    Table& t = table();
    // Goes over every slot, not just the counted ones. The error word is left, so it can still be
    // read after closing.
    for (auto& c : t.cursors)
        c.reset();
    t.count = 0;
}

} // namespace hidi2c
