// The PA window's capture apart from its views: protocol, record lists,
// capture worker and statistics.
#include "engine/pa/framework/PACaptureSession.h"

#include "engine/foundation/SafeSaveFile.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PACapture.h"
#include "engine/pa/framework/PAConfigFields.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PARecordSource.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/PAStatLists.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTextStream>
#include <QThread>
#include <vector>

// ---- options ----

PACaptureOptions PACaptureOptions::fromBlob(const void* blob, int size) {
    PACaptureOptions o;
    PAConfigFields f;
    if (!f.read(blob, size))
        return o;
    o.repetitive = f.repeatEnabled;
    o.repeatCount = f.repeatCount;
    o.memoryStop = f.pcMemLimitEnabled;
    o.memoryPercent = f.pcMemPercent;
    o.recordLimitOn = f.lineLimitEnabled;
    o.recordLimitMode = f.lineLimitMode;
    o.recordLimitValue = f.customLineCount;
    return o;
}

// With the limit switched off the result is 69,206,016, which lies above the largest limit a user
// can set. In custom mode the value is clamped: 0 gives 1, 2,500 stays 2,500 and 60,000,000 gives
// 50,000,000.
int PACaptureOptions::recordLimit() const {
    if (!recordLimitOn)
        return PACaptureSession::kNoRecordLimit;
    if (recordLimitMode == 1)
        return PACaptureSession::kMaxRecordLimit;
    if (recordLimitMode == 2)
        return 10000;
    // A limit of 0 or below would stop every capture at its first row.
    return qBound(1, recordLimitValue, PACaptureSession::kMaxRecordLimit);
}

// ---- the worker's view of a report ----

class PACaptureSession::ReportSource : public PARecordSource {
public:
    // Holds only the session and a report number and asks the session again on each call, so it
    // stays valid when shareLists swaps list 1. Callers that keep the returned list pointer do not
    // get that benefit.
    ReportSource(PACaptureSession* session, int report) : m_session(session), m_report(report) {}
    PARecordList* recordList() override { return m_session->recordList(m_report); }
    QMutex* listMutex() const override { return m_session->listMutex(); }
    PAProtocolInstance* protocolInstance() const override { return m_session->instance(); }
    int report() const override { return m_report; }
    void setCaptureStartTime(const QDateTime& t) override {
        emit m_session->captureStartTimeSet(m_report, t);
    }

private:
    PACaptureSession* m_session;
    int m_report;
};

// ---- session ----

PACaptureSession::PACaptureSession() : m_instance(new PAProtocolInstance) {
    // Both reports start on one shared list. Equal pointers are what marks sharing, so code that
    // deletes list 1 has to compare it with list 0 first or the same list is freed twice.
    m_list[0] = m_list[1] = new PARecordList;
    m_source[0].reset(new ReportSource(this, 0));
    m_source[1].reset(new ReportSource(this, 1));
}

PACaptureSession::~PACaptureSession() {
    delete m_settings;
    m_instance->freeParts();
    m_instance->partsFreeing = nullptr;
    delete m_instance;
    if (m_list[1] != m_list[0])
        delete m_list[1];
    delete m_list[0];
}

void PACaptureSession::setSettings(PAProtocolSettings* settings) {
    // Passing the store already held must do nothing; without this check it would be deleted and
    // then kept as a dangling pointer.
    if (settings == m_settings)
        return;
    delete m_settings;
    m_settings = settings;
}

void PACaptureSession::ensureSettings() {
    if (m_settings)
        return;
    auto* store = new PAProtocolSettings(m_instance, 0);
    int n = 0;
    // The table ends at a row whose code is 0. Rows that cannot create an instance are skipped, so
    // r counts rows and n counts entries: if row 1 of three has no creator, rows 0 and 2 become
    // entries 0 and 1. The count is raised before the code is written, so the entry exists by
    // then.
    for (int r = 0;
         PAProtocolOpsTable && PAProtocolOpsTable[r].ProtocolCode && n < PAProtocolSettings::kMaxEntries;
         ++r) {
        if (!PAProtocolOpsTable[r].CreateInstance)
            continue;
        store->setCount(n + 1);
        store->setCode(n++, PAProtocolOpsTable[r].ProtocolCode);
    }
    m_settings = store;
}

void PACaptureSession::storeCurrentParamBlob(int protocolCode) {
    // Stores only when the instance is running this very protocol and the store has an entry for
    // it; otherwise one protocol's settings would be filed under another's code. A blob size of 0
    // or below, or above the buffer, leaves the stored entry as it was.
    const PAProtocolOps* row = m_instance->row();
    if (!m_settings || !row || row->ProtocolCode != protocolCode || m_settings->indexOf(protocolCode) < 0)
        return;
    std::vector<char> buf(kPAMaxParamBlobSize);
    const int n = m_instance->getParamBlob(buf.data(), kPAMaxParamBlobSize);
    if (n > 0 && n <= kPAMaxParamBlobSize)
        m_settings->setParamBlob(protocolCode, buf.data(), n);
}

PACaptureOptions PACaptureSession::captureOptions(int protocolCode) const {
    if (!m_settings)
        return PACaptureOptions();
    // Reads the stored blob, not the live instance: settings changed in the instance show up here
    // only once they have been put into the store, as storeCurrentParamBlob does.
    return PACaptureOptions::fromBlob(m_settings->paramBlob(protocolCode),
                                      m_settings->paramSize(protocolCode));
}

// ---- record lists ----

void PACaptureSession::shareLists(bool shared) {
    // Calling this with the state already in force changes nothing. Going to shared discards the
    // records of list 1, and pointers to that list taken earlier are dead afterwards; going back
    // gives report 1 an empty list while report 0 keeps its records.
    QMutexLocker lock(&m_listLock);
    if (shared && m_list[1] != m_list[0]) {
        delete m_list[1];
        m_list[1] = m_list[0];
    } else if (!shared && m_list[1] == m_list[0]) {
        m_list[1] = new PARecordList;
    }
}

quint64 PACaptureSession::recordCount(int report) const {
    // The list lock is not recursive: calling this or appendRecord while already holding
    // listMutex() deadlocks.
    QMutexLocker lock(&m_listLock);
    return recordList(report)->count();
}

void PACaptureSession::appendRecord(int report, const PAReportRecord& record) {
    QMutexLocker lock(&m_listLock);
    recordList(report)->append(&record);
}

void PACaptureSession::moveInfoTexts(int fromCell, int toCell) {
    if (fromCell == toCell || fromCell < 0 || toCell < 0 || fromCell >= PAReportRecord::kCellCount ||
        toCell >= PAReportRecord::kCellCount)
        return;
    QMutexLocker lock(&m_listLock);
    PARecordList* list = m_list[0];
    // A row moves only if it is an info row without a time, holds text in the old cell and has
    // nothing in the new one. Moving from cell 2 to 4 therefore leaves a filled cell 4 alone, and
    // a second identical call finds cell 2 empty and does nothing.
    for (quint64 i = 0; i < list->count(); ++i) {
        PAReportRecord* r = list->at(i);
        if (r->kind != PAReportRecord::kKindInfo || r->timestamp != PAReportRecord::kNoTime ||
            r->cells.type(fromCell) != PARecordCells::Text || !r->cells.isNull(toCell))
            continue;
        r->cells.setText(toCell, r->cells.value(fromCell).toString());
        r->cells.setNull(fromCell);
    }
}

PARecordSource* PACaptureSession::recordSource(int report) const {
    return m_source[report == 1 ? 1 : 0].get();
}

// ---- capture worker ----

quint64 PACaptureSession::prepareWorker(int deviceSlot, int recordLimit) {
    auto* thread = new QThread;
    auto* worker = new PACapture(deviceSlot, m_instance);
    // An object can change threads only while it has no parent, so the worker is created without
    // one and later deleted through its finished signal.
    worker->moveToThread(thread);
    // Raised before the connections are made, because each of them captures the number. From here
    // on, reports still to come from an earlier worker count as old.
    const quint64 generation = ++m_generation;
    {
        QMutexLocker lock(&m_workerLock);
        m_worker = worker;
    }
    m_thread = thread;
    m_running = false;
    m_threadStopped = false;
    m_recordLimit = recordLimit;
    worker->setRecordLimit(recordLimit);
    connectWorker(worker, thread, generation);
    return generation;
}

void PACaptureSession::connectWorker(PACapture* worker, QThread* thread, quint64 generation) {
    // The life of a run: the thread's start calls process, the worker's finished ends the event
    // loop and schedules the worker's deletion, and the thread's own finished schedules the thread
    // object's deletion. The session deletes neither itself.
    connect(thread, &QThread::started, worker, &PACapture::process);
    connect(worker, &PACapture::finished, thread, &QThread::quit);
    connect(worker, &PACapture::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Queued: it may arrive after the next run of a series has started.
    connect(thread, &QThread::finished, this, [this, generation] { emit threadFinished(generation); });

    // Direct: the running state changes on the worker's thread before any of
    // its queued signals reach the session.
    connect(
        worker, &PACapture::SetRunning, this,
        [this, generation] {
            if (!isCurrent(generation))
                return;
            markRunning();
            emit workerRunning(generation);
        },
        Qt::DirectConnection);
    connect(
        worker, &PACapture::ClearRunning, this,
        [this, generation] {
            if (!isCurrent(generation))
                return;
            markRunningCleared();
            emit workerRunningCleared(generation);
        },
        Qt::DirectConnection);
    // Its last direct call: the worker is deleted after this returns, so
    // the pointer is dropped under the lock the GUI thread takes to use it.
    connect(
        worker, &PACapture::finished, this,
        [this, worker] {
            QMutexLocker lock(&m_workerLock);
            // A newer worker may already be in place when an old one ends, so the pointer is
            // cleared only if it still names this worker.
            if (m_worker == worker)
                m_worker = nullptr;
        },
        Qt::DirectConnection);
    connect(worker, &PACapture::finished, this, [this, generation] {
        // Only the session's state is guarded by the generation; the signal goes out either way
        // with its number. If run 3 was given up and the current number is 4, its end is still
        // announced as 3, and receivers have to compare.
        if (isCurrent(generation))
            markThreadStopped();
        emit workerFinished(generation);
    });
    connect(worker, &PACapture::sigDataLost, this, [this, generation](int n) {
        if (isCurrent(generation))
            m_dataLost = n;
        emit workerDataLost(generation, n);
    });
}

void PACaptureSession::markRunning() {
    // Start and end get the same moment, so the run has zero length until markRunningCleared moves
    // the end. The times are set before the running flag, so a thread that sees the flag also
    // finds this run's start. Clearing the session's stop mark does not touch the worker's own
    // stop flag.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_startMs = now;
    m_endMs = now;
    m_running = true;
    m_stopRequested = false;
}

void PACaptureSession::markRunningCleared() {
    // The pointer goes first: once the session reads as idle, no stop request or output change can
    // reach the worker any more.
    dropWorker();
    m_running = false;
    m_endMs = QDateTime::currentMSecsSinceEpoch();
}

void PACaptureSession::markThreadStopped() {
    m_threadStopped = true;
}

void PACaptureSession::setWorkerOutputs(cSampleStore* store, cSampleOverview* overview, bool records) {
    // Holding the lock keeps the worker alive during the call, since its finished handler needs
    // the same lock before the worker can be deleted. While the lists are shared, both sources
    // lead to the same list.
    QMutexLocker lock(&m_workerLock);
    if (m_worker)
        m_worker->setOutputs(records ? m_source[0].get() : nullptr, records ? m_source[1].get() : nullptr,
                             store, overview);
}

void PACaptureSession::startWorker() {
    QThread* thread = m_thread;
    if (!thread)
        return;
    thread->start();
    QThread::yieldCurrentThread();
    // Qt ignores a priority set on a thread that is not running, so this has to come after
    // start().
    thread->setPriority(QThread::HighPriority);
}

bool PACaptureSession::hasWorker() const {
    QMutexLocker lock(&m_workerLock);
    return m_worker != nullptr;
}

bool PACaptureSession::isThreadAlive() const {
    // A thread that was prepared but not started also counts as alive here, whereas shutdown waits
    // only for one that is running.
    return m_thread && !m_thread->isFinished();
}

bool PACaptureSession::requestWorkerStop() {
    QMutexLocker lock(&m_workerLock);
    if (!m_worker)
        return false;
    // Only raises a flag and returns; the capture goes on until its loop sees the flag and has
    // drained the queue. The session's own stop mark is set separately through setStopRequested.
    m_worker->requestStop();
    return true;
}

void PACaptureSession::giveUpWorker() {
    // The number is raised before the state is cleared, so running reports checked from then on
    // are ignored. The thread itself is not ended and runs on; isThreadAlive still sees it.
    ++m_generation;
    markRunningCleared();
}

void PACaptureSession::dropWorker() {
    QMutexLocker lock(&m_workerLock);
    m_worker = nullptr;
}

bool PACaptureSession::shutdown(int ms) {
    {
        // The lock is released before the wait below: the worker's finished handler takes it too,
        // so waiting with it held would block the worker and use up the whole timeout.
        QMutexLocker lock(&m_workerLock);
        if (m_worker)
            m_worker->requestStop();
    }
    if (m_thread && m_thread->isRunning())
        return m_thread->wait(qMax(0, ms));
    return true;
}

QDateTime PACaptureSession::startTime() const {
    const qint64 ms = m_startMs.load();
    // 0 stands for no run yet and gives an invalid QDateTime rather than the epoch.
    return ms ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime();
}

QDateTime PACaptureSession::endTime() const {
    const qint64 ms = m_endMs.load();
    return ms ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime();
}

void PACaptureSession::setForceStop(const KVA_FW_TRIG_INFO& info) {
    // Only records that a forced stop happened and why; stopping the worker is left to the caller.
    m_forceStop = true;
    m_forceStopInfo = info;
}

void PACaptureSession::resetRunState() {
    m_dataLost = 0;
    // The trigger info keeps its old content, so forceStopInfo means something only while
    // isForceStopped is true.
    m_forceStop = false;
    m_stopRequested = false;
}

// ---- statistics ----

QList<PTC_STAT>* PACaptureSession::statList(int which) const {
    return m_instance->statList(which);
}

void PACaptureSession::storeStatistics(int protocolCode) {
    if (!m_settings)
        return;
    for (int which = 0; which < 2; ++which)
        if (QList<PTC_STAT>* list = statList(which))
            m_settings->setStatList(protocolCode, list, which);
}

void PACaptureSession::restoreStatistics(int protocolCode) {
    if (!m_settings)
        return;
    for (int which = 0; which < 2; ++which)
        if (QList<PTC_STAT>* list = statList(which))
            m_settings->statListInto(protocolCode, list, which);
}

void PACaptureSession::loadStatistics(const QList<PTC_STAT>* lists, int count) {
    // Set first: asking for a list must not bring back the decoder's tree. A
    // protocol with one statistics tree hands it out for both lists:
    // emptying it for the second would drop the first.
    m_instance->statLoaded = 1;
    const QList<PTC_STAT>* first = nullptr;
    for (int t = 0; t < 2; ++t) {
        cProtocolStat* stat = t == 0 ? m_instance->stat : m_instance->stat2;
        QList<PTC_STAT>* list = statList(t);
        if (!list || (t == 1 && list == first))
            continue;
        first = list;
        // The lock is per tree and does nothing when there is no tree. The old items are freed
        // before the copy, so a list at or beyond count ends up empty: with count 1 and two
        // separate lists, the second is just cleared.
        QMutexLocker lock(stat ? stat->mutex() : nullptr);
        freeStatItemList(list);
        if (t < count)
            copyStatItemList(list, &lists[t]);
    }
}

QList<PTC_STAT>* PACaptureSession::statisticsInRange(int which, qint64 first, qint64 last) const {
    if (first < 0 || last < 0 || last < first)
        return nullptr;
    const QList<PTC_STAT>* full = statList(which);
    if (!full || full->isEmpty())
        return nullptr;
    QList<PTC_STAT>* list = pastat::statListInRange(full, first, last);
    // Null is the one answer for nothing to count, so an empty result is freed here; the caller
    // would have no pointer left to free it with.
    if (list->isEmpty()) {
        pastat::freeStatList(list);
        return nullptr;
    }
    return list;
}

bool PACaptureSession::saveStatistics(const QString& fileName, const QList<PTC_STAT>* list, QString* error) {
    SafeSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    // The list is used without a null check, so callers must pass a real one; an empty list is
    // fine.
    pastat::writeStatLines(out, QString(), 0, list->size(), list);
    // The stream buffers its text, so a failed write may show in its status only after the flush.
    // The check has to sit between flush and commit, so that a partly written file is cancelled
    // instead of committed.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        file.cancelWriting();
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
