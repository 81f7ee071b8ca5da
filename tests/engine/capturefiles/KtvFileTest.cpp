// The pattern-generator vector file of crafted captures, byte-exact against
// tests/fixtures/la_files/ktv (make_ktv.py spells each file out), with the
// range it reports; the runs that write nothing, failing writes, and the
// record the window builds from the wizard's choices.
#include "GeneratorTestSupport.h"
#include "engine/capturefiles/GeneratorConvertSetting.h"
#include "engine/foundation/SafeSaveFile.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include "engine/foundation/SharedProgress.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

using namespace exporttest;
using namespace generatortest;

namespace {

// The largest quint64, used as an open end. settingFor cuts it to the time of the last sample,
// while the wizard test hands it on as it is and expects makeGeneratorConvertSetting to do the
// cutting.
constexpr quint64 kAll = ~quint64(0);

// One crafted capture, the settings to convert it with and the range the writer must report. The
// rows are positional, and startIndex and endIndex stand last without defaults, so a row has to
// spell out every field before them; a new field belongs in the same place in all rows.
struct KtvCase {
    const char* name;
    const char* fixture;
    int width;
    std::vector<Record> records;
    // In picoseconds, like the record times; 10000 is one vector at 100 MHz.
    quint64 start = 0, end = kAll;
    quint64 frequency = 100000000;
    int channels = 16;
    // The loop rows pass 0 or 1 here; the rows that keep -1 expect no loop.
    int idle = -1;
    bool repeat = false;
    int limit = 0;
    bool cancel = false;
    quint64 startIndex, endIndex;
};

// The reported range runs from the first sample at or after the start to the last one at or before
// the end. With samples at 0, 30000, 45000 and 59999, the range 20000 to 50000 gives indexes 1 and
// 2. The row cancelled before its first step expects 1 and 0: an end below the start means that no
// sample was converted.
std::vector<KtvCase> cases() {
    std::vector<unsigned char> bit56(8, 0), ones16(16, 0xFF);
    // Bit 0 of byte 7 is channel 7 * 8 + 0 = 56. It lies above the 16 channels of its row, so the
    // second sample must come out as zero there.
    bit56[7] = 0x01;
    // The gaps sit on both sides of an edge. "loop from 12 vectors" has gaps of 11, 12 and 1
    // vectors; "loop from the idle time" has three of 99 and then one of 100, which is 1000000 ps.
    // The wide loop has gaps of 520010 and 520011 vectors. With a device limit of 20 the reported
    // end stays one short of the last sample: 3 where the indexes run to 4, and 1 where they run
    // to 2.
    return {
        {"plain runs and rounding", "plain.KTV", 2, plainCapture(), 0, kAll, 100000000, 16, -1, false, 0,
         false, 0, 3},
        {"range inside, repeat on", "range_repeat.KTV", 2, plainCapture(), 20000, 50000, 100000000, 16, -1,
         true, 0, false, 1, 2},
        {"loop from 12 vectors", "loop_edge.KTV", 2, countingRun({0, 110000, 230000, 240000}), 0, kAll,
         100000000, 16, 0, false, 0, false, 0, 3},
        {"loop from the idle time", "loop_threshold.KTV", 2,
         countingRun({0, 990000, 1980000, 2970000, 3970000}), 0, kAll, 100000000, 16, 1, false, 0, false, 0,
         4},
        {"wide loop body", "loop_wide.KTV", 2, countingRun({0, 5200100000ull, 10400210000ull}), 0, kAll,
         100000000, 16, 0, false, 0, false, 0, 2},
        {"device limit cuts a run", "limit_cut.KTV", 2, countingRun({0, 50000, 100000, 150000, 200000}), 0,
         kAll, 100000000, 16, -1, false, 20, false, 0, 3},
        {"device limit after a loop", "limit_loop.KTV", 2, countingRun({0, 200000, 210000}), 0, kAll,
         100000000, 16, 0, false, 20, false, 0, 1},
        {"64 channels masked to 16",
         "mask16.KTV",
         8,
         {{0, {0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, {10000, bit56}},
         0,
         kAll,
         200000000,
         16,
         -1,
         false,
         0,
         false,
         0,
         1},
        {"128 channels read to 50",
         "mask50.KTV",
         16,
         {{0, ones16}, {10000, {}}},
         0,
         kAll,
         100000000,
         50,
         -1,
         false,
         0,
         false,
         0,
         1},
        {"cancelled before the first step", "cancelled.KTV", 2, plainCapture(), 20000, kAll, 100000000, 16,
         -1, false, 0, true, 1, 0},
    };
}

// Needs a store with at least one sample, because the last timestamp is looked up at sampleCount()
// - 1.
GeneratorConvertSetting settingFor(const KtvCase& c, const cSampleStore& store) {
    GeneratorConvertSetting s;
    const quint64 last = *store.timestamps->constAt(store.sampleCount() - 1);
    s.startTime = c.start;
    // For plainCapture an open end becomes 59999, while an end of 50000 stays as given.
    s.endTime = std::min(c.end, last);
    s.workingFrequency = c.frequency;
    s.channelCount = c.channels;
    s.idleThreshold = c.idle;
    s.repeat = c.repeat;
    s.deviceLimit = c.limit;
    return s;
}

TEST(KtvFile, CraftedCapturesGiveTheFixtures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const KtvCase& c : cases()) {
        SCOPED_TRACE(c.name);
        auto store = makeStore(c.width, c.records);
        const QString name = dir.filePath(QString::fromLatin1(c.fixture));
        // Starts outside 0..1, so the 1.0 expected below can only come from the writer.
        double progress = -1;
        // The writer takes a pointer to a flag that may change during the run, and the table row
        // is const, hence the local copy.
        bool cancel = c.cancel;
        GeneratorConvertInfo info;
        QString error;
        // This covers the cancelled row too: a cancelled conversion still returns true and leaves
        // a complete file.
        ASSERT_TRUE(writeKtvFile(name, *store, settingFor(c, *store), &progress, &cancel, &info, &error))
            << error.toStdString();
        // fileBytes gives "<missing>" for a file it can't open, so an absent file shows up as a
        // mismatch.
        EXPECT_EQ(fileBytes(name), sxatest::readFixture(QStringLiteral("la_files/ktv/") + c.fixture));
        EXPECT_EQ(progress, 1.0);
        EXPECT_EQ(info.startIndex, c.startIndex);
        EXPECT_EQ(info.endIndex, c.endIndex);
        // The times are those of the samples converted, not the limits asked for: 20000 to 50000
        // reports 30000 and 45000.
        EXPECT_EQ(info.startTime, c.records[c.startIndex].time);
        EXPECT_EQ(info.endTime, c.records[c.endIndex].time);
    }
}

// A false return has two meanings, told apart by the error text: empty when there was nothing to
// convert, filled when the settings can't be used.
TEST(KtvFile, NothingToConvertLeavesNoFile) {
    QTemporaryDir dir;
    const QString name = dir.filePath("x.KTV");
    auto empty = makeStore(2, {});
    auto store = makeStore(2, plainCapture());
    GeneratorConvertSetting s;
    s.workingFrequency = 100000000;
    s.channelCount = 16;
    GeneratorConvertInfo info;
    // Filled beforehand, so that the isEmpty check proves the writer clears it.
    QString error = "x";
    EXPECT_FALSE(writeKtvFile(name, *empty, s, nullptr, nullptr, &info, &error));
    EXPECT_TRUE(error.isEmpty());
    s.startTime = 60000; // after the last sample
    EXPECT_FALSE(writeKtvFile(name, *store, s, nullptr, nullptr, &info, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_EQ(info.endIndex, 0u);
    // No frequency: no vector period, an error, no file.
    s.startTime = 0;
    s.workingFrequency = 0;
    EXPECT_FALSE(writeKtvFile(name, *store, s, nullptr, nullptr, &info, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(name));
}

TEST(KtvFile, FailedWriteIsReportedAndKeepsTheEarlierFile) {
    QTemporaryDir dir;
    const QString name = dir.filePath("x.KTV");
    {
        // The inner scope closes the file, so its bytes are on disk before the writer starts.
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    auto store = makeStore(2, plainCapture());
    GeneratorConvertSetting s;
    s.workingFrequency = 100000000;
    s.channelCount = 16;
    s.endTime = 59999;
    // The hook is static and applies to every later save in the process, so it has to be taken off
    // again right after the one call that should fail.
    SafeSaveFile::setWriteFailHook([](const QString&, qint64, qint64) { return false; });
    QString error;
    EXPECT_FALSE(writeKtvFile(name, *store, s, nullptr, nullptr, nullptr, &error));
    SafeSaveFile::setWriteFailHook(nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(name), QByteArray("earlier"));
    // With the hook gone, this failure comes from the missing folder alone.
    EXPECT_FALSE(
        writeKtvFile(dir.filePath("no/such/folder/x.KTV"), *store, s, nullptr, nullptr, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The worker's view: the GUI thread reads the progress and raises the cancel
// flag while the writer runs; the file still gets its closing lines and the
// range says how far it got.
TEST(KtvFile, CancelFromAnotherThreadEndsTheFileWhole) {
    // One vector per sample at 100 MHz, and enough of them that the writer should still be busy
    // when the flag is raised.
    constexpr quint64 kSamples = 4000000;
    auto store = std::make_unique<cSampleStore>();
    for (quint64 i = 0; i < kSamples; ++i) {
        const unsigned long long t = i * 10000;
        // The low byte of the index is the sample value, which lets the end of the file be worked
        // out from info.endIndex alone.
        const unsigned char v[2] = {quint8(i), 0};
        // One timestamp goes with two value bytes; the two appends must stay in step.
        store->timestamps->append(&t);
        store->values->appendMany(v, 2);
    }
    QTemporaryDir dir;
    const QString name = dir.filePath("x.KTV");
    GeneratorConvertSetting s;
    s.workingFrequency = 100000000;
    s.channelCount = 16;
    s.endTime = (kSamples - 1) * 10000;
    double progress = 0;
    bool cancel = false;
    GeneratorConvertInfo info;
    // These two flags are shared without a helper and so must be atomic. The progress and cancel
    // variables are plain because the writer takes plain pointers; while the worker runs, this
    // thread touches them only through progressOf and requestStop.
    std::atomic<bool> ok{false}, done{false};
    std::thread worker([&] {
        ok = writeKtvFile(name, *store, s, &progress, &cancel, &info);
        done = true;
    });
    // Waiting for the first progress puts the stop in the middle of the run. Testing done as well
    // keeps the loop from spinning forever if the writer returns without reporting any.
    while (progressOf(&progress) == 0.0 && !done)
        std::this_thread::yield();
    requestStop(&cancel);
    // Comes before any assertion: info may be read only once the worker has ended, and an ASSERT
    // that left the test with a joinable thread would terminate the process.
    worker.join();
    ASSERT_TRUE(ok);
    // An end short of the last sample shows that the stop took effect.
    EXPECT_LT(info.endIndex, kSamples - 1);
    const QByteArray text = fileBytes(name);
    // For an end index of 300 the low byte is 44, so the line reads "000h 2Ch".
    const QByteArray last = "000h " + QByteArray::number(uint(quint8(info.endIndex)), 16).toUpper() + "h\n";
    EXPECT_TRUE(text.endsWith(last.repeated(5) + ";")) << text.right(80).constData();
}

TEST(GeneratorConvertSetting, BuiltFromTheWizardChoices) {
    auto store = makeStore(8, {{1000, {}}, {5000, {}}, {9000, {}}});
    GeneratorExportChoices c;
    c.fileName = "out.ktv";
    c.workingFrequency = 50000000;
    c.modelChannelCount = 50;
    c.deviceLimitCount = 64000;
    // Before the first sample, which is at 1000.
    c.rangeStartTime = 0;
    c.rangeEndTime = kAll;
    c.idleConvertThreshold = 10;
    c.repeatOutput = true;
    c.modelResourceParam = 0x00020742;
    // 200 MHz is four times the working frequency, yet the ratio stays 1.0 until slowerSignalMode
    // is switched on.
    GeneratorConvertSetting s = makeGeneratorConvertSetting(c, *store, 200000000);
    EXPECT_EQ(s.startTime, 1000u); // clamped to the first sample
    EXPECT_EQ(s.endTime, 9000u);   // an open end: the last sample
    EXPECT_EQ(s.ratio, 1.0);
    EXPECT_EQ(s.channelCount, 50); // 64 in the store, 50 on the model
    EXPECT_EQ(s.deviceLimit, 64000);
    EXPECT_EQ(s.idleThreshold, 10);
    EXPECT_TRUE(s.repeat);
    EXPECT_EQ(s.modelCode, 0x00020742u);
    // 10^12 / 50 MHz = 20000 ps.
    EXPECT_EQ(generatorVectorPeriod(s), 20000u);

    c.slowerSignalMode = true;
    c.rangeStartTime = 6000;
    c.rangeEndTime = 7000;
    // More than the 64 channels of the 8-byte samples, so this time the store sets the count.
    c.modelChannelCount = 128;
    s = makeGeneratorConvertSetting(c, *store, 100000000);
    EXPECT_EQ(s.ratio, 2.0);
    EXPECT_EQ(generatorVectorPeriod(s), 10000u); // 10^12 / 50 MHz / 2
    EXPECT_EQ(s.channelCount, 64);
    // Both limits lie between the samples at 5000 and 9000 and are kept as given, not moved to a
    // sample.
    EXPECT_EQ(s.startTime, 6000u);
    EXPECT_EQ(s.endTime, 7000u);

    s.workingFrequency = 0;
    EXPECT_EQ(generatorVectorPeriod(s), 0u);
    EXPECT_EQ(generatorVectorCount(15000, 10000), 2u); // half rounds up
    EXPECT_EQ(generatorVectorCount(14999, 10000), 1u);
}

TEST(GeneratorConvertSetting, FileKindAndExtension) {
    GeneratorExportChoices c;
    EXPECT_EQ(generatorFileKind(c), GeneratorFileKind::Ktv);
    c.digitalWaveformModel = true;
    EXPECT_EQ(generatorFileKind(c), GeneratorFileKind::Rhw);
    c.digitalVectorModel = true;
    // Both model flags are set by now, and the vector one wins.
    EXPECT_EQ(generatorFileKind(c), GeneratorFileKind::Rhv);
    // The extension is matched without regard to case and kept as typed. Only the last suffix
    // counts, and one of another kind is kept with the right one added: "a.rhw" as Rhv becomes
    // "a.rhw.RHV".
    const struct {
        const char* in;
        GeneratorFileKind kind;
        const char* out;
    } names[] = {{"a", GeneratorFileKind::Ktv, "a.KTV"},
                 {"a.ktv", GeneratorFileKind::Ktv, "a.ktv"},
                 {"a.rhw", GeneratorFileKind::Rhv, "a.rhw.RHV"},
                 {"a.Rhw", GeneratorFileKind::Rhw, "a.Rhw"},
                 {"out.rhw", GeneratorFileKind::Rhw, "out.rhw"},
                 {"out.bin", GeneratorFileKind::Rhw, "out.bin.RHW"},
                 {"OUT.rHv", GeneratorFileKind::Rhv, "OUT.rHv"},
                 {"out.KTV.txt", GeneratorFileKind::Ktv, "out.KTV.txt.KTV"}};
    for (const auto& n : names)
        EXPECT_EQ(completeGeneratorFileName(n.in, n.kind), QString(n.out)) << n.in;
}

} // namespace
