#pragma once
// The software glitch filter: its settings record (saved raw in the capture
// settings block), the worker that runs one pass over a capture's sample
// store. The dialog where the user picks channels and a width is
// SWGlitchFilter (widgets/la/capture).
#include "engine/la/capture/SWFilterSetting.h"

#include <QString>
#include <QThread>
#include <cstddef>

class cSampleStore;

// One pass over the whole store, on its own thread. The store belongs to the
// pass from start() to Done().
class SWFilterThread : public QThread {
    Q_OBJECT
public:
    // One set of block files per LA window: `windowNumber` goes into the names.
    SWFilterThread(cSampleStore* store, int windowNumber, QObject* parent = nullptr);

    // The captured values of block b, W bytes per record, no header.
    static QString backupFileName(int windowNumber, int block);
    // i32 n, n u64 timestamps, n x W values; little-endian.
    static QString filteredFileName(int windowNumber, int block);
    // Records per block for a record width (a block holds at most 1 MiB).
    static quint32 recordsPerBlock(int width) { return width > 0 ? 1048576u / quint32(width) : 0; }

    // Empty when the pass rebuilt the store; otherwise why the store was
    // left as it was.
    QString errorText() const { return m_error; }

    cSampleStore* pStore;
    qint32 iChEnable[256] = {};
    quint8 fBackup = 0;
    quint16 u16Width = 0;
    quint16 u16ChCount = 0;
    qint32 iCount = 0;
    double dWidthPs = 0.0;

signals:
    void sig_Init_Processing();
    void sig_Save_Processing(double);
    void sig_Load_Processing(double);
    void sig_UpdateSize(int);
    void Done();
    void sig_Replace_Processing(double);

protected:
    void run() override;

private:
    bool filterBlock(quint32 b);
    bool readBackupBlock(quint32 b, quint32 n);
    bool rebuildStore(quint32 blocks);

    int m_window;
    quint32 m_perBlock = 0;
    quint64 m_total = 0;
    quint8 m_prevLevel[256];
    quint8 m_pulseLevel[256];
    quint64 m_lastEdgeTime[256];
    QByteArray m_times;
    QByteArray m_values;
    QString m_error;
};
