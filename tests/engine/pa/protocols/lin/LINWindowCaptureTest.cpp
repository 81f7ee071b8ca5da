// A LIN capture in a real PA window on the simulated instrument: the report
// model shows exactly the simulated frames with their times between the
// window's start and stop rows, and the statistics count them by PID.
#include "LINWordsSupport.h"

#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"

#include <QLineEdit>

namespace {

class LINWindowCapture : public pawindowkit::Fixture {};

TEST_F(LINWindowCapture, ModelRowsAreTheSimulatedFrames) {
    ASSERT_NO_FATAL_FAILURE(openProtocolWindow(kLINProtocolCode));
    PAProtocolInstance* instance = window->protocolInstance();

    const std::vector<std::string> expected = sxatest::fixtureRows("pa/lin/sim_bus_records.txt");
    ASSERT_EQ(10u, expected.size());
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    // Start row, the frames, stop row: nothing more, nothing lost.
    ASSERT_NO_FATAL_FAILURE(pawindowkit::expectRowsBetweenStartAndStop(
        window, expected, [](const PAReportRecord& r) { return lintest::describeRecord(r); }));

    // One item per PID of the scene, each frame once.
    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(9, tree->size());
    for (const PTC_STAT& item : *tree) {
        EXPECT_EQ(1, item.count) << item.caption;
        EXPECT_EQ(QByteArray(item.caption).left(5), "PID: ");
    }
}

// The filter panel's identifier on a simulated capture hides exactly the
// frames with that identifier.
TEST_F(LINWindowCapture, AnIdentifierFilterHidesThoseFrames) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kLINProtocolCode));
    window->protocolCode = kLINProtocolCode;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kLINProtocolCode);
    store->ensureEntry(kLINProtocolCode);
    window->setProtocolSettings(store);
    window->filterPart()->ResetFilterSettings();
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));
    const std::vector<std::string> expected = sxatest::fixtureRows("pa/lin/sim_bus_records.txt");
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), true));
    PADataModel* model = window->reportModel(0);
    ASSERT_EQ(quint64(model->rowCount()), expected.size() + 2);

    // The start and stop rows, and every frame whose identifier is not 22.
    std::vector<qint64> want;
    const PARecordList* list = model->recordList();
    for (quint64 r = 0; r < list->count(); ++r)
        if (lintest::describeRecord(*list->at(r)).find(" id=22 ") == std::string::npos)
            want.push_back(qint64(r));
    ASSERT_EQ(expected.size() + 1, want.size());

    auto* id = window->findChild<QLineEdit*>(QStringLiteral("m_edIDValue"));
    ASSERT_TRUE(id);
    id->setText(QStringLiteral("22"));
    window->filterPart()->on_m_FilterApply_clicked();
    PAFilterModel* f = window->filterModel(0);
    refreshTablesWhilePumping = true;
    ASSERT_TRUE(pump([&] {
        return f->hasHideWorker() && f->hideRowsExamined() == int(model->recordCount()) &&
               f->rowCount() == f->acceptedCount();
    }));
    std::vector<qint64> shown;
    for (int r = 0; r < f->rowCount(); ++r)
        shown.push_back(pafilter::viewRowToRecord(window, 0, r));
    EXPECT_EQ(want, shown);
}

} // namespace
