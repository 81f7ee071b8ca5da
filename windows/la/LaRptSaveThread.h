#pragma once
// Saving an LA report (transition, decode or measurement) to one or more
// files: the worker that runs the model's writer off the GUI thread with
// progress reports, and the same plan run on the caller's thread.
#include "engine/reports/cPASaveCSVDat.h"

#include <QThread>
#include <functional>
#include <QVector>

class QAbstractItemModel;

// One file of a report save: its name, and its first and last rows
// (inclusive) when the mode sets them.
struct LaReportFilePart {
    QString fileName;
    bool setRows = false;
    int firstRow = 0;
    int lastRow = 0;
};

// The files a save writes. synchronous: the remote/batch form, where the
// row-range flag alone selects the range and every part gets its rows.
QVector<LaReportFilePart> planReportFiles(const cPASaveCSVDat& settings, int rowCount, bool synchronous);

// Runs the writer of the report kind over every planned file, stopping at
// the first that fails. False when a writer failed or nothing was written
// (a kind without a writer); *status gets the model's save status word.
bool writeReportFiles(int iKind, QAbstractItemModel* model, const cPASaveCSVDat& settings, bool synchronous,
                      double* progress, int* status, const std::function<void()>& fileDone = {});

class LaRptSaveThread : public QThread {
    Q_OBJECT
public:
    LaRptSaveThread(QObject* window, int iKind, QAbstractItemModel* model, const cPASaveCSVDat& settings);

signals:
    void sig_UpdateSaveProgress(double dbProgress, int iFlag);
    // Sent once before run returns: whether every file was written.
    void sig_SaveResult(bool fOk, int iStatus);

public slots:
    void on_UpdateProgress();

protected:
    void run() override;

private:
    QObject* m_pWindow;
    int m_iKind;
    QAbstractItemModel* m_pModel;
    cPASaveCSVDat m_settings;
    // Written by the writer, read by on_UpdateProgress's timer: through
    // SharedProgress only.
    double m_dbProgress = 0;
};
