#pragma once
// The customised report's builder: runs the decoders of the chosen decode
// labels once more, reads their report texts line by line and merges them
// with the values of the chosen channel and bus labels, walked from change to
// change, into one report text ordered by clock. Qt Core only.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/CustRptColumn.h"
#include "engine/la/decode/CustRptView.h"

#include <QByteArray>
#include <QList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>
#include <vector>

struct CHINFO;
class LaDecodeReport;
class cTempFileBuffer;

// A report colour: 0xFFRRGGBB, 0 when the text gave none (the engine has no
// QColor).
using ReportColour = quint32;
constexpr ReportColour reportColour(quint32 rgb) {
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}

// The colours that open every customised report's palette (0xRRGGBB); 15
// (black) and 7 (white) are the default text and background ("F7").
extern const quint32 customReportPalette[18];

// Walks a sample store from one change of the chosen labels' channels to the
// next.
class cLabelChangeWalker {
public:
    void init(const cSampleStore* store, const CHINFO* labels, int labelCount,
              const QVector<int>& labelIndexes, quint64 divisor, LabelValueFormatter formatter);
    bool next();
    bool atEnd() const { return index >= sampleCount; }
    qint64 currentTime() const;
    int indexOfLabel(const QString& name) const { return labelNames.indexOf(name); }
    QString valueText(int i);
    QString lastValueText(int i) const { return i >= 0 && i < valueTexts.size() ? valueTexts[i] : QString(); }
    quint64 currentIndex() const { return index; }

private:
    const unsigned char* record(quint64 i) const;

    const cSampleStore* store = nullptr;
    const CHINFO* labels = nullptr;
    int labelCount = 0;
    QVector<int> labelIndexes;
    quint64 index = 0;
    quint64 sampleCount = 0;
    quint64 divisor = 1;
    QStringList labelNames;
    BitValue mask, current, previous;
    std::vector<int> maskBytes; // bytes of the record the mask touches
    QStringList valueTexts;
    LabelValueFormatter formatter = nullptr;
    // The run of records the last read came from.
    mutable const unsigned char* runBase = nullptr;
    mutable quint64 runFirst = 0, runCount = 0;
};

// One decoder's report text, read one line at a time. The text is not owned
// and never read past its size or its NUL.
class cReportTextReader {
public:
    void open(const char* text, qint64 size);
    bool hasText() const { return text != nullptr; }
    // The current line is empty (the text has ended).
    bool exhausted() const;
    // The clock of the current line; parsed on first use.
    qint64 time();
    void advance();
    // Colours of a cell of a line ("||" explicit pairs or "|@" indexes into
    // the header's colours); false when the line gives none.
    bool cellColours(const char* line, int column, ReportColour* textColour, ReportColour* background) const;
    bool cellColours(int column, ReportColour* textColour, ReportColour* background) const {
        return cellColours(text + position, column, textColour, background);
    }
    // Field column of the current line, unescaped (UTF-8 bytes); empty for 0.
    QByteArray cellText(int column) const;

    QStringList columnNames;
    ReportColour colours[32] = {};

private:
    const char* lineFields(const char** lineEnd) const;

    const char* text = nullptr;
    const char* end = nullptr;
    qint64 position = 0;
    qint64 rowTime = -1;
};

// The build without its thread: plan, palette, header and rows. The worker
// runs it with live decoders; tests with report texts of their own.
class cCustRptBuilder {
public:
    using Sink = std::function<void(const char*, int)>;

    explicit cCustRptBuilder(const QList<CustRptColumn>& columns) : columns(columns) {}

    // Steps of a build, in order.
    void planColumns(const CHINFO* labels, int labelCount);
    // Decode label k's report text (null: none) and its width table (null:
    // none; entries up to the first 0).
    void setReport(int k, const char* text, qint64 size, const quint32* widthTable);
    void initWalker(const cSampleStore* store, const CHINFO* labels, int labelCount, quint64 divisor,
                    LabelValueFormatter formatter);
    void planFields();
    void buildPalette();
    void writeHeader(const Sink& sink) const;
    void mergeRows(const Sink& sink);
    QList<int> defaultWidths() const;

    // Label rows of the decode labels named by the columns, in first use.
    const QVector<int>& decodeLabelRows() const { return decodeLabels; }
    const QVector<ReportColour>& palette() const { return m_palette; }
    void setLastTime(qint64 t) { lastTime = t; }
    void setStopFlag(const std::atomic<bool>* f) { stop = f; }
    bool stopped() const { return stop && stop->load(); }

    QVector<int> source, field;

private:
    int paletteIndex(ReportColour c) const;

    const QList<CustRptColumn> columns;
    QVector<int> decodeLabels, valueLabels;
    std::vector<cReportTextReader> readers;
    std::vector<QList<int>> widthTables; // empty: none
    cLabelChangeWalker walker;
    QVector<ReportColour> m_palette;
    qint64 lastTime = 0;
    const std::atomic<bool>* stop = nullptr;
};

class LaCustRptThread : public QThread {
    Q_OBJECT
public:
    LaCustRptThread(const QList<CustRptColumn>& columns, cTempFileBuffer* textBuffer, CustRptView* view,
                    QList<int>* defaultWidths, std::atomic<int>* progress);

    // What a finished run leaves for the model (read after sig_CustReportReady).
    struct Result {
        const char* text = nullptr; // the mapped text buffer; null: nothing to show
        quint64 psPerSample = 1;
        qint64 triggerTime = 0;
    };
    Result result() const { return m_result; }
    bool stopRequested() const { return m_stop.load(); }

signals:
    void sig_CustReportReady();
    // A decoder's failure (a throwing plug-in), sent from the worker.
    void sig_Exception(QString strException);

public slots:
    void onForceStop() { m_stop = true; }

protected:
    void run() override;

private:
    const QList<CustRptColumn> columns;
    cTempFileBuffer* textBuffer;
    CustRptView* view;
    QList<int>* defaultWidths;
    std::atomic<int>* progress;
    std::atomic<bool> m_stop{false};
    Result m_result;
};
