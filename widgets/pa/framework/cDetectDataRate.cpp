/*
 * Measures the data rate of one channel on a worker thread and paints the captured signal into a
 * graphics view. The thread sets up the instrument, then reads and converts samples in a loop, and
 * signals the interface about twice a second to redraw. One mutex covers the sample store and most
 * instrument calls, so drawing and stopping fit between two passes. The running flag must be set
 * before the thread starts, and clearing it ends the loop.
 */
#include "widgets/pa/framework/cDetectDataRate.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"

#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <cstring>

namespace {
// Used both to program the instrument and to convert its words, so that the computed times match
// the capture.
constexpr quint64 kDetectRate = 200000000ULL;
} // namespace

cDetectDataRate::cDetectDataRate(QGraphicsView* view, QObject* sceneParent)
    : m_store(new cSampleStore), m_view(view), m_scene(new QGraphicsScene(sceneParent)),
      m_pixmap(new QPixmap(view ? view->size() : QSize(1, 1))) {
    m_store->allocateRamLists();
    m_store->recordWidth = 1;
    if (m_view) {
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setScene(m_scene);
    }
}

// The thread has to be finished before the store it writes to is deleted. The view is detached
// only while it still shows this scene, as another one may have been set since.
cDetectDataRate::~cDetectDataRate() {
    running = false;
    wait();
    if (m_view && m_view->scene() == m_scene)
        m_view->setScene(nullptr);
    delete m_scene;
    delete m_pixmap;
    delete m_store;
}

// Call this from another thread: a thread's wait on itself returns false, so the join loop would
// never end.
void cDetectDataRate::stopAndJoin() {
    running = false;
    while (!lock.tryLock())
        QThread::msleep(5);
    callPaStop(deviceSlot);
    // Released before the join, because the worker may have passed its running check and be
    // waiting for this lock; keeping it would block both threads. The read queue is closed only
    // once the worker can no longer read from it.
    lock.unlock();
    while (!wait(10)) {
    }
    callPaCloseReadQueue(deviceSlot);
}

void cDetectDataRate::setupInstrument() {
    QMutexLocker hold(&lock);
    const int s = deviceSlot;
    measuredRate = -2;
    callPaSetSampleRate(s, unsigned(kDetectRate));
    callPaSetI2CThreshold(s, i2cThreshold);
    callPaSetLAThreshold(s, laThreshold);
    callPaSetStateMode(s, 1, 3);
    callPaSetStateMode(s, 0, 2);
    callPaEnableExtPin(s, onExtPort);
    callPaSetSelI2CPort(s, selectI2CPort);
    // One bit for the measured channel: channel 3 gives 0x8.
    callPaSetChMask(s, 1u << channel.load());
    callPaEnableLAMode(s, 1);
    callPaSelectExtPin(s, extPinCode);
    callPaSetBlockSize(s, 2);
    callPaSetTimeOutValue(s, 500);
    callPaSetPassCnt(s, 0);
    unsigned char block[256];
    paDetectSetupBlock(block, channel.load());
    callPaSendCmd(s, 1, block, sizeof block);
    callPaInitReadQueue(s, 2, 16);
}

// The caller holds the lock. With no data, or once stopped, it returns 0, leaves measuredRate as
// it was and the store empty, which drawTrace shows as a flat line.
int cDetectDataRate::readAndMeasure() {
    m_store->timestamps->clear();
    m_store->values->clear();
    m_store->lastTimestamp = ~quint64(0);
    const uint32_t* data = nullptr;
    int length = 0;
    callPaReadQueueData(deviceSlot, &data, &length);
    if (!data || !running)
        return 0;
    const uint32_t* words = data;
    int bytes = length;
    // length counts bytes, and a block of at least 1024 loses its first 256 words: 4096 bytes
    // leave 3072, or 768 words. A shorter block is converted whole.
    if (bytes >= 1024) {
        words += 256;
        bytes -= 1024;
    }
    measuredRate = paConvertDetectWords(words, bytes / 4, channel.load(), kDetectRate, m_store);
    callPaStop(deviceSlot);
    callPaInitReadQueue(deviceSlot, 2, 16);
    return measuredRate;
}

void cDetectDataRate::run() {
    // `running` is set by whoever starts the thread: a stop that comes
    // before the thread runs must not be undone here, or the join waits on
    // a loop nobody ends.
    QElapsedTimer clock;
    clock.start();
    emit sig_UpdateWaveformUI();
    msleep(10);
    if (!running)
        return;
    setupInstrument();
    if (!running)
        return;
    while (running) {
        if (callPaIsConnectDev(deviceSlot) <= 0) {
            shownRate = -1;
        } else if (running) {
            // Held for one pass only; the sleep below runs unlocked, which gives drawTrace and
            // stopAndJoin their chance to take it.
            QMutexLocker hold(&lock);
            shownRate = readAndMeasure();
        }
        if (!running)
            break;
        if (clock.elapsed() >= 500) {
            clock.restart();
            emit sig_UpdateWaveformUI();
        }
        msleep(10);
    }
}

// Call this on the interface thread, since it paints a pixmap and changes the scene. The lock
// keeps the worker from clearing the lists during the drawing.
void cDetectDataRate::drawTrace(int rate, int periods) {
    if (!m_view)
        return;
    QMutexLocker hold(&lock);
    const int w = m_view->width();
    const int h = m_view->height();
    const int H = h - 1;
    m_scene->clear();
    m_item = nullptr;
    if (m_pixmap->size() != QSize(w, h))
        *m_pixmap = QPixmap(w, h);
    m_pixmap->fill(Qt::black);
    QPainter p(m_pixmap);
    const quint64 n = m_store->sampleCount();
    // The trace starts at entry 1, so two entries are needed, and a rate below 1 cannot serve as
    // the divisor for the window.
    if (n < 2 || rate < 1) {
        p.setPen(Qt::white);
        p.drawLine(0, (H - 1) / 2, w, (H - 1) / 2);
        // After a trace the countdown is 2, so three idle draws show the line alone, the fourth
        // adds the icon, and from then on it appears on every second draw.
        if (blinkCountdown < 0 && (-blinkCountdown) % 2 == 1) {
            QPixmap icon(QStringLiteral("://icon//res//VAV_Question.png"));
            if (!icon.isNull())
                p.drawPixmap(w / 2 - icon.width() / 2, (H - 21) / 2 - icon.height() / 4, icon);
        }
        --blinkCountdown;
    } else {
        blinkCountdown = 2;
        p.setPen(Qt::yellow);
        const int hiY = 10, loY = H - 11;
        const quint64 t0 = *m_store->timestamps->constAt(1);
        // The window is three bit times per period, in picoseconds: 4 periods at rate 1000000 give
        // 12000000. On a view 300 wide that is 40000 per pixel, so an edge 1000000 after t0 lands
        // at x = 25.
        const quint64 window = 3ULL * quint64(periods) * 1000000000000ULL / quint64(rate);
        const quint64 perPx = std::max<quint64>(1, window / quint64(std::max(w, 1)));
        auto xOf = [&](quint64 t) { return int(std::min<quint64>((t - t0) / perPx, quint64(w))); };
        quint8 level = *m_store->values->constAt(1);
        QPolygon poly;
        poly << QPoint(0, level ? hiY : loY);
        int prevX = 0;
        quint64 prevT = t0;
        for (quint64 i = 2; i < n; ++i) {
            const quint8 v = *m_store->values->constAt(i);
            const quint64 t = *m_store->timestamps->constAt(i);
            if (v == level) {
                if (t - t0 > window)
                    break;
                continue;
            }
            const int x = xOf(t);
            // Two points at the same x draw the vertical step. An edge past the window is still
            // added, capped at the right border, before the loop ends.
            poly << QPoint(x, level ? hiY : loY) << QPoint(x, v ? hiY : loY);
            if (x - prevX >= 11) {
                const QString txt = paDurationText(t - prevT);
                const QRect r(prevX, 10, x - 1 - prevX, H - 12 - 10);
                if (p.fontMetrics().horizontalAdvance(txt) < x - prevX - 1)
                    p.drawText(r, Qt::AlignCenter, txt);
            }
            prevX = x;
            prevT = t;
            level = v;
            if (t - t0 > window)
                break;
        }
        // Holds the last level up to the right border when the samples end early.
        poly << QPoint(w, level ? hiY : loY);
        p.drawPolyline(poly);
    }
    // The painter must let go of the pixmap before the scene takes its copy.
    p.end();
    m_item = m_scene->addPixmap(*m_pixmap);
}
