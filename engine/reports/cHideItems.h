#pragma once
// The worker behind "Hide Items": on its own thread it examines the rows of
// a filter model's source list in order, records the result in the filter
// model, keeps up with a running capture and waits when it has caught up.
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

class PAFilterModel;

class cHideItems : public QObject {
    Q_OBJECT
public:
    explicit cHideItems(PAFilterModel* model);

    // Flag changes wake the worker under its own lock, so none is lost.
    void requestStop();
    void requestPause();
    void wake();
    int nextRow() const;
    int acceptedCount() const;
    // The progress flag; when set, the rows examined since the last report.
    bool takeProgress(int* previousRow, int* currentRow);

signals:
    void finished();
    void sig_UpdateHideItems(int iFirst, int iLast);

public slots:
    void process();

private:
    void restartCounters();

    PAFilterModel* m_model;
    mutable QMutex m_lock;
    QWaitCondition m_wait;
    // Running from construction, so a stop that comes before process() has
    // begun still ends it. Whether it still runs is the model's to keep: the
    // worker deletes itself when its thread ends.
    bool m_keepRunning = true;
    int m_lastReported = 0;
    int m_nextRow = 0;
    int m_acceptedCount = 0;
    bool m_progressChanged = false;
    bool m_pauseRequest = false;
    bool m_wakePending = false;
};
