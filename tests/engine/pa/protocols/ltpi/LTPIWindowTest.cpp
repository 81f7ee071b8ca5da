// A PA window that selects LTPI shows two reports: the frames of both lanes
// and the tunnelled traffic, each under its own columns.
#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/ltpi/LTPINames.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "widgets/waveform/WaveformArea.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"
#include "LTPISimSupport.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "tests/common/TestSupport.h"
#include "tests/common/ViewKit.h"

#include <QCoreApplication>
#include <QTableView>
#include <QTextBrowser>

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

// The trigger lies at the first record it marked. The final call runs on the
// capture thread: the view gets the position by a queued call, on its own
// thread.
TEST_F(LTPIWindow, FinalCallHandsTheTriggerPositionToTheView) {
    PAProtocolInstance instance;
    ASSERT_EQ(ltpiCreateInstance(&instance, kLTPIProtocolCode), 2);
    PARecordList list;
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    LTPISettingsBlob& settings = static_cast<cLTPIParam*>(instance.param)->blob();
    settings.header.laMode = 1;
    settings.triggerEnable = 1; // marks the lane that speaks alone: lane 1
    auto* decoder = static_cast<cPALTPI_FWData*>(instance.decoder);
    sxatest::SessionView view(false, 4, 1, nullptr);
    decoder->setWaveformView(&view);

    // Lane 1 alone in the first word, so the marks go to lane 1; a lane-0
    // frame from the second word, a lane-1 frame from the fourth; 10 ns a
    // word.
    quint8 f[16] = {0xFC, 0x00, 0x01, 0x02};
    f[15] = ltpiCrcNormal(f + 1, 14);
    std::vector<quint32> words;
    for (int i = 0; i < 19; ++i) {
        words.push_back(0xC0000000u | 100);
        quint32 w = 0x80000000u;
        if (i >= 1 && i <= 16)
            w |= 0x8000u | f[i - 1] | (i == 1 ? 0x100u : 0);
        if (i >= 3)
            w |= quint32(f[i - 3]) << 16 | (i == 3 ? 1u << 24 : 0);
        words.push_back(w);
    }
    ltpiProcessData(&instance, words.data(), int(words.size() * 4), 3);
    EXPECT_EQ(ltpiProcessData(&instance, nullptr, 0, 0), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(1)->kind, 0x84);
    EXPECT_EQ(decoder->triggerPosition(), 40000u);
    EXPECT_EQ(view.triggerPosition(), 0u);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view.triggerPosition(), 40000u);

    // Without level logging nothing is handed over; a new capture forgets
    // the position until its trigger marks a record.
    settings.header.laMode = 0;
    settings.triggerEnable = 0;
    ltpiProcessData(&instance, words.data(), int(words.size() * 4), 3);
    ltpiProcessData(&instance, nullptr, 0, 0);
    EXPECT_EQ(decoder->triggerPosition(), 0u);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view.triggerPosition(), 40000u);
}

// A PA capture on the simulated link: the window attaches its view to the
// decoder and shows the frames of both lanes in time order, those still in
// the reorder window at the stop included.
TEST_F(LTPIWindow, CaptureShowsTheSimulatedLinkInTimeOrder) {
    registerLTPIOps();
    qunsetenv("VQ_SIM_LTPI_CRC");
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kLTPIProtocolCode));
    window->SetCurrProtocolFieldInfo();
    window->protocolCode = kLTPIProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kLTPIProtocolCode);
    store->ensureEntry(kLTPIProtocolCode);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    const std::vector<std::string> expected =
        ltpitest::fixtureLines(sxatest::readFixture("pa/ltpi/sim_link_records.txt"));
    ASSERT_EQ(64u, expected.size());
    PADataModel* model = window->reportModel(0);
    // The start row; once all but the window's 30 frames show, every frame
    // has been decoded.
    // Then one Default I/O frame a lane and period of the tunnel part.
    const size_t tunnelFrames = 2 * 4100;
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(
        window, 1 + expected.size() + tunnelFrames - cPALTPI_FWData::kWindow, false));
    ASSERT_TRUE(instance->decoder && window->includedWaveform());
    EXPECT_EQ(instance->decoder->waveformView(), window->includedWaveform());

    // The frame table holds report 0 alone: start row, the frames, stop
    // row; the tunnel table its own list.
    EXPECT_EQ(window->session()->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    std::vector<const PAReportRecord*> frames;
    for (quint64 i = 0; i < list->size(); ++i) {
        EXPECT_EQ(list->at(i)->report, 0) << i;
        frames.push_back(list->at(i));
    }
    EXPECT_NE(window->reportModel(1)->recordList(), list);
    ASSERT_EQ(frames.size(), expected.size() + tunnelFrames + 2);
    EXPECT_EQ(frames.front()->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(frames.back()->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (size_t i = 1; i <= expected.size(); ++i)
        got.push_back(ltpitest::describeRecord(*frames[i]));
    EXPECT_EQ(expected, got);

    // The start and stop rows read in the last column of each table.
    model->doUpdateUI();
    const int last = int(frames.size()) - 1;
    EXPECT_EQ(model->data(model->index(0, 6)).toString(), "*** Capture Started");
    EXPECT_EQ(model->data(model->index(last, 6)).toString(), "*** Capture Stopped");
    PADataModel* tunnels = window->reportModel(1);
    tunnels->doUpdateUI();
    EXPECT_EQ(tunnels->data(tunnels->index(0, 6)).toString(), "*** Capture Started");
    // Tunnel rows show the texts made from their cells.
    int row = -1;
    for (int r = 1; r < tunnels->rowCount() && row < 0; ++r)
        if (tunnels->data(tunnels->index(r, 1)).toString() == "I2C0")
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(tunnels->data(tunnels->index(row, 3)).toString(), "Write");
    EXPECT_EQ(tunnels->data(tunnels->index(row, 4)).toString(), "S | 0X50 W | [00 12] | P");
    EXPECT_EQ(tunnels->data(tunnels->index(row, 5)).toString(),
              "OK | ACK | 2 data bytes | STOP | 3 ACK events");
}

// An incomplete frame shows the bytes the lane carried, as the decoder
// wrote them in the "Data(h)" column.
TEST_F(LTPIWindow, IncompleteFrameShowsTheBytesOfTheBus) {
    PAProtocolInstance instance;
    ASSERT_EQ(ltpiCreateInstance(&instance, kLTPIProtocolCode), 2);
    PADataModel model(&instance);
    model.columnInfo();
    QStringList names;
    QList<int> formats;
    for (int i = 0; i < instance.mainColumns->count(); ++i) {
        names << QString::number(i);
        formats << instance.mainColumns->entryFormat(i);
    }
    model.setColumnInfo(names, formats);
    PAReportRecord r;
    r.cells.setInt(0, 0);
    r.cells.setInt(1, 6);
    r.cells.setLatin1(3, "FC 00 02", 8);
    const quint8 info[3] = {0xA2, 3, 0};
    r.cells.setBytes(5, info, 3);
    model.recordList()->append(&r);
    model.doUpdateUI();
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), "FC 00 02");
}

} // namespace
