// The customised report handler's build cycle over a crafted view: widths
// handed to the view, selections taken from the dialog and from a fetched
// list, a stop, a start over a running build, and the capture file's block.
#include "CustRptFakeView.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/decode/LaCustomizeRptHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/capturefiles/LaBodyItems.h"
#include "tests/common/TestSupport.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace custrpt;

namespace {

struct Recorder {
    QList<QAbstractTableModel*> models; // each sig_UpdateDecodeReport
    QList<std::vector<int>> widths;
    QList<bool> toolbar;
    QList<int> flags;

    void attach(LaCustomizeRptHandler& h) {
        QObject::connect(&h, &LaCustomizeRptHandler::sig_UpdateDecodeReport,
                         [this](QString name, QAbstractTableModel* m, int* w) {
                             EXPECT_EQ(name, "Customized Report");
                             models << m;
                             std::vector<int> v;
                             for (int i = 0; w && w[i]; ++i)
                                 v.push_back(w[i]);
                             widths << v;
                         });
        QObject::connect(&h, &LaCustomizeRptHandler::sig_SetToolbarDisable, [this](bool f) { toolbar << f; });
        QObject::connect(&h, &LaCustomizeRptHandler::sig_UpdateDecodeProgress,
                         [this](double, int f) { flags << f; });
    }
    bool built() const { return !toolbar.isEmpty() && !toolbar.back(); }
};

class CustRptHandler : public ::testing::Test {
protected:
    void SetUp() override {
        addLabel(view.labels, "CLK", LABEL_CHANNEL, {0});
        addLabel(view.labels, "BUS", LABEL_BUS, {1, 2});
        addLabel(view.labels, "DEC", LABEL_PROTOCOL, {0, 1}, "I2C");
        fillStore(view.store, {{0, 0}, {10, 1}, {20, 3}});
        rec.attach(handler);
    }
    bool runToEnd() {
        return sxatest::waitFor([this] { return rec.built() && !handler.isBuilding(); }, 20000);
    }

    FakeView view;
    LaCustomizeRptHandler handler{&view};
    Recorder rec;
};

TEST_F(CustRptHandler, SavedWidthsAreDividedAndKeptForTheSameSelection) {
    const QList<CustRptColumn> two{valueColumn("CLK"), valueColumn("BUS")};
    handler.acceptColumns(two, &view);
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(rec.models.size(), 2); // cleared first, then the built report
    EXPECT_EQ(rec.models[0], nullptr);
    EXPECT_EQ(rec.models[1], handler.report());
    EXPECT_EQ(rec.widths[1], (std::vector<int>{100, 100}));
    EXPECT_EQ(handler.report()->columnCount(), 3);
    EXPECT_EQ(handler.report()->rowCount(), 0);
    EXPECT_EQ(rec.flags.back(), 6);

    // 110 / 1.1 falls just below 100 in double precision.
    handler.setColumnWidths({110, 221});
    int* w = handler.columnWidthArray();
    EXPECT_EQ(w[0], 99);
    EXPECT_EQ(w[1], 200);
    EXPECT_EQ(w[2], 0);

    rec = Recorder();
    rec.attach(handler);
    handler.acceptColumns(two, &view); // the same selection keeps the user's widths
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(rec.widths.back(), (std::vector<int>{99, 200}));

    handler.acceptColumns({valueColumn("BUS"), valueColumn("CLK")}, &view); // a change drops them
    ASSERT_TRUE(sxatest::waitFor([this] { return !handler.isBuilding() && rec.built(); }, 20000));
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(handler.savedWidths().isEmpty());
    EXPECT_EQ(rec.widths.back(), (std::vector<int>{100, 100}));
}

TEST_F(CustRptHandler, NothingToBuildSendsNothing) {
    handler.acceptColumns({}, &view); // an empty selection clears the view only
    EXPECT_EQ(rec.models, (QList<QAbstractTableModel*>{nullptr}));
    EXPECT_FALSE(handler.isBuilding());
    cSampleStore empty;
    handler.applyColumns({[] {
        CustRptColumn c = valueColumn("CLK");
        c.order = 0;
        return c;
    }()});
    view.store.allocateRamLists(); // no samples
    handler.startReport(&view);
    EXPECT_FALSE(handler.isBuilding());
    EXPECT_TRUE(rec.toolbar.isEmpty());
}

TEST_F(CustRptHandler, ApplyColumnsKeepsMarkedRecordsInListOrder) {
    CustRptColumn a = valueColumn("A"), b = valueColumn("B"), c = valueColumn("C");
    a.order = 2;
    b.order = -1;
    c.order = 0;
    handler.setColumnWidths({50});
    handler.applyColumns({a, b, c});
    ASSERT_EQ(handler.columns().size(), 2);
    EXPECT_EQ(handler.columns()[0].label(), "A");
    EXPECT_EQ(handler.columns()[1].label(), "C");
    EXPECT_TRUE(handler.savedWidths().isEmpty());
}

TEST_F(CustRptHandler, StopDuringTheDecodePhaseLeavesTheModelUnloaded) {
    view.holdFirst = true;
    handler.acceptColumns({valueColumn("CLK"), decodeColumn("DEC", "I2C", "Addr")}, &view);
    ASSERT_TRUE(view.entered.tryAcquire(1, 20000));
    handler.forceStop();
    view.gate.release();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(rec.models, (QList<QAbstractTableModel*>{nullptr})); // only the clearing
    EXPECT_EQ(rec.toolbar, (QList<bool>{true, false}));
    EXPECT_EQ(rec.flags.back(), 6);
    EXPECT_EQ(handler.report()->rowCount(), 0);
    EXPECT_EQ(handler.report()->columnCount(), 0);
}

TEST_F(CustRptHandler, StartOverARunningBuildStopsItFirst) {
    view.holdFirst = true;
    handler.acceptColumns({valueColumn("CLK"), decodeColumn("DEC", "I2C", "Addr")}, &view);
    ASSERT_TRUE(view.entered.tryAcquire(1, 20000));
    view.gate.release(); // the held build may end or see the stop: either way it is not shown
    handler.startReport(&view);
    ASSERT_TRUE(runToEnd());
    // One model handed out, by the second build, whose text the model shows.
    ASSERT_EQ(rec.models.size(), 2);
    EXPECT_EQ(rec.models[1], handler.report());
    EXPECT_EQ(view.prepared.load(), 2);
    // CLK changes at 0 and 10 (not at 20, where only the bus moves).
    ASSERT_EQ(handler.report()->rowCount(), 2);
    EXPECT_EQ(handler.report()->data(handler.report()->index(1, 1)).toString(), "1");
    EXPECT_EQ(rec.toolbar.back(), false);
}

QByteArray be(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

TEST_F(CustRptHandler, FileBlocksOfOldAndNewDateVersions) {
    CustRptColumn col = decodeColumn("DEC", "I2C", "Addr");
    col.order = 0;
    struct {
        qint64 dateVersion;
        int recordSize;
        QList<int> widths; // after the read (saved widths were {7, 8})
    } cases[] = {
        {20181225, 96, {30, 40}},
        {20181224, 96, {7, 8}}, // no widths stored: the saved ones stay
        {20181225, 100, {30, 40}},
        {20180409, 64, {7, 8}},
    };
    for (const auto& c : cases) {
        QByteArray block = be(1) + be(c.recordSize);
        QByteArray rec = col.toBytes();
        rec.resize(c.recordSize);
        if (c.recordSize > 96)
            rec.replace(96, c.recordSize - 96, QByteArray(c.recordSize - 96, 'x'));
        block += rec;
        if (c.dateVersion >= 20181225)
            block += be(2) + be(30) + be(40);
        handler.setColumnWidths({7, 8});
        vQDataStream s(&block, QIODevice::ReadOnly);
        LaCustomReportBlock b;
        b.savedWidths = handler.savedWidths();
        QString why;
        ASSERT_TRUE(b.read(s, c.dateVersion, &why)) << why.toStdString();
        handler.loadColumnRecords(b.columns, b.savedWidths,
                                  c.dateVersion >= LaCustomReportBlock::kWidthsSince);
        ASSERT_EQ(handler.columns().size(), 1);
        // A short record keeps what it has: the names; the order and kind read as zero.
        CustRptColumn expect = col;
        if (c.recordSize < 96)
            std::memset(reinterpret_cast<char*>(&expect) + c.recordSize, 0, size_t(96 - c.recordSize));
        EXPECT_TRUE(handler.columns()[0] == expect) << c.dateVersion << " " << c.recordSize;
        EXPECT_EQ(handler.savedWidths(), c.widths) << c.dateVersion;
        EXPECT_EQ(handler.columnRecords().value(0).size(), 96);
    }
}

TEST(CustRptColumnRecord, NamesAreCutOnCharacterBoundaries) {
    CustRptColumn c;
    c.setLabel(QString(20, QChar(0x00E9))); // two bytes each: 15 fit in 31
    EXPECT_EQ(c.label(), QString(15, QChar(0x00E9)));
    c.setProtocolLatin1("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(c.protocol(), "ABCDEFGHIJKLMNO");
    QByteArray raw(96, 'A'); // names without their NUL
    const CustRptColumn r = CustRptColumn::fromBytes(raw);
    EXPECT_EQ(r.label().size(), 31);
}

} // namespace
