#pragma once
// The measurement report's block of an LA capture file: 200 rows of 136 bytes
// and a description per row. The report and the window's body both read and
// write it through here. Qt Core only.
//
// Every count read is checked before anything is allocated; of more rows or
// descriptions than the report holds the first ones are kept and the rest
// read over.
#include <QByteArray>
#include <QString>
#include <QStringList>

class vQDataStream;

// What the body items of a capture file, this block among them, say when a
// read fails: texts in their one translation context, and the failure itself
// (why, when given, gets the reason; the result is false).
namespace labody {
QString text(const char* source);
bool fail(QString* why, const QString& reason);
} // namespace labody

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
    // The rows, and the descriptions after a block of kTag. On false nothing
    // changed and why says what was wrong.
    bool read(vQDataStream& s, QString* why);
    // The two halves of read: the tag and its rows (valid bytes cleared), and
    // the description list (its count becomes the row count).
    bool readRows(vQDataStream& s, QString* why);
    bool readDescriptions(vQDataStream& s, QString* why);
};
