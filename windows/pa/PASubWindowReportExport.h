#pragma once
// The PA window's text export part: Save to TXT/CSV of the current report or
// of a result list, inside the modal wait dialog, with the report-save
// choices kept between exports. The writer is the report engine's.
#include "engine/reports/cPASaveCSVDat.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class PASubWindow;
class cRecordList;
struct PAListRows;

class PASubWindowReportExport : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowReportExport(PASubWindow* window);

    // The window's report-save choices, kept between exports.
    cPASaveCSVDat reportSettings;
    // Runs the export inside the modal wait dialog; the number of files that
    // failed, -1 when the export did not run.
    int runReportExport(const cPASaveCSVDat& dat);
    // The export body (the wait dialog's worker); the number of files that failed.
    int exportReportFiles(const cPASaveCSVDat& dat);
    // One file; a PAReportWriter::Result.
    int writeReportFile(const cPASaveCSVDat& dat, const QString& name, int firstRow, int rows,
                        int firstColumn, int columns);
    QString showExportProgressText(int rows) const;
    bool hasResultList() const;
    int resultListCount() const;
    int resultListColumnCount() const;
    QString resultListColumnTitle(int column) const;
    QString resultListCellText(int row, int column);
    // The rows of the list being saved, taken from the window's lists once.
    std::shared_ptr<const PAListRows> exportedListRows();
    // Bytes free where an export file goes (-1 = no check); tests replace it.
    std::function<qint64(const QString&)> exportFreeSpaceProbe;

public slots:
    void on_SaveCSV();
    void on_SaveRptList(int iType, cPASaveCSVDat SaveDat);

private:
    cRecordList* exportedList() const;
    int lastExportColumn() const;
    // The rows the table shows (the filter model's accepted rows while it hides).
    int shownRowCount(int table) const;

    PASubWindow* w;
};
