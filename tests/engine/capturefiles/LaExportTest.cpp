// The text and VCD exports of crafted captures: byte-exact fixtures, ranges,
// decode labels, a VCD read back by our own reader, failing writes and stops.
#include "ExportTestSupport.h"
#include "engine/capturefiles/LaExport.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <random>
#include <sys/resource.h>

using namespace exporttest;

namespace {


// The job only borrows the store, so the caller has to keep it alive while the job is in use. With
// the time origin at 20000, the record at time 0 is printed as -20000 in the text exports.
LaExportJob craftedJob(const cSampleStore* store, int flags) {
    LaExportJob job;
    job.store = store;
    job.sampleRate = kCraftedRate;
    job.flags = flags;
    job.timeOrigin = 20000;
    // Data Bus and Sig show the same four channels in hex and as a signed number, so a nibble of
    // 0xA appears as A and as 10 - 16 = -6, and 0xF as F and -1.
    job.labels = {label("CH0", 0, {0}), label("CH3", 0, {3}), label("Data Bus", 1, {4, 5, 6, 7}, 0),
                  label("Sig", 1, {4, 5, 6, 7}, 8)};
    return job;
}

// Runs the overload that writes to an open device and returns what it wrote, with no file
// involved. An export that reports a failure fails the calling test here, so callers check only
// the bytes.
QByteArray run(ExportFn fn, const LaExportJob& job, LaExportResult* result = nullptr) {
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    const LaExportResult r = fn(job, &dev);
    if (result)
        *result = r;
    EXPECT_FALSE(r.failed()) << r.error.toStdString();
    return bytes;
}

TEST(LaExport, FixturesOfTheCraftedCapture) {
    const auto store = craftedCapture();
    QTemporaryDir dir;
    struct Case {
        const char* fixture;
        // The exporters are overloaded for a device and for a file name; the pointer type of this
        // field picks the file version.
        FileExportFn fn;
        // Bits, as the expected texts show: 1 writes the header line, 2 the time column, 4 gives
        // times in seconds.
        int flags;
    } cases[] = {
        {"la/export/transition.txt", &exportTransitionText, 3},
        {"la/export/transition_seconds.txt", &exportTransitionText, 7},
        {"la/export/sample.txt", &exportSampleText, 3},
        {"la/export/state.txt", &exportStateText, 1},
        {"la/export/capture.vcd", &exportVcd, 0},
    };
    for (const Case& c : cases) {
        // A value no export should leave behind; the check for at least 0 shows that progress was
        // reported.
        int progress = -1;
        LaExportJob job = craftedJob(store.get(), c.flags);
        job.progress = &progress;
        // The same name for every case, so from the second one on each export also has to replace
        // an existing file.
        const QString name = dir.filePath("out");
        const LaExportResult r = c.fn(job, name);
        EXPECT_EQ(r.status, LaExportResult::Done) << c.fixture << r.error.toStdString();
        EXPECT_EQ(sxatest::fileBytes(name), sxatest::readFixture(c.fixture)) << c.fixture;
        EXPECT_GE(progress, 0) << c.fixture;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out"}) << "no temporary left";
    }
}

TEST(LaExport, RangesAndOptions) {
    const auto store = craftedCapture();
    struct Case {
        const char* name;
        ExportFn fn;
        int flags;
        // ~0 stands for a cursor that isn't set, so the range is open on that side.
        quint64 start, end;
        // The crafted records lie at 0, 10000, 30000, 40000 and 70000. For 35000 to 65000 the
        // record exports begin with the record in force at the start, 30000 (printed 10000), and
        // end with the first one past the end, 70000 (printed 50000). The transition text leaves
        // out 40000, where no label changes. Sample rows start at the cursor itself, 35000 - 20000
        // = 15000, and step by 10000; the row at 65000 is no longer written.
        const char* expected;
    } cases[] = {
        {"transition between cursors", &exportTransitionText, 2, 35000, 65000,
         "10000,0,1,A,-6\r\n50000,1,1,F,-1\r\n"},
        {"transition stops at the end", &exportTransitionText, 2, ~0ull, 35000,
         "-20000,1,0,0,0\r\n10000,0,1,A,-6\r\n"},
        {"header only, no time column", &exportTransitionText, 1, ~0ull, ~0ull,
         "CH0,CH3,Data Bus,Sig\r\n1,0,0,0\r\n0,1,A,-6\r\n1,1,F,-1\r\n"},
        {"sample rows from the start cursor", &exportSampleText, 2, 35000, 65000,
         "15000,0,1,A,-6\r\n25000,0,1,A,-6\r\n35000,0,1,A,-6\r\n"},
        {"cursors in either order", &exportSampleText, 2, 65000, 35000,
         "15000,0,1,A,-6\r\n25000,0,1,A,-6\r\n35000,0,1,A,-6\r\n"},
        {"state rows of the range", &exportStateText, 2, 35000, 65000,
         "10000,0,1,A,-6\r\n20000,0,1,A,-6\r\n50000,1,1,F,-1\r\n"},
        {"start after the data", &exportStateText, 0, 90000, ~0ull, "1,1,F,-1\r\n"},
    };
    for (const Case& c : cases) {
        LaExportJob job = craftedJob(store.get(), c.flags);
        job.startTime = c.start;
        job.endTime = c.end;
        EXPECT_EQ(run(c.fn, job), QByteArray(c.expected)) << c.name;
    }
}

// Items of a decode label as a decoder host hands them out.
class FakeItems : public LaExportDecodeSource {
public:
    struct Item {
        quint64 start, end;
        QString text;
    };
    // Items are expected in time order: firstTime reports the first one without searching.
    explicit FakeItems(std::vector<Item> items) : m_items(std::move(items)) {}
    // Each export has to call this before reading, since one object serves several exports in
    // turn.
    void rewind() override { m_next = 0; }
    // At the end it returns false and leaves the three outputs untouched.
    bool next(quint64* s, quint64* e, QString* t) override {
        if (m_next >= m_items.size())
            return false;
        *s = m_items[m_next].start;
        *e = m_items[m_next].end;
        *t = m_items[m_next].text;
        ++m_next;
        return true;
    }
    quint64 firstTime() override { return m_items.empty() ? 0 : m_items[0].start; }
    // Least significant channel first, so channel 0 becomes the left digit in the VCD.
    std::vector<int> roleChannels() override { return {3, 0}; }

private:
    std::vector<Item> m_items;
    // Index of the item handed out next; equal to the item count when all are read.
    size_t m_next = 0;
};

TEST(LaExport, DecodeLabelColumns) {
    const auto store = craftedCapture();
    // Longer than any fixed cell: written whole.
    const QString longText = QString(100, QChar('x')) + QStringLiteral(" \u00e9nd");
    // The accented letter takes two bytes in UTF-8, so the column is compared in bytes, not
    // characters.
    const QByteArray L = longText.toUtf8();
    // The items meet at 30000, where the later one is shown. The record at 70000 still shows the
    // second item, since nothing new starts at its end. Before 10000 the cell is empty.
    FakeItems items({{10000, 30000, "0x41"}, {30000, 70000, longText}});
    LaExportJob job = craftedJob(store.get(), 2);
    job.labels = {label("CH0", 0, {0}), label("Dec", 2, {})};
    // Borrowed, not owned: the items must outlive every run of this job.
    job.labels[1].decoder = &items;
    struct Case {
        const char* name;
        ExportFn fn;
        // The transition text gets a row at -10000 although CH0 stays 1 there, because the decode
        // text changes from empty to 0x41.
        QByteArray expected;
    } cases[] = {
        {"transition", &exportTransitionText,
         "-20000,1,\r\n-10000,1,0x41\r\n10000,0," + L + "\r\n50000,1," + L + "\r\n"},
        {"sample", &exportSampleText,
         "-20000,1,\r\n-10000,1,0x41\r\n0,1,0x41\r\n10000,0," + L + "\r\n20000,0," + L + "\r\n30000,0," + L +
             "\r\n40000,0," + L + "\r\n50000,1," + L + "\r\n"},
        {"state", &exportStateText,
         "-20000,1,\r\n-10000,1,0x41\r\n10000,0," + L + "\r\n20000,0," + L + "\r\n50000,1," + L + "\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.fn, job), c.expected) << c.name;

    // Without a decoder host the column stays empty; the VCD takes the
    // decoder's role channels (3, 0), else the label's own list.
    job.labels[1].decoder = nullptr;
    EXPECT_EQ(run(&exportStateText, job),
              QByteArray("-20000,1,\r\n-10000,1,\r\n10000,0,\r\n20000,0,\r\n50000,1,\r\n"));
    job.labels[1].decoder = &items;
    const VcdDump d = readVcd(run(&exportVcd, job));
    ASSERT_TRUE(d.ok) << d.error;
    // The label's own channel list is empty, so a width of 2 can only come from roleChannels.
    EXPECT_EQ(d.vars.at("L1").width, 2);
    // At time 0 channel 0 is high and channel 3 low, giving "10". The times count from the first
    // record; the job's time origin of 20000 plays no part in the VCD.
    const std::vector<std::pair<quint64, std::string>> roles = {{0, "10"}, {30000, "01"}, {70000, "11"}};
    EXPECT_EQ(d.vars.at("L1").changes, roles);
}

TEST(LaExport, VcdTimescales) {
    struct Case {
        quint64 rate;
        const char* text;
    } cases[] = {
        {200000000, "1 ns"},   {1000000000, "1 ns"},    {3000000, "1 ps"}, {100000000, "10 ns"},
        {50000000, "10 ns"},   {10000000, "100 ns"},    {1000, "1 ms"},    {1, "1 s"},
        {400000000, "100 ps"}, {1000000000000, "1 ps"},
    };
    // The timescale is the largest power of ten that divides the sample period. 200 MHz has 5000
    // ps and gives 1 ns; 400 MHz has 2500 ps and gives 100 ps; 3 MHz gives 333333 ps after the
    // integer division, which leaves only 1 ps.
    for (const Case& c : cases)
        EXPECT_STREQ(vcdTimescaleText(vcdTimescaleExponent(1000000000000ull / c.rate)), c.text) << c.rate;

    // A record off the 1 ns grid of 200 MHz takes the timescale down to ps,
    // so its time stays exact.
    const auto store = makeStore(1, {{0, {0}}, {5000, {1}}, {12345, {0}}, {20000, {1}}});
    LaExportJob job;
    job.store = store.get();
    job.sampleRate = 200000000;
    job.labels = {label("a", 0, {0})};
    const VcdDump d = readVcd(run(&exportVcd, job));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.unitPs, 1u);
    const std::vector<std::pair<quint64, std::string>> a = {
        {0, "0"}, {5000, "1"}, {12345, "0"}, {20000, "1"}};
    EXPECT_EQ(d.vars.at("L0").changes, a);
}

TEST(LaExport, VcdTimesOfAnySize) {
    // Steps that carry through many digits, big jumps and a time past 2^32.
    std::vector<Record> recs;
    // In nanoseconds, scaled to picoseconds below. The first four add up to 1, 10, 100 and 1000,
    // so the number of digits grows at each step.
    const quint64 steps[] = {1, 9, 90, 900, 999999, 1000000, 1, 99999999, 10000000000000ull, 7};
    quint64 t = 0;
    unsigned char v = 0;
    recs.push_back({0, {v}});
    for (quint64 s : steps) {
        t += s * 1000;
        // Flipping the channel at every record makes each one a change, which is why the counts
        // below must be equal.
        v ^= 1;
        recs.push_back({t, {v}});
    }
    const auto store = makeStore(1, recs);
    LaExportJob job;
    job.store = store.get();
    job.sampleRate = 1000000000;
    job.labels = {label("a", 0, {0})};
    const VcdDump d = readVcd(run(&exportVcd, job));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.unitPs, 1000u);
    const auto& c = d.vars.at("L0").changes;
    ASSERT_EQ(c.size(), recs.size());
    for (size_t i = 0; i < recs.size(); ++i)
        EXPECT_EQ(c[i].first, recs[i].time) << i;
}

// The expected changes of one variable (channels, first = least significant)
// straight from the records.
std::vector<std::pair<quint64, std::string>> expectedChanges(const std::vector<Record>& recs, size_t first,
                                                             size_t last, quint64 origin,
                                                             const std::vector<int>& ch) {
    std::vector<std::pair<quint64, std::string>> out;
    // Walks the list from its end, so the most significant channel is written first, as in a VCD
    // vector.
    auto valueAt = [&](size_t i) {
        std::string s;
        for (size_t j = ch.size(); j-- > 0;) {
            const int c = ch[j];
            // A channel that is negative or beyond the record's bytes reads as 0.
            const bool set = c >= 0 && size_t(c / 8) < recs[i].bytes.size() &&
                             (recs[i].bytes[size_t(c / 8)] >> (c % 8)) & 1;
            s += set ? '1' : '0';
        }
        return s;
    };
    // The first value always stands at time 0, even if its record lies before the origin.
    out.emplace_back(0, valueAt(first));
    // Repeated values are skipped. The subtraction relies on every record after the first being at
    // or past the origin; an earlier one would wrap around.
    for (size_t i = first + 1; i <= last; ++i)
        if (valueAt(i) != out.back().second)
            out.emplace_back(recs[i].time - origin, valueAt(i));
    return out;
}

TEST(LaExport, VcdReadBackWithManyChannelsAndBuses) {
    // 72 channels in 9-byte records at 200 MHz, random changes at random gaps.
    constexpr int kChannels = 72;
    // A fixed seed, so every run sees the same capture.
    std::mt19937_64 rng(41);
    std::vector<Record> recs;
    quint64 t = 0;
    std::vector<unsigned char> v(9, 0);
    for (int i = 0; i < 3000; ++i) {
        recs.push_back({t, v});
        // Gaps of 5000 to 35000 ps, all whole periods of 200 MHz, which keeps the timescale at 1
        // ns.
        t += 5000 * (1 + rng() % 7);
        const int flips = 1 + int(rng() % 3);
        for (int f = 0; f < flips; ++f) {
            const int c = int(rng() % (kChannels + 4)); // some records change no channel at all
            if (c < kChannels)
                v[size_t(c / 8)] ^= (unsigned char)(1u << (c % 8));
        }
    }
    const auto store = makeStore(9, recs);
    LaExportJob job;
    job.store = store.get();
    job.sampleRate = 200000000;
    // The channel list of each label, at the same index as in job.labels; the two must grow
    // together.
    std::vector<std::vector<int>> lists;
    for (int c = 0; c < kChannels; ++c) {
        job.labels.push_back(label(c % 2 ? "chan nel" : "9 lives", 0, {c}));
        lists.push_back({c});
    }
    // Channels 60 to 63 are in byte 7 and 64 to 67 in byte 8, so this bus crosses a byte boundary.
    job.labels.push_back(label("Bus_[67:60]", 1, {60, 61, 62, 63, 64, 65, 66, 67}));
    lists.push_back({60, 61, 62, 63, 64, 65, 66, 67});
    job.labels.push_back(label("Bus 4-6", 1, {4, 5, 6}));
    lists.push_back({4, 5, 6});

    // The second range starts 1234 ps after record 100, less than one period and so before record
    // 101, and ends 1 ps after record 2000.
    struct Range {
        quint64 start, end;
    } ranges[] = {{~0ull, ~0ull}, {recs[100].time + 1234, recs[2000].time + 1}};
    for (const Range& r : ranges) {
        job.startTime = r.start;
        job.endTime = r.end;
        const QByteArray text = run(&exportVcd, job);
        const VcdDump d = readVcd(text);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.unitPs, 1000u);
        ASSERT_EQ(d.order.size(), job.labels.size());
        size_t first = 0, last = recs.size() - 1;
        quint64 origin = 0;
        if (r.start != ~0ull) {
            // Finds the record in force at the start cursor: 100 for the second range.
            while (first + 1 < recs.size() && recs[first + 1].time < r.start)
                ++first;
            last = first;
            // Goes on to the first record at or past the end, so 2001 rather than 2000.
            while (last + 1 < recs.size() && recs[last].time < r.end)
                ++last;
            // The start is rounded down to a whole period of 5000 ps, which here gives exactly the
            // time of record 100.
            origin = r.start / 5000 * 5000;
        }
        for (size_t k = 0; k < job.labels.size(); ++k) {
            const std::string id = "L" + std::to_string(k);
            ASSERT_EQ(d.order[k], id);
            EXPECT_EQ(d.vars.at(id).width, int(lists[k].size()));
            EXPECT_EQ(d.vars.at(id).changes, expectedChanges(recs, first, last, origin, lists[k])) << id;
        }
        // A character that can't stand in a VCD name becomes an underscore, and a name starting
        // with a digit gets one in front.
        EXPECT_EQ(d.vars.at("L1").name, "chan_nel");
        EXPECT_EQ(d.vars.at("L0").name, "_9_lives");
        EXPECT_EQ(d.vars.at("L72").name, "Bus__67_60_");
        // The dump runs to the last record of the range.
        EXPECT_EQ(d.lastTime, recs[last].time - origin);
    }
    // A bus of channels 4, 5, 6 with only channel 4 high.
    const auto one = makeStore(1, {{0, {0x10}}});
    job.store = one.get();
    job.startTime = job.endTime = ~0ull;
    job.labels = {label("b", 1, {4, 5, 6})};
    // Channel 4 comes first in the list and is the least significant, hence the rightmost digit.
    EXPECT_TRUE(run(&exportVcd, job).endsWith("#0\r\nb001 L0\r\n"));
}

TEST(LaExport, EmptyStoreAndBadRate) {
    const auto empty = makeStore(2, {});
    const auto store = craftedCapture();
    QTemporaryDir dir;
    const QString name = dir.filePath("x.vcd");
    LaExportJob job = craftedJob(empty.get(), 3);
    EXPECT_EQ(exportVcd(job, name).status, LaExportResult::NoData);
    EXPECT_EQ(exportSampleText(job, name).status, LaExportResult::NoData);
    job.store = store.get();
    job.sampleRate = 0;
    EXPECT_EQ(exportVcd(job, name).status, LaExportResult::BadSampleRate);
    EXPECT_EQ(exportSampleText(job, name).status, LaExportResult::BadSampleRate);
    EXPECT_EQ(exportStateText(job, name).status, LaExportResult::Done); // no period needed
    // The state export may have left a file under this name, but the refused exports must not have
    // left an empty one.
    EXPECT_FALSE(QFile::exists(name) && sxatest::fileBytes(name).isEmpty());
}

// A capture large enough that its sample text passes any small limit.
std::unique_ptr<cSampleStore> longCapture() {
    std::vector<Record> recs;
    // Each record holds its own index, low byte first. No value repeats, so the transition text
    // can't leave out any record.
    for (quint64 i = 0; i < 20000; ++i)
        recs.push_back({i * 10000, {(unsigned char)i, (unsigned char)(i >> 8)}});
    return makeStore(2, recs);
}

TEST(LaExport, FailedWritesLeaveThePreviousFile) {
    const auto store = longCapture();
    QTemporaryDir dir;
    LaExportJob job;
    job.store = store.get();
    job.sampleRate = kCraftedRate;
    job.flags = 3;
    // Format 3 is binary: with 16 digits, a time, a comma and the line end, a row takes at least
    // 20 bytes, so 20000 rows pass 400000 bytes.
    job.labels = {label("Bus", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 3)};

    // A folder that cannot hold files.
    const LaExportResult open = exportVcd(job, dir.filePath("no/such/folder/x.vcd"));
    EXPECT_EQ(open.status, LaExportResult::OpenFailed);
    EXPECT_FALSE(open.error.isEmpty());

    // A full disk, stood for by a file size limit: the write fails part-way.
    const QString name = dir.filePath("out.txt");
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    // The limit holds for the whole process, so it is saved here and put back below.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, a write past the limit just
    // returns an error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; with the hard limit unchanged, the old value can be
    // restored.
    struct rlimit small = saved;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileExportFn fns[] = {&exportTransitionText, &exportSampleText, &exportStateText, &exportVcd};
    // Kept until the limit is lifted, so that checking and reporting the results doesn't write
    // under it.
    std::vector<LaExportResult> results;
    for (FileExportFn fn : fns)
        results.push_back(fn(job, name));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    for (const LaExportResult& r : results) {
        EXPECT_EQ(r.status, LaExportResult::WriteFailed);
        EXPECT_TRUE(r.failed());
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_EQ(sxatest::fileBytes(name), QByteArray("previous"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"}) << "no temporary left";

    // A device that refuses writes.
    QBuffer closed;
    // The buffer was never opened, so its writes fail; on a device this counts as WriteFailed, not
    // OpenFailed.
    EXPECT_EQ(exportVcd(job, &closed).status, LaExportResult::WriteFailed);
}

TEST(LaExport, StoppedExportKeepsItsFileOnlyWhenAsked) {
    const auto store = longCapture();
    QTemporaryDir dir;
    const QString name = dir.filePath("out.vcd");
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    // Raised before the exports start, so each one stops at its first poll.
    bool stop = true, keep = false;
    LaExportJob job;
    job.store = store.get();
    job.sampleRate = kCraftedRate;
    job.flags = 3;
    job.labels = {label("a", 0, {0})};
    job.forceStop = &stop;
    // The export gets a pointer rather than a value, so the choice can be changed on the same job,
    // as happens below.
    job.keepUnfinished = &keep;
    const FileExportFn fns[] = {&exportTransitionText, &exportSampleText, &exportStateText, &exportVcd};
    for (FileExportFn fn : fns) {
        // With keep false, a stopped export throws away its output and the earlier file survives
        // all four.
        EXPECT_EQ(fn(job, name).status, LaExportResult::Cancelled);
        EXPECT_EQ(sxatest::fileBytes(name), QByteArray("previous"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.vcd"});
    // The user chose to keep the unfinished file: what was written stays.
    keep = true;
    // Keeping the file doesn't turn the stop into a success: the status is still Cancelled.
    EXPECT_EQ(exportVcd(job, name).status, LaExportResult::Cancelled);
    EXPECT_TRUE(sxatest::fileBytes(name).startsWith("$version\r\n"));
    // The second record, at 10000 ps, would be written as #1 in units of 10 ns, so the export
    // stopped before it.
    EXPECT_FALSE(sxatest::fileBytes(name).contains("#1"));
    EXPECT_EQ(exportTransitionText(job, name).status, LaExportResult::Cancelled);
    EXPECT_EQ(sxatest::fileBytes(name), QByteArray("Timestamp,a\r\n0,0\r\n")); // the first row comes before the poll
}

} // namespace
