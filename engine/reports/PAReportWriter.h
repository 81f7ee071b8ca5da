#pragma once
// The text export of a PA report or result list: ".CSV" quoted for
// spreadsheets or ".TXT" as is, "," between fields, "\r\n" after each line.
// The writer reads cells through a source, so it runs without widgets.
#include <QByteArray>
#include <QString>

#include <cstring>
#include <functional>

class QIODevice;
class PAReportWriter;

// A byte buffer filled through a pointer: room(n) before writing n bytes.
// The array is cut to what was written when the buffer goes.
class PAExportBytes {
public:
    explicit PAExportBytes(QByteArray& a) : m_a(a), m_size(a.size()), m_base(a.data()) {}
    ~PAExportBytes() { m_a.resize(m_size); }
    PAExportBytes(const PAExportBytes&) = delete;
    PAExportBytes& operator=(const PAExportBytes&) = delete;

    int size() const { return m_size; }
    char* data() { return m_base; }
    // Where the next n bytes go; advance with setEnd() or grow().
    char* room(int n) {
        if (m_a.size() - m_size < n)
            reserveMore(n);
        return m_base + m_size;
    }
    void setEnd(char* end) { m_size = int(end - m_base); }
    void truncate(int size) { m_size = size; }
    void put(char c) { *room(1) = c, ++m_size; }
    void put(const char* p, int n) {
        std::memcpy(room(n), p, size_t(n));
        m_size += n;
    }

private:
    void reserveMore(int n);
    QByteArray& m_a;
    int m_size;
    char* m_base;
};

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
    // Rows [first, end) appended as the file holds them, each field put down
    // between the writer's beginField() and endField(); returns the rows
    // written, or -1 when the source has no such path and the writer asks
    // cellText for every cell.
    virtual int appendRows(PAExportBytes& out, int first, int end, int firstColumn, int columns,
                           const PAReportWriter& writer) const;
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
    // A field written in place: beginField() returns where it starts, the
    // cell's UTF-8 text follows, and endField() frames it as field() does.
    int beginField(PAExportBytes& out) const {
        const int at = out.size();
        if (csv)
            out.put("=\"", 2);
        return at;
    }
    // plain: the source knows the text holds only ASCII without a comma, a
    // quote, a line break or a "<".
    void endField(PAExportBytes& out, int at, int prior, bool first, bool plain = false) const {
        if (plain && !(splitTimestamp && first) &&
            (limitBytes < 0 || out.size() - at - (csv ? 2 : 0) <= limitBytes)) {
            if (csv)
                out.put('"');
            return;
        }
        endFieldChecked(out, at, prior, first);
    }
    int rowsWritten() const { return m_rows; }

private:
    void endFieldChecked(PAExportBytes& out, int at, int prior, bool first) const;
    void renderRows(QByteArray& out, const PAExportSource& source, int first, int end, int firstColumn,
                    int columns, int* written) const;
    mutable int m_rows = 0;
};
