// Transition report model on hand-made stores: rows, cells, nearest row and
// the text and CSV exports.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorInfo.h"
#include "windows/la/LaTransitionReport.h"
#include "engine/reports/cPASaveCSVDat.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstring>
#include <vector>

namespace {

// A record here is one byte wide, so a sample carries channels 0 to 7 as bits 0 to 7. The value 1
// | 4, for instance, sets channels 0 and 2.
struct Sample {
    unsigned long long ps;
    quint8 value;
};

// The record width is set before the first append, and finishAndMap runs once after the last one.
// Each timestamp is paired with its value by position, so both lists must grow together.
void fill(cSampleStore& store, const std::vector<Sample>& samples) {
    store.recordWidth = 1;
    for (const Sample& s : samples) {
        store.timestamps->append(&s.ps);
        store.values->append(&s.value);
    }
    store.finishAndMap();
}

// Label rows: each a name, a kind and its channels.
struct Labels {
    // Adding a label can move this vector's storage, so the tests take rows.data() afresh for each
    // build instead of keeping the pointer.
    std::vector<CHINFO> rows;
    void add(const char* name, int kind, std::vector<qint32> channels, int display = VALUE_BIN) {
        CHINFO r;
        zeroChInfo(r);
        // The count is one less than the array size, so a long name is cut and the last byte stays
        // as zeroChInfo left it.
        std::strncpy(r.szLabelName, name, sizeof r.szLabelName - 1);
        r.iLabelType = kind;
        r.iValueDisplayType = display;
        // An empty list skips setChannels, which is how the tests get a label with no channel
        // list.
        if (!channels.empty())
            setChannels(r, channels.data(), int(channels.size()));
        // The local r is not freed here: the element in rows takes over its channels, and the
        // destructor frees them from there.
        rows.push_back(r);
    }
    ~Labels() {
        for (CHINFO& r : rows)
            freeChInfo(r);
    }
};

// Builds follow one pattern: fill a store, add labels, then pass an index list ended by -1 that
// picks the labels to show as columns after the timestamp.
class LaTransitionReportTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        ASSERT_TRUE(setEnvSetting(16, 0)); // relative times
        // The report has to be told after the setting changes; TimestampModes likewise calls
        // updateTimeFormat after each setEnvSetting.
        report.updateTimeFormat(nullptr, 0);
    }
    // An invalid QVariant also turns into an empty string, so a blank cell and a cell outside the
    // table look alike here. A test that needs the difference checks isValid() itself.
    QString cell(int row, int column) { return report.data(report.index(row, column)).toString(); }
    std::vector<quint64> rowSamples() {
        std::vector<quint64> out;
        for (int r = 0; r < report.rowCount(); ++r)
            out.push_back(report.sampleAt(r));
        return out;
    }
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The rows of a CSV file as python's csv reader splits them, one line
    // per row, cells joined by '|'.
    QString csvRows(const QString& path) {
        // Parsing with Python's own csv module checks the quoting with a reader that shares no
        // code with the exporter. newline='' hands the line ends to that module untouched.
        QProcess py;
        py.start("python3", {"-c", "import csv,sys\n"
                                   "for r in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                                   "    print('|'.join(r))",
                             path});
        // A missing interpreter, a timeout or a script error returns a text that matches no
        // expected rows, so the comparison fails with a readable cause.
        if (!py.waitForFinished(60000) || py.exitCode() != 0)
            return "<python failed>";
        return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    }

    cSampleStore store;
    Labels labels;
    // Members are destroyed in reverse order, so declaring the report last makes it go before the
    // labels and the store it was built on.
    LaTransitionReport report{nullptr};
};

TEST_F(LaTransitionReportTest, RowsOfSmallCapturesAndLabelKinds) {
    // One sample: one row, sample 0, with its value.
    {
        cSampleStore one;
        fill(one, {{500, 1}});
        labels.add("A", LABEL_CHANNEL, {0});
        const int idx[] = {0, -1};
        report.build(&one, labels.rows.data(), idx, 0, false);
        ASSERT_EQ(report.rowCount(), 1);
        EXPECT_EQ(report.sampleAt(0), 0u);
        EXPECT_EQ(cell(0, 1), rowValueText(1, VALUE_BIN, 1));
        // The store named one ends with this block while the report lives on, so the report is
        // emptied first.
        report.clear();
    }
    // Changes at 2 and 4 on channels 0..1; channel 2 changes at 3 and is not
    // chosen; the last sample (6) is a row without a change.
    fill(store, {{0, 0}, {10, 0}, {20, 1}, {30, 1 | 4}, {40, 3}, {50, 3}, {60, 3}});
    labels.add("Bus", LABEL_BUS, {0, 1});
    labels.add("Note", 5, {});           // neither channel nor bus
    labels.add("Empty", LABEL_CHANNEL, {}); // no channel list
    labels.add("C2", LABEL_CHANNEL, {2});
    // Index 0 is still "A" from the block above, so these are Bus, Note and Empty. C2, at index 4,
    // is left out.
    const int busOnly[] = {1, 2, 3, -1};
    report.build(&store, labels.rows.data(), busOnly, 5, false);
    EXPECT_FALSE(report.isBuilding());
    EXPECT_EQ(report.headers(), QStringList({"Timestamp", "Bus", "Note", "Empty"}));
    // Masked to channels 0 and 1 the values run 0, 0, 1, 1, 3, 3, 3. Sample 3 holds 5, which masks
    // to 1 like sample 2, so it opens no row.
    EXPECT_EQ(rowSamples(), std::vector<quint64>({0, 2, 4, 6}));
    EXPECT_EQ(cell(1, 1), rowValueText(1, VALUE_BIN, 2));
    EXPECT_EQ(cell(2, 1), rowValueText(3, VALUE_BIN, 2));
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cell(r, 2), QString());
        EXPECT_EQ(cell(r, 3), QString());
    }
    // The role gives the stored time of sample 2, 20 ps, although this build was passed an offset
    // of 5.
    EXPECT_EQ(report.data(report.index(1, 0), LaTransitionReport::TimePsRole).toULongLong(), 20u);
    EXPECT_FALSE(report.data(report.index(4, 0)).isValid()); // past the rows

    // Only labels without channels: sample 0 and the last one.
    const int noBits[] = {2, 3, -1};
    report.build(&store, labels.rows.data(), noBits, 0, false);
    EXPECT_EQ(report.columnCount(), 3);
    // With no channel bit to compare, the list holds just sample 0; the last sample, 6, gets no
    // row of its own here.
    EXPECT_EQ(rowSamples(), std::vector<quint64>({0}));
    EXPECT_EQ(cell(0, 0), formatTime(0.0, 9, true));

    // Every sample: row r is sample r.
    const int c2[] = {4, -1};
    report.build(&store, labels.rows.data(), c2, 0, true);
    ASSERT_EQ(report.rowCount(), 7);
    EXPECT_EQ(report.sampleAt(5), 5u);
    // Sample 3 holds 5, binary 101, so channel 2 reads 1.
    EXPECT_EQ(cell(3, 1), rowValueText(1, VALUE_BIN, 1));
}

// Every record width (whole-word, multi-word and byte-by-byte scans), with
// and without the activity store passing over quiet blocks, against the
// plain rule: a row where the masked record differs from the one before.
TEST_F(LaTransitionReportTest, RowsOfEveryRecordWidth) {
    constexpr quint64 n = 23457; // three activity blocks, the last partial
    // The fixed seed gives the same data on each run, so a failure can be repeated.
    quint32 seed = 12345;
    auto random = [&seed] {
        // The unsigned product wraps at 32 bits by definition. Bits 16 to 23 are returned because
        // the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return quint8(seed >> 16);
    };
    for (int w : {1, 2, 3, 4, 8, 16, 24}) {
        const int bits = w * 8;
        // The sets reach the top bit of the record, a spread over low, middle and high bits, and
        // both ends at once. For width 1 they are {7}, {1, 4, 7} and {7, 0}.
        const std::vector<std::vector<qint32>> channelSets = {
            {bits - 1}, {1, bits / 2, bits - 1}, {bits - 1, 0}};
        for (const std::vector<qint32>& channels : channelSets) {
            // The modulo keeps the index valid for a one-channel set, where 1 % 1 is 0. For width
            // 1 the three sets print channels 7, 4 and 0, so the trace tells them apart.
            SCOPED_TRACE(testing::Message()
                         << "width " << w << ", channel " << channels[1 % channels.size()]);
            // One mask byte per record byte: channel 10 sets bit 2 of byte 1.
            std::vector<unsigned char> mask(size_t(w), 0);
            for (qint32 ch : channels)
                mask[size_t(ch / 8)] |= quint8(1 << (ch % 8));
            // The chosen bits hold runs of 1 to ~50 samples, quiet from 10000
            // to 19999; every other bit is noise on every sample.
            std::vector<unsigned char> bytes(size_t(n) * size_t(w));
            std::vector<unsigned char> state(static_cast<size_t>(w));
            for (quint64 i = 0; i < n; ++i) {
                // A draw below 12 out of 256 redraws the state about once in 21 samples. The new
                // state can repeat the chosen bits, so a redraw does not always make a row.
                if (random() < 12 && (i < 10000 || i >= 20000))
                    for (auto& b : state)
                        b = random();
                for (int k = 0; k < w; ++k)
                    bytes[size_t(i) * size_t(w) + size_t(k)] =
                        quint8((random() & ~mask[size_t(k)]) | (state[size_t(k)] & mask[size_t(k)]));
            }
            std::vector<quint64> expected = {0};
            auto masked = [&](quint64 i, int k) {
                return bytes[size_t(i) * size_t(w) + size_t(k)] & mask[size_t(k)];
            };
            for (quint64 i = 1; i < n; ++i) {
                bool differs = false;
                for (int k = 0; k < w; ++k)
                    differs = differs || masked(i, k) != masked(i - 1, k);
                // One condition covers both a change and the last sample, so a last sample that
                // also changes is listed once.
                if (differs || i == n - 1)
                    expected.push_back(i);
            }
            // Guards the data itself: with too few rows, the comparison and the cut at half the
            // rows would prove little.
            ASSERT_GT(expected.size(), 100u);

            cSampleStore wide;
            wide.channelBits = quint16(bits);
            wide.recordWidth = quint16(w);
            for (quint64 i = 0; i < n; ++i) {
                const unsigned long long ps = i * 10;
                wide.timestamps->append(&ps);
            }
            // The widest case is 23457 * 24 = 562968 bytes, well inside the range of int.
            wide.values->appendMany(bytes.data(), int(bytes.size()));
            wide.finishAndMap();
            cSampleOverview activity;
            activity.rebuild(wide);
            Labels bus;
            bus.add("Bus", LABEL_BUS, channels);
            const int idx[] = {0, -1};
            const cSampleOverview* activities[] = {nullptr, &activity};
            // Both passes must give identical rows: the activity store may speed up the scan but
            // must not alter its result.
            for (const cSampleOverview* act : activities) {
                report.setActivity(act);
                // The first pass ends with the limit at half the rows, so it is raised again
                // before the full build.
                report.setRowLimit(LaTransitionReport::kMaxRows);
                report.build(&wide, bus.rows.data(), idx, 0, false);
                EXPECT_EQ(rowSamples(), expected);
                EXPECT_FALSE(report.isTruncated());
                // A limit cuts the same rows off.
                report.setRowLimit(int(expected.size() / 2));
                report.build(&wide, bus.rows.data(), idx, 0, false);
                EXPECT_TRUE(report.isTruncated());
                EXPECT_EQ(rowSamples(), std::vector<quint64>(expected.begin(),
                                                             expected.begin() + long(expected.size() / 2)));
            }
            // The activity and the wide store are locals of this loop body, so the report lets go
            // of both before they are destroyed.
            report.setActivity(nullptr);
            report.setRowLimit(LaTransitionReport::kMaxRows);
            report.clear();
        }
    }
}

TEST_F(LaTransitionReportTest, TimestampModes) {
    fill(store, {{0, 0}, {1000, 1}, {2500, 0}});
    labels.add("A", LABEL_CHANNEL, {0});
    const int idx[] = {0, -1};
    // The fourth argument is the time taken as zero: 2500 - 1000 gives 1500 ps for the last row,
    // and sample 0 lands at -1000 ps.
    report.build(&store, labels.rows.data(), idx, 1000, false);
    EXPECT_EQ(cell(2, 0), formatTime(1500.0, 9, true));
    EXPECT_EQ(cell(0, 0), formatTime(-1000.0, 9, true));
    ASSERT_TRUE(setEnvSetting(16, 2)); // sample numbers, 1000 ps per sample
    // A rate of 1000000000 samples a second gives 10^12 / 10^9 = 1000 ps per sample. No rebuild
    // follows, so the cells must take the new format from the existing rows.
    report.updateTimeFormat(nullptr, 1000000000);
    EXPECT_EQ(cell(2, 0), "1"); // 1500 ps / 1000 ps, truncated
    EXPECT_EQ(cell(0, 0), "-1");
    ASSERT_TRUE(setEnvSetting(16, 1)); // absolute, but no start time yet: relative
    report.updateTimeFormat(nullptr, 0);
    EXPECT_EQ(cell(2, 0), formatTime(1500.0, 9, true));
}

TEST_F(LaTransitionReportTest, NearestRow) {
    // Rows at 0, 10 and 20 ps.
    fill(store, {{0, 0}, {10, 1}, {20, 0}});
    labels.add("A", LABEL_CHANNEL, {0});
    const int idx[] = {0, -1};
    report.build(&store, labels.rows.data(), idx, 0, false);
    ASSERT_EQ(report.rowCount(), 3);
    struct Case {
        qint64 cursor;
        char letter;
        // At 15 ps, halfway between rows 1 and 2, the later row is expected. Times before the
        // first or after the last row go to that end row.
        int row;
    } cases[] = {{12, 'A', 1}, {-50, 'A', 0}, {999, 'A', 2}, {10, 'A', 1},
                 {4, 'B', 0},  {15, 'Z', 2},  {12, 'a', 0},  {12, '@', 0}};
    for (const Case& c : cases) {
        qint64 table[4 + 26] = {};
        // Cursor times start at slot 4, so 'A' is slot 4 and 'Z' slot 29, the last of 30. For 'a'
        // and '@' the 12 goes into A's slot: expecting row 0, not 1, shows that such a letter is
        // not read as A.
        table[4 + (c.letter >= 'A' && c.letter <= 'Z' ? c.letter - 'A' : 0)] = c.cursor;
        EXPECT_EQ(report.nearestRow(table, c.letter), c.row) << c.cursor << ' ' << c.letter;
    }

    // A large table: the last rows are found as well.
    cSampleStore big;
    std::vector<Sample> samples;
    // The value flips on each sample, so all 70000 samples become rows and row k lies at k * 10
    // ps.
    for (unsigned k = 0; k < 70000; ++k)
        samples.push_back({k * 10ull, quint8(k & 1)});
    fill(big, samples);
    report.build(&big, labels.rows.data(), idx, 0, false);
    ASSERT_EQ(report.rowCount(), 70000);
    for (int row : {0, 1, 34999, 69990, 69998, 69999}) {
        qint64 table[30] = {};
        // An offset of 3 ps is under half the 10 ps spacing, so the row stays nearest. For row
        // 69999 the cursor lies beyond the last sample.
        table[4] = qint64(row) * 10 + 3;
        EXPECT_EQ(report.nearestRow(table, 'A'), row);
    }
}

TEST_F(LaTransitionReportTest, RowLimitStopsWithAMessage) {
    fill(store, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 1}});
    labels.add("A", LABEL_CHANNEL, {0});
    const int idx[] = {0, -1};
    // Samples 0, 1 and 2 all hold changes or open the list, so a limit of 3 keeps the same rows in
    // both modes.
    for (bool every : {false, true}) {
        report.setRowLimit(3);
        report.build(&store, labels.rows.data(), idx, 0, every);
        EXPECT_EQ(report.rowCount(), 3);
        EXPECT_TRUE(report.isTruncated());
        EXPECT_TRUE(report.limitMessage().contains("3 rows"));
        EXPECT_EQ(rowSamples(), std::vector<quint64>({0, 1, 2}));
        EXPECT_FALSE(report.isBuilding());
    }
    report.setRowLimit(LaTransitionReport::kMaxRows);
    report.build(&store, labels.rows.data(), idx, 0, false);
    EXPECT_FALSE(report.isTruncated());
    EXPECT_EQ(report.limitMessage(), QString());
    // Sample 0, the changes at 1 to 5 and the unchanged last sample 6 make seven rows. The build
    // also has to drop the earlier truncation state and message.
    EXPECT_EQ(report.rowCount(), 7);
}

TEST_F(LaTransitionReportTest, ExportsByRangeColumnsAndSplit) {
    // Channels 0..2 of "Bus" and channel 3 as "C,3" (a name with a comma).
    // Changes at 0, 3, 6; samples 1..5 and 7..8 repeat; 9 is the last.
    fill(store, {{0, 1},
                 {1000, 1},
                 {2000, 1},
                 {3000, 2},
                 {4000, 2},
                 {5000, 2},
                 {6000, 2 | 8},
                 {7000, 2 | 8},
                 {8000, 2 | 8},
                 {9000, 2 | 8}});
    labels.add("Bus", LABEL_BUS, {0, 1, 2});
    labels.add("C,3", LABEL_CHANNEL, {3});
    labels.add("Note", 5, {});
    const int idx[] = {0, 1, 2, -1};
    report.build(&store, labels.rows.data(), idx, 2000, false);
    // Sample 6 goes from 2 to 10, which changes channel 3 alone: the Bus cell stays at 2 while
    // "C,3" turns to 1.
    ASSERT_EQ(rowSamples(), std::vector<quint64>({0, 3, 6, 9}));
    const QString b1 = rowValueText(1, VALUE_BIN, 3), b2 = rowValueText(2, VALUE_BIN, 3);
    const QString z = rowValueText(0, VALUE_BIN, 1), o = rowValueText(1, VALUE_BIN, 1);
    ASSERT_TRUE(b1.startsWith('0')); // a leading zero the CSV cell must keep
    QDir().mkpath(tmp.path() + "/out");
    const QString csv = tmp.path() + "/out/r.csv", txt = tmp.path() + "/out/r.txt";

    cPASaveCSVDat all;
    all.u64CheckedOptions = SAVE_OPT_ROW_NUMBERS | SAVE_OPT_TIMESTAMP_COLUMN;
    double progress = 0;
    ASSERT_TRUE(report.saveCsv(csv, all, &progress));
    EXPECT_EQ(report.lastSaveError, 0);
    EXPECT_NEAR(progress, 1.0, 1e-9);
    const QByteArray raw = readFile(csv);
    // Values are written as ="...", which a spreadsheet takes as text, so leading zeros survive.
    // The header name with a comma is quoted, and sample 0 shows 0 - 2000 ps as -2ns.
    EXPECT_TRUE(raw.startsWith("Row No.,Timestamp,Bus,\"C,3\",Note\r\n1,-2ns,=\"" + b1.toUtf8() + "\","));
    // CR LF stands between rows and does not follow the last one.
    EXPECT_FALSE(raw.endsWith("\n"));
    EXPECT_EQ(csvRows(csv),
              QStringList({"Row No.|Timestamp|Bus|C,3|Note", "1|-2ns|=\"" + b1 + "\"|=\"" + z + "\"|",
                           "2|1ns|=\"" + b2 + "\"|=\"" + z + "\"|", "3|4ns|=\"" + b2 + "\"|=\"" + o + "\"|",
                           "4|7ns|=\"" + b2 + "\"|=\"" + o + "\"|"})
                  .join('\n'));

    // Rows 1 to 2 (samples 3 and 6) without the timestamp column, in text:
    // the export starts with sample 2, inside row 1's run, numbered 1.
    cPASaveCSVDat rows;
    rows.u64CheckedOptions = SAVE_OPT_ROW_NUMBERS;
    rows.fSaveRange = 1;
    rows.iRangeKind = 1;
    rows.iRangeFrom = 1;
    rows.iRangeTo = 2;
    ASSERT_TRUE(report.saveText(txt, rows));
    // The text export writes values bare and leaves the comma in "C,3" unquoted, unlike the CSV
    // one.
    EXPECT_EQ(readFile(txt), ("Row No.,Bus,C,3,Note\r\n1," + b1 + "," + z + ",\r\n2," + b2 + "," + z +
                              ",\r\n3," + b2 + "," + o + ",")
                                 .toUtf8());

    // Cursors A..B (8000, 4500 ps), columns 1 and 0 (reversed): sample 4 opens it inside
    // row 2's run; the end sample 8 is written as the range's last.
    CURSOR_INFO cursors;
    // Clears the cursors that the test does not set.
    std::memset(&cursors, 0, sizeof cursors);
    cursors.i64Pos[0] = 8000;
    cursors.i64Pos[1] = 4500;
    cPASaveCSVDat byCursor;
    byCursor.u64CheckedOptions = SAVE_OPT_ROW_NUMBERS | SAVE_OPT_TIMESTAMP_COLUMN;
    byCursor.fSaveRange = 1;
    byCursor.iRangeKind = 0;
    // A lies later than B, so the range arrives reversed and the export has to put its ends in
    // order.
    byCursor.iRangeFrom = 'A';
    byCursor.iRangeTo = 'B';
    byCursor.fColSelect = byCursor.fColSelectAllowed = 1;
    byCursor.iColFrom = 1;
    byCursor.iColTo = 0;
    // The save options are given the address of a local, which must outlive the saveCsv call
    // below.
    byCursor.setCursorSource(&cursors);
    ASSERT_TRUE(report.saveCsv(csv, byCursor));
    // Row numbers are those of the full list, so the first line is 2, not 1. Samples 4, 6 and 8
    // lie at 4000, 6000 and 8000 ps, which less 2000 gives 2, 4 and 6 ns.
    EXPECT_EQ(csvRows(csv), QStringList({"Row No.|Timestamp|Bus", "2|2ns|=\"" + b2 + "\"",
                                         "3|4ns|=\"" + b2 + "\"", "4|6ns|=\"" + b2 + "\""})
                                .join('\n'));

    // One part of a split save: samples 5..9.
    cPASaveCSVDat split;
    split.u64CheckedOptions = SAVE_OPT_TIMESTAMP_COLUMN;
    // With fSaveSplit set, the range fields count samples, not report rows. Sample 5 opens the
    // part although it repeats sample 4, then come the change at 6 and the last sample, 9.
    split.fSaveSplit = 1;
    split.iRangeFrom = 5;
    split.iRangeTo = 9;
    ASSERT_TRUE(report.saveCsv(csv, split));
    EXPECT_EQ(csvRows(csv),
              QStringList({"Timestamp|Bus|C,3|Note", "3ns|=\"" + b2 + "\"|=\"" + z + "\"|",
                           "4ns|=\"" + b2 + "\"|=\"" + o + "\"|", "7ns|=\"" + b2 + "\"|=\"" + o + "\"|"})
                  .join('\n'));
}

TEST_F(LaTransitionReportTest, FailedWritesKeepTheTargetAndSayWhy) {
    QDir().mkpath(tmp.path() + "/out");
    const QString target = tmp.path() + "/out/keep.csv";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    cPASaveCSVDat s;
    EXPECT_FALSE(report.saveCsv(target, s)); // empty model
    // The tests expect 2 for a report without rows, 1 for a path whose directory does not exist,
    // and 0 after a successful save.
    EXPECT_EQ(report.lastSaveError, 2);

    fill(store, {{0, 0}, {10, 1}});
    labels.add("A", LABEL_CHANNEL, {0});
    const int idx[] = {0, -1};
    report.build(&store, labels.rows.data(), idx, 0, false);
    EXPECT_FALSE(report.saveText(tmp.path() + "/missing/dir/r.txt", s));
    EXPECT_EQ(report.lastSaveError, 1);
    // The refused CSV save named this file, so its old content shows that the refusal came without
    // emptying it.
    EXPECT_EQ(readFile(target), "older");
    ASSERT_TRUE(report.saveText(target, s));
    EXPECT_EQ(report.lastSaveError, 0);
}

} // namespace
