// The digital generators' vector (.RHV) and waveform (.RHW) files of crafted
// captures, byte-exact against tests/fixtures/la_files/rhv and rhw
// (make_rhv.py and make_rhw.py spell each file out), every waveform file
// also read back by an independent struct reader; the signal naming; the
// runs that write nothing and failing writes.
#include "GeneratorTestSupport.h"
#include "engine/capturefiles/GeneratorConvertSetting.h"
#include "engine/foundation/SafeSaveFile.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <tuple>

using namespace exporttest;
using namespace generatortest;

namespace {

// Builds small captures in memory, runs the two generator writers over them and compares the
// written bytes with stored fixtures. A table row holds the records, the setting and the expected
// result; rhvSettingFor turns the row into a setting, and checkCases builds the store, calls the
// writer through one common signature, and checks the file, the progress and the reported range.
// Waveform files also pass through readBack. Tests outside the tables fill the setting by hand and
// work out file sizes from vector counts. One vector at 100 MHz lasts 10000 of the time units used
// in the records.
constexpr quint64 kRhvAll = ~quint64(0);

// Rows are filled by position, so the order of these fields is part of each table. A new field
// belongs at the end, as model does, where rows that stop earlier still get its default.
struct RhvCase {
    const char* fixture;
    int width;
    std::vector<Record> records;
    quint64 start = 0, end = kRhvAll;
    quint64 frequency = 100000000;
    int channels = 16;
    int idle = -1;
    bool repeat = false, timestamped = false;
    int limit = 0;
    bool cancel = false;
    // Positions in records that the writer must report as converted; the times it reports are
    // checked against the records at these positions.
    quint64 startIndex, endIndex;
    quint32 model = 0;
};

// Needs a store with at least one sample, because the last timestamp is read at sampleCount() - 1.
// The test with an empty store therefore fills its setting by hand.
GeneratorConvertSetting rhvSettingFor(const RhvCase& c, const cSampleStore& store) {
    GeneratorConvertSetting s;
    const quint64 last = *store.timestamps->constAt(store.sampleCount() - 1);
    s.startTime = c.start;
    // kRhvAll comes down to the last timestamp here, while a lower end given by the row, such as
    // 50000, is kept.
    s.endTime = std::min(c.end, last);
    s.workingFrequency = c.frequency;
    s.channelCount = c.channels;
    s.idleThreshold = c.idle;
    s.repeat = c.repeat;
    s.timestamped = c.timestamped;
    s.deviceLimit = c.limit;
    s.modelCode = c.model;
    return s;
}

using Writer = std::function<bool(const QString&, const cSampleStore&, const GeneratorConvertSetting&,
                                  double*, const bool*, GeneratorConvertInfo*, QString*)>;

// A failed ASSERT leaves just this helper, not the calling test, so the remaining rows of this
// table are skipped but a later table still runs.
void checkCases(const char* folder, const std::vector<RhvCase>& cases, const Writer& write,
                const std::function<void(const QString&)>& alsoCheck = {}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const RhvCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto store = makeStore(c.width, c.records);
        const QString name = dir.filePath(QString::fromLatin1(c.fixture));
        // Starts outside the range 0 to 1, so the check for 1.0 below proves that the writer set
        // it. A cancelled row must reach 1.0 too.
        double progress = -1;
        bool cancel = c.cancel;
        GeneratorConvertInfo info;
        QString error;
        ASSERT_TRUE(write(name, *store, rhvSettingFor(c, *store), &progress, &cancel, &info, &error))
            << error.toStdString();
        EXPECT_EQ(fileBytes(name), sxatest::readFixture(QString::fromLatin1(folder) + c.fixture));
        EXPECT_EQ(progress, 1.0);
        EXPECT_EQ(info.startIndex, c.startIndex);
        EXPECT_EQ(info.endIndex, c.endIndex);
        // The reported times are those of the records at the reported indexes, not the start and
        // end asked for in the setting.
        EXPECT_EQ(info.startTime, c.records[c.startIndex].time);
        EXPECT_EQ(info.endTime, c.records[c.endIndex].time);
        if (alsoCheck)
            alsoCheck(name);
    }
}

// Gives the vector writer the common signature, so that the tables and the failure test can run it
// in the same way as the waveform writer, which needs a signal list bound in as well.
bool rhv(const QString& n, const cSampleStore& s, const GeneratorConvertSetting& g, double* p, const bool* c,
         GeneratorConvertInfo* i, QString* e) {
    return writeRhvFile(n, s, g, p, c, i, e);
}

// Hold, loop and repeat splitting and the header's groups, one row each.
TEST(RhvFile, CraftedCapturesGiveTheFixtures) {
    // Sixteen bytes make 128 channels; the value of each rising byte is its own position, so a
    // swapped byte shows in the fixture comparison.
    std::vector<unsigned char> rising(16), ones(16, 0xFF);
    for (int i = 0; i < 16; ++i)
        rising[size_t(i)] = quint8(i);
    // The gaps are chosen in vectors of 10000 units. The timestamped row has a gap of 10485800000
    // / 10000 = 1048580 vectors, four more than 2 to the 20th. The loops row has gaps of 104, 1,
    // 9, 520004 and 1, and the idle_threshold row has 99, 100 and 1. In ch9 the nine channels end
    // one bit into the second byte, whose value 0x12 has other bits set. The cancelled row starts
    // with the flag already set and still expects success and a file.
    const std::vector<RhvCase> cases = {
        {"plain.RHV", 2, plainCapture(), 0, kRhvAll, 100000000, 16, -1, false, false, 0, false, 0, 3},
        {"range_repeat.RHV", 2, plainCapture(), 20000, 50000, 100000000, 16, -1, true, false, 0, false, 0, 2},
        {"timestamped.RHV", 2, countingRun({0, 50000, 10485850000ull, 10485870000ull}), 0, kRhvAll, 100000000,
         16, -1, false, true, 0, false, 0, 3},
        {"loops.RHV", 2, countingRun({0, 1040000, 1050000, 1140000, 5201180000ull, 5201190000ull}), 0, kRhvAll,
         100000000, 16, 0, false, false, 0, false, 0, 5},
        {"idle_threshold.RHV", 2, countingRun({0, 990000, 1990000, 2000000}), 0, kRhvAll, 100000000, 16, 1,
         false, false, 0, false, 0, 3},
        {"limit_cut.RHV", 2, countingRun({0, 50000, 100000, 150000, 200000}), 0, kRhvAll, 100000000, 16, -1,
         false, false, 20, false, 0, 2},
        {"wide128.RHV",
         16,
         {{0, rising}, {10000, ones}},
         0,
         kRhvAll,
         200000000,
         128,
         -1,
         false,
         false,
         0,
         false,
         0,
         1},
        {"ch9.RHV",
         2,
         {{0, {0x34, 0x12}}, {10000, {}}},
         0,
         kRhvAll,
         100000000,
         9,
         -1,
         false,
         false,
         0,
         false,
         0,
         1},
        {"cancelled.RHV", 2, plainCapture(), 20000, kRhvAll, 100000000, 16, -1, false, false, 0, true, 0, 0},
    };
    checkCases("la_files/rhv/", cases, rhv);
}

// Records wider than a 255-character line still give whole lines: 80 bytes,
// 327 characters a vector line.
TEST(RhvFile, WideRecordsGiveWholeLines) {
    QTemporaryDir dir;
    // The values run from 0 to 79 * 3 = 237, so they fit a byte without wrapping and no two
    // columns are alike.
    std::vector<unsigned char> bytes(80);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = quint8(i * 3);
    auto store = makeStore(80, {{0, bytes}, {10000, {}}});
    GeneratorConvertSetting s;
    s.workingFrequency = 100000000;
    s.channelCount = 640;
    s.endTime = 10000;
    const QString name = dir.filePath("wide.RHV");
    ASSERT_TRUE(writeRhvFile(name, *store, s, nullptr, nullptr, nullptr));
    // The expected line has 5 characters up to the parameter, 80 columns of a tab, two hex digits
    // and an h, and the line end: 5 + 80 * 4 + 2 = 327.
    QByteArray line = "\tNP\t0";
    for (unsigned char b : bytes)
        line += "\t" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0') + "h";
    line += "\r\n";
    ASSERT_EQ(line.size(), 327);
    const QByteArray text = fileBytes(name);
    // Counts just the NP lines with parameter 0 that carry the first record's bytes in full; a
    // line cut short or split would not match.
    EXPECT_EQ(text.count(line), 10 + 1 + 5 + 1);
    // The closing line differs in its command but still carries the first record's bytes, although
    // a second record stands at the end time. The final semicolon comes after the line end.
    EXPECT_TRUE(text.endsWith("\tWE\t0" + line.mid(5) + ";"));
    // The header names the channels in groups of eight, one for each data column, and the last of
    // the 80 groups ends in a semicolon instead of a comma.
    EXPECT_TRUE(text.startsWith("INPUTS RH_CMD:-2,RH_PARA:-1,Data[7..0]:7..0,"));
    EXPECT_TRUE(text.contains(",Data[639..632]:639..632;\r\n"));
}

// The positions follow what buildRhwSignalList gives: 1 for a channel that stands alone, 2 for the
// first of a bus and 9999 for its last. A bus of two has no 12 between them.
std::vector<RhwSignalRecord> threeSignals() {
    return {{0, "D0", 1}, {1, "BUS_1", 2}, {2, "BUS_2", 9999}};
}

// The struct reader of the file format, apart from the writer.
void readBack(const QString& name) {
    // Without python3 this check is passed over silently, and the tests rest on their own byte and
    // size checks.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return;
    QProcess p;
    p.start(python, {sxatest::fixturePath(QStringLiteral("la_files/rhw/read_rhw.py")), name});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Standard output goes first, so that the text still starts with ok when something is also
    // written to standard error; both are shown on a failure.
    const QByteArray said = p.readAllStandardOutput() + p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << said.constData();
    EXPECT_TRUE(said.startsWith("ok")) << said.constData();
}

TEST(RhwFile, CraftedCapturesGiveTheFixtures) {
    // Binds a signal list into the common signature. The inner function holds its own copy of the
    // list, because the parameter is gone by the time checkCases calls it.
    auto write = [](std::vector<RhwSignalRecord> list) {
        return [list](const QString& n, const cSampleStore& s, const GeneratorConvertSetting& g, double* p,
                      const bool* c, GeneratorConvertInfo* i,
                      QString* e) { return writeRhwFile(n, s, g, p, c, i, list, e); };
    };
    std::vector<unsigned char> all(4, 0xFF);
    // The model code has four different bytes, so a wrong byte order would show in the file.
    const std::vector<RhvCase> plain = {{"plain.RHW", 2, plainCapture(), 0, kRhvAll, 100000000, 16, -1, false,
                                      false, 0, false, 0, 3, 0x12345678}};
    checkCases("la_files/rhw/", plain, write(threeSignals()), readBack);
    // The idle stretches are 10 million and 30 million vectors long and are followed by a gap of
    // one vector. The signal list is empty here, so the file is also tested without signal
    // records.
    const std::vector<RhvCase> idle = {{"idle_repeat.RHW", 2,
                                     countingRun({0, 100000000000ull, 400000000000ull, 400000010000ull}), 0,
                                     kRhvAll, 100000000, 16, 0, true, false, 0, false, 0, 3, 7}};
    checkCases("la_files/rhw/", idle, write({}), readBack);
    // At 800 MHz a sample lasts 1250 units, so the packed row holds its values for 2, 3 and 1
    // samples and they change inside a vector of four. The byte 0x40 sets bit 30, one past the
    // last of the 30 channels.
    const std::vector<RhvCase> one = {
        {"timestamped.RHW", 2, countingRun({0, 6000000000ull, 6000010000ull, 6000030000ull}), 0, kRhvAll,
         100000000, 16, -1, false, true, 0, false, 0, 3},
        // The highest working frequency: four samples a vector, 30 channels.
        {"packed800.RHW",
         4,
         {{0, all}, {2500, {0x01}}, {6250, {0x02, 0x00, 0x00, 0x40}}, {7500, {}}},
         0,
         kRhvAll,
         800000000,
         32,
         -1,
         true,
         false,
         0,
         false,
         0,
         3},
    };
    checkCases("la_files/rhw/", one, write({threeSignals()[0]}), readBack);
}

// The device limit cuts a plain run and stops the conversion; a cancel ends
// the file with its closing vector; both read back whole.
TEST(RhwFile, LimitAndCancelEndTheFileWhole) {
    QTemporaryDir dir;
    auto store = makeStore(2, countingRun({0, 50000, 100000, 150000, 200000}));
    GeneratorConvertSetting s;
    s.workingFrequency = 100000000;
    s.channelCount = 16;
    s.endTime = 200000;
    s.deviceLimit = 20; // 95 %: 19; U 10, 15, then cut to 4 more
    const QString name = dir.filePath("limit.RHW");
    GeneratorConvertInfo info;
    ASSERT_TRUE(writeRhwFile(name, *store, s, nullptr, nullptr, &info, {}));
    QByteArray f = fileBytes(name);
    // 904 bytes come before the vectors when there are no signal records, and a vector takes 16.
    // The 10 start vectors, 5 for the first step and 4 of the second make 19. The vector file's
    // limit_cut row has the same records and limit but expects end index 2, not 1.
    ASSERT_EQ(f.size(), 904 + 20 * 16); // 19 and the closing vector
    EXPECT_EQ(info.endIndex, 1u);
    EXPECT_EQ(quint8(f[904 + 19 * 16]), 2); // the closing vector holds the last value written
    readBack(name);

    // The same file is written again with the limit off. The 10 start vectors and the closing one
    // remain, and the smaller size shows that nothing of the longer file is left.
    bool cancel = true;
    s.deviceLimit = 0;
    ASSERT_TRUE(writeRhwFile(name, *store, s, nullptr, &cancel, &info, {}));
    f = fileBytes(name);
    EXPECT_EQ(f.size(), 904 + 11 * 16);
    EXPECT_EQ(info.endIndex, 0u);
    readBack(name);
}

// Packed, the device limit still counts vectors: at 800 MHz four samples
// go to a vector, so a limit of 20 (95 %: 19 vectors) holds 76 samples: the
// 8 start samples, the first step's 40 and 28 of the second.
TEST(RhwFile, ThePackedLimitCountsVectorsNotSamples) {
    QTemporaryDir dir;
    auto store = makeStore(4, countingRun({0, 50000, 100000, 150000, 200000}));
    GeneratorConvertSetting s;
    s.workingFrequency = 800000000;
    s.channelCount = 32;
    s.endTime = 200000;
    s.deviceLimit = 20;
    const QString name = dir.filePath("packedlimit.RHW");
    GeneratorConvertInfo info;
    ASSERT_TRUE(writeRhwFile(name, *store, s, nullptr, nullptr, &info, {}));
    const QByteArray f = fileBytes(name);
    // A step of 50000 units is 40 samples of 1250, so 8 + 40 + 28 = 76 samples fill 19 vectors
    // exactly. Unlike the unpacked file above, this one has no further closing vector.
    EXPECT_EQ(f.size(), 904 + 19 * 16);
    EXPECT_EQ(info.endIndex, 1u);
    readBack(name);
}

// Channel offsets from a bank: records below the first channel go, the
// others are renumbered, and the data bytes move.
TEST(RhwFile, ChannelOffsetMovesChannelsAndBytes) {
    QTemporaryDir dir;
    auto store = makeStore(2, {{0, {0x11, 0x22}}, {10000, {}}});
    GeneratorConvertSetting s;
    s.workingFrequency = 100000000;
    s.channelCount = 16;
    s.endTime = 10000;
    const QString name = dir.filePath("off.RHW");
    // B = offset, less 32 for the upper bank; the bytes move by B / 8.
    const struct {
        int offset;
        bool upper;
        std::vector<qint32> channels;
        // With B = 8, channel 0 is dropped, channel 9 becomes 1 and 0x22 moves to byte 0. With B =
        // -32, the channels become 32 and 41 and the bytes start at 4. With B = -8, they become 8
        // and 17 and the bytes start at 1.
        int at; // where byte 0x11 lands, or 0x22 for B = 8
    } rows[] = {{8, false, {1}, 0}, {0, true, {32, 41}, 4}, {-8, false, {8, 17}, 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.offset);
        // The setting is shared by the rows, so both fields are set on each pass.
        s.channelOffset = r.offset;
        s.upperBank = r.upper;
        ASSERT_TRUE(writeRhwFile(name, *store, s, nullptr, nullptr, nullptr, {{0, "A", 1}, {9, "B", 1}}));
        const QByteArray f = fileBytes(name);
        // The length of the signal block is read from the file, since a dropped channel shortens
        // it: the first vector starts at 904 + 100 for the first row and at 904 + 200 for the
        // others.
        const int n = int(qFromLittleEndian<quint32>(f.constData() + 52) / 100);
        std::vector<qint32> got;
        for (int i = 0; i < n; ++i)
            got.push_back(qFromLittleEndian<qint32>(f.constData() + 904 + 100 * i));
        EXPECT_EQ(got, r.channels);
        const QByteArray v = f.mid(904 + 100 * n, 16);
        QByteArray want(16, 0);
        // For offset 8 the byte 0x11 has moved out below the start and 0x22 stands alone;
        // otherwise the two stay side by side.
        want[r.at] = r.offset == 8 ? 0x22 : 0x11;
        if (r.offset != 8)
            want[r.at + 1] = 0x22;
        EXPECT_EQ(v.toHex(), want.toHex());
        readBack(name);
    }
}

TEST(RhwSignalList, NamesPositionsAndSkippedRows) {
    const QString forty(40, QLatin1Char('A'));
    // The bus of three takes names with channel numbers, so the plain name BUS is still free for
    // channel 7, and channel 8 then gets BUS_1. The third decode channel has no role name and
    // falls back to its number. The SCOPE row and the row without channels give no records.
    std::vector<RhwLabelRow> rows = {
        {"BUS", 1, {4, 5, 6}, {}}, {"BUS", 0, {7}, {}},
        {"BUS", 0, {8}, {}},       {"I2C", 2, {0, 1, 3}, {"SCL", "SDA"}},
        {"SCOPE", 4, {4096}, {}},  {"EMPTY", 1, {}, {}},
        {"ROLES", 1, {9}, {"X"}}, // only decode rows take role names
    };
    for (int i = 0; i < 12; ++i)
        rows.push_back({forty, 0, {20 + i}, {}});
    const std::vector<RhwSignalRecord> got = buildRhwSignalList(rows);
    // The long names reach 31 bytes with their suffix: 29 + 2 up to _9, and 28 + 3 from _10.
    const QByteArray a29(29, 'A'), a28(28, 'A');
    const std::vector<std::tuple<qint32, QByteArray, quint32>> want = {
        {4, "BUS_4", 2},
        {5, "BUS_5", 12},
        {6, "BUS_6", 9999},
        {7, "BUS", 1},
        {8, "BUS_1", 1},
        {0, "I2C_SCL", 2},
        {1, "I2C_SDA", 12},
        {3, "I2C_3", 9999},
        {9, "ROLES", 1},
        // Cut to 29, then suffixed; "_10" and on no longer fit the field.
        {20, a29, 1},
        {21, a29 + "_1", 1},
        {22, a29 + "_2", 1},
        {23, a29 + "_3", 1},
        {24, a29 + "_4", 1},
        {25, a29 + "_5", 1},
        {26, a29 + "_6", 1},
        {27, a29 + "_7", 1},
        {28, a29 + "_8", 1},
        {29, a29 + "_9", 1},
        {30, a28 + "_10", 1},
        {31, a28 + "_11", 1}};
    // Stops here on a wrong count, because the loop indexes both lists by the expected size.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].channel, std::get<0>(want[i]));
        EXPECT_EQ(got[i].name, std::get<1>(want[i]));
        EXPECT_EQ(got[i].position, std::get<2>(want[i]));
    }
    // Names are UTF-8; characters of two bytes are dropped whole: twenty
    // (40 bytes) keep 15 (30 bytes), and 14 beside "_1".
    const QString wide(20, QChar(0x00E9));
    const auto w = buildRhwSignalList({{wide, 0, {1}, {}}, {wide, 0, {2}, {}}});
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].name, wide.left(15).toUtf8());
    // Fifteen characters and the suffix would take 32 bytes, one more than the long names above
    // reach, so the fifteenth goes.
    EXPECT_EQ(w[1].name, wide.left(14).toUtf8() + "_1");
}

// Nothing to convert fails with no file; a failing write fails and keeps
// the earlier file; both writers alike.
TEST(DigitalGeneratorFiles, FailuresLeaveTheEarlierFile) {
    const Writer writers[] = {rhv,
                              [](const QString& n, const cSampleStore& s, const GeneratorConvertSetting& g,
                                 double* p, const bool* c, GeneratorConvertInfo* i,
                                 QString* e) { return writeRhwFile(n, s, g, p, c, i, threeSignals(), e); }};
    for (const Writer& write : writers) {
        QTemporaryDir dir;
        const QString name = dir.filePath("x.out");
        auto empty = makeStore(2, {});
        auto store = makeStore(2, plainCapture());
        GeneratorConvertSetting s;
        s.workingFrequency = 100000000;
        s.channelCount = 16;
        s.endTime = 59999;
        // Filled beforehand to show that the writer clears it. An empty text with a false result
        // means nothing to convert, which a caller can tell from a real failure.
        QString error = "x";
        EXPECT_FALSE(write(name, *empty, s, nullptr, nullptr, nullptr, &error));
        EXPECT_TRUE(error.isEmpty());
        s.startTime = 60000; // after the last sample
        EXPECT_FALSE(write(name, *store, s, nullptr, nullptr, nullptr, &error));
        EXPECT_TRUE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(name));
        s.startTime = 0;
        // A zero frequency is a real failure: the result is false as before, but now with a
        // message, and still no file appears.
        s.workingFrequency = 0;
        EXPECT_FALSE(write(name, *store, s, nullptr, nullptr, nullptr, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(name));

        {
            // Placed after the checks for a missing file, so that the runs below have something to
            // lose.
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        s.workingFrequency = 100000000;
        s.startTime = 60000;
        EXPECT_FALSE(write(name, *store, s, nullptr, nullptr, nullptr, &error));
        EXPECT_EQ(fileBytes(name), QByteArray("earlier"));
        s.startTime = 0;
        // The hook is shared by the whole program and makes the write fail. It is taken out right
        // after the call, or later tests would fail as well.
        SafeSaveFile::setWriteFailHook([](const QString&, qint64, qint64) { return false; });
        EXPECT_FALSE(write(name, *store, s, nullptr, nullptr, nullptr, &error));
        SafeSaveFile::setWriteFailHook(nullptr);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(fileBytes(name), QByteArray("earlier"));
    }
}

} // namespace
