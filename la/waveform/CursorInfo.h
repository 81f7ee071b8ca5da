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
static_assert(offsetof(CURSOR_INFO, i64Pos) == 32, "offset");
