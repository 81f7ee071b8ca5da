/*
 * Converts the sample store to a generator file on a worker thread and reports the result by
 * signals. run() hands the writer the progress value and the stop flag. Meanwhile
 * on_UpdateProgress reads the same value and sends it on with code 23.
 */
#include "windows/la/LaFileConvertThread.h"

#include "engine/foundation/SharedProgress.h"

LaFileConvertThread::LaFileConvertThread(QObject* window, GeneratorFileKind kind, const QString& fileName,
                                         const cSampleStore* store, const GeneratorConvertSetting& setting,
                                         const bool* stopFlag)
    : QThread(window), m_kind(kind), m_fileName(fileName), m_pStore(store), m_setting(setting),
      m_pStopFlag(stopFlag) {}

void LaFileConvertThread::on_UpdateProgress() {
    emit sig_UpdateSaveProgress(progressOf(&m_dbProgress), 23);
}

void LaFileConvertThread::run() {
    // Cleared first, so that progress left by an earlier run is not reported for a new one.
    setProgress(&m_dbProgress, 0.0);
    GeneratorConvertInfo info;
    QString error;
    bool ok = false;
    // Without a store the run ends as Failed with an empty error. The last branch moves the signal
    // list away, so another run needs setSignalList first.
    if (!m_pStore)
        ok = false;
    else if (m_kind == GeneratorFileKind::Ktv)
        ok = writeKtvFile(m_fileName, *m_pStore, m_setting, &m_dbProgress, m_pStopFlag, &info, &error);
    else if (m_kind == GeneratorFileKind::Rhv)
        ok = writeRhvFile(m_fileName, *m_pStore, m_setting, &m_dbProgress, m_pStopFlag, &info, &error);
    else
        ok = writeRhwFile(m_fileName, *m_pStore, m_setting, &m_dbProgress, m_pStopFlag, &info,
                          std::move(m_signalList), &error);
    // A stop still leaves a whole file, but only of the part before it: that
    // must not read as a finished conversion.
    const Outcome outcome = !ok ? Failed : stopRequested(m_pStopFlag) ? Stopped : Written;
    emit sig_ConvertResult(outcome, error);
    if (outcome == Written)
        emit sig_UpdateSaveProgress(0.0, 24);
    if (outcome != Failed)
        emit sig_UpdateCvtInfo(info.startTime, info.endTime, info.startIndex, info.endIndex);
}
