// The PMBus word-stream decoder on hand-made word sequences: the frame
// cases, PEC checks, events, the 1024-byte bound and 8-bit addressing.
#include "PMBusSupport.h"
#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"

#include <gtest/gtest.h>

namespace {

using namespace pmbustest;

// The comma expression registers the row during static initialisation, before a test selects the
// protocol by its code; the stored true has no other use.
[[maybe_unused]] const bool kPMBusDecoderRegistered = (registerPMBusOps(), true);

// The cast is unchecked, so the instance must already have PMBus selected.
cPMBusParam* paramOf(PAProtocolInstance& instance) {
    return static_cast<cPMBusParam*>(instance.param);
}

// The address 40h and PAGE (00h), 1022 more bytes: a frame of 1024 bytes.
Words fullFrame() {
    // The START is an event and takes no room in the frame: the two bytes here and the 1022 below
    // make exactly 1024.
    Words w = seq({S, B(0x80), B(0x00)});
    for (int i = 0; i < 1022; ++i)
        w = w + seq({B(0x41)});
    return w;
}

// Each case gives a word sequence and the records expected from it as text. st is 1 after a
// repeated START, rw is 3 for a write and 2 for a read, and k repeats rw unless the frame has an
// error, when it is 0. A star marks a byte that was not acknowledged, and the values after the
// slash are the same marks for the data bytes.
TEST(PMBusDecoder, WordsToRecords) {
    struct Case {
        const char* name;
        // With pec set, the last byte is taken out of the data and compared with a CRC-8 that
        // includes the address byte. For 80h 00h 01h the CRC runs 89h, B6h, 0Ch, so 0Ch is right
        // and 0Dh gives e=PEC. A repeated START does not restart it: 80h 8Bh 81h 00h 0Ch ends at
        // 68h.
        bool pec;
        // Mode 0 drops the direction bit from the address, so 80h shows as 40h and 90h as 48h.
        // Mode 1 shows the whole byte, yet bit 0 still gives the direction: 91h is a read.
        int addressMode;
        Words words;
        // The d3 cell puts four bytes before the data. For PAGE the last two are the data length,
        // high byte first: 03 FE is 1022. For READ_VOUT the middle two carry the last VOUT_MODE
        // value, 00 17 after a read of 17h and FF FF when none was seen, and only the fourth is
        // the length.
        std::vector<std::string> records;
    } cases[] = {
        // PEC bytes from python3-crcmod: mkCrcFun(0x107, initCrc=0, rev=False, xorOut=0).
        {"PAGE write: the command is known before its data cell",
         false,
         0,
         seq({S, B(0x80), B(0x00), B(0x01), P, S}),
         {"st=0 a=40 rw=3 c=PAGE (00) d3=00 00 00 01 01/00 x=.. k=3"}},
        {"right PEC moves to its cell",
         true,
         0,
         seq({S, B(0x80), B(0x00), B(0x01), B(0x0C), P, S}),
         {"st=0 a=40 rw=3 c=PAGE (00) d3=00 00 00 01 01/00 x=.. p=0C k=3"}},
        {"wrong PEC",
         true,
         0,
         seq({S, B(0x80), B(0x00), B(0x01), B(0x0D), P, S}),
         {"st=0 a=40 rw=3 c=PAGE (00) d3=00 00 00 01 01/00 x=.. p=0D e=PEC k=0"}},
        {"PEC checked at the capture end",
         true,
         0,
         seq({S, B(0x80), B(0x00), B(0x01), B(0x0C), P}),
         {"st=0 a=40 rw=3 c=PAGE (00) d3=00 00 00 01 01/00 x=.. p=0C k=3"}},
        {"read before any write: plain data cell",
         false,
         0,
         seq({S, B(0x81), B(0x12), B(0x34, true), P}),
         {"st=0 a=40 rw=2 d=12 34/00 01 x=.4 k=2"}},
        {"extended command",
         false,
         0,
         seq({S, B(0x80), B(0xFF), B(0x05), B(0x01), B(0x02), P}),
         {"st=0 a=40 rw=3 ext=5 c=PMBUS_COMMAND_EXT (FF) d3=FF FF 00 02 01 02/00 00 x=.... k=3"}},
        {"write, repeated START, read: PEC over both parts",
         true,
         0,
         seq({S, B(0x80), B(0x8B), RS, B(0x81), B(0x00), B(0x0C), B(0x68, true), P, S}),
         {"st=0 a=40 rw=3 c=READ_VOUT (8B) k=3", "st=1 a=40 rw=2 d3=8B FF FF 02 00 0C/00 00 x=.. p=68* k=2"}},
        {"write, repeated START, read: wrong PEC on the read",
         true,
         0,
         seq({S, B(0x80), B(0x8B), RS, B(0x81), B(0x00), B(0x0C), B(0x69, true), P, S}),
         {"st=0 a=40 rw=3 c=READ_VOUT (8B) k=3",
          "st=1 a=40 rw=2 d3=8B FF FF 02 00 0C/00 00 x=.. p=69* e=PEC k=0"}},
        {"VOUT_MODE travels into the READ_VOUT cell",
         false,
         0,
         seq({S, B(0x80), B(0x20), RS, B(0x81), B(0x17, true), P, S, B(0x80), B(0x8B), RS, B(0x81), B(0x00),
              B(0x0C, true), P}),
         {"st=0 a=40 rw=3 c=VOUT_MODE (20) k=3", "st=1 a=40 rw=2 d3=20 20 00 01 17/01 x=. k=2",
          "st=0 a=40 rw=3 c=READ_VOUT (8B) k=3", "st=1 a=40 rw=2 d3=8B 00 17 02 00 0C/00 01 x=.. k=2"}},
        {"address alone, not acknowledged, then START",
         false,
         0,
         seq({S, B(0x90, true), S, B(0x80), B(0x00), P}),
         {"st=0 a=48* rw=3 k=3", "st=0 a=40 rw=3 c=PAGE (00) x=. k=3"}},
        {"clock-stretching events",
         false,
         0,
         seq({S, B(0x80), B(0x01), E(13), B(0x80), P, S, B(0x80), E(12), B(0x01), P, S, B(0x80), E(14), S,
              B(0x82), P}),
         {"st=0 a=40 rw=3 c=OPERATION (01) d3=01 01 00 01 80/00 x=.. i=Clock Stretching k=3",
          "st=0 a=40 rw=3 c=OPERATION (01) x=. e=Clock Stretching Position Violation k=0",
          "st=0 a=40 rw=3 k=0", "st=0 a=41 rw=3 k=3"}},
        {"a PEC event without PEC is ignored",
         false,
         0,
         seq({S, B(0x80), B(0x00), B(0x01), E(1), P}),
         {"st=0 a=40 rw=3 c=PAGE (00) d3=00 00 00 01 01/00 x=.. k=3"}},
        {"bytes before the first START",
         false,
         0,
         seq({B(0x81), B(0x12), S, B(0x80), B(0x00), P}),
         {"st=0 a=40 rw=2 d=12/00 x=. k=2", "st=0 a=40 rw=3 c=PAGE (00) x=. k=3"}},
        {"a full frame is written at the next START",
         false,
         0,
         fullFrame() + seq({S, B(0x82), P}),
         {"st=0 a=40 rw=3 c=PAGE (00) d3=00 00 03 FE #1022 x=#1023 k=3", "st=0 a=41 rw=3 k=3"}},
        {"a full frame is dropped at a byte",
         false,
         0,
         fullFrame() + seq({B(0x42), S, B(0x82), P}),
         {"st=0 a=41 rw=3 k=3"}},
        {"a full frame is dropped at a STOP",
         false,
         0,
         fullFrame() + seq({P, S, B(0x82), P}),
         {"st=0 a=41 rw=3 k=3"}},
        {"a dropped frame leaves nothing in the next PEC",
         true,
         0,
         fullFrame() + seq({B(0x42), S, B(0x80), B(0x00), B(0x01), B(0x0C), P}),
         {"st=0 a=40 rw=3 c=PAGE (00) d3=00 00 00 01 01/00 x=.. p=0C k=3"}},
        {"8-bit addressing: the whole first byte",
         false,
         1,
         seq({S, B(0x80), B(0x00), B(0x01), P, S, B(0x91, true), P}),
         {"st=0 a=80 rw=3 c=PAGE (00) d3=00 00 00 01 01/00 x=.. k=3", "st=0 a=91* rw=2 k=2"}},
    };
    // Every case gets a fresh instance, so a VOUT_MODE value or setting from one case cannot reach
    // the next.
    for (const Case& c : cases) {
        PAProtocolInstance instance;
        ASSERT_EQ(1, instance.selectProtocol(kPMBusProtocolCode));
        paramOf(instance)->blob().pecCheck = c.pec;
        paramOf(instance)->blob().addressMode = c.addressMode;
        // The same instance decodes the words a second time below, so the first run must leave
        // nothing behind that changes the records.
        EXPECT_EQ(c.records, decode(instance, c.words)) << c.name;
        // Chunk borders fall anywhere.
        EXPECT_EQ(c.records, decode(instance, c.words, 1)) << c.name;
    }
}

TEST(PMBusDecoder, RecordTimeIsTheFrameStart) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kPMBusProtocolCode));
    // 50 MHz: 10 ticks are 200 ns.
    const std::vector<PAReportRecord> r =
        decodeRecords(instance, seq({B(0x81), B(0x12), S, B(0x90, true), RS, B(0x81), P}));
    // Every item in the sequence comes 10 ticks after the one before. The START is the third item,
    // at 600 ns, and the repeated START the fifth, at 1000 ns; in picoseconds that is 600000 and
    // 1000000.
    ASSERT_EQ(3u, r.size());
    EXPECT_EQ(0u, r[0].timestamp); // before the first START: the capture start
    EXPECT_EQ(600000u, r[1].timestamp);
    EXPECT_EQ(1000000u, r[2].timestamp);
}

TEST(PMBusDecoder, ProcessDataGuards) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kPMBusProtocolCode));
    const quint32 w[2] = {S, B(0x80)};
    // Lengths are in bytes, so 8 covers both words. A negative length, null data with a length and
    // a phase of 4 must each return 0.
    EXPECT_EQ(0, instance.processData(w, -4, 3));
    EXPECT_EQ(0, instance.processData(nullptr, 8, 3));
    EXPECT_EQ(0, instance.processData(w, 8, 4));
    // Two of the refused calls carried the opening phase 3, so this shows that the arguments are
    // checked before the decoder starts.
    EXPECT_FALSE(static_cast<cPAPMBus_FWData*>(instance.decoder)->started());
    PAProtocolInstance empty;
    // No protocol is selected on this instance, so the row function is called directly and has to
    // cope without a decoder.
    EXPECT_EQ(0, pmbusOpsRow().ProcessData(&empty, w, 8, 3));
}

} // namespace
