#pragma once
// Live bit-rate measurement of one line: the instrument samples at 200 MHz,
// the words become transitions and the shortest frequent interval gives the
// rate.
#include <QMutex>
#include <QThread>

#include <atomic>
#include <cstdint>

class cSampleStore;
class QGraphicsView;
class QGraphicsScene;
class QGraphicsPixmapItem;
class QPixmap;

// The 256-byte set-up block that switches the instrument into detection.
void paDetectSetupBlock(unsigned char out[256], quint16 channel);
// Turns detection words (top bits 10) into (time, level of channel) samples
// and estimates the rate; -1 for an empty chunk or 10 samples or fewer.
int paConvertDetectWords(const uint32_t* words, int count, int channel, quint64 sampleRate,
                         cSampleStore* store);
// Bit/s from the store's transitions rounded to 100, -1 when no interval is
// frequent enough.
int paEstimateBitRate(const cSampleStore& store);
// "8.68 us" style text of a duration in picoseconds.
QString paDurationText(quint64 ps);

class cDetectDataRate : public QThread {
    Q_OBJECT
public:
    cDetectDataRate(QGraphicsView* view, QObject* sceneParent);
    ~cDetectDataRate() override;

    std::atomic<quint16> channel{0};
    std::atomic<int> measuredRate{-2};
    std::atomic<int> shownRate{-2};
    quint16 laThreshold = 0;
    quint16 i2cThreshold = 0;
    std::atomic<bool> running{false};
    bool onExtPort = false;
    bool selectI2CPort = false;
    int extPinCode = -1;
    int deviceSlot = 0;
    int blinkCountdown = 0;
    QMutex lock;

    // Draws the trace into the view (GUI thread, under the lock).
    void drawTrace(int rate, int periods);
    // Stops the instrument under the lock, joins the thread, closes the queue.
    void stopAndJoin();

signals:
    void sig_UpdateWaveformUI();

protected:
    void run() override;

private:
    void setupInstrument();
    int readAndMeasure();

    cSampleStore* m_store;
    QGraphicsView* m_view;
    QGraphicsScene* m_scene;
    QPixmap* m_pixmap;
    QGraphicsPixmapItem* m_item = nullptr;
};
