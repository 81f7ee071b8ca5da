// What the main window and the remote commands ask of a PA window: its
// virtual operations, the protocol list its instrument offers, the protocol,
// memory and device dialogs, the connection check with the reconnection of a
// lost instrument, and the end of a capture-file load. Also the filter models
// between the report models and the tables.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SampleStore.h"
#include "widgets/waveform/WaveformArea.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/PADeviceDlg.h"
#include "widgets/pa/framework/PAConfigDlg.h"
#include "engine/pa/framework/PAConfigFields.h"
#include "widgets/pa/framework/PAProtocolDlg.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PARecordList.h"
#include "windows/pa/PAReportSearch.h"
#include "engine/reports/PAResultList.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowFilter.h"
#include "windows/pa/PASubWindowFileBody.h"
#include "windows/pa/PASubWindowReportExport.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowStatusBar.h"
#include "windows/pa/PASubWindowChart.h"
#include "windows/pa/PASubWindowWaveform.h"
#include "windows/pa/PASubWindowSearch.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "widgets/la/decode/LaCursorMeas.h"
#include "platform/devrt/VqLARun.h"
#include "engine/core/MemManager.h"
#include "subwindow/MainWindowServices.h"
#include "ui_PA_Report.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <vector>

namespace {
constexpr int kCodeLtpi = 0x210060E;
constexpr int kCodeNeverListed = 0x11005DC;

struct ExtraEntry {
    int base;
    int code;
    const char* name;
};
const ExtraEntry kExtras[] = {{100, kMCTPOverSMBusCode, "MCTP over SMBus/I2C"},
                              {125, kMCTPOverI3CCode, "MCTP over I3C"}};

QString displayName(int code, const QString& deviceName) {
    if (code == kCodeLtpi)
        return QStringLiteral("LTPI");
    if (code == kMCTPOverSMBusCode)
        return QStringLiteral("MCTP over SMBus/I2C");
    return deviceName;
}

bool onGuiThread(const QObject* o) {
    return QThread::currentThread() == o->thread();
}

// ---- calls into parts other issues build ----
// The search pass of a table ends; the worker stays for the next search
// (its stop would end the worker for good).
void stopTableSearch(PASubWindow* w, int table) {
    if (PASearch* s = w->searchPart()->worker(table))
        s->interrupt();
}
// The result lists forget their entries: the records they point to are gone.
void resetRecordListModels(PASubWindow* w) {
    for (int kind = 0; kind < PAResultState::kKinds; ++kind)
        for (cRecordList* l : w->resultsPart()->resultLists(kind))
            l->clearRows(false);
}
// The shared capture options of the blob, edited modally; true when accepted.
bool runConfigDialog(void* blob, int size, int budgetKiB, QWidget* parent) {
    PAConfigDlg dlg(blob, size, budgetKiB, parent);
    return dlg.exec() == QDialog::Accepted;
}

// Selects a protocol in the instance; the same one again keeps its filter settings.
int selectWindowProtocol(PASubWindow* w, int code) {
    PAProtocolInstance* instance = w->protocolInstance();
    const bool same = instance->row() && instance->row()->ProtocolCode == code;
    // The hide workers call the protocol's filter, which the selection rebuilds.
    PAHideHold hold(w);
    QByteArray filters[2];
    for (int which = 0; which < 2; ++which) {
        filters[which] = QByteArray(kPAMaxParamBlobSize, '\0');
        filters[which].resize(
            qMax(0, instance->getFilterBlob(filters[which].data(), kPAMaxParamBlobSize, which)));
    }
    const int result = instance->selectProtocol(code);
    if (result > 0 && same)
        for (int which = 0; which < 2; ++which)
            if (!filters[which].isEmpty())
                instance->setFilterBlob(filters[which].constData(), which);
    return result;
}

// What the protocol dialog needs of the window.
class WindowDlgHost : public PAProtocolDlgHost {
public:
    explicit WindowDlgHost(PASubWindow* w) : m_w(w) {}
    QWidget* hostWidget() override { return m_w; }
    int protocolCode() override { return m_w->protocolCode; }
    int deviceSlot() override { return int(m_w->deviceSlot[0]); }
    PAProtocolSettings* protocolSettings() override { return m_w->protocolSettings(); }
    PAProtocolInstance* protocolInstance() override { return m_w->protocolInstance(); }
    bool isModified() override { return m_w->isModified(); }
    int mainRecordCount() override { return m_w->reportRowCount(0); }
    void requestSave() override {
        if (m_w->toolBar)
            emit m_w->toolBar->sig_bnSaveFile_clicked();
    }
    void setChartMode(bool on) override { m_w->setGraphMode(on); }
    void SetFWID(int code, bool secondary) override { m_w->waveformPart()->SetFWID(uint(code), secondary); }
    void setReportListCount(int count) override { m_w->applyReportListCount(m_w->protocolInstance(), count); }
    void ClearGraphicItem() override { m_w->chartPart()->clearChart(); }
    void SetModel() override { m_w->modelsPart()->SetModel(); }
    void RestoreGraphicItem() override { m_w->chartPart()->restoreChart(); }

private:
    PASubWindow* m_w;
};
} // namespace

// ---- filter models ----

namespace {
// The tables' headers come from the filter models: they take the column
// names of their report models.
void syncFilterColumnNames(PASubWindow* w) {
    for (int t = 0; t < 2; ++t) {
        PAFilterModel* f = w->filterModel(t);
        if (!f || !w->reportModel(t))
            continue;
        QStringList names;
        w->reportModel(t)->columnInfo(&names);
        f->setColumnNames(names);
    }
}
} // namespace

QAbstractItemModel* PASubWindowModels::tableModel(int table) const {
    if (table != 0 && table != 1)
        return nullptr;
    if (w->m_pFilterModel[table])
        return w->m_pFilterModel[table];
    return w->m_pModel[table];
}

void PASubWindowModels::createFilterModels() {
    for (int t = 0; t < 2; ++t) {
        if (w->m_pFilterModel[t] || !w->m_pModel[t])
            continue;
        // No Qt parent: they go before the report models they read.
        w->m_pFilterModel[t] = new PAFilterModel;
        w->m_pFilterModel[t]->setSourceModel(w->m_pModel[t]);
        w->m_pModel[t]->setHideFilter(w->m_pFilterModel[t]);
        // Hiding, clearing and protocol changes reshape the table between
        // refreshes: the row counter follows them.
        PAFilterModel* f = w->m_pFilterModel[t];
        connect(f, &QAbstractItemModel::modelReset, this, &PASubWindowModels::refreshPacketCount);
        connect(f, &QAbstractItemModel::layoutChanged, this, &PASubWindowModels::refreshPacketCount);
        connect(f, &QAbstractItemModel::rowsInserted, this, &PASubWindowModels::refreshPacketCount);
        connect(f, &QAbstractItemModel::rowsRemoved, this, &PASubWindowModels::refreshPacketCount);
    }
    // The hiding of table 0 done: the searches run again over what the tables show.
    if (w->m_pFilterModel[0])
        connect(w->m_pFilterModel[0], &PAFilterModel::sig_Finished, w->m_searchPart,
                &PASubWindowSearch::reset, Qt::UniqueConnection);
}

void PASubWindowModels::deleteFilterModels() {
    for (int t = 0; t < 2; ++t) {
        if (w->m_pModel[t])
            w->m_pModel[t]->setHideFilter(nullptr); // a model may outlive the window's parts
        delete w->m_pFilterModel[t];                // stops its hide worker first
        w->m_pFilterModel[t] = nullptr;
    }
}

void PASubWindowModels::ResetFilterModel() {
    for (int t = 0; t < 2; ++t)
        if (w->m_pFilterModel[t] && w->m_pModel[t])
            w->m_pFilterModel[t]->resetFilterModel(w->m_session->recordList(t));
    syncFilterColumnNames(w);
}

void PASubWindowModels::updateHideRecordSize() {
    for (PAFilterModel* f : w->m_pFilterModel)
        if (f)
            f->UpdateRecordSize();
}

void PASubWindowModels::pollHideProgress() {
    for (int t = 0; t < 2; ++t) {
        PAFilterModel* f = w->m_pFilterModel[t];
        if (!f || !w->m_pModel[t])
            continue;
        int previous = 0, current = 0;
        // The rows examined since the last poll are tested again by the
        // table (its filter is dynamic while hiding).
        if (f->takeHideProgress(&previous, &current) == 1 && f->hasHideWorker() && current > previous)
            emit w->m_pModel[t]->UpdateDisplayUI(previous, current - previous);
    }
    PAFilterModel* f = w->m_pFilterModel[w->m_iCurrTable & 1];
    PADataModel* m = w->m_pModel[w->m_iCurrTable & 1];
    w->m_statusBarPart->showHideProgress(f && f->hasHideWorker(), f ? f->hideRowsExamined() : 0,
                                         m ? qint64(m->recordCount()) : 0);
}

// ---- statistics ----

// ---- virtual operations ----

void PASubWindow::onStatusTimer() {
    checkDeviceConnection();
}

void PASubWindow::checkDeviceConnection() {
    // 1.
    if (systemSuspended || !m_statusTimer->isActive())
        return;
    // 2. The dock placement belongs to the table views.
    m_statusTimer->stop();
    // 3.
    if (mainWindow && mainWindow->fileBusy) {
        if (deviceSlot[0] < kNoDevice)
            callPaSetWatchDog(int(deviceSlot[0]), 0);
        m_statusTimer->start(1000);
        return;
    }
    if (deviceSlot[0] < kNoDevice) {
        // 4. Lost: the capture ends, its records stay; remember whom to
        // look for and give the slot back.
        if (callPaIsConnectDev(int(deviceSlot[0])) < 0) {
            onCaptureStopCheck(false);
            setReconnectSerial(0, deviceSerial[0]);
            disconnectDeviceSlot(int(deviceSlot[0]), 1);
            deviceSlot[0] = kNoDevice;
            reconnectDelay = 2;
        }
        // The data-changed flag stays as it is: it also marks the body for
        // the swap file, which a tick must not force at every page switch.
        m_statusBarPart->UpdateStatusBar();
    } else if (!reconnectSerial[0].isEmpty() && autoReconnectDue()) {
        // 5.
        quint32 slot = kNoDevice;
        QString serial = reconnectSerial[0];
        if (reconnectDevice(0, &slot, &serial, false, false)) {
            deviceSlot[0] = slot;
            deviceSerial[0] = serial;
            if (selectDeviceProtocol(int(slot), quint32(protocolCode))) {
                selectWindowProtocol(this, protocolCode);
                m_statusTimer->start(1000);
                applyDeviceCapabilities();
                m_modelsPart->SetModelConnect();
                m_statusBarPart->UpdateStatusBar();
            } else {
                unbindDeviceRuntime();
                bindDeviceRuntime();
            }
        }
    }
    // 6.
    m_statusTimer->start(1000);
}

void PASubWindow::updateDeviceStatus() {
    m_statusBarPart->UpdateStatusBar();
}

qint64 PASubWindow::sampleRate() {
    if (!m_session->instance())
        return 0;
    std::vector<char> blob(kPAMaxParamBlobSize, 0);
    const int n = m_session->instance()->getParamBlob(blob.data(), kPAMaxParamBlobSize);
    if (n < 24)
        return 0;
    quint64 rate;
    std::memcpy(&rate, blob.data() + 16, sizeof rate);
    return qint64(rate);
}

void PASubWindow::applyEnvSettings(QList<int> changed) {
    for (int n : changed) {
        if (n == 0) {
            // The included waveform takes the default row height at its
            // next label rebuild.
        } else if (n == 23) {
            if (m_pCursorMeas)
                m_pCursorMeas->applyRowCountSetting();
        } else if (n == 16) {
            for (PADataModel* m : m_pModel)
                if (m)
                    m->refreshTimeFormat();
        } else if (n == 20) {
            const int bytes = getEnvSetting(20).toInt() * 8 + 8;
            for (PADataModel* m : m_pModel)
                if (m)
                    m->setRawByteLimit(bytes);
        }
    }
}

void PASubWindow::selectSampleStorage(int samples) {
    if (!m_pWaveform)
        return;
    cMemManager* mm = memoryManager();
    const qint64 budgetMiB = mm ? mm->refresh() / 1024 : 0;
    const quint64 width = m_pWaveform->sampleStore() ? m_pWaveform->sampleStore()->recordWidth : 2;
    const quint64 needMiB = (width + 8) * quint64(qMax(0, samples)) / (quint64(1) << 20);
    m_pWaveform->setFileBackedStorage(quint64(qMax<qint64>(0, budgetMiB)) < needMiB);
}

void PASubWindow::unstackScope() {}

void PASubWindow::clearData() {
    if (!m_pWaveform)
        return;
    m_pWaveform->suspendUpdates();
    m_pWaveform->onClearWaveformEx();
    m_pWaveform->resumeUpdates();
}

void PASubWindow::stopDecoding() {
    if (m_pWaveform)
        m_pWaveform->onForceStopDecode();
}

void PASubWindow::releaseData() {
    if (!m_pModel[0])
        return;
    // The lists are widgets: a swap job has the GUI thread empty them.
    if (onGuiThread(this))
        resetRecordListModels(this);
    else
        QMetaObject::invokeMethod(
            this, [this] { resetRecordListModels(this); }, Qt::QueuedConnection);
    if (m_session->instance() && m_session->instance()->runtimeWidget) {
        // Widgets are made on the GUI thread; a swap job runs this on its own.
        auto recreate = [this] { m_session->instance()->createRuntimeWidget(int(deviceSlot[0]), this, 3); };
        if (onGuiThread(this))
            recreate();
        else
            QMetaObject::invokeMethod(this, recreate, Qt::QueuedConnection);
    }
    // The searches come back with the reloaded body (sig_FinishLoad).
    m_searchPart->detachFromRecords();
    {
        QMutexLocker lock(m_session->listMutex());
        m_session->recordList(0)->clear();
        m_pModel[0]->clearRowCount();
    }
    // The hiding starts over on the emptied list (this may run off the GUI
    // thread: no signals here).
    for (int t = 0; t < 2; ++t)
        if (m_pFilterModel[t] && m_pModel[t])
            m_pFilterModel[t]->resetFilterModel(m_session->recordList(t));
}

QList<QPair<int, QString>> PASubWindow::protocolListOf(const QList<QPair<int, QString>>& deviceEntries) {
    QList<QPair<int, QString>> list;
    auto offers = [&](int code) {
        for (const auto& e : deviceEntries)
            if (e.first == code)
                return true;
        return false;
    };
    for (const auto& e : deviceEntries)
        if (e.first != kCodeNeverListed)
            list.append({e.first, displayName(e.first, e.second)});
    for (const ExtraEntry& x : kExtras)
        if (offers(x.base) && !offers(x.code))
            list.append({x.code, QString::fromUtf8(x.name)});
    return list;
}

bool PASubWindow::applyDeviceCapabilities() {
    return setupProtocolList();
}

bool PASubWindow::setupProtocolList() {
    // 1.
    m_session->setSettings(nullptr);
    // 2.
    const int slot = int(deviceSlot[0]);
    qint32 n = 0;
    if (!getDeviceInfo(slot, VQLA_INFO_PROTOCOL_COUNT, &n) || n < 0)
        n = 0;
    QList<QPair<int, QString>> entries;
    for (qint32 i = 0; i < n; ++i) {
        DEVICE_PROTOCOL_ENTRY e;
        std::memset(&e, 0, sizeof e);
        e.index = i;
        if (!getDeviceInfo(slot, VQLA_INFO_PROTOCOL_ENTRY, &e))
            continue;
        e.name[sizeof e.name - 1] = '\0';
        entries.append({e.code, QString::fromUtf8(e.name)});
    }
    // 3. and 4.
    const QList<QPair<int, QString>> offered = protocolListOf(entries);
    const int count = qMin(offered.size(), PAProtocolSettings::kMaxEntries);
    auto* settings = new PAProtocolSettings(m_session->instance(), count);
    for (int i = 0; i < count; ++i) {
        settings->setCode(i, offered.at(i).first);
        settings->setProtocolName(i, offered.at(i).second);
    }
    // 5.
    settings->setDeviceValue(modelCode);
    m_session->setSettings(settings);
    // 6. A protocol no longer offered gives way to the first one; only a
    // device with nothing to offer, or a first protocol that cannot be
    // selected, fails (a loaded file then opens with that protocol).
    if (settings->indexOf(protocolCode) < 0) {
        if (count == 0)
            return false;
        protocolCode = settings->code(0);
        if (selectWindowProtocol(this, protocolCode) <= 0)
            return false;
    }
    // 7.
    std::vector<char> blob(kPAMaxParamBlobSize, 0);
    const int size = m_session->instance()->getParamBlob(blob.data(), kPAMaxParamBlobSize);
    if (size >= 92) {
        blob[84] = 1;
        const qint32 percent = 50;
        std::memcpy(blob.data() + 88, &percent, sizeof percent);
        blob[28] = 0;
        settings->setParamBlob(protocolCode, blob.data(), size);
    }
    if (cMemManager* mm = memoryManager())
        mm->setMemoryPercent(50);
    // 8.
    for (int which = 0; which < 2; ++which) {
        std::vector<char> filter(kPAMaxParamBlobSize, 0);
        const int fs = m_session->instance()->getFilterBlob(filter.data(), kPAMaxParamBlobSize, which);
        if (fs > 0)
            settings->setFilterBlob(protocolCode, filter.data(), fs, which);
    }
    m_session->storeStatistics(protocolCode);
    m_reportExportPart->reportSettings.reset();
    const int entry = settings->indexOf(protocolCode);
    const QString name = entry >= 0 ? settings->protocolName(entry) : QString();
    if (m_pProtocolLabel) {
        if (onGuiThread(m_pProtocolLabel))
            m_pProtocolLabel->setText(name);
        else
            QMetaObject::invokeMethod(m_pProtocolLabel, "setText", Qt::QueuedConnection,
                                      Q_ARG(QString, name));
    }
    // 9.
    return true;
}

bool PASubWindow::setActive(bool active, bool reserved, bool suspendSwap) {
    const bool moved = VirtualSubWindow::setActive(active, reserved, suspendSwap);
    // Views detached for a load that never came get their models back.
    if (active && onGuiThread(this) && !bodyLoaded && m_iDisplayMode == 0)
        for (int t = 0; t < 2; ++t)
            if (m_pTableView[t] && !m_pTableView[t]->model())
                m_pTableView[t]->setModel(m_modelsPart->tableModel(t));
    return moved;
}

void PASubWindow::refreshOnActivation() {
    // Detach the views before a load.
    if (m_iDisplayMode != 0)
        return;
    for (QTableView* v : m_pTableView)
        if (v)
            v->setModel(nullptr);
    // Only the views' own pending events: timers or a remote command must
    // not run inside a page switch.
    for (QTableView* v : m_pTableView)
        if (v)
            QCoreApplication::sendPostedEvents(v);
}

bool PASubWindow::finishReload() {
    auto attachTables = [this] {
        for (int t = 0; t < 2; ++t)
            if (m_pTableView[t] && m_pTableView[t]->model() != m_modelsPart->tableModel(t))
                m_pTableView[t]->setModel(m_modelsPart->tableModel(t));
    };
    if (!bodyLoaded) {
        if (m_iDisplayMode == 0)
            attachTables();
        return false;
    }
    // 1.
    stopDecoding();
    if (fileName().isEmpty()) {
        bodyLoaded = false;
        m_modelsPart->refreshPcapExportState();
        attachTables();
        return false;
    }
    // 2.
    if (m_pWaveform)
        m_pWaveform->rebuildLabelWidgets(false);
    // 3.
    syncFilterColumnNames(this);
    attachTables();
    if (m_fChartLoaded.exchange(false))
        setGraphMode(true);
    if (m_iDisplayMode == 1) {
        // The chart read with the body replaces the one shown before the
        // protocol is handed it, so that it takes the loaded series over.
        VqGraphicContainer* c = m_pChart ? m_pChart : m_pSpareChart;
        if (c && c->hasPending() && !c->applyLoaded())
            vQMessageBox::warning(this, tr("Strandix"), c->errorString());
        const bool wasShown = m_pChart != nullptr;
        m_chartPart->showChart(); // attaches a chart it takes into service
        if (wasShown && m_session->instance())
            m_session->instance()->attachGraph(m_pChart);
    }
    // 4. The loaded reports read the window's protocol: its record filter
    // decides what the filter models keep.
    m_modelsPart->createReportModels(m_session->instance());
    m_resultsPart->rebuildResultWindows();
    m_fileBodyPart->applyLoadedViews();
    m_modelsPart->SetModelConnect();
    dataDirty = true;
    if (m_pModel[0])
        m_modelsPart->refreshTables();
    m_waveformPart->restoreWaveformMode();
    m_filterPart->restoreProtocolFilter();
    emit sig_FinishLoad();
    m_session->storeStatistics(protocolCode);
    m_resultsPart->resetResultLists(-2); // every kind
    // 5. The stored current record, else the first row.
    for (int t = 0; t < 2; ++t)
        if (m_pTableView[t] && m_modelsPart->tableModel(t) && m_modelsPart->tableModel(t)->rowCount() > 0) {
            const int saved = m_fileBodyPart->savedCurrentRow(t);
            const int row = saved >= 0 && saved < m_modelsPart->tableModel(t)->rowCount() ? saved : 0;
            m_pTableView[t]->setCurrentIndex(m_modelsPart->tableModel(t)->index(row, 0));
        }
    // 6.
    // The file keeps the main window's geometry: a page that opens moves no
    // window, so only this window's docks take their saved state.
    if (!m_stateBytes.isEmpty()) {
        restoreState(m_stateBytes, 0);
        for (QDockWidget* dock : findChildren<QDockWidget*>()) {
            for (int i = 0; i < 16; ++i) {
                if (m_dockName[i].isEmpty() || dock->objectName() != m_dockName[i])
                    continue;
                if (m_dockWidth[i] >= 0 && dock->width() < m_dockWidth[i])
                    dock->setFixedWidth(m_dockWidth[i]);
                if (m_dockHeight[i] >= 0 && dock->height() < m_dockHeight[i])
                    dock->setFixedHeight(m_dockHeight[i]);
            }
        }
    }
    // 7.
    for (int c = 0; c < m_navColumnWidths.size(); ++c)
        m_ui->navTreeWidget->setColumnWidth(c, m_navColumnWidths.at(c));
    for (int c = 0; c < m_statColumnWidths.size(); ++c)
        m_ui->statTreeWidget->setColumnWidth(c, m_statColumnWidths.at(c));
    m_fileBodyPart->applyLoadedLayout();
    // 8.
    bodyLoaded = false;
    if (toolBar)
        toolBar->setConvertToLaEnabled(m_pWaveform && m_pWaveform->sampleCount() > 0);
    m_modelsPart->refreshPcapExportState();
    return true;
}

// A running capture is not counted: the close request refuses a busy window,
// and a window that captures is closed by stopping its capture first.
bool PASubWindow::isBusy() {
    return busy || (m_pWaveform && m_pWaveform->isDecoding());
}

bool PASubWindow::isLAPodConnected() {
    qint32 n = 0;
    return deviceSlot[0] < kNoDevice && getDeviceInfo(int(deviceSlot[0]), VQLA_INFO_PROTOCOL_COUNT, &n) &&
           n > 0;
}

// ---- tool-bar dialogs ----

void PASubWindow::onConnectDevice() {
    // The dialog finds the window it serves through its parent.
    PADeviceDlg dlg(true, this);
    dlg.setProtocolChooser([this] { return runProtocolSelect(); });
    dlg.exec();
    updateModelCode(deviceSlot[0] < kNoDevice);
    const int ports = getDevicePortCount(0);
    toolBar->on_DeviceTypeChanged(ports * getChannelsPerPort(0), ports);
    toolBar->applyModelCode(deviceSlot[0] < kNoDevice, modelCode, deviceSerial[0].isEmpty());
}

void PASubWindow::onMemorySetting() {
    if (!m_session->settings() || !m_session->instance())
        return;
    auto* blob = static_cast<char*>(m_session->settings()->paramBlob(protocolCode));
    const int size = m_session->settings()->paramSize(protocolCode);
    if (!PAConfigFields::fits(blob, size))
        return;
    cMemManager* mm = memoryManager();
    const int budgetKiB = mm ? mm->refresh() : 0;
    if (!runConfigDialog(blob, size, budgetKiB, this))
        return;
    qint32 percent = 0;
    std::memcpy(&percent, blob + PAConfigFields::kPcMemPercent, sizeof percent);
    if (mm)
        mm->setMemoryPercent(unsigned(percent));
    m_session->instance()->setParamBlob(blob);
}

void PASubWindow::onProtocolSetting() {
    runProtocolSelect();
}

bool PASubWindow::runProtocolSelect() {
    // 1. The hide workers are stopped rather than paused: a pause takes
    // effect only between two rows, and the dialog may rebuild the protocol
    // filter they call. The hiding runs again once the dialog has closed.
    for (int t = 0; t < 2; ++t)
        stopTableSearch(this, t);
    PAHideHold hold(this);
    stopDecoding();
    m_fProtocolDlgOpen = true;
    for (QTimer* timer : m_pHintTimer)
        timer->stop();
    // 2.
    QList<PTC_STAT> stats[2];
    for (int which = 0; which < 2; ++which)
        if (QList<PTC_STAT>* list = m_session->instance()->statList(which))
            copyStatItemList(&stats[which], list);
    QByteArray options;
    if (m_session->settings())
        if (auto* blob = static_cast<const char*>(m_session->settings()->paramBlob(protocolCode)))
            if (m_session->settings()->paramSize(protocolCode) >= 68 + 48)
                options = QByteArray(blob + 68, 48);
    std::vector<char> decoderState(kPAMaxParamBlobSize, 0);
    const int decoderStateSize =
        m_session->instance()->getParamBlob(decoderState.data(), kPAMaxParamBlobSize);
    // 3.
    WindowDlgHost host(this);
    bool accepted = false;
    if (deviceSlot[0] < kNoDevice) {
        PAProtocolDlg dlg(&host);
        const int code = protocolDialogHook ? protocolDialogHook(&dlg) : dlg.exec();
        accepted = code == QDialog::Accepted;
    }
    if (!accepted) {
        // 4.
        m_filterPart->ResetFilterSettings();
        m_filterPart->restoreProtocolFilter();
        for (int which = 0; which < 2; ++which)
            if (QList<PTC_STAT>* list = m_session->instance()->statList(which)) {
                freeStatItemList(list);
                copyStatItemList(list, &stats[which]);
            }
        if (decoderStateSize > 0)
            m_session->instance()->setParamBlob(decoderState.data());
    } else {
        // 5.
        if (m_session->settings() && options.size() == 48) {
            const int size = m_session->settings()->paramSize(protocolCode);
            if (auto* blob = static_cast<char*>(m_session->settings()->paramBlob(protocolCode))) {
                if (size >= 68 + 48) {
                    QByteArray copy(blob, size);
                    std::memcpy(copy.data() + 68, options.constData(), 48);
                    m_session->settings()->setParamBlob(protocolCode, copy.data(), size);
                }
            }
        }
        const int entry = m_session->settings() ? m_session->settings()->indexOf(protocolCode) : -1;
        if (entry >= 0) {
            m_pProtocolLabel->setText(m_session->settings()->protocolName(entry));
            m_session->settings()->clearStatLists(entry);
        }
        m_ui->detialEdit->clear();
        m_ui->detailEdit2->clear();
        m_resultsPart->clearResultLists();
        m_ui->navTreeWidget->clear();
        m_ui->statTreeWidget->clear();
        On_DataChange();
        On_LargeDataChange();
        m_waveformPart->applyWaveformDisplayMode();
        if (toolBar)
            toolBar->setSearchState(QString(), 0);
        m_resultsPart->rebuildResultWindows();
    }
    // 6.
    for (QList<PTC_STAT>& copy : stats)
        freeStatItemList(&copy);
    m_fProtocolDlgOpen = false;
    return accepted;
}
