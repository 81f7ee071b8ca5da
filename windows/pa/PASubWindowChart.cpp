// The value chart of the window in graph mode: where it is shown, what the
// capture file keeps of it, and the jump to the newest data.
#include "windows/pa/PASubWindowChart.h"

#include "engine/foundation/ObjectThread.h"
#include "engine/pa/framework/PACapture.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "subwindow/LaToolBar.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowCaptureControl.h"
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "widgets/pa/chart/VqGraphicView.h"
#include "widgets/waveform/WaveformArea.h"
#include "ui_PA_Report.h"

#include <QMetaObject>
#include <QSplitter>
#include <QTableView>
#include <QThread>

namespace {
VqGraphicContainer* newChart(PASubWindow* w, PASubWindowCaptureControl* capture) {
    auto* c = new VqGraphicContainer(w);
    c->hide();
    c->setFeederDetach([capture] { return capture->detachChartFeeder(); });
    return c;
}
} // namespace

PASubWindowChart::PASubWindowChart(PASubWindow* window) : QObject(window), w(window) {}

void PASubWindowChart::showChart() {
    if (!w->m_pChart) {
        if (w->m_pSpareChart) {
            w->m_pChart = w->m_pSpareChart;
            w->m_pSpareChart = nullptr;
        } else {
            w->m_pChart = newChart(w, w->m_capturePart);
        }
        // In the place of the record table.
        w->m_ui->splitter_2->insertWidget(0, w->m_pChart);
        if (w->m_session->instance())
            w->m_session->instance()->attachGraph(w->m_pChart);
    }
    attachRuntimeWidget();
    w->m_ui->tableView->hide();
    w->m_pChart->show();
    w->m_session->setWorkerOutputs(w->m_pWaveform ? w->m_pWaveform->sampleStore() : nullptr,
                                   w->m_pWaveform ? w->m_pWaveform->activityStore() : nullptr, false);
}

void PASubWindowChart::attachRuntimeWidget() {
    if (!w->m_session->instance() || w->m_session->instance()->runtimeWidget)
        return;
    QWidget* rw = w->m_session->instance()->createRuntimeWidget(int(w->deviceSlot[0]), w, 1);
    if (!rw)
        return;
    w->m_session->instance()->runtimeWidget = rw;
    // The row's widget declares these signals; a widget without them only
    // shows.
    if (rw->metaObject()->indexOfSignal("sig_SettingChanged()") >= 0)
        connect(rw, SIGNAL(sig_SettingChanged()), w, SLOT(onRuntimeWidgetSettingChanged()));
    if (rw->metaObject()->indexOfSignal("sig_MoveReportFocusRow(int)") >= 0)
        connect(rw, SIGNAL(sig_MoveReportFocusRow(int)), w->resultsPart(),
                SLOT(onRuntimeWidgetUpdateFocusRow(int)));
    if (w->toolBar) {
        w->toolBar->clearExtraWindowEntries();
        w->toolBar->addExtraWindowEntry(rw->windowIcon(), rw->windowTitle(), 256);
    }
}

void PASubWindowChart::clearChart() {
    // Its series go only once no worker feeds them (the container asks).
    delete w->m_pChart;
    w->m_pChart = nullptr;
    if (w->m_iDisplayMode == 1)
        w->m_ui->tableView->hide();
}

void PASubWindowChart::restoreChart() {
    if (w->m_pChart && w->m_session->instance())
        w->m_session->instance()->attachGraph(w->m_pChart);
}

void PASubWindowChart::chartFollowLatest() {
    if (!w->m_pChart)
        return;
    for (int i = 0; i < w->m_pChart->viewCount(); ++i)
        if (VqGraphicView* v = w->m_pChart->view(i))
            v->followLatest();
}

bool PASubWindowChart::writesChart() const {
    return w->m_iDisplayMode == 1 && w->m_pChart;
}

bool PASubWindowChart::writeChartBlock(vQDataStream& s) {
    return w->m_pChart && w->m_pChart->serialize(s, true);
}

bool PASubWindowChart::readChartBlock(vQDataStream& s, QString* why) {
    // The chart the load will show: the active one, else the spare one.
    VqGraphicContainer* c = w->m_pChart ? w->m_pChart : w->m_pSpareChart;
    if (!c) {
        auto make = [this] { w->m_pSpareChart = newChart(w, w->m_capturePart); };
        runOnObjectThread(w, make);
        c = w->m_pSpareChart;
    }
    if (!c->serialize(s, false)) {
        *why = PASubWindow::tr("chart block: %1").arg(c->errorString());
        return false;
    }
    w->m_fChartLoaded = true;
    return true;
}
