#include "EnvFixture.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/foundation/vQListRAM.h"
#include "tests/common/TestSupport.h"

#include <QBuffer>
#include <QtEndian>
#include <array>
#include <memory>

namespace {

using sxatest::hexBytes;

// Old-format sample records: 8-byte little-endian timestamp, 2 record bytes.
QByteArray records(quint64 first, quint64 n) {
    QByteArray out(int(n * 10), '\0');
    for (quint64 i = 0; i < n; ++i) {
        char* r = out.data() + i * 10;
        qToLittleEndian<quint64>((first + i) * 1000 + 7, r);
        r[8] = char(first + i);
        r[9] = char((first + i) >> 8);
    }
    return out;
}

// A compressed capture body holding the bytes, written in pieces of `piece`
// bytes so that the blocks can end inside a record.
QByteArray compressedBody(const QByteArray& bytes, int piece) {
    QByteArray file;
    {
        // The stream writes its last block when it goes, before the bytes are returned.
        QBuffer dev(&file);
        dev.open(QIODevice::WriteOnly);
        vQDataStream s(&dev);
        s.setCompressed(true);
        for (int at = 0; at < bytes.size(); at += piece)
            s.writeRawData(bytes.constData() + at, qMin(piece, bytes.size() - at));
    }
    return file;
}

struct Load {
    quint64 loaded;
    int progress;
    bool streamError;
};
Load load(cSampleStore& store, const QByteArray& body, qint64 n, int progress, bool compressed = false) {
    QByteArray data = body;
    QBuffer dev(&data);
    dev.open(QIODevice::ReadOnly);
    vQDataStream s(&dev);
    s.setCompressed(compressed);
    Load r{0, progress, false};
    r.loaded = store.loadFromStream(n, &s, &r.progress);
    r.streamError = s.hasError();
    return r;
}

void expectSamples(const cSampleStore& store, quint64 n) {
    ASSERT_EQ(store.sampleCount(), n);
    ASSERT_EQ(store.values->count(), n * 2);
    for (quint64 i = 0; i < n; i += (n < 100 ? 1 : 9973)) {
        ASSERT_NE(store.timestamps->constAt(i), nullptr) << i;
        EXPECT_EQ(*store.timestamps->constAt(i), i * 1000 + 7) << i;
        unsigned char v[2];
        ASSERT_TRUE(store.valueAt(i, v));
        EXPECT_EQ(v[0], uchar(i)) << i;
        EXPECT_EQ(v[1], uchar(i >> 8)) << i;
    }
}

using SampleStoreTest = EnvFixture;

TEST_F(SampleStoreTest, BulkLoadOfOldRecords) {
    struct Case {
        const char* name;
        QByteArray body;
        qint64 n;
        quint64 samples;
        int progressAfter; // from 100
        bool streamError;
    } cases[] = {
        {"nothing asked", records(0, 3), 0, 0, 100, false},
        {"five and a bit", records(0, 5) + "abc", 6, 5, 100 + 4096000, true},
        {"fewer than there are", records(0, 9), 4, 4, 100 + 6144000, false},
        {"three blocks", records(0, 20000), 20000, 20000, 100 + 3686, false},
        {"empty stream", QByteArray(), 10, 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSampleStore store;
        const Load r = load(store, c.body, c.n, 100);
        EXPECT_EQ(r.loaded, c.samples);
        EXPECT_EQ(r.progress, c.progressAfter);
        EXPECT_EQ(r.streamError, c.streamError);
        EXPECT_TRUE(store.finishAndMap());
        expectSamples(store, c.samples);
    }
}

TEST_F(SampleStoreTest, RecordsCutByBlockEndsIntoMappedFiles) {
    // 11 MB written 7 bytes at a time: the first block ends inside a record.
    const quint64 n = 1100000;
    const QByteArray body = compressedBody(records(0, n), 7);
    ASSERT_GT(qFromBigEndian<quint32>(body.constData() + 4) % 10, 0u);

    for (bool mapFile : {false, true}) {
        SCOPED_TRACE(mapFile);
        cSampleStore store;
        if (mapFile)
            store.allocateMapFileLists();
        const Load r = load(store, body, qint64(n), 0, true);
        EXPECT_EQ(r.loaded, n);
        EXPECT_FALSE(r.streamError);
        ASSERT_TRUE(store.finishAndMap());
        expectSamples(store, n);
        unsigned char v[2] = {1, 1};
        EXPECT_FALSE(store.valueAt(n, v));
        EXPECT_EQ(v[0] | v[1], 0);
    }
}

TEST_F(SampleStoreTest, OverviewOfACraftedCapture) {
    // 2-byte records: three blocks, the last partial.
    cSampleStore store;
    for (unsigned long long i = 0; i < 25000; ++i) {
        const unsigned long long t = i * 10 + 3;
        unsigned char v[2] = {0x0f, 0xf0};
        if (i == 5)
            v[0] = 0x1f;
        if (i == 7)
            v[1] = 0x70;
        if (i == 19999)
            v[0] = v[1] = 0xff;
        if (i == 20000)
            v[0] = v[1] = 0x00;
        store.timestamps->append(&t);
        store.values->appendMany(v, 2);
    }
    ASSERT_TRUE(store.finishAndMap());
    cSampleOverview overview;
    overview.rebuild(store);
    ASSERT_EQ(overview.timestamps->count(), 3u);
    const auto bytes = [](vQListBase<unsigned char>* l) {
        QByteArray b;
        for (quint64 i = 0; i < l->count(); ++i)
            b += char(*l->constAt(i));
        return b;
    };
    EXPECT_EQ(*overview.timestamps->constAt(0), 3u);
    EXPECT_EQ(*overview.timestamps->constAt(1), 100003u);
    EXPECT_EQ(*overview.timestamps->constAt(2), 200003u);
    EXPECT_EQ(bytes(overview.orValues), hexBytes("1f f0  ff ff  0f f0"));
    EXPECT_EQ(bytes(overview.andValues), hexBytes("0f 70  0f f0  00 00"));

    // 4-byte records in map files: block 26 spans the end of the first chunk
    // of the value list (record 262144 starts the second chunk).
    cSampleStore wide;
    wide.allocateMapFileLists();
    wide.channelBits = 32;
    wide.recordWidth = 4;
    const quint64 n = 270000;
    std::vector<unsigned long long> times(n);
    std::vector<unsigned char> values(n * 4);
    for (quint64 i = 0; i < n; ++i) {
        times[i] = i;
        const std::array<unsigned char, 4> v = i == 262143   ? std::array<unsigned char, 4>{0, 2, 4, 8}
                                               : i == 262144 ? std::array<unsigned char, 4>{0x11, 2, 4, 0x88}
                                                             : std::array<unsigned char, 4>{1, 2, 4, 8};
        std::memcpy(&values[i * 4], v.data(), 4);
    }
    wide.timestamps->appendMany(times.data(), int(n));
    wide.values->appendMany(values.data(), int(n * 4));
    ASSERT_TRUE(wide.finishAndMap());
    overview.rebuild(wide);
    EXPECT_EQ(overview.channelBits, 32);
    EXPECT_EQ(overview.recordWidth, 4);
    ASSERT_EQ(overview.timestamps->count(), 27u);
    const QByteArray ors = bytes(overview.orValues), ands = bytes(overview.andValues);
    for (int b = 0; b < 27; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(*overview.timestamps->constAt(quint64(b)), quint64(b) * 10000);
        EXPECT_EQ(ors.mid(b * 4, 4), b == 26 ? hexBytes("11 02 04 88") : hexBytes("01 02 04 08"));
        EXPECT_EQ(ands.mid(b * 4, 4), b == 26 ? hexBytes("00 02 04 08") : hexBytes("01 02 04 08"));
    }

    // An empty store empties the overview.
    cSampleStore empty;
    overview.rebuild(empty);
    EXPECT_TRUE(overview.timestamps->isEmpty());
    EXPECT_TRUE(overview.orValues->isEmpty());
    EXPECT_EQ(overview.channelBits, 16);
}

// Each record byte keeps its own OR and AND whatever the width, also where a
// block is read in words and where its last records follow them one by one.
TEST_F(SampleStoreTest, OverviewKeepsEveryByteOfTheRecordApart) {
    for (const quint16 w : {1, 2, 3, 8}) {
        SCOPED_TRACE(w);
        cSampleStore store;
        store.channelBits = quint16(8 * w);
        store.recordWidth = w;
        const quint64 n = 10005;
        std::vector<unsigned long long> times(n);
        std::vector<unsigned char> values(n * w);
        for (quint64 i = 0; i < n; ++i) {
            times[i] = i;
            for (quint16 k = 0; k < w; ++k)
                values[i * w + k] = uchar(0x10 | k);
        }
        values[9 * w] = 0x00;               // lowers the AND of byte 0 in block 0
        values[(n - 1) * w + w - 1] = 0xff; // raises the OR of the last byte in block 1
        store.timestamps->appendMany(times.data(), int(n));
        store.values->appendMany(values.data(), int(n * w));
        cSampleOverview overview;
        overview.rebuild(store);
        ASSERT_EQ(overview.orValues->count(), 2u * w);
        for (quint16 k = 0; k < w; ++k) {
            SCOPED_TRACE(k);
            const uchar base = uchar(0x10 | k);
            EXPECT_EQ(*overview.orValues->constAt(k), base);
            EXPECT_EQ(*overview.andValues->constAt(k), k == 0 ? 0x00 : base);
            EXPECT_EQ(*overview.orValues->constAt(w + k), k == w - 1 ? 0xff : base);
            EXPECT_EQ(*overview.andValues->constAt(w + k), base);
        }
    }
}

// A list whose mapping succeeds only from a given divisor on, as when the
// whole capture does not fit the address space.
template <typename T> class PickyList : public vQListBase<T> {
public:
    PickyList(int okFrom, std::vector<int>* calls) : m_okFrom(okFrom), m_calls(calls) {}
    void clear() override { m_list.clear(); }
    void reserve(quint64 n) override { m_list.reserve(n); }
    quint64 size() const override { return m_list.size(); }
    quint64 count() const override { return m_list.count(); }
    void append(const T* v) override { m_list.append(v); }
    T* at(quint64 i) const override { return m_list.at(i); }
    void idle() override {}
    bool isEmpty() const override { return m_list.isEmpty(); }
    int indexOf(const T* v, int from) const override { return m_list.indexOf(v, from); }
    int lastIndexOf(const T* v, int from) const override { return m_list.lastIndexOf(v, from); }
    const T* constAt(quint64 i) const override { return m_list.constAt(i); }
    const T* constRun(quint64 i, quint64* n) const override { return m_list.constRun(i, n); }
    bool finish(int d) override {
        m_calls->push_back(d);
        return d >= m_okFrom;
    }

private:
    vQListRAM<T> m_list;
    int m_okFrom;
    std::vector<int>* m_calls;
};

TEST(SampleStoreMapTest, FinishTriesHalfAndQuarter) {
    struct Case {
        const char* name;
        int timesOkFrom, valuesOkFrom;
        bool ok;
        std::vector<int> timeCalls, valueCalls;
    } cases[] = {
        {"whole", 1, 1, true, {1}, {1}},
        {"half", 2, 1, true, {1, 2}, {1, 2}},
        {"quarter", 1, 4, true, {1, 2, 4}, {1, 2, 4}},
        {"not even a quarter", 8, 1, false, {1, 2, 4}, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSampleStore store;
        std::vector<int> timeCalls, valueCalls;
        delete store.timestamps;
        delete store.values;
        store.timestamps = new PickyList<unsigned long long>(c.timesOkFrom, &timeCalls);
        store.values = new PickyList<unsigned char>(c.valuesOkFrom, &valueCalls);
        EXPECT_EQ(store.finishAndMap(), c.ok);
        EXPECT_EQ(timeCalls, c.timeCalls);
        EXPECT_EQ(valueCalls, c.valueCalls);
    }
}

TEST(BitValueTest, AndWith) {
    struct Case {
        const char* name;
        const char* value;
        const char* mask;
        const char* expected;
    } cases[] = {
        {"2 bytes", "ff 0f", "f0 ff", "f0 0f"},
        {"3 bytes", "ff ff 81", "0f f0 01", "0f f0 01"},
        {"4 bytes", "12 34 56 78", "ff 00 ff 00", "12 00 56 00"},
        {"8 bytes", "ff ff ff ff ff ff ff ff", "01 02 04 08 10 20 40 80", "01 02 04 08 10 20 40 80"},
        {"16 bytes", "ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff 7f",
         "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff",
         "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee 7f"},
        {"shorter mask", "ff ff ff", "0f", "0f ff ff"},
        {"empty", "", "ff", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray v = hexBytes(c.value), m = hexBytes(c.mask);
        BitValue value(v.size(), v.constData());
        const BitValue mask(m.size(), m.constData());
        BitValue copy = value;
        value.andWith(mask);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(value.data), value.width), hexBytes(c.expected));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(copy.data), copy.width),
                  v); // copies own their bytes
    }
}

} // namespace
