#pragma once
// The measurement worker of the measurement report: walks the level changes
// of one or two channels inside a time window of the capture and writes each
// job's result texts and the positions of its extremes into the job. One
// worker serves one refresh and deletes itself afterwards. Qt Core only.
#include <QString>
#include <QThread>

#include <atomic>

class cSampleStore;

// One job and its result (in memory only).
struct LA_RUNTIME_MEAS_VAR {
    qint32 iChA = 0; // -1: not resolved
    qint32 iChB = 0;
    qint32 iType = 0; // 0: computed before, passed by
    quint64 i64From = 0;
    quint64 i64To = 0;
    qint32 iRow = 0;
    qint32 iSkipA = 0; // qualified edges passed over (edge-to-edge types)
    qint32 iSkipB = 0;
    quint8 fValid = 0;
    quint64 i64MaxPos = 0;
    quint64 i64MinPos = 0;
    QString strMin, strMax, strAvg, strTotal;

    void reset();
};

class LaMeasThread : public QThread {
    Q_OBJECT
public:
    static constexpr quint64 kMinLevelTime = 1000; // ps, edge-to-edge types

    LaMeasThread();
    ~LaMeasThread() override;

    void setSampleStore(const cSampleStore* store) { m_store = store; }
    void setJobs(LA_RUNTIME_MEAS_VAR* jobs, int n) {
        m_jobs = jobs;
        m_count = n;
    }
    // Computes every job on the calling thread and emits Done; run() calls
    // it on the worker's thread.
    void runJobs();
    // One job, outside any worker (tests, remote commands). stop may be null.
    static void measure(const cSampleStore& store, LA_RUNTIME_MEAS_VAR& job,
                        const std::atomic<bool>* stop = nullptr);

signals:
    // With the array's length when every job ran, 0 when a stop ended the run.
    void Done(LA_RUNTIME_MEAS_VAR* pResult, int iMeasCount);

public slots:
    void onForceStop() { m_stop = true; }

protected:
    void run() override { runJobs(); }

private:
    const cSampleStore* m_store = nullptr;
    LA_RUNTIME_MEAS_VAR* m_jobs = nullptr;
    int m_count = 0;
    // Cleared by the constructor, not by the run: a stop sent between start()
    // and the first job still ends the run.
    std::atomic<bool> m_stop{false};
};
