// The word-stream decoder base on hand-made word sequences: word kinds,
// fields, time arithmetic, data-lost records and the record appends.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

// A record list in a vector that notes whether its lock was held on append.
class TestList final : public vQListBase<PAReportRecord> {
public:
    explicit TestList(QMutex* lock = nullptr) : m_lock(lock) {}
    void clear() override { records.clear(); }
    void reserve(quint64) override {}
    quint64 size() const override { return records.size(); }
    quint64 count() const override { return records.size(); }
    void append(const PAReportRecord* r) override {
        if (m_lock && m_lock->tryLock()) {
            m_lock->unlock();
            unlockedAppends++;
        }
        records.push_back(*r);
    }
    PAReportRecord* at(quint64 i) const override {
        return i < records.size() ? const_cast<PAReportRecord*>(&records[i]) : nullptr;
    }
    void idle() override {}
    bool isEmpty() const override { return records.empty(); }
    int indexOf(const PAReportRecord*, int) const override { return -1; }
    int lastIndexOf(const PAReportRecord*, int) const override { return -1; }
    const PAReportRecord* constAt(quint64 i) const override { return at(i); }
    const PAReportRecord* constRun(quint64 i, quint64* n) const override {
        *n = i < records.size() ? records.size() - i : 0;
        return at(i);
    }

    std::vector<PAReportRecord> records;
    int unlockedAppends = 0;

private:
    QMutex* m_lock;
};

// A protocol decoder that keeps two fields and counts its protocol words.
class TestDecoder : public cPAFWData {
public:
    TestDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&low, 7, 8, 0, 0},           // bits 0..7
            {&mid, 15, 8, 0, 0},          // bits 8..15
            {&m_waveValue, 15, 16, 0, 0}, // channel states for the waveform feed
            {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
        setColumnCount(6);
    }
    void processWord() override { ++protocolWords; }
    void emitRecord() override {}

    // Runs a chunk the way a protocol's ProcessData does; returns the codes.
    std::vector<int> run(const std::vector<quint32>& words) {
        std::vector<int> codes;
        resetWordState();
        if (!setInput(words.data(), int(words.size() * 4)))
            return codes;
        for (int r; (r = nextWord()) != kNoWord;) {
            codes.push_back(r);
            if (r == kProtocolWord)
                processWord();
        }
        return codes;
    }

    int low = -1, mid = -1, protocolWords = 0;
};

constexpr int P = cPAFWData::kProtocolWord;
constexpr int T = cPAFWData::kTimeWord;

struct WordCase {
    const char* name;
    std::vector<quint32> words;
    quint64 sampleRate;
    std::vector<int> codes;
    quint64 runningTime;
    quint64 lastDelta;
    int low, mid; // -1: never written
    bool protocolFlag;
};

const WordCase kWordCases[] = {
    {"time word of 16 ticks at 100 MHz", {0xC0000010}, 100000000, {T}, 160000, 160000, -1, -1, false},
    {"time word first, then a protocol word",
     {0xC0000003, 0x80001234},
     100000000,
     {T, P},
     30000,
     30000,
     0x34,
     0x12,
     false},
    {"ticks sum over time words",
     {0xC0000001, 0x800000AB, 0xC0000002, 0xC0000004},
     200000000,
     {T, P, T, T},
     35000,
     20000,
     0xAB,
     0,
     false},
    {"full tick field, 64-bit product",
     {0xDFFFFFFF},
     10000,
     {T},
     0x1FFFFFFFull * 100000000ull,
     0x1FFFFFFFull * 100000000ull,
     -1,
     -1,
     false},
    {"bit 28 of a protocol word is the flag", {0x9000FF00}, 1000000, {P}, 0, 0, 0x00, 0xFF, true},
    {"the flag follows the last protocol word",
     {0x90000000, 0x80000001},
     1000000,
     {P, P},
     0,
     0,
     0x01,
     0,
     false},
    {"words with bit 31 clear are skipped",
     {0x00000000, 0x7FFFFFFF, 0x800000FE, 0x40000000},
     1000000,
     {P},
     0,
     0,
     0xFE,
     0,
     false},
    {"only ignored words", {0x12345678, 0x7FFFFFFF}, 1000000, {}, 0, 0, -1, -1, false},
    {"unsupported rate still counts ticks",
     {0xC0000007},
     3,
     {T},
     7 * 333333333333ull,
     7 * 333333333333ull,
     -1,
     -1,
     false},
    {"no sample rate: no time base, no crash", {0xC0000007, 0x80000001}, 0, {T, P}, 0, 0, 1, 0, false},
};

class WordSequences : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordSequences, FieldsTimeAndKinds) {
    const WordCase& c = GetParam();
    TestDecoder d;
    d.beginCapture(int(c.words.size() * 4), false, c.sampleRate);
    EXPECT_EQ(d.run(c.words), c.codes);
    EXPECT_EQ(d.runningTime(), c.runningTime);
    EXPECT_EQ(d.lastTimeDelta(), c.lastDelta);
    EXPECT_EQ(d.low, c.low);
    EXPECT_EQ(d.mid, c.mid);
    EXPECT_EQ(d.protocolFlag(), c.protocolFlag);
    EXPECT_EQ(d.dataLostCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Base, WordSequences, ::testing::ValuesIn(kWordCases),
                         [](const ::testing::TestParamInfo<WordCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!isalnum(uchar(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(PAWordField, MaskAndShiftCutTheField) {
    struct Case {
        int high, width;
        quint32 word;
        int expected;
    };
    const Case cases[] = {
        {8, 8, 0x000001FE, 0xFF}, // bits 1..8
        {8, 8, 0xFFFFFE01, 0x00}, // bits outside 1..8 do not leak
        {31, 1, 0x80000000, 1},
        {31, 32, 0xDEADBEEF, int(0xDEADBEEF)},
        {0, 1, 0xFFFFFFFF, 1},
        {27, 12, 0x0FFF0000, 0xFFF}, // bits 16..27
        // width past bit 0: the shift count is taken modulo 32 (-1 -> 31)
        {3, 5, 0x8000000F, 0},
    };
    for (const Case& c : cases) {
        int out = -7;
        const PAWordField list[] = {{&out, c.high, c.width, 0, 0}, {nullptr, 0, 0, 0, 0}};
        TestDecoder d;
        d.setWordFields(list);
        d.beginCapture(4, false, 1000000);
        // Made a protocol word; its kind bits are part of the word too.
        const quint32 w = (c.word & ~PADeviceWord::kTime) | PADeviceWord::kValid;
        d.setInput(&w, 4);
        ASSERT_EQ(d.nextWord(), P);
        const int want = c.high == 31 && c.width == 32 ? int(w) : c.expected;
        EXPECT_EQ(out, want) << "high " << c.high << " width " << c.width;
    }
}

TEST(cPAFWData, SetInputRefusesWhatHoldsNoWord) {
    TestDecoder d;
    const quint32 w[2] = {0xC0000001, 0x80000001};
    EXPECT_FALSE(d.setInput(nullptr, 8));
    EXPECT_FALSE(d.setInput(w, 0));
    EXPECT_EQ(d.wordCount(), 0);    // unchanged
    EXPECT_FALSE(d.setInput(w, 3)); // stored, but no whole word
    EXPECT_EQ(d.nextWord(), cPAFWData::kNoWord);
    EXPECT_TRUE(d.setInput(w, 7)); // the trailing partial word is not read
    EXPECT_EQ(d.nextWord(), T);
    EXPECT_EQ(d.nextWord(), cPAFWData::kNoWord);
}

TEST(cPAFWData, DataLostTimeWordAppendsOneRecordInTheLastColumn) {
    QMutex lock;
    TestList list(&lock);
    TestDecoder d;
    d.attachOutputs(&list, nullptr, nullptr, nullptr);
    d.setRecordLists(&lock, nullptr, &list, nullptr);
    d.beginCapture(64, false, 100000000);
    d.setPacketStartTime(123456);
    EXPECT_EQ(d.run({0xE0000000}), std::vector<int>{T});
    ASSERT_EQ(list.records.size(), 1u);
    const PAReportRecord& r = list.records[0];
    EXPECT_EQ(r.timestamp, 123456u);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.report, 0);
    for (int i = 0; i < PAReportRecord::kCellCount; ++i) {
        if (i == 4) { // 6 columns: the last is column 5, cell 4
            EXPECT_EQ(r.cells[i].toString(), QString("*** Data Lost"));
        } else {
            EXPECT_FALSE(r.cells[i].isValid()) << i;
        }
    }
    EXPECT_EQ(d.dataLostCount(), 1);
    EXPECT_FALSE(d.dataLost());
    EXPECT_EQ(list.unlockedAppends, 0);

    // Ticks are counted as well; each lost word is one record more.
    d.run({0xE0000002, 0xC0000001, 0xE0000000});
    EXPECT_EQ(list.records.size(), 3u);
    EXPECT_EQ(d.dataLostCount(), 3);
    EXPECT_EQ(d.runningTime(), 30000u);
    EXPECT_EQ(d.mainRecordCount(), 3u);
}

TEST(cPAFWData, DataLostWithoutAMainListIsNeitherRecordedNorCounted) {
    TestDecoder d;
    d.beginCapture(64, false, 100000000);
    d.run({0xE0000000});
    EXPECT_EQ(d.dataLostCount(), 0);
    EXPECT_TRUE(d.dataLost());
    EXPECT_EQ(d.mainRecordCount(), 0u);
}

TEST(cPAFWData, DataLostCellStaysInsideTheRecordForAnyColumnCount) {
    for (int columns : {0, 1, 2, 21, 40}) {
        TestList list;
        TestDecoder d;
        d.setColumnCount(columns);
        d.attachOutputs(&list, nullptr, nullptr, nullptr);
        d.beginCapture(4, false, 1000000);
        d.run({0xE0000000});
        ASSERT_EQ(list.records.size(), 1u) << columns;
        const int cell = qBound(0, columns - 2, 19);
        EXPECT_EQ(list.records[0].cells[cell].toString(), QString("*** Data Lost")) << columns;
    }
}

TEST(cPAFWData, AppendsStampTheReportAndHoldTheListsLocks) {
    QMutex mainLock, secondaryLock;
    TestList mainList(&mainLock), secondaryList(&secondaryLock);
    TestDecoder d;
    d.setRecordLists(&mainLock, &secondaryLock, &mainList, &secondaryList);
    PAReportRecord r;
    r.report = 7;
    EXPECT_TRUE(d.appendSecondaryRecord(r));
    EXPECT_EQ(r.report, 1);
    EXPECT_TRUE(d.appendMainRecord(r));
    EXPECT_EQ(r.report, 0);
    ASSERT_EQ(mainList.records.size(), 1u);
    ASSERT_EQ(secondaryList.records.size(), 1u);
    EXPECT_EQ(mainList.records[0].report, 0);
    EXPECT_EQ(secondaryList.records[0].report, 1);
    EXPECT_EQ(mainList.unlockedAppends + secondaryList.unlockedAppends, 0);
    EXPECT_EQ(d.mainRecordCount(), 1u);
    EXPECT_EQ(d.secondaryRecordCount(), 1u);

    TestDecoder none;
    EXPECT_FALSE(none.appendMainRecord(r));
    EXPECT_FALSE(none.appendSecondaryRecord(r));
}

// Rows appended together land, are stamped and set the trigger's time as
// the same rows appended one by one.
TEST(cPAFWData, RowsAppendedTogetherActAsRowsAppendedOneByOne) {
    for (int marked : {-1, 0, 2, 4, 5, 9}) {
        SCOPED_TRACE(marked);
        QMutex lock;
        TestList together(&lock), single(&lock);
        TestDecoder a, b;
        a.setRecordLists(&lock, nullptr, &together, nullptr);
        b.setRecordLists(&lock, nullptr, &single, nullptr);
        PAReportRecord first;
        first.timestamp = 1;
        EXPECT_TRUE(a.appendMainRecord(first));
        EXPECT_TRUE(b.appendMainRecord(first));
        if (marked >= 0) {
            a.addMarkedRecord(marked);
            b.addMarkedRecord(marked);
        }
        PAReportRecord rows[4];
        for (int k = 0; k < 4; ++k) {
            rows[k].timestamp = quint64(100 + k);
            rows[k].report = 1;
            rows[k].cells.setInt(0, k);
        }
        for (PAReportRecord& r : rows)
            EXPECT_TRUE(b.appendMainRecord(r));
        EXPECT_TRUE(a.appendMainRecords(rows, 4));
        ASSERT_EQ(together.records.size(), single.records.size());
        for (size_t k = 0; k < single.records.size(); ++k)
            EXPECT_TRUE(together.records[k] == single.records[k]) << k;
        EXPECT_EQ(together.records[2].report, 0);
        EXPECT_EQ(together.unlockedAppends, 0);
        EXPECT_EQ(a.triggerPosition(), b.triggerPosition());
        EXPECT_EQ(a.triggerPosition(), marked >= 1 && marked <= 4 ? quint64(99 + marked) : 0u);
    }
    TestDecoder none;
    PAReportRecord r;
    EXPECT_FALSE(none.appendMainRecords(&r, 1));
}

TEST(cPAFWData, RealRecordListTakesTheDataLostRecord) {
    vQListRAM<PAReportRecord> list;
    QMutex lock;
    TestDecoder d;
    d.attachOutputs(&list, nullptr, nullptr, nullptr);
    d.setRecordLists(&lock, nullptr, &list, nullptr);
    d.beginCapture(8, false, 1000000);
    d.run({0xC0000005, 0xE0000001});
    ASSERT_EQ(list.count(), 1u);
    EXPECT_EQ(list.at(0)->cells[4].toString(), QString("*** Data Lost"));
}

TEST(cPAFWData, WaveformFeedLogsChannelStatesAtTheLastTimeWord) {
    cSampleStore store;
    store.allocateRamLists();
    TestDecoder d;
    d.attachOutputs(nullptr, &store, nullptr, nullptr);
    d.beginCapture(64, true, 100000000);
    // Two protocol words after one time word share its time: the second is
    // ignored by the store.
    d.run({0x80000102, 0xC0000002, 0x8000A55A, 0x80000001, 0xC0000001, 0x80000003});
    ASSERT_EQ(store.sampleCount(), 3u);
    const quint64 times[3] = {0, 20000, 30000};
    const quint16 values[3] = {0x0102, 0xA55A, 0x0003};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(*store.timestamps->at(quint64(i)), times[i]);
        unsigned char v[2];
        ASSERT_TRUE(store.valueAt(quint64(i), v));
        EXPECT_EQ(quint16(v[0] | v[1] << 8), values[i]) << i;
    }

    // Without the feed nothing is logged.
    cSampleStore quiet;
    quiet.allocateRamLists();
    TestDecoder off;
    off.attachOutputs(nullptr, &quiet, nullptr, nullptr);
    off.beginCapture(64, false, 100000000);
    off.run({0xC0000001, 0x80000001});
    EXPECT_EQ(quiet.sampleCount(), 0u);
}

// The capture thread appends while another thread asks whether samples
// have come: the answer comes from the last timestamp, published
// atomically, never from the lists being filled.
TEST(appendSample, AnotherThreadSeesTheFirstSampleThroughTheFlag) {
    cSampleStore store;
    store.allocateRamLists();
    store.recordWidth = 2;
    EXPECT_FALSE(storeHasCapturedSample(&store));
    std::atomic<bool> go{false};
    std::thread capture([&] {
        while (!go.load())
            std::this_thread::yield();
        const unsigned char v[2] = {1, 2};
        for (quint64 t = 1; t <= 20000; ++t)
            appendSample(&store, t, v, 2);
    });
    go.store(true);
    while (!storeHasCapturedSample(&store))
        std::this_thread::yield();
    capture.join();
    EXPECT_EQ(store.sampleCount(), 20000u);
    resetCapturedSamples(&store); // as a new capture empties it
    EXPECT_FALSE(storeHasCapturedSample(&store));
    EXPECT_FALSE(storeHasCapturedSample(nullptr));
}

TEST(appendSample, PadsCutsAndKeepsTimestampsIncreasing) {
    cSampleStore store;
    store.allocateRamLists();
    store.recordWidth = 4;
    const unsigned char two[2] = {0x11, 0x22};
    const unsigned char six[6] = {1, 2, 3, 4, 5, 6};
    appendSample(&store, 5, two, 2);
    appendSample(&store, 5, six, 6); // not later: ignored
    appendSample(&store, 4, six, 6); // earlier: ignored
    appendSample(&store, 9, six, 6); // cut to the record width
    appendSample(&store, 10, nullptr, 3);
    ASSERT_EQ(store.sampleCount(), 3u);
    unsigned char v[4];
    store.valueAt(0, v);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(v), 4), QByteArray("\x11\x22\0\0", 4));
    store.valueAt(1, v);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(v), 4), QByteArray("\x01\x02\x03\x04", 4));
    store.valueAt(2, v);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(v), 4), QByteArray(4, '\0'));
    EXPECT_EQ(store.values->count(), 12u);
    appendSample(nullptr, 1, two, 2); // no store: nothing to do

    // Nothing appended yet (last time all ones): even time 0 goes in.
    cSampleStore fresh;
    fresh.allocateRamLists();
    fresh.recordWidth = 2;
    appendSample(&fresh, 0, two, 2);
    EXPECT_EQ(fresh.sampleCount(), 1u);
    EXPECT_EQ(fresh.lastTimestamp, 0u);
}

TEST(cPAFWData, BeginCaptureRearms) {
    QMutex lock;
    TestList list(&lock);
    TestDecoder d;
    d.attachOutputs(&list, nullptr, nullptr, nullptr);
    d.beginCapture(40, false, 50000000);
    EXPECT_EQ(d.timeUnit(), 20000u);
    EXPECT_EQ(d.stagingCapacity(), 10);
    ASSERT_NE(d.staging(), nullptr);
    EXPECT_EQ(d.staging()[9].bytes[271], 0);
    d.setPacketStartTime(5);
    d.addMarkedRecord(3);
    d.run({0xC0000003, 0xE0000000});
    EXPECT_EQ(d.dataLostCount(), 1);

    d.beginCapture(3, false, 1000000);
    EXPECT_EQ(d.timeUnit(), 1000000u);
    EXPECT_EQ(d.runningTime(), 0u);
    EXPECT_EQ(d.packetStartTime(), 0u);
    EXPECT_EQ(d.dataLostCount(), 0);
    EXPECT_EQ(d.stagingCapacity(), 0);
    EXPECT_TRUE(d.markedRecords(0).isEmpty());

    d.addTime(7);
    EXPECT_EQ(d.runningTime(), 7000000u);
    EXPECT_EQ(d.lastTimeDelta(), 7000000u);
    d.resetWordState();
    EXPECT_EQ(d.lastTimeDelta(), 0u);
    EXPECT_EQ(d.runningTime(), 7000000u);
}

TEST(cPAFWData, MarkedListsExchangeBothWays) {
    TestDecoder d;
    d.addMarkedRecord(4);
    d.addMarkedRecord(9);
    QPair<QList<int>, QList<int>> out;
    d.exchangeMarkedLists(true, out);
    EXPECT_EQ(out.first, (QList<int>{4, 9}));
    EXPECT_TRUE(out.second.isEmpty());
    QPair<QList<int>, QList<int>> in(QList<int>{1}, QList<int>{2, 3});
    d.exchangeMarkedLists(false, in);
    EXPECT_EQ(d.markedRecords(0), QList<int>{1});
    EXPECT_EQ(d.markedRecords(1), (QList<int>{2, 3}));
    d.clearPending();
    EXPECT_TRUE(d.markedRecords(0).isEmpty());
    EXPECT_TRUE(d.markedRecords(1).isEmpty());
}

TEST(cPAFWData, FieldListsNullOrEmptyRegisterNothing) {
    TestDecoder d;
    d.setWordFields(nullptr);
    const PAWordField empty[] = {{nullptr, 0, 0, 0, 0}};
    d.setWordFields(empty);
    d.beginCapture(4, false, 1000000);
    d.low = -1;
    d.run({0x800000FF});
    EXPECT_EQ(d.low, -1);
    EXPECT_EQ(d.protocolWords, 1);
}

TEST(cPAFWData, DestructorRemovesTheFileBufferFile) {
    QString name;
    {
        TestDecoder d;
        auto* buffer = new cTempFileBuffer(1024);
        name = buffer->fileName();
        buffer->append("abc", 3);
        d.setFileBuffer(buffer);
    }
    ASSERT_FALSE(name.isEmpty());
    EXPECT_FALSE(QFile::exists(name));
}

// Words straight from an instrument: any values, in chunks cut anywhere.
// Nothing crashes, every word is visited once, and each data-lost time word
// gives exactly one record.
TEST(cPAFWData, AnyWordsInAnyChunksDecodeSafely) {
    std::mt19937 rng(2026);
    std::vector<quint32> words(20000);
    for (quint32& w : words)
        w = rng();
    TestList list;
    TestDecoder d;
    d.attachOutputs(&list, nullptr, nullptr, nullptr);
    d.beginCapture(1024, false, 100000000);
    int lost = 0, protocol = 0, time = 0, seenP = 0, seenT = 0;
    quint64 ticks = 0;
    size_t pos = 0;
    while (pos < words.size()) {
        const size_t n = std::min<size_t>(words.size() - pos, 1 + rng() % 97);
        // Byte counts that end inside a word too: that word is not read.
        const int bytes = int(n * 4) - int(rng() % 4);
        for (int k = 0; k < bytes / 4; ++k) {
            const quint32 w = words[pos + size_t(k)];
            lost += PADeviceWord::isTimeWord(w) && (w & PADeviceWord::kDataLost);
            protocol += PADeviceWord::isProtocolWord(w);
            time += PADeviceWord::isTimeWord(w);
            if (PADeviceWord::isTimeWord(w))
                ticks += w & PADeviceWord::kTicks;
        }
        d.resetWordState();
        if (d.setInput(words.data() + pos, bytes)) {
            for (int r; (r = d.nextWord()) != cPAFWData::kNoWord;) {
                seenP += r == P;
                seenT += r == T;
            }
        }
        pos += n;
    }
    EXPECT_GT(lost, 0);
    EXPECT_EQ(seenP, protocol);
    EXPECT_EQ(seenT, time);
    EXPECT_EQ(int(list.records.size()), lost);
    EXPECT_EQ(d.dataLostCount(), lost);
    EXPECT_EQ(d.runningTime(), ticks * 10000);
}

} // namespace
