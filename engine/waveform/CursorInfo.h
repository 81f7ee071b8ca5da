#pragma once
// The cursor record of a waveform view: 26 cursors A..Z, T (19) the trigger
// cursor. Stored whole in capture files and copied whole by receivers.
#include <QtGlobal>
#include <cstddef>

constexpr int kCursorCount = 26;
constexpr int kTriggerCursor = 19;

struct CURSOR_INFO {
    quint8 fShown[kCursorCount];
    quint8 padding[6]; // zero
    qint64 i64Pos[kCursorCount];
};
typedef CURSOR_INFO* LPCURSOR_INFO;

static_assert(sizeof(CURSOR_INFO) == 240, "CURSOR_INFO size");
static_assert(offsetof(CURSOR_INFO, fShown) == 0, "offset");
static_assert(offsetof(CURSOR_INFO, padding) == 26, "offset");
static_assert(offsetof(CURSOR_INFO, i64Pos) == 32, "offset");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the stored block is the in-memory one");

// Palette entry (LabelColorTable) of each cursor A..Z; it also picks the
// cursor's pair of mouse pointers.
constexpr int CURSOR_COLOR[kCursorCount] = {5,  4,  13, 7, 6,  12, 14, 0,  1,  3, 8, 9, 10,
                                            11, 15, 5,  4, 13, 7,  2,  12, 14, 0, 1, 3, 8};
