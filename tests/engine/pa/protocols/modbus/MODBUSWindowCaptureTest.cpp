// A Modbus capture in a real PA window on the simulated instrument: the
// report model shows the simulated frames between the window's start and
// stop rows, and the statistics count them.
#include "MODBUSWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"
#include "widgets/pa/protocols/modbus/MODBUSWidgetsRow.h"
#include "widgets/pa/protocols/modbus/cMODBUSSetDlg.h"
#include "widgets/pa/framework/cChannelWidget.h"

#include <QComboBox>

namespace {

class MODBUSWindowCapture : public pawindowkit::Fixture {};

TEST_F(MODBUSWindowCapture, ModelRowsAreTheSimulatedFrames) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, 117));
    window->protocolCode = 117;
    // One record per frame; the store takes these settings and a capture
    // starts from the store's.
    modbustest::settingsOf(*instance).blockLength = 64;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, 117);
    store->ensureEntry(117);
    window->setProtocolSettings(store);
    ASSERT_EQ(64, modbustest::settingsOf(*instance).blockLength);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    PADataModel* model = window->reportModel(0);
    // The last frame ends with the final call after the stop: wait for the
    // start row and the five frames ended while running.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + 5, false));

    // Start row, six frames, stop row.
    ASSERT_EQ(8, model->rowCount());
    EXPECT_EQ(window->session()->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(list->at(7)->kind, PAReportRecord::kKindInfo);
    std::vector<int> kinds;
    for (quint64 i = 1; i <= 6; ++i)
        kinds.push_back(list->at(i)->kind);
    EXPECT_EQ((std::vector<int>{2, 3, 2, 3, 2, 2}), kinds);
    EXPECT_EQ(QString("Tx(RTU N-8-1)"), model->data(model->index(1, 1), Qt::DisplayRole).toString());
    EXPECT_EQ(QString("Rx(RTU N-8-1)"), model->data(model->index(2, 1), Qt::DisplayRole).toString());
    EXPECT_EQ(QString("01"), model->data(model->index(1, 2), Qt::DisplayRole).toString());
    EXPECT_EQ(QString("C5 CD "), model->data(model->index(1, 6), Qt::DisplayRole).toString());
    EXPECT_EQ(QString("Over 512bytes"), model->data(model->index(5, 8), Qt::DisplayRole).toString());

    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(10, tree->size());
    EXPECT_STREQ("Request", tree->at(0).caption);
    EXPECT_EQ(4, tree->at(1).count); // four requests' addresses
    EXPECT_EQ(2, tree->at(6).count); // two responses' addresses
    EXPECT_EQ(2, tree->at(3).count); // the bad CRC and the cut long frame
}

TEST_F(MODBUSWindowCapture, CaptureRunsAtTheBaudRateTheSettingsPageStored) {
    registerMODBUSWidgets();
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, 117));
    window->protocolCode = 117;
    {
        std::unique_ptr<cMODBUSSetDlg> page(qobject_cast<cMODBUSSetDlg*>(instance->createSettingDlg(0)));
        ASSERT_TRUE(page);
        page->m_channelWidget->m_DataRateCombo->setCurrentText("19200");
        page->SettingOK();
    }
    ASSERT_EQ(19200, modbustest::settingsOf(*instance).baudRate);
    modbustest::settingsOf(*instance).blockLength = 64;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, 117);
    store->ensureEntry(117);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + 2, false));

    PADataModel* model = window->reportModel(0);
    ASSERT_GE(model->rowCount(), 3);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(QString("Tx(RTU N-8-1)"), model->data(model->index(1, 1), Qt::DisplayRole).toString());
    EXPECT_EQ(QString("Rx(RTU N-8-1)"), model->data(model->index(2, 1), Qt::DisplayRole).toString());
    // The request (8 characters) and the 10-character gap before the
    // response: 18 character times of 10 bits at 1 MHz sampling, 52 samples a bit.
    const quint64 apart = list->at(2)->timestamp - list->at(1)->timestamp;
    EXPECT_EQ(quint64(18 * 520) * 1000000u, apart);
}

} // namespace
