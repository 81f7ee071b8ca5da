// The software glitch filter on crafted pulse trains: pulses at, below and
// above the width, bursts, a channel starting high, a pulse across two
// blocks; the captured values kept in the backup files for saving; the
// controller's decisions, the pass that restores, missing and short backups.
#include "CaptureTestKit.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"
#include "engine/la/capture/SWFilter.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QFile>
#include <QSemaphore>
#include <QtEndian>

#include <memory>

using namespace ctk;

namespace {

struct FilterSample {
    quint64 t;
    quint16 v;
};

void fill(cSampleStore& store, const std::vector<FilterSample>& samples) {
    store.allocateRamLists();
    store.channelBits = 16;
    store.recordWidth = 2;
    for (const FilterSample& s : samples) {
        unsigned long long t = s.t;
        store.timestamps->append(&t);
        const uchar b[2] = {uchar(s.v), uchar(s.v >> 8)};
        store.values->appendMany(b, 2);
    }
    store.finishAndMap();
}

std::vector<FilterSample> contents(const cSampleStore& store) {
    std::vector<FilterSample> out;
    for (quint64 i = 0; i < store.sampleCount(); ++i) {
        quint16 v = 0;
        store.valueAt(i, &v);
        out.push_back({*store.timestamps->constAt(i), qFromLittleEndian(v)});
    }
    return out;
}

QByteArray valueBytes(const std::vector<FilterSample>& samples) {
    QByteArray b;
    for (const FilterSample& s : samples)
        b.append(char(s.v & 0xFF)).append(char(s.v >> 8));
    return b;
}

QByteArray fileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One pass on channel 0 (and those in `more`) with a backup, run to its end.
QString runPass(cSampleStore& store, int window, double widthPs, bool backup,
                std::initializer_list<int> more = {}) {
    SWFilterThread pass(&store, window);
    pass.dWidthPs = widthPs;
    pass.fBackup = backup;
    pass.u16Width = store.recordWidth;
    pass.u16ChCount = store.channelBits;
    pass.iCount = int(store.sampleCount());
    pass.iChEnable[0] = 1;
    for (int c : more)
        pass.iChEnable[c] = 1;
    pass.start();
    pass.wait();
    return pass.errorText();
}

class SWFilterTest : public EnvFixture {
protected:
    cSampleStore store;
};

TEST_F(SWFilterTest, PulsesAtBelowAndAboveTheWidth) {
    // Channel 0 as captured and as filtered at 100 ps; channel 1 toggles
    // every record and is not filtered.
    struct Row {
        quint64 t;
        int in, out;
        const char* why;
    } rows[] = {
        {0, 0, 0, "start"},
        {1000, 1, 1, "long low ends"},
        {1100, 0, 0, "a high pulse of exactly the width survives"},
        {2000, 1, 0, "a high pulse 1 ps shorter ..."},
        {2099, 0, 0, "... is removed"},
        {3000, 1, 1, "long low"},
        {3101, 0, 0, "a high pulse 1 ps longer survives"},
        {4000, 1, 0, "a burst of edges 30 ps apart ..."},
        {4030, 0, 0, ""},
        {4060, 1, 0, ""},
        {4090, 0, 0, "... is filled low as a whole"},
        {5000, 1, 1, "long low"},
        {6000, 0, 0, "long high"},
        {7000, 1, 1, "the last pulse has no closing edge"},
    };
    std::vector<FilterSample> in;
    for (size_t i = 0; i < std::size(rows); ++i)
        in.push_back({rows[i].t, quint16(rows[i].in | ((i & 1) << 1))});
    fill(store, in);
    const int window = 9001;
    ASSERT_EQ(runPass(store, window, 100.0, true), "");

    const std::vector<FilterSample> out = contents(store);
    ASSERT_EQ(out.size(), std::size(rows));
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].t, rows[i].t) << i;
        EXPECT_EQ(out[i].v & 1, rows[i].out) << i << " " << rows[i].why;
        EXPECT_EQ(out[i].v & 2, in[i].v & 2) << "channel 1 at " << i;
    }
    // The captured values stay in the backup block for saving; the filtered
    // block file holds the count, the timestamps and the filtered values.
    EXPECT_EQ(fileBytes(SWFilterThread::backupFileName(window, 0)), valueBytes(in));
    const QByteArray filtered = fileBytes(SWFilterThread::filteredFileName(window, 0));
    ASSERT_EQ(filtered.size(), 4 + 14 * 8 + 14 * 2);
    EXPECT_EQ(qFromLittleEndian<qint32>(filtered.constData()), 14);
    EXPECT_EQ(qFromLittleEndian<quint64>(filtered.constData() + 4 + 8 * 13), 7000u);
    EXPECT_EQ(filtered.mid(4 + 14 * 8), valueBytes(out));
}

TEST_F(SWFilterTest, AChannelStartingHighBelowTheWidthKeepsItsLevel) {
    // The first record's edge (at 50 ps, below the width) fills nothing and
    // leaves the accepted level low, so the short high that follows is kept
    // high and the low after it is the glitch.
    fill(store, {{50, 1}, {120, 0}, {1000, 1}});
    ASSERT_EQ(runPass(store, 9002, 100.0, true), "");
    const std::vector<FilterSample> out = contents(store);
    EXPECT_EQ(out[0].v, 1);
    EXPECT_EQ(out[1].v, 0);
    EXPECT_EQ(out[2].v, 1);
}

TEST_F(SWFilterTest, APulseAcrossTwoBlocksIsRemovedOnlyInTheLaterBlock) {
    const quint32 r = SWFilterThread::recordsPerBlock(2);
    ASSERT_EQ(r, 524288u);
    std::vector<FilterSample> in;
    for (quint32 i = 0; i + 1 < r; ++i)
        in.push_back({quint64(i) * 1000, 0});
    const quint64 t0 = quint64(r) * 1000;
    in.push_back({t0, 1});      // last record of block 0: the pulse starts
    in.push_back({t0 + 10, 1}); // first of block 1
    in.push_back({t0 + 20, 0}); // 20 ps after the start: a glitch
    fill(store, in);
    ASSERT_EQ(runPass(store, 9003, 100.0, true), "");
    const std::vector<FilterSample> out = contents(store);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out[r - 1].v, 1);
    EXPECT_EQ(out[r].v, 0);
    EXPECT_EQ(out[r + 1].v, 0);
}

TEST_F(SWFilterTest, ControllerRunsPassesWhenDueAndRestoresWithWidthZero) {
    const std::vector<FilterSample> in = {{0, 0}, {1000, 1}, {1050, 0}, {3000, 1}};
    fill(store, in);
    Owner owner;
    LaCapture c(&owner);
    c.setSampleStore(&store);
    Signals codes(&c, &LaCapture::sig_UpdateWFTConvertProgress);
    Signals texts(&c, &LaCapture::sig_SWFilterDisplayUpdate);
    Signals errors(&c, &LaCapture::sig_SWFilterError);
    auto finished = [&] {
        return !codes.isEmpty() && (codes.last()[1].toInt() == 21 || codes.last()[1].toInt() == 22);
    };
    bool none[128] = {};
    bool ch0[128] = {true};

    // New data with the filter off: no pass, no backup.
    c.fDataReady = c.fNewData = 1;
    c.onSWFilterUpdate(none, 3, 0.1);
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(texts.last()[0].toString(), "0");
    EXPECT_FALSE(QFile::exists(SWFilterThread::backupFileName(c.windowNumber(), 0)));

    // Turned on (0.1 ns = 100 ps): the first pass writes the backups.
    c.onSWFilterUpdate(ch0, 3, 0.1);
    EXPECT_EQ(texts.last()[0].toString(), "0.1 ns");
    ASSERT_TRUE(waitUntil(finished));
    EXPECT_EQ(codes.first()[1].toInt(), 17);
    EXPECT_EQ(codes.last()[1].toInt(), 21);
    EXPECT_EQ(contents(store)[1].v, 0);
    EXPECT_EQ(c.iSWFilterSize, 4);
    EXPECT_EQ(c.fNewData, 0);
    EXPECT_EQ(fileBytes(SWFilterThread::backupFileName(c.windowNumber(), 0)), valueBytes(in));

    // Switched off after a change: a pass with width 0 restores the capture.
    codes.clear();
    c.fSWFilterChanged = 1;
    c.onSWFilterUpdate(none, 3, 0.1);
    ASSERT_TRUE(waitUntil(finished));
    EXPECT_EQ(codes.last()[1].toInt(), 22);
    EXPECT_EQ(valueBytes(contents(store)), valueBytes(in));
    EXPECT_TRUE(errors.isEmpty());

    // A short backup restores nothing and says so.
    QFile backup(SWFilterThread::backupFileName(c.windowNumber(), 0));
    ASSERT_TRUE(backup.resize(3));
    codes.clear();
    c.fSWFilterChanged = 1;
    c.onSWFilterUpdate(ch0, 3, 0.1);
    ASSERT_TRUE(waitUntil(finished));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains("short")) << qPrintable(errors[0][0].toString());
    EXPECT_EQ(valueBytes(contents(store)), valueBytes(in));
}

// A pass that has said Done may still be ending when the next one takes its
// place; a capture closed then waits for both, not only the newest.
TEST_F(SWFilterTest, ACaptureClosedWaitsForAPassStillEndingBehindTheNext) {
    std::vector<FilterSample> in;
    for (quint64 i = 0; i < 100000; ++i)
        in.push_back({i * 100, quint16(i & 1)});
    fill(store, in);
    Owner owner;
    auto c = std::make_unique<LaCapture>(&owner);
    c->setSampleStore(&store);
    Signals codes(c.get(), &LaCapture::sig_UpdateWFTConvertProgress);
    auto finished = [&] {
        return !codes.isEmpty() && (codes.last()[1].toInt() == 21 || codes.last()[1].toInt() == 22);
    };
    bool none[128] = {};
    bool ch0[128] = {true};
    c->fDataReady = c->fNewData = 1;
    c->onSWFilterUpdate(ch0, 3, 0.1);
    SWFilterThread* first = c->findChild<SWFilterThread*>();
    ASSERT_NE(first, nullptr);
    // The first pass is held after its Done, as a busy machine may hold it.
    QSemaphore never;
    QObject::connect(
        first, &SWFilterThread::Done, first, [&never] { never.tryAcquire(1, 300); }, Qt::DirectConnection);
    ASSERT_TRUE(waitUntil(finished));
    codes.clear();
    c->fSWFilterChanged = 1;
    c->onSWFilterUpdate(none, 3, 0.1);
    ASSERT_TRUE(waitUntil(finished));
    EXPECT_EQ(codes.last()[1].toInt(), 22);
    c.reset();
    EXPECT_EQ(valueBytes(contents(store)), valueBytes(in));
}

TEST_F(SWFilterTest, AMissingBackupRestoresNothingAndSaysSo) {
    const std::vector<FilterSample> in = {{0, 0}, {1000, 1}, {1050, 0}};
    fill(store, in);
    Owner owner;
    LaCapture c(&owner);
    c.setSampleStore(&store);
    Signals errors(&c, &LaCapture::sig_SWFilterError);
    Signals codes(&c, &LaCapture::sig_UpdateWFTConvertProgress);
    // Data that a pass has seen before, but this window has no backup files.
    c.fDataReady = 1;
    c.fSWFilterChanged = 1;
    bool ch0[128] = {true};
    c.onSWFilterUpdate(ch0, 2, 1.0);
    ASSERT_TRUE(waitUntil([&] { return !codes.isEmpty() && codes.last()[1].toInt() == 21; }));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0][0].toString().contains("missing")) << qPrintable(errors[0][0].toString());
    EXPECT_EQ(valueBytes(contents(store)), valueBytes(in));
}

} // namespace
