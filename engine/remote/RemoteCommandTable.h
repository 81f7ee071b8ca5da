#pragma once
// The remote command table: every command's keyword path, its preconditions
// and the command id the interpreter receives. Flat, depth-first: a group row
// (function index 1) is followed by its children one level deeper.
#include <QtGlobal>

struct RemoteCommandEntry {
    qint32 level;
    const char* keyword;
    const char* shortKeyword; // may be null
    quint32 matchFlags;
    quint32 preconditions;
    quint32 functionIndex;
};

// matchFlags
constexpr quint32 MATCH_REGEX = 0x40000000;
constexpr quint32 MATCH_HIDDEN = 0x20000000;

// preconditions
constexpr quint32 PRE_NEED_WINDOW = 0x1;
constexpr quint32 PRE_PAGE_LIMIT = 0x2;
constexpr quint32 PRE_NOT_BUSY = 0x4;
constexpr quint32 PRE_LA_WINDOW = 0x8;
constexpr quint32 PRE_DECODE_VIEW = 0x10;
constexpr quint32 PRE_VIEW_4 = 0x20;
constexpr quint32 PRE_TRANSITION_VIEW = 0x80;
constexpr quint32 PRE_MEASUREMENT_VIEW = 0x100;
constexpr quint32 PRE_PA_WINDOW = 0x1000;

// The function index of a group row.
constexpr quint32 kRemoteGroupIndex = 1;

// The program's table of 105 rows; static, never freed.
const RemoteCommandEntry* remoteCommandTable();
int remoteCommandTableSize();
