#pragma once
// The three settings blocks an LA body carries after the capture settings:
// the cursor measurement's pairs, the measurement report's rows and the
// customised report's columns. The window keeps them as a file brought them
// (a new window: their defaults) and writes them back, so a saved file keeps
// them whole. Qt Core only.
//
// Every count read is checked before anything is allocated; a count larger
// than the rows a block fills keeps the first ones and skips the rest.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class vQDataStream;

// Cursor measurement: the view and ten cursor pairs (cursor indexes 0..25).
struct LaCursorMeasBlock {
    static constexpr int kPairs = 10;
    static constexpr int kCursors = 26;

    qint32 view = 1; // 0 frequency, 1 time difference, 2 sample count
    qint32 pairs[kPairs][2];

    LaCursorMeasBlock(); // every row's default pair
    void write(vQDataStream& s) const;
    // Reads a block over this one: the view and the pairs it stores; rows
    // beyond them keep theirs. False, with why, on a corrupt block.
    bool read(vQDataStream& s, QString* why);
};

// Measurement report: 200 rows of 136 bytes and a description per row.
struct LaMeasReportBlock {
    static constexpr qint32 kTag = 0x230620;     // written; descriptions follow the rows
    static constexpr qint32 kTagRows = 0x220629; // 136-byte rows, no descriptions
    static constexpr qint32 kTagOld = 0x160419;  // 88-byte rows
    static constexpr int kRows = 200;
    static constexpr int kRowSize = 136;
    static constexpr int kOldRowSize = 88;
    static constexpr int kSettingsSize = 84; // the part of a row a change makes stale
    static constexpr int kValidAt = 128;
    static constexpr int kMaxDescriptionBytes = 1 << 20;

    qint32 tag = kTag; // of the last block read
    int rowCount = kRows;
    QByteArray rows;          // kRows x kRowSize bytes; zero in a new report
    QStringList descriptions; // kRows entries; " " in a new report

    LaMeasReportBlock();
    void write(vQDataStream& s) const;
    // The rows, and the descriptions after a block of kTag.
    bool read(vQDataStream& s, QString* why);
};

// Customised report: the selected 96-byte column records and the widths the
// user gave the report's columns.
struct LaCustomReportBlock {
    static constexpr int kColumnSize = 96;
    static constexpr qint64 kWidthsSince = 20181225; // body date-version
    static constexpr int kMaxColumns = 65536;
    static constexpr int kMaxRecordSize = 4096;
    static constexpr int kMaxWidths = 65536;

    QVector<QByteArray> columns; // kColumnSize bytes each, in report order
    QList<qint32> savedWidths;

    void write(vQDataStream& s) const;
    // dateVersion: the body's; older bodies store no widths.
    bool read(vQDataStream& s, qint64 dateVersion, QString* why);
};

// Items 5 to 7 of the LA body.
struct LaBodyItems {
    LaCursorMeasBlock cursorMeas;
    LaMeasReportBlock measReport;
    LaCustomReportBlock customReport;

    void write(vQDataStream& s) const;
    // Reads the items a body of this date-version holds: the cursor
    // measurement always, the measurement report after 20160418, the
    // customised report after 20180408. A body that ends before an item
    // (a converted capture's ends after the cursor measurement) leaves the
    // item and those after it as they are.
    bool read(vQDataStream& s, qint64 dateVersion, QString* why);
};
