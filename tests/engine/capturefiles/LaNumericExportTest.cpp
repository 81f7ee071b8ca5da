// The Matlab, binary and transition-binary exports and the size estimates:
// byte-exact fixtures, small crafted stores for the counting rules, the
// Matlab script run by Octave against the binary file read by python3.
#include "ExportTestSupport.h"
#include "engine/capturefiles/LaExport.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <random>

using namespace exporttest;

namespace {

// All ones means "no limit" in startTime and endTime: a job with this value on one side runs from
// its first record, or to its last, on that side.
constexpr quint64 kNone = ~quint64(0);

// The job borrows the store, so the caller must keep it alive while the job is in use. Null is
// accepted when just the labels are wanted, as the estimates test does. The last two labels read
// the same four channels with display formats 0 and 8, so one bus goes through two number formats.
LaExportJob craftedJob(const cSampleStore* store) {
    LaExportJob job;
    job.store = store;
    job.sampleRate = kCraftedRate;
    // Times are in picoseconds, so 20000 is 20 ns. The transition binary stores each record's time
    // minus this origin, which makes the time of a record before 20 ns negative.
    job.timeOrigin = 20000;
    job.labels = {label("CH0", 0, {0}), label("CH3", 0, {3}), label("Data Bus", 1, {4, 5, 6, 7}, 0),
                  label("Sig", 1, {4, 5, 6, 7}, 8)};
    return job;
}

// Runs an export into memory and returns what was written, even when the export failed or was
// stopped. A test that cares about the status passes result; without it a failure shows up just as
// wrong or missing bytes.
QByteArray runExport(ExportFn fn, const LaExportJob& job, LaExportResult* result = nullptr) {
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    const LaExportResult r = fn(job, &dev);
    if (result)
        *result = r;
    return bytes;
}

TEST(LaNumericExport, FixturesOfTheCraftedCapture) {
    const auto store = craftedCapture();
    QTemporaryDir dir;
    struct Case {
        const char* fixture;
        FileExportFn fn;
        // Matters to the transition binary, which writes 8 bytes of time and valueBits / 8 bytes
        // of value per record: 16 bits make 10 bytes a record, 64 bits make 16, and 12 bits make 9
        // because the division rounds down.
        int valueBits;
    } cases[] = {
        {"la/export/matlab.m", &exportMatlab, 16},
        {"la/export/binary.bin", &exportBinary, 16},
        {"la/export/trbin16.bin", &exportTransitionBinary, 16},
        {"la/export/trbin64.bin", &exportTransitionBinary, 64}, // 2 bytes stored, 6 zeros
        {"la/export/trbin12.bin", &exportTransitionBinary, 12}, // whole bytes only: 1
    };
    for (const Case& c : cases) {
        // Starts at a value that the check after the export rejects, so an export that reports no
        // progress at all fails the case.
        int progress = -1;
        LaExportJob job = craftedJob(store.get());
        job.valueBits = c.valueBits;
        job.progress = &progress;
        // One name serves all the cases, so from the second case on the export has to replace a
        // file that already exists.
        const QString name = dir.filePath("out");
        const LaExportResult r = c.fn(job, name);
        EXPECT_EQ(r.status, LaExportResult::Done) << c.fixture << r.error.toStdString();
        // Both sides are compared as hex text so that a mismatch prints readable bytes.
        EXPECT_EQ(sxatest::fileBytes(name).toHex(' '), sxatest::readFixture(c.fixture).toHex(' ')) << c.fixture;
        EXPECT_GE(progress, 0) << c.fixture;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out"}) << "no temporary left";
    }
}

// The counting rules on one-byte stores: a record shorter than a period
// adds nothing, state mode writes each record once, the last record in
// range is not written, and the range picks the record in effect.
TEST(LaNumericExport, RepeatCountsRangesAndStateMode) {
    // 0x11 lasts 5 ns (less than a period), 0x22 20 ns, 0x33 30 ns, 0x44 last.
    const auto store = makeStore(1, {{0, {0x11}}, {5000, {0x22}}, {25000, {0x33}}, {55000, {0x44}}});
    // binaryValueBytes takes the value width from channelBits; 8 bits give the one byte per value
    // that the expected strings have.
    store->channelBits = 8;
    struct Case {
        const char* name;
        bool state;
        // A limit inside a record does not shorten that record. At 20 ns the record in effect is
        // 0x22, which runs from 5 to 25 ns, and it still gives both its values; at 40 ns it is
        // 0x33, from 25 to 55 ns, which gives all three. Limits in the wrong order are swapped, so
        // 40000 to 15000 gives what 15000 to 40000 gives.
        quint64 start, end;
        // Hex of the bytes written. At 10 ns a period the repeats are whole divisions: 0x11 lasts
        // 5000 ps and gives 0, 0x22 lasts 20000 and gives 2, 0x33 lasts 30000 and gives 3.
        const char* binary;
        // The label covers channels 4 to 7, the high half of the byte, so 0x22 is written as 2 and
        // 0x33 as 3.
        const char* matlab;
    } cases[] = {
        {"whole", false, kNone, kNone, "22 22 33 33 33", "B=[2, 2, 3, 3, 3, ];\r\n"},
        {"state mode", true, kNone, kNone, "11 22 33", "B=[1, 2, 3, ];\r\n"},
        {"from inside the 0x22 record", false, 15000, kNone, "22 22 33 33 33", "B=[2, 2, 3, 3, 3, ];\r\n"},
        {"up to 40 ns", false, kNone, 40000, "22 22 33 33 33", "B=[2, 2, 3, 3, 3, ];\r\n"},
        {"up to 20 ns", false, kNone, 20000, "22 22", "B=[2, 2, ];\r\n"},
        {"backwards range", false, 40000, 15000, "22 22 33 33 33", "B=[2, 2, 3, 3, 3, ];\r\n"},
    };
    for (const Case& c : cases) {
        LaExportJob job;
        job.store = store.get();
        job.sampleRate = kCraftedRate;
        job.stateMode = c.state;
        job.startTime = c.start;
        job.endTime = c.end;
        job.labels = {label("B", 1, {4, 5, 6, 7}, 3)}; // binary display: written as a number
        EXPECT_EQ(runExport(&exportBinary, job).toHex(' '), QByteArray(c.binary)) << c.name;
        EXPECT_EQ(runExport(&exportMatlab, job), QByteArray(c.matlab)) << c.name;
    }
}

// Long stores: records one period apart go out in blocks straight from the
// store, so the blocks must join the gaps, the shorter records and the
// pieces of the store's memory exactly where a record-by-record writer
// would. Widths 2 and 4 give value pieces that end before the time pieces.
TEST(LaNumericExport, BinaryBlocksJoinGapsAndStorePieces) {
    // Picoseconds in one sample period: 10^12 divided by the rate, which is 10000 at 100 MHz.
    constexpr quint64 kPeriod = 1000000000000ull / kCraftedRate;
    for (const int width : {2, 4}) {
        auto s = std::make_unique<cSampleStore>();
        s->recordWidth = quint16(width);
        s->channelBits = quint16(width * 8);
        // 1,048,576 + 300,000 = 1,348,576 records. Each takes 8 bytes in the time column but 2 or
        // 4 in the value column, so the two columns cross a given byte offset at different
        // records.
        const quint64 n = (quint64(1) << 20) + 300000;
        std::vector<unsigned long long> ts(n);
        std::vector<unsigned char> v(n * quint64(width));
        // The fixed seed gives the same store on each run, so a failure can be repeated.
        std::mt19937 rng(7);
        quint64 t = 0;
        for (quint64 i = 0; i < n; ++i) {
            ts[i] = t;
            for (int b = 0; b < width; ++b)
                v[i * quint64(width) + quint64(b)] = (unsigned char)rng();
            // Mostly one period; now and then a gap, a short record or one
            // that ends between two periods.
            const unsigned r = rng() % 1000;
            // About one record in a thousand takes each special length. At 10000 ps a period,
            // 30000 ps gives three copies, 5000 gives none, 20001 gives two with the odd
            // picosecond dropped, and the plain 10000 gives one.
            t += r == 0 ? 3 * kPeriod : r == 1 ? kPeriod / 2 : r == 2 ? 2 * kPeriod + 1 : kPeriod;
        }
        s->timestamps->appendMany(ts.data(), int(n));
        s->values->appendMany(v.data(), int(v.size()));
        s->lastTimestamp = ts.back();

        for (const bool state : {false, true}) {
            QByteArray want;
            // The plain record-by-record writer that the export is compared with. It stops before
            // the last record, which has no following time to give its length; state mode leaves
            // that record out as well.
            for (quint64 i = 0; i + 1 < n; ++i) {
                // The division is done for each record by itself, so remainders are dropped and do
                // not add up over the store.
                const quint64 reps = state ? 1 : (ts[i + 1] - ts[i]) / kPeriod;
                for (quint64 k = 0; k < reps; ++k)
                    want.append(reinterpret_cast<const char*>(&v[i * quint64(width)]), width);
            }
            LaExportJob job;
            job.store = s.get();
            job.sampleRate = kCraftedRate;
            job.stateMode = state;
            LaExportResult r;
            const QByteArray got = runExport(&exportBinary, job, &r);
            EXPECT_EQ(r.status, LaExportResult::Done);
            // The sizes are checked first, and the contents through a bool, because a failed
            // EXPECT_EQ on the arrays would print megabytes of bytes.
            ASSERT_EQ(got.size(), want.size()) << "width " << width << " state " << state;
            EXPECT_TRUE(got == want) << "width " << width << " state " << state;
        }
    }
}

TEST(LaNumericExport, MatlabLinesAndNames) {
    const auto store = craftedCapture();
    LaExportJob job = craftedJob(store.get());
    job.stateMode = true;
    // Each label tries one naming rule. A character that cannot stand in a name becomes an
    // underscore, the keyword end gets one appended, a repeated CH0 becomes CH0_2, a leading digit
    // gets an L in front, and an empty name becomes L and the row's index, here 6. The label of
    // kind 2 has no numeric value and gives an empty array.
    job.labels = {
        label("CH0", 0, {0}), label("proto", 2, {0, 1}),
        label("end", 0, {3}), label("x'];!rm -rf /;a=['", 0, {0}),
        label("CH0", 0, {3}), label("9 lives", 1, {8}),
        label("", 0, {0}),    label("Wide", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 8)};
    // The four written records are 1, 257, 424 and 168, as the Wide line shows: 0x0001, 0x0101,
    // 0x01A8 and 0x00A8. Bit 0 of these gives 1, 1, 0, 0 for CH0, bit 3 gives 0, 0, 1, 1 and bit 8
    // gives 0, 1, 1, 0.
    EXPECT_EQ(runExport(&exportMatlab, job), QByteArray("CH0=[1, 1, 0, 0, ];\r\n"
                                                  "proto=[];\r\n"
                                                  "end_=[0, 0, 1, 1, ];\r\n"
                                                  "x____rm__rf___a___=[1, 1, 0, 0, ];\r\n"
                                                  "CH0_2=[0, 0, 1, 1, ];\r\n"
                                                  "L9_lives=[0, 1, 1, 0, ];\r\n"
                                                  "L6=[1, 1, 0, 0, ];\r\n"
                                                  "Wide=[1, 257, 424, 168, ];\r\n"));
    // Names stay unique and within Matlab's 63 characters.
    const std::vector<QByteArray> names = matlabVariableNames(
        {label(std::string(80, 'a').c_str(), 0, {0}), label(std::string(80, 'a').c_str(), 0, {0})});
    EXPECT_EQ(names[0], QByteArray(63, 'a'));
    EXPECT_EQ(names[1], QByteArray(61, 'a') + "_2");
    // Signed and unsigned values of buses of every width, wider than 64 bits too.
    const auto wide = makeStore(16, {{0, std::vector<unsigned char>(16, 0xFF)}, {10000, {}}});
    LaExportJob w;
    w.store = wide.get();
    w.sampleRate = kCraftedRate;
    std::vector<int> all(128);
    for (int i = 0; i < 128; ++i)
        all[size_t(i)] = i;
    // With all bits set the unsigned bus is 2^128 - 1. Format 8 reads the bus's highest channel as
    // the sign, so all ones are -1, for 128 channels as well as for 4.
    w.labels = {label("u", 1, all), label("s", 1, all, 8), label("s4", 1, {0, 1, 2, 3}, 8)};
    EXPECT_EQ(runExport(&exportMatlab, w), QByteArray("u=[340282366920938463463374607431768211455, ];\r\n"
                                                "s=[-1, ];\r\n"
                                                "s4=[-1, ];\r\n"));
}

TEST(LaNumericExport, RefusesWhatItCannotWrite) {
    const auto store = craftedCapture();
    const auto empty = makeStore(2, {});
    LaExportJob job = craftedJob(store.get());
    // The Matlab and binary exports divide record lengths by the sample period, so a rate of 0 has
    // to be refused before anything is counted.
    job.sampleRate = 0;
    LaExportResult r;
    runExport(&exportMatlab, job, &r);
    EXPECT_EQ(r.status, LaExportResult::BadSampleRate);
    runExport(&exportBinary, job, &r);
    EXPECT_EQ(r.status, LaExportResult::BadSampleRate);
    // The transition records carry their own times; state mode needs no rate.
    runExport(&exportTransitionBinary, job, &r);
    EXPECT_EQ(r.status, LaExportResult::Done);
    job.stateMode = true;
    runExport(&exportBinary, job, &r);
    EXPECT_EQ(r.status, LaExportResult::Done);
    const ExportFn fns[] = {&exportMatlab, &exportBinary, &exportTransitionBinary};
    for (ExportFn fn : fns) {
        // This job has a valid rate, so the status can come from nothing but the store: first one
        // without records, then a null one.
        LaExportJob e = craftedJob(empty.get());
        runExport(fn, e, &r);
        EXPECT_EQ(r.status, LaExportResult::NoData);
        e.store = nullptr;
        runExport(fn, e, &r);
        EXPECT_EQ(r.status, LaExportResult::NoData);
    }
    QTemporaryDir dir;
    // The folder does not exist and the export does not create it, so opening the file fails.
    EXPECT_EQ(exportBinary(craftedJob(store.get()), dir.filePath("no/such/folder/x.bin")).status,
              LaExportResult::OpenFailed);
    // This buffer is not opened, so a write to it fails; an export to a device has to report that
    // as a failed write.
    QBuffer closed;
    EXPECT_EQ(exportBinary(craftedJob(store.get()), &closed).status, LaExportResult::WriteFailed);
}

TEST(LaNumericExport, StoppedExportKeepsItsFileOnlyWhenAsked) {
    const auto store = craftedCapture();
    QTemporaryDir dir;
    const QString name = dir.filePath("out.bin");
    {
        // The inner scope closes this file before the exports use the same name.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    // The stop flag is set before the export starts, so each export ends at its first look at it.
    // The job holds pointers to both flags, so changing them here changes the job as well.
    bool stop = true, keep = false;
    LaExportJob job = craftedJob(store.get());
    job.forceStop = &stop;
    job.keepUnfinished = &keep;
    const FileExportFn fns[] = {&exportMatlab, &exportBinary, &exportTransitionBinary};
    for (FileExportFn fn : fns) {
        EXPECT_EQ(fn(job, name).status, LaExportResult::Cancelled);
        EXPECT_EQ(sxatest::fileBytes(name), QByteArray("previous"));
    }
    // With this flag on, the unfinished output takes the place of the previous file instead of
    // being thrown away.
    keep = true;
    EXPECT_EQ(exportMatlab(job, name).status, LaExportResult::Cancelled);
    EXPECT_EQ(sxatest::fileBytes(name), QByteArray("CH0=[")); // the name comes before the poll
    // A huge gap between two records stops part-way, not after all of it.
    const auto gap = makeStore(1, {{0, {1}}, {1000000000000ull, {2}}});
    // The first record lasts 10^12 ps, one second, and a period at this rate is 1000 ps, which
    // makes the 10^9 repeats.
    LaExportJob g;
    g.store = gap.get();
    g.sampleRate = 1000000000; // 10^9 values of the first record
    int polls = 0;
    // Sets the stop flag from inside the second write, when the export is already in the middle of
    // the long record. The counter counts writes, and the data is still stored, so the buffer's
    // size tells how far the export got.
    struct StopAfter : QBuffer {
        bool* stop;
        int* polls;
        qint64 writeData(const char* d, qint64 n) override {
            if (++*polls == 2)
                *stop = true;
            return QBuffer::writeData(d, n);
        }
    } dev;
    // Still set from the first half of the test; left so, the export would end before the gap is
    // reached.
    stop = false;
    dev.stop = &stop;
    dev.polls = &polls;
    dev.open(QIODevice::WriteOnly);
    g.forceStop = &stop;
    EXPECT_EQ(exportBinary(g, &dev).status, LaExportResult::Cancelled);
    // The whole gap would be 10^9 values. Staying under 64 MiB shows that the flag is looked at
    // between blocks within one record.
    EXPECT_LT(dev.size(), 64 * 1024 * 1024);
}

TEST(LaNumericExport, EstimatesFollowTheirFormulas) {
    const auto store = craftedCapture();
    const std::vector<LaExportLabel> none;
    const std::vector<LaExportLabel> busAndOne = {label("B", 1, {4, 5, 6, 7}), label("C", 0, {0})};
    // Just the labels are taken, so the job needs no store.
    const std::vector<LaExportLabel> crafted = craftedJob(nullptr).labels;
    using EstimateFn = quint64 (*)(const LaExportJob&);
    struct Case {
        const char* name;
        EstimateFn fn;
        const std::vector<LaExportLabel>* labels;
        quint64 start, end, rate;
        bool state;
        // The text estimates are rows times row length: 13 characters and 2 for each of these two
        // labels make 17, so 5 records give 85 and 1 ms at 200 MHz gives 200,000 rows or
        // 3,400,000. The Matlab estimate is the name's length plus 3 a row: 3 + 21 = 24 for CH0
        // and 8 + 21 = 29 for Data Bus at 7 rows.
        quint64 expected;
    } cases[] = {
        {"transition, no labels: 13 a record", &estimateTransitionTextBytes, &none, kNone, kNone, kCraftedRate,
         false, 65},
        {"transition, R = 13 + 2 + 2", &estimateTransitionTextBytes, &busAndOne, kNone, kNone, kCraftedRate, false,
         85},
        {"transition between cursors: records 2..4", &estimateTransitionTextBytes, &busAndOne, 35000, 65000,
         0, false, 51},
        {"sample, 1 ms at 200 MHz", &estimateSampleTextBytes, &busAndOne, 0, 1000000000, 200000000, false,
         3400000},
        {"sample, rate 0 taken as 200 MHz", &estimateSampleTextBytes, &busAndOne, 0, 1000000000, 0, false,
         3400000},
        {"sample, whole data (70 ns at 10 ns)", &estimateSampleTextBytes, &busAndOne, kNone, kNone, kCraftedRate,
         false, 7 * 17},
        {"Matlab, no labels", &estimateMatlabBytes, &none, kNone, kNone, kCraftedRate, false, 0},
        {"Matlab, 7 rows", &estimateMatlabBytes, &crafted, kNone, kNone, kCraftedRate, false, 24 + 24 + 29 + 24},
        {"Matlab, state: 4 rows", &estimateMatlabBytes, &crafted, kNone, kNone, kCraftedRate, true,
         15 + 15 + 20 + 15},
        {"binary, 2 bytes x 7", &estimateBinaryBytes, &none, kNone, kNone, kCraftedRate, false, 14},
        {"binary, state: 2 bytes x 4", &estimateBinaryBytes, &none, kNone, kNone, kCraftedRate, true, 8},
    };
    for (const Case& c : cases) {
        LaExportJob job;
        job.store = store.get();
        job.labels = *c.labels;
        job.startTime = c.start;
        job.endTime = c.end;
        job.sampleRate = c.rate;
        job.stateMode = c.state;
        EXPECT_EQ(c.fn(job), c.expected) << c.name;
    }
    // The binary estimate is the size the export writes.
    EXPECT_EQ(quint64(runExport(&exportBinary, craftedJob(store.get())).size()), 14u);
    const auto empty = makeStore(2, {});
    LaExportJob e;
    e.store = empty.get();
    EXPECT_EQ(estimateTransitionTextBytes(e) + estimateSampleTextBytes(e) + estimateBinaryBytes(e), 0u);
    // Value widths: the smallest of 1, 2, 4, 8, 16 bytes that holds the bits.
    const int widths[][2] = {{8, 1},  {12, 2}, {16, 2},  {24, 4},  {32, 4},
                             {36, 8}, {64, 8}, {65, 16}, {128, 16}};
    for (const auto& w : widths) {
        cSampleStore s;
        s.channelBits = quint16(w[0]);
        EXPECT_EQ(binaryValueBytes(s), w[1]) << w[0] << " bits";
    }
}

// The script run by Octave gives the values of the binary export of the same
// capture, read back by python3.
TEST(LaNumericExport, OctaveReadsTheValuesOfTheBinaryExport) {
    const QString octave = QStandardPaths::findExecutable(QStringLiteral("octave-cli"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (octave.isEmpty() || python.isEmpty())
        GTEST_SKIP() << "octave-cli or python3 not installed";
    std::mt19937 rng(7);
    std::vector<Record> records;
    quint64 t = 0;
    for (int i = 0; i < 300; ++i) {
        // The value is stored low byte first, the order in which python3 unpacks it from the
        // binary file.
        const quint16 v = quint16(rng());
        records.push_back({t, {(unsigned char)(v & 0xFF), (unsigned char)(v >> 8)}});
        // Lengths run from 0 to 33000 ps. A length of 0 puts two records at the same time, and
        // 13000 counts as one period.
        t += 10000 * (rng() % 4) + (rng() % 3 == 0 ? 3000 : 0); // some records shorter than a period
    }
    const auto store = makeStore(2, records);
    QTemporaryDir dir;
    LaExportJob job;
    job.store = store.get();
    job.sampleRate = kCraftedRate;
    // Neither limit is tied to a record's start, so both exports must pick the same records for
    // the same job.
    job.startTime = 123456;
    job.endTime = t - 50000;
    std::vector<int> all(16);
    for (int i = 0; i < 16; ++i)
        all[size_t(i)] = i;
    // A name that would be code in a script, and a hexadecimal display.
    job.labels = {label("All", 1, all, 0), label("end", 0, {15}),
                  label("a=1;system('touch pwned');b", 1, {4, 5, 6, 7}, 0)};
    ASSERT_EQ(exportBinary(job, dir.filePath("data.bin")).status, LaExportResult::Done);
    ASSERT_EQ(exportMatlab(job, dir.filePath("data.m")).status, LaExportResult::Done);

    QProcess py;
    py.setWorkingDirectory(dir.path());
    // Prints three lines in the order of the job's labels: the whole 16-bit value, its bit 15, and
    // its bits 4 to 7.
    py.start(python, {"-c", "import struct;d=open('data.bin','rb').read();"
                            "v=struct.unpack('<%dH'%(len(d)//2),d);"
                            "print(' '.join(map(str,v)));print(' '.join(str(x>>15) for x in v));"
                            "print(' '.join(str((x>>4)&15) for x in v))"});
    ASSERT_TRUE(py.waitForFinished(60000));
    const QByteArray expected = py.readAllStandardOutput();
    // If python3 failed and printed nothing, this stops the test before two empty outputs could
    // compare as equal.
    ASSERT_GT(expected.size(), 100);

    QProcess oc;
    oc.setWorkingDirectory(dir.path());
    // Runs the script and prints its variables under their cleaned names, one line for each label.
    oc.start(
        octave,
        {"--no-gui", "--norc", "--quiet", "--eval",
         "source('data.m'); printf('%s\\n', num2str(All, '%d ')); printf('%s\\n', num2str(end_, '%d ')); "
         "printf('%s\\n', num2str(a_1_system__touch_pwned___b, '%d '));"});
    ASSERT_TRUE(oc.waitForFinished(120000));
    EXPECT_EQ(oc.exitCode(), 0) << oc.readAllStandardError().toStdString();
    // Octave pads its numbers to line them up, so the outputs are compared word by word with the
    // spacing removed.
    auto words = [](const QByteArray& b) {
        QList<QByteArray> lines = b.trimmed().split('\n');
        std::vector<std::vector<QByteArray>> out;
        for (const QByteArray& l : lines) {
            const QList<QByteArray> w = l.simplified().split(' ');
            out.emplace_back(w.begin(), w.end());
        }
        return out;
    };
    EXPECT_EQ(words(oc.readAllStandardOutput()), words(expected));
    // Octave ran in this folder, so a command taken from the label's name would have left its file
    // here.
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
}

} // namespace
