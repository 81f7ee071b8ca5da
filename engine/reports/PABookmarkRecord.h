#pragma once
// One bookmark of a protocol-analyzer report: the row it marks, kept in the
// window's bookmark lists and in the body of capture files.
#include <QtGlobal>

#include <cstddef>

class vQDataStream;

// A plain value of fixed layout, copied whole. Only the row counts for
// equality; the other fields ride along through files unchanged.
struct PABookmarkRecord {
    static constexpr qint32 kSize = 48; // the five fields together
    static constexpr int kTextBytes = 32;

    qint32 size = kSize;
    qint32 row = 0;
    qint32 reserved = 0;
    qint32 value = 0;
    char text[kTextBytes] = {};

    // Every field to a known value (size 48, the rest zero), so that a saved
    // record never shows what the memory held before.
    void init();
    // A null text keeps the text the record has; a text longer than the field
    // is cut on a UTF-8 character boundary before its zero.
    void set(int iRow, int iValue, const char* szText);
    // Reading drops the stored text and keeps the record's own. A text length
    // past the data left sets the stream's error, without allocating it; the
    // caller checks the stream.
    void serialize(vQDataStream* stream, bool write);

    bool operator==(const PABookmarkRecord& other) const { return row == other.row; }
};
static_assert(sizeof(PABookmarkRecord) == PABookmarkRecord::kSize, "a bookmark is 48 bytes");
static_assert(offsetof(PABookmarkRecord, value) == 12 && offsetof(PABookmarkRecord, text) == 16,
              "bookmark fields in file order");
