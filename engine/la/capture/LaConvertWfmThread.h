#pragma once
// Turns the raw ring of device records of a finished LA capture into the
// run-length sample store of the waveform view.
#include <QThread>
#include <QVector>
#include <cstdint>

class cSampleStore;
class LaCapture;

// Layout of the device records of one LA mode.
struct LaRecordFormat {
    quint32 key;
    int recordBits; // R: 32 or 16
    int maskBits;   // M: the type sits in the 3 bits at M - 3
    int timeBits;   // T: delta of time and memory-full records
    int countBits;  // N: delta of value records, above the value bits
    int valueBits;  // V: channel values
};

// The row of the LA mode code; protocol codes use the row of code 100, and a
// code that is in no row reads as the plain LA mode.
LaRecordFormat laRecordFormatFor(quint32 laMode);
// Channel mask of the device set-up: (1 << V) - 1 for a mode code that is a
// row's key, all ones for any other.
quint32 laChannelMaskFor(quint32 laMode);

struct LaConvertResult {
    quint64 triggerPosition = 0; // picoseconds
    bool triggerValid = false;
    QVector<quint64> errors; // times of memory-full records
    bool stoppedOnFull = false;
};

// Converts records [start, end) of the ring (start > end: wrapped; both 0: the
// whole buffer) into the store, which is cleared first and holds 16 channels
// in 2-byte records afterwards. Offsets past the buffer are pulled to its end.
LaConvertResult convertRawCapture(const LaRecordFormat& format, const uchar* raw, quint64 rawSize,
                                  quint64 start, quint64 end, quint64 trigger, cSampleStore* store,
                                  qint64 sampleRate, bool stopOnFull);

class LaConvertWfmThread : public QThread {
    Q_OBJECT
public:
    LaConvertWfmThread(const LaRecordFormat& format, const uchar* raw, quint64 rawSize, quint64 start,
                       quint64 end, quint64 trigger, cSampleStore* store, qint64 sampleRate,
                       LaCapture* controller);

signals:
    void UpdateTrigPos(qulonglong i64TrigPos, bool fTrigValid);
    void sigWaveError(qlonglong i64FirstError, int iErrorCnt);
    void Done();

protected:
    void run() override;

private:
    LaRecordFormat m_format;
    const uchar* m_raw;
    quint64 m_rawSize, m_start, m_end, m_trigger;
    cSampleStore* m_store;
    qint64 m_sampleRate;
    LaCapture* m_controller;
};
