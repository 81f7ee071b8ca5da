#pragma once
// The live bit-rate detection of one line: a thread that drives the
// instrument and measures, and the trace it draws into a view.
#include "engine/pa/framework/PADetectRate.h"

#include <QMutex>
#include <QThread>

#include <atomic>

class QGraphicsView;
class QGraphicsScene;
class QGraphicsPixmapItem;
class QPixmap;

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
    int rateDetectKind = 32;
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
