// The export job the LA window builds from its waveform view: label rows in
// row order without scope rows, cursor codes to times, trigger as origin.
#include "ExportTestSupport.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "windows/la/LaViewExport.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/LaLabelTable.h"
#include "widgets/waveform/WaveformArea.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace {

class LaViewExportTest : public EnvFixture {};

TEST_F(LaViewExportTest, JobFromTheViewRows) {
    sxatest::SessionView view(false, 16, 1, nullptr);
    LaLabelTable& table = view.labelTable();
    // Clears the view's own rows, from the end, so that the row numbers below count from 0.
    while (table.count() > 0)
        table.removeAt(table.count() - 1);
    CHINFO r;
    zeroChInfo(r);
    initChannelLabel(r, 3, 20);
    ASSERT_TRUE(table.append(r));
    // The row is freed after each append and then filled again for the next; the rows in the table
    // stay readable.
    freeChInfo(r);
    initBusLabel(r, 4, 4, 20);
    r.iValueDisplayType = VALUE_DEC;
    ASSERT_TRUE(table.append(r));
    freeChInfo(r);
    zeroChInfo(r);
    r.iLabelType = LABEL_STACKED_SCOPE;
    const qint32 scope = kStackedScopeChannelBase;
    setChannels(r, &scope, 1);
    ASSERT_TRUE(table.append(r));
    freeChInfo(r);

    cSampleStore& store = *view.sampleStore();
    store.recordWidth = 2;
    for (quint64 i = 0; i < 4; ++i) {
        const unsigned long long t = i * 10000;
        // The shift puts bit 0 of i on channel 3 and the rest on the bus from channel 4 up. So i =
        // 0 to 3 gives channel values 0, 1, 0, 1 and bus values 0, 0, 1, 1, the two columns of the
        // text expected below.
        const unsigned char v[2] = {(unsigned char)(i << 3), 0};
        store.timestamps->append(&t);
        store.values->appendMany(v, 2);
    }
    // The trigger at 10000 becomes the job's time origin, so the records at 0 to 30000 are written
    // as -10000 to 20000.
    view.onTrigCursorPosChanged(10000, true);
    view.session().cursorInfo.i64Pos[1] = 25000; // B
    view.session().cursorInfo.i64Pos[0] = 5000;  // A

    LaExportJob job;
    std::vector<std::unique_ptr<LaExportDecodeSource>> decoders;
    // The later cursor B is passed as the start, to show that the limits are put in order. The
    // vector owns the decode sources that the job's labels point to, so it has to live as long as
    // the job.
    buildViewExportJob(&view.session(), 'B', 'A', 100000000, 3, &job, &decoders);
    ASSERT_EQ(job.labels.size(), 2u); // the scope row has no logic data
    EXPECT_EQ(job.labels[0].kind, 0);
    EXPECT_EQ(job.labels[0].channels, std::vector<int>{3});
    EXPECT_EQ(job.labels[1].kind, 1);
    EXPECT_EQ(job.labels[1].channels, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(job.labels[1].displayFormat, VALUE_DEC);
    EXPECT_EQ(job.startTime, 5000u); // in time order
    EXPECT_EQ(job.endTime, 25000u);
    EXPECT_EQ(job.timeOrigin, 10000u);
    EXPECT_EQ(job.store, &store);

    // Codes outside A..Z are the data's edges.
    buildViewExportJob(&view.session(), 0, 1, 100000000, 3, &job, &decoders);
    EXPECT_EQ(job.startTime, ~0ull);
    EXPECT_EQ(job.endTime, ~0ull);
    QTemporaryDir dir;
    const QString name = dir.filePath("v.txt");
    EXPECT_EQ(exportStateText(job, name).status, LaExportResult::Done);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected = "Timestamp," + labelName(table.row(0)).toUtf8() + "," +
                                labelName(table.row(1)).toUtf8() +
                                ",\r\n-10000,0,0\r\n0,1,0\r\n10000,0,1\r\n20000,1,1\r\n";
    EXPECT_EQ(f.readAll(), expected);
}

} // namespace

namespace {

// The decode label's items as the export walks them are the decoder host's
// own export walk, group for group.
TEST_F(LaViewExportTest, DecodeItemsWalkLikeTheHostsOwnWalk) {
    sxatest::SessionView view(false, 16, 1, nullptr);
    LaLabelTable& table = view.labelTable();
    while (table.count() > 0)
        table.removeAt(table.count() - 1);
    cSampleStore& store = *view.sampleStore();
    store.recordWidth = 2;
    for (unsigned long long t : {10000ull, 20000ull, 35000ull, 45000ull}) {
        store.timestamps->append(&t);
        const unsigned char v[2] = {quint8(t / 1000), 0};
        store.values->appendMany(v, 2);
        store.lastTimestamp = t;
    }
    auto* h = new LaDecodeHandler;
    // A queued connection delivers the result through the event loop, which waitFor keeps running
    // further down.
    QObject::connect(h, &LaDecodeHandler::sig_resultReady, h, &LaDecodeHandler::onThreadFinished,
                     Qt::QueuedConnection);
    ASSERT_TRUE(h->loadPlugin(sxatest::binDir() + "/plugin/x64/VqTestBrokenDecoder64.so"));
    h->setCaptureData(&store, nullptr, false, 200000000, 0, 0);
    h->loadDefaultSettings();
    // Set after the default settings are loaded, so that the defaults do not overwrite them.
    h->decodeSetting().settingWords[0] = 7; // groups of results at one position
    h->decodeSetting().settingWords[1] = 40;
    ASSERT_TRUE(h->startDecode());
    ASSERT_TRUE(sxatest::waitFor([&] { return !h->isBusy() && h->isDecoded(); }));

    CHINFO r;
    zeroChInfo(r);
    r.iLabelType = LABEL_PROTOCOL;
    setLabelName(r, "Dec");
    ASSERT_TRUE(table.append(r));
    freeChInfo(r);
    table.setDecoder(0, h);

    LaExportJob job;
    std::vector<std::unique_ptr<LaExportDecodeSource>> decoders;
    buildViewExportJob(&view.session(), 0, 0, 200000000, 2, &job, &decoders);
    ASSERT_EQ(job.labels.size(), 1u);
    LaExportDecodeSource* items = job.labels[0].decoder;
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->firstTime(), h->firstResultTime());
    // Both walks are put back to their start, the host's by a call with a null record. They then
    // take turns in the loop, so one must not move the other's position.
    items->rewind();
    ASSERT_TRUE(h->nextResultText(nullptr));
    DecodeExportRecord rec;
    int n = 0;
    while (h->nextResultText(&rec)) {
        quint64 s = 0, e = 0;
        QString text;
        ASSERT_TRUE(items->next(&s, &e, &text));
        EXPECT_EQ(s, rec.startTime);
        EXPECT_EQ(e, rec.endTime);
        EXPECT_EQ(text, QString::fromUtf8(rec.text));
        ++n;
    }
    // With one group or none the comparison would prove little, so the decoder has to give
    // several.
    EXPECT_GT(n, 1);
    quint64 s, e;
    QString text;
    // The export's walk has to end where the host's did, with no extra group.
    EXPECT_FALSE(items->next(&s, &e, &text));
    // Removing the row hands back its decoder, which is deleted here while the store it was given
    // still exists.
    delete table.removeAt(0);
}

} // namespace
