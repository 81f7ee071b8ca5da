/*
 * Builds the customised report in a worker thread and loads the finished text into a table model
 * on the handler's own thread. startReport ends an earlier run, empties the model and the text
 * buffer, and starts a worker; the worker's queued ready signal leads to onCustReportReady, which
 * fills the model and announces it with a width array. Worker and handler share the text buffer,
 * the default widths and an atomic progress counter that a timer polls. A running worker is
 * therefore waited for before the buffer and the widths are cleared.
 */
#include "engine/la/decode/LaCustomizeRptHandler.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "engine/la/decode/CustRptView.h"
#include "engine/la/decode/LaCustRptThread.h"
#include "engine/la/decode/LaDecodeReport.h"

#include <QTimer>

LaCustomizeRptHandler::LaCustomizeRptHandler(CustRptView* view, QObject* parent)
    : QObject(parent), m_view(view), m_report(new LaDecodeReport(this)),
      m_textBuffer(new cTempFileBuffer(0x400000)) {}

// The model is a child object and is destroyed after this body, so it has to be emptied before the
// text it points into is deleted.
LaCustomizeRptHandler::~LaCustomizeRptHandler() {
    stopRunning();
    m_report->reset();
    delete m_textBuffer;
    delete[] m_widthArray;
}

void LaCustomizeRptHandler::stopRunning() {
    LaCustRptThread* t = m_thread.data();
    if (!t)
        return;
    // Its text buffer and widths are ours: it must be gone before they change.
    t->onForceStop();
    t->wait();
    disconnect(t, nullptr, this, nullptr);
    m_thread.clear();
    // A deleteLater posted by the finished signal may still be waiting; deleting the object
    // removes its posted events, so it is not freed twice.
    delete t;
    if (m_progressTimer)
        m_progressTimer->stop();
}

void LaCustomizeRptHandler::startReport(CustRptView* view) {
    m_stopRequested = false;
    if (view)
        m_view = view;
    cSampleStore* store = m_view ? m_view->custSampleStore() : nullptr;
    // With no columns or no samples this returns before anything is stopped or cleared.
    if (m_columns.isEmpty() || !store || store->sampleCount() == 0)
        return;
    stopRunning();
    m_defaultWidths.clear();
    m_progress = 0;
    m_startTime = m_view->custCaptureStartMs();
    // The model points into the mapped text that the new build replaces.
    m_report->reset();
    m_textBuffer->unmapAndRemove();
    auto* t = new LaCustRptThread(m_columns, m_textBuffer, m_view, &m_defaultWidths, &m_progress);
    m_thread = t;
    // A stopped build's late signal is not the current one's.
    const quint32 generation = ++m_generation;
    // Each connection carries its own number: if build 1 has posted its signal when build 2
    // starts, delivery compares 1 with 2 and does nothing.
    connect(
        t, &LaCustRptThread::sig_CustReportReady, this,
        [this, generation] {
            if (generation == m_generation)
                onCustReportReady();
        },
        Qt::QueuedConnection);
    connect(t, &LaCustRptThread::sig_Exception, this, &LaCustomizeRptHandler::sig_Exception,
            Qt::QueuedConnection);
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    connect(this, &LaCustomizeRptHandler::sig_ForceStop, t, &LaCustRptThread::onForceStop);
    t->start(QThread::InheritPriority);
    if (!m_progressTimer) {
        m_progressTimer = new QTimer(this);
        connect(m_progressTimer, &QTimer::timeout, this, &LaCustomizeRptHandler::onCustReportProgressTimer);
    }
    m_progressTimer->start(100);
    emit sig_SetToolbarDisable(true);
}

void LaCustomizeRptHandler::forceStop() {
    m_stopRequested = true;
    emit sig_ForceStop();
}

void LaCustomizeRptHandler::onCustReportProgressTimer() {
    // The counter is sent divided by 10000, so 2500 goes out as 0.25; nothing is sent while it is
    // still 0.
    if (m_progress > 0)
        emit sig_UpdateDecodeProgress(m_progress / 10000.0, 14);
}

void LaCustomizeRptHandler::onCustReportReady() {
    LaCustRptThread* t = m_thread.data();
    if (m_progressTimer)
        m_progressTimer->stop();
    const bool stopped = m_stopRequested || (t && t->stopRequested());
    if (t) {
        // The ready signal can arrive before the thread has returned from its run, so its result
        // is read after the wait.
        t->wait();
        m_thread.clear();
    }
    // A stopped build skips the model but still reaches the two signals at the end, which release
    // the toolbar and close the progress.
    if (!stopped && t) {
        // The model is loaded here, on the thread its views live on.
        const LaCustRptThread::Result r = t->result();
        if (r.text) {
            m_report->setData(r.text, true, r.psPerSample, r.triggerTime, true);
            m_report->updateTimeFormat(&m_startTime, m_view ? m_view->custSampleRate() : 0);
            emit sig_UpdateDecodeReport(QString::fromLatin1(kReportName), m_report, columnWidthArray());
        }
    }
    emit sig_SetToolbarDisable(false);
    emit sig_UpdateDecodeProgress(m_progress / 10000.0, 6);
}

// The array belongs to the handler and each call frees the previous one, so a receiver must not
// keep an old pointer.
int* LaCustomizeRptHandler::columnWidthArray() {
    const int n = m_defaultWidths.size();
    delete[] m_widthArray;
    m_widthArray = new int[size_t(n) + 1];
    // Saved widths count only if there is one for each default width: 5 saved for 6 columns gives
    // the defaults. A saved 120 is handed out as 109, the whole part of 120 / 1.1.
    const bool saved = m_savedWidths.size() == n;
    for (int i = 0; i < n; ++i)
        m_widthArray[i] = saved ? int(double(m_savedWidths[i]) / 1.1) : m_defaultWidths[i];
    m_widthArray[n] = 0;
    return m_widthArray;
}

void LaCustomizeRptHandler::acceptColumns(const QList<CustRptColumn>& selected, CustRptView* view) {
    emit sig_UpdateDecodeReport(QString::fromLatin1(kReportName), nullptr, nullptr);
    if (selected != m_columns)
        m_savedWidths.clear();
    m_columns = selected;
    startReport(view);
}

void LaCustomizeRptHandler::applyColumns(const QList<CustRptColumn>& fetched) {
    m_savedWidths.clear();
    m_columns.clear();
    // A negative order means the record is not selected; 0 already counts as selected.
    for (const CustRptColumn& c : fetched)
        if (c.order >= 0)
            m_columns << c;
}

QVector<QByteArray> LaCustomizeRptHandler::columnRecords() const {
    QVector<QByteArray> out;
    for (const CustRptColumn& c : m_columns)
        out << c.toBytes();
    return out;
}

void LaCustomizeRptHandler::loadColumnRecords(const QVector<QByteArray>& records, const QList<qint32>& widths,
                                              bool withWidths) {
    m_columns.clear();
    for (const QByteArray& r : records)
        m_columns << CustRptColumn::fromBytes(r);
    if (withWidths)
        m_savedWidths = widths;
}
