#pragma once
// The text export of a PA report or result list: ".CSV" quoted for
// spreadsheets or ".TXT" as is, "," between fields, "\r\n" after each line.
// The writer reads cells through a source, so it runs without widgets.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// The list being written.
class PAExportSource {
public:
    virtual ~PAExportSource() = default;
    virtual int rowCount() const = 0;
    virtual QString title(int column) const = 0;
    // False when the row has no cell at that column (the rest of the line is left out).
    virtual bool cellText(int row, int column, QString* out) const = 0;
    // True when cellText may be called from several threads at once.
    virtual bool concurrentReads() const { return false; }
};

// Doubles every double quote in place; true when the text holds a comma.
bool csvQuote(QString& text);
// The character data of a text with markup; the text itself when it holds none.
QString plainTextOf(const QString& text);

class PAReportWriter {
public:
    enum Result { Written, NoRows, Cancelled, DiskFull, WriteError };
    static constexpr qint64 kMinFreeBytes = 10485760; // 10 MiB
    static constexpr int kCheckRows = 1000;

    bool csv = false;
    bool splitTimestamp = false;
    int limitBytes = -1; // characters per cell; -1 none
    // Bytes free where the file goes, asked before every 1000 rows; -1 = no check.
    std::function<qint64()> freeSpace;
    // Set by Cancel; read before each row.
    const volatile bool* abort = nullptr;
    // Rows written so far and the progress 0..10000, before every 1000 rows.
    std::function<void(int rows, int progress)> progress;

    // Header line, then rows [firstRow, firstRow + rows) of columns
    // [firstColumn, firstColumn + columns).
    Result write(QIODevice* out, const PAExportSource& source, int firstRow, int rows, int firstColumn,
                 int columns) const;
    // One field as the file holds it; prior = columns written before it on the line.
    QString field(QString text, int prior, bool first) const;
    // The same field appended as UTF-8 to a line.
    void appendField(QByteArray& out, const QString& cell, int prior, bool first) const;
    int rowsWritten() const { return m_rows; }

private:
    void renderRows(QByteArray& out, const PAExportSource& source, int first, int end, int firstColumn,
                    int columns, int* written) const;
    mutable int m_rows = 0;
};

// The free space check of a file's folder: bytes free on a fixed drive,
// -1 (no check) on other drives, 0 when a fixed drive's state is unknown.
qint64 exportFreeSpace(const QString& fileName);
