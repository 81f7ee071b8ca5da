#pragma once
// The three settings blocks an LA body carries after the capture settings:
// the cursor measurement's pairs, the measurement report's rows and the
// customised report's columns. The window keeps them as a file brought them
// (a new window: their defaults) and writes them back, so a saved file keeps
// them whole. Qt Core only.
//
// Every count read is checked before anything is allocated; more cursor
// pairs than a block fills keeps the first ones and skips the rest.
#include "engine/la/decode/LaMeasReportBlock.h"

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
    qint32 storedPairs = kPairs; // pairs the last read brought (0..kPairs)

    LaCursorMeasBlock(); // every row's default pair
    void write(vQDataStream& s) const;
    // Reads a block over this one: the view and the pairs it stores; rows
    // beyond them keep theirs. False, with why, on a corrupt block.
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
