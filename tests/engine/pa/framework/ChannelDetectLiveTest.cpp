// The channel panel against the simulated instrument: the live detection
// measures the default scene's UART (115200 baud on channel 2), the detect
// button copies the rate, and closing the panel stops and joins the worker.
#include "engine/foundation/DeviceRuntime.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cDetectDataRate.h"
#include "widgets/pa/framework/cThresWidget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

namespace {
// Polls about every 5 ms on the calling thread and runs the event loop in between, since no exec()
// is running to deliver queued calls and timers to the panel. The condition is tested once more at
// the end, so one that comes true in the last pass still counts.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}
} // namespace

TEST(ChannelDetectLive, MeasuresSceneUartAndStopsOnClose) {
    qputenv("VQ_SIM_REAL_DEVICES", "1");
    qunsetenv("VQ_SIM_WORDS");
    ASSERT_TRUE(bindDeviceRuntime());
    int slot = -1;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
    ASSERT_EQ(slot, 0); // the current device of the settings pages
    {
        cThresWidget thres;
        // Without a parent, the panel is deleted by hand below, while thres, whose address it was
        // given, still exists.
        auto* panel = new cChannelWidget;
        panel->setupChannels(16, 2, 0, &thres, false, false);
        panel->setChannelName(0, "RX");
        panel->setChannel(0, 2);
        panel->showDataRate("Baud Rate:", true, 1);
        ASSERT_TRUE(waitFor(
            [] {
                // Null as long as no detection is running, which the wait has to allow for.
                cDetectDataRate* d = cChannelWidget::runningDetection();
                return d && d->shownRate == 115200;
            },
            10000))
            << (cChannelWidget::runningDetection() ? cChannelWidget::runningDetection()->shownRate.load()
                                                   : -99);
        EXPECT_EQ(cChannelWidget::runningDetection()->channel.load(), 2);
        // A separate wait, as the label can lag behind the worker's number. Both figures are cut,
        // not rounded: 115200 / 2 is 57.6 kHz, and 115.2 Kbps shows as 115.
        EXPECT_TRUE(waitFor([&] { return panel->m_Freq->text() == "57 KHz (115 Kbps)"; }, 3000))
            << panel->m_Freq->text().toStdString();
        EXPECT_EQ(panel->m_ChName->text(), "RX [2]");
        panel->m_GetBitrateBtn->click();
        EXPECT_EQ(panel->dataRate(), 115200);
        delete panel;
        // Checked without a wait, because the delete returns after the worker has ended. The
        // device is disconnected after that.
        EXPECT_EQ(cChannelWidget::runningDetection(), nullptr);
    }
    disconnectDeviceSlot(slot, 0);
    unbindDeviceRuntime();
    qunsetenv("VQ_SIM_REAL_DEVICES");
}
