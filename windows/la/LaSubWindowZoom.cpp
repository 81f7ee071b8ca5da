// How the LA window keeps its zoom window and its report in step with the
// waveform view: the overview is rendered on a selection change or a reload
// only; the range mask and cursor marks are repainted on a copy whenever the
// view's range or the cursors move, and a new view time scrolls the report.
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/capture/LaCapture.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformDecodeControls.h"
#include "widgets/waveform/WaveformZoomWindow.h"
#include "windows/la/LaSubWindow.h"
#include "widgets/foundation/VqTableView.h"
#include "engine/la/decode/LaCustomizeRptHandler.h"
#include "subwindow/LaToolBar.h"
#include "windows/la/LaTransitionReport.h"
#include "engine/la/decode/LaMeasReport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {

// Row r's timestamp; false when it cannot be read (r = rowCount among them).
bool rowTimestamp(const QAbstractItemModel* model, int r, quint64* out) {
    if (r < 0 || r >= model->rowCount())
        return false;
    // A missing or negative time counts as unreadable, and *out is then 0.
    bool ok = false;
    const qlonglong t = model->data(model->index(r, 0), LaDecodeReport::TimePsRole).toLongLong(&ok);
    *out = ok && t >= 0 ? quint64(t) : 0;
    return ok && t >= 0;
}

} // namespace

void LaSubWindow::onUpdateZoomWindow(int i32ZoomSel) {
    if (i32ZoomSel == -1) {
        m_pZoomWfm->hide();
        m_i64ZoomSel = -1;
        return;
    }
    m_pZoomWfm->show();
    const int h = waveform->zoomWindow().zoomWindowHeight(i32ZoomSel);
    // Set before rendering: onZoomUpdate_Mask paints with the widget's height, which has to match
    // the picture's.
    m_pZoomWfm->setFixedHeight(h);
    m_pmZoom = waveform->zoomWindow().renderZoomWindow(i32ZoomSel, m_pZoomWfm->width(), h);
    onZoomUpdate_Mask();
    m_i64ZoomSel = i32ZoomSel;
}

void LaSubWindow::onZoomUpdate_Mask() {
    // Nothing has been rendered yet, as with cursor moves before the first selection.
    if (m_pmZoom.isNull())
        return;
    // Painting on m_pmZoom itself would pile each mask on the ones before.
    QPixmap shown = m_pmZoom.copy();
    {
        // The block ends the painter before the pixmap goes to the label.
        QPainter p(&shown);
        const int W = m_pZoomWfm->width(), H = m_pZoomWfm->height();
        waveform->zoomWindow().drawZoomRangeMask(&p, W, H);
        waveform->zoomWindow().drawZoomCursorMarks(&p, W, H);
    }
    m_pZoomWfm->setPixmap(shown);
}

void LaSubWindow::onZoomUpdate_Entire() {
    onUpdateZoomWindow(int(m_i64ZoomSel));
}

void LaSubWindow::onZoomWndMouseEvent(QEvent* pEvent) {
    waveform->zoomWindow().ZoomWindowMouseEvent(pEvent, m_pZoomWfm->width());
}

// Finds the last row at or before ts by halving; the row times must ascend. With rows at 10, 20,
// 30 and 40, ts 25 gives row 1, ts 5 gives row 0 although it is earlier than all rows, ts 40 gives
// row 3, and ts 45 gives -1. An empty table or an unreadable row met on the way gives -1.
int LaSubWindow::findRowByTimestamp(const QAbstractItemModel* model, quint64 ts) {
    if (!model)
        return -1;
    int a = 0, b = model->rowCount();
    // Row b, once below the row count, is later than ts; row a is at or before ts unless it is
    // still the untested row 0.
    while (b - a > 1) {
        const int m = (a + b) / 2;
        quint64 v = 0;
        if (!rowTimestamp(model, m, &v))
            return -1;
        if (ts < v)
            b = m;
        else
            a = m;
    }
    // Past the last row there is no row b: only an exact hit on the last row
    // counts (it was missed before).
    if (b >= model->rowCount()) {
        quint64 va = 0;
        return rowTimestamp(model, a, &va) && va == ts ? a : -1;
    }
    quint64 vb = 0;
    if (!rowTimestamp(model, b, &vb))
        return -1;
    return vb == ts ? b : a;
}

void LaSubWindow::onReportWindowScrollTS(qulonglong i64TimeStamp, bool fHighLightFocus) {
    const QAbstractItemModel* model = m_pDecodeView->model();
    onZoomUpdate_Mask();
    // -1 means no time seen yet: the first one is noted without scrolling.
    if (m_i64LastScrollTs == -1) {
        m_i64LastScrollTs = qint64(i64TimeStamp);
        return;
    }
    // A repeated time is ignored, so the report stays where the user has scrolled it. Without a
    // model the time is not noted, and the same time can still scroll a report shown later.
    if (quint64(m_i64LastScrollTs) == i64TimeStamp || !model)
        return;
    const int row = findRowByTimestamp(model, i64TimeStamp);
    if (row != -1)
        m_pDecodeView->verticalScrollBar()->setValue(row);
    m_i64LastScrollTs = qint64(i64TimeStamp);
    if (fHighLightFocus && row != -1)
        ensureReportRowVisible(row);
}

void LaSubWindow::on_LabelChanged(LPCHINFO, int, LPCHINFO) {
    if (m_pTransReport)
        m_pTransReport->reset();
    // The model was handed pointers to the label records, so it gets them and their count anew.
    refreshMeasReport();
}

void LaSubWindow::on_DecodeLabelModified(bool fNameChangeOnly) {
    if (!fNameChangeOnly) {
        m_iReportKind = 2;
        return;
    }
    const QStringList names = session->decodeLabelNames();
    const QList<QAction*> actions = m_pDecodeRptMenu->actions();
    // Names are matched to actions by position and the menu has one action more; with 3 names,
    // anything but 4 actions leaves the menu as it is.
    if (actions.size() != names.size() + 1)
        return;
    for (int i = 0; i < names.size(); ++i)
        actions[i]->setText(names[i]);
}

void LaSubWindow::on_CursorMoved() {
    refreshMeasReport();
    m_pMeasReport->onCursorMoved();
    m_pDecodeView->innerView()->viewport()->update();
    onZoomUpdate_Mask();
}

void LaSubWindow::on_bnRefreshDecode_clicked() {
    if (m_iReportKind == 3 || m_iReportKind == 4 || !m_pDecodeView->model())
        return;
    waveform->decodeControls().onRefreshDecode();
    if (m_pCustRpt->hasColumns())
        m_pCustRpt->startReport(m_pCustView);
}

void LaSubWindow::on_tbMeasReport_clicked(QModelIndex index) {
    // The view has its edit triggers off, so a click opens the editor here.
    m_pMeasReportView->edit(index);
}

void LaSubWindow::rebuildZoomWindow() {
    onUpdateZoomWindow(int(m_i64ZoomSel));
    // The tool bar's zoom menu shows the selection held.
    toolBar->on_UpdateZoomWnd(int(m_i64ZoomSel));
}

void LaSubWindow::showReportAfterReload(bool decodeAgain) {
    const QList<QAction*> trans = m_pTransRptMenu->actions();
    // No table has a model and no decoder exists: no report is in use, so the first transition
    // entry is chosen.
    if (!m_pDecodeView->model() && !session->hasDecoders() && !m_pMeasReportView->model() &&
        !m_pTimingReport->model()) {
        if (!trans.isEmpty())
            onTransRptMenuSel(trans[0]);
    } else if (m_iReportKind == 1) {
        if (trans.size() >= 2)
            onTransRptMenuSel(trans[0]->isChecked() ? trans[0] : trans[1]);
    } else if (decodeAgain && session->hasDecoders()) {
        waveform->decodeControls().onRefreshDecode();
    }
}

void LaSubWindow::on_ReloadZoomWndAndReport() {
    m_pCapture->sendTriggerSetting();
    updateModelCode(deviceSlot[0] != kNoDevice);
    rebuildZoomWindow();
    updateReportButtons(false);
    showReportAfterReload(true);
}
