#pragma once
// The generator export's worker: runs the file writer of the chosen kind on
// a copy of the conversion record while the window's 200 ms timer asks it
// for progress and its Cancel button raises the flag the writer polls.
#include "engine/capturefiles/GeneratorConvertSetting.h"

#include <QThread>

class cSampleStore;

class LaFileConvertThread : public QThread {
    Q_OBJECT
public:
    // How a run ended: the file written whole, the writer failed (or had
    // nothing to convert), or the stop flag cut the file short.
    enum Outcome : int { Failed = 0, Written = 1, Stopped = 2 };

    // The store and the stop flag belong to the window and outlive the run.
    LaFileConvertThread(QObject* window, GeneratorFileKind kind, const QString& fileName,
                        const cSampleStore* store, const GeneratorConvertSetting& setting,
                        const bool* stopFlag);

    // The waveform file's signal records, read from the view on the GUI
    // thread before the start.
    void setSignalList(std::vector<RhwSignalRecord> list) { m_signalList = std::move(list); }

signals:
    void sig_UpdateSaveProgress(double dbProgress, int iFlag);
    void sig_UpdateCvtInfo(qulonglong i64StartTimestamp, qulonglong i64EndTimestamp, qulonglong i64StartIndex,
                           qulonglong i64EndIndex);
    // Sent first at the end: an Outcome, and why the write failed ("" when
    // there was nothing to convert). Progress code 24 follows only for a
    // written file, the range only for a written or stopped one.
    void sig_ConvertResult(int iOutcome, QString strError);

public slots:
    void on_UpdateProgress();

protected:
    void run() override;

private:
    GeneratorFileKind m_kind;
    QString m_fileName;
    const cSampleStore* m_pStore;
    GeneratorConvertSetting m_setting;
    const bool* m_pStopFlag;
    std::vector<RhwSignalRecord> m_signalList;
    // Written by the writer, read by on_UpdateProgress: through SharedProgress.
    double m_dbProgress = 0;
};
