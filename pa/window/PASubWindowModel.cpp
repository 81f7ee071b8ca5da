// The PA window's report models: creation, wiring to the views and the
// protocol's decoder, the 500 ms table refresh and the status bar's packet,
// time, search and hide-items texts.
#include "foundation/EnvSettings.h"
#include "la/window/LaToolBar.h"
#include "pa/framework/PADeviceWord.h"
#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PAReportColumns.h"
#include "pa/window/PADataModel.h"
#include "pa/window/PASubWindow.h"
#include "shell/MemManager.h"
#include "shell/SXAMainWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace {
const char kGreen[] = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204)";
const char kOrange[] = "border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);";
const char kPlain[] = "border:1px solid grey; border-radius: 5px";
const char kBlue[] = "border:1px solid grey; border-radius: 5px;background:rgb(153, 204, 255);";

// The parent owns the bar. It starts hidden and takes percent values; code with something to
// report shows it.
QProgressBar* gaugeBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setFixedWidth(150);
    bar->setStyleSheet(QLatin1String(kBlue));
    bar->hide();
    return bar;
}

// The names and format codes of a layout for a model's column information.
void columnInfoOf(const PAReportColumns* cols, QStringList* names, QList<int>* formats) {
    // A null layout ends the loop at its first test. Entries are appended, so a caller that reuses
    // its lists has to clear them first.
    for (int i = 0; cols && i < cols->count(); ++i) {
        // Zeroed for each entry, so a name of up to 32 bytes stays terminated even if no end mark
        // is written.
        char name[33] = {};
        cols->entryName(i, name);
        *names << QString::fromUtf8(name);
        *formats << cols->entryFormat(i);
    }
}
} // namespace

// The first call creates both models; later calls only exchange the protocol instance, so views
// and other holders of the model pointers stay valid.
void PASubWindow::createReportModels(PAProtocolInstance* instance) {
    reportInstance = instance;
    if (!m_dataModel[0]) {
        m_dataModel[0] = new PADataModel(instance, this, nullptr, 0);
        m_dataModel[1] = new PADataModel(instance, this, m_dataModel[0]->recordList(), 1);
        // One shared list needs one lock: with a mutex of its own, model 1 could read while a
        // holder of model 0's mutex appends.
        m_dataModel[1]->setListMutex(m_dataModel[0]->mutex());
    } else {
        m_dataModel[0]->setProtocolInstance(instance);
        m_dataModel[1]->setProtocolInstance(instance);
    }
    // The timer is only prepared here; startReportRefresh() sets it going.
    if (!m_uiRefreshTimer) {
        m_uiRefreshTimer = new QTimer(this);
        m_uiRefreshTimer->setInterval(500);
        connect(m_uiRefreshTimer, &QTimer::timeout, this, &PASubWindow::UpdateDataModelUI);
    }
}

void PASubWindow::createModelStatusWidgets() {
    // The packet label stands for the whole set of widgets: once it exists, a second call would
    // add them all again. UpdateStatusBar() uses the same test.
    if (m_packetLabel)
        return;
    QStatusBar* bar = statusBar();
    m_packetLabel = new QLabel(QStringLiteral("Packet:---"), this);
    m_packetLabel->setStyleSheet(QLatin1String(kGreen));
    m_protocolLabel = new QLabel(QStringLiteral("------"), this);
    m_protocolLabel->setStyleSheet(
        QLatin1String("border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);"));
    m_timeLabel = new QLabel(QStringLiteral("---/---"), this);
    m_timeLabel->setStyleSheet(QLatin1String(kPlain));
    m_memoryBar = gaugeBar(this);
    m_spareBar = gaugeBar(this);
    m_searchLabel = new QLabel(this);
    m_searchLabel->setStyleSheet(QLatin1String(kGreen));
    m_searchLabel->hide();
    m_hideBar = gaugeBar(this);
    // The casts give the braced list a single element type, which the loop needs; the order is the
    // one on the status bar from left to right.
    for (QWidget* w : {static_cast<QWidget*>(m_packetLabel), static_cast<QWidget*>(m_protocolLabel),
                       static_cast<QWidget*>(m_timeLabel), static_cast<QWidget*>(m_memoryBar),
                       static_cast<QWidget*>(m_spareBar), static_cast<QWidget*>(m_searchLabel),
                       static_cast<QWidget*>(m_hideBar)})
        bar->addWidget(w);
}

// Only stores the views, either of which may be null; SetModel() attaches the models to them.
void PASubWindow::setReportViews(QTableView* table0, QTableView* table1) {
    m_reportView[0] = table0;
    m_reportView[1] = table1;
}

// Prepares both models for a new run: it resets the rows, sets the column information, attaches
// the views and lets SetModelConnect() pass the lists to the decoder. In graph mode only the row
// reset, the list sharing and the pcap state are done.
void PASubWindow::SetModel() {
    if (!m_dataModel[0])
        createReportModels(reportInstance);
    m_dataModel[0]->resetRows();
    m_dataModel[1]->resetRows();
    // Puts model 1 back on model 0's list in case it was given another one.
    if (captureView.singleList)
        m_dataModel[1]->setRecordList(m_dataModel[0]->recordList());
    if (!captureView.graphMode) {
        if (reportInstance) {
            QStringList names;
            QList<int> formats;
            columnInfoOf(reportInstance->mainColumns, &names, &formats);
            m_dataModel[0]->setColumnInfo(names, formats);
            // columnInfoOf() appends, so without clearing, table 1 would carry table 0's columns
            // in front of its own.
            names.clear();
            formats.clear();
            // A protocol without a second layout shows the main columns in both tables.
            columnInfoOf(reportInstance->secondaryColumns ? reportInstance->secondaryColumns
                                                          : reportInstance->mainColumns,
                         &names, &formats);
            m_dataModel[1]->setColumnInfo(names, formats);
            m_dataModel[0]->columnInfo();
            m_dataModel[1]->columnInfo();
        }
        // Views are left alone while a capture file loads, and a view that already shows its model
        // is not attached again.
        for (int t = 0; t < 2; ++t)
            if (m_reportView[t] && !captureView.loading && m_reportView[t]->model() != m_dataModel[t])
                m_reportView[t]->setModel(m_dataModel[t]);
        // Comes after setModel(), because a QTableView ignores widths for columns its model does
        // not have yet.
        SetModelConnect();
    }
    refreshPcapExportState();
}

void PASubWindow::SetModelConnect() {
    PADataModel* m0 = m_dataModel[0];
    if (!m0)
        return;
    const PAReportColumns* cols = reportInstance ? reportInstance->mainColumns : nullptr;
    for (int t = 0; t < 2; ++t) {
        QTableView* v = m_reportView[t];
        if (!v || !cols)
            continue;
        for (int j = 0; j < cols->count(); ++j)
            v->setColumnWidth(j, cols->entryWidth(j));
    }
    // Both reports append to model 0's list under model 0's mutex.
    if (reportInstance && reportInstance->decoder)
        reportInstance->decoder->setRecordLists(m0->mutex(), m0->mutex(), m0->recordList(),
                                                m_dataModel[1]->recordList());
    // Grows in steps of 8 bytes with 8 as the base: a setting of 0, or one that is no number,
    // gives 8, and 3 gives 32. It is set before the reset below, so what is redrawn afterwards
    // follows the new limit.
    const int bytes = getEnvSetting(20).toInt() * 8 + 8;
    for (int t = 0; t < 2; ++t) {
        m_dataModel[t]->setRawByteLimit(bytes);
        m_dataModel[t]->resetModel();
        emit m_dataModel[t]->UpdateUI();
        if (m_reportView[t])
            m_reportView[t]->setMouseTracking(true);
    }
    // Bold blue marks the current table, and the empty style sheet takes the mark off the other.
    // The choice is made at this moment, so a later change of currentTable shows only after
    // another call.
    for (int t = 0; t < 2; ++t)
        if (m_reportView[t])
            m_reportView[t]->horizontalHeader()->setStyleSheet(
                t == captureView.currentTable
                    ? QStringLiteral("QHeaderView { font-weight:bold; color:rgb(0, 0, 220);}")
                    : QString());
    refreshPcapExportState();
}

// Calling this while the timer runs starts the 500 ms interval afresh.
void PASubWindow::startReportRefresh() {
    if (m_uiRefreshTimer)
        m_uiRefreshTimer->start();
}

void PASubWindow::stopReportRefresh() {
    if (m_uiRefreshTimer)
        m_uiRefreshTimer->stop();
}

// Runs on each tick of the refresh timer. dataDirty is only read here, so the tables refresh tick
// after tick until other code clears it.
void PASubWindow::UpdateDataModelUI() {
    if (dataDirty && m_dataModel[0])
        refreshTables();
}

void PASubWindow::EndAddRow() {
    refreshPcapExportState();
}

void PASubWindow::refreshTables() {
    for (int t = 0; t < 2; ++t) {
        PADataModel* m = m_dataModel[t];
        if (!m)
            continue;
        // The order matters: the model announces its new rows first, then the view scrolls to the
        // last one, and only then is the scroll bar read for the display update.
        emit m->UpdateUI();
        QTableView* v = m_reportView[t];
        if (!v)
            continue;
        if (m_followLatest[t])
            v->scrollToBottom();
        const int rowHeight = v->verticalHeader()->defaultSectionSize();
        // Sends the scroll position and the number of whole rows that fit: a viewport of 600
        // pixels with rows of 24 gives 25. The test above prevents a division by zero.
        if (rowHeight > 0)
            emit m->UpdateDisplayUI(v->verticalScrollBar()->value(), v->viewport()->height() / rowHeight);
    }
    emit sig_UpdateStatistics();
    refreshPcapExportState();
}

void PASubWindow::refreshPcapExportState() {
    if (!toolBar)
        return;
    // For this protocol code table 1 decides, whichever table is current. A table number outside 0
    // and 1 leaves records false and so turns the export off.
    const int t = protocolCode == 0x210041A ? 1 : captureView.currentTable;
    bool records = false;
    if (t >= 0 && t < 2 && m_dataModel[t]) {
        // The count has to be read under the mutex of the list's owner, which is model 0 when this
        // model borrows its list.
        PADataModel* owner = m_dataModel[t]->ownsRecordList() ? m_dataModel[t] : m_dataModel[0];
        records = owner->lockedRecordCount() > 0 || m_dataModel[t]->rowCount() > 0;
    }
    toolBar->setPcapSupported(reportInstance && reportInstance->supportsPcapExport() && records);
}

qint64 PASubWindow::packetCountOf(quint64 records, int dataLost, bool running) {
    if (records == 0)
        return 0;
    // With 100 records and 3 lost this gives 96 while running and 95 after the stop. The cast
    // comes first because unsigned arithmetic would wrap: a single record after the stop gives -1,
    // which packetText() shows as dashes.
    return qint64(records) - dataLost - (running ? 1 : 2);
}

qint64 PASubWindow::packetCount() const {
    // Graph mode shows no table, so it counts as 0 packets, as does a table without a model.
    const int t = captureView.currentTable;
    if (captureView.graphMode || t < 0 || t > 1 || !m_dataModel[t])
        return 0;
    // The list is guarded by the mutex of the model that owns it.
    PADataModel* owner = m_dataModel[t]->ownsRecordList() ? m_dataModel[t] : m_dataModel[0];
    return packetCountOf(owner->lockedRecordCount(), m_iDataLostCount, captureView.running);
}

QString PASubWindow::packetText(qint64 packets, int dataLost) {
    // Zero and negative counts share the dashes; 95 packets with 3 lost give "Packet: 95 (E:3)".
    if (packets <= 0)
        return QStringLiteral("Packet:---");
    return QStringLiteral("Packet: %1").arg(packets) + QStringLiteral(" (E:%1)").arg(dataLost);
}

QString PASubWindow::formatHms(quint64 ms) {
    // Fractions of a second are dropped: 3725900 ms becomes 3725 s and "01:02:05". Hours do not
    // wrap at a day, so 100 hours read "100:00:00".
    const quint64 s = ms / 1000;
    auto two = [](quint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3").arg(two(s / 3600), two((s / 60) % 60), two(s % 60));
}

QString PASubWindow::runningTimeText(quint64 elapsedMs, double usage) {
    // Assumes that memory keeps filling at the rate so far. After 60000 ms at 25 percent, one
    // percent took 2400 ms and the other 75 need 180000 ms: "00:01:00 / 00:03:00". A usage of 0 is
    // reckoned as 1 in the division, and at 100 or more the remaining time stays 0 instead of
    // turning a negative value into an unsigned one.
    const double left = 100.0 - usage;
    quint64 remaining = 0;
    if (left > 0)
        remaining = quint64((usage != 0 ? double(elapsedMs) / usage : double(elapsedMs)) * left);
    return formatHms(elapsedMs) + QStringLiteral(" / ") + formatHms(remaining);
}

void PASubWindow::UpdateStatusBar() {
    if (!m_packetLabel)
        return;
    // During a file job the status bar keeps its last texts.
    if (mainWindow && mainWindow->fileBusy)
        return;
    if (deviceSlot[0] >= kNoDevice) {
        updateConnectionStatus(false, false, 0);
        m_packetLabel->setText(QStringLiteral("Packet:---"));
        m_packetLabel->setStyleSheet(QLatin1String(kOrange));
        m_timeLabel->setText(QStringLiteral("--- / ---"));
        m_memoryBar->reset();
        m_memoryBar->setEnabled(false);
    } else {
        m_packetLabel->setText(packetText(packetCount(), m_iDataLostCount));
        m_packetLabel->setStyleSheet(QLatin1String(kGreen));
        updateConnectionStatus(true, false, 0);
        // The time text is renewed only while a worker runs that was not asked to stop. Afterwards
        // m_timeText keeps the last running time on display; the idle text appears only if there
        // has been none.
        if (captureView.hasWorker && !captureView.stopAsked) {
            const qint64 elapsed =
                captureView.start.isValid()
                    ? qMax<qint64>(0, captureView.start.msecsTo(QDateTime::currentDateTime()))
                    : 0;
            double usage = 0;
            if (cMemManager* mem = mainWindow ? mainWindow->memoryManager() : nullptr)
                if (mem->memoryPercent() > 0)
                    usage = mem->usagePercent() / mem->memoryPercent() * 100.0;
            m_timeText = runningTimeText(quint64(elapsed), usage);
        } else if (m_timeText.isEmpty()) {
            m_timeText = idleTimeText();
        }
        m_timeLabel->setText(m_timeText);
    }
    if (!holdsDevices)
        BreakBackgroundThread();
    // No search or hide worker reports here yet: label and bar stay hidden.
    showSearchState(0, QString());
    showHideProgress(false, 0, 0);
    emit sig_OnUpdateResultWinData();
}

void PASubWindow::showSearchState(int state, const QString& text) {
    if (!m_searchLabel)
        return;
    // State 0 hides the label and ignores the text; of the others, 2 is orange and the rest are
    // green.
    if (state == 0) {
        m_searchLabel->hide();
        return;
    }
    m_searchLabel->setStyleSheet(QLatin1String(
        state == 2 ? "border:1px solid grey; border-radius: 5px;background:rgb(255, 153, 104)" : kGreen));
    m_searchLabel->setText(text);
    m_searchLabel->show();
}

void PASubWindow::showHideProgress(bool hasHideWorker, qint64 examined, qint64 packets) {
    if (!m_hideBar)
        return;
    // The bar shows only while rows remain to be examined. The test for packets above 0 also
    // guards the division, as packetCountOf() can return 0 or less.
    if (hasHideWorker && packets > 0 && examined < packets) {
        // Multiplying first keeps the fraction: 250 of 1000 gives 25, while dividing first would
        // give 0.
        m_hideBar->setValue(int(examined * 100 / packets));
        m_hideBar->setFormat(QStringLiteral("Hide Items: %1").arg(examined));
        m_hideBar->show();
    } else {
        m_hideBar->hide();
    }
}
