#pragma once
// What a PA window captures and decodes, apart from the window: the protocol
// instance and its settings store, the record lists of the two reports with
// the lock their appends take, the capture worker on its thread with its
// state, and the statistics the decoder counts. The window's tables, the
// remote commands, the exports and the capture-file body read from it.
#include "engine/pa/framework/PARecordList.h"
#include "engine/core/KvaFwTrigInfo.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>

class PACapture;
class PAProtocolInstance;
class PAProtocolSettings;
class PARecordSource;
class PAReportRecord;
struct PTC_STAT;
class QThread;
class cSampleOverview;
class cSampleStore;

// The capture and stop options of a protocol's settings blob.
struct PACaptureOptions {
    bool repetitive = false;
    int repeatCount = 0; // 0: without end
    bool memoryStop = false;
    int memoryPercent = 50;
    bool recordLimitOn = false;
    int recordLimitMode = 0; // 1: 50,000,000; 2: 10,000; other: recordLimitValue
    int recordLimitValue = 0;

    // Reads the options; a blob shorter than the header gives the defaults.
    static PACaptureOptions fromBlob(const void* blob, int size);
    // The record count at which a capture stops.
    int recordLimit() const;
};

class PACaptureSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRecordLimit = 50000000;
    static constexpr int kNoRecordLimit = 0x4200000;

    PACaptureSession();
    // Frees the protocol's parts: only once no worker uses them.
    ~PACaptureSession() override;

    // ---- protocol ----
    PAProtocolInstance* instance() const { return m_instance; }
    PAProtocolSettings* settings() const { return m_settings; }
    // Takes ownership; the store it replaces is deleted.
    void setSettings(PAProtocolSettings* settings);
    // A session without a settings store (a file opened with no instrument)
    // gets one with an entry for every protocol built in; a window with an
    // instrument has the store its device's protocol list made.
    void ensureSettings();
    // The settings the instance runs with go into the protocol's entry: a
    // store that has not been given them yet writes them all the same.
    void storeCurrentParamBlob(int protocolCode);
    // The options of the protocol's settings blob (defaults without one).
    PACaptureOptions captureOptions(int protocolCode) const;

    // ---- record lists ----
    // Report 1 reads report 0's list while the lists are shared (one report
    // table), a list of its own otherwise.
    PARecordList* recordList(int report) const { return m_list[report == 1 ? 1 : 0]; }
    // Guards the appends to both lists.
    QMutex* listMutex() const { return &m_listLock; }
    // Shared: list 1 is list 0 (an own list 1 goes); not shared: list 1 is a
    // list of its own, a new empty one when it was shared.
    void shareLists(bool shared);
    bool listsShared() const { return m_list[1] == m_list[0]; }
    quint64 recordCount(int report) const;
    // Appends under the lock; the worker, hide and search passes may read.
    void appendRecord(int report, const PAReportRecord& record);
    // The window's own rows (start, demo: no time, their text in the last
    // column of the layout they were written under) move their text from
    // one cell to another when the layout changes.
    void moveInfoTexts(int fromCell, int toCell);
    // What the worker and the decoder write through: the report's list, the
    // lock and the protocol.
    PARecordSource* recordSource(int report) const;

    // ---- capture worker ----
    // A worker with its thread for a capture from the device slot, not yet
    // started; its generation. The worker appends to the record lists and
    // the waveform's stores.
    quint64 prepareWorker(int deviceSlot, int recordLimit);
    // The worker's outputs (again after a model or protocol change); without
    // records in graph mode.
    void setWorkerOutputs(cSampleStore* store, cSampleOverview* overview, bool records);
    void startWorker();
    bool hasWorker() const;
    // A capture thread, current or given up on, has not ended yet.
    bool isThreadAlive() const;
    bool hasThreadStopped() const { return m_threadStopped.load(); }
    // Sets the worker's stop flag; false when there is no worker.
    bool requestWorkerStop();
    // The worker is no longer waited for: its late reports belong to an
    // older generation, and the state turns idle.
    void giveUpWorker();
    // Drops the worker pointer (a stop sequence done with it).
    void dropWorker();
    // The generation its reports carry; a report of an older one changes nothing.
    quint64 generation() const { return m_generation.load(); }
    bool isCurrent(quint64 generation) const { return generation == m_generation.load(); }
    // At the window's close: stops the worker and waits for its thread up to
    // ms; true when no thread runs any more (the session may then go).
    bool shutdown(int ms);

    // What the worker's running reports do (SetRunning, ClearRunning,
    // finished); the window may run them itself.
    void markRunning();
    void markRunningCleared();
    void markThreadStopped();

    bool isRunning() const { return m_running.load(); }
    bool isStopRequested() const { return m_stopRequested.load(); }
    void setStopRequested(bool on) { m_stopRequested = on; }
    QDateTime startTime() const;
    QDateTime endTime() const;
    int recordLimit() const { return m_recordLimit; }
    int dataLostCount() const { return m_dataLost; }
    void setDataLostCount(int n) { m_dataLost = n; }
    bool isForceStopped() const { return m_forceStop; }
    const KVA_FW_TRIG_INFO& forceStopInfo() const { return m_forceStopInfo; }
    void setForceStop(const KVA_FW_TRIG_INFO& info);
    // A new capture: no data lost, no forced stop, no stop asked for.
    void resetRunState();

    // ---- statistics ----
    // The decoder's list of the report (0 or 1); null without one.
    QList<PTC_STAT>* statList(int which) const;
    // Both lists into the protocol's settings entry, and back.
    void storeStatistics(int protocolCode);
    void restoreStatistics(int protocolCode);
    // Statistics read from a capture file take the place of the decoder's
    // lists 0..count-1 (the display keeps them until the next capture).
    void loadStatistics(const QList<PTC_STAT>* lists, int count);
    // A copy of the list over the records first..last (1-based); null when
    // there is nothing to count. Free with pastat::freeStatList.
    QList<PTC_STAT>* statisticsInRange(int which, qint64 first, qint64 last) const;
    // Writes the list as the statistics CSV, atomically; false when it fails.
    static bool saveStatistics(const QString& fileName, const QList<PTC_STAT>* list,
                               QString* error = nullptr);

signals:
    // From the worker's thread, directly: its running state has just changed.
    void workerRunning(quint64 generation);
    void workerRunningCleared(quint64 generation);
    // Queued to the session's thread.
    void workerFinished(quint64 generation);
    void threadFinished(quint64 generation);
    void workerDataLost(quint64 generation, int count);
    // From the worker's thread, directly: the start time of a report's records.
    void captureStartTimeSet(int report, const QDateTime& time);

private:
    class ReportSource;
    void connectWorker(PACapture* worker, QThread* thread, quint64 generation);

    PAProtocolInstance* m_instance = nullptr;
    PAProtocolSettings* m_settings = nullptr;
    PARecordList* m_list[2] = {nullptr, nullptr};
    mutable QMutex m_listLock;
    std::unique_ptr<ReportSource> m_source[2];

    // The worker reports its running state on its own thread (direct
    // connections) before any of its queued signals arrive.
    mutable QMutex m_workerLock; // guards m_worker against the worker's end
    PACapture* m_worker = nullptr;
    QPointer<QThread> m_thread;
    std::atomic<quint64> m_generation{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_threadStopped{true};
    std::atomic<qint64> m_startMs{0};
    std::atomic<qint64> m_endMs{0};
    int m_recordLimit = kNoRecordLimit;
    int m_dataLost = 0;
    bool m_forceStop = false;
    KVA_FW_TRIG_INFO m_forceStopInfo;
};
