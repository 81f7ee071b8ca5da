#pragma once
// One protocol-analyzer capture on a thread of its own: programs the
// instrument from the protocol's settings, drains the device read queue into
// the protocol's word-stream decoder until stopped, then builds the waveform
// overview and reports the end.
#include "engine/pa/framework/PARecordList.h"

#include <QObject>
#include <atomic>

class PAProtocolInstance;
class PARecordSource;
class cSampleStore;
class cSampleOverview;

class PACapture : public QObject {
    Q_OBJECT
public:
    PACapture(int deviceSlot, PAProtocolInstance* instance);

    // The secondary model is only used together with a main model.
    void setOutputs(PARecordSource* mainModel, PARecordSource* secondaryModel, cSampleStore* sampleStore,
                    cSampleOverview* overviewTarget);
    // From the GUI thread, before or while process runs: a worker is used
    // for one capture, so a stop asked for before it started is kept.
    void requestStop() { m_stop.store(true); }
    bool isStopRequested() const { return m_stop.load(); }
    // Record count at which the window stops the capture; set before start.
    void setRecordLimit(int limit) { m_recordLimit = limit; }
    int recordLimit() const { return m_recordLimit; }

    quint64 sampleRate() const { return m_sampleRate; }
    int queueSize() const { return m_queueSize; }

signals:
    void finished();
    void SetRunning();
    void ClearRunning();
    void sigUpdateSampleRate(qulonglong i64CurSampleRate);
    void sigDataLost(int iDataLost);

public slots:
    void process();

private:
    void buildOverview();

    int m_slot;
    PAProtocolInstance* m_instance;
    std::atomic<bool> m_stop{false};
    int m_queueSize = 10;
    quint64 m_sampleRate = 200000000;
    int m_dataLost = 0;
    int m_recordLimit = 0x4200000;
    PARecordSource* m_mainModel = nullptr;
    PARecordSource* m_secondaryModel = nullptr;
    PARecordList* m_mainList = nullptr;
    PARecordList* m_secondaryList = nullptr;
    cSampleStore* m_store = nullptr;
    cSampleOverview* m_overview = nullptr;
};
