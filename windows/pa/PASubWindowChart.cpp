// The value chart of the window in graph mode: where it is shown, what the
// capture file keeps of it, and the jump to the newest data.
#include "engine/foundation/ObjectThread.h"
#include "engine/pa/framework/PACapture.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "subwindow/LaToolBar.h"
#include "windows/pa/PASubWindow.h"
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

void PASubWindow::showChart() {
    if (!m_pChart) {
        if (m_pSpareChart) {
            m_pChart = m_pSpareChart;
            m_pSpareChart = nullptr;
        } else {
            m_pChart = newChart(this, m_capturePart);
        }
        // In the place of the record table.
        m_ui->splitter_2->insertWidget(0, m_pChart);
        if (m_session->instance())
            m_session->instance()->attachGraph(m_pChart);
    }
    attachRuntimeWidget();
    m_ui->tableView->hide();
    m_pChart->show();
    m_session->setWorkerOutputs(m_pWaveform ? m_pWaveform->sampleStore() : nullptr,
                                m_pWaveform ? m_pWaveform->activityStore() : nullptr, false);
}

void PASubWindow::attachRuntimeWidget() {
    if (!m_session->instance() || m_session->instance()->runtimeWidget)
        return;
    QWidget* w = m_session->instance()->createRuntimeWidget(int(deviceSlot[0]), this, 1);
    if (!w)
        return;
    m_session->instance()->runtimeWidget = w;
    // The row's widget declares these signals; a widget without them only
    // shows.
    if (w->metaObject()->indexOfSignal("sig_SettingChanged()") >= 0)
        connect(w, SIGNAL(sig_SettingChanged()), this, SLOT(onRuntimeWidgetSettingChanged()));
    if (w->metaObject()->indexOfSignal("sig_MoveReportFocusRow(int)") >= 0)
        connect(w, SIGNAL(sig_MoveReportFocusRow(int)), this, SLOT(onRuntimeWidgetUpdateFocusRow(int)));
    if (toolBar) {
        toolBar->clearExtraWindowEntries();
        toolBar->addExtraWindowEntry(w->windowIcon(), w->windowTitle(), 256);
    }
}

void PASubWindow::clearChart() {
    // Its series go only once no worker feeds them (the container asks).
    delete m_pChart;
    m_pChart = nullptr;
    if (m_iDisplayMode == 1)
        m_ui->tableView->hide();
}

void PASubWindow::restoreChart() {
    if (m_pChart && m_session->instance())
        m_session->instance()->attachGraph(m_pChart);
}

void PASubWindow::chartFollowLatest() {
    if (!m_pChart)
        return;
    for (int i = 0; i < m_pChart->viewCount(); ++i)
        if (VqGraphicView* v = m_pChart->view(i))
            v->followLatest();
}

bool PASubWindow::writesChart() const {
    return m_iDisplayMode == 1 && m_pChart;
}

bool PASubWindow::writeChartBlock(vQDataStream& s) {
    return m_pChart && m_pChart->serialize(s, true);
}

bool PASubWindow::readChartBlock(vQDataStream& s, QString* why) {
    // The chart the load will show: the active one, else the spare one.
    VqGraphicContainer* c = m_pChart ? m_pChart : m_pSpareChart;
    if (!c) {
        auto make = [this] { m_pSpareChart = newChart(this, m_capturePart); };
        runOnObjectThread(this, make);
        c = m_pSpareChart;
    }
    if (!c->serialize(s, false)) {
        *why = tr("chart block: %1").arg(c->errorString());
        return false;
    }
    m_fChartLoaded = true;
    return true;
}
