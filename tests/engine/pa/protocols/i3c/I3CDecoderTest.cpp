// The I3C word-stream decoder: hand-made words over its state table (each
// classification, the TE checks with and without an instrument event code,
// HDR preamble, parity and CRC relabelling, ignored words), the parts it
// hands to emitRecord with their symbols, bytes, bits and errors, and the
// simulated instrument's I3C bus giving exactly its fixture's parts.
#include "I3CWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i3c/I3COpsRow.h"
#include "engine/pa/protocols/i3c/I3CStaticAddrFiles.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "tests/common/TestSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace i3ctest;

namespace {

// Feeds word lists to the I3C decoder and compares each part it hands over, written as a line of
// text, with an expected line. Hand-made lists check classification, error codes, times and the
// cut of an overlong part. The fixture class then takes words from the simulated instrument:
// capture() configures the device and drains its read queue, and the tests run those words through
// the decoder alone and through the whole protocol instance. The last test checks the search for
// the next cell symbol by itself. The initializer registers the protocol's operations before the
// tests run.
[[maybe_unused]] const bool kI3CDecoderRegistered = (registerI3COps(), true);

// A work folder whose custom static-address file lists 0x50.
struct Folders {
    // Stays empty, so a decoder pointed at it finds no custom static address.
    QTemporaryDir plain;
    QTemporaryDir custom;
    Folders() { EXPECT_TRUE(i3cWriteCustomStaticAddrFile(custom.path(), {0x50})); }
};

// In an expected line r counts the parts of one transfer from 0 and goes up at each Sr, c is the
// command in force or - without one, s has one character per symbol, d lists the bytes and, in the
// SDR cases, a lists their ninth bits. A closing < is the STOP, so it stands on the last part. In
// the broadcast case S, FC, 06 and P give s025< and dFC,06; T(0x06) has ninth bit 1 because 06 has
// two ones and the total must be odd.
TEST(I3CDecoder, PartsOfHandMadeWords) {
    Folders folders;
    struct Case {
        const char* name;
        // True uses the folder that lists 0x50, whose address bytes are A0 for a write and A1 for
        // a read. With it the first part is k2 and its 03 raises no error; without it the same
        // words give k7 and e7. After Sr the address gives k7 either way.
        bool customAddress;
        // B takes a byte, its ninth bit and an instrument event code. The decoder's own checks
        // show as 5 plus the TE number: TE0 is e5, TE1 e6, TE2 e7, TE4 e9 and TE5 e10. An event
        // code wins over them, so B(0xFD) gives e5 but B(0xFD, 0, 1) gives e1.
        Words words;
        // An HDR-DDR word takes three bytes: the ninth bits of the first two become p, and the
        // third gives y from its low bit and its ninth bit. So 20, 60 with 1 and 01 with 1 give
        // p0,1 and y1,1, while 00 with 1 gives y0,1. HDR-TSP has no p, and its last pair, C5 and
        // 80, counts as CRC only once STOP arrives.
        std::vector<std::string> parts;
    } cases[] = {
        {"broadcast CCC", false, {S, B(0xFC), T(0x06), P}, {"k5 m32 r0 c06 s025< dFC,06 a0,1"}},
        {"ENTDAA round: the address after Sr belongs to the command",
         false,
         {S, B(0xFC), T(0x07), Sr, B(0xFD), B(0x11, 1), B(0x22), B(0x33, 1), B(0x44), B(0x55, 1), B(0x66),
          B(0x77, 1), B(0x88), P},
         {"k8 m32 r0 c07 s025 dFC,07 a0,0",
          "k8 m32 r1 c07 s1277777777< dFD,11,22,33,44,55,66,77,88 a0,1,0,1,0,1,0,1,0"}},
        {"ENTDAA: another address after Sr is TE4",
         false,
         {S, B(0xFC), T(0x07), Sr, B(0xA1), P},
         {"k8 m32 r0 c07 s025 dFC,07 a0,0", "k8 m32 r1 c07 s12< dA1 a0 e9"}},
        {"ENTDAA: an event code replaces TE4",
         false,
         {S, B(0xFC), T(0x07), Sr, B(0xA1, 0, 3), P},
         {"k8 m32 r0 c07 s025 dFC,07 a0,0", "k8 m32 r1 c07 s12< dA1 a0 e3"}},
        {"7Eh with read as the first address is TE0",
         false,
         {S, B(0xFD), P},
         {"k7 m32 r0 c- s02< dFD a0 e5"}},
        {"an event code replaces TE0", false, {S, B(0xFD, 0, 1), P}, {"k7 m32 r0 c- s02< dFD a0 e1"}},
        {"CCC byte with even parity is TE1",
         false,
         {S, B(0xFC), B(0x06), P},
         {"k5 m32 r0 c06 s025< dFC,06 a0,0 e6"}},
        {"an event code replaces TE1",
         false,
         {S, B(0xFC), B(0x06, 0, 13), P},
         {"k5 m32 r0 c06 s025< dFC,06 a0,0 e13"}},
        {"written data with even parity is TE2",
         false,
         {S, B(0xA0), B(0x03), T(0x01), P},
         {"k7 m32 r0 c- s0277< dA0,03,01 a0,0,0 e7"}},
        {"read data is not checked", false, {S, B(0xA1), B(0x03), P}, {"k7 m32 r0 c- s027< dA1,03 a0,0"}},
        {"GETPID addressed for a write is TE5",
         false,
         {S, B(0xFC), T(0x8D), Sr, B(0x60), P},
         {"k6 m32 r0 c8D s025 dFC,8D a0,1", "k6 m32 r1 c8D s12< d60 a0 e10"}},
        {"GETPID addressed for a read",
         false,
         {S, B(0xFC), T(0x8D), Sr, B(0x61), P},
         {"k6 m32 r0 c8D s025 dFC,8D a0,1", "k6 m32 r1 c8D s12< d61 a0"}},
        {"ENDXFER takes either direction",
         false,
         {S, B(0xFC), T(0x92), Sr, B(0x60), Sr, B(0x61), P},
         {"k6 m32 r0 c92 s025 dFC,92 a0,0", "k6 m32 r1 c92 s12 d60 a0", "k6 m32 r2 c92 s12< d61 a0"}},
        {"HDR-DDR: command, data and CRC words, exit",
         false,
         {S, B(0xFC), T(0x20), B(0x20), B(0x60, 1), B(0x01, 1), B(0x12, 1), B(0x34), B(0x00, 1), B(0xC5),
          B(0x03, 1), P},
         {"k10 m33 r0 c20 s025>>????@@A< dFC,20,20,60,12,34,C5,C0 a0,0 p0,1,1,0,0,1 y1,1,0,1"}},
        {"HDR-DDR restart",
         false,
         {S, B(0xFC), T(0x20), B(0x20), B(0x60, 1), B(0x01, 1), Sr, B(0xA0), B(0x61, 1), B(0x00), P},
         {"k10 m33 r0 c20 s025>>? dFC,20,20,60 a0,0 p0,1 y1,1", "k10 m33 r1 c20 s=2??A< dA0,61,00 a0 p1,0"}},
        {"HDR-TSP: the last two parts become the CRC at STOP",
         false,
         {S, B(0xFC), T(0x21), B(0x20), B(0x60), B(0x01, 1), B(0x5A), B(0xA5), B(0x00), B(0xC5), B(0x80), P},
         {"k11 m35 r0 c21 s025>>????@@A< dFC,21,20,60,5A,A5,C5,80 a0,1 y1,1,0,0"}},
        {"HDR-BT parts carry no value",
         false,
         {S, B(0xFC), T(0x23), B(0x12, 1), B(0x34, 1), P},
         {"k13 m36 r0 c23 s025??A< dFC,23,00,00 a0,0,0,0 p0,0 y0,0"}},
        {"ignored words and bytes before the first START",
         false,
         {B(0x10), B(0x20), S | P, S | Sr, Sr | P, S, B(0xA1), P},
         {"k7 m32 r0 c- s02< dA1 a0"}},
        {"hot-join takes no bytes", false, {S, B(0x04), B(0x55), P}, {"k15 m32 r0 c- s02< d04 a0"}},
        {"a custom static address only as the first address",
         true,
         {S, B(0xA0), B(0x03), Sr, B(0xA1), B(0x03), P},
         {"k2 m32 r0 c- s027 dA0,03 a0,0", "k7 m32 r1 c- s127< dA1,03 a0,0"}},
        {"the same address without the file",
         false,
         {S, B(0xA0), B(0x03), Sr, B(0xA1), B(0x03), P},
         {"k7 m32 r0 c- s027 dA0,03 a0,0 e7", "k7 m32 r1 c- s127< dA1,03 a0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so no open transfer, command or HDR mode carries over from
        // the one before.
        PartRecorder d;
        feed(d, c.customAddress ? folders.custom.path() : folders.plain.path(), c.words);
        EXPECT_EQ(c.parts, describeParts(d.parts));
        // Every part was handed on: nothing is left in the slot.
        EXPECT_TRUE(d.slot().symbols.empty());
        EXPECT_EQ(0, d.slot().kind);
    }
}

TEST(I3CDecoder, SymbolTimesAndPacketStart) {
    QTemporaryDir folder;
    PartRecorder d;
    // Each word 10 ns after the one before.
    feed(d, folder.path(), {S, B(0xFC), T(0x8D), Sr, B(0x61), B(0x04), P});
    // Times are in picoseconds, 10 ns being 10000, and the first word already stands at 10000. The
    // first part takes three words, up to 30000. Sr at 40000 opens the second, and
    // packetStartTime() then gives the start of that part, not of the whole transfer.
    ASSERT_EQ(2u, d.parts.size());
    EXPECT_EQ((std::vector<quint64>{10000, 20000, 30000}), d.parts[0].symbolTimes);
    EXPECT_EQ((std::vector<quint64>{40000, 50000, 60000, 70000}), d.parts[1].symbolTimes);
    EXPECT_EQ(40000u, d.packetStartTime());
    EXPECT_EQ(2u, d.parts[1].symbolNotes.size()); // one empty note per byte
}

TEST(I3CDecoder, EndlessPartIsCutAndTheRestWaitsForStart) {
    QTemporaryDir folder;
    PartRecorder d;
    Words w{S, B(0xA1)};
    for (int i = 0; i < kI3CMaxSlotSymbols + 100; ++i)
        w.push_back(B(i));
    w.insert(w.end(), {S, B(0xA1), P});
    feed(d, folder.path(), w);
    // START and the address take two of the kI3CMaxSlotSymbols places, so the cut comes after
    // kI3CMaxSlotSymbols - 2 data bytes and the remaining 102 are dropped. The next START opens a
    // new transfer, hence r0.
    ASSERT_EQ(2u, d.parts.size());
    EXPECT_EQ(size_t(kI3CMaxSlotSymbols), d.parts[0].symbols.size());
    EXPECT_EQ("k7 m32 r0 c- s02< dA1 a0", describeSlot(d.parts[1]));
}

// The simulated instrument's I3C bus through the read queue.
class I3CSimBus : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VQ_SIM_REAL_DEVICES", "1");
        qunsetenv("VQ_SIM_WORDS");
        ASSERT_TRUE(bindDeviceRuntime());
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, 0, 0, currentModelFamily()));
        ASSERT_EQ(1, instance.selectProtocol(kI3CProtocolCode));
    }
    // GoogleTest runs this even when an ASSERT in SetUp has failed and the test body is skipped;
    // if bindDeviceRuntime() fails, slot is still 32 here. The variable is unset so that later
    // tests in the same process don't inherit it.
    void TearDown() override {
        disconnectDeviceSlot(slot, 0);
        unbindDeviceRuntime();
        qunsetenv("VQ_SIM_REAL_DEVICES");
    }

    // The cast relies on selectProtocol() in SetUp having chosen I3C.
    I3CSettingsBlob& settings() { return static_cast<cI3CParam*>(instance.param)->blob(); }

    Words capture() {
        EXPECT_TRUE(selectDeviceProtocol(slot, kI3CProtocolCode));
        EXPECT_TRUE(callPaSetSampleRate(slot, unsigned(settings().header.sampleRate)));
        void* block = nullptr;
        const int n = i3cBuildDeviceConfig(&instance, &block);
        EXPECT_TRUE(callPaSendCmd(slot, 1, block, n));
        // The block comes back as a quint8 array owned by the caller, so it is released once the
        // command has been sent.
        delete[] static_cast<quint8*>(block);
        EXPECT_NE(0, callPaInitReadQueue(slot, 8, 32000));
        Words words;
        // Three empty reads in total end the loop; a read with data does not set the count back.
        for (int empty = 0; empty < 3;) {
            const uint32_t* chunk = nullptr;
            int length = 0;
            callPaReadQueueData(slot, &chunk, &length);
            if (!chunk || length <= 0) {
                ++empty;
                continue;
            }
            // length is in bytes, so 8192 bytes add 2048 words.
            words.insert(words.end(), chunk, chunk + length / 4);
        }
        callPaCloseReadQueue(slot);
        return words;
    }

    int slot = 32;
    PAProtocolInstance instance;
};

TEST_F(I3CSimBus, PartsOfTheFixture) {
    Folders folders;
    const Words words = capture();
    PartRecorder d;
    // Uses the rate that capture() gave the device, as the t= values of the fixture depend on it.
    feedDeviceWords(d, folders.custom.path(), words, settings().header.sampleRate);
    std::vector<std::string> got;
    for (const I3CTransferSlot& s : d.parts)
        got.push_back("t=" + std::to_string(s.symbolTimes.front()) + " " + describeSlot(s));
    std::vector<std::string> expected;
    for (const QByteArray& l : sxatest::readFixture("pa/i3c/sim_bus_transfers.txt").split('\n'))
        if (!l.isEmpty() && !l.startsWith('#'))
            expected.push_back(l.toStdString());
    // Stops on a fixture without a usable line, which would otherwise match a decoder that hands
    // over nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, got);
}

TEST_F(I3CSimBus, RowsThroughTheModule) {
    Folders folders;
    const Words words = capture();
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    // Set before the first words, since the folder decides whether 0x50 counts as a custom static
    // address.
    static_cast<cPAI3C_FWData*>(instance.decoder)->setWorkFolder(folders.custom.path());
    int phase = 3;
    // A block can end in the middle of a transfer, so the decoder has to carry its state from call
    // to call. For 5000 words the calls get 2048, 2048 and 904 words, passed as 8192, 8192 and
    // 3616 bytes; the first has phase 3, the later ones 2.
    for (size_t at = 0; at < words.size(); at += 2048) {
        const size_t k = std::min<size_t>(2048, words.size() - at);
        EXPECT_EQ(0, instance.processData(words.data() + at, int(k * 4), phase));
        phase = 2;
    }
    instance.processData(nullptr, 0, 0);
    std::vector<std::string> got;
    for (quint64 i = 0; i < list.size(); ++i)
        got.push_back(describeRow(*list.at(i)));
    std::vector<std::string> expected;
    for (const QByteArray& l : sxatest::readFixture("pa/i3c/sim_bus_records.txt").split('\n'))
        if (!l.isEmpty() && !l.startsWith('#'))
            expected.push_back(l.toStdString());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, got);
}

// The row walk passes over data bytes and HDR word parts only: every other
// byte (the neighbours of those codes and the bytes past 7Fh included) is
// found wherever it stands in a run of passed symbols, from any start.
TEST(I3CDecoder, CellSymbolWalkFindsEachCellSymbolInLongRuns) {
    const quint8 passed[] = {I3CSymbol::kData, I3CSymbol::kHdrCmd, I3CSymbol::kHdrData, I3CSymbol::kHdrCrc};
    // 0xB7, 0xBE and 0xC0 are 0x37, 0x3E and 0x40 with the top bit set, so a walk that ignored
    // that bit would wrongly pass over them.
    const quint8 cells[] = {I3CSymbol::kStart,
                            I3CSymbol::kAddress,
                            I3CSymbol::kStop,
                            I3CSymbol::kHdrExit,
                            0x36,
                            0x38,
                            0x3D,
                            0x41,
                            0x00,
                            0x7F,
                            0x80,
                            0xB7,
                            0xBE,
                            0xC0,
                            0xFF};
    for (int len = 0; len <= 40; ++len) {
        // One element more than len, so that data() points at real storage for len 0 too.
        std::vector<quint8> run(size_t(len) + 1);
        for (int k = 0; k < len; ++k)
            run[size_t(k)] = passed[k % 4];
        for (int start = 0; start <= len; ++start)
            EXPECT_EQ(len, i3cNextCellSymbol(run.data(), start, len)) << len << " " << start;
        for (int at = 0; at < len; ++at) {
            const quint8 was = run[size_t(at)];
            // Rotates through the 15 cell values by position and length: len 20 and at 3 take
            // cells[23 % 15], which is 0x00. Starts 0 to 3 must then find 3, and starts 4 to 20
            // must give 20, the answer for nothing found.
            run[size_t(at)] = cells[size_t(at + len) % sizeof cells];
            for (int start = 0; start <= len; ++start)
                EXPECT_EQ(start <= at ? at : len, i3cNextCellSymbol(run.data(), start, len))
                    << len << " " << at << " " << start;
            // Puts the passed symbol back, so that a run holds just one cell symbol at a time.
            run[size_t(at)] = was;
        }
    }
}

} // namespace
