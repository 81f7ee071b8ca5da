// A PA window that selects LTPI shows two reports: the frames of both lanes
// and the tunnelled traffic, each under its own columns.
#include "../../window/PAWindowKit.h"
#include "pa/protocols/ltpi/LTPINames.h"
#include "pa/protocols/ltpi/LTPIOpsRow.h"
#include "la/waveform/WaveformArea.h"
#include "pa/protocols/ltpi/cLTPIParam.h"
#include "pa/protocols/ltpi/cPALTPI_FWData.h"

#include <QCoreApplication>

namespace {

class LTPIWindow : public pawindowkit::Fixture {};

TEST_F(LTPIWindow, SelectingLTPIShowsBothReports) {
    registerLTPIOps();
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kLTPIProtocolCode));
    window->SetCurrProtocolFieldInfo();
    EXPECT_FALSE(window->isSingleList());

    PADataModel* frames = window->reportModel(0);
    PADataModel* tunnels = window->reportModel(1);
    ASSERT_TRUE(frames && tunnels);
    EXPECT_EQ(frames->headerData(2, Qt::Horizontal).toString(), "Frame");
    EXPECT_EQ(tunnels->headerData(1, Qt::Horizontal).toString(), "Channel");

    EXPECT_EQ(frames->headerData(6, Qt::Horizontal).toString(), "Information");
    EXPECT_EQ(tunnels->headerData(6, Qt::Horizontal).toString(), "RAW(h)");
    EXPECT_EQ(instance->recordTypeName(0x01BC00 | kLtpiCodeSubtype), "Link Speed (01)");
}

// The final call runs on the capture thread: the view gets the trigger
// position by a queued call, on its own thread.
TEST_F(LTPIWindow, FinalCallHandsTheTriggerPositionToTheView) {
    PAProtocolInstance instance;
    ASSERT_EQ(ltpiCreateInstance(&instance, kLTPIProtocolCode), 2);
    static_cast<cLTPIParam*>(instance.param)->blob().header.laMode = 1;
    auto* decoder = static_cast<cPALTPI_FWData*>(instance.decoder);
    WaveformArea view(false, 4, 1, nullptr);
    decoder->setWaveformView(&view);
    decoder->setTriggerPosition(123456);
    const quint32 words[] = {0xC0000001u, 0x80000000u};
    ltpiProcessData(&instance, words, sizeof words, 3);
    EXPECT_EQ(ltpiProcessData(&instance, nullptr, 0, 0), 0);
    EXPECT_EQ(view.triggerPosition(), 0u);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view.triggerPosition(), 123456u);

    // Without level logging nothing is handed over.
    static_cast<cLTPIParam*>(instance.param)->blob().header.laMode = 0;
    decoder->setTriggerPosition(7);
    ltpiProcessData(&instance, nullptr, 0, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view.triggerPosition(), 123456u);
}

} // namespace
