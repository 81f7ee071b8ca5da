// Report saves of the active page: the LA decode, customized, transition and
// measurement reports (written by the window's save worker; the command
// answers at once) and the PA report (written inside the window's wait
// dialog; the command answers once the file is written).
#include "app/remote/RemoteCommands.h"
#include "app/remote/RemoteReportSetup.h"
#include "app/remote/RemoteWindowAccess.h"

#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowReportExport.h"
#include "subwindow/MainWindowServices.h"

#include <QAbstractItemModel>

using namespace remotecmd;

namespace {

enum class LaReport { Table, Transition, Measurement };

int saveLaReport(LaSubWindow* w, LaReport which, const QStringList& para) {
    QAbstractItemModel* model = nullptr;
    int missing = 1007;
    switch (which) {
    case LaReport::Table:
        model = remotewin::laReportTableModel(w);
        break;
    case LaReport::Transition:
        model = remotewin::laTransitionReport(w);
        missing = 1018;
        break;
    case LaReport::Measurement:
        model = remotewin::laMeasurementReport(w, nullptr);
        missing = 1019;
        break;
    }
    if (!model)
        return missing;
    cPASaveCSVDat settings;
    const int status = readLaSaveOptions(para, which == LaReport::Measurement, model->rowCount(),
                                         &w->session->cursorInfo, &settings);
    if (status != 0)
        return status;
    w->startReportSaveThread(model, settings);
    return 0;
}

int savePaReport(PASubWindow* w, const QStringList& para) {
    // The counts the report queries answer: of the shown result list, else
    // of the record list.
    int rows = 0, columns = 0, kind = 0;
    if (remotewin::paHasResultList(w, &kind)) {
        rows = columns = remotewin::paResultListCount(w, kind);
    } else if (QAbstractItemModel* m = remotewin::paRecordListModel(w)) {
        rows = m->rowCount();
        columns = m->columnCount();
    }
    cPASaveCSVDat settings;
    const int status = readPaSaveOptions(para, rows, columns, &settings);
    if (status != 0)
        return status;
    // The window tells the user why a file failed; the client learns that it did.
    return w->reportExportPart()->runReportExport(cPASaveCSVDat(settings)) == 0 ? 0 : 2;
}

void addLaSave(SXACommandInterpreter& in, MainWindowServices* m, uint index, LaReport which) {
    addLaHandler(in, m, index, [which](LaSubWindow* w, const QStringList& p, RemoteReply&) {
        return saveLaReport(w, which, p);
    });
}

} // namespace

void installReportSaveCommands(SXACommandInterpreter& in, MainWindowServices& main) {
    MainWindowServices* m = &main;
    addLaSave(in, m, 8454, LaReport::Table);
    addLaSave(in, m, 8554, LaReport::Table);
    addLaSave(in, m, 8484, LaReport::Transition);
    addLaSave(in, m, 8516, LaReport::Measurement);
    addPaHandler(in, m, 12547,
                 [](PASubWindow* w, const QStringList& p, RemoteReply&) { return savePaReport(w, p); });
}
