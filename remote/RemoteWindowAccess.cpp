#include "remote/RemoteWindowAccess.h"

#include "foundation/vQMessageBox.h"
#include "la/decode/LaDecodeReport.h"
#include "la/waveform/ChInfo.h"
#include "la/waveform/WaveformArea.h"
#include "la/window/LaSubWindow.h"
#include "la/window/LaToolBar.h"
#include "pa/window/PASubWindow.h"

#include <QPushButton>
#include <QCoreApplication>
#include <QMessageBox>

namespace remotewin {

namespace {

// The LA window has no report panel yet. Until it has, the decode reports of
// its waveform view stand for the panel: the menu lists the view's decode
// labels, the chosen one is kept on the window, and its report model is the
// table's model.
const char kDecodeChoice[] = "remoteDecodeReportEntry";

QVector<int> decodeRows(LaSubWindow* w) {
    QVector<int> rows;
    if (!w || !w->waveform)
        return rows;
    const LaLabelTable& t = w->waveform->labelTable();
    for (int i = 0; i < t.count(); ++i)
        if (t.row(i).iLabelType == LABEL_PROTOCOL && t.decoder(i))
            rows << i;
    return rows;
}

int chosenDecodeEntry(LaSubWindow* w, const QVector<int>& rows) {
    if (rows.isEmpty())
        return -1;
    const QVariant kept = w->property(kDecodeChoice);
    if (kept.isValid() && kept.toInt() >= 0 && kept.toInt() < rows.size())
        return kept.toInt();
    const int selected = rows.indexOf(w->waveform->selectedDecodeReport());
    return selected >= 0 ? selected : 0;
}

} // namespace

bool captureRunning(VirtualSubWindow* w) {
    if (!w)
        return false;
    if (auto* la = qobject_cast<LaSubWindow*>(w))
        return la->isCapturing() || la->captureEnabled;
    return w->captureEnabled;
}

int laReportView(LaSubWindow* w) {
    if (!w)
        return 0;
    return decodeRows(w).isEmpty() ? 0 : 2;
}

QAbstractItemModel* laReportTableModel(LaSubWindow* w, bool* tableExists) {
    const QVector<int> rows = decodeRows(w);
    const int entry = w ? chosenDecodeEntry(w, rows) : -1;
    QAbstractItemModel* model = entry >= 0 ? w->waveform->decodeReportModel(rows.at(entry)) : nullptr;
    if (tableExists)
        *tableExists = model != nullptr;
    return model;
}

QStringList laDecodeReportMenu(LaSubWindow* w, int* checked) {
    *checked = -1;
    const QVector<int> rows = decodeRows(w);
    if (rows.isEmpty())
        return {};
    QStringList entries = w->waveform->decodeLabelNames();
    entries << QCoreApplication::translate("LaSubWindow", "Customized Report");
    *checked = chosenDecodeEntry(w, rows);
    return entries;
}

void laSelectDecodeReport(LaSubWindow* w, int entry) {
    if (w)
        w->setProperty(kDecodeChoice, entry);
}

QAbstractItemModel* laTransitionReport(LaSubWindow*) {
    return nullptr; // the window builds no transition report yet
}

bool laShowTransitionReport(LaSubWindow*, const QVector<int>&) {
    return false;
}

int laTransitionRowNearCursor(LaSubWindow*, int) {
    return 0;
}

QAbstractItemModel* laMeasurementReport(LaSubWindow*, bool* running) {
    if (running)
        *running = false;
    return nullptr; // the window has no measurement report yet
}

bool laMeasurementRowActive(LaSubWindow*, int) {
    return false;
}

bool laShowMeasurementReport(LaSubWindow*) {
    return false;
}

QList<qint64> laSampleRates(LaSubWindow* w) {
    return w && w->toolBar ? w->toolBar->sampleRateList(true) : QList<qint64>();
}

// The PA window does not run captures yet: its tool bar's start would only
// mark the main window as running. With the capture control in place these
// become w->toolBar->on_bnPaStart_clicked() and on_bnPaStop_clicked().
bool paStartCapture(PASubWindow*) {
    return false;
}

bool paStopCapture(PASubWindow*) {
    return false;
}

QAbstractItemModel* paRecordListModel(PASubWindow*) {
    return nullptr; // the PA window's report views come with their own work
}

bool paHasResultList(PASubWindow*, int* kind) {
    if (kind)
        *kind = 0;
    return false;
}

int paResultListCount(PASubWindow*, int) {
    return 0;
}

QString paResultListCellText(PASubWindow*, int, int, int) {
    return QString();
}

BoxAnswerScope::BoxAnswerScope() {
    if (vQMessageBox::hasTestHook())
        return;
    m_installed = true;
    vQMessageBox::setTestHook([this](QMessageBox& box) {
        m_answered << box.windowTitle() + QLatin1Char('|') + box.text();
        qWarning("Remote command answered the box \"%s\": %s", qUtf8Printable(box.windowTitle()),
                 qUtf8Printable(box.text()));
        QAbstractButton* button = box.defaultButton();
        if (!button && !box.buttons().isEmpty())
            button = box.buttons().first();
        if (!button)
            return int(QMessageBox::Ok);
        button->click();
        return int(box.standardButton(button));
    });
}

BoxAnswerScope::~BoxAnswerScope() {
    if (m_installed)
        vQMessageBox::setTestHook({});
}

} // namespace remotewin
