// Decode hosts on QCoreApplication, without a widget: two hosts whose plug-in
// calls run at the same time on two threads each read their own capture
// through the host callbacks, and get their own results.
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeThread.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr quint64 kThreadsRate = 200000000; // 5000 ps per sample

// The echo mode of the test plug-ins, after a pause (settingWords[0], [1]).
constexpr int kSlowEcho = 10;

// A capture of n changes, one every `step` samples from sample `step`, whose
// first record byte counts from `first`.
struct EchoCapture {
    EchoCapture(int changes, int every, quint8 from) : step(every), first(from), n(changes) {
        store.allocateRamLists();
        store.recordWidth = 2;
        for (int i = 0; i < n; ++i) {
            unsigned long long t = quint64(i + 1) * quint64(step) * 5000;
            store.timestamps->append(&t);
            const unsigned char v[2] = {quint8(first + i), quint8(i >> 8)};
            store.values->appendMany(v, 2);
            store.lastTimestamp = t;
        }
        store.finishAndMap();
    }
    cSampleStore store;
    int step;
    quint8 first;
    int n;
};

// A document folder of the test's own for the hosts' report files.
class DecodeThreads : public EnvFixture {
protected:
    std::unique_ptr<LaDecodeHandler> host(const char* module, EchoCapture& c) {
        auto h = std::make_unique<LaDecodeHandler>();
        EXPECT_TRUE(h->loadPlugin(sxatest::binDir() + "/plugin/x64/" + module));
        h->setCaptureData(&c.store, nullptr, false, kThreadsRate, 0, 0);
        h->loadDefaultSettings();
        h->setting.settingWords[0] = kSlowEcho;
        h->setting.settingWords[1] = 20; // both walks start after both calls began
        return h;
    }

    // The echo of c: one result per change, code its first byte (the last
    // change reads as outside the capture: 0), at its position.
    static void expectEcho(const LaDecodeHandler& h, const EchoCapture& c, const char* which) {
        const DecodeDataSetting& s = h.decodeSetting();
        ASSERT_NE(s.resultCodes, nullptr) << which;
        ASSERT_NE(s.resultPositions, nullptr) << which;
        int wrong = 0;
        for (int i = 0; i < c.n && wrong < 5; ++i) {
            const uint32_t code = i + 1 < c.n ? quint8(c.first + i) : 0;
            if (s.resultCodes[i] != code || s.resultPositions[i] != int64_t(i + 1) * c.step) {
                ADD_FAILURE() << which << " result " << i << ": code " << s.resultCodes[i] << " at "
                              << s.resultPositions[i] << ", expected " << code << " at "
                              << int64_t(i + 1) * c.step;
                ++wrong;
            }
        }
    }
};

} // namespace

TEST_F(DecodeThreads, TwoHostsDecodingAtOnceEachReadTheirOwnCapture) {
    EchoCapture a(60000, 2, 0x10), b(45000, 3, 0x80);
    // Two modules, so that the plug-ins' own state is not shared either.
    auto ha = host("VqTestBrokenDecoder64.so", a);
    auto hb = host("VqTestBrokenNoColumns64.so", b);
    ASSERT_TRUE(ha->isLoaded() && hb->isLoaded());
    QStringList errors;
    for (LaDecodeHandler* h : {ha.get(), hb.get()})
        QObject::connect(h, &LaDecodeHandler::sig_Exception, h, [&errors](const QString& e) { errors << e; },
                         Qt::DirectConnection);

    // Synchronous decodes on two threads of their own, without the decode
    // lock, as a customised report runs its trial decodes.
    std::atomic<int> ready{0};
    bool done[2] = {false, false};
    auto decode = [&ready](LaDecodeHandler* h, bool* ok) {
        ready.fetch_add(1);
        while (ready.load() < 2)
            std::this_thread::yield();
        *ok = h->decodeNow(false);
    };
    std::thread ta(decode, ha.get(), &done[0]);
    std::thread tb(decode, hb.get(), &done[1]);
    ta.join();
    tb.join();
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('|'));
    EXPECT_TRUE(done[0]);
    EXPECT_TRUE(done[1]);
    expectEcho(*ha, a, "first host");
    expectEcho(*hb, b, "second host");
    // The counts, from each plug-in's report.
    for (auto p : {std::make_pair(ha.get(), a.n), std::make_pair(hb.get(), b.n)}) {
        p.first->openReport(nullptr);
        qint64 size = 0;
        const char* text = p.first->reportText(&size);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(QByteArray(text, int(size)), "REPORT " + QByteArray::number(p.second));
    }
    // Nothing stays bound to this thread or to the records.
    EXPECT_EQ(LaDecodeThread::current(), nullptr);
    EXPECT_EQ(LaDecodeThread::boundTo(&ha->decodeSetting()), nullptr);
    EXPECT_EQ(LaDecodeThread::boundTo(&hb->decodeSetting()), nullptr);
}

// The check callback finds its worker from the record it is given, on any
// thread; without a record, from the worker bound to the calling thread.
TEST_F(DecodeThreads, StopCheckFindsTheWorkerOfItsRecord) {
    EchoCapture a(4, 2, 1);
    cSampleStore empty;
    empty.allocateRamLists();
    empty.finishAndMap();
    DecodeDataSetting withSamples = {}, withoutSamples = {};
    LaDecodeThread wa(nullptr), wb(nullptr);
    wa.store = &a.store;
    wa.psPerSample = 5000;
    wa.lastTime = a.store.lastTimestamp;
    wa.setting = &withSamples;
    wb.store = &empty;
    wb.setting = &withoutSamples;
    LaDecodeThread::setCurrent(&wa);
    int32_t fromOther[3] = {-1, -1, -1};
    std::thread other([&] {
        LaDecodeThread::setCurrent(&wb);
        fromOther[0] = LaDecodeThread::stopCheckCallback(nullptr, &withSamples, 1);
        fromOther[1] = LaDecodeThread::stopCheckCallback(nullptr, &withoutSamples, 1);
        fromOther[2] = LaDecodeThread::stopCheckCallback(nullptr, nullptr, 1);
        LaDecodeThread::setCurrent(nullptr);
    });
    other.join();
    EXPECT_EQ(fromOther[0], 0); // the other thread's worker, found by its record
    EXPECT_EQ(fromOther[1], 1); // no changes in that capture
    EXPECT_EQ(fromOther[2], 1); // its own worker
    // A record no worker decodes on any more: this thread's worker answers.
    EXPECT_EQ(LaDecodeThread::stopCheckCallback(nullptr, &withoutSamples, 1), 0);
    EXPECT_EQ(LaDecodeThread::stopCheckCallback(nullptr, nullptr, 1), 0);
    uint8_t state[16];
    EXPECT_EQ(LaDecodeThread::sampleStateCallback(0, state), 4);
    EXPECT_EQ(state[0], 1);
    LaDecodeThread::setCurrent(nullptr);
    EXPECT_EQ(LaDecodeThread::stopCheckCallback(nullptr, &withSamples, 1), 1);
}

// A walk through the sample callback over stores of more than one list chunk
// gives, change by change, what the search gives for the same position: the
// record (up to 16 bytes, the rest zero) and the next change's position, the
// last change reading as outside the capture. Records of 3 bytes straddle
// the value chunks; times off the sample grid and a sample period that is no
// power of two check the division.
TEST(DecodeCallbackWalk, WalkAnswersAsTheSearchDoes) {
    struct Case {
        int width;
        quint64 ps;
        quint64 spacing; // ps between changes
        quint64 offset;  // of the first change
        int changes;
    } cases[] = {
        {2, 5000, 10000, 10000, 1200000}, // the default capture's shape
        {3, 5000, 15000, 5000, 700000},
        {1, 3333, 7001, 12345, 1100000},
        {8, 200, 200, 0, 300000},
        {12, 5000, 5000, 5000, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        cSampleStore store;
        store.allocateRamLists();
        store.recordWidth = quint16(c.width);
        std::vector<unsigned char> record(size_t(c.width));
        for (int i = 0; i < c.changes; ++i) {
            unsigned long long t = c.offset + quint64(i) * c.spacing;
            store.timestamps->append(&t);
            for (int b = 0; b < c.width; ++b)
                record[size_t(b)] = quint8((i >> (b % 4 * 8)) + b * 17);
            store.values->appendMany(record.data(), c.width);
            store.lastTimestamp = t;
        }
        store.finishAndMap();
        LaDecodeThread walker(nullptr), searcher(nullptr);
        for (LaDecodeThread* w : {&walker, &searcher}) {
            w->store = &store;
            w->psPerSample = c.ps;
            w->lastTime = store.lastTimestamp;
        }
        LaDecodeThread::setCurrent(&walker);
        int64_t position = 0;
        int wrong = 0, steps = 0;
        while (position >= 0 && wrong < 3) {
            uint8_t walked[16], searched[16];
            std::memset(walked, 0xEE, 16);
            std::memset(searched, 0xEE, 16);
            const int64_t next = LaDecodeThread::sampleStateCallback(position, walked);
            // The searcher starts afresh at every call: no walk to resume.
            LaDecodeThread::setCurrent(&searcher);
            searcher.hintIndex = 0;
            const int64_t expected = LaDecodeThread::sampleStateCallback(position, searched);
            LaDecodeThread::setCurrent(&walker);
            const int compared = expected < 0 ? 8 : 16;
            if (next != expected || std::memcmp(walked, searched, size_t(compared)) != 0) {
                ADD_FAILURE() << "at position " << position << ": next " << next << ", searched " << expected;
                ++wrong;
            }
            position = next;
            ++steps;
        }
        LaDecodeThread::setCurrent(nullptr);
        EXPECT_EQ(steps, c.changes);
    }
}

// The change callback gives what stepping the sample callback gives: the state
// at the position asked, the first change after it that moves a channel of the
// mask (the capture's last change when none does) and the first change passed
// over. Masks whose channels move at every change, every 256th and every
// 65536th run the skip through whole windows and across list chunks.
TEST(DecodeCallbackWalk, ChangeCallbackSkipsAsSteppingDoes) {
    struct Case {
        int width;
        quint64 ps;
        int changes;
        std::vector<int> channels;
    } cases[] = {
        {2, 5000, 1200000, {8}}, {2, 5000, 1200000, {0, 9}}, {3, 5000, 700000, {16}},
        {1, 3333, 300000, {7}},  {12, 5000, 90000, {72}},    {12, 5000, 90000, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " bytes, channel " + std::to_string(c.channels[0]));
        cSampleStore store;
        store.allocateRamLists();
        store.recordWidth = quint16(c.width);
        std::vector<unsigned char> record(size_t(c.width));
        for (int i = 0; i < c.changes; ++i) {
            unsigned long long t = 5000 + quint64(i) * 10000;
            store.timestamps->append(&t);
            for (int b = 0; b < c.width; ++b)
                record[size_t(b)] = quint8((i >> (b % 4 * 8)) + b * 17);
            store.values->appendMany(record.data(), c.width);
            store.lastTimestamp = t;
        }
        store.finishAndMap();
        uint8_t mask[16] = {};
        for (int ch : c.channels)
            mask[ch / 8] |= uint8_t(1u << (ch % 8));
        LaDecodeThread skipper(nullptr), stepper(nullptr);
        for (LaDecodeThread* w : {&skipper, &stepper}) {
            w->store = &store;
            w->psPerSample = c.ps;
            w->lastTime = store.lastTimestamp;
        }
        int64_t position = 0;
        int wrong = 0, steps = 0;
        while (position >= 0 && wrong < 3) {
            uint8_t skipped[16], stepped[16], at[16];
            std::memset(skipped, 0xEE, 16);
            std::memset(stepped, 0xEE, 16);
            int64_t passed = -2, expectedPassed = -1;
            LaDecodeThread::setCurrent(&skipper);
            const int64_t next = LaDecodeThread::sampleChangeCallback(position, mask, skipped, &passed);
            LaDecodeThread::setCurrent(&stepper);
            int64_t expected = LaDecodeThread::sampleStateCallback(position, stepped);
            while (expected >= 0) {
                std::memset(at, 0, 16);
                const int64_t after = LaDecodeThread::sampleStateCallback(expected, at);
                bool moved = false;
                for (int i = 0; i < 16; ++i)
                    moved = moved || ((at[i] ^ stepped[i]) & mask[i]) != 0;
                if (moved || after < 0)
                    break;
                if (expectedPassed < 0)
                    expectedPassed = expected;
                expected = after;
            }
            LaDecodeThread::setCurrent(nullptr);
            const int compared = next < 0 ? 8 : 16;
            if (next != expected || passed != expectedPassed ||
                std::memcmp(skipped, stepped, size_t(compared)) != 0) {
                ADD_FAILURE() << "at position " << position << ": next " << next << ", stepped " << expected
                              << ", passed " << passed << ", stepped past " << expectedPassed;
                ++wrong;
            }
            position = next;
            ++steps;
        }
        EXPECT_GT(steps, 1);
    }
}
