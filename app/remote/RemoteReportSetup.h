#pragma once
// What the remote report commands read from their parameters, apart from the
// windows: the column list of the customized report that a client prepares
// and selects from, and the report-save options. Each function answers the
// command's status (0 done) and never reads past the texts it is given.
#include "engine/la/decode/CustRptColumn.h"
#include "engine/reports/cPASaveCSVDat.h"

#include <QList>
#include <QString>
#include <QStringList>

struct CURSOR_INFO;

namespace remotecmd {

// ---- the prepared column list of the customized report ----
struct CustomReportFetch {
    QList<CustRptColumn> entries;
    qint32 counter = 0; // the selection order the next selected entry takes
};

// The label names of the list, each once, in the order of their first entry,
// joined by ",".
QString fetchLabelList(const CustomReportFetch& list);
// The decoder columns of the label named para[0] (exact case), joined by ",";
// a label not in the list gives an empty text. 1015 without a parameter,
// 1033 for a channel or bus label, which has no such columns.
int fetchColumnList(const CustomReportFetch& list, const QStringList& para, QString* out);
void fetchClearSelection(CustomReportFetch& list);
// Selects the entries the items name ("label" or "label:column"), in order;
// ends at the first item that fails, the ones before it staying selected.
int fetchSelect(CustomReportFetch& list, const QStringList& para);

// ---- report-save options ----
// An LA report save: the decode, customized or transition report (rows,
// cursors, duration) or the measurement report (rows only). rowCount is the
// report's. 1021 when begin and end are of different kinds, 1010 without a
// file name; cursors is the window's cursor table for cursor ranges.
int readLaSaveOptions(const QStringList& para, bool measurement, int rowCount, CURSOR_INFO* cursors,
                      cPASaveCSVDat* out);
// A PA report save over a list of rows x columns; 1010 without a file name,
// 1013 for a range value that is no row or column index of the list.
// The record is in the form the PA save machinery writes: a split into files
// of a line count, or one file over a range of rows and columns.
int readPaSaveOptions(const QStringList& para, int rows, int columns, cPASaveCSVDat* out);

} // namespace remotecmd
