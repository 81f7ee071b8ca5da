// The PWM module: measured values from hand-made level words (one table),
// the settings blob, the free-running set-up, the LA decoder descriptors
// and the row's empty answers.
#include "PWMWords.h"

#include "tests/common/SparseFixture.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "VqLARun.h"
#include "engine/pa/chart/GraphicTrace.h"
#include "engine/pa/framework/PADetectRate.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/pwm/PWMOpsRow.h"
#include "engine/pa/protocols/pwm/cPAPWM_FWData.h"
#include "engine/pa/protocols/pwm/cPWMFilter.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace pwmtest;

namespace {

constexpr quint64 kUs = 1000000; // ps; one tick at 1 MHz

// A fixture that can't be read is reported by name but does not stop the test; the bytes are
// returned either way for the caller to compare.
QByteArray fixture(const char* name, int size) {
    bool ok = false;
    const QByteArray b = sxatest::sparseFixtureBytes(QString("pa/pwm/") + name, size, &ok);
    EXPECT_TRUE(ok) << name;
    return b;
}

// The assertion leaves only this helper, so a failure here is recorded while the calling test goes
// on.
void create(PAProtocolInstance& instance) {
    ASSERT_EQ(1, pwmCreateInstance(&instance, kPWMProtocolCode));
}

PWMSettingsBlob& blobOf(PAProtocolInstance& instance) {
    return static_cast<cPWMParam*>(instance.param)->blob();
}

// Bit 8 (never measured) rises first: that word is the reference, so the
// first counted edge of bit 0 is its rise at 10 us. Periods of 40 us, high
// 10 us; the period edges at 10, 50, 90 us.
Words pulsesFromRise(quint32 base = 0x100) {
    Words w;
    // The first argument of each step is the ticks since the step before, so the words fall at 0,
    // 10, 20, 50, 60 and 90. Points lie in the middle of a period: 10 to 50 gives 30 us, 50 to 90
    // gives 70 us. A base of 0x300 also holds bit 9 high throughout.
    w.at(0, base).at(10, base | 1).at(10, base).at(30, base | 1).at(10, base).at(30, base | 1);
    return w;
}

// One table row: set changes a default blob, words builds the input, and want lists the points as
// PWM index, time in picoseconds and value.
struct Case {
    const char* name;
    std::function<void(PWMSettingsBlob&)> set;
    std::function<Words()> words;
    std::vector<Point> want;
};

// Two 100 Hz signals (high 2.5 ms) on bits 0 and 2, bit 2 a millisecond
// later, each for n periods; the reference word (bit 8) at tick 0.
Words twoSlow(int n, bool second) {
    struct Edge {
        quint64 tick;
        int bit;
        bool high;
    };
    std::vector<Edge> e;
    // One rise more than n is needed, since a period is complete only at the next rise: n = 100
    // ends at tick 5 + 100 x 10000.
    for (int i = 0; i < n + 1; ++i) {
        e.push_back({5 + quint64(i) * 10000, 0, true});
        e.push_back({5 + quint64(i) * 10000 + 2500, 0, false});
        if (second) {
            e.push_back({1005 + quint64(i) * 10000, 2, true});
            e.push_back({1005 + quint64(i) * 10000 + 2500, 2, false});
        }
    }
    // Edges were added signal by signal, for instance 5, 2505, 1005, 3505, and must be in time
    // order before differences are taken. No two edges share a tick, so the order is unambiguous.
    std::sort(e.begin(), e.end(), [](const Edge& a, const Edge& b) { return a.tick < b.tick; });
    Words w;
    w.at(0, 0x100);
    quint32 levels = 0x100;
    quint64 last = 0;
    for (const Edge& x : e) {
        // A word holds the levels of all lines, so only the edge's own bit changes and bit 8 and
        // the other signal stay as they were.
        levels = x.high ? levels | 1u << x.bit : levels & ~(1u << x.bit);
        w.at(x.tick - last, levels);
        last = x.tick;
    }
    return w;
}

// The 40 us pulses are high for 10 us, which is 25 percent duty, and their frequency is 25 kHz, so
// duty and frequency rows expect the same number. In RPM mode the two periods give nothing, as a
// point there takes 100 periods.
const Case kCases[] = {
    {"duty from a rising edge, at each period's middle",
     [](PWMSettingsBlob&) {},
     [] { return pulsesFromRise(); },
     {{0, 30 * kUs, 25.0}, {0, 70 * kUs, 25.0}}},
    {"duty from a falling edge",
     [](PWMSettingsBlob&) {},
     [] {
         Words w; // high at the reference, so the first counted edge falls
         // Falls at 10, rises at 40 and falls at 50: the period runs from fall to fall, its middle
         // is 30 us, and the high part from 40 to 50 is again a quarter.
         w.at(0, 1).at(10, 0).at(30, 1).at(10, 0);
         return w;
     },
     {{0, 30 * kUs, 25.0}}},
    {"frequency in kHz",
     [](PWMSettingsBlob& s) { s.modeFreq = 1; },
     [] { return pulsesFromRise(); },
     {{0, 30 * kUs, 25.0}, {0, 70 * kUs, 25.0}}},
    {"RPM before frequency and duty",
     [](PWMSettingsBlob& s) { s.modeFreq = s.modeRpm = 1; },
     [] { return pulsesFromRise(); },
     {}},
    {"no point before the reference and three edges",
     [](PWMSettingsBlob&) {},
     [] {
         Words w; // the first word is the reference; two edges after it
         // Edges at 10 and 40 only; the third edge that would close the period never comes.
         w.at(0, 1).at(10, 0).at(30, 1);
         return w;
     },
     {}},
    {"a word that changes no level is ignored with its ticks",
     [](PWMSettingsBlob&) {},
     [] {
         Words w;
         // The second 0x101 changes nothing, so its 500 ticks are dropped: the fall counts as tick
         // 20 and the rise as tick 50. Were they kept, the high time would be 510 ticks.
         w.at(0, 0x100).at(10, 0x101).at(500, 0x101).at(10, 0x100).at(30, 0x101);
         return w;
     },
     {{0, 30 * kUs, 25.0}}},
    {"time words between edges",
     [](PWMSettingsBlob&) {},
     [] {
         Words w;
         // Time words add to the ticks of the next level word: 4 + 6 = 10 for the rise, 10 + 0
         // more for the fall at 20, 29 + 1 more for the rise at 50. The result equals that of
         // plain words.
         w.at(0, 0x100).time(4).at(6, 0x101).time(10).at(0, 0x100).time(29).at(1, 0x101);
         return w;
     },
     {{0, 30 * kUs, 25.0}}},
    {"periods per second, one PWM: 100 periods of 10 ms",
     [](PWMSettingsBlob& s) { s.modeRpm = 1; },
     [] { return twoSlow(100, false); },
     {{0, (5 + 100 * 10000) * kUs, 100.0}}},
    {"periods per second, two PWMs share the count",
     [](PWMSettingsBlob& s) {
         s.modeRpm = 1;
         s.pwmEnable[1] = 1;
         // Index 0 of the pair selects the pulse bit and index 1 the direction bit. PWM #1's 50th
         // period ends at tick 500005 as the 99th of the shared count, so the 100th falls to PWM
         // #2 at 501005 and the point is its own.
         s.pwmBitIndex[1][0] = 2;
     },
     [] { return twoSlow(50, true); },
     // The 100th period is PWM #2's 50th, ending at 1005 + 50 x 10000 ticks.
     {{1, (1005 + 50 * 10000) * kUs, 100.0}}},
    {"direction low, polarity 0: negative",
     [](PWMSettingsBlob& s) {
         s.dirEnable[0] = 1;
         // Bit 9 is clear in the default base 0x100, so the direction reads low and the duty is
         // negated.
         s.pwmBitIndex[0][1] = 9;
     },
     [] { return pulsesFromRise(); },
     {{0, 30 * kUs, -25.0}, {0, 70 * kUs, -25.0}}},
    {"direction low, polarity 1: positive",
     [](PWMSettingsBlob& s) {
         s.dirEnable[0] = 1;
         s.pwmBitIndex[0][1] = 9;
         // The same low direction with the polarity turned round leaves the value positive.
         s.dirPolarity[0] = 1;
     },
     [] { return pulsesFromRise(); },
     {{0, 30 * kUs, 25.0}, {0, 70 * kUs, 25.0}}},
    {"direction high, polarity 0: positive; polarity 1 negates the frequency",
     [](PWMSettingsBlob& s) {
         s.dirEnable[0] = s.dirEnable[1] = 1;
         s.pwmBitIndex[0][1] = 9;
         s.pwmEnable[1] = 1;
         // Both PWMs take bit 9 as direction, which base 0x300 keeps high, and both measure the
         // pulses on bit 0. Only the polarity differs, so #1 gives 25 and #2 gives -25. The wanted
         // points are grouped by PWM, not by time.
         s.pwmBitIndex[1][1] = 9;
         s.dirPolarity[1] = 1;
         s.modeFreq = 1;
     },
     [] { return pulsesFromRise(0x300); },
     {{0, 30 * kUs, 25.0}, {0, 70 * kUs, 25.0}, {1, 30 * kUs, -25.0}, {1, 70 * kUs, -25.0}}},
    {"unset pulse bit: no point; unset direction bit reads low",
     [](PWMSettingsBlob& s) {
         s.pwmEnable[1] = 1;
         s.pwmBitIndex[1][0] = kPWMBitUnset;
         s.dirEnable[0] = 1;
         // An unset direction counts as low, which under polarity 0 makes the value negative
         // although bit 9 is high in these words.
         s.pwmBitIndex[0][1] = kPWMBitUnset;
     },
     [] { return pulsesFromRise(0x300); },
     {{0, 30 * kUs, -25.0}, {0, 70 * kUs, -25.0}}},
    {"RS485 lines on inputs 14 and 15",
     [](PWMSettingsBlob& s) {
         s.pwmEnable[1] = 1;
         s.pwmBitIndex[0][0] = kPWMRs485TxInput;
         s.pwmBitIndex[1][0] = kPWMRs485RxInput;
     },
     [] {
         // TX edges at 10, 20, 50 us; RX at 20, 40, 60 us.
         Words w;
         // TX is bit 14 and RX is bit 15. TX rises at 10, falls at 20 and rises at 50: 10 of 40
         // us, middle 30. RX rises at 20, falls at 40 and rises at 60: 20 of 40 us, middle 40. At
         // tick 20 one word carries an edge of both.
         w.at(0, 0x100).at(10, 0x4100).at(10, 0x8100).at(20, 0x0100).at(10, 0x4100).at(10, 0xC100);
         return w;
     },
     {{0, 30 * kUs, 25.0}, {1, 40 * kUs, 50.0}}},
    {"sample rate 0: periods of 0 ps give no point",
     [](PWMSettingsBlob& s) { s.header.sampleRate = 0; },
     [] { return pulsesFromRise(); },
     {}},
    {"unmeasured PWM: no point",
     [](PWMSettingsBlob& s) { s.pwmEnable[0] = 0; },
     [] { return pulsesFromRise(); },
     {}},
};

TEST(PWMMeasurement, PointsFromLevelWords) {
    for (const Case& c : kCases)
        for (bool perWord : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(perWord ? "word by word" : "chunk loop");
            // A new instance for each run keeps settings and half-measured periods of one case out
            // of the next.
            PAProtocolInstance instance;
            create(instance);
            c.set(blobOf(instance));
            const std::vector<Point> got = decode(instance, c.words().w, perWord);
            // Has to stop the test on a mismatch, since the loop below indexes both lists with the
            // same counter.
            ASSERT_EQ(c.want.size(), got.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(c.want[i].pwm, got[i].pwm) << i;
                EXPECT_EQ(c.want[i].time, got[i].time) << i;
                EXPECT_DOUBLE_EQ(c.want[i].value, got[i].value) << i;
            }
        }
}

TEST(PWMMeasurement, LostDataIsCountedInTheOneColumnRecordAndKeepsTheMeasurement) {
    PAProtocolInstance instance;
    create(instance);
    Words w;
    // The time word with the lost mark still contributes its 5 ticks: the fall is at 10 + 5 + 5 =
    // 20 and the next rise at 50, so the duty stays 25 percent in spite of the loss.
    w.at(0, 0x100).at(10, 0x101).time(5, true).at(5, 0x100).at(30, 0x101);
    GraphicTrace series(QStringLiteral("PWM #1"));
    static_cast<cPWMParam*>(instance.param)->setSeries(0, &series);
    vQListRAM<PAReportRecord> records;
    pwmAttachOutputs(&instance, &records, nullptr, nullptr, nullptr);
    EXPECT_EQ(1, pwmProcessData(&instance, w.w.data(), int(w.w.size() * 4), 3));
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(QString("*** Data Lost"), records.at(0)->cells[0].toString());
    EXPECT_EQ(1u, series.total());
    EXPECT_DOUBLE_EQ(25.0, series.maximum());
    // The series is a local declared after the instance and is destroyed before it, so the param
    // must not keep its pointer.
    static_cast<cPWMParam*>(instance.param)->setSeries(0, nullptr);
}

TEST(PWMMeasurement, LevelsOfChangedWordsOnlyAreLogged) {
    for (bool include : {true, false}) {
        PAProtocolInstance instance;
        create(instance);
        blobOf(instance).header.laMode = include;
        cSampleStore store;
        // Preset to values a PWM store does not use, so the checks after attaching prove that it
        // sets 2-byte records of 16 channels itself.
        store.recordWidth = 4;
        store.channelBits = 32;
        pwmAttachOutputs(&instance, nullptr, &store, nullptr, nullptr);
        EXPECT_EQ(2, store.recordWidth);
        EXPECT_EQ(16, store.channelBits);
        Words w;
        // The repeated 0x8101 is neither logged nor are its 7 ticks counted. The last change
        // therefore lies at 10 + 4096 = 4106 us, not 4113.
        w.at(0, 0x100).at(10, 0x8101).at(7, 0x8101).time(4096).at(0, 0x0100);
        pwmProcessData(&instance, w.w.data(), int(w.w.size() * 4), 3);
        // With laMode off nothing may be logged, and the rest of the loop has no samples to look
        // at.
        ASSERT_EQ(include ? 3u : 0u, store.sampleCount());
        if (!include)
            continue;
        const quint64 times[] = {0, 10 * kUs, 4106 * kUs};
        const quint16 values[] = {0x100, 0x8101, 0x0100};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(times[i], *store.timestamps->constAt(quint64(i)));
            quint16 v = 0;
            ASSERT_TRUE(store.valueAt(quint64(i), &v));
            EXPECT_EQ(values[i], v);
        }
    }
}

TEST(PWMSettings, DefaultBlobSetupAndRowAnswers) {
    PAProtocolInstance instance;
    create(instance);
    // Filled with 0x55 so that a byte the call leaves unwritten shows up in the comparison with
    // the fixture.
    QByteArray blob(400, '\x55');
    ASSERT_EQ(400, protocolGetParamBlob(&instance, blob.data(), blob.size()));
    EXPECT_EQ(fixture("blob_default.txt", 400).toHex(), blob.toHex());

    void* block = nullptr;
    ASSERT_EQ(kPWMDeviceConfigSize, pwmBuildDeviceConfig(&instance, &block));
    EXPECT_EQ(fixture("setup_default.txt", 256).toHex(),
              QByteArray(static_cast<const char*>(block), 256).toHex());
    // The simulated instrument tells it from the rate detection's set-up,
    // which differs only in its edge mask, and streams the PWM scene for it.
    EXPECT_FALSE(vqlaIsDetectBlock(static_cast<const uint8_t*>(block), 256));
    unsigned char detect[256];
    // The counterpart to the check above: a real detection block must be recognised, otherwise a
    // function that answers false to everything would pass.
    paDetectSetupBlock(detect, 3);
    EXPECT_TRUE(vqlaIsDetectBlock(detect, 256));
    // The set-up block is handed over to the caller, who releases it as a quint8 array.
    delete[] static_cast<quint8*>(block);

    // PWM offers no statistics and no record filter, so these row functions must answer with null,
    // 0, false or an empty name.
    const PAProtocolOps row = pwmOpsRow();
    EXPECT_EQ(nullptr, row.GetStatList(&instance, 0));
    char filter[64];
    EXPECT_EQ(0, row.GetFilterBlob(&instance, filter, sizeof filter, 0));
    EXPECT_FALSE(row.SetFilterBlob(&instance, filter, 0));
    EXPECT_FALSE(row.PrepareFilter(&instance, 0));
    EXPECT_FALSE(row.MatchRecord(&instance, 0, 0));
    EXPECT_TRUE(row.GetRecordTypeName(&instance, 3).isEmpty());
    auto* f = static_cast<cPWMFilter*>(instance.filter);
    // Enabled first so that the reset is visible: setting a null filter succeeds and brings back
    // size 40 with enable 0.
    f->blob().header.enable = 1;
    EXPECT_TRUE(f->setFilter(nullptr, 0));
    EXPECT_EQ(40, f->blob().header.size);
    EXPECT_EQ(0, f->blob().header.enable);
    // Starts at 9 to show that the call really writes the 0.
    char port[2] = {9, 9};
    EXPECT_TRUE(protocolGetPortSelection(&instance, port, 2));
    EXPECT_EQ(0, port[0]);
}

TEST(PWMSettings, StoredBlobsWithoutARateAreRefused) {
    PAProtocolInstance instance;
    create(instance);
    cPWMParam& p = *static_cast<cPWMParam*>(instance.param);
    PWMSettingsBlob stored = p.blob();
    stored.modeFreq = 1;
    EXPECT_TRUE(p.setParam(&stored));
    EXPECT_EQ(1, p.blob().modeFreq);
    stored.modeRpm = 1;
    stored.header.sampleRate = 0;
    // A refused blob must leave the current one untouched: modeRpm stays 0 and the rate 1000000
    // although the refused copy held 1 and 0.
    EXPECT_FALSE(p.setParam(&stored));
    EXPECT_NE(nullptr, p.settingsError());
    EXPECT_EQ(0, p.blob().modeRpm);
    EXPECT_EQ(1000000u, p.blob().header.sampleRate);
    QByteArray larger(401, '\0');
    std::memcpy(larger.data(), &stored, sizeof stored);
    qint32 size = 401;
    // The blob's size is its first four bytes, so this overwrites the copied value to announce 401
    // bytes, one more than a PWM blob has.
    std::memcpy(larger.data(), &size, 4);
    EXPECT_FALSE(p.setParam(larger.constData()));
}

// names[j] and labels[j] as the framework hands them: 32-byte buffers.
struct NameSlots {
    char text[2][8][32] = {};
    char* names[8];
    char* labels[8];
    NameSlots() {
        for (int i = 0; i < 8; ++i) {
            names[i] = text[0][i];
            labels[i] = text[1][i];
        }
    }
};

TEST(PWMSettings, LADecoderDescriptors) {
    // The count follows the stored pwmCount, while names and labels follow the enabled PWMs. That
    // is why the default blob names PWM #1 and still returns 0.
    struct {
        const char* name;
        std::function<void(PWMSettingsBlob&)> set;
        const char* fixture; // null: all zero
        int count;
        std::vector<const char*> labels;
    } rows[] = {
        {"default blob: PWM #1 named, none counted", [](PWMSettingsBlob&) {}, nullptr, 0, {"Decode-PWM #1"}},
        {"normal mode",
         [](PWMSettingsBlob& s) {
             s.pwmEnable[2] = 1;
             // Signal arrays hold two entries per PWM, pulse then direction: PWM #3 has 4 and 5.
             // Its label moves up to the second slot since #2 is off.
             s.pwmSignalUsed[0] = s.pwmSignalUsed[4] = 1;
             s.pwmChannels[4] = 7;
             s.pwmChannels[5] = 9;
             s.dirEnable[2] = 1;
             s.pwmChannels[1] = 12; // PWM #1's direction, not used
             s.pwmCount = 2;
         },
         "descriptors_normal.txt",
         2,
         {"Decode-PWM #1", "Decode-PWM #3"}},
        {"RS485 mode",
         [](PWMSettingsBlob& s) {
             s.rs485Tx = s.rs485Rx = 1;
             s.pwmEnable[1] = 1;
             s.pwmSignalUsed[0] = s.pwmSignalUsed[2] = s.pwmSignalUsed[4] = 1;
             s.pwmCount = 2;
         },
         "descriptors_rs485.txt",
         2,
         {"Decode-PWM #1", "Decode-PWM #2"}},
        {"a stored count past the eight descriptors",
         [](PWMSettingsBlob& s) { s.pwmCount = 40; },
         nullptr,
         8,
         {"Decode-PWM #1"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        create(instance);
        r.set(blobOf(instance));
        NameSlots buffers;
        QByteArray out(3120, '\x55');
        EXPECT_EQ(r.count,
                  protocolGetLADecodeSettings(&instance, out.data(), 3120,
                                              reinterpret_cast<int**>(buffers.names), buffers.labels));
        // A row without a fixture expects zeros throughout, which also proves that the 0x55
        // filling was overwritten in full.
        EXPECT_EQ((r.fixture ? fixture(r.fixture, 3120) : QByteArray(3120, '\0')).toHex(), out.toHex());
        // All eight slots are checked, so names written beyond the expected labels fail too.
        for (size_t j = 0; j < 8; ++j) {
            EXPECT_STREQ(j < r.labels.size() ? "PWM" : "", buffers.names[j]) << j;
            EXPECT_STREQ(j < r.labels.size() ? r.labels[j] : "", buffers.labels[j]) << j;
        }
        // Too small a buffer: nothing copied, the names still written.
        NameSlots again;
        // One byte short of the 3120 needed, to test the limit itself.
        QByteArray small(3119, '\x55');
        EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, small.data(), 3119,
                                                 reinterpret_cast<int**>(again.names), again.labels));
        EXPECT_EQ(QByteArray(3119, '\x55'), small);
        EXPECT_STREQ("PWM", again.names[0]);
    }
}

} // namespace
