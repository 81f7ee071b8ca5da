#pragma once
// The data blocks of a PA window's capture-file body that hold the bulk of a
// capture: the column block, the records block and the statistics block. Qt
// Core only (tested headless, used by the benchmark and the fuzz target).
//
// Readers parse into objects of their own and never touch a window; every
// count and length from the file is checked against the bounds below before
// anything is allocated or read.
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class vQDataStream;

namespace pabody {

// Versions and tags (int32 in the stream).
constexpr qint32 kVersion = 101;
constexpr qint32 kVersionOld = 100;
constexpr qint32 kVersionOldest = 12337;
constexpr qint32 kTagColumns = 100;
constexpr qint32 kTagRecords = 101;
constexpr qint32 kTagStatistics = 102;
constexpr qint32 kTagLA = 103;
constexpr qint32 kTagLayout = 104;
constexpr qint32 kTagState = 105;
constexpr qint32 kTagCursorMeas = 106;
constexpr qint32 kTagChart = 107;
constexpr qint32 kTagBookmarkRows = 108;
constexpr qint32 kTagEnd = 1000;

constexpr quint32 kColumnMagic = 0x99331249;
constexpr quint32 kColumnMagicOld = 0x99331246;
constexpr quint32 kColumnMagicOldest = 0x99331234;
constexpr quint32 kRecordsMagic = 0x99331248;
constexpr quint32 kRecordsMagicOld = 0x99331238;
constexpr quint32 kRecordsMagicOldest = 0x99331235;
constexpr quint32 kStatMagic = 0x99331247;
constexpr quint32 kStatMagicOld = 0x99331236;
constexpr quint32 kLayoutMagic = 0x99331252;
constexpr quint32 kLayoutMagic45 = 0x99331245;
constexpr quint32 kLayoutMagic40 = 0x99331240;
constexpr quint32 kLayoutMagic37 = 0x99331237;
constexpr quint32 kStateMagic = 0x99331246;
constexpr quint32 kCursorMeasMagic = 0x99331241;
constexpr quint32 kChartMagic = 0x99331242;
constexpr quint32 kBookmarkRowsMagic = 0x99331250;
constexpr quint32 kViewStateMagic = 0x66331200;

// Bounds on what a file may state.
constexpr int kMaxColumns = 21; // per layout
// A byte-array cell. Long I2C transfers fill cells far above 65,536 bytes,
// which a reader must take back.
constexpr int kMaxCellBytes = 1 << 24;
constexpr int kMaxTextBytes = 65536;              // text field of a cell or column name
constexpr qint64 kMaxRecords = 0x7fffffff;        // per table (rows are int)
constexpr int kMaxStatItems = 65536;              // items of one statistics list
constexpr int kMaxStatDepth = 16;                 // nesting of statistics lists
constexpr qint64 kMaxStatRows = 64 * 1024 * 1024; // row numbers of one statistics block
constexpr int kStatRecordSize = 92;

// One column layout as the column block stores it.
struct ColumnLayout {
    QStringList names;
    QList<int> formats; // format code per column, time column first
};

struct ColumnBlock {
    quint32 magic = 0;
    bool singleLayout = true;
    // Layouts the block holds: 0 when it was absent or of an unknown magic,
    // 1 for the oldest magic, else 2. A layout may be empty (count 0): the
    // records of its table were written without cells.
    int layoutCount = 0;
    ColumnLayout layout[2];
    // Per layout: cell i (column i + 1) was stored as text in an older
    // block and reads back as a number.
    QVector<bool> textStored[2];
};

void writeColumnBlock(vQDataStream& s, bool singleLayout, const ColumnLayout& table0,
                      const ColumnLayout* table1);
// Reads after the tag. False (with why) on a corrupt block; a block with an
// unknown magic reads as absent (out->magic 0) without failure.
// mainLayout: the current protocol's main layout, for the text-stored marks.
bool readColumnBlock(vQDataStream& s, const ColumnLayout* mainLayout, const QVector<int>& mainValueTypes,
                     ColumnBlock* out, QString* why);

// One table of the records block when writing.
struct RecordsTableOut {
    const PARecordList* list = nullptr;
    QList<int> formats; // the table's column formats, time column first
    int report = -1;    // >= 0: only records of this report (two reports in one list)
    qint64 first = 0;   // list rows first..last
    qint64 last = -1;
    qint32 currentRow = 0;
};
// Progress: adds up to 5,000 to *progress, spread over the records.
bool writeRecordsBlock(vQDataStream& s, const RecordsTableOut* tables, int tableCount, int* progress,
                       const bool* stop, QString* why);

struct RecordsTableIn {
    bool present = false; // the block had this table
    std::unique_ptr<PARecordList> list;
    qint32 currentRow = 0;
    QVector<int> marked; // indexes (within the table) of records with kind bit 7
};
struct RecordsBlock {
    bool present = false;
    int tableCount = 0;
    RecordsTableIn table[2];
};
// formats[t]: the column formats table t reads with; textStored[t] as above.
// valueTypes[t] (optional): the value type of each of table t's columns in
// the current layout, time column first; 16-bit cells of value type 5 get
// their flag byte back in bits 24-31. codeText (optional, with valueTypes):
// the text of a type code, for a cell an older file stored as a code (format
// 10) in a column that is text now; an empty text keeps the number.
bool readRecordsBlock(vQDataStream& s, const QList<int> formats[2], const QVector<bool> textStored[2],
                      int* progress, const bool* stop, RecordsBlock* out, QString* why,
                      const QVector<int>* valueTypes = nullptr,
                      const std::function<QString(int)>& codeText = {});

// Statistics block. rangeStart/rangeEnd: 1-based rows, both -1 for all;
// wholeRows: row count of model 0 (a range over all rows keeps the counts).
void writeStatBlock(vQDataStream& s, const QList<PTC_STAT>* const lists[2], int tableCount, qint64 rangeStart,
                    qint64 rangeEnd, qint64 wholeRows);
struct StatBlock {
    bool present = false;
    int tableCount = 0;
    QList<PTC_STAT> list[2]; // owns the children; call freeStatItemList
    StatBlock() = default;
    StatBlock(const StatBlock&) = delete;
    StatBlock& operator=(const StatBlock&) = delete;
    ~StatBlock();
};
bool readStatBlock(vQDataStream& s, StatBlock* out, QString* why);

// Bookmark-rows block (after its tag): per table the bookmark list and the
// filtered bookmark list, rows as the window holds them.
constexpr int kMaxBookmarkRows = 1 << 22; // rows of one list
struct BookmarkRows {
    bool present = false;
    int tableCount = 0;
    QList<int> rows[2][2]; // [table][0 all, 1 filtered]
};
void writeBookmarkRowsBlock(vQDataStream& s, const BookmarkRows& rows, int tableCount);
// A block with another magic reads as absent without failure.
bool readBookmarkRowsBlock(vQDataStream& s, BookmarkRows* out, QString* why);

// Raw reads that cross the stream's compressed blocks.
bool readRawFully(vQDataStream& s, char* out, int n);
// A text field (uint32 length with the zero, bytes, zero) of at most maxBytes, as Latin-1.
bool readTextField(vQDataStream& s, QString* out, int maxBytes);
void writeTextField(vQDataStream& s, const QString& text);

} // namespace pabody
