// The capture settings block: the newest version read back whole, older
// versions from hand-made fixtures, the block of a converted PA capture byte
// for byte, and corrupt blocks that leave the defaults and say why.
#include "CaptureTestKit.h"
#include "tests/common/TestSupport.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/triggers/TriggerEditor.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>

using namespace ctk;

namespace {

// The stream sits in its own scope so that it is destroyed before the array is returned. A null
// progress is passed straight on to writeSettings.
QByteArray written(LaCapture& c, bool settingsOnly, int* progress = nullptr) {
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        c.writeSettings(s, progress, settingsOnly);
    }
    return bytes;
}

// The bytes come in by value because the stream needs a pointer to an array it may change. The
// caller's fixture stays as it was and can be read again, as the corrupt block test does with v112
// in each round.
bool readInto(LaCapture& c, QByteArray bytes, int* progress = nullptr) {
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    return c.readSettings(s, progress);
}

// The mark is the first program byte of the slot. Wrapping it in a byte array lets a mark such as
// 0x22 be compared without caring whether char is signed.
QByteArray storeSlotMark(const LaCapture& c, int type) {
    return QByteArray(1, char(c.triggerStore().at(type).program[0]));
}

class SettingsBlockTest : public ::testing::Test {
protected:
    // Each controller keeps a pointer to this owner, and the controllers are locals of the tests,
    // so they are gone before the fixture destroys it.
    Owner owner;
};

// A controller is filled from a fixture, changed, written, and read into a second one. The fixture
// supplies scope records and times that the setters used here would not produce.
TEST_F(SettingsBlockTest, NewestVersionReadsBackWhole) {
    LaCapture a(&owner);
    ASSERT_TRUE(readInto(a, sxatest::readFixture("la/capture/settings_v112.bin")));
    // This 2100 does not survive: the quick set on the next line puts 1700 on both thresholds,
    // which is what the second controller must report.
    a.setThreshold(2100, 1);
    a.applyQuickSetTrigger(34, true, 1700); // edge on 15, mapped port 3
    // The two non-zero bytes sit at index 0 and index 16, so a block that was shifted or cut on
    // the way would fail the checks on those indexes.
    quint8 glitch[24] = {0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    a.setGlitchFilterSetting(glitch);
    int progress = 0;
    const QByteArray bytes = written(a, false, &progress);
    EXPECT_EQ(progress, 3000);
    EXPECT_EQ(bytes.left(8).toHex(), "0000010100000074"); // code 257, version 116

    LaCapture b(&owner);
    Signals dso(&b, &LaCapture::sig_UpdateDsoInfo);
    Signals order(&b, &LaCapture::sig_UpdateCaptureTime);
    // The write left 3000 here. Without the reset, a read that reported no progress would still
    // pass the next check.
    progress = 0;
    ASSERT_TRUE(readInto(b, bytes, &progress)) << qPrintable(b.settingsError());
    EXPECT_EQ(progress, 3000);
    // Writing the second controller again and comparing the bytes also covers stored fields that
    // have no check of their own below.
    EXPECT_EQ(written(b, false), bytes);

    EXPECT_EQ(b.threshold(0), 1700);
    EXPECT_EQ(b.threshold(1), 1700);
    EXPECT_EQ(b.mappedPort(), 3);
    // Quick set 34 ends up as type 2 here, because this owner has not been given the protocol it
    // would need.
    EXPECT_EQ(b.triggerBlock().triggerType, 2);
    EXPECT_EQ(b.memorySize(), 64ll << 20);
    EXPECT_EQ(b.sampleRate(true), 50000000);
    EXPECT_EQ(b.glitchFilterSetting()[0], 0x81);
    EXPECT_EQ(b.glitchFilterSetting()[16], 5);
    EXPECT_EQ(b.swFilterSetting().fEnable[5], 1);
    EXPECT_EQ(b.swFilterSetting().dPara, 250.0);
    EXPECT_EQ(storeSlotMark(b, 1), QByteArray(1, char(0x22)));
    EXPECT_TRUE(b.stopAfterTime());
    EXPECT_EQ(b.stopAfterTimeMs(), 2500);
    EXPECT_EQ(b.dsoSampleRate(), 1000000000);
    int n = 0;
    // The records belong to the controller. They are looked at before the settings-only read
    // further down, which frees them.
    const DsoChannelRecord* r = b.dsoChannelData(&n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(r[0].kind, 3);
    EXPECT_EQ(r[0].data, QByteArray("\x01\x02\x03\x04"));
    EXPECT_EQ(r[1].kind, 1);
    EXPECT_EQ(r[1].data, QByteArray("\x05\x06\x07"));
    EXPECT_EQ(r[0].couplingWord, 5);
    EXPECT_EQ(r[0].probeFactor, 100);
    // Stops the test here when nothing was announced, since last() must not be called on an empty
    // list.
    ASSERT_FALSE(dso.isEmpty());
    // The last record's kind names the vendor from version 116 on.
    EXPECT_EQ(dso.last()[0].toString(), ":Velqor DSO-X 1234");
    ASSERT_EQ(order.size(), 1);
    EXPECT_EQ(order[0][0].toULongLong(), 1700000000000ull);

    // Settings only: no scope records, and reading them frees the old ones.
    const QByteArray only = written(a, true);
    // This reads into the controller that still holds two records. The count must drop to 0 while
    // the scope's name and the mapped port stay.
    ASSERT_TRUE(readInto(b, only));
    b.dsoChannelData(&n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(b.dsoLink().name, "DSO-X 1234");
    EXPECT_EQ(b.mappedPort(), 3);
}

TEST_F(SettingsBlockTest, OlderVersionsFromFixtures) {
    struct Row {
        const char* file;
        int type;       // after renumbering
        int clockMode;  // 5: the controller's own, kept
        int threshold1; // 2000: kept
        qint64 capturedRate;
        int glitchWidth;
        double swWidth;
        char storeMark0;
        qint64 startTime, stopTime;
        bool stopAfter;
        int scopeRecords;
        int firstDataBytes;
        const char* scopeName;
    } rows[] = {
        {"settings_v100.bin", 6, 5, 2000, 100000000, 0, 0, 0, 0, 0, false, 0, 0, ""},
        {"settings_v102.bin", 2, 2, 2000, 100000000, 3, 0, 0, 0, 0, false, 0, 0, ""},
        {"settings_v106_converted.bin", 9, 2, 2000, 100000000, 3, 0, 0x11, 1700000000000, 0, false, 0, 0, ""},
        {"settings_v110.bin", 15, 2, 2000, 50000000, 3, 0, 0, 1700000000000, 1700000001000, true, 2, 6, ""},
        {"settings_v112.bin", 9, 2, 2000, 50000000, 3, 250, 0x21, 1700000000000, 1700000001000, true, 2, 4,
         "DSO-X 1234"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        LaCapture c(&owner);
        // Clock mode 5 and threshold 2000 are set before the read to show what a version leaves
        // alone. Version 100 keeps the 5 while the later ones put 2, and none of the five rows
        // replaces the 2000.
        c.setClockMode(5);
        c.setThreshold(2000, 1);
        Signals dso(&c, &LaCapture::sig_UpdateDsoInfo);
        ASSERT_TRUE(readInto(c, sxatest::readFixture(QString("la/capture/") + r.file)))
            << qPrintable(c.settingsError());
        EXPECT_EQ(c.triggerBlock().triggerType, r.type);
        EXPECT_EQ(c.triggerBlock().triggerPosition, 30u);
        EXPECT_EQ(c.triggerBlock().passCount, 3u);
        EXPECT_EQ(c.laMode(), 0x110041Au);
        EXPECT_EQ(c.threshold(0), 1200);
        EXPECT_EQ(c.threshold(1), r.threshold1);
        EXPECT_EQ(c.memorySize(), 64ll << 20);
        EXPECT_EQ(c.clockMode(), r.clockMode);
        EXPECT_EQ(c.sampleRate(false), 100000000);
        EXPECT_EQ(c.sampleRate(true), r.capturedRate);
        EXPECT_EQ(c.glitchFilterSetting()[16], r.glitchWidth);
        EXPECT_EQ(c.swFilterSetting().dPara, r.swWidth);
        EXPECT_EQ(storeSlotMark(c, 0), QByteArray(1, r.storeMark0));
        // No row expects a stop time of -1, so the rows that expect 0 also prove that the call
        // wrote a value.
        qint64 stop = -1, trigger = -1;
        c.stopAndTriggerTime(&stop, &trigger);
        EXPECT_EQ(stop, r.stopTime);
        EXPECT_EQ(c.stopAfterTime(), r.stopAfter);
        EXPECT_EQ(c.mappedPort(), -1);
        int n = 0;
        const DsoChannelRecord* rec = c.dsoChannelData(&n);
        EXPECT_EQ(n, r.scopeRecords);
        // The records are indexed only when there are some. Rows without records carry a size of 0
        // that is not compared.
        if (n > 0) {
            EXPECT_EQ(rec[0].data.size(), r.firstDataBytes);
        }
        EXPECT_EQ(c.dsoLink().name, QString(r.scopeName));
        // A name is announced only by the versions that carry one.
        EXPECT_EQ(dso.isEmpty(), *r.scopeName == 0);
        if (!dso.isEmpty()) {
            EXPECT_EQ(dso.last()[0].toString(), QString(r.scopeName));
        }
    }
}

// Each trigger type the user edited keeps its own block through a save and
// a reopen, not only the current one.
TEST_F(SettingsBlockTest, EveryEditedTriggerTypeIsSavedAndReopened) {
    LaCapture a(&owner);
    for (const auto& edit : {std::make_pair(5, 0x5A), std::make_pair(9, 0x9A)}) {
        a.on_TriggerSetting(edit.first);
        // This changes the current block directly and does not touch the store, so the next line
        // has to bring the edit there before the loop moves on to type 9.
        a.triggerBlockPointer()->bytes()[48] = quint8(edit.second);
        a.on_TriggerSetting(edit.first); // choosing it again keeps the edit
    }
    LaCapture b(&owner);
    ASSERT_TRUE(readInto(b, written(a, true))) << qPrintable(b.settingsError());
    EXPECT_EQ(b.triggerStore().at(5).bytes()[48], 0x5A);
    EXPECT_EQ(b.triggerStore().at(9).bytes()[48], 0x9A);
    // Type 9 was chosen last, so it is the current type after the reopen, and type 5 has to come
    // out of the store.
    EXPECT_EQ(b.triggerBlock().triggerType, 9);
    b.on_TriggerSetting(5);
    EXPECT_EQ(b.triggerBlock().bytes()[48], 0x5A);
}

// A trigger block written with defaults, the current one and each of the
// store's, holds 1264 and 101 in its first four bytes and zero elsewhere
// (but the current block's trigger position and sample rate).
TEST_F(SettingsBlockTest, DefaultTriggerBlocksCarryTheirSizeAndHeaderWord) {
    const QByteArray head = QByteArray::fromHex("f0046500");
    const auto check = [&](const QByteArray& bytes) {
        // The store's count starts at 32 + 1264 + 8 + 24 + 160 = 1488, and its first block follows
        // at 1492. The corrupt block test patches the count at the same 1488, so a change of
        // layout touches both places.
        constexpr int kTrig = 32, kStore = kTrig + 1264 + 8 + 24 + 160;
        const QByteArray current = bytes.mid(kTrig, 1264);
        EXPECT_EQ(current.left(4).toHex(), head.toHex());
        // Trigger blocks are stored as raw memory, hence little-endian here, while the count
        // written by the stream is big-endian.
        EXPECT_EQ(qFromLittleEndian<quint64>(current.constData() + 40), 50u);
        EXPECT_EQ(qFromBigEndian<qint32>(bytes.constData() + kStore), 53);
        for (int i = 0; i < 53; ++i) {
            const QByteArray block = bytes.mid(kStore + 4 + i * 1264, 1264);
            // ASSERT_EQ leaves only this lambda at the first bad block, so the checks after the
            // call still run.
            ASSERT_EQ(block, head + QByteArray(1260, '\0')) << "store block " << i;
        }
    };
    LaCapture fresh(&owner);
    check(written(fresh, true));
    // A block that fails to read leaves the defaults.
    EXPECT_FALSE(readInto(fresh, sxatest::readFixture("la/capture/settings_v112.bin").left(100)));
    check(written(fresh, true));
    // The default block of a protocol, as the conversion of a PA capture builds it.
    TRIG block;
    LaCapture::buildProtocolTriggerBlock(&block, 100, 0, 0, nullptr, false, nullptr, 0);
    // The two header fields are joined as they lie in memory: 1264 is 0x04F0 in the low half and
    // 101 is 0x0065 in the high half.
    EXPECT_EQ(block.blockSize | quint32(block.headerWord) << 16, 0x006504F0u);
    // The rate passed in was 0, which the builder replaces with 200 MHz.
    EXPECT_EQ(block.sampleRate, 200000000u);
}

TEST_F(SettingsBlockTest, ConvertedPaCaptureBlockByteForByte) {
    TRIG block;
    // Clearing the whole block first gives the unset fields and any padding a known value, which a
    // comparison byte for byte depends on.
    std::memset(&block, 0, sizeof block);
    block.triggerType = 9;
    block.flags = 1;
    block.sampleRate = 3000000;
    QByteArray bytes;
    {
        vQDataStream s(&bytes, QIODevice::WriteOnly);
        LaCapture::writeConvertedSettings(s, 100, 3000000, 1500, block);
    }
    EXPECT_EQ(bytes.toHex(), sxatest::readFixture("la/capture/converted_i2c.bin").toHex());

    LaCapture c(&owner);
    ASSERT_TRUE(readInto(c, bytes)) << qPrintable(c.settingsError());
    EXPECT_EQ(c.triggerBlock().triggerType, 9); // code 258: not renumbered
    // The rate written was 3000000, but the controller reports 5000000 after the read, so the raw
    // number must not be expected back.
    EXPECT_EQ(c.sampleRate(false), 5000000);
    EXPECT_EQ(c.laMode(), 100u);
    EXPECT_EQ(c.threshold(0), 1500);
}

TEST_F(SettingsBlockTest, UnknownOrCutBlocksLeaveTheDefaultsAndSayWhy) {
    const QByteArray v112 = sxatest::readFixture("la/capture/settings_v112.bin");
    LaCapture fresh(&owner);
    // A fresh controller has no scope records, which puts the two counts patched below at known
    // places: 1488 from the start and 13 bytes before the end.
    QByteArray settingsOnly = written(fresh, true);
    // The array is taken by value, so each row gets its own damaged copy. The number goes in
    // big-endian, as the stream stores it; offset 4 is the version.
    auto patched = [](QByteArray b, int at, qint32 v) {
        qToBigEndian<qint32>(v, reinterpret_cast<uchar*>(b.data()) + at);
        return b;
    };
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* why;
    } rows[] = {
        {"version 117", patched(v112, 4, 117), "unknown version (117)"},
        {"version 99", patched(v112, 4, 99), "unknown version (99)"},
        {"empty", QByteArray(), "cut short"},
        {"cut in the version", v112.left(6), "cut short"},
        {"cut in the trigger block", v112.left(100), "cut short"},
        {"cut in the trigger store", v112.left(1500), "cut short"},
        {"cut in the scope data", v112.left(v112.size() - 20), "cut short"},
        {"cut in the scope name", v112.left(v112.size() - 3), "cut short"},
        {"store count", patched(settingsOnly, 1488, 0x7FFFFFFF), "bad trigger store"},
        {"scope pair count", patched(settingsOnly, settingsOnly.size() - 13, 0x7FFFFFFF),
         "bad scope channel count"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LaCapture c(&owner);
        // A good block is loaded first. The fixture's threshold 1200, position 30 and type 9 must
        // then give way to 1600, 50 and 0, which proves that a failed read resets the settings and
        // does not just leave them.
        ASSERT_TRUE(readInto(c, v112));
        // The watcher is attached after the good read, so the single signal expected below can
        // come only from the failed one.
        Signals memory(&c, &LaCapture::sig_UpdateMemory);
        EXPECT_FALSE(readInto(c, r.bytes));
        EXPECT_TRUE(c.settingsError().contains(r.why)) << qPrintable(c.settingsError());
        EXPECT_TRUE(c.settingsError().contains("default")) << qPrintable(c.settingsError());
        EXPECT_EQ(c.threshold(0), 1600);
        EXPECT_EQ(c.memorySize(), LaCapture::kDefaultMemory);
        EXPECT_EQ(c.triggerBlock().triggerType, 0);
        EXPECT_EQ(c.triggerBlock().triggerPosition, 50u);
        EXPECT_EQ(c.swFilterSetting().dPara, 0.0);
        // Starting from -1 shows that the call itself reports the 0.
        int n = -1;
        c.dsoChannelData(&n);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(memory.size(), 1); // the views are told the defaults
    }
}

} // namespace
