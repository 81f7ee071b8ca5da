// The measurement calculations on crafted sample stores, and the measurement
// report's model: flags, texts, label defaulting, timer rules, cursor moves,
// refresh and stop, the capture-file block and the export.
#include "engine/foundation/Formatting.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/decode/AdvSearch.h"
#include "engine/la/decode/LaMeasReport.h"
#include "engine/la/decode/LaMeasThread.h"
#include "engine/waveform/ChInfo.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <tuple>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The arguments of each emission of a signal.
template <typename Obj, typename... Args> struct Spy {
    // Arguments are stored by value, so a signal that passes references leaves nothing dangling
    // once the emission is over.
    std::vector<std::tuple<std::decay_t<Args>...>> calls;
    // The connection has no context object, so Qt runs the lambda directly in the emitting thread,
    // and a signal emitted by a plain call is recorded when that call returns. The lambda holds
    // this spy's address: a Spy must not be copied or moved, and must not be destroyed while its
    // object can still emit.
    Spy(Obj* o, void (Obj::*sig)(Args...)) {
        QObject::connect(o, sig, [this](Args... a) { calls.emplace_back(a...); });
    }
    int count() const { return int(calls.size()); }
};

using Records = std::vector<std::pair<quint64, quint16>>;

// Builds a finished store whose records are two bytes wide: one timestamp and one 16-bit channel
// mask per record, in the order given, so callers list ascending times. finishAndMap() comes after
// the last append, and the tests measure only the finished store.
std::unique_ptr<cSampleStore> makeStore(const Records& recs) {
    auto s = std::make_unique<cSampleStore>();
    s->allocateRamLists();
    s->recordWidth = 2;
    for (const auto& [t, bits] : recs) {
        const unsigned long long ts = t;
        // Low byte first, so channels 0 to 7 are in byte 0: a mask of 3 is stored as 3, 0 and sets
        // channels 0 and 1.
        const unsigned char v[2] = {quint8(bits), quint8(bits >> 8)};
        s->timestamps->append(&ts);
        s->values->appendMany(v, 2);
        s->lastTimestamp = t;
    }
    s->finishAndMap();
    return s;
}

// Channel 0 rises at 100 + 400k and falls 100 later, k = 0..9; channel 2
// toggles at every record between, which the walk must pass over.
Records clockRecords() {
    // The low record at 0 makes the level at 100 a real rise rather than the starting state.
    Records r{{0, 0}};
    quint16 other = 0;
    for (int k = 0; k < 10; ++k) {
        // Bit 2 flips once per period and keeps its level through the pulse, so the records at 100
        // + 400k and 200 + 400k change channel 0 alone.
        other ^= 4;
        r.push_back({quint64(50 + 400 * k), quint16(other)});
        r.push_back({quint64(100 + 400 * k), quint16(other | 1)});
        r.push_back({quint64(200 + 400 * k), quint16(other)});
    }
    // Closes the record at 4000 without touching channel 0, whose last change stays the fall at
    // 3800.
    r.push_back({4000, quint16(other ^ 4)});
    return r;
}

// A (bit 0) and B (bit 1): a B pulse before any A rise, then A rises with B
// 3, 4 and 4 ps later; both fall together.
Records delayRecords() {
    return {{0, 0},   {50, 2},  {60, 0},  {100, 1}, {103, 3}, {150, 0},
            {200, 1}, {204, 3}, {250, 0}, {300, 1}, {304, 3}, {350, 0}};
}

// B is A's clock delayed by half its period: A high 100..300, B 300..500,
// every 400 ps, five periods.
Records phaseRecords() {
    // A rises at 100, 500, 900, 1300 and 1700, and B 200 ps after each. The phase case divides the
    // 1600 ps span by the 5 rises, giving 320, and 200 / 320 is the 62.500% it expects.
    Records r{{0, 0}};
    for (int k = 0; k < 5; ++k) {
        const quint64 b = quint64(400 * k);
        r.push_back({b + 100, 1});
        r.push_back({b + 300, 2});
        r.push_back({b + 400, 0});
    }
    r.push_back({2500, 0});
    return r;
}

// The delay records in nanoseconds (levels held well over 1000 ps).
Records slowRecords() {
    // Scaled by 1000, B's lead pulse lasts from 50000 to 60000 and the A rises are at 100000,
    // 200000 and 300000, so the edge to edge cases work with levels of at least 3000 ps.
    Records r;
    for (const auto& [t, v] : delayRecords())
        r.push_back({t * 1000, v});
    return r;
}

// Expected times are written as picoseconds and turned into text here, so the cases compare the
// measured value without spelling out unit and decimals.
QString ps(double v) {
    return formatTime(v, 3, false);
}

// One row of the measurement table: a store, a job (type, channels, window) and the texts it must
// produce. The store is given as a function, so each case measures a store of its own.
struct Case {
    const char* name;
    Records (*records)();
    int type;
    int chA, chB;
    quint64 from, to;
    bool valid;
    QString min, max, avg, total;
    // Two zeros also mean "not given", so the "A at once" case, whose positions are 0 and 0,
    // leaves them unchecked. A single zero is still compared: the fall delay case demands 150 and
    // 0.
    quint64 minPos = 0, maxPos = 0; // checked when not both 0
};

} // namespace

TEST(LaMeasThread, MeasuresEveryTypeOnCraftedStores) {
    // The text of a column that types 1 to 15 and 266 do not fill. The other types leave such a
    // column empty, so "---" and "" are not interchangeable in the table.
    const QString d = "---";
    // Some expected values traced. Duty is 100 / 400, or 25%. Negative width has 9 gaps of 300 ps,
    // 2700 in total. Time low is 100 ps up to the first rise plus those 2700, so 2800, without the
    // low stretch after 3800. Fall to rise delay is 204 - 150 and 304 - 250, both 54. Edge to edge
    // results are B minus A, so a B edge before A is negative: 50000 - 100000 is -50000.
    const Case cases[] = {
        // Periods, counts, duty, widths on the clock.
        {"period time: 18 periods", clockRecords, 1, 0, 0, 0, 4000, true, ps(400), ps(400), ps(400), ps(4000),
         100, 100},
        {"frequency", clockRecords, 2, 0, 0, 0, 4000, true, formatFrequency(2.5e9, 3),
         formatFrequency(2.5e9, 3), formatFrequency(2.5e9, 3), d},
        {"edge count", clockRecords, 3, 0, 0, 0, 4000, true, d, d, d, "20"},
        {"edge count (file code)", clockRecords, 266, 0, 0, 0, 4000, true, d, d, d, "20"},
        {"cycle count", clockRecords, 4, 0, 0, 0, 4000, true, d, d, d, "10"},
        {"positive pulse count", clockRecords, 5, 0, 0, 0, 4000, true, d, d, d, "10"},
        {"negative pulse count: rises after the first fall", clockRecords, 6, 0, 0, 0, 4000, true, d, d, d,
         "9"},
        {"positive duty", clockRecords, 7, 0, 0, 0, 4000, true, "25%", "25%", "25%", d},
        {"negative duty", clockRecords, 8, 0, 0, 0, 4000, true, "75%", "75%", "75%", d},
        {"positive width", clockRecords, 9, 0, 0, 0, 4000, true, ps(100), ps(100), ps(100), ps(1000), 100,
         100},
        {"negative width: the low level at the start is no pulse", clockRecords, 10, 0, 0, 0, 4000, true,
         ps(300), ps(300), ps(300), ps(2700)},
        {"window starting mid-pulse: its end is not counted", clockRecords, 5, 0, 0, 150, 4000, true, d, d, d,
         "9"},
        {"window starting mid-pulse: the pulse is not measured", clockRecords, 9, 0, 0, 150, 4000, true,
         ps(100), ps(100), ps(100), ps(900), 500, 500},
        {"too few changes", clockRecords, 1, 0, 0, 0, 150, false, "", "", "", ""},
        {"unresolved channel: no periods", clockRecords, 1, -1, -1, 0, 4000, false, "", "", "", ""},
        {"channel beyond the record: no edges", clockRecords, 3, 40, 40, 0, 4000, false, "", "", "", ""},
        // Delays: 3, 4 and 4 ps average to 3 ps; a B rise before any A rise is ignored.
        {"rise delay", delayRecords, 11, 0, 1, 0, 400, true, ps(3), ps(4), ps(3), d, 103, 204},
        {"fall delay: simultaneous falls are zero delays", delayRecords, 12, 0, 1, 0, 400, true, ps(0), ps(0),
         ps(0), d, 150, 0},
        {"rise to fall delay", delayRecords, 13, 0, 1, 0, 400, true, ps(50), ps(50), ps(50), d},
        {"fall to rise delay: B rises before any A fall are ignored", delayRecords, 14, 0, 1, 0, 400, true,
         ps(54), ps(54), ps(54), d},
        {"phase: delay over the rises' span divided by their count", phaseRecords, 15, 0, 1, 0, 2500, true,
         "62.500%", "62.500%", "62.500%", d},
        // Edge to edge (ns levels).
        {"edge to edge 256: B's first qualified rise, before A", slowRecords, 256, 0, 1, 0, 400000, true,
         ps(-50000), "", "", "", 100000, 50000},
        {"edge to edge 277: B's first rise after A", slowRecords, 277, 0, 1, 0, 400000, true, ps(3000), "",
         "", "", 100000, 103000},
        {"edge to edge 278: B's first fall after A", slowRecords, 278, 0, 1, 0, 400000, true, ps(50000), "",
         "", "", 100000, 150000},
        {"edge to edge 281: B's last rise up to A", slowRecords, 281, 0, 1, 0, 400000, true, ps(-50000), "",
         "", "", 100000, 50000},
        {"edge to edge 285: B's last rise after A", slowRecords, 285, 0, 1, 0, 400000, true, ps(204000), "",
         "", "", 100000, 304000},
        {"edge to edge 279: A falls first at 150 ns, B rises at 204 ns", slowRecords, 279, 0, 1, 0, 400000,
         true, ps(54000), "", "", "", 150000, 204000},
        {"edge to edge: a channel of 4096 or more", slowRecords, 256, 0, 4096, 0, 400000, false, "", "", "",
         ""},
        // Level time, directed counts, level at a condition.
        {"time high", clockRecords, 260, 0, 0, 0, 4000, true, ps(1000), ps(1000), "", ""},
        {"time low: from the start record, not after the last change", clockRecords, 261, 0, 0, 50, 4000,
         true, ps(2800), ps(2800), "", ""},
        {"time high of an unresolved channel", clockRecords, 260, -1, -1, 0, 4000, true, ps(0), ps(0), "",
         ""},
        {"rises", clockRecords, 264, 0, 0, 0, 4000, true, "10", "10", "10", "10"},
        {"falls of an unresolved channel", clockRecords, 265, -1, -1, 0, 4000, true, "0", "0", "0", "0"},
        {"A when B rises", delayRecords, 515, 0, 1, 70, 400, true, "", "", "1", "", 103, 103},
        {"A at once", delayRecords, 514, 0, 1, 0, 400, true, "", "", "0", "", 0, 0},
        {"A when B falls, none in the window", delayRecords, 516, 0, 1, 310, 340, false, "", "", "", ""},
        {"scope types compute nothing", clockRecords, 1290, 0, 0, 0, 4000, false, "", "", "", ""},
    };
    // Calls measure() directly, with no worker and no signal, on a fresh job each time, so no text
    // of an earlier case can satisfy a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore(c.records());
        LA_RUNTIME_MEAS_VAR j;
        j.iType = c.type;
        j.iChA = c.chA;
        j.iChB = c.chB;
        j.i64From = c.from;
        j.i64To = c.to;
        LaMeasThread::measure(*store, j);
        EXPECT_EQ(j.fValid, c.valid ? 1 : 0);
        // The texts are compared for invalid cases too, where the four must be empty: a failed
        // measurement leaves no partial text behind.
        EXPECT_EQ(j.strMin, c.min);
        EXPECT_EQ(j.strMax, c.max);
        EXPECT_EQ(j.strAvg, c.avg);
        EXPECT_EQ(j.strTotal, c.total);
        if (c.minPos || c.maxPos) {
            EXPECT_EQ(j.i64MinPos, c.minPos);
            EXPECT_EQ(j.i64MaxPos, c.maxPos);
        }
    }
}

// Checks which B edge is paired with A's when B has short pulses, or has no edge on the wanted
// side of A. The expected delta is B's time minus A's: 20000 - 10000 for the glitch case, 5000 -
// 10000 for the first fallback.
TEST(LaMeasThread, EdgeToEdgeQualifiesLevelsAndFallsBack) {
    struct Edge {
        const char* name;
        Records records;
        int type;
        bool valid;
        qint64 delta;
    } cases[] = {
        // A B glitch of 500 ps is no edge; B's last rise, never left, is taken.
        {"glitch passed, last change taken",
         {{0, 0}, {10000, 1}, {12000, 3}, {12500, 1}, {20000, 3}, {30000, 3}},
         277,
         true,
         10000},
        // No B rise after A: the earlier group is tried.
        {"277 falls back to 281", {{0, 0}, {5000, 2}, {8000, 0}, {10000, 1}, {30000, 1}}, 277, true, -5000},
        // No B rise up to A: the later group is tried.
        {"281 falls back to 277", {{0, 0}, {10000, 1}, {15000, 3}, {30000, 3}}, 281, true, 5000},
        {"285 has no fallback", {{0, 0}, {5000, 2}, {8000, 0}, {10000, 1}, {30000, 1}}, 285, false, 0},
        // B high at the start, low before A and rising after it: B's changes
        // before A are not followed, so that rise is no edge.
        {"B's state before A is the start's",
         {{0, 2}, {5000, 0}, {10000, 1}, {12000, 3}, {30000, 3}},
         277,
         false,
         0},
    };
    for (const Edge& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = makeStore(c.records);
        LA_RUNTIME_MEAS_VAR j;
        j.iType = c.type;
        j.iChA = 0;
        j.iChB = 1;
        j.i64From = 0;
        // Each of these stores ends with a record at 30000, so the window covers the whole capture
        // and no edge is lost to its bounds.
        j.i64To = 30000;
        LaMeasThread::measure(*store, j);
        EXPECT_EQ(j.fValid, c.valid ? 1 : 0);
        // An invalid result has no delta to compare; the 0 in those rows is a filler.
        if (c.valid)
            EXPECT_EQ(j.strMin, ps(double(c.delta)));
    }
}

// Compares a worker stopped before its run with one left alone, on the same jobs. Both must emit
// Done exactly once; its second argument tells them apart, 0 for the stopped run and 2 for the
// complete one.
TEST(LaMeasThread, AStopAnswersWithCountZeroAndLeavesJobsUntouched) {
    auto store = makeStore(clockRecords());
    LA_RUNTIME_MEAS_VAR jobs[2];
    // Only the type and the window's end are set. The channels and the start stay at their
    // defaults, which measure channel 0 from time 0, as the "20" at the end shows.
    for (auto& j : jobs) {
        j.iType = 3;
        j.i64To = 4000;
    }
    LaMeasThread w;
    w.setSampleStore(store.get());
    // The worker gets a pointer and writes its results into this array, so the array must outlive
    // the run.
    w.setJobs(jobs, 2);
    Spy done(&w, &LaMeasThread::Done);
    w.onForceStop(); // before the run starts: it still counts
    w.runJobs();
    // Asserted rather than expected, because the next line indexes the first call.
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(std::get<1>(done.calls[0]), 0);
    EXPECT_EQ(jobs[0].fValid, 0);

    // A new worker, so the stop given to the first one has no part in this run.
    LaMeasThread w2;
    w2.setSampleStore(store.get());
    w2.setJobs(jobs, 2);
    Spy done2(&w2, &LaMeasThread::Done);
    w2.runJobs();
    ASSERT_EQ(done2.count(), 1);
    EXPECT_EQ(std::get<1>(done2.calls[0]), 2);
    // Looks at the second job, which shows that the run went past the first.
    EXPECT_EQ(jobs[1].strTotal, "20");
}

// ---- the report model ----

namespace {

// Window labels for a report, given as name, label type and channel list. The rows own their
// channel lists and the destructor frees them, so a Labels must not be copied: both copies would
// free the same lists.
struct Labels {
    std::vector<CHINFO> rows;
    explicit Labels(std::vector<std::pair<const char*, std::pair<int, std::vector<int>>>> defs) {
        rows.resize(defs.size());
        for (size_t i = 0; i < defs.size(); ++i) {
            // The row is cleared before its name and channels are set, so the setters start from
            // an empty record.
            zeroChInfo(rows[i]);
            setLabelName(rows[i], QString::fromUtf8(defs[i].first));
            rows[i].iLabelType = defs[i].second.first;
            const auto& ch = defs[i].second.second;
            setChannels(rows[i], ch.data(), int(ch.size()));
        }
    }
    ~Labels() {
        for (CHINFO& r : rows)
            freeChInfo(r);
    }
};

// Gives each test a report's surroundings: labels, an optional sample store, and cursors of which
// A is shown at 2000 and B hidden at 100.
class MeasReport : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&cursor, 0, sizeof cursor);
        cursor.fShown[0] = 1;
        cursor.i64Pos[0] = 2000; // cursor A
        cursor.i64Pos[1] = 100;  // cursor B, not shown
    }
    // Hands the report the labels and the address of the fixture's cursors. A test can therefore
    // move a cursor by writing to the member, and the next refresh measures with the new position.
    void use(LaMeasReport& m, const Labels& l, const cSampleStore* store = nullptr) {
        m.setLabelInfo(l.rows.data(), int(l.rows.size()), &cursor);
        if (store)
            m.setDataSource(store);
    }
    QString cell(const LaMeasReport& m, int r, int c, int role = Qt::DisplayRole) {
        return m.data(m.index(r, c), role).toString();
    }
    // Starts the worker at once instead of waiting for the refresh timer, then waits until it has
    // finished. A failed assertion leaves only this helper; the calling test goes on.
    void refresh(LaMeasReport& m) {
        m.StartCalcThread();
        ASSERT_TRUE(sxatest::waitFor([&] { return !m.isCalculating(); }));
    }
    CURSOR_INFO cursor;
};

} // namespace

TEST_F(MeasReport, NewReportFlagsTextsAndColours) {
    LaMeasReport m;
    // 200 measurement rows plus one closing row, index 200, which has no text and no flags.
    EXPECT_EQ(m.rowCount(), 201);
    EXPECT_EQ(m.columnCount(), 10);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Label Name A");
    EXPECT_EQ(cell(m, 0, 0), "Click to Add...");
    EXPECT_EQ(cell(m, 199, 0), "Click to Add...");
    // The prompt is for the screen only; an export gets an empty cell.
    EXPECT_EQ(cell(m, 0, 0, LaMeasReport::ExportRole), "");
    EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).toString(), "#a0a0a4");
    EXPECT_EQ(cell(m, 200, 0), "");
    EXPECT_EQ(m.flags(m.index(200, 0)), Qt::NoItemFlags);
    EXPECT_TRUE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(m.data(m.index(0, 5), Qt::SizeHintRole).toSize().width(), 150);

    Labels l({{"L1", {LABEL_CHANNEL, {0}}}, {"L2", {LABEL_CHANNEL, {1}}}});
    use(m, l);
    // Writing the type code to column 0 turns the row into a measurement: the label cell becomes
    // editable and the result cells show that they wait.
    m.setData(m.index(0, 0), 1); // Period Time
    EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(m.flags(m.index(0, 2)), Qt::NoItemFlags) << "label B is not used by types 1 to 10";
    EXPECT_EQ(cell(m, 0, 2), "");
    EXPECT_EQ(cell(m, 0, 5), "Analyzing...");
    EXPECT_EQ(cell(m, 0, 5, LaMeasReport::ExportRole), "");
    EXPECT_EQ(cell(m, 0, 3), "Begin");
    m.setData(m.index(0, 3), 2);
    EXPECT_EQ(cell(m, 0, 3), "Cursor B");
    EXPECT_EQ(cell(m, 5, 0), "Click to Add...");
    // Writes the name straight into the row, since setData() takes the index of an existing label.
    // The 5 bytes include the NUL. No label is called "Gone", so the cell turns grey while the
    // type cell stays black.
    std::memcpy(const_cast<char*>(m.row(0).szLabelA), "Gone", 5);
    EXPECT_EQ(m.data(m.index(0, 1), Qt::ForegroundRole).toString(), "#a0a0a4");
    EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).toString(), "#000000");
}

// Choosing a type fills both label fields with the first two labels that suit it, or with the same
// one twice if only one does. In the scope cases "L1" comes first in the list, yet type 1301
// passes it over for "S1".
TEST_F(MeasReport, ChoosingATypeDefaultsTheLabels) {
    struct {
        const char* name;
        Labels labels;
        int type;
        const char* a;
        const char* b;
    } cases[] = {
        {"two labels", Labels({{"L1", {LABEL_CHANNEL, {0}}}, {"L2", {LABEL_CHANNEL, {1}}}}), 11, "L1", "L2"},
        {"one label", Labels({{"L1", {LABEL_CHANNEL, {0}}}}), 11, "L1", "L1"},
        {"scope type takes the scope labels",
         Labels({{"L1", {LABEL_CHANNEL, {0}}},
                 {"S1", {LABEL_STACKED_SCOPE, {8192}}},
                 {"S2", {LABEL_STACKED_SCOPE, {8193}}}}),
         1301, "S1", "S2"},
        {"scope type, one scope label",
         Labels({{"L1", {LABEL_CHANNEL, {0}}},
                 {"L2", {LABEL_CHANNEL, {1}}},
                 {"S1", {LABEL_STACKED_SCOPE, {8192}}}}),
         1301, "S1", "S1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaMeasReport m;
        use(m, c.labels);
        Spy enable(&m, &LaMeasReport::sig_UserInfoEnable);
        // Row 3 rather than 0, so that the row number carried by the signal is really tested.
        m.setData(m.index(3, 0), c.type);
        EXPECT_STREQ(m.row(3).szLabelA, c.a);
        EXPECT_STREQ(m.row(3).szLabelB, c.b);
        ASSERT_EQ(enable.count(), 1);
        EXPECT_EQ(std::get<0>(enable.calls[0]), true);
        EXPECT_EQ(std::get<1>(enable.calls[0]), 3);
    }
}

TEST_F(MeasReport, EditsStartTheTimerOnlyWhenSomethingChanged) {
    Labels l({{"L1", {LABEL_CHANNEL, {0}}}, {"Bus", {LABEL_BUS, {4, 5}}}});
    LaMeasReport m;
    use(m, l);
    m.setData(m.index(0, 0), 3);
    EXPECT_TRUE(m.isRefreshPending());
    // Clears the pending refresh, so that the next check sees only what the following edit causes.
    m.resetCalculation(true);
    EXPECT_FALSE(m.isRefreshPending());

    Spy text(&m, &LaMeasReport::sig_UserInfoBtnChange);
    m.applyDescription(0, "mine");
    m.setData(m.index(0, 3), 1); // From: cursor A
    EXPECT_TRUE(m.isRefreshPending());
    // An edit that changes the measurement replaces the user's description with a single space,
    // and this is announced as well: the first of the two signals is applyDescription's, the
    // second the edit's.
    EXPECT_EQ(m.description(0), " ");
    ASSERT_EQ(text.count(), 2);
    EXPECT_EQ(std::get<0>(text.calls[1]), " ");

    m.resetCalculation(true);
    m.setData(m.index(0, 3), 1); // the same value again
    EXPECT_FALSE(m.isRefreshPending());
    EXPECT_EQ(text.count(), 2);

    // The label editor's code: label index low, channel position high.
    m.setData(m.index(0, 1), 1 + 65536 * 1);
    // 65537 is label 1 in the low 16 bits and channel position 1 above them: the second label,
    // "Bus", and its second channel, 5. EditValueRole gives the same code back, and the editor's
    // list offers it.
    EXPECT_EQ(cell(m, 0, 1), "Bus (Ch 5)");
    EXPECT_EQ(m.data(m.index(0, 1), LaMeasReport::EditValueRole).toInt(), 1 + 65536);
    const QVector<LaMeasReport::EditorItem> items = m.editorItems(0, 1);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2].text, "Bus (Ch 5)");
    EXPECT_EQ(items[2].code, 1 + 65536);
    const QVector<LaMeasReport::EditorItem> bounds = m.editorItems(0, 4);
    ASSERT_EQ(bounds.size(), 3); // End, Cursor T, Cursor A (the only one shown)
    EXPECT_EQ(bounds[1].text, "Cursor T");
    EXPECT_EQ(bounds[2].code, 1);

    // "(None)" stops a pending refresh.
    EXPECT_TRUE(m.isRefreshPending());
    // Code 0 is the "(None)" entry.
    m.setData(m.index(0, 0), 0);
    EXPECT_FALSE(m.isRefreshPending());
}

// Cursor A at 2000 splits the clock's 20 edges evenly: 5 pulses end by 1800 and the other 5 start
// at 2100, so the rows bounded by it count 10 on either side.
TEST_F(MeasReport, RefreshMeasuresAndCursorMovesRecalculateOnlyCursorRows) {
    auto store = makeStore(clockRecords());
    Labels l({{"Clk", {LABEL_CHANNEL, {0}}}});
    LaMeasReport m;
    use(m, l, store.get());
    m.setData(m.index(0, 0), 3); // Edge Count, Begin to End
    m.setData(m.index(1, 0), 3);
    m.setData(m.index(1, 4), 1); // To: cursor A (2000)
    m.setData(m.index(2, 0), 3);
    m.setData(m.index(2, 3), 1); // From cursor A (2000) to End
    // Row 3 is left without a type, so a result filed by its place among the jobs rather than by
    // its row would miss row 4.
    m.setData(m.index(4, 0), 3);
    m.setData(m.index(4, 3), 1); // From cursor A (2000), To cursor B (100): swapped
    // Cursor B is hidden but still serves as a bound. The window 100 to 2000 includes the rise at
    // 100 itself, which makes the count 10.
    m.setData(m.index(4, 4), 2);
    refresh(m);
    EXPECT_EQ(cell(m, 0, 8), "20");
    EXPECT_EQ(cell(m, 1, 8), "10");
    EXPECT_EQ(cell(m, 2, 8), "10");
    EXPECT_EQ(cell(m, 4, 8), "10") << "the To cursor left of the From cursor";
    EXPECT_EQ(m.data(m.index(0, 5), LaMeasReport::PositionRole).toULongLong(), 0u);

    // Drops the results of the rows bounded by a cursor. Row 0 runs from Begin to End and keeps
    // its result.
    m.onCursorMoved();
    EXPECT_TRUE(m.hasResult(0));
    EXPECT_FALSE(m.hasResult(1));
    EXPECT_FALSE(m.hasResult(4));
    EXPECT_EQ(cell(m, 1, 5), "Analyzing...");
    // The move itself: row 1 now ends at 4000 and takes in all 20 edges.
    cursor.i64Pos[0] = 4000;
    refresh(m);
    EXPECT_EQ(cell(m, 1, 8), "20");
    EXPECT_EQ(cell(m, 0, 8), "20");
}

TEST_F(MeasReport, AStoppedWorkersLateAnswerNeverReplacesNewerResults) {
    auto store = makeStore(clockRecords());
    Labels l({{"Clk", {LABEL_CHANNEL, {0}}}});
    LaMeasReport m;
    use(m, l, store.get());
    m.setData(m.index(0, 0), 3);
    m.StartCalcThread();
    // Makes sure a worker is really there to be stopped; otherwise the rest would prove nothing.
    ASSERT_TRUE(m.isCalculating());
    m.resetCalculation(true); // returns once that worker has ended
    EXPECT_FALSE(m.isCalculating());
    m.setData(m.index(0, 4), 1); // To cursor A: 10 edges
    refresh(m);
    // Let any answer of the first worker arrive.
    sxatest::waitFor([] { return false; }, 50);
    EXPECT_TRUE(m.hasResult(0));
    EXPECT_EQ(cell(m, 0, 8), "10");

    // A row edited while its worker runs stays stale.
    m.setData(m.index(0, 4), 0);
    m.StartCalcThread();
    // The running worker measures the window up to End, while the row now asks for cursor A. The
    // worker finishes, but its answer no longer fits the row and must not be shown.
    m.setData(m.index(0, 4), 1);
    ASSERT_TRUE(sxatest::waitFor([&] { return !m.isCalculating(); }));
    EXPECT_FALSE(m.hasResult(0));
}

namespace {

// An integer as the data stream writes it, big-endian. The rows of the block are raw memory
// instead, so their fields are set little-endian in this test.
QByteArray be(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

} // namespace

// Saves a block and reads it back, reads the same rows in the older layout, then feeds in damaged
// and oversized blocks. Settings come before descriptions in the stream, and the loaders must be
// called in that order.
TEST_F(MeasReport, FileBlockRoundTripOldTagAndBadBlocks) {
    Labels l({{"L1", {LABEL_CHANNEL, {0}}}, {"L2", {LABEL_CHANNEL, {1}}}});
    LaMeasReport m;
    use(m, l);
    m.setData(m.index(0, 0), 12);
    m.setData(m.index(0, 3), 4);
    m.applyDescription(0, "falls");
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        m.saveSettings(s);
    }
    // Tag and row count, 200 rows of 136 bytes, then the description count and for each
    // description a byte length and UTF-16 text: "falls" takes 10 bytes, the other 199 hold one
    // character each. That makes 28420 bytes.
    EXPECT_EQ(bytes.size(), 4 + 4 + 200 * 136 + 4 + 4 + 10 + 199 * (4 + 2));

    // The same rows in the old 88-byte layout read as the same settings.
    QByteArray old = be(0x160419) + be(200);
    // An old row is the first 84 bytes of the present one plus 4 more. The loader has to supply
    // the rest of the 136 bytes, and the memcmp below demands that they match those of a row
    // loaded from the new layout.
    for (int r = 0; r < 200; ++r)
        old += QByteArray(reinterpret_cast<const char*>(&m.row(r)), 84) + QByteArray(4, '\0');
    LaMeasReport fromOld, fromNew;
    {
        vQDataStream s(&old, QIODevice::ReadOnly);
        ASSERT_TRUE(fromOld.loadSettings(s));
        EXPECT_EQ(fromOld.loadedTag(), 0x160419);
    }
    {
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        ASSERT_TRUE(fromNew.loadSettings(s));
        ASSERT_TRUE(fromNew.loadDescriptions(s));
        // Both loaders together must use up the block exactly; a byte left or missing would shift
        // whatever is read next.
        EXPECT_TRUE(s.atEnd());
    }
    for (int r = 0; r < 200; ++r)
        ASSERT_EQ(std::memcmp(&fromOld.row(r), &fromNew.row(r), 136), 0) << r;
    EXPECT_EQ(fromNew.description(0), "falls");
    EXPECT_EQ(fromNew.row(0).iFrom, 4);

    // A label name filling its field without a NUL is read within it.
    QByteArray row(136, '\0');
    qToLittleEndian<qint32>(3, row.data());
    // The label name takes 32 bytes from offset 20, and "after" starts right behind it at 52.
    // Reading past the field would show up as extra text in the cell.
    std::memset(row.data() + 20, 'x', 32);
    std::memcpy(row.data() + 52, "after", 5);
    QByteArray unterminated = be(0x220629) + be(1) + row;
    LaMeasReport m2;
    {
        vQDataStream s(&unterminated, QIODevice::ReadOnly);
        ASSERT_TRUE(m2.loadSettings(s));
    }
    EXPECT_EQ(m2.data(m2.index(0, 1)).toString(), QString(32, 'x'));

    struct {
        const char* name;
        QByteArray bytes;
        bool descriptions;
    } bad[] = {
        {"201 rows, 200 present", be(0x220629) + be(201) + QByteArray(200 * 136, '\0'), false},
        {"rows cut short", be(0x230620) + be(2) + QByteArray(136, '\0'), false},
        {"-1 rows", be(0x230620) + be(-1), false},
        {"201 descriptions, none present", be(201), true},
        {"description of odd length", be(1) + be(3) + "abc", true},
    };
    for (auto& c : bad) {
        SCOPED_TRACE(c.name);
        LaMeasReport r;
        // A known value set before the load. A block that fails partway must leave it, and the row
        // count, as they were.
        r.setData(r.index(0, 0), 5);
        vQDataStream s(&c.bytes, QIODevice::ReadOnly);
        QString why;
        EXPECT_FALSE(c.descriptions ? r.loadDescriptions(s, &why) : r.loadSettings(s, &why));
        // A failed load must also give a reason.
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(r.row(0).iType, 5) << "nothing changed";
        EXPECT_EQ(r.measRowCount(), 200);
    }

    // More rows or descriptions than the report holds: the first 200 are
    // kept, as the window's body reader keeps them.
    QByteArray many = be(0x220629) + be(201);
    for (int i = 0; i < 201; ++i) {
        QByteArray one(136, '\0');
        // Row 199, the last one kept, is marked with type 7; row 200, which is dropped, has type
        // 0.
        qToLittleEndian<qint32>(i == 199 ? 7 : 0, one.data());
        many += one;
    }
    many += be(201);
    for (int i = 0; i < 201; ++i)
        many += be(2) + QByteArray(1, '\0') + QByteArray(1, char('a' + i % 26));
    LaMeasReport kept;
    vQDataStream s(&many, QIODevice::ReadOnly);
    ASSERT_TRUE(kept.loadSettings(s));
    ASSERT_TRUE(kept.loadDescriptions(s));
    // The surplus row and description are not kept but must still be read. If row 200 were left in
    // the stream, the description count would be taken from its bytes.
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(kept.row(199).iType, 7);
    EXPECT_EQ(kept.measRowCount(), 200);
    // 199 % 26 is 17, so the last description kept is "r".
    EXPECT_EQ(kept.description(199), QString(QChar('a' + 199 % 26)));
}

TEST_F(MeasReport, ExportReadsBackAsTheReportsColumns) {
    auto store = makeStore(clockRecords());
    // A comma and quotes in the name, so the export has to quote and escape the cell.
    Labels l({{"Clk, \"main\"", {LABEL_CHANNEL, {0}}}});
    LaMeasReport m;
    use(m, l, store.get());
    m.setData(m.index(0, 0), 3);
    m.applyDescription(0, "never exported");
    refresh(m);
    QTemporaryDir dir;
    const QString file = dir.path() + "/meas.csv";
    double progress = 0;
    ASSERT_TRUE(m.saveCsv(file, &progress));
    EXPECT_EQ(m.lastSaveError, 0);
    EXPECT_NEAR(progress, 1.0, 1e-9);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Lines are separated rather than terminated, so a reader that splits at newlines gets no
    // empty last row.
    EXPECT_FALSE(text.endsWith("\n"));
    EXPECT_FALSE(text.contains("never exported"));

    // Python's csv module reads the file, so the quoting is judged by an independent parser. The
    // script prints the row count with the set of row widths, the first data row, and the number
    // of blank rows. It needs python3 on the path.
    QProcess py;
    py.start("python3", {"-c",
                         "import csv,sys\n"
                         "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                         "print(len(rows), set(len(r) for r in rows))\n"
                         "print('|'.join(rows[1]))\n"
                         "print(sum(1 for r in rows[2:] if ''.join(r)==''))\n",
                         file});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
    ASSERT_GE(out.size(), 3) << py.readAllStandardError().toStdString();
    // The header and 200 rows, each of 10 columns. The 199 unused rows are written as empty cells,
    // without the prompt shown on screen.
    EXPECT_EQ(out[0], "201 {10}");
    EXPECT_EQ(out[1], "Edge Count|Clk, \"main\"||Begin|End|---|---|---|20|");
    EXPECT_EQ(out[2], "199");

    // A folder that does not exist: status 1, nothing written.
    EXPECT_FALSE(m.saveText(dir.path() + "/none/meas.txt"));
    // The earlier save left 0 here, so the 1 comes from this call.
    EXPECT_EQ(m.lastSaveError, 1);
}

// The report's search reads the rows and results on threads of its own while
// the window replaces them (a refresh's new results, a loaded block with
// another row count): it reads the old ones or the new ones, never freed
// ones, and finds only the result cells.
TEST_F(MeasReport, ASearchRunsWhileTheRowsAreReplaced) {
    constexpr int kRows = LaMeasReport::kRows;
    Labels l({{"Clk", {LABEL_CHANNEL, {0}}}});
    LaMeasReport m;
    use(m, l);
    for (int r = 0; r < kRows; ++r)
        m.setData(m.index(r, 0), 3);
    // Cancels the refresh that the edits asked for, so no calculation of the report's own
    // interferes with the results handed in below.
    m.resetCalculation(true);
    const LaMeasReportBlock full = m.settingsBlock();
    LaMeasReportBlock few = full;
    // The same rows with a smaller count. Switching between 3 and 200 rows makes the search meet a
    // table that shrinks and grows under it.
    few.rowCount = 3;
    int generation = 0;
    // Makes a new result array whose texts carry the row and the pass. onCalcFinished() takes the
    // array over, so nothing here deletes it.
    auto results = [&generation] {
        ++generation;
        auto* p = new LA_RUNTIME_MEAS_VAR[kRows];
        for (int r = 0; r < kRows; ++r) {
            p[r].fValid = 1;
            p[r].strMin = QString("min %1 of pass %2").arg(r).arg(generation);
            p[r].strMax = p[r].strMin + " max";
            p[r].strAvg = p[r].strMin + " avg";
            p[r].strTotal = p[r].strMin + " total";
        }
        return p;
    };
    m.onCalcFinished(results(), kRows);
    SEARCH_OPTION o;
    o.kind = kSearchInclude;
    o.flags = kSearchCaseInsensitive;
    // "MIN" matches without regard to case, and the four texts of a row each contain "min", so a
    // hit can fall in any of the columns 5 to 8.
    ASSERT_TRUE(o.setText("MIN"));
    int overlapped = 0;
    for (int pass = 0; pass < 200; ++pass) {
        std::atomic<bool> abort{false};
        std::vector<SEARCH_MATCH> found;
        AdvSearchThread search(&abort, &m, 0, 0, true, nullptr);
        // Odd passes search in parallel and even ones do not, so both ways run against the
        // replacements.
        search.setParallel(pass % 2 == 1);
        search.setSearchParam(o, false, &found);
        search.start();
        // The body comes before the test, so even a search that ends at once sees one replacement.
        // generation goes up by one each round, which alternates the two blocks.
        do {
            m.onCalcFinished(results(), kRows);
            m.applySettingsBlock(generation % 2 ? few : full);
            // Counts the rounds in which the search was still running after a replacement; the
            // check after the loop needs at least one, or the test would pass without any overlap.
            overlapped += search.isRunning();
        } while (!search.isFinished());
        // The thread writes to found, so it is read only after the wait.
        search.wait();
        for (const SEARCH_MATCH& x : found) {
            EXPECT_GE(x.column, 5);
            EXPECT_LE(x.column, 8);
            EXPECT_LT(x.row, kRows);
        }
    }
    EXPECT_GT(overlapped, 0) << "no search ran beside a replacement";
    m.onCalcFinished(results(), kRows);
    // Row 2 exists in both blocks, so the cell can be read whichever was applied last.
    EXPECT_EQ(cell(m, 2, 5), QString("min 2 of pass %1").arg(generation));
}

// The report is saved on a worker of its own while the user edits the
// window's labels: a label's channel list freed and given anew, its name
// changed. The save reads the labels as last given, never the window's
// records.
TEST_F(MeasReport, ASaveRunsWhileTheLabelsChange) {
    Labels l({{"Clk", {LABEL_CHANNEL, {0}}}, {"Bus", {LABEL_BUS, {4, 5}}}});
    LaMeasReport m;
    use(m, l);
    for (int r = 0; r < LaMeasReport::kRows; ++r) {
        m.setData(m.index(r, 0), 3);
        m.setData(m.index(r, 1), 1 + 65536 * 1); // Bus, its second channel
    }
    m.resetCalculation(true);
    QTemporaryDir dir;
    const QString file = dir.path() + "/meas.csv";
    std::atomic<bool> stop{false};
    std::atomic<int> saves{0}, failed{0};
    std::thread save([&] {
        // Saves at least once even if stop is set before the thread gets going.
        while (!stop || saves == 0) {
            failed += m.saveCsv(file) ? 0 : 1;
            ++saves;
        }
    });
    // Runs at least 2000 changes, and longer if needed until three saves are complete, so label
    // changes and saves have time to overlap.
    for (int pass = 0; pass < 2000 || saves < 3; ++pass) {
        const qint32 ch[2] = {pass % 40, pass % 40 + 1};
        // Channels run from 0, 1 up to 39, 40, so the second channel, the one the rows point to,
        // is between 1 and 40.
        setChannels(l.rows[1], ch, 2);
        setLabelName(l.rows[1], pass % 3 ? "Bus" : "Renamed");
        // Gives the changed labels to the report again; until then it still works with the
        // previous ones.
        use(m, l);
    }
    stop = true;
    // The join comes before the file is opened, so the last save is complete when it is read.
    save.join();
    EXPECT_EQ(failed, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 201);
    // The rows keep the name "Bus". While the label is called "Renamed" no label matches and the
    // cell is the bare name; otherwise it carries the second channel. Any other text would be a
    // mix of two states.
    const QRegularExpression labelCell("^(Bus|Bus \\(Ch ([1-9]|[1-3][0-9]|40)\\))$");
    for (int r = 1; r < lines.size(); ++r) {
        // A plain split is enough because these label names contain no commas. A missing cell
        // yields an empty text, which fails the match.
        const QString cellA = QString::fromUtf8(lines[r].split(',').value(1));
        EXPECT_TRUE(labelCell.match(cellA).hasMatch()) << r << " " << qPrintable(cellA);
    }
}
