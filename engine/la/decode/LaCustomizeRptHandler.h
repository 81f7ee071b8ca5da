#pragma once
// The customised report of one LA window: its column selection, the widths
// the user gave its columns, the report model and text buffer it shows, and
// the builder runs that fill them. GUI thread. Qt Core only; the column
// dialog that edits the selection lives with the widgets.
#include "engine/la/decode/CustRptColumn.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <atomic>

class CustRptView;
class LaCustRptThread;
class LaDecodeReport;
class QAbstractTableModel;
class QTimer;
class cTempFileBuffer;

class LaCustomizeRptHandler : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kReportName = "Customized Report";

    explicit LaCustomizeRptHandler(CustRptView* view, QObject* parent = nullptr);
    ~LaCustomizeRptHandler() override;

    bool hasColumns() const { return !m_columns.isEmpty(); }
    // Starts a build; a build still running is stopped first.
    void startReport(CustRptView* view);
    void forceStop();
    bool isBuilding() const { return !m_thread.isNull(); }
    // What an accepted column dialog does with its selection: the view is
    // cleared, the selection taken (the user's widths kept only when it is
    // the same) and a build started.
    void acceptColumns(const QList<CustRptColumn>& selected, CustRptView* view);
    // Takes the marked records of a fetched list, in the list's order.
    void applyColumns(const QList<CustRptColumn>& fetched);
    void setColumnWidths(const QList<int>& widths) { m_savedWidths = widths; }
    // 0-terminated widths for the report view (owned by the handler).
    int* columnWidthArray();

    // The capture file's block: the 96-byte records and the saved widths.
    QVector<QByteArray> columnRecords() const;
    // withWidths false (an old block): the saved widths stay as they were.
    void loadColumnRecords(const QVector<QByteArray>& records, const QList<qint32>& widths, bool withWidths);

    const QList<CustRptColumn>& columns() const { return m_columns; }
    const QList<int>& defaultWidths() const { return m_defaultWidths; }
    const QList<int>& savedWidths() const { return m_savedWidths; }
    LaDecodeReport* report() const { return m_report; }
    double progress() const { return m_progress.load(); }

signals:
    void sig_ForceStop();
    void sig_UpdateDecodeReport(QString strReportName, QAbstractTableModel* pTable, int* piWidths);
    void sig_UpdateDecodeProgress(double dbProgress, int iFlag);
    void sig_SetToolbarDisable(bool fDisable);
    void sig_Exception(QString strException);

public slots:
    void onCustReportReady();
    void onCustReportProgressTimer();

private:
    void stopRunning();

    CustRptView* m_view;
    QList<CustRptColumn> m_columns;
    QList<int> m_defaultWidths;
    QList<int> m_savedWidths;
    LaDecodeReport* m_report;
    cTempFileBuffer* m_textBuffer;
    int* m_widthArray = nullptr;
    std::atomic<int> m_progress{0};
    bool m_stopRequested = false;
    QTimer* m_progressTimer = nullptr;
    quint64 m_startTime = 0;
    QPointer<LaCustRptThread> m_thread;
    quint32 m_generation = 0;
};
