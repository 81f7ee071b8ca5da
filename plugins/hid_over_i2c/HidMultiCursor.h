#pragma once
// Up to 16 sample cursors walked side by side over the current context (the
// bus pass looks ahead on one line while another walks both). One table per
// library, unlocked: the host never runs two exports of a plug-in at once.
// Failures set the table's last-error word.
#include <cstdint>

namespace hidi2c {

constexpr int kMaxCursors = 16;

enum MultiCursorError : int32_t { kMcNone = 0, kMcNoContext = 1, kMcNoCursor = 2, kMcNoState = 9 };

int32_t multiCursorLastError();
// n cursors on the current context, cursor i bound to [starts[i], ends[i]];
// true when all were bound. Error 1 without a context or for n above 16.
bool multiCursorOpen(int n, const int64_t* starts, const int64_t* ends);
int multiCursorCount();
int64_t multiCursorRangeStart(int i); // -1, error 2, when there is no cursor i
int64_t multiCursorRangeEnd(int i);
// Seeks *position, or cursor i's current position when position is null.
bool multiCursorSeek(int i, const int64_t* position, uint8_t state[16]);
bool multiCursorNext(int i, int64_t* position, uint8_t state[16]);
// Up to `max` next changes of cursor i at once, as that many multiCursorNext
// calls would give them; the count (0 at the end or on an error).
int multiCursorNextBatch(int i, int64_t* positions, uint8_t (*states)[16], int max);
bool multiCursorAddChannel(int i, int channel);
bool multiCursorClearChannels(int i);
void multiCursorClose();

} // namespace hidi2c
