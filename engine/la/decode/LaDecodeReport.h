#pragma once
// The table model of a decode report. It shows the report text a plug-in
// wrote without copying it: it keeps a pointer to the start of each row and
// parses a cell only when asked, so reports of millions of rows open at once.
// The text belongs to the caller and must outlive the model's content (reset
// before the text goes).
#include "engine/la/decode/FileSaveStatusRecord.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QStringList>

#include <vector>

class ReportFile;

class cPASaveCSVDat;

class LaDecodeReport : public QAbstractTableModel, public FileSaveStatusRecord {
    Q_OBJECT
public:
    enum { RawTimeRole = 257, TimePsRole = 258 };

    explicit LaDecodeReport(QObject* parent = nullptr);

    // Replaces the content by a NUL-ended report text. hasColourHeader: the
    // plug-in's report-colour flag; mappedFile: the text came from a file
    // (both variants leave the text as it is).
    void setData(const char* text, bool hasColourHeader, quint64 psPerSample, qint64 triggerTime,
                 bool mappedFile);
    void reset();
    // Rereads the time column format (environment setting 16); a null start or
    // a rate of 0 keeps the value held.
    void updateTimeFormat(const quint64* startMs, quint64 sampleRate);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row at or before a time in ps (binary search over the row times).
    int rowForTime(quint64 timePs) const;
    void exportRange(const cPASaveCSVDat& settings, int* firstRow, int* lastRow) const;
    // Both leave an existing file untouched when they fail; progress grows
    // toward 1 as rows are written (read by the GUI without a lock).
    bool saveText(const QString& fileName, const cPASaveCSVDat& settings, double* progress);
    bool saveCsv(const QString& fileName, const cPASaveCSVDat& settings, double* progress);

    // "hh:mm:ss.zzz.uuu.nnn" of start + t, and " (Mon-dd-yyyy)" when first is
    // set or the date differs from that of start + previous.
    static void formatAbsoluteTime(const QDateTime& start, quint64 timePs, quint64 previousPs, bool first,
                                   QString* dateText, QString* timeText);

    const QStringList& columnNames() const { return m_columnNames; }
    const QString& headerText() const { return m_headerText; }
    bool isAbsoluteTime() const { return m_absoluteTime; }
    bool isSampleNumbers() const { return m_sampleNumbers; }
    // 0xRRGGBB.
    quint32 colour(int i) const { return m_colours[i]; }

    // The parsing rules of report texts, shared with the customised report's
    // reader so that both read the same cells and colours.
    // Base-32 digit of a row's colour codes (0-9, A-V, a-v); -1 otherwise.
    static int colourCodeDigit(char c);
    // Six hex digits blue, green, red as 0xRRGGBB; false when not hex.
    static bool readColourText(const char* p, quint32* rgb);
    // One field of a row from s, [begin, end) without its quotes; where the
    // next field starts, or null when this was the last one.
    static const char* nextLineField(const char* s, const char* lineEnd, const char** begin,
                                     const char** end);
    // A cell's bytes unescaped: a cell of just two backslashes is one, a
    // single backslash goes, a pair becomes one.
    static QByteArray unescapeCellBytes(const QByteArray& raw);

private:
    struct Line;
    bool lineAt(int row, Line* line) const;
    qint64 rawTime(int row) const;
    QString timeText(int row, const Line& line) const;
    QString exportTimeText(int row, const Line& line, quint64 options) const;
    void columnRange(const cPASaveCSVDat& settings, int* first, int* end) const;
    // What both saves do first: check there is something to save, open the
    // file and take the row and column ranges; false with lastSaveError set.
    bool openSave(ReportFile& file, const cPASaveCSVDat& settings, int* firstRow, int* lastRow, int* firstCol,
                  int* endCol);
    // The header line of the chosen columns, ended by eol; empty when the
    // settings leave the header out.
    QByteArray headerLine(const cPASaveCSVDat& settings, int firstCol, int endCol, const char* eol,
                          bool trailingSeparator) const;
    void parse(const char* text, bool hasColourHeader);

    quint32 m_colours[32];
    const char* m_text = nullptr;
    std::vector<const char*> m_rows;
    QStringList m_columnNames;
    QString m_headerText;
    qint32 m_rowCount = 0;
    qint32 m_columnCount = 0;
    quint64 m_psPerSample = 1000;
    qint64 m_triggerTime = 0;
    quint8 m_absoluteTime = 0;
    quint8 m_sampleNumbers = 0;
    QDateTime m_captureStart;
    quint64 m_sampleRate = 200000000;
};
